#!/usr/bin/env bash
# How long the window takes from start to visible, for a one-subtitle file without a video: the
# program is started RUNS times (default 11) under its own X server with a window manager, and
# each run is timed from the start of the process until a visible window of it is mapped.
# Prints every run and the median in milliseconds; quote it with the machine's load.
#
#   bench/window_start.sh [BIN_DIR]     (needs xvfb-run, openbox, xdotool)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
bin="${1:-$here/../build/bin}/vorka-srt"
runs="${RUNS:-11}"
for tool in "$bin" xvfb-run openbox xdotool; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

if [ -z "${VORKA_WINDOW_START_INNER:-}" ]; then
    VORKA_WINDOW_START_INNER=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

work="$(mktemp -d)"
trap 'kill "${wm:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
printf '1\n00:00:01,000 --> 00:00:02,000\nHello\n\n' >"$work/one.srt"
openbox >/dev/null 2>&1 &
wm=$!
until xdotool search --class openbox >/dev/null 2>&1 || xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1; do
    :
done

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
times=()
for ((run = 0; run < runs; ++run)); do
    mkdir -p "$work/home$run"
    start=$(date +%s%N)
    HOME="$work/home$run" "$bin" "$work/one.srt" >/dev/null 2>&1 &
    pid=$!
    # Poll for the window every 2 ms or so; each look costs a few milliseconds more, the
    # figure's resolution.
    until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "the program ended before its window showed" >&2
            exit 1
        fi
        if (( ($(date +%s%N) - start) / 1000000 > 20000 )); then
            echo "no window after 20 s" >&2
            exit 1
        fi
        sleep 0.002
    done
    elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    times+=("$elapsed")
    echo "run $((run + 1)): $elapsed ms"
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "median: ${sorted[$((runs / 2))]} ms over $runs runs"
