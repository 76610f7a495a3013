#!/usr/bin/env bash
# Configures build-fuzz with clang and builds the fuzz targets (only the core library and the
# targets: no window, no tests).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${VORKA_FUZZ_BUILD:-build-fuzz}"
generator=()
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null; then
    generator=(-G Ninja)
fi
# RelWithDebInfo without NDEBUG: optimised, with line numbers in reports and asserts left on.
cmake -S . -B "$build" "${generator[@]}" \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g" \
    -DVORKA_FUZZ=ON -DVORKA_WITH_UI=OFF -DVORKA_WITH_BENCH=OFF "$@" >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_srt_reader fuzz_timecode
