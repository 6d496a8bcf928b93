#!/usr/bin/env bash
# Builds the suites with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ and runs them there; any report, a leak included, fails its
# test. The sanitizers' options are the test preset's, and the programs the
# tests start (death-test children included) inherit them. Arguments go to
# ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/test-phase.sh
phase_begin sanitize build-asan "$@" || exit 0
phase_build
phase_selected || exit 0
phase_ctest -j"$test_jobs"
