#!/usr/bin/env bash
# Installs what is missing, builds and makes an installable package:
#   scripts/package.sh deb   the Debian package: build/native/bezier_VERSION_ARCH.deb
#   scripts/package.sh zip   the Windows zip:    build/windows-i686/bezier-VERSION-win32.zip
# Either is CPack's `package` target of that preset's build; the tests of the
# packages (label "package") are part of each preset's workflow.
set -euo pipefail
cd "$(dirname "$0")/.."

case ${1:-} in
  deb) preset=native suffix=.deb ;;
  zip) preset=windows-i686 suffix=.zip ;;
  *)
    echo "usage: scripts/package.sh deb|zip" >&2
    exit 2
    ;;
esac

scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target package
ls -1 "build/$preset/"bezier*"$suffix"
