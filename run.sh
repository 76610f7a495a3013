#!/usr/bin/env bash
# Installs what is missing, builds, and starts Vorka SRT (optionally with an .srt file).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh
if [ -x build/bin/vorka-srt ]; then
    exec build/bin/vorka-srt "$@"
fi
# Until the window is built, the command-line tool checks the file instead.
if [ $# -gt 0 ]; then
    exec build/bin/vorka-srt-cli check "$@"
fi
exec build/bin/vorka-srt-cli --help
