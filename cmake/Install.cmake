# Installation and packages. `cmake --install` lays out the two programs and, on
# Linux, the desktop entry, the icon and the manual pages; CPack turns that into
# a Debian package on Linux, and a zip and an NSIS installer on Windows (`cmake
# --build --preset native --target package`, or scripts/package.sh). The data files are in packaging/.
#
# The version, BEZIER_VERSION, is the newest entry's of packaging/changelog
# (cmake/Version.cmake).
include(GNUInstallDirs)

set(BEZIER_PACKAGE_MAINTAINER "Bezier maintainers <maintainers@users.noreply.c-seed-1e8b3759.example>"
    CACHE STRING "Name and address that the packages give as their maintainer")

set(_packaging ${CMAKE_SOURCE_DIR}/packaging)
set(_generated ${CMAKE_BINARY_DIR}/packaging)

if(WIN32)
  # The zip unpacks to one folder with the two programs and a note beside them:
  # a Windows user starts bezier.exe from where it lies, so there is no bin/.
  # The programs are stripped and, when the environment names a certificate,
  # signed once for both packages (packaging/windows/release-exe.sh).
  foreach(program bezier bezier-replay)
    install(CODE "execute_process(COMMAND bash \"${_packaging}/windows/release-exe.sh\"
      \"$<TARGET_FILE:${program}>\" \"${CMAKE_STRIP}\" \"${CMAKE_BINARY_DIR}/release\"
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\" COMMAND_ERROR_IS_FATAL ANY)")
  endforeach()
  # Notepad before Windows 10 shows a text with bare LF line ends as one line.
  configure_file(${_packaging}/README.txt ${_generated}/README.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(${CMAKE_SOURCE_DIR}/LICENSE ${_generated}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${_generated}/README.txt ${_generated}/LICENSE.txt DESTINATION .)
  # The zip, and the installer made with NSIS from packaging/windows/NSIS.template.in,
  # named bezier-VERSION-setup.exe by cmake/CPackOptions.cmake.
  set(CPACK_GENERATOR ZIP NSIS)
  set(CPACK_MODULE_PATH ${_packaging}/windows)
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/CPackOptions.cmake)
  set(CPACK_BEZIER_ICON ${CMAKE_BINARY_DIR}/resources/bezier.ico)  # cmake/WindowsResources.cmake
  set(CPACK_BEZIER_VERSION_FOUR ${BEZIER_VERSION_FOUR})
  set(CPACK_BEZIER_WINDOWS_DIR ${_packaging}/windows)  # the installer's signing and finishing scripts
else()
  find_program(BEZIER_RSVG_CONVERT rsvg-convert REQUIRED)  # Debian: librsvg2-bin
  find_program(BEZIER_GZIP gzip REQUIRED)

  install(TARGETS bezier bezier-replay RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${_packaging}/bezier.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

  set(_icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
  install(FILES ${_packaging}/bezier.svg DESTINATION ${_icons}/scalable/apps)
  set(_made "")
  # Bitmaps for the desktops and panels that want one of a fixed size.
  foreach(size 48 256)
    set(png ${_generated}/icons/${size}x${size}/bezier.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${_generated}/icons/${size}x${size}
      COMMAND ${BEZIER_RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${_packaging}/bezier.svg
      DEPENDS ${_packaging}/bezier.svg
      COMMENT "Drawing the ${size}x${size} icon"
      VERBATIM)
    install(FILES ${png} DESTINATION ${_icons}/${size}x${size}/apps)
    list(APPEND _made ${png})
  endforeach()

  # Manual pages and the changelog are installed gzipped, as Debian keeps them;
  # -n leaves the name and time out of the header, so the bytes depend on the
  # text alone.
  configure_file(${_packaging}/bezier.1 ${_generated}/man/bezier.1 @ONLY)
  configure_file(${_packaging}/bezier-replay.1 ${_generated}/man/bezier-replay.1 @ONLY)
  configure_file(${_packaging}/changelog ${_generated}/doc/changelog @ONLY)
  foreach(text man/bezier.1 man/bezier-replay.1 doc/changelog)
    add_custom_command(OUTPUT ${_generated}/${text}.gz
      COMMAND ${BEZIER_GZIP} -9 -n -c ${_generated}/${text} > ${_generated}/${text}.gz
      DEPENDS ${_generated}/${text}
      COMMENT "Compressing ${text}"
      VERBATIM)
    list(APPEND _made ${_generated}/${text}.gz)
  endforeach()
  install(FILES ${_generated}/man/bezier.1.gz ${_generated}/man/bezier-replay.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${_packaging}/copyright ${_generated}/doc/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  add_custom_target(bezier-install-data ALL DEPENDS ${_made})

  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # bezier_VERSION_ARCH.deb
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  set(CPACK_DEBIAN_COMPRESSION_TYPE xz)  # as dpkg-deb compresses by default
  # dpkg-shlibdeps reads the programs' libraries and names the packages that hold them.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # libdecor loads its plugin, which draws the window's frame on compositors
  # that draw none, at run time: dpkg-shlibdeps cannot see it, so it is named.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS libdecor-0-plugin-1-cairo)
  # CPack asks dpkg for the architecture, which is the build machine's: a
  # cross build names its own (dpkg-shlibdeps then finds the libraries of
  # that architecture's multiarch folder by itself).
  if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
  endif()
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"A window of 1280 x 1024 pixels in which two left-button drags give the four
control points of a cubic curve: every press and release leaves a white dot,
every release a green control line, and every second release draws the curve
in white. Nothing is ever erased; Escape or closing the window ends it.

bezier-replay draws recorded presses and releases into a PNG or PPM image,
pixel for pixel what the window shows for them.")
endif()

set(CPACK_PACKAGE_NAME bezier)
set(CPACK_PACKAGE_VERSION ${BEZIER_VERSION})
set(CPACK_PACKAGE_CONTACT ${BEZIER_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "draw cubic Bezier curves with the mouse")
# The build keeps its debugging symbols; the packaged programs do without them.
set(CPACK_STRIP_FILES ON)
# Directories the install makes are rwxr-xr-x whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
