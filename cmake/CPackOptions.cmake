# Read by cpack for each generator (CPACK_PROJECT_CONFIG_FILE): the Windows
# installer is called bezier-VERSION-setup.exe, so that nobody takes it for the
# program; the zip keeps bezier-VERSION-win32.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "bezier-${CPACK_PACKAGE_VERSION}-setup")
endif()
