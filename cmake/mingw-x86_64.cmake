# Cross build for 64-bit Windows with Debian's MinGW-w64 compiler (its POSIX
# threads variant, which std::thread needs), linked statically so that the
# programs and testsets need no DLL beside them. Wine (Debian's wine64) runs the programs
# and the tests, in a Wine prefix of its own inside the build folder. long
# double is the x87 type there, so the native extended path is used.
#   cmake -S . -B build/windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# Debian installs the 64-bit loader outside the search path unless the wine
# package is there too.
find_program(TEST_SETS_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(TEST_SETS_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix
      WINEDEBUG=-all ${TEST_SETS_WINE})
endif()
# testsets' libraries for Windows, linked statically: zlib from Debian's
# libz-mingw-w64-dev, and libzip, libdeflate and libyaml, which Debian has for MinGW-w64
# as source packages alone, built from them by scripts/mingw_libraries into
# TEST_SETS_MINGW_LIBRARIES; pkg-config finds each by its .pc file there.
get_filename_component(mingw_libraries ${CMAKE_CURRENT_LIST_DIR}/../build/mingw-libraries/install
  ABSOLUTE)
set(TEST_SETS_MINGW_LIBRARIES ${mingw_libraries} CACHE PATH
  "Where scripts/mingw_libraries installed libzip, libdeflate and libyaml for MinGW-w64")
set(ENV{PKG_CONFIG_LIBDIR}
  ${TEST_SETS_MINGW_LIBRARIES}/lib/pkgconfig:/usr/x86_64-w64-mingw32/lib/pkgconfig)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${TEST_SETS_MINGW_LIBRARIES})
set(TEST_SETS_CROSS_TOOL ON CACHE BOOL "Build testsets, with the libraries scripts/mingw_libraries makes")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
