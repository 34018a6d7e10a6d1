#!/usr/bin/env bash
# Configures and builds everything into build/ (program, module simulator, tests, benchmarks).
#   bash scripts/build.sh             everything, into build/
#   bash scripts/build.sh --package   only what the Debian package holds (the two programs, their
#                                     man pages, the menu entry and icons), into build-package/,
#                                     and packs it: build-package/veltrix-terminal_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")/.."
folder=build
options=()
package=
case "${1:-}" in
    "") ;;
    --package)
        # A folder of its own, so that build/ keeps its tests for scripts/test.sh.
        folder=build-package
        options=(-DVELTRIX_TESTS=OFF -DVELTRIX_BENCH=OFF)
        package=1
        ;;
    *)
        echo "usage: bash scripts/build.sh [--package]" >&2
        exit 2
        ;;
esac
# Line tables (-g1) are enough for the backtraces of a failing test and build about a sixth
# faster than full debug information; configure build/ yourself for a debugger's view of locals.
cmake -S . -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" "${options[@]}" >/dev/null
cmake --build "$folder" -j"$(nproc)"
if [ -n "$package" ]; then
    (cd "$folder" && cpack >cpack.log 2>&1) || { tail -20 "$folder/cpack.log" >&2; exit 1; }
    ls "$folder"/veltrix-terminal_*.deb
fi
