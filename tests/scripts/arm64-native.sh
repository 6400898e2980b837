#!/usr/bin/env bash
# The native preset configured as an arm64 machine configures it: its own
# compilers are aarch64 ones, CMake's processor is aarch64 and nothing is
# cross-compiled (CMAKE_SYSTEM_PROCESSOR alone CMake would overwrite with this
# machine's, so the system name comes with it). That build must be the aarch64
# build the cross preset makes: the core's intrinsics from SIMDe, the surface
# aligned to 64 KiB, -mbranch-protection=standard and no -fcf-protection, an
# arm64 .deb, and hardening tests that read the aarch64 code of the programs
# it builds. A 32-bit ARM system is refused at configure time, by name.
#   arm64-native.sh SOURCE_DIR SCRATCH
set -uo pipefail
source_dir=$1 scratch=$2
# shellcheck source=tests/support/verdict.sh
. "$(dirname "$0")/../support/verdict.sh"
FailLater

rm -rf "$scratch"
mkdir -p "$scratch"
arm64=$scratch/arm64
if ! (cd "$source_dir" && cmake --preset native -B "$arm64" \
  -DCMAKE_C_COMPILER=aarch64-linux-gnu-gcc -DCMAKE_CXX_COMPILER=aarch64-linux-gnu-g++ \
  -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=aarch64 -DCMAKE_CROSSCOMPILING=OFF \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >"$scratch/arm64-configure.log" 2>&1); then
  cat "$scratch/arm64-configure.log"
  { Fail "the native preset does not configure as on an arm64 machine"; exit 1; }
fi

grep -qx 'CMAKE_CROSSCOMPILING:[A-Z]*=OFF' "$arm64/CMakeCache.txt" ||
  Fail "the configuration is a cross build, not the native one of an arm64 machine"
# Every compile command of the core's curve, and of every source for the flags
# that all of ours take.
commands=$(sed -n 's/^ *"command": "\(.*\)",$/\1/p' "$arm64/compile_commands.json")
curve=$(grep -E ' -c [^ ]*/render/bezier\.cpp$' <<<"$commands")
[ -n "$curve" ] || Fail "no compile command for render/bezier.cpp"
while read -r command; do
  [ -z "$command" ] && continue
  grep -qF -- "-isystem $source_dir/cmake/aarch64-include" <<<"$command" ||
    Fail "render/bezier.cpp is not compiled against SIMDe's SSE headers: $command"
  grep -qF -- "-DBEZIER_SURFACE_ALIGNMENT=65536" <<<"$command" ||
    Fail "the surface is not aligned to 64 KiB pages: $command"
done <<<"$curve"
ours=$(grep -F -- "$source_dir/" <<<"$commands" | grep -vF /googletest/)
unprotected=$(grep -vcF -- "-mbranch-protection=standard" <<<"$ours")
[ "$unprotected" -eq 0 ] || Fail "$unprotected compile commands lack -mbranch-protection=standard"
x86=$(grep -cF -- "-fcf-protection" <<<"$commands")
[ "$x86" -eq 0 ] || Fail "$x86 compile commands have x86's -fcf-protection"

# scripts/package.sh deb is CPack's DEB generator on this build.
grep -qx 'set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "arm64")' "$arm64/CPackConfig.cmake" ||
  Fail "the .deb would not be an arm64 package: $(grep DEBIAN_PACKAGE_ARCHITECTURE "$arm64/CPackConfig.cmake")"

# The hardening tests of this build, run on its own programs.
if cmake --build "$arm64" --target bezier bezier-replay -j 4 >"$scratch/arm64-build.log" 2>&1; then
  hardening=$(cd "$arm64" && ctest -L hardening --output-on-failure 2>&1)
  status=$?
  if [ "$status" -ne 0 ]; then
    Fail "the hardening tests fail on the aarch64 programs:"
    echo "$hardening"
  elif ! grep -q 'Test *#.*hardening\.bezier\.native' <<<"$hardening" ||
    ! grep -q 'Test *#.*hardening\.bezier-replay\.native' <<<"$hardening"; then
    Fail "the hardening tests of both programs did not run: $hardening"
  fi
  # They read the programs' aarch64 code with an objdump that can.
  file -b "$arm64/bezier" | grep -q 'ARM aarch64' || Fail "bezier is not an aarch64 program: $(file -b "$arm64/bezier")"
  objdump=$(sed -n 's/^BEZIER_OBJDUMP:FILEPATH=//p' "$arm64/CMakeCache.txt")
  signed=$("$objdump" -d --no-show-raw-insn "$arm64/bezier" | grep -cw paciasp)
  [ "$signed" -gt 0 ] ||
    Fail "the hardening tests' objdump ($objdump) finds no signed return address in bezier"
else
  tail -n 30 "$scratch/arm64-build.log"
  Fail "the programs do not build as on an arm64 machine"
fi

# 32-bit ARM: refused before any SSE header is compiled, with the reason.
armhf=$scratch/armhf
if (cd "$source_dir" && cmake --preset native -B "$armhf" -DBEZIER_TESTS=OFF -DBEZIER_BENCH=OFF \
  -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=armv7l -DCMAKE_CROSSCOMPILING=OFF \
  >"$scratch/armhf-configure.log" 2>&1); then
  Fail "a 32-bit ARM (armv7l) configuration was accepted"
elif ! grep -q 'this is a 32-bit ARM system (armv7l' "$scratch/armhf-configure.log"; then
  Fail "a 32-bit ARM configuration fails without saying why: $(grep -A3 'Error' "$scratch/armhf-configure.log")"
fi

Verdict
Pass "arm64 native configuration"
