#!/usr/bin/env bash
# Runs one fuzz target: fuzz/run.sh TARGET [libFuzzer options]
#   fuzz/run.sh fuzz_srt_reader -runs=10000000
#   fuzz/run.sh fuzz_timecode -max_total_time=3600 -jobs=2 -workers=2
# Builds build-fuzz and the seed corpus first (--no-build skips both, as ctest does). New inputs
# gather in build-fuzz/fuzz/work/corpus/TARGET; a crashing input is saved under
# build-fuzz/fuzz/work/artifacts/ and the run fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

build=yes
if [ "${1:-}" = "--no-build" ]; then
    build=no
    shift
fi
if [ $# -lt 1 ]; then
    echo "usage: fuzz/run.sh [--no-build] fuzz_srt_reader|fuzz_timecode [libFuzzer options]" >&2
    exit 2
fi
target="$1"
shift

builddir="${VORKA_FUZZ_BUILD:-$root/build-fuzz}"
work="$builddir/fuzz/work"
if [ "$build" = yes ]; then
    VORKA_FUZZ_BUILD="$builddir" "$root/fuzz/build.sh"
    "$root/fuzz/make-corpus.sh" "$root/tests/fixtures" "$work/seeds"
fi

mkdir -p "$work/corpus/$target" "$work/artifacts"
options=(-timeout=10 -rss_limit_mb=2048 -artifact_prefix="$work/artifacts/$target-")
if [ -f "$root/fuzz/$target.dict" ]; then
    options+=(-dict="$root/fuzz/$target.dict")
fi
# The first folder takes the new inputs; the seeds are only read.
exec "$builddir/bin/$target" "${options[@]}" "$@" "$work/corpus/$target" "$work/seeds/$target"
