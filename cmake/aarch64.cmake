# Cross build for AArch64 Linux with Debian's g++-aarch64-linux-gnu, linked
# statically so that qemu-aarch64 (Debian's qemu-user) runs the programs and
# the tests without a target system's libraries. There long double is a
# 128-bit quad, so the integer extended path is chosen by itself.
#   cmake -S . -B build/aarch64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
find_program(TEST_SETS_QEMU qemu-aarch64)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TEST_SETS_QEMU})
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
