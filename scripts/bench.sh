#!/usr/bin/env bash
# Installs what the benchmarks compare against, builds optimised and runs every benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh srecord binutils
scripts/build.sh
build_dir=${BUILD_DIR:-build}
export QT_QPA_PLATFORM=offscreen
"$build_dir/bench/configurator/bench_seriallink"
"$build_dir/bench/extractor/bench_extractor" "$@"
