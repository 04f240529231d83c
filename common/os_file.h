// The operating system's file calls: the one place the suite meets the host.
// Each host has one source file that defines them (os_file_posix.cc; another
// host adds its own beside it, and CMake picks the one to build). Every call
// that can fail returns 0 or the run-time error code its failure is reported
// as (run_time_error.h), so the host's error numbers stay in that file.
#pragma once

#include <cstddef>
#include <cstdint>

// An open file of the host, as the host numbers it.
using OsHandle = std::intptr_t;

std::uint16_t os_open_for_reading(const char* name, OsHandle& handle);
// Creates the file, or empties it where it exists.
std::uint16_t os_create_for_writing(const char* name, OsHandle& handle);
// Reads up to size bytes into data, retrying after interruptions; count is 0
// at the end of the file.
std::uint16_t os_read(OsHandle handle, char* data, std::size_t size, std::size_t& count);
// Writes all of data, retrying after interruptions and short writes.
std::uint16_t os_write(OsHandle handle, const char* data, std::size_t size);
// writing: the file was open for writing, which decides the code of some
// failures.
std::uint16_t os_close(OsHandle handle, bool writing);

// The process's standard output, made ready: a reader that went away shows up
// as a failed write, reported like any other, instead of ending the run.
OsHandle os_standard_output();
bool os_is_terminal(OsHandle handle);

// What answering ahead asks about files: whether an open file is a plain file
// (not a device or a pipe), a file's size (0 where it cannot be found), and
// whether two names are one file.
bool os_is_plain_file(OsHandle handle);
std::uint64_t os_file_size(const char* name);
bool os_same_file(const char* first, const char* second);

// The run-time error code for a host error number met while reading or
// while writing.
std::uint16_t error_code_for(int error_number, bool writing);
