#!/usr/bin/env bash
# Builds everything and runs every test: the Linux suites, then the
# Windows ones under Wine.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
# Four build folders compile the same sources: one compiler cache serves them
# all, and every later run.
export CMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" "$@")
# The same suites under the sanitizers, then the fuzz harnesses.
scripts/test-sanitized.sh "$@"
scripts/test-fuzz.sh
scripts/test-windows.sh
