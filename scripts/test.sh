#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; ends with one summary line.
set -uo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh || { echo "SUMMARY: FAILED (could not install the dependencies)"; exit 1; }
bash scripts/build.sh || { echo "SUMMARY: FAILED (build)"; exit 1; }

log=$(mktemp)
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 300 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
result=$(grep -E "tests passed" "$log" | tail -1)
rm -f "$log"
if [ "$status" -eq 0 ]; then
    echo "SUMMARY: PASSED - ${result}"
else
    echo "SUMMARY: FAILED - ${result:-ctest did not run}"
fi
exit "$status"
