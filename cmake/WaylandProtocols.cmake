# Wayland's protocols beyond the core one are XML files; wayland-scanner makes
# each a client header and the C code of its interfaces.
#   bezier_wayland_protocols(TARGET XML...)
# makes TARGET, an object library of that code, whose include folder holds the
# headers, NAME-client-protocol.h for each NAME.xml. wayland-scanner runs on
# the build machine, so the aarch64 build takes the host's. The XML of the
# protocols Debian ships is in wayland-protocols (/usr/share/wayland-protocols).
find_program(BEZIER_WAYLAND_SCANNER wayland-scanner)
if(NOT BEZIER_WAYLAND_SCANNER)
  message(FATAL_ERROR "the Wayland layer needs wayland-scanner (Debian: libwayland-bin)")
endif()
find_path(BEZIER_WAYLAND_PROTOCOLS stable/xdg-shell/xdg-shell.xml
          PATHS /usr/share/wayland-protocols NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
if(NOT BEZIER_WAYLAND_PROTOCOLS)
  message(FATAL_ERROR "the Wayland layer needs the protocols' XML (Debian: wayland-protocols)")
endif()

function(bezier_wayland_protocols target)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target})
  set(sources)
  foreach(xml IN LISTS ARGN)
    get_filename_component(name ${xml} NAME_WE)
    add_custom_command(
      OUTPUT ${folder}/${name}-client-protocol.h ${folder}/${name}-protocol.c
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${BEZIER_WAYLAND_SCANNER} client-header ${xml} ${folder}/${name}-client-protocol.h
      COMMAND ${BEZIER_WAYLAND_SCANNER} private-code ${xml} ${folder}/${name}-protocol.c
      DEPENDS ${xml}
      COMMENT "Generating the Wayland protocol ${name}"
      VERBATIM)
    list(APPEND sources ${folder}/${name}-protocol.c ${folder}/${name}-client-protocol.h)
  endforeach()
  add_library(${target} OBJECT ${sources})
  target_include_directories(${target} PUBLIC ${folder})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()
