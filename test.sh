#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest: the core, timing and
# command-line tests under AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz targets for a
# short bounded time, and last the whole suite (window and player included), whose CTest summary
# ends the output.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh

export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"

# The core, timing and command-line tests again, built with the sanitizers (no window: Qt is not
# rebuilt). Every report aborts the process and is also written under
# build-asan/sanitizer-reports, so a report from a program whose error output a test swallows
# still fails the run.
# Their debug information is the line tables only: all a report's stack needs, at less cost to
# build than full -g.
sanitizer_tests() {
    local generator=()
    if [ ! -f build-asan/CMakeCache.txt ] && command -v ninja >/dev/null; then
        generator=(-G Ninja)
    fi
    cmake -S . -B build-asan "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
        -DVORKA_SANITIZE=ON -DVORKA_WITH_UI=OFF -DVORKA_WITH_BENCH=OFF >/dev/null
    cmake --build build-asan -j "$(nproc)"
    local reports="$PWD/build-asan/sanitizer-reports"
    rm -rf "$reports"
    mkdir -p "$reports"
    local status=0
    ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1:log_path=$reports/asan" \
    UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1:log_path=$reports/ubsan" \
        ctest --test-dir build-asan --output-on-failure -j "$(nproc)" || status=$?
    if compgen -G "$reports/*" >/dev/null; then
        cat "$reports"/*
        echo "Sanitizer reports above (build-asan/sanitizer-reports)." >&2
        return 1
    fi
    return "$status"
}

# The fuzz targets, built with clang, each run for a short bounded time (fuzz/run.sh for longer).
fuzz_tests() {
    ./fuzz/build.sh
    ctest --test-dir build-fuzz -L fuzz --output-on-failure -j "$(nproc)"
}

sanitizer_tests
fuzz_tests

ctest_cmd=(ctest --test-dir build --output-on-failure -j "$(nproc)")
if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1280x1024x24" "${ctest_cmd[@]}"
else
    "${ctest_cmd[@]}"
fi
