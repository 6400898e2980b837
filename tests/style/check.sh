#!/usr/bin/env bash
# The layout of the tree: every C and C++ file git tracks as .clang-format lays
# it out, and every shell script clean under shellcheck at warning level.
#   tests/style/check.sh clang-format|shellcheck TOOL
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
what=$1 tool=$2
cd "$root"
# The files git tracks; in a copy of the tree without git, every file below it.
Files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -- "$@"
  else
    local patterns=() pattern
    for pattern in "$@"; do patterns+=(-o -name "$pattern"); done
    find . -path ./build -prune -o -type f \( -false "${patterns[@]}" \) -print
  fi
}
case $what in
  clang-format)
    mapfile -t files < <(Files '*.cpp' '*.h' '*.c')
    "$tool" --dry-run --Werror "${files[@]}" ;;
  shellcheck)
    mapfile -t files < <(Files '*.sh' .ci/run)
    "$tool" -x -P SCRIPTDIR -S warning "${files[@]}" ;;
  *) echo "usage: check.sh clang-format|shellcheck TOOL" >&2; exit 2 ;;
esac
echo "${#files[@]} files laid out as they should be"
