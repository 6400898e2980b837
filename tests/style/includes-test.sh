#!/usr/bin/env bash
# check.sh includes on a small tree made here, with one fault of each kind: it
# must name each by file and line, and pass the same tree once they are gone.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/tests/style" "$tree/render" "$tree/platform" "$tree/extra"
cp "$here/check.sh" "$here/includes.awk" "$tree/tests/style/"
cat >"$tree/tests/style/include-map.txt" <<'MAP'
# a map of three folders
render/             c++ render/
platform/win32.h    c++ windows.h #if-system
tests/              *
MAP
cat >"$tree/ARCHITECTURE.md" <<'DOC'
| `render/` | the core |
| `platform/` | the layers |
| `tests/` | the tests |
DOC
printf '#include <cstdint>\n#include "render/line.h"\n' >"$tree/render/line.cpp"
printf '#ifdef _WIN32\n#include <windows.h>\n#endif\n' >"$tree/platform/win32.h"
printf '#include <gtest/gtest.h>\n' >"$tree/tests/any.cpp"

# shellcheck source=tests/support/verdict.sh
. "$here/../support/verdict.sh"
Expect() {  # Expect CODE LINES...: check.sh's exit code and its exact output
  local code=$1 output status=0
  shift
  output=$(cd "$tree" && bash tests/style/check.sh includes 2>&1) || status=$?
  [ "$status" = "$code" ] || Fail "exit code $status, expected $code; output: $output"
  [ "$output" = "$(printf '%s\n' "$@")" ] || Fail "output: $output; expected: $(printf '%s\n' "$@")"
}

Expect 0 "3 files laid out as they should be"

printf '#include <cstdint>\n#include "shell/window.h"\n#include <emmintrin.h>\n' >"$tree/render/bad.cpp"
printf '#if defined(__EMSCRIPTEN__)\n#endif\n' >"$tree/render/system.h"
printf 'int x;\n' >"$tree/extra/new.c"
Expect 1 "extra/new.c: no row of the include map covers it" \
  "render/bad.cpp:2: includes shell/window.h, which the include map does not allow here" \
  "render/bad.cpp:3: includes emmintrin.h, which the include map does not allow here" \
  "render/system.h:1: asks which system it is built for; only platform/win32.h does" \
  "extra/: a folder the include map has no row for"

rm "$tree/render/bad.cpp" "$tree/render/system.h"
printf 'extra/  c++\n' >>"$tree/tests/style/include-map.txt"
Expect 1 "extra/: a folder ARCHITECTURE.md's code map does not name"
printf '| `extra/` | one more |\n' >>"$tree/ARCHITECTURE.md"
Expect 0 "4 files laid out as they should be"

# In a git tree, a file and a folder not yet committed are checked too.
git -C "$tree" init -q
git -C "$tree" -c user.name=check -c user.email=check@example.invalid add -A
git -C "$tree" -c user.name=check -c user.email=check@example.invalid commit -qm tree
mkdir "$tree/newcomer"
printf '#include "shell/window.h"\n' >"$tree/render/new.cpp"
printf 'int y;\n' >"$tree/newcomer/start.c"
Expect 1 "newcomer/start.c: no row of the include map covers it" \
  "render/new.cpp:1: includes shell/window.h, which the include map does not allow here" \
  "newcomer/: a folder the include map has no row for"
rm -r "$tree/render/new.cpp" "$tree/newcomer"
Expect 0 "4 files laid out as they should be"
echo "the include map's check names each fault, new files' too, and passes the tree without them"
