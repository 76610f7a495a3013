#!/usr/bin/env bash
# What a batch run costs from start to exit: vorka-srt-cli --help and a shift of one subtitle
# (20 runs each), then shifts of 1,000 and 100,000 subtitles against python3-srt's
# srt-fixed-timeshift (RUNS runs each, 3 unless said). hyperfine times the whole process; quote
# the medians, and the machine's load beside them.
#
#   bench/cli_startup.sh [BIN_DIR]
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
bin="${1:-$here/../build/bin}"
cli="$bin/vorka-srt-cli"
for tool in "$cli" "$bin/make_srt" hyperfine srt-fixed-timeshift; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "shared libraries of vorka-srt-cli: $(ldd "$cli" | grep -c '=>')"
for count in 1 1000 100000; do
    "$bin/make_srt" "$count" "$work/$count.srt"
done

# hyperfine prints means; the medians are read from its JSON.
medians() {
    python3 -c 'import json, sys
for r in json.load(open(sys.argv[1]))["results"]:
    print("median %9.1f ms  %s" % (r["median"] * 1000, r["command"]))' "$1"
}

hyperfine -N --style basic --warmup 2 --runs 20 --export-json "$work/start.json" \
    -n "vorka-srt-cli --help" "$cli --help" \
    -n "shift of 1 subtitle" "$cli shift --by 00:00:01,500 $work/1.srt -o $work/out.srt"
medians "$work/start.json"
for count in 1000 100000; do
    hyperfine -N --style basic --warmup 1 --runs "${RUNS:-3}" --export-json "$work/$count.json" \
        -n "vorka-srt-cli shift, $count subtitles" "$cli shift --by 00:00:01,500 $work/$count.srt -o $work/out.srt" \
        -n "srt-fixed-timeshift, $count subtitles" \
        "srt-fixed-timeshift --seconds 1.5 --input $work/$count.srt --output $work/theirs.srt"
    medians "$work/$count.json"
done
