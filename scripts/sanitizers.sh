# Sourced by the scripts that run sanitizer builds: the build's folder and options, and the run
# time settings that make every finding fatal.
# shellcheck shell=bash
sanitizer_build_dir=${SANITIZER_BUILD_DIR:-build-asan}
sanitizer_cmake_options=(-DCMAKE_CXX_COMPILER=clang++ -DSANITIZE=ON -DFUZZ=ON)
# Stack use after return needs the fake stack, which ASan keeps off unless asked.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_stack_use_after_return=1:halt_on_error=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
