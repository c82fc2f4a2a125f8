#!/usr/bin/env bash
# Installs what is missing, then builds the whole project and runs every test, in each of these
# builds (all four unless some are named: scripts/test.sh sanitize arm64):
#   default   g++, RelWithDebInfo, in build/ (or $BUILD_DIR)
#   sanitize  clang++ with the address and undefined-behaviour sanitizers and libFuzzer, in
#             build-asan/; every finding stops the test that met it
#   release   g++, Release, in build-release/
#   arm64     the cross toolchain for 64-bit Arm, in build-arm64/, its tests run under qemu
#             (scripts/cross-build.sh installs what it needs)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/sanitizers.sh
scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen

# Not run under emulation: suites that need an X server, that start programs of their own (a
# QProcess cannot start one under qemu's user mode: "fork failure: Invalid argument"), or whose
# CMake script runs a built program itself.
arm64_not_emulated='_xcb$|^tools_.*_sample|^common_program_language$|^configurator_(operationlog|vardeckcli|logcommand|rostercli|network)$|^extractor_(workbookfile|quorvelcli|quorvelperiod)$'

run_suite() {
    ctest --test-dir "$1" --output-on-failure --parallel "$(nproc)" --timeout 300 "${@:2}"
}

builds=("$@")
[ ${#builds[@]} -gt 0 ] || builds=(default sanitize release arm64)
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
    arm64)
        scripts/cross-build.sh arm64 build-arm64
        run_suite build-arm64 -E "$arm64_not_emulated"
        ;;
    *)
        echo "unknown build: $build (default, sanitize, release or arm64)" >&2
        exit 2
        ;;
    esac
done
