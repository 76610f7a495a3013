#!/usr/bin/env bash
# Syncs one generated 10-minute spoken film as it comes (one audio track), with a music-and-
# effects track before its dialogue, with another film's dialogue (a dub) before it, cut off at
# half its bytes, and with a tenth of its bytes overwritten as MPEG-TS, and prints per case the
# track chosen, the share of lines within 100 ms of the voice, whether it was refused, what was
# said about the sound not heard, and wall time, processor time and peak memory beside a
# one-thread ffmpeg decode of the dialogue.
#
#   bench/autosync_tracks.sh [BIN_DIR] [FILMS_DIR]
#
# BIN_DIR holds vorka-srt-cli (default: build/bin); the films are generated once into FILMS_DIR
# (default: build/bench-films) and kept. Every run decodes afresh (--no-cache).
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

"$generator" "$films/10min" --seconds 600 --noise 0.03 --seed 31 >/dev/null
"$generator" "$films/dense10" --seconds 600 --noise 0.03 --seed 33 --dense >/dev/null
dialogue="$films/10min"
quiet=(-hide_banner -loglevel error -nostdin -y)

# The films, made from the dialogue's own sound by copying (no encoding but the effects').
ffmpeg "${quiet[@]}" -i "$dialogue/film.mp4" -f lavfi -i "anoisesrc=color=pink:amplitude=0.05:duration=600:sample_rate=48000" \
    -f lavfi -i "aevalsrc=0.1*sin(2*PI*t*220*pow(2\,floor(mod(t/0.6*3\,7))/12)):s=48000:d=600" \
    -filter_complex "[1:a][2:a]amix=inputs=2:normalize=0[effects]" -map 0:v -map "[effects]" -map 0:a -c:v copy -c:a:0 aac \
    -c:a:1 copy -metadata:s:a:0 "title=Music and effects" -metadata:s:a:1 title=Dialogue "$work/effects-first.mkv"
ffmpeg "${quiet[@]}" -i "$dialogue/film.mp4" -i "$films/dense10/film.mp4" -map 0:v -map 1:a -map 0:a -c copy \
    -metadata:s:a:0 language=deu -metadata:s:a:1 language=eng "$work/dub-first.mkv"
ffmpeg "${quiet[@]}" -i "$dialogue/film.mp4" -c copy "$work/whole.mkv"
head -c $(($(stat -c %s "$work/whole.mkv") / 2)) "$work/whole.mkv" >"$work/cut-at-half.mkv"
ffmpeg "${quiet[@]}" -i "$dialogue/film.mp4" -c copy "$work/damaged.ts"
size=$(stat -c %s "$work/damaged.ts")
head -c $((size / 10)) /dev/zero | tr '\0' '\377' | dd of="$work/damaged.ts" bs=1 seek=$((size * 4 / 10)) conv=notrunc status=none

measure() {
    /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$@" >/dev/null 2>"$work/err" || true
    # A command that exits with another status than 0 gets a line of its own first.
    tail -n 1 "$work/time" | awk '{ printf "%.1f %.1f %.0f", $1, $2 + $3, $4 / 1024 }'

}

share_within() {
    awk -v tolerance="$3" '
        NR == FNR { truth[FNR] = $2; next }
        /-->/ { split($1, t, /[:,]/); start = ((t[1] * 60 + t[2]) * 60 + t[3]) * 1000 + t[4]; n++
                d = start - truth[n]; if (d < 0) d = -d; if (d <= tolerance) near++ }
        END { if (n == 0) print "-"; else printf "%.1f\n", 100 * near / n }' "$2" "$1"
}

echo "(load average when starting: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores)"
printf '%-16s %-8s %8s %6s %6s %7s  %s\n' film subtitles "<=100ms" wall-s cpu-s peakMB "track chosen; what was not heard"
read -r wall cpu peak <<<"$(measure ffmpeg -nostdin -threads 1 -vn -i "$dialogue/film.mp4" -ac 1 -ar 16000 -f null -)"
printf '%-16s %-8s %8s %6s %6s %7s\n' "ffmpeg -threads 1" - - "$wall" "$cpu" "$peak"
for film in "$dialogue/film.mp4" "$work/effects-first.mkv" "$work/dub-first.mkv" "$work/cut-at-half.mkv" "$work/damaged.ts"; do
    for kind in offset breaks; do
        rm -f "$work/out.srt"
        read -r wall cpu peak <<<"$(measure "$cli" autosync --no-cache --video "$film" "$dialogue/$kind.srt" -o "$work/out.srt")"
        share=refused
        [ -s "$work/out.srt" ] && share=$(share_within "$work/out.srt" "$dialogue/truth.tsv" 100)
        said="$(grep -h "^audio: " "$work/err" | cut -c8- || true); $(sed -n 's/^vorka-srt-cli: [^ ]*: \(.*\(could not be decoded\|before the film does\)\).*/\1/p' "$work/err" | tr '\n' ' ')"
        printf '%-16s %-8s %8s %6s %6s %7s  %s\n' "$(basename "$film")" "$kind" "$share" "$wall" "$cpu" "$peak" "$said"
    done
done
