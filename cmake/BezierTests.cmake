# Helpers that register tests. Included from the top-level CMakeLists.txt, so
# every test folder can use them, whatever the order of its add_subdirectory.

# The platform the tests run on: native, or wine for the Windows build.
if(WIN32)
  set(BEZIER_TEST_PLATFORM wine)
else()
  set(BEZIER_TEST_PLATFORM native)
endif()

# Labels (ctest -L): every test carries its platform and its area. A folder's
# LABELS apply to every test in it, those GoogleTest discovers included, and a
# folder added later starts with its parent's; so the platform is set here, at
# the top, and each test folder appends its area (core, replay, shell, x11, e2e,
# faults, hardening, fuzz) once.
set_property(DIRECTORY PROPERTY LABELS ${BEZIER_TEST_PLATFORM})

# The native programs the Windows build's tests use beside Wine: bezier-replay,
# the reference for the images (tests/replay, tests/e2e); e2e-close-window and
# e2e-watch, X clients that send the close request and watch the window; and
# bezier, which runs beside bezier.exe in a fault test. The Windows build makes
# them itself, in a native build of this source tree in its folder native/, so
# that its workflow needs nothing else; BEZIER_NATIVE_BUILD_DIR names another
# native build to take them from instead.
if(WIN32)
  set(BEZIER_NATIVE_BUILD_DIR "" CACHE PATH
      "Native build whose programs the Windows build's tests use (empty: build them in native/)")
  if(NOT BEZIER_NATIVE_BUILD_DIR)
    include(ExternalProject)
    set(_helpers bezier bezier-replay e2e-close-window e2e-watch)
    if(CMAKE_GENERATOR MATCHES "Makefiles")
      set(_build_helpers $(MAKE) ${_helpers})  # in the outer make's job pool
    else()
      set(_build_helpers ${CMAKE_COMMAND} --build . --target ${_helpers})
    endif()
    # No toolchain file: the host's compiler. Built on every build, so a changed
    # source reaches the helpers as it reaches the Windows programs.
    ExternalProject_Add(bezier-native-helpers
      SOURCE_DIR ${CMAKE_SOURCE_DIR}
      BINARY_DIR ${CMAKE_BINARY_DIR}/native
      CMAKE_ARGS -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBEZIER_TESTS=ON
      BUILD_COMMAND ${_build_helpers}
      BUILD_ALWAYS ON
      INSTALL_COMMAND ""
      USES_TERMINAL_BUILD OFF)
    set(BEZIER_NATIVE_BUILD_DIR ${CMAKE_BINARY_DIR}/native)
  endif()
endif()

# bezier_e2e_environment(VAR): sets VAR to the settings tests/e2e/harness.sh
# takes for this build: the program, the reference bezier-replay and the X
# helpers. The helper programs are tests/e2e's targets; generator expressions
# find them wherever they are defined.
function(bezier_e2e_environment var)
  if(WIN32)
    set(environment
        E2E_PLATFORM=wine
        E2E_PROGRAM=$<TARGET_FILE:bezier>
        E2E_NATIVE_PROGRAM=${BEZIER_NATIVE_BUILD_DIR}/bezier
        E2E_REPLAY=${BEZIER_NATIVE_BUILD_DIR}/bezier-replay
        E2E_CLOSE_WINDOW=${BEZIER_NATIVE_BUILD_DIR}/tests/e2e/e2e-close-window
        E2E_WATCH=${BEZIER_NATIVE_BUILD_DIR}/tests/e2e/e2e-watch
        E2E_WINDOW_INFO=$<TARGET_FILE:e2e-window-info>
        E2E_WINE_RUN=${CMAKE_SOURCE_DIR}/cmake/wine-run.sh)
  else()
    set(environment
        E2E_PLATFORM=native
        E2E_PROGRAM=$<TARGET_FILE:bezier>
        E2E_NATIVE_PROGRAM=$<TARGET_FILE:bezier>
        E2E_REPLAY=$<TARGET_FILE:bezier-replay>
        E2E_CLOSE_WINDOW=$<TARGET_FILE:e2e-close-window>
        E2E_WATCH=$<TARGET_FILE:e2e-watch>)
  endif()
  if(BEZIER_SANITIZE)
    # AddressSanitizer holds freed memory in quarantine, so resident memory
    # grows under it by design; LeakSanitizer checks for leaks at the end.
    list(APPEND environment E2E_SANITIZED=1)
  endif()
  set(${var} "${environment}" PARENT_SCOPE)
endfunction()

# bezier_e2e_test(GROUP group NAME name SCRIPT script [ARGS argument...]
#                 TIMEOUT seconds PLATFORMS native|wine... [ENVIRONMENT VAR=value...])
# One test of the real program (see tests/e2e/harness.sh): runs SCRIPT, from the
# calling folder, with bash and ARGS, on each platform of PLATFORMS that this
# build is. It is called GROUP.NAME.PLATFORM.
function(bezier_e2e_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "GROUP;NAME;SCRIPT;TIMEOUT" "ARGS;PLATFORMS;ENVIRONMENT")
  foreach(required GROUP NAME SCRIPT TIMEOUT PLATFORMS)
    if(NOT arg_${required})
      message(FATAL_ERROR "bezier_e2e_test: ${required} missing")
    endif()
  endforeach()
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "bezier_e2e_test: unexpected ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT BEZIER_TEST_PLATFORM IN_LIST arg_PLATFORMS)
    return()
  endif()

  set(test ${arg_GROUP}.${arg_NAME}.${BEZIER_TEST_PLATFORM})
  add_test(NAME ${test} COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/${arg_SCRIPT} ${arg_ARGS})
  bezier_e2e_environment(environment)
  list(APPEND environment E2E_NAME=${test} E2E_ARTIFACTS=${CMAKE_BINARY_DIR}/e2e-artifacts
       ${arg_ENVIRONMENT})
  set_tests_properties(${test} PROPERTIES
    TIMEOUT ${arg_TIMEOUT}
    ENVIRONMENT "${environment}")
endfunction()
