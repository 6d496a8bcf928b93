#!/usr/bin/env bash
# Builds the fuzz harnesses with clang in build-fuzz/ and runs each as a
# test (fuzz.<name>, tests/fuzz/run_fuzzer.sh) for FUZZ_SECONDS (20 by
# default) from its seed corpus in tests/fuzz/corpus/. New inputs go to
# build-fuzz/corpus/<name>/, a crashing input to build-fuzz/artifacts/. The
# platform tests run there too: they check that clang's build has the same
# CP932 texts as gcc's. Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/test-phase.sh
phase_begin fuzz build-fuzz "$@" || exit 0
phase_build
phase_selected || exit 0
phase_ctest -j"$test_jobs"
