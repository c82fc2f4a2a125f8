#!/usr/bin/env bash
# Installs what is missing, then builds the whole project and runs every test, in each of these
# builds (all three unless some are named: scripts/test.sh sanitize):
#   default   g++, RelWithDebInfo, in build/ (or $BUILD_DIR)
#   sanitize  clang++ with the address and undefined-behaviour sanitizers and libFuzzer, in
#             build-asan/; every finding stops the test that met it
#   release   g++, Release, in build-release/
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/sanitizers.sh
scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen

run_suite() {
    ctest --test-dir "$1" --output-on-failure --parallel "$(nproc)" --timeout 300
}

builds=("$@")
[ ${#builds[@]} -gt 0 ] || builds=(default sanitize release)
for build in "${builds[@]}"; do
    echo "== $build build"
    case $build in
    default)
        scripts/build.sh
        run_suite "${BUILD_DIR:-build}"
        ;;
    sanitize)
        BUILD_DIR=$sanitizer_build_dir scripts/build.sh "${sanitizer_cmake_options[@]}"
        run_suite "$sanitizer_build_dir"
        ;;
    release)
        BUILD_DIR=build-release BUILD_TYPE=Release scripts/build.sh
        run_suite build-release
        ;;
    *)
        echo "unknown build: $build (default, sanitize or release)" >&2
        exit 2
        ;;
    esac
done
