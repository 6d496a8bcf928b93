#!/usr/bin/env bash
# Builds the suites with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ and runs the whole CTest suite there; any report, a leak
# included, fails its test. Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMURAVELT_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$(nproc)"
# Children (the programs the tests start, death-test children) inherit these.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:check_initialization_order=1
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build-asan
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" "$@"
