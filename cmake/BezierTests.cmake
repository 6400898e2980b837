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
# the top, and each test folder appends its area once.
set_property(DIRECTORY PROPERTY LABELS ${BEZIER_TEST_PLATFORM})

# The native build beside a Windows one (build/native), which the test command
# builds first: its bezier-replay is the reference for the Windows build's
# pictures (tests/replay, and the scripts through tests/support/build.sh, which
# finds it the same way), and its X clients drive the Windows program's window.
if(WIN32)
  get_filename_component(BEZIER_NATIVE_BUILD_DIR ${CMAKE_BINARY_DIR}/../native ABSOLUTE)
endif()

# bezier_e2e_environment(VAR): sets VAR to the settings tests/e2e/harness.sh
# takes for this build (its opening comment lists them): the build folder, from
# which it finds every program, and whether the build is sanitized.
function(bezier_e2e_environment var)
  set(environment E2E_BUILD=${CMAKE_BINARY_DIR})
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
  list(APPEND environment TEST_NAME=${test} ${arg_ENVIRONMENT})
  set_tests_properties(${test} PROPERTIES
    TIMEOUT ${arg_TIMEOUT}
    ENVIRONMENT "${environment}")
endfunction()
