#!/usr/bin/env bash
# Builds the program and the Linux suites in build/ and runs them, the
# window tests in-process on Qt's offscreen platform. Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/test-phase.sh
phase_begin linux build "$@" || exit 0
phase_build
phase_selected || exit 0
phase_ctest -j"$test_jobs"
