#!/usr/bin/env bash
# lint and fix against shift on the same generated file (1,000,000 subtitles unless COUNT says
# otherwise), RUNS runs each (3 unless said) with hyperfine; quote the medians with the load.
# lint exits 3 when it finds something and fix when it leaves something, so only a code above 3
# is a failure.
#
#   bench/quality_bench.sh [BIN_DIR]
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
bin="${1:-$here/../build/bin}"
cli="$bin/vorka-srt-cli"
count="${COUNT:-1000000}"
for tool in "$cli" "$bin/make_srt" hyperfine; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$bin/make_srt" "$count" "$work/in.srt"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg); $count subtitles"
hyperfine --style basic --warmup 1 --runs "${RUNS:-3}" \
    -n shift "'$cli' shift --by 00:00:01,500 '$work/in.srt' -o '$work/shifted.srt'" \
    -n lint "'$cli' lint '$work/in.srt' >/dev/null; [ \$? -le 3 ]" \
    -n fix "'$cli' fix '$work/in.srt' -o '$work/fixed.srt' 2>/dev/null; [ \$? -le 3 ]"
