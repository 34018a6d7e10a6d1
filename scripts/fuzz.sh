#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs each for a bounded time; fails on a
# finding. Prints the executions of every target.
#
#   bash scripts/fuzz.sh [seconds]
#
# Time per target: the argument, else VELTRIX_FUZZ_SECONDS, else the target's own default
# (fuzz/CMakeLists.txt); VELTRIX_FUZZ_SECONDS_<name> sets one target's time (0 leaves it out).
# VELTRIX_FUZZ_JOBS targets run at once (default: the number of cores). One input that takes
# longer than VELTRIX_FUZZ_INPUT_TIMEOUT seconds (default 10) is a finding, as a hang. A longer run:
#   VELTRIX_FUZZ_SECONDS=1800 bash scripts/fuzz.sh
# A finding is kept in build-fuzz/findings/<name>/; replay it with
#   build-fuzz/fuzz/fuzz_<name> build-fuzz/findings/<name>/crash-...
# and turn it into a regression test (the seed corpus in fuzz/corpus/<name>/ takes it too).
set -uo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-${VELTRIX_FUZZ_SECONDS:-}}
jobs=${VELTRIX_FUZZ_JOBS:-$(nproc)}
input_timeout=${VELTRIX_FUZZ_INPUT_TIMEOUT:-10}

if ! command -v clang++ >/dev/null; then
    echo "fuzz: clang++ is not installed (bash scripts/install-deps.sh installs it)" >&2
    exit 1
fi
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DVELTRIX_FUZZ=ON -DVELTRIX_TESTS=OFF -DVELTRIX_BENCH=OFF \
    >/dev/null || { echo "fuzz: configuring build-fuzz failed" >&2; exit 1; }
cmake --build build-fuzz --target fuzz -j"$(nproc)" >build-fuzz/build.log 2>&1 || {
    tail -40 build-fuzz/build.log
    echo "fuzz: building the fuzz targets failed" >&2
    exit 1
}

# One target: runs it on a working copy of its seed corpus, so that the inputs it finds stay out
# of the repository; prints one line of figures; exits non-zero on a finding.
run_target() {
    local name=$1 time=$2 binary=$3 seeds=$4
    local work=build-fuzz/corpus/$name findings=build-fuzz/findings/$name
    local log=build-fuzz/logs/$name.log
    mkdir -p "$work" "$findings" build-fuzz/logs
    rm -f build-fuzz/logs/$name.failed
    "$binary" -max_total_time="$time" -timeout="$input_timeout" -print_final_stats=1 \
        -artifact_prefix="$findings/" \
        "$work" "$seeds" >"$log" 2>&1
    local status=$?
    local execs rate
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    if [ "$status" -ne 0 ]; then
        touch build-fuzz/logs/$name.failed
        tail -60 "$log"
        echo "fuzz_$name: FINDING after ${execs:-?} execs (log: $log, input in $findings/)"
        return 1
    fi
    echo "fuzz_$name: ${execs:-?} execs in ${time} s (${rate:-?}/s), corpus $(ls "$work" | wc -l) inputs"
}

mkdir -p build-fuzz/logs
rm -f build-fuzz/logs/*.failed
# The longest first, so that the short ones fill the cores at the end.
plan=()
while read -r name default binary seeds; do
    [ -n "$name" ] || continue
    override=VELTRIX_FUZZ_SECONDS_$name
    time=${!override:-${seconds:-$default}}
    [ "$time" -gt 0 ] && plan+=("$time $name $binary $seeds")
done <build-fuzz/fuzz/targets.txt
while read -r time name binary seeds; do
    [ -n "$name" ] || continue
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        wait -n
    done
    run_target "$name" "$time" "$binary" "$seeds" &
done < <(printf '%s\n' "${plan[@]}" | sort -k1,1nr)
wait
if ls build-fuzz/logs/*.failed >/dev/null 2>&1; then
    exit 1
fi
