# Sourced by the phase scripts (scripts/test-*.sh) in the source folder: one
# build folder's configure, build and choice of tests, from the presets of
# CMakePresets.json and the ctest arguments of the phase.
#
#   phase_begin PRESET FOLDER [ctest arguments]
#       configures; fails, saying so, when the label filters leave none of
#       the folder's tests
#   phase_build       builds what the chosen tests need
#   phase_selected    after the build: fails, saying so, when ctest
#                     chooses no test
#   phase_ctest [options]   runs ctest, the phase's arguments last
#
# Labels are set per test folder (tests/labels.cmake), so the folders a
# label filter keeps are known before anything is built. Test names are
# known only once their executables are.

build_jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
test_jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}

phase_begin() {
  phase_preset=$1
  phase_dir=$2
  shift 2
  phase_args=("$@")
  phase_filtered=0
  phase_with=()
  phase_without=()
  local union=0
  while [ $# -gt 0 ]; do
    case $1 in
      -L | --label-regex) shift; phase_with+=("${1-}"); phase_filtered=1 ;;
      --label-regex=*) phase_with+=("${1#*=}"); phase_filtered=1 ;;
      -LE | --label-exclude) shift; phase_without+=("${1-}"); phase_filtered=1 ;;
      --label-exclude=*) phase_without+=("${1#*=}"); phase_filtered=1 ;;
      -R | --tests-regex | -E | --exclude-regex | -I | --tests-information) shift; phase_filtered=1 ;;
      --tests-regex=* | --exclude-regex=* | --tests-information=* | --rerun-failed) phase_filtered=1 ;;
      # Names or labels: the labels alone tell nothing.
      -U | --union) union=1 ;;
    esac
    [ $# -eq 0 ] || shift
  done
  if [ "$union" = 1 ]; then
    phase_with=()
    phase_without=()
  fi

  echo "== $phase_preset: $phase_dir/"
  cmake --preset "$phase_preset" >/dev/null
  phase_folders=()
  phase_walk "$phase_dir"
  if [ ${#phase_folders[@]} -eq 0 ]; then
    echo "$phase_preset: nothing selected in this phase (no test in $phase_dir/ has such labels)"
    return 1
  fi
}

# Keeps the test folders under $1 whose labels pass the filters, walking
# the tree as ctest does.
phase_walk() {
  local file=$1/CTestTestfile.cmake sub labels
  [ -f "$file" ] || return 0
  if grep -qE '^(add_test|include)\(' "$file"; then
    labels=$(sed -n 's/^set_directory_properties(PROPERTIES LABELS "\(.*\)")$/\1/p' "$file" | tr ';' '\n')
    if phase_labels_pass "$labels"; then
      phase_folders+=("$1")
    fi
  fi
  while IFS= read -r sub; do
    phase_walk "$1/$sub"
  done < <(sed -n 's/^subdirs("\(.*\)")$/\1/p' "$file")
}

# As ctest has it: each -L matches one of the labels (one a line), and a
# test is left out when each -LE does.
phase_labels_pass() {
  local re
  for re in "${phase_with[@]}"; do
    grep -qE -- "$re" <<<"$1" || return 1
  done
  [ ${#phase_without[@]} -gt 0 ] || return 0
  for re in "${phase_without[@]}"; do
    grep -qE -- "$re" <<<"$1" || return 0
  done
  return 1
}

phase_build() {
  # Unfiltered, the whole tree, so that every program is compiled. A
  # Makefile tree can build one folder with what it links and starts.
  if [ "$phase_filtered" = 0 ] ||
      ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Unix Makefiles' "$phase_dir/CMakeCache.txt"; then
    cmake --build --preset "$phase_preset" -j"$build_jobs"
    return
  fi
  local folder
  for folder in "${phase_folders[@]}"; do
    cmake --build "$folder" -j"$build_jobs"
  done
}

phase_selected() {
  local count
  count=$(ctest --preset "$phase_preset" -N "${phase_args[@]}" | sed -n 's/^Total Tests: //p')
  if [ "${count:-0}" = 0 ]; then
    echo "$phase_preset: nothing selected in this phase"
    return 1
  fi
}

phase_ctest() {
  ctest --preset "$phase_preset" "$@" "${phase_args[@]}"
}
