#!/usr/bin/env bash
# One fuzz test: runs a libFuzzer harness for FUZZ_SECONDS (20 by default)
# from its seed corpus. In BUILD_FOLDER, new inputs go to corpus/NAME/, a
# crashing input to artifacts/NAME-*, the output to fuzz_NAME.log.
# Usage: run_fuzzer.sh HARNESS NAME SEED_CORPUS BUILD_FOLDER
set -euo pipefail
harness=$1
name=$2
seeds=$3
# Not the test's WORKING_DIRECTORY: ctest gives a folder's labels only to
# the tests that run in it.
cd "$4"
seconds=${FUZZ_SECONDS:-20}
echo "fuzz_$name: ${seconds} s"
mkdir -p "corpus/$name" artifacts
log="fuzz_$name.log"
if ! "$harness" -max_total_time="$seconds" -artifact_prefix="artifacts/$name-" \
    "corpus/$name" "$seeds" >"$log" 2>&1; then
  tail -n 40 "$log"
  echo "fuzz_$name found a fault; the input is in $PWD/artifacts/"
  exit 1
fi
grep -E '^#[0-9]+[[:space:]]+DONE' "$log" || true
