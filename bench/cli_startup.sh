#!/usr/bin/env bash
# What a batch run costs from start to exit: vorka-srt-cli --help and a shift of one subtitle
# (20 runs each), then shifts of 1,000 and 100,000 subtitles paired with python3-srt's
# srt-fixed-timeshift (one run each by default). farm-bench times the whole process; quote the
# medians, and the machine's load beside them.
#
#   bench/cli_startup.sh [BIN_DIR]
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
bin="${1:-$here/../build/bin}"
cli="$bin/vorka-srt-cli"
for tool in "$cli" "$bin/make_srt" farm-bench srt-fixed-timeshift; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "shared libraries of vorka-srt-cli: $(ldd "$cli" | grep -c '=>')"
for count in 1 1000 100000; do
    "$bin/make_srt" "$count" "$work/$count.srt"
done

echo "== --help"
farm-bench -n 20 -- "$cli" --help
echo "== shift of 1 subtitle"
farm-bench -n 20 -- "$cli" shift --by 00:00:01,500 "$work/1.srt" -o "$work/out.srt"
for count in 1000 100000; do
    echo "== shift of $count subtitles, against srt-fixed-timeshift"
    farm-bench -n "${RUNS:-1}" --timeout 600 \
        --vs "srt-fixed-timeshift --seconds 1.5 --input $work/$count.srt --output $work/theirs.srt" \
        -- "$cli" shift --by 00:00:01,500 "$work/$count.srt" -o "$work/out.srt"
done
