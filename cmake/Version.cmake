# The version is the one of the newest entry of packaging/changelog, the Debian
# changelog that the package carries, so the two cannot disagree: the packages
# (cmake/Install.cmake), the manual pages, the Windows version blocks
# (cmake/WindowsResources.cmake) and `bezier-replay --version` all take
# BEZIER_VERSION, or BEZIER_VERSION_FOUR, from here.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog)
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog _newest LIMIT_COUNT 1)
if(NOT _newest MATCHES "^bezier \\(([0-9][0-9.]*)\\) ")
  message(FATAL_ERROR "packaging/changelog: the first line names no version: ${_newest}")
endif()
set(BEZIER_VERSION ${CMAKE_MATCH_1})
# Windows numbers a version with four parts: 1.0 and 1.0.0 both become 1.0.0.0.
string(REPLACE "." ";" _parts ${BEZIER_VERSION})
list(APPEND _parts 0 0 0)
list(SUBLIST _parts 0 4 _parts)
list(JOIN _parts "." BEZIER_VERSION_FOUR)
