#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; then the whole suite once more under
# AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target for a bounded time when
# clang can build them. Ends with one summary line, which names every test that failed (one that
# passed when run again on its own is named flaky there).
#   VELTRIX_TEST_SANITIZE=0   leaves the sanitizer run out (a quicker local run)
#   VELTRIX_FUZZ_SECONDS=N    fuzz time per target; 0 leaves fuzzing out (see scripts/fuzz.sh)
set -uo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh || { echo "SUMMARY: FAILED (could not install the dependencies)"; exit 1; }
bash scripts/build.sh || { echo "SUMMARY: FAILED (build)"; exit 1; }

log=$(mktemp)
trap 'rm -f "$log"' EXIT

# The names of the tests the last run in a build folder failed: a long log may be cut before
# ctest's own list.
failed_names() {
    local list="$1/Testing/Temporary/LastTestsFailed.log"
    [ -s "$list" ] && cut -d: -f2- "$list" | paste -sd' '
}
# Runs the suite of build folder $1 (more arguments go to the ctest of the first run). A test
# that fails is run once more on its own, with its output: one that then passes is named as
# flaky in the summary (a fault to mend, not hidden), one that fails again fails the run. Sets
# suite_result and suite_flaky; returns non-zero when a test failed twice.
run_suite() {
    local folder=$1 first
    shift
    suite_flaky=""
    rm -f "$folder/Testing/Temporary/LastTestsFailed.log"
    "$@" 2>&1 | tee "$log"
    first=${PIPESTATUS[0]}
    suite_result=$(grep -E "tests passed" "$log" | tail -1)
    [ "$first" -eq 0 ] && return 0
    local names
    names=$(failed_names "$folder")
    [ -n "$names" ] || return 1
    echo "=== failed in the full run, run again on their own: $names"
    if ctest --test-dir "$folder" --rerun-failed --output-on-failure --timeout 600; then
        # What they printed when they failed, near the end of the log where it is read.
        echo "=== the flaky tests' output in the full run:"
        awk '/Test +#[0-9]+: .*\*\*\*/ { shown = 1 } /^ *[0-9]+\/[0-9]+ Test +#.*Passed/ { shown = 0 }
             /^ +Start +[0-9]+:/ || / tests passed, / { shown = 0 } shown' "$log" | head -300
        suite_flaky=" (flaky: $names failed once and passed on their own)"
        return 0
    fi
    suite_result="$suite_result [failed twice: $(failed_names "$folder")]"
    return 1
}

failed=()
run_suite build ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 300 ||
    failed+=("tests")
result="$suite_result$suite_flaky"

sanitized="sanitizers left out"
if [ "${VELTRIX_TEST_SANITIZE:-1}" != 0 ]; then
    if run_suite build-asan bash scripts/sanitize.sh; then
        sanitized="sanitizers: $suite_result$suite_flaky"
    else
        sanitized="sanitizers: FAILED $suite_result"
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
echo "SUMMARY: FAILED (${failed[*]}) - ${result:-ctest did not run}; ${sanitized}; ${fuzzed}"
exit 1
