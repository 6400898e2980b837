# The hardening of every binary of ours, added to bezier_options, the INTERFACE
# target that our targets link; tests/hardening checks that the built
# executables carry it.
#
# Native: Debian's default compiler hardening (stack protector, stack clash
# protection, control-flow protection on x86, branch protection on aarch64,
# format-string warnings), fortified
# libc calls when optimising, PIE, full RELRO and a non-executable stack.
#
# Windows: stack protector, whose runtime comes from GCC's libssp, linked in
# statically by -fstack-protector-strong together with -static; the same libssp
# provides the __*_chk functions that mingw-w64's fortified string.h and stdio.h
# call, so _FORTIFY_SOURCE works there too. mingw-w64 knows levels 1 and 2 only
# (3 acts as 2), so we ask for 2. ASLR and DEP (dynamic base, NX compatible) are
# on by default in Debian's mingw binutils; we ask for them anyway so a different
# linker cannot drop them silently. --high-entropy-va is 64-bit only: the i686
# linker refuses it.
#
# WebAssembly: the code cannot be written or jumped into and every memory access
# is checked against the linear memory's bounds; the linker knows none of the
# ELF options below. Only the format-string checks apply.
if(EMSCRIPTEN)
  target_compile_options(bezier_options INTERFACE -Wformat -Werror=format-security)
  return()
endif()

# Sanitizer builds leave out _FORTIFY_SOURCE: the fortified __*_chk entry points
# are not intercepted by AddressSanitizer, so fortification would hide the very
# accesses it is there to check.
if(NOT BEZIER_SANITIZE)
  if(WIN32)
    set(_bezier_fortify -D_FORTIFY_SOURCE=2)
  else()
    set(_bezier_fortify -D_FORTIFY_SOURCE=3)
  endif()
  # Fortification needs optimisation; a Debug build would only warn about it.
  # -U first: some compilers predefine the macro and would warn about a redefinition.
  target_compile_options(bezier_options INTERFACE
    $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE>
    $<$<NOT:$<CONFIG:Debug>>:${_bezier_fortify}>)
endif()

target_compile_options(bezier_options INTERFACE
  -fstack-protector-strong -Wformat -Werror=format-security)

if(WIN32)
  target_link_options(bezier_options INTERFACE
    -fstack-protector-strong -Wl,--dynamicbase -Wl,--nxcompat)
else()
  # Every target that links this one is built position-independent, and its
  # executables are linked as PIE.
  include(CheckPIESupported)
  check_pie_supported()
  set_target_properties(bezier_options PROPERTIES INTERFACE_POSITION_INDEPENDENT_CODE ON)
  target_compile_options(bezier_options INTERFACE -fstack-clash-protection)
  if(BEZIER_PROCESSOR MATCHES "^(x86_64|x86)$")
    target_compile_options(bezier_options INTERFACE -fcf-protection)
  elseif(BEZIER_PROCESSOR STREQUAL "aarch64")
    # 64-bit ARM's control-flow protection: return addresses signed (PAC) and
    # indirect branches only to landing pads (BTI).
    target_compile_options(bezier_options INTERFACE -mbranch-protection=standard)
  endif()
  target_link_options(bezier_options INTERFACE -Wl,-z,relro,-z,now,-z,noexecstack)
endif()
