# Resources of the Windows executables: packaging/windows/program.rc.in,
# configured once for each, gives it a manifest and a version block with the
# version of packaging/changelog (BEZIER_VERSION, from cmake/Version.cmake); the
# program also gets its file icon, drawn at build time from packaging/bezier.svg.
# The window class keeps the stock application icon (shell/window.cpp).
enable_language(RC)
find_program(BEZIER_RSVG_CONVERT rsvg-convert REQUIRED)  # Debian: librsvg2-bin
find_program(BEZIER_ICOTOOL icotool REQUIRED)            # Debian: icoutils

set(_windows ${CMAKE_SOURCE_DIR}/packaging/windows)
set(_resources ${CMAKE_BINARY_DIR}/resources)

set(BEZIER_RC_VERSION_DOTS ${BEZIER_VERSION_FOUR})  # 1.0.0.0, from cmake/Version.cmake
string(REPLACE "." "," BEZIER_RC_VERSION_COMMAS ${BEZIER_VERSION_FOUR})

# The sizes Explorer and the taskbar ask for, at 100 % to 200 % scaling; 256 is
# kept as PNG inside the .ico, as Windows Vista and later read it.
set(_icon ${_resources}/bezier.ico)
set(_bitmaps "")
set(_draw_commands "")
foreach(size 16 24 32 48 64 256)
  set(png ${_resources}/icon-${size}.png)
  list(APPEND _draw_commands
       COMMAND ${BEZIER_RSVG_CONVERT} --width=${size} --height=${size} --output=${png}
               ${CMAKE_SOURCE_DIR}/packaging/bezier.svg)
  if(size EQUAL 256)
    list(APPEND _bitmaps --raw=${png})
  else()
    list(APPEND _bitmaps ${png})
  endif()
endforeach()
add_custom_command(OUTPUT ${_icon}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_resources}
  ${_draw_commands}
  COMMAND ${BEZIER_ICOTOOL} --create --output=${_icon} ${_bitmaps}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/bezier.svg
  COMMENT "Drawing the Windows icon"
  VERBATIM)
# The programs are defined in other folders, which see this folder's generated
# files only through a target.
add_custom_target(bezier-icon DEPENDS ${_icon})

# bezier_windows_resources(TARGET FILE DESCRIPTION [ICON]): TARGET's .rc. The
# description is kept as the target's BEZIER_FILE_DESCRIPTION, for the tests.
function(bezier_windows_resources target file description)
  set_property(TARGET ${target} PROPERTY BEZIER_FILE_DESCRIPTION ${description})
  set(BEZIER_RC_NAME ${target})
  set(BEZIER_RC_FILE ${file})
  set(BEZIER_RC_DESCRIPTION ${description})
  set(BEZIER_RC_MANIFEST ${_resources}/${target}.manifest)
  set(BEZIER_RC_ICON "")
  if(ARGV3)
    set(BEZIER_RC_ICON "1 ICON \"${_icon}\"")
  endif()
  configure_file(${_windows}/program.manifest.in ${BEZIER_RC_MANIFEST} @ONLY)
  configure_file(${_windows}/program.rc.in ${_resources}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${_resources}/${target}.rc)
  set(depends ${BEZIER_RC_MANIFEST})
  if(ARGV3)
    list(APPEND depends ${_icon})
    add_dependencies(${target} bezier-icon)
  endif()
  set_source_files_properties(${_resources}/${target}.rc TARGET_DIRECTORY ${target}
                              PROPERTIES OBJECT_DEPENDS "${depends}")
endfunction()

bezier_windows_resources(bezier bezier.exe "Draws cubic Bezier curves with the mouse" ICON)
bezier_windows_resources(bezier-replay bezier-replay.exe "Draws recorded presses and releases into an image")
