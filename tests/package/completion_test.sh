#!/usr/bin/env bash
# The bash completion of muravelt-cli: it parses, it completes what a user
# types, and it knows every command the program's help lists.
# Usage: completion_test.sh COMPLETION_SCRIPT MURAVELT_CLI
set -euo pipefail
script=$1
cli=$2

fail() { echo "FAIL: $*" >&2; exit 1; }

bash -n "$script" || fail "$script does not parse"
set +eu  # bash-completion's own functions assume neither
source /usr/share/bash-completion/bash_completion
source "$script"

# The completions of a command line typed up to its end.
# The line names the program as muravelt-cli; the one completed runs $cli.
completions() {
  COMP_LINE="$cli${1#muravelt-cli}"
  COMP_POINT=${#COMP_LINE}
  read -ra COMP_WORDS <<<"$COMP_LINE"
  [[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _muravelt_cli "$cli" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  echo "${COMPREPLY[*]}"
}

check() {
  local got
  got=$(completions "$1")
  [ "$got" = "$2" ] || fail "'$1' completes to '$got', not '$2'"
}

check "muravelt-cli ba" "backup"
check "muravelt-cli backup --" "--dry-run --quiet --verbose --trust --help"
check "muravelt-cli list " "add remove comment --help"
check "muravelt-cli list re" "remove"
check "muravelt-cli help ve" "verify"
check "muravelt-cli log --m" "--medium"
check "muravelt-cli log --last " ""
check "muravelt-cli verify " "--content --help"
check "muravelt-cli --v" "--version"

listed=$("$cli" --help | sed -n 's/^  \([a-z][a-z]*\)  .*/\1/p' | sort | tr '\n' ' ')
known=$(completions "muravelt-cli " | tr ' ' '\n' | grep -v '^-' | sort | tr '\n' ' ')
[ "$listed" = "$known" ] || fail "the help lists '$listed', the completion knows '$known'"
echo "completion checked"
