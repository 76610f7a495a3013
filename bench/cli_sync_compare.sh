#!/usr/bin/env bash
# Runs vorka-srt-cli's point sync (two and three points) and frame-rate change over one generated
# file of COUNT subtitles next to its plain shift of the same file, and prints the wall time,
# CPU time and peak memory of each (medians of RUNS runs, default 5), with each command's time
# as a multiple of the shift's. The goal is 1.2x or less.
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
names=(shift sync-2 sync-3 fps)
declare -A commands=(
    [shift]="shift --by 00:00:01,500"
    [sync-2]="sync --point $first_point --point $last_point"
    [sync-3]="sync --point $first_point --point $middle_point --point $last_point"
    [fps]="fps --from 25 --to 23.976"
)
declare -A walls cpus peak
# One run of each command in turn, RUNS times over, so that a busy spell of the machine falls on
# all of them alike; each keeps its median wall time, median CPU time (user + system) and
# largest peak memory as /usr/bin/time -v measured them.
for ((run = 0; run < runs; run++)); do
    for name in "${names[@]}"; do
        cat "$work/in.srt" >/dev/null
        # shellcheck disable=SC2086 # the command's words are split on purpose
        if ! /usr/bin/time -v -o "$work/$name.time" "$cli" ${commands[$name]} "$work/in.srt" -o "$work/$name.srt" \
            >"$work/$name.stdout" 2>"$work/$name.stderr"; then
            echo "$name failed:" >&2
            head -c 500 "$work/$name.stderr" >&2
            exit 1
        fi
        wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/$name.time" |
            awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }')
        used=$(awk -F': ' '/User time|System time/ { s += $2 } END { print s }' "$work/$name.time")
        kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/$name.time")
        walls[$name]+="$wall "
        cpus[$name]+="$used "
        [ "${peak[$name]:-0}" -gt "$kb" ] || peak[$name]=$kb
    done
done
median() { printf '%s\n' $1 | sort -g | sed -n "$(((runs + 1) / 2))p"; }
declare -A seconds cpu
for name in "${names[@]}"; do
    seconds[$name]=$(median "${walls[$name]}")
    cpu[$name]=$(median "${cpus[$name]}")
done

# Where the first and the last subtitle went, to see that each command did its work.
for name in "${names[@]}"; do
    printf '%-8s first: %s   last: %s\n' "$name" "$(grep -a -m1 -- '-->' "$work/$name.srt" | tr -d '\r')" \
        "$(grep -a -- '-->' "$work/$name.srt" | tail -n 1 | tr -d '\r')"
done
echo

printf '%-8s %10s %10s %10s %12s %12s\n' command seconds "cpu s" "peak MB" "x shift" "x shift cpu"
for name in "${names[@]}"; do
    awk -v name="$name" -v s="${seconds[$name]}" -v c="${cpu[$name]}" -v kb="${peak[$name]}" \
        -v base="${seconds[shift]}" -v cbase="${cpu[shift]}" \
        'BEGIN { printf "%-8s %10.2f %10.2f %10.1f %11.2fx %11.2fx\n", name, s, c, kb / 1024, s / base, c / cbase }'
done
echo "(\"x shift\": the command's time over the shift's, by wall clock and by user + system CPU time;"
echo " the second is steadier on a machine that is busy with other work)"
