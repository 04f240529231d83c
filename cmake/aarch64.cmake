# Cross build for AArch64 Linux with Debian's g++-aarch64-linux-gnu, linked
# statically so that qemu-aarch64 (Debian's qemu-user) runs the programs and
# the tests without a target system's libraries. There long double is a
# 128-bit quad, so the integer extended path is chosen by itself.
#   cmake -S . -B build/aarch64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64.cmake
# testsets links Debian's own arm64 libzip (multiarch: scripts/setup adds the
# architecture and installs libzip-dev:arm64), which is a shared library
# alone: so the tool and the tests that link it are linked dynamically (their
# C++ runtime still static), and qemu-aarch64 runs them with the arm64 loader
# and libraries that package installs under /usr/lib/aarch64-linux-gnu. CLI11
# is headers alone, the same for every machine.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(TEST_SETS_STATIC_LINK ON)
set(TEST_SETS_CROSS_TOOL ON CACHE BOOL "Build testsets, with the arm64 libzip of multiarch")
find_program(TEST_SETS_QEMU qemu-aarch64)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TEST_SETS_QEMU})
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
# expat's static archive, so that summary's statically linked tests link it.
set(EXPAT_LIBRARY /usr/lib/aarch64-linux-gnu/libexpat.a CACHE FILEPATH "expat for AArch64")
