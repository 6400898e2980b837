#!/usr/bin/env bash
# The folders README.txt names are where the installer puts the programs. The
# installer is 32-bit and installs into $PROGRAMFILES, which Windows gives a
# 32-bit program as C:\Program Files (x86) on 64-bit Windows and as
# C:\Program Files on 32-bit Windows. Our Wine prefix is 32-bit, so only the
# second can be seen by running it: this reads both files instead.
#   readme-folders.sh README_TXT NSIS_TEMPLATE
set -euo pipefail
readme=$1 template=$2
# shellcheck source=tests/support/verdict.sh
. "$(dirname "$0")/../support/verdict.sh"
FailLater

install_dir=$(sed -n 's/^InstallDir "\(.*\)"\r\?$/\1/p' "$template")
[ "$install_dir" = '$PROGRAMFILES\bezier' ] ||
  Fail "the installer's InstallDir is '$install_dir'; README.txt names the folders of \$PROGRAMFILES\\bezier"
# Every Program Files path README.txt gives, with the bitness it is said for.
paths=$(tr -d '\r' <"$readme" | grep -o 'C:\\Program Files[^\\]*\\bezier' | sort -u)
expected=$(printf '%s\n' 'C:\Program Files (x86)\bezier' 'C:\Program Files\bezier')
[ "$paths" = "$expected" ] || Fail "README.txt names $(echo $paths | tr '\n' ';'), expected both of: $(echo $expected)"
text=$(tr -d '\r' <"$readme" | tr '\n' ' ' | tr -s ' ')
grep -q 'C:\\Program Files (x86)\\bezier on 64-bit Windows' <<<"$text" ||
  Fail "README.txt does not say that 64-bit Windows puts it in C:\\Program Files (x86)\\bezier"
grep -q 'C:\\Program Files\\bezier on 32-bit Windows' <<<"$text" ||
  Fail "README.txt does not say that 32-bit Windows puts it in C:\\Program Files\\bezier"
grep -q '"C:\\Program Files (x86)\\bezier\\bezier-replay.exe"' <<<"$text" ||
  Fail "README.txt's example does not run bezier-replay.exe from Program Files (x86)"
Verdict
Pass "README.txt names $(echo "$paths" | wc -l) folders, those of $install_dir on 64-bit and 32-bit Windows"
