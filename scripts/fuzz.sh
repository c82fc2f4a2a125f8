#!/usr/bin/env bash
# Builds the sanitizer build (clang, libFuzzer) and runs every fuzz target for SECONDS seconds
# (default 60), FUZZ_JOBS of them side by side (default 6), inputs up to FUZZ_MAX_LEN bytes
# (default 4096), then prints each target's executions and coverage. Name targets after the
# seconds to run only those: scripts/fuzz.sh 600 errdata
# Each target starts from its seed corpus in fuzz/corpus/ and keeps what it finds in
# build-asan/fuzz-work/<target>/: corpus/ (new inputs), findings/ (inputs that failed a check or
# a sanitizer) and log. Exits non-zero when any target found something.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/sanitizers.sh
seconds=${1:-60}
shift || true
jobs=${FUZZ_JOBS:-6}
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for corpus in fuzz/corpus/*/; do targets+=("$(basename "$corpus")"); done
fi

scripts/install-deps.sh
BUILD_DIR=$sanitizer_build_dir scripts/build.sh "${sanitizer_cmake_options[@]}"
work=$sanitizer_build_dir/fuzz-work
# The extraction target writes its output files for every input: keep them in memory.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm

run_target() {
    local target=$1 dir=$work/$1
    mkdir -p "$dir/corpus" "$dir/findings"
    # An input that runs longer than 10 s counts as a hang. Inputs stay small (a seed may be
    # bigger to reach a limit, such as the logo file's long line; replaying covers those).
    local status=0
    "$sanitizer_build_dir/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 \
        -max_len="${FUZZ_MAX_LEN:-4096}" \
        -print_final_stats=1 -artifact_prefix="$dir/findings/" \
        "$dir/corpus" "fuzz/corpus/$target" >"$dir/log" 2>&1 || status=$?
    echo "$status" >"$dir/status"
}

for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
    echo "fuzzing $target for $seconds s"
    run_target "$target" &
done
wait

failed=()

printf '%-14s %14s %10s %8s %8s\n' target executions exec/s cov features
for target in "${targets[@]}"; do
    log=$work/$target/log
    stat() { sed -n "s/^stat::$1: *//p" "$log" | tail -1; }
    coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    features=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    printf '%-14s %14s %10s %8s %8s\n' "$target" "$(stat number_of_executed_units)" \
        "$(stat average_exec_per_sec)" "${coverage:-?}" "${features:-?}"
    [ "$(cat "$work/$target/status")" = 0 ] || failed+=("$target")
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "found something: ${failed[*]} (see $work/<target>/log and findings/)" >&2
    exit 1
fi
