#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and runs
# the whole suite there; a sanitizer report fails the test it comes from. Extra arguments go to
# ctest (for instance -R serial).
set -uo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRIX_SANITIZE=ON \
    -DVELTRIX_BENCH=OFF >/dev/null || { echo "sanitize: configuring build-asan failed" >&2; exit 1; }
cmake --build build-asan -j"$(nproc)" >build-asan/build.log 2>&1 || {
    tail -40 build-asan/build.log
    echo "sanitize: building build-asan failed" >&2
    exit 1
}
# Instrumented code runs a few times slower; the time limit grows with it.
ctest --test-dir build-asan --output-on-failure -j"$(nproc)" --timeout 600 "$@"
