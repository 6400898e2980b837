#!/usr/bin/env bash
# Installs, as root, the Debian packages the build and the tests need; does nothing
# for packages that are already there. Shared by scripts/run.sh and scripts/test.sh.
#   scripts/install-deps.sh [tests]
# With "tests" (scripts/test.sh, scripts/package.sh deb-arm64) also what only
# the tests and the other builds need: the 64-bit ARM build's packages, for
# which the arm64 architecture is added to dpkg; scripts/run.sh never adds it.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libx11-dev libxext-dev libxdamage-dev libxtst-dev libxcursor-dev libxfixes-dev
  libpng-dev zlib1g-dev libz-mingw-w64-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  g++-mingw-w64-i686 binutils-mingw-w64-i686
  wine wine32:i386
  xvfb xauth xdotool x11-utils imagemagick openbox wmctrl
  clang libclang-rt-14-dev
  valgrind strace binutils linux-perf util-linux
  clang-format shellcheck
  # the web page: its toolchain, the browser its tests run in, the server of scripts/run.sh --web
  emscripten chromium python3
  # the packages: icon bitmaps, the .deb's dependencies, Debian's checkers, the zip's test
  librsvg2-bin dpkg-dev file lintian desktop-file-utils man-db groff-base unzip
  # the Windows resources: the icon packed and read back, the manifest checked;
  # the Windows installer; signing the Windows files, and the throwaway
  # certificate the signing test makes
  icoutils libxml2-utils nsis osslsigncode openssl
)
# the 64-bit ARM build: the cross compiler, SIMDe (SSE on NEON), the emulator
# its tests run under, and the arm64 libraries it links and its programs load,
# from Debian's multiarch; installed in the same apt-get install as the amd64
# packages, so both architectures' versions stay in step
aarch64_packages=(
  g++-aarch64-linux-gnu libsimde-dev qemu-user
  libx11-dev:arm64 libxext-dev:arm64 libxcursor-dev:arm64 libxtst-dev:arm64 libpng-dev:arm64
  zlib1g-dev:arm64
  libstdc++6:arm64
)
[ "${1:-}" != tests ] || packages+=("${aarch64_packages[@]}")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: these packages are missing and installing them needs root:" >&2
  echo "  ${missing[*]}" >&2
  echo "run: sudo $0 $*" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
# wine32 is an i386 package: the 32-bit Windows build runs under it.
dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
if [ "${1:-}" = tests ]; then
  dpkg --print-foreign-architectures | grep -qx arm64 || dpkg --add-architecture arm64
fi
export DEBIAN_FRONTEND=noninteractive
# An automatic update, or another install, may hold the package locks: wait for
# them, up to 15 minutes, instead of failing at once. apt-get install waits for
# the dpkg lock by itself when told to (DPkg::Lock::Timeout); apt-get update
# takes no such setting for the lock of the package lists, so it is tried again
# while that lock is held.
lock_wait=900
UpdatePackageLists() {
  local deadline=$((SECONDS + lock_wait)) log
  until log=$(apt-get update -q 2>&1); do
    if ! grep -q 'Could not get lock' <<<"$log" || [ "$SECONDS" -ge "$deadline" ]; then
      echo "$log" >&2
      return 1
    fi
    sleep 5
  done
  echo "$log"
}
UpdatePackageLists
apt-get -o DPkg::Lock::Timeout="$lock_wait" install -y -q --no-install-recommends "${missing[@]}"
