# Cross build for 64-bit ARM Linux with Debian's aarch64-linux-gnu compilers,
# against the arm64 multiarch libraries (libx11-dev:arm64 and the rest, in
# /usr/lib/aarch64-linux-gnu). The core's SSE intrinsics become NEON through
# SIMDe (aarch64-include/). Tests run under qemu-aarch64, named explicitly: a
# test suite must not rely on the kernel's binfmt_misc handing it ARM programs.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# The cross compiler's own files, then the system root, where multiarch keeps
# the arm64 libraries in their own folder (lib/aarch64-linux-gnu); the host's
# programs (qemu, the checkers) are found on the host.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
find_program(BEZIER_QEMU_AARCH64 qemu-aarch64)
if(NOT BEZIER_QEMU_AARCH64)
  message(FATAL_ERROR "the aarch64 build runs its tests under qemu-aarch64 (Debian: qemu-user)")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${BEZIER_QEMU_AARCH64})
