# shellcheck shell=bash disable=SC2034 # what it sets is for the scripts that source it
# Where a build's programs are, all found from one folder: E2E_BUILD, the build
# under test (build/<preset>). Sourced by tests/support/display.sh, before
# anything else. The tests of a Windows build take the native tools
# (bezier-replay, the reference of every picture, the native program and the X
# clients of tests/support) from a native build: E2E_NATIVE_BUILD, by default
# the one the Windows build makes in its folder native/. So do the tests of a
# build for another processor, whose programs run under the emulator
# E2E_EMULATOR names (qemu-aarch64: the platform is aarch64), as
# "${Emulator[@]}" PROGRAM.

[ -n "${E2E_BUILD:-}" ] || {
  echo "E2E_BUILD is not set: the build folder of the programs to test, e.g. build/native" >&2
  exit 1
}
Build=$(cd "$E2E_BUILD" && pwd) || exit 1
Emulator=()
if [ -e "$Build/bezier.exe" ]; then
  Platform=wine  # bezier.exe under Wine
  Program=$Build/bezier.exe
  NativeBuild=${E2E_NATIVE_BUILD:-$Build/native}
elif [ -n "${E2E_EMULATOR:-}" ]; then
  Emulator=("$E2E_EMULATOR")
  Platform=$(basename "$E2E_EMULATOR")
  Platform=${Platform#qemu-}
  Program=$Build/bezier
  NativeBuild=${E2E_NATIVE_BUILD:-$Build/native}
else
  Platform=native
  Program=$Build/bezier
  NativeBuild=$Build
fi
NativeProgram=$NativeBuild/bezier
Replay=$NativeBuild/bezier-replay
CloseWindowSender=$NativeBuild/tests/support/e2e-close-window
Watch=$NativeBuild/tests/support/e2e-watch
WindowInfo=$Build/tests/support/e2e-window-info.exe
RunCommandLine=$Build/tests/support/e2e-run-command-line.exe
DialogText=$Build/tests/support/e2e-dialog-text.exe
WineRun=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../cmake" && pwd)/wine-run.sh
# Where the pictures of a failed comparison are kept, a folder per test.
Artifacts=$Build/e2e-artifacts
