# Hardening of every binary. Native: stack protector, fortified libc calls,
# stack clash protection, PIE and full RELRO with a non-executable stack.
# Windows: stack protector (static libssp comes with -static), with ASLR and
# DEP, which Debian's mingw binutils turn on by default, asked for explicitly.
if(WIN32)
  add_compile_options(-fstack-protector-strong)
  add_link_options(-fstack-protector-strong -Wl,--dynamicbase -Wl,--nxcompat)
else()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
  add_compile_options(-fstack-protector-strong -fstack-clash-protection)
  # Fortification needs optimisation; the sanitizer build keeps its own.
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE> $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=3>)
  add_link_options(-Wl,-z,relro,-z,now,-z,noexecstack)
endif()
