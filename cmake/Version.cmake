# The version is the one of the newest entry of packaging/changelog, the Debian
# changelog that the package carries, so the two cannot disagree: the packages
# (cmake/Install.cmake), the manual pages, the Windows version blocks
# (cmake/WindowsResources.cmake) and `bezier-replay --version` all take
# BEZIER_VERSION, or BEZIER_VERSION_FOUR, from here; and the .deb's file
# times are that entry's date, BEZIER_SOURCE_DATE_EPOCH, so two packages of
# the same sources have the same bytes.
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

# The entry's trailer: " -- MAINTAINER  Wed, 23 Dec 2026 02:00:00 +0000".
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog _trailer REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX REPLACE "^ -- .*  " "" _date "${_trailer}")
execute_process(COMMAND date -u -d "${_date}" +%s OUTPUT_VARIABLE BEZIER_SOURCE_DATE_EPOCH
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT BEZIER_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "packaging/changelog: the newest entry's trailer has no date: ${_trailer}")
endif()
