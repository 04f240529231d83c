# Cross build for s390x Linux, a big-endian machine, with Debian's
# g++-s390x-linux-gnu, linked statically so that qemu-s390x (Debian's
# qemu-user) runs the programs and the tests without a target system's
# libraries. There long double is a 128-bit quad, so the integer extended path
# is chosen by itself.
#   cmake -S . -B build/s390x -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/s390x.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CMAKE_C_COMPILER s390x-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
find_program(TEST_SETS_QEMU qemu-s390x)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TEST_SETS_QEMU})
set(CMAKE_FIND_ROOT_PATH /usr/s390x-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
