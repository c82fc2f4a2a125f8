#!/usr/bin/env bash
# Builds both tools, both command-line programs, the simulated terminal and the tests for another
# processor with Debian's cross toolchain and that processor's Qt development packages, installed
# beside the machine's own (multiarch); qemu runs what was built.
#   scripts/cross-build.sh arm64 [BUILD_DIR]     (default build-arm64/)
# Arguments after the build folder go to CMake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
arch=${1:-}
case $arch in
arm64) triplet=aarch64-linux-gnu ;;
*)
    echo "usage: scripts/cross-build.sh arm64 [BUILD_DIR] [CMAKE OPTIONS...]" >&2
    exit 2
    ;;
esac
build_dir=${2:-build-$arch}
shift $(($# > 1 ? 2 : 1))

scripts/install-cross-deps.sh "$arch"

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} \
    -DCMAKE_TOOLCHAIN_FILE="cmake/toolchain-$arch.cmake" "$@" >/dev/null
cmake --build "$build_dir" --parallel
echo "Built for $arch ($triplet) in $build_dir"
