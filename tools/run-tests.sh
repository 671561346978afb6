#!/usr/bin/env bash
# Builds and runs the whole test suite: a Release build, an AddressSanitizer +
# UndefinedBehaviorSanitizer build, a bounded fuzzing run of the state reader, and the
# threaded tests under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh

jobs=$(nproc)
export CCACHE_DIR="${CCACHE_DIR:-$PWD/.cache/ccache}"
export CCACHE_BASEDIR="$PWD"

configure_and_build() {
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja "$@"
    cmake --build "$dir" -j "$jobs"
}

run_ctest() {
    local dir=$1; shift
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 900 "$@"
}

# Tests labelled "xvfb" need an X display (menus, tooltip windows, desktop peers, host
# windows): CTest starts each of their processes on a virtual display of its own
# (tests/run-with-own-display.sh), so they run in parallel with the others, which need none.

echo "== Release build =="
configure_and_build build/release -DCMAKE_BUILD_TYPE=Release
run_ctest build/release

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build =="
configure_and_build build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKESTRUNE_SANITIZE=address,undefined -DKESTRUNE_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp \
    run_ctest build/asan

echo "== Fuzzing the state reader (clang, libFuzzer + AddressSanitizer) =="
# Only the fuzz target and the shared code it needs are built; the run is bounded in time.
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKESTRUNE_SANITIZE=address -DKESTRUNE_BUILD_FUZZ=ON -DKESTRUNE_BUILD_TESTS=OFF -DKESTRUNE_BUILD_BENCH=OFF
cmake --build build/fuzz -j "$jobs" --target StateBlobFuzz
mkdir -p build/fuzz/corpus/StateBlobFuzz build/fuzz/artifacts
if ! LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp \
    build/fuzz/tests/fuzz/StateBlobFuzz build/fuzz/corpus/StateBlobFuzz tests/fuzz/corpus \
        -max_total_time=60 -rss_limit_mb=4096 -artifact_prefix=build/fuzz/artifacts/ \
        > build/fuzz/StateBlobFuzz.log 2>&1; then
    tail -n 80 build/fuzz/StateBlobFuzz.log
    echo "StateBlobFuzz failed; the input is in build/fuzz/artifacts/"
    exit 1
fi
grep -E "^Done [0-9]+ runs" build/fuzz/StateBlobFuzz.log

echo "== ThreadSanitizer build (threaded tests) =="
# Only the test programs that hold threaded suites are built here.
threaded_targets=$(grep -l -E "^(TEST|TEST_F|TEST_P) \([A-Za-z]*Threaded," tests/unit/*.cpp | xargs -r -n1 basename | sed 's/\.cpp$//')
if [ -z "$threaded_targets" ]; then
    echo "no threaded tests yet"
else
    cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DKESTRUNE_SANITIZE=thread -DKESTRUNE_BUILD_BENCH=OFF
    # shellcheck disable=SC2086
    cmake --build build/tsan -j "$jobs" --target $threaded_targets
    TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 run_ctest build/tsan -R Threaded
fi
