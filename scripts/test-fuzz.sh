#!/usr/bin/env bash
# Builds the fuzz harnesses with clang in build-fuzz/ and runs each for
# FUZZ_SECONDS (20 by default) from its seed corpus in tests/fuzz/corpus/.
# New inputs go to build-fuzz/corpus/<name>/, a crashing input to
# build-fuzz/artifacts/. The platform tests run there too: they check that
# clang's build has the same CP932 texts as gcc's.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-20}
harnesses=(key_value folder_list drive_table text_file cp932 settings)

cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMURAVELT_FUZZ=ON -DMURAVELT_BUILD_UI=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target platform_tests "${harnesses[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
build-fuzz/tests/platform/platform_tests --gtest_brief=1

mkdir -p build-fuzz/artifacts
for name in "${harnesses[@]}"; do
  echo "fuzz_$name: ${seconds} s"
  mkdir -p "build-fuzz/corpus/$name"
  log="build-fuzz/fuzz_$name.log"
  if ! "build-fuzz/tests/fuzz/fuzz_$name" -max_total_time="$seconds" \
      -artifact_prefix="build-fuzz/artifacts/$name-" \
      "build-fuzz/corpus/$name" "tests/fuzz/corpus/$name" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "fuzz_$name found a fault; the input is in build-fuzz/artifacts/" >&2
    exit 1
  fi
  grep -E '^#[0-9]+[[:space:]]+DONE' "$log" || true
done
