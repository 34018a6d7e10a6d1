#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; then the whole suite once more under
# AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target for a bounded time when
# clang can build them. Ends with one summary line.
#   VELTRIX_TEST_SANITIZE=0   leaves the sanitizer run out (a quicker local run)
#   VELTRIX_FUZZ_SECONDS=N    fuzz time per target; 0 leaves fuzzing out (see scripts/fuzz.sh)
set -uo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh || { echo "SUMMARY: FAILED (could not install the dependencies)"; exit 1; }
bash scripts/build.sh || { echo "SUMMARY: FAILED (build)"; exit 1; }

log=$(mktemp)
trap 'rm -f "$log"' EXIT
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 300 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
result=$(grep -E "tests passed" "$log" | tail -1)
failed=()
[ "$status" -eq 0 ] || failed+=("tests")

# The names of the tests a run failed, for the summary line: a long log may be cut before them.
failed_names() {
    local list="$1/Testing/Temporary/LastTestsFailed.log"
    [ -s "$list" ] && echo " [$(cut -d: -f2- "$list" | paste -sd' ')]"
}
plain_failures=""
[ "$status" -eq 0 ] || plain_failures=$(failed_names build)

sanitized="sanitizers left out"
if [ "${VELTRIX_TEST_SANITIZE:-1}" != 0 ]; then
    bash scripts/sanitize.sh 2>&1 | tee "$log"
    if [ "${PIPESTATUS[0]}" -eq 0 ]; then
        sanitized="sanitizers: $(grep -E "tests passed" "$log" | tail -1)"
    else
        sanitized="sanitizers: FAILED $(grep -E "tests passed" "$log" | tail -1)$(failed_names build-asan)"
        failed+=("sanitizers")
    fi
fi

# clang with its libFuzzer run-time, as install-deps.sh installs them.
fuzzer_usable() {
    local probe
    probe=$(mktemp -d)
    printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
        >"$probe/probe.cpp"
    clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null
    local usable=$?
    rm -rf "$probe"
    return $usable
}
fuzzed="fuzzing left out"
if [ "${VELTRIX_FUZZ_SECONDS:-}" != 0 ]; then
    if ! command -v clang++ >/dev/null || ! fuzzer_usable; then
        fuzzed="fuzzing left out (clang with libFuzzer is not usable)"
    elif bash scripts/fuzz.sh; then
        fuzzed="fuzz targets: no finding"
    else
        fuzzed="fuzz targets: FINDING"
        failed+=("fuzzing")
    fi
fi

if [ ${#failed[@]} -eq 0 ]; then
    echo "SUMMARY: PASSED - ${result}; ${sanitized}; ${fuzzed}"
    exit 0
fi
echo "SUMMARY: FAILED (${failed[*]}) - ${result:-ctest did not run}${plain_failures}; ${sanitized}; ${fuzzed}"
exit 1
