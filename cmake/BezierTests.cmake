# Helpers that register tests. Included from the top-level CMakeLists.txt, so
# every test folder can use them, whatever the order of its add_subdirectory.
# Every test is called AREA.NAME.PLATFORM: its folder's area, what it checks,
# and where it runs.

# The platforms this build's tests run on: native (this machine), wine (the
# Windows build), aarch64 (an aarch64 build run under its emulator), and for
# the WebAssembly build node and the browser engines chromium, firefox and
# webkit. The first is where the build's own programs run, and the suffix of
# its GoogleTest cases. BEZIER_EMULATED is true for the aarch64 build, whose
# programs run under qemu-aarch64 (the toolchain's emulator, named in every
# command: never the kernel's binfmt_misc).
set(BEZIER_EMULATED OFF)
if(WIN32)
  set(BEZIER_TEST_PLATFORMS wine)
elseif(EMSCRIPTEN)
  set(BEZIER_TEST_PLATFORMS node chromium firefox webkit)
elseif(CMAKE_CROSSCOMPILING AND BEZIER_PROCESSOR STREQUAL "aarch64")
  set(BEZIER_TEST_PLATFORMS aarch64)
  set(BEZIER_EMULATED ON)
else()
  set(BEZIER_TEST_PLATFORMS native)
endif()
list(GET BEZIER_TEST_PLATFORMS 0 BEZIER_PROGRAM_PLATFORM)

# The label of the build's platform: native, wine or web for the WebAssembly build.
if(EMSCRIPTEN)
  set(BEZIER_TEST_LABEL web)
else()
  set(BEZIER_TEST_LABEL ${BEZIER_PROGRAM_PLATFORM})
endif()

# Labels (ctest -L): every test carries its build's label and its area. A
# folder's LABELS apply to every test in it, those GoogleTest discovers
# included, and a folder added later starts with its parent's; so the build's
# is set here, at the top. The area is the AREA bezier_test and bezier_gtests
# are given, whatever folder registers the test.
set_property(DIRECTORY PROPERTY LABELS ${BEZIER_TEST_LABEL})

# The native programs the Windows build's tests use beside Wine: bezier-replay,
# the reference for the images (tests/replay, tests/e2e); e2e-close-window and
# e2e-watch, X clients that send the close request and watch the window; and
# bezier, which runs beside bezier.exe in a fault test. The web build's tests
# use bezier-replay alone, as the reference for the page's canvas and for the
# WebAssembly tool's bytes (tests/web). The aarch64 build's tests use, as
# the Windows build's do, bezier-replay (the reference of its pictures and
# bytes), the X clients from outside (e2e-close-window, e2e-watch, x11-observe),
# the Wayland tests' hand (wayland-hand)
# and bezier beside its own: what they check is the aarch64 program, not
# these. Each of these builds makes them itself, in a native build of this
# source tree, so that its workflow needs nothing else: in its folder native/,
# or in BEZIER_NATIVE_HELPERS_DIR, a folder the three builds share (the presets
# name build/native-helpers/, which native/ then links to), under a lock, so
# that the builds running side by side make it once between them.
# BEZIER_NATIVE_BUILD_DIR names another native build to take them from instead.
if(WIN32 OR EMSCRIPTEN OR BEZIER_EMULATED)
  set(BEZIER_NATIVE_BUILD_DIR "" CACHE PATH
      "Native build whose programs the Windows, web or aarch64 build's tests use (empty: build them in native/)")
  set(BEZIER_NATIVE_HELPERS_DIR "" CACHE PATH
      "Where the Windows, web or aarch64 build makes those programs, a folder other builds may share (empty: native/)")
  if(NOT BEZIER_NATIVE_BUILD_DIR)
    include(ExternalProject)
    if(WIN32)
      set(_helpers bezier bezier-replay e2e-close-window e2e-watch)
    elseif(BEZIER_EMULATED)
      set(_helpers bezier bezier-replay e2e-close-window e2e-watch x11-observe wayland-hand)
    else()
      set(_helpers bezier-replay)
    endif()
    set(_helper_tree ${CMAKE_BINARY_DIR}/native)
    if(BEZIER_NATIVE_HELPERS_DIR AND NOT BEZIER_NATIVE_HELPERS_DIR STREQUAL _helper_tree)
      set(_helper_tree ${BEZIER_NATIVE_HELPERS_DIR})
      file(MAKE_DIRECTORY ${_helper_tree})
      if(NOT IS_SYMLINK ${CMAKE_BINARY_DIR}/native)
        file(REMOVE_RECURSE ${CMAKE_BINARY_DIR}/native)  # a tree of its own from before
      endif()
      file(CREATE_LINK ${_helper_tree} ${CMAKE_BINARY_DIR}/native SYMBOLIC)
    endif()
    # One configure or build in the tree at a time; the next one finds it made.
    set(_locked flock ${_helper_tree}.lock)
    if(CMAKE_GENERATOR MATCHES "Makefiles")
      set(_build_helpers $(MAKE) ${_helpers})  # in the outer make's job pool
    else()
      set(_build_helpers ${CMAKE_COMMAND} --build . --target ${_helpers})
    endif()
    # No toolchain file: the host's compiler. Built on every build, so a changed
    # source reaches the helpers as it reaches the Windows or web programs.
    ExternalProject_Add(bezier-native-helpers
      SOURCE_DIR ${CMAKE_SOURCE_DIR}
      BINARY_DIR ${_helper_tree}
      CONFIGURE_COMMAND ${_locked} ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR> -G ${CMAKE_GENERATOR}
                        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBEZIER_TESTS=ON
      BUILD_COMMAND ${_locked} ${_build_helpers}
      BUILD_ALWAYS ON
      INSTALL_COMMAND ""
      USES_TERMINAL_BUILD OFF)
    set(BEZIER_NATIVE_BUILD_DIR ${CMAKE_BINARY_DIR}/native)
  endif()
endif()

# The program's window as the scripts find it: its class and title
# (shell/window.h) and its client area, the surface's size (render/surface.h),
# read from the program's own names once, here, and written as shell
# variables to tests/support/window.sh in the build. tests/support/display.sh
# sources that file from E2E_BUILD, for every script test and for
# scripts/demo.sh alike. A changed header reconfigures the build.
function(bezier_program_constant var file pattern)
  file(READ ${CMAKE_SOURCE_DIR}/${file} text)
  string(REGEX MATCH "${pattern}" found "${text}")
  set(value "${CMAKE_MATCH_1}")
  if(NOT found OR value STREQUAL "" OR value MATCHES "[\\'\n]")
    message(FATAL_ERROR "${file}: no plain value for ${var} (${pattern})")
  endif()
  set(${var} "${value}" PARENT_SCOPE)
endfunction()
bezier_program_constant(_class shell/window.h "constexpr char ClassName\\[\\] = \"([^\"]*)\"")
bezier_program_constant(_title shell/window.h "constexpr char WindowTitle\\[\\] = \"([^\"]*)\"")
bezier_program_constant(_width render/surface.h "constexpr int32_t SurfaceWidth = ([0-9]+)")
bezier_program_constant(_height render/surface.h "constexpr int32_t SurfaceHeight = ([0-9]+)")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_SOURCE_DIR}/shell/window.h ${CMAKE_SOURCE_DIR}/render/surface.h)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/tests/support/window.sh CONTENT [[
# shellcheck shell=bash disable=SC2034
# Written by cmake/BezierTests.cmake from shell/window.h and render/surface.h.
WindowClass='@_class@'
WindowTitle='@_title@'
ClientWidth=@_width@
ClientHeight=@_height@
]] @ONLY)

# bezier_e2e_environment(VAR): sets VAR to the settings tests/support/harness.sh
# takes for this build (its opening comment lists them): the build folder, from
# which it finds every program, for the Windows build the native build whose
# tools its tests use (also the web build's page tests and the aarch64
# build's), the emulator the aarch64 build's programs run under, and whether
# the build is sanitized.
function(bezier_e2e_environment var)
  set(environment E2E_BUILD=${CMAKE_BINARY_DIR})
  if(WIN32 OR EMSCRIPTEN OR BEZIER_EMULATED)
    list(APPEND environment E2E_NATIVE_BUILD=${BEZIER_NATIVE_BUILD_DIR})
  endif()
  if(BEZIER_EMULATED)
    list(APPEND environment E2E_EMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR})
  endif()
  if(BEZIER_SANITIZE)
    # AddressSanitizer holds freed memory in quarantine, so resident memory
    # grows under it by design; LeakSanitizer checks for leaks at the end.
    list(APPEND environment E2E_SANITIZED=1)
  endif()
  set(${var} "${environment}" PARENT_SCOPE)
endfunction()

# bezier_test(AREA area NAME name PLATFORMS platform... TIMEOUT seconds
#             SCRIPT script | COMMAND program
#             [ARGS argument...] [RUNNER program...] [ENVIRONMENT VAR=value...]
#             [PROPERTIES property value...])
# One test on each platform of PLATFORMS that this build runs, called
# AREA.NAME.PLATFORM: SCRIPT, from the calling folder, run by RUNNER (bash
# when none is given) with ARGS; or COMMAND (a program, or a target of this
# build) with ARGS. Its environment holds the harness's settings
# (bezier_e2e_environment), TEST_NAME, TEST_PLATFORM and ENVIRONMENT; in ARGS
# and ENVIRONMENT, @TEST_NAME@ stands for the test's name. PROPERTIES go to
# set_tests_properties as they are (fixtures, locks, SKIP_RETURN_CODE).
function(bezier_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "AREA;NAME;SCRIPT;TIMEOUT"
                        "PLATFORMS;COMMAND;ARGS;RUNNER;ENVIRONMENT;PROPERTIES")
  foreach(required AREA NAME TIMEOUT PLATFORMS)
    if(NOT arg_${required})
      message(FATAL_ERROR "bezier_test: ${required} missing")
    endif()
  endforeach()
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "bezier_test: unexpected ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(arg_SCRIPT AND arg_COMMAND OR NOT arg_SCRIPT AND NOT arg_COMMAND)
    message(FATAL_ERROR "bezier_test ${arg_AREA}.${arg_NAME}: one of SCRIPT and COMMAND")
  endif()
  if(arg_SCRIPT)
    if(NOT arg_RUNNER)
      set(arg_RUNNER bash)
    endif()
    set(command ${arg_RUNNER} ${CMAKE_CURRENT_SOURCE_DIR}/${arg_SCRIPT})
  else()
    set(command ${arg_COMMAND})
  endif()
  bezier_e2e_environment(environment)
  foreach(platform IN LISTS arg_PLATFORMS)
    if(NOT platform IN_LIST BEZIER_TEST_PLATFORMS)
      continue()
    endif()
    set(test ${arg_AREA}.${arg_NAME}.${platform})
    string(REPLACE "@TEST_NAME@" "${test}" args "${arg_ARGS}")
    string(REPLACE "@TEST_NAME@" "${test}" extra "${arg_ENVIRONMENT}")
    add_test(NAME ${test} COMMAND ${command} ${args})
    set_tests_properties(${test} PROPERTIES
      TIMEOUT ${arg_TIMEOUT}
      ENVIRONMENT "${environment};TEST_NAME=${test};TEST_PLATFORM=${platform};${extra}")
    if(arg_PROPERTIES)
      set_tests_properties(${test} PROPERTIES ${arg_PROPERTIES})
    endif()
    set_property(TEST ${test} APPEND PROPERTY LABELS ${arg_AREA})
  endforeach()
endfunction()

# bezier_gtests(TARGET AREA area [option...]): the GoogleTest cases of TARGET as
# AREA.Suite.Case.PLATFORM, the build's own platform, labelled with the area;
# the options go to gtest_discover_tests as they are, PROPERTIES beside the label.
function(bezier_gtests target area)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "PROPERTIES")
  gtest_discover_tests(${target} TEST_PREFIX ${area}. TEST_SUFFIX .${BEZIER_PROGRAM_PLATFORM}
                       ${arg_UNPARSED_ARGUMENTS} PROPERTIES LABELS ${area} ${arg_PROPERTIES})
endfunction()
