#!/usr/bin/env bash
# Installs what is missing, builds and makes an installable package:
#   scripts/package.sh deb         the Debian package:   build/native/bezier_VERSION_ARCH.deb
#   scripts/package.sh deb-arm64   the same for 64-bit ARM, cross-built: build/linux-aarch64/bezier_VERSION_arm64.deb
#                                  (on an arm64 machine the native one: build/native/bezier_VERSION_arm64.deb)
#   scripts/package.sh zip         the Windows zip:      build/windows-i686/bezier-VERSION-win32.zip
#   scripts/package.sh installer   the Windows installer: build/windows-i686/bezier-VERSION-setup.exe
#                                  (the Windows ones on an x86 machine only: their tests run under Wine)
# Each is CPack's generator of that kind run on the preset's build, as its
# `package` target does (which makes the zip and the installer together); the
# tests of the packages (label "package") are part of each preset's workflow.
# The Windows files are signed when the environment names a certificate
# (BEZIER_SIGN_PKCS12 or BEZIER_SIGN_PKCS11_MODULE, with the settings
# packaging/windows/sign.sh and the README describe); otherwise they are built
# unsigned, and this says so.
set -euo pipefail
cd "$(dirname "$0")/.."

case ${1:-} in
  deb) preset=native generator=DEB suffix=.deb ;;
  deb-arm64) preset=linux-aarch64 generator=DEB suffix=_arm64.deb ;;
  zip) preset=windows-i686 generator=ZIP suffix=.zip ;;
  installer) preset=windows-i686 generator=NSIS suffix=-setup.exe ;;
  *)
    echo "usage: scripts/package.sh deb|deb-arm64|zip|installer" >&2
    exit 2
    ;;
esac
machine=${BEZIER_DEB_ARCH:-$(dpkg --print-architecture)}
if [ "$machine" != amd64 ]; then
  case $preset in
    windows-i686)
      echo "package.sh: $1 needs an x86 machine: the Windows files are tested under Wine, which runs them on x86 only, and this is $machine" >&2
      exit 1
      ;;
    linux-aarch64) preset=native ;;  # the native build is the 64-bit ARM one here
  esac
fi

# A package of an earlier run is never left where this one's would be: a
# failed run leaves none, for a script that does not look at the exit code.
rm -f "build/$preset/"bezier*"$suffix"
trap '[ $? -eq 0 ] || rm -f "build/$preset/"bezier*"$suffix"' EXIT
scripts/install-deps.sh all
# The signing settings and certificate, checked before anything is built; it
# says when the files will not be signed, or signed without a timestamp.
[ "$preset" != windows-i686 ] || bash packaging/windows/sign.sh --check
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
(cd "build/$preset" && cpack -G "$generator")
ls -1 "build/$preset/"bezier*"$suffix"
