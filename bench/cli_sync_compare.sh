#!/usr/bin/env bash
# Runs vorka-srt-cli's point sync (two and three points) and frame-rate change over one generated
# file of COUNT subtitles next to its plain shift of the same file, and prints the wall time,
# CPU time and peak memory of each as /usr/bin/time -v measured them (median of RUNS runs,
# default 5), with each command's time as a multiple of the shift's. The goal is 1.2x or less.
#
#   bench/cli_sync_compare.sh [BIN_DIR] [COUNT]
#
# BIN_DIR holds vorka-srt-cli and make_srt (default: build/bin); COUNT defaults to 1000000.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
bin="${1:-$here/../build/bin}"
count="${2:-1000000}"
cli="$bin/vorka-srt-cli"
make_srt="$bin/make_srt"
for tool in "$cli" "$make_srt" /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$make_srt" "$count" "$work/in.srt"
size=$(stat -c %s "$work/in.srt")
printf 'input: %d subtitles, %.1f MB\n' "$count" "$(awk -v b="$size" 'BEGIN { print b / 1e6 }')"

# The generated subtitle k starts at 1000 + 2000 k ms; the points move the first one 1 s later,
# the middle one 1.5 s later and keep the last where it is, so every segment has a slope that
# is not 1 and every time takes the exact division.
timecode() {
    local ms=$1
    printf '%02d:%02d:%02d,%03d' $((ms / 3600000)) $((ms / 60000 % 60)) $((ms / 1000 % 60)) $((ms % 1000))
}
start() { echo $((1000 + 2000 * $1)); }
middle=$(((count + 1) / 2))
first_point="1=$(timecode $(($(start 1) + 1000)))"
middle_point="$middle=$(timecode $(($(start "$middle") + 1500)))"
last_point="$count=$(timecode "$(start "$count")")"

runs="${RUNS:-5}"
declare -A seconds cpu peak
order=()
# measure NAME COMMAND... : the run of median wall time (its CPU time with it) and the largest
# peak memory of RUNS runs under /usr/bin/time -v.
measure() {
    local name="$1"
    shift
    order+=("$name")
    local results=() largest=0
    for ((run = 0; run < runs; run++)); do
        cat "$work/in.srt" >/dev/null
        if ! /usr/bin/time -v -o "$work/$name.time" "$@" >"$work/$name.stdout" 2>"$work/$name.stderr"; then
            echo "$name failed:" >&2
            head -c 500 "$work/$name.stderr" >&2
            exit 1
        fi
        local wall kb used
        wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/$name.time" |
            awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }')
        used=$(awk -F': ' '/User time|System time/ { s += $2 } END { print s }' "$work/$name.time")
        kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/$name.time")
        [ "$kb" -gt "$largest" ] && largest=$kb
        results+=("$wall $used")
    done
    local median
    median=$(printf '%s\n' "${results[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
    seconds[$name]=${median% *}
    cpu[$name]=${median#* }
    peak[$name]=$largest
}

measure shift "$cli" shift --by 00:00:01,500 "$work/in.srt" -o "$work/shift.srt"
measure sync-2 "$cli" sync --point "$first_point" --point "$last_point" "$work/in.srt" -o "$work/sync-2.srt"
measure sync-3 "$cli" sync --point "$first_point" --point "$middle_point" --point "$last_point" "$work/in.srt" -o "$work/sync-3.srt"
measure fps "$cli" fps --from 25 --to 23.976 "$work/in.srt" -o "$work/fps.srt"

# Where the first and the last subtitle went, to see that each command did its work.
for name in "${order[@]}"; do
    printf '%-8s first: %s   last: %s\n' "$name" "$(grep -a -m1 -- '-->' "$work/$name.srt" | tr -d '\r')" \
        "$(grep -a -- '-->' "$work/$name.srt" | tail -n 1 | tr -d '\r')"
done
echo

printf '%-8s %10s %10s %10s %12s %12s\n' command seconds "cpu s" "peak MB" "x shift" "x shift cpu"
for name in "${order[@]}"; do
    awk -v name="$name" -v s="${seconds[$name]}" -v c="${cpu[$name]}" -v kb="${peak[$name]}" \
        -v base="${seconds[shift]}" -v cbase="${cpu[shift]}" \
        'BEGIN { printf "%-8s %10.2f %10.2f %10.1f %11.2fx %11.2fx\n", name, s, c, kb / 1024, s / base, c / cbase }'
done
echo "(\"x shift\": the command's time over the shift's, by wall clock and by user + system CPU time;"
echo " the second is steadier on a machine that is busy with other work)"
