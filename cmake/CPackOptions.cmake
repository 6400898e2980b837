# Read by cpack for each generator (CPACK_PROJECT_CONFIG_FILE): the Windows
# installer is called bezier-VERSION-setup.exe, so that nobody takes it for the
# program; the zip keeps bezier-VERSION-win32. The .deb's times are the
# changelog's date (cmake/Install.cmake), unless the environment names one.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "bezier-${CPACK_PACKAGE_VERSION}-setup")
endif()
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_BEZIER_SOURCE_DATE_EPOCH})
endif()
