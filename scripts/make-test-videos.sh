#!/usr/bin/env bash
# Writes short test videos, one per container the window looks for, into the folder given:
# 320x240 at 25 frames per second, the lavfi test pattern with its time stamp drawn to two
# decimals (so every frame shows its own number of seconds) and a 440 Hz tone.
#   make-test-videos.sh <folder> [seconds]
# Files already there are kept, so a rebuild does not encode them again.
set -euo pipefail

if [ $# -lt 1 ]; then
    echo "usage: $0 <folder> [seconds]" >&2
    exit 2
fi
folder=$1
seconds=${2:-12}
mkdir -p "$folder"

if ! command -v ffmpeg >/dev/null; then
    echo "$0: ffmpeg is not installed (scripts/install-deps.sh installs it)" >&2
    exit 1
fi

video="testsrc=size=320x240:rate=25:decimals=2:duration=$seconds"
audio="sine=frequency=440:sample_rate=48000:duration=$seconds"

# A key frame every 50 frames (2 s), so a seek between key frames has to decode up to its target.
encode() {
    local name=$1
    shift
    local target="$folder/$name"
    if [ -s "$target" ]; then
        return 0
    fi
    ffmpeg -hide_banner -loglevel error -nostdin -y \
        -f lavfi -i "$video" -f lavfi -i "$audio" \
        -g 50 -pix_fmt yuv420p "$@" "$target.part"
    mv "$target.part" "$target"
}

encode test.avi -c:v mpeg4 -q:v 4 -c:a libmp3lame -b:a 64k -f avi
encode test.mpg -c:v mpeg2video -q:v 4 -c:a mp2 -b:a 128k -f mpeg
encode test.mp4 -c:v libx264 -preset veryfast -crf 28 -c:a aac -b:a 64k -f mp4
encode test.mkv -c:v libx264 -preset veryfast -crf 28 -c:a libvorbis -q:a 2 -f matroska
