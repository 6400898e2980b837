# The processor this build's programs run on, decided once, from the target
# that CMake knows (CMAKE_SYSTEM_PROCESSOR: the machine's own natively, the
# toolchain file's when cross-building) and the compiler's pointer size. Every
# rule that differs by processor keys on BEZIER_PROCESSOR, so the aarch64
# build is the same whether it is cross-built or built on an arm64 machine:
#   x86_64, x86  SSE, natively (x86: SSE arithmetic instead of the x87's)
#   aarch64      SSE intrinsics on NEON through SIMDe, the surface aligned to
#                64 KiB pages, branch protection instead of -fcf-protection
#   wasm32       the WebAssembly page, SSE as WebAssembly SIMD
# BEZIER_DEB_ARCHITECTURE is Debian's name for it, the .deb's architecture.
if(EMSCRIPTEN)
  set(BEZIER_PROCESSOR wasm32)  # its toolchain file calls the processor x86
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$" AND CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(BEZIER_PROCESSOR aarch64)
  set(BEZIER_DEB_ARCHITECTURE arm64)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|ARM64|arm.*)$")
  # A 32-bit system on a 64-bit kernel says aarch64 too; its compiler does not.
  message(FATAL_ERROR "this is a 32-bit ARM system (${CMAKE_SYSTEM_PROCESSOR}, "
                      "${CMAKE_SIZEOF_VOID_P}-byte pointers): the curve's SSE intrinsics have "
                      "their NEON forms for 64-bit ARM only. Use a 64-bit system: 64-bit Raspberry "
                      "Pi OS or Debian arm64 (see docs/arm.md)")
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(BEZIER_PROCESSOR x86_64)
  set(BEZIER_DEB_ARCHITECTURE amd64)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86)$")
  set(BEZIER_PROCESSOR x86)
  set(BEZIER_DEB_ARCHITECTURE i386)
else()
  message(FATAL_ERROR "the curve is sampled with SSE intrinsics, for x86 and x86-64, or NEON "
                      "through SIMDe on 64-bit ARM; this processor, ${CMAKE_SYSTEM_PROCESSOR}, is neither")
endif()
