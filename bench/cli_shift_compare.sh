#!/usr/bin/env bash
# Shifts one generated file of COUNT subtitles by 1.5 s with vorka-srt-cli, with Debian's
# srt-fixed-timeshift (python3-srt) and with ffmpeg, one after the other, and prints the wall
# time and peak memory of each as /usr/bin/time -v measured them (median of RUNS runs, default 3).
#
#   bench/cli_shift_compare.sh [BIN_DIR] [COUNT]
#
# BIN_DIR holds vorka-srt-cli and make_srt (default: build/bin); COUNT defaults to 1000000.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
bin="${1:-$here/../build/bin}"
count="${2:-1000000}"
cli="$bin/vorka-srt-cli"
make_srt="$bin/make_srt"
for tool in "$cli" "$make_srt" /usr/bin/time srt-fixed-timeshift ffmpeg; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$make_srt" "$count" "$work/in.srt"
size=$(stat -c %s "$work/in.srt")
printf 'input: %d subtitles, %.1f MB\n' "$count" "$(awk -v b="$size" 'BEGIN { print b / 1e6 }')"

# measure NAME COMMAND... : runs the command RUNS times (default 3) under /usr/bin/time -v and
# keeps the run of median wall time (its CPU time with it) and the largest peak memory. One run
# alone swings with how quickly the kernel hands out memory just then.
runs="${RUNS:-3}"
declare -A seconds cpu peak
measure() {
    local name="$1"
    shift
    local results=()
    local largest=0
    for ((run = 0; run < runs; run++)); do
        # Read the input once beforehand so every tool starts from a warm page cache.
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

measure vorka "$cli" shift --by 00:00:01,500 "$work/in.srt" -o "$work/vorka.srt"
measure python3-srt srt-fixed-timeshift --seconds 1.5 --input "$work/in.srt" --output "$work/python.srt"
measure ffmpeg ffmpeg -nostdin -v error -y -itsoffset 1.5 -i "$work/in.srt" "$work/ffmpeg.srt"

# The three results should agree on where the first subtitle now starts.
for name in vorka python ffmpeg; do
    printf '%-8s first time line: %s\n' "$name" "$(grep -a -m1 -- '-->' "$work/$name.srt" | tr -d '\r')"
done
echo

printf '%-12s %10s %10s %12s %14s %10s %10s\n' tool seconds "cpu s" "peak MB" "peak / input" "vorka is" "(by cpu)"
for name in vorka python3-srt ffmpeg; do
    awk -v name="$name" -v s="${seconds[$name]}" -v c="${cpu[$name]}" -v kb="${peak[$name]}" -v size="$size" \
        -v base="${seconds[vorka]}" -v cbase="${cpu[vorka]}" \
        'BEGIN { printf "%-12s %10.2f %10.2f %12.1f %14.2f %9.1fx %9.1fx\n", name, s, c, kb / 1024, kb * 1024 / size, s / base, c / cbase }'
done
echo "(\"vorka is\": how many times faster vorka-srt-cli ran than that tool, by wall clock and by"
echo " user + system CPU time; the second is steadier on a machine that is busy with other work)"
