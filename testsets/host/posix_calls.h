// The few calls of the tool whose Linux form is not POSIX. One source file per
// host defines them, and CMake picks the one to build: posix_calls_linux.cc
// with Linux's own calls, or posix_calls_portable.cc with POSIX.1-2008's
// alone, for macOS and the BSDs (forced on Linux by
// -DTEST_SETS_PORTABLE_POSIX=ON, so that CI tests it). Each sets errno on
// failure.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <string>

// A pipe whose two ends are closed at exec; nonblocking makes both ends so.
bool open_pipe(int ends[2], bool nonblocking);

// The near side of a new terminal pair, closed at exec and not made the
// process's controlling terminal; -1 on failure.
int open_terminal_near_side();

// Sets a terminal's settings to pass bytes through unchanged (cfmakeraw).
void make_raw(termios& settings);

// Exchanges the folders first and second in one step. Where this host or its
// file system has no atomic exchange, returns false with *supported false,
// for the caller to exchange them by renames; any other failure returns false
// with *supported true.
bool exchange_atomically(const char* first, const char* second, bool* supported);

// A descriptor that becomes readable when the child process pid ends (a
// pidfd); -1 where this host has none, for the caller to look by the clock.
int open_process_descriptor(pid_t pid);

// The path of the running program itself; empty where this host cannot
// say. POSIX has no call for it: there it is found from the word the
// program was started by (note_program_word), as a shell finds it.
std::string own_program_path();
// The first word of main's command line, noted before any other call.
void note_program_word(const char* word);

// Starts writing the open file's data to the disk and does not wait for it
// (sync_file_range), so that a sync later waits for less. Where this host has
// no such call it does nothing: the sync then waits for all of it.
void start_writing_out(int descriptor);

// Whether this host has Linux's namespaces, which run's box is
// made of.
bool host_has_namespaces();
