#!/usr/bin/env bash
# Builds everything and runs every test, in four phases with a build folder
# each: linux (build/), sanitize (build-asan/), fuzz (build-fuzz/) and
# windows (build-win64/, under Wine).
#   ./test.sh [--phase NAME[,NAME...]]... [ctest arguments]
# The ctest arguments (-R, -L, ...) go to every phase run; a phase in which
# they select nothing says so and passes.
set -euo pipefail
cd "$(dirname "$0")"

all_phases=(linux sanitize fuzz windows)
usage() {
  cat <<'USAGE'
Usage: ./test.sh [--phase NAME[,NAME...]]... [ctest arguments]
  Phases, in this order: linux (build/), sanitize (build-asan/),
  fuzz (build-fuzz/), windows (build-win64/); all of them by default.
  The ctest arguments go to each phase, for example
    ./test.sh -R engine            the engine's tests, in every phase
    ./test.sh --phase linux -L unit
USAGE
}

phases=()
args=()
while [ $# -gt 0 ]; do
  case $1 in
    --phase)
      [ $# -ge 2 ] || { usage >&2; exit 2; }
      IFS=, read -ra named <<<"$2"
      phases+=("${named[@]}")
      shift 2
      ;;
    --phase=*)
      IFS=, read -ra named <<<"${1#--phase=}"
      phases+=("${named[@]}")
      shift
      ;;
    -h | --help) usage; exit 0 ;;
    *) args+=("$1"); shift ;;
  esac
done
for phase in "${phases[@]}"; do
  case " ${all_phases[*]} " in
    *" $phase "*) ;;
    *) echo "test.sh: no phase '$phase'" >&2; usage >&2; exit 2 ;;
  esac
done

scripts/install-deps.sh
# Four build folders compile the same sources: one compiler cache serves them
# all, and every later run.
export CMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"

declare -A script=([linux]=test-linux.sh [sanitize]=test-sanitized.sh
                   [fuzz]=test-fuzz.sh [windows]=test-windows.sh)
for phase in "${all_phases[@]}"; do
  if [ ${#phases[@]} -gt 0 ] && [[ " ${phases[*]} " != *" $phase "* ]]; then
    continue
  fi
  "scripts/${script[$phase]}" "${args[@]}"
done
