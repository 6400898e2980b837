# Helpers that register tests. Included from the top-level CMakeLists.txt, so
# every test folder can use them, whatever the order of its add_subdirectory.

# The platform the tests run on: native, wine for the Windows build, or web for
# the WebAssembly build (Node and headless Chromium).
if(WIN32)
  set(BEZIER_TEST_PLATFORM wine)
elseif(EMSCRIPTEN)
  set(BEZIER_TEST_PLATFORM web)
else()
  set(BEZIER_TEST_PLATFORM native)
endif()

# Labels (ctest -L): every test carries its platform and its area. A folder's
# LABELS apply to every test in it, those GoogleTest discovers included, and a
# folder added later starts with its parent's; so the platform is set here, at
# the top, and each test folder appends its area once.
set_property(DIRECTORY PROPERTY LABELS ${BEZIER_TEST_PLATFORM})

# The native programs the Windows build's tests use beside Wine: bezier-replay,
# the reference for the images (tests/replay, tests/e2e); e2e-close-window and
# e2e-watch, X clients that send the close request and watch the window; and
# bezier, which runs beside bezier.exe in a fault test. The web build's tests
# use bezier-replay alone, as the reference for the page's canvas and for the
# WebAssembly tool's bytes (tests/web). Each of these builds makes them itself,
# in a native build of this source tree in its folder native/, so that its
# workflow needs nothing else; BEZIER_NATIVE_BUILD_DIR names another native
# build to take them from instead.
if(WIN32 OR EMSCRIPTEN)
  set(BEZIER_NATIVE_BUILD_DIR "" CACHE PATH
      "Native build whose programs the Windows or web build's tests use (empty: build them in native/)")
  if(NOT BEZIER_NATIVE_BUILD_DIR)
    include(ExternalProject)
    if(WIN32)
      set(_helpers bezier bezier-replay e2e-close-window e2e-watch)
    else()
      set(_helpers bezier-replay)
    endif()
    if(CMAKE_GENERATOR MATCHES "Makefiles")
      set(_build_helpers $(MAKE) ${_helpers})  # in the outer make's job pool
    else()
      set(_build_helpers ${CMAKE_COMMAND} --build . --target ${_helpers})
    endif()
    # No toolchain file: the host's compiler. Built on every build, so a changed
    # source reaches the helpers as it reaches the Windows or web programs.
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

# bezier_e2e_environment(VAR): sets VAR to the settings tests/support/harness.sh
# takes for this build (its opening comment lists them): the build folder, from
# which it finds every program, for the Windows build the native build whose
# tools its tests use (also the web build's page tests), and whether the build
# is sanitized.
function(bezier_e2e_environment var)
  set(environment E2E_BUILD=${CMAKE_BINARY_DIR})
  if(WIN32 OR EMSCRIPTEN)
    list(APPEND environment E2E_NATIVE_BUILD=${BEZIER_NATIVE_BUILD_DIR})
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
# One test of the real program (see tests/support/harness.sh): runs SCRIPT, from the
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
  list(APPEND environment TEST_NAME=${test} ${arg_ENVIRONMENT})
  set_tests_properties(${test} PROPERTIES
    TIMEOUT ${arg_TIMEOUT}
    ENVIRONMENT "${environment}")
endfunction()
