# Cross build for s390x Linux, a big-endian machine, with Debian's
# g++-s390x-linux-gnu, linked statically so that qemu-s390x (Debian's
# qemu-user) runs the programs and the tests without a target system's
# libraries. There long double is a 128-bit quad, so the integer extended path
# is chosen by itself.
#   cmake -S . -B build/s390x -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/s390x.cmake
# testsets links Debian's own s390x libzip and libdeflate, which
# scripts/s390x_libraries unpacks from Debian's packages into
# TEST_SETS_S390X_LIBRARIES (multiarch cannot install them: see there).
# libzip is a shared library alone, so the tool and the tests that link it are
# linked dynamically (their C++ runtime still static), to the cross compiler's
# own C library and loader: their paths and those libraries' are written into
# each such program (as an RPATH, which serves libzip's own needs too), which
# qemu-s390x then runs as it stands. CLI11 is headers
# alone, the same for every machine.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CMAKE_C_COMPILER s390x-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE s390x-linux-gnu)
set(TEST_SETS_STATIC_LINK ON)
find_program(TEST_SETS_QEMU qemu-s390x)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TEST_SETS_QEMU})
get_filename_component(s390x_libraries ${CMAKE_CURRENT_LIST_DIR}/../build/s390x-libraries/root
  ABSOLUTE)
set(TEST_SETS_S390X_LIBRARIES ${s390x_libraries} CACHE PATH
  "Where scripts/s390x_libraries unpacked Debian's s390x libraries")
set(TEST_SETS_CROSS_TOOL ON CACHE BOOL "Build testsets, with the libraries scripts/s390x_libraries unpacks")
set(CMAKE_FIND_ROOT_PATH /usr/s390x-linux-gnu ${TEST_SETS_S390X_LIBRARIES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} ${TEST_SETS_S390X_LIBRARIES}/usr/lib/s390x-linux-gnu/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${TEST_SETS_S390X_LIBRARIES})
set(s390x_library_path ${TEST_SETS_S390X_LIBRARIES}/usr/lib/s390x-linux-gnu
  ${TEST_SETS_S390X_LIBRARIES}/lib/s390x-linux-gnu /usr/s390x-linux-gnu/lib)
list(JOIN s390x_library_path : s390x_library_path)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${s390x_library_path} -Wl,--disable-new-dtags -Wl,-rpath,${s390x_library_path} -Wl,--dynamic-linker=/usr/s390x-linux-gnu/lib/ld64.so.1")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,-rpath-link,${s390x_library_path}")
# expat's static archive, so that summary's statically linked tests link it.
set(EXPAT_LIBRARY ${TEST_SETS_S390X_LIBRARIES}/usr/lib/s390x-linux-gnu/libexpat.a CACHE FILEPATH
  "expat for s390x")
set(EXPAT_INCLUDE_DIR ${TEST_SETS_S390X_LIBRARIES}/usr/include CACHE PATH "expat for s390x")
