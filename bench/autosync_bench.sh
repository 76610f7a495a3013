#!/usr/bin/env bash
# Syncs generated spoken films of 10 minutes and 2 hours (stereo AAC at 48 kHz, faint pink
# noise) with vorka-srt-cli autosync and prints, for each film and distortion (an offset, a
# frame-rate change, two breaks), the wall time and peak memory with an empty cache, the share
# of subtitles within 100 ms and 250 ms of the voice, and beside them the wall time and peak
# memory of decoding the same audio with one ffmpeg thread. One warm run shows the cache.
#
#   bench/autosync_bench.sh [BIN_DIR] [FILMS_DIR]
#
# BIN_DIR holds vorka-srt-cli (default: build/bin); the films are generated once into
# FILMS_DIR (default: build/bench-films) and kept; the 2-hour one takes some minutes to make.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
bin="${1:-$here/../build/bin}"
films="${2:-$here/../build/bench-films}"
cli="$bin/vorka-srt-cli"
generator="$here/../scripts/make-speech-film.py"
for tool in "$cli" /usr/bin/time ffmpeg espeak-ng python3; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$generator" "$films/10min" --seconds 600 --noise 0.03 --seed 31
"$generator" "$films/2h" --seconds 7200 --clips 300 --noise 0.03 --seed 21

# measure OUTPUT COMMAND...: prints "wall-seconds cpu-seconds peak-MB" of one run; the
# command's standard error goes to $work/err. On a shared machine the processor time says
# more than the wall time: autosync spreads its decoding over the cores, ffmpeg here uses one.
measure() {
    local output="$1"
    shift
    /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$@" >"$output" 2>"$work/err" || true
    awk '{ printf "%.2f %.2f %.0f", $1, $2 + $3, $4 / 1024 }' "$work/time"
}

share_within() {
    awk -v tolerance="$3" '
        NR == FNR { truth[FNR] = $2; next }
        /-->/ { split($1, t, /[:,]/); start = ((t[1] * 60 + t[2]) * 60 + t[3]) * 1000 + t[4]; n++
                d = start - truth[n]; if (d < 0) d = -d; if (d <= tolerance) near++ }
        END { if (n == 0) print 0; else printf "%.1f\n", 100 * near / n }' "$2" "$1"
}

printf '%-6s %-9s %8s %8s %7s %8s %8s\n' film kind wall-s cpu-s peakMB "<=100ms" "<=250ms"
echo "(load average when starting: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores)"
for film in 10min 2h; do
    folder="$films/$film"
    read -r seconds cpu peak <<<"$(measure /dev/null ffmpeg -hide_banner -nostdin -threads 1 -vn -i "$folder/film.mp4" -ac 1 -ar 16000 -f null -)"
    printf '%-6s %-9s %8s %8s %7s %8s %8s\n' "$film" ffmpeg-1t "$seconds" "$cpu" "$peak" - -
    for kind in offset rate breaks; do
        rm -rf "$work/cache"
        read -r seconds cpu peak <<<"$(XDG_CACHE_HOME="$work/cache" measure "$work/out.srt" "$cli" autosync --video "$folder/film.mp4" "$folder/$kind.srt")"
        printf '%-6s %-9s %8s %8s %7s %8s %8s\n' "$film" "$kind" "$seconds" "$cpu" "$peak" \
            "$(share_within "$work/out.srt" "$folder/truth.tsv" 100)" "$(share_within "$work/out.srt" "$folder/truth.tsv" 250)"
        sed 's/^/         /' "$work/err"
    done
    read -r seconds cpu peak <<<"$(XDG_CACHE_HOME="$work/cache" measure "$work/out.srt" "$cli" autosync --video "$folder/film.mp4" "$folder/breaks.srt")"
    printf '%-6s %-9s %8s %8s %7s %8s %8s\n' "$film" cached "$seconds" "$cpu" "$peak" \
        "$(share_within "$work/out.srt" "$folder/truth.tsv" 100)" "$(share_within "$work/out.srt" "$folder/truth.tsv" 250)"
done
