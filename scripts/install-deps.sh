#!/usr/bin/env bash
# Installs, as root, the Debian packages that one command needs; does nothing
# for packages that are already there.
#   scripts/install-deps.sh [GROUP]         install GROUP's packages (default: all)
#   scripts/install-deps.sh --list [GROUP]  print them, one a line
# Groups: native (scripts/run.sh: the Linux program, and its demo without a
# display), windows (scripts/run.sh --windows: the Windows build and Wine),
# web (scripts/run.sh --web: the page, its server and its demo), all
# (scripts/test.sh and scripts/package.sh: every build, test and package
# this machine can make).
# The lists are the machine's, as dpkg names its architecture: on amd64 the
# whole list holds the Windows build, run by i386 Wine, and the 64-bit ARM
# cross build, for which arm64 is added to dpkg; on arm64 the native build is
# the 64-bit ARM one, and there is no Windows group (Wine runs 32-bit Windows
# programs on x86 only). BEZIER_DEB_ARCH names another machine, for tests
# that read its lists.
# A package any test or package needs goes into `all`; the other groups name
# some of its packages, and a test checks that they are among them.
set -euo pipefail

machine=${BEZIER_DEB_ARCH:-$(dpkg --print-architecture)}
case $machine in
  amd64 | arm64) ;;
  *) echo "install-deps: no package lists for this machine, $machine (amd64 or arm64)" >&2; exit 2 ;;
esac

all=(
  cmake g++ make pkg-config
  libx11-dev libxext-dev libxdamage-dev libxtst-dev libxcursor-dev libxfixes-dev
  libpng-dev zlib1g-dev
  # the Wayland layer: its libraries, wayland-scanner and the protocols' XML,
  # the keymaps' library, libdecor and the plugin it loads; its tests'
  # compositors (kwin for the fractional scale, mutter with a session bus of
  # its own) and screen reader
  libwayland-dev libwayland-bin wayland-protocols libxkbcommon-dev
  libdecor-0-dev libdecor-0-plugin-1-cairo sway weston kwin-wayland grim
  mutter dbus-daemon
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils imagemagick openbox wmctrl
  clang libclang-rt-14-dev
  valgrind strace binutils linux-perf util-linux
  clang-format shellcheck
  # the web page: its toolchain, the three browsers its tests run in (WebKitGTK
  # through its WebDriver), the server of scripts/run.sh --web
  emscripten nodejs chromium firefox-esr webkit2gtk-driver python3
  # the packages: icon bitmaps, the .deb's dependencies, Debian's checkers, the zip's test
  librsvg2-bin dpkg-dev file lintian desktop-file-utils man-db groff-base unzip
)
# The Windows build, cross-built and run under i386 Wine: x86 machines only.
# With it its resources (the icon packed and read back, the manifest
# checked), the installer, and signing its files with the throwaway
# certificate the signing test makes.
windows_packages=(
  g++-mingw-w64-i686 binutils-mingw-w64-i686 libz-mingw-w64-dev
  wine wine32:i386
  icoutils libxml2-utils nsis osslsigncode openssl
)
# The 64-bit ARM cross build of an amd64 machine: the cross compiler, SIMDe
# (SSE on NEON), the emulator its tests run under, and the arm64 libraries it
# links and its programs load, from Debian's multiarch (with those of the
# tests and benchmarks, which a test configures as an arm64 machine would);
# installed in the same apt-get install as the amd64 packages, so both
# architectures' versions stay in step
aarch64_packages=(
  g++-aarch64-linux-gnu libsimde-dev qemu-user
  libx11-dev:arm64 libxext-dev:arm64 libxcursor-dev:arm64 libxtst-dev:arm64 libpng-dev:arm64
  libwayland-dev:arm64 libxkbcommon-dev:arm64 libdecor-0-dev:arm64
  zlib1g-dev:arm64 libxdamage-dev:arm64 libxfixes-dev:arm64 libbenchmark-dev:arm64
  libstdc++6:arm64
)

# The program without its tests: its build (the icon and manual pages
# included), and the virtual display, input and screenshot of its demo.
native=(
  cmake g++ make pkg-config
  libx11-dev libxext-dev libxcursor-dev libxfixes-dev zlib1g-dev librsvg2-bin
  libwayland-dev libwayland-bin wayland-protocols libxkbcommon-dev libdecor-0-dev
  libdecor-0-plugin-1-cairo
  xvfb xauth xdotool x11-utils imagemagick
)
if [ "$machine" = amd64 ]; then
  all+=("${windows_packages[@]}" "${aarch64_packages[@]}")
else
  # Here the native build is the 64-bit ARM one, and its core takes the SSE
  # intrinsics from SIMDe.
  all+=(libsimde-dev)
  native+=(libsimde-dev)
fi
# The Windows build, with the helpers of its demo, beside the native tools.
windows=(
  "${native[@]}"
  g++-mingw-w64-i686 binutils-mingw-w64-i686 libz-mingw-w64-dev googletest
  wine wine32:i386 icoutils
)
# The page without its tests: the build (whose install rules, read by every
# build, find the icon tool), the server, the browser of its demo.
web=(cmake g++ make emscripten nodejs librsvg2-bin chromium python3)

list=0
if [ "${1:-}" = --list ]; then
  list=1
  shift
fi
[ $# -le 1 ] || { echo "usage: scripts/install-deps.sh [--list] [native | windows | web | all]" >&2; exit 2; }
group=${1:-all}
case $group in
  native) packages=("${native[@]}") ;;
  windows)
    if [ "$machine" != amd64 ]; then
      echo "install-deps: the Windows build needs an x86 machine: Wine runs 32-bit Windows programs on x86 only" >&2
      exit 2
    fi
    packages=("${windows[@]}")
    ;;
  web) packages=("${web[@]}") ;;
  all) packages=("${all[@]}") ;;
  *) echo "install-deps: unknown group '$1' (native, windows, web or all)" >&2; exit 2 ;;
esac
if [ "$list" -eq 1 ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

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
# A package of another architecture (wine32:i386, the cross build's
# libx11-dev:arm64 and the rest) needs that architecture in dpkg first.
for architecture in $(printf '%s\n' "${missing[@]}" | sed -n 's/.*:\([a-z0-9]*\)$/\1/p' | sort -u); do
  dpkg --print-foreign-architectures | grep -qx "$architecture" || dpkg --add-architecture "$architecture"
done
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
