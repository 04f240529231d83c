# Cross build for 32-bit x86 Linux with Debian's g++-i686-linux-gnu, linked
# statically: the programs and the tests run on an x86-64 Linux kernel as
# they stand, with no emulator. long double is the x87 type there, so the
# native extended path is used, and the compiler has no unsigned __int128, so
# the 128-bit words are limbs. Doubles go through SSE2 (CMakeLists.txt).
#   cmake -S . -B build/i686 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/i686.cmake
# testsets links Debian's own i386 libzip (multiarch: scripts/setup adds the
# architecture and installs libzip-dev:i386), a shared library alone: so the
# tool and the tests that link it are linked dynamically (their C++ runtime
# still static), and this kernel runs them with the i386 loader and libraries
# that package installs under /usr/lib/i386-linux-gnu. CLI11 is headers
# alone, the same for every machine.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
set(TEST_SETS_STATIC_LINK ON)
set(TEST_SETS_CROSS_TOOL ON CACHE BOOL "Build testsets, with the i386 libzip of multiarch")
set(CMAKE_FIND_ROOT_PATH /usr/i686-linux-gnu /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig)
# expat's static archive, so that summary's statically linked tests link it.
set(EXPAT_LIBRARY /usr/lib/i386-linux-gnu/libexpat.a CACHE FILEPATH "expat for 32-bit x86")
