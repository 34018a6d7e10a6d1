#!/usr/bin/env bash
# Configures and builds everything into build/ (program, module simulator, tests, benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."
# Line tables (-g1) are enough for the backtraces of a failing test and build about a sixth
# faster than full debug information; configure build/ yourself for a debugger's view of locals.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
cmake --build build -j"$(nproc)"
