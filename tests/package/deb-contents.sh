#!/usr/bin/env bash
# What the Debian package holds and says about itself: exactly the files of
# deb-files.txt with their modes and root as owner; the control fields; the
# libraries' packages that dpkg-shlibdeps found; stripped programs; and the
# manual pages and changelog as the build made them, gzipped; the copyright file
# in Debian's machine-readable format, every file under the Expat licence whose
# text is the project's LICENSE.
#   deb-contents.sh PACKAGE_FOLDER EXPECTED_FILES VERSION MAINTAINER GENERATED_FOLDER SCRATCH LICENSE ARCHITECTURE
set -uo pipefail
folder=$1 expected=$2 version=$3 maintainer=$4 generated=$5 scratch=$6 licence=$7 architecture=$8
# shellcheck source=tests/package/find-package.sh
. "$(dirname "$0")/find-package.sh"
FindPackage "$folder" .deb
deb=$Package
# shellcheck source=tests/support/verdict.sh
. "$(dirname "$0")/../support/verdict.sh"
FailLater

# The entries, sorted by path, against the list.
if ! diff -u <(grep -v '^#' "$expected" | sort -k3) \
             <(timeout 60 dpkg-deb -c "$deb" | awk '{ print $1, $2, $6 }' | sort -k3); then
  Fail "the package's entries differ from $(basename "$expected") (- expected, + in the package)"
fi

field() { timeout 60 dpkg-deb -f "$deb" "$1"; }
ExpectField() {
  local got
  got=$(field "$1")
  [ "$got" = "$2" ] || Fail "control field $1 is '$got', expected '$2'"
}
ExpectField Package bezier
ExpectField Version "$version"
ExpectField Section graphics
ExpectField Priority optional
ExpectField Architecture "$architecture"
ExpectField Maintainer "$maintainer"
synopsis=$(field Description | head -n1)
[ "$synopsis" = "draw cubic Bezier curves with the mouse" ] || Fail "the description starts '$synopsis'"

# The program links libc, libstdc++, libgcc, libX11, libXext, libXcursor, the
# Wayland client and cursor libraries, xkbcommon, libdecor and zlib (for
# bezier-replay's PNG): each library's package must be a dependency, and the
# plugin libdecor loads at run time, none else.
depends=$(field Depends | tr ',' '\n' | sed -E 's/^ *([^ ]+).*/\1/' | sort | tr '\n' ' ')
want="libc6 libdecor-0-0 libdecor-0-plugin-1-cairo libgcc-s1 libstdc++6 libwayland-client0 libwayland-cursor0 libx11-6 libxcursor1 libxext6 libxkbcommon0 zlib1g "
[ "$depends" = "$want" ] || Fail "Depends names '$depends', expected '$want' (Depends: $(field Depends))"

UnpackPackage "$scratch" || Fail "dpkg-deb -x failed"
# The programs are built for the package's architecture.
case $architecture in
  amd64) machine="Advanced Micro Devices X86-64" ;;
  arm64) machine=AArch64 ;;
  *) machine="(unknown for $architecture)" ;;
esac
for program in bezier bezier-replay; do
  got=$(readelf -h "$scratch/usr/bin/$program" | sed -n 's/^ *Machine: *//p')
  [ "$got" = "$machine" ] || Fail "usr/bin/$program is for '$got', not the $architecture package's '$machine'"
done
for program in bezier bezier-replay; do
  # The section names, whatever the width of their numbers ("[ 9]", "[10]").
  sections=$(readelf -S -W "$scratch/usr/bin/$program" | sed -n 's/^ *\[ *[0-9]*\] \([^ ]*\).*/\1/p')
  [ -n "$sections" ] || Fail "readelf lists no section of usr/bin/$program"
  # The symbols, the debugging information, and the compilers' .comment.
  if grep -qE '^(\.symtab|\.debug_.*|\.comment)$' <<<"$sections"; then
    Fail "usr/bin/$program is not stripped: $(grep -E '^(\.symtab|\.debug_.*|\.comment)$' <<<"$sections" | tr '\n' ' ')"
  fi
done
for text in man/man1/bezier.1 man/man1/bezier-replay.1 doc/bezier/changelog; do
  built=$generated/$(sed 's#^man/man1/#man/#; s#^doc/bezier/#doc/#' <<<"$text")
  zcat "$scratch/usr/share/$text.gz" | cmp -s - "$built" ||
    Fail "usr/share/$text.gz is not the built $built, gzipped"
done

copyright=$scratch/usr/share/doc/bezier/copyright
head -n1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  Fail "the copyright file does not start with the machine-readable Format line"
# The paragraph of the files, then the licence's own: its text, indented one
# space with "." for a blank line, is LICENSE after the copyright line.
files=$(awk '/^Files:/ { on = 1 } on && /^$/ { exit } on' "$copyright")
grep -qx 'Files: \*' <<<"$files" && grep -qx 'Copyright: 2026 The bezier authors' <<<"$files" &&
  grep -qx 'License: Expat' <<<"$files" ||
  Fail "the copyright file's Files paragraph is not: every file, 2026 The bezier authors, Expat: $files"
awk 'on { print } /^License: Expat$/ && seen++ { on = 1 }' "$copyright" | sed 's/^ //; s/^\.$//' |
  cmp -s - <(tail -n +3 "$licence") || Fail "the copyright file's Expat text is not LICENSE's"

Verdict
Pass "$(basename "$deb"): entries, control fields, Depends ($depends), stripped programs, pages as built, the Expat licence"
