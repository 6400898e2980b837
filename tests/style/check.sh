#!/usr/bin/env bash
# The layout of the tree: every C and C++ file as .clang-format lays it out,
# every shell script clean under shellcheck at warning level, and every
# include and every #if on the system where include-map.txt allows it. The
# files are those git tracks and those it would (new, not ignored), so a
# newcomer learns before committing.
#   tests/style/check.sh clang-format|shellcheck TOOL
#   tests/style/check.sh includes [MAP]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
what=$1 tool=${2:-}
cd "$root"
# The files git tracks or would track, as they are on disk (a tracked file
# deleted and not yet committed is gone); in a copy of the tree without git,
# every file below it.
Files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    local file
    git ls-files --cached --others --exclude-standard -- "$@" | sort -u | while IFS= read -r file; do
      if [ -f "$file" ]; then printf '%s\n' "$file"; fi
    done
  else
    local patterns=() pattern
    for pattern in "$@"; do patterns+=(-o -name "$pattern"); done
    find . -path ./build -prune -o -type f \( -false "${patterns[@]}" \) -print | sed 's|^\./||' | sort
  fi
}
case $what in
  clang-format)
    mapfile -t files < <(Files '*.cpp' '*.h' '*.c')
    "$tool" --dry-run --Werror "${files[@]}" ;;
  shellcheck)
    mapfile -t files < <(Files '*.sh' .ci/run)
    # A few files to each shellcheck, as many at once as there are cores: each
    # reads what its files source (-x) itself.
    printf '%s\0' "${files[@]}" | xargs -0 -n 4 -P "$(nproc)" "$tool" -x -P SCRIPTDIR -S warning ;;
  includes)
    mapfile -t files < <(Files '*.cpp' '*.h' '*.c')
    folders=$(Files '*' | sed -n 's|^\([^/]*\)/.*|\1/|p' | sort -u | tr '\n' ' ')
    awk -v Folders="$folders" -f tests/style/includes.awk "${tool:-tests/style/include-map.txt}" \
      ARCHITECTURE.md "${files[@]}" ;;
  *) echo "usage: check.sh clang-format|shellcheck TOOL, or check.sh includes [MAP]" >&2; exit 2 ;;
esac
echo "${#files[@]} files laid out as they should be"
