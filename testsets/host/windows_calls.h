// What every Windows host file of the tool needs: its paths as the wide text
// the system's W calls take (and back), the system's error numbers as the
// errno values the tool's callers test and name in words (ERROR_DISK_FULL as
// ENOSPC, ERROR_ACCESS_DENIED as EACCES, ...), and when a process that did
// not start is worth starting again.
//
// The tool's text, paths among it, is UTF-8 on Windows as on Linux: the
// command line is read in its wide form and turned into UTF-8
// (arguments_windows.cc), every path is turned into wide text for the W calls
// here and for std::filesystem by host_path (file.h), and a wide name the
// system gives back is turned into UTF-8 again. A name in any script then
// reaches the file it names, and the tool's messages show it in the bytes
// Linux would.
#pragma once

#include <string>

// The wide form of a UTF-8 path; false (errno EILSEQ) where it is no UTF-8.
bool wide_text(const std::string& text, std::wstring* wide);
// The UTF-8 form of a wide path, the inverse of wide_text; empty where it has
// none (a lone surrogate).
std::string narrow_text(const std::wstring& wide);
// Wide text that is words, not a path (the system's messages), as UTF-8.
std::string utf8_text(const std::wstring& wide);
// The system's words for a Win32 error code, on one line.
std::string system_words(unsigned long error);

// The errno value the Win32 error stands for; EIO for one the table lacks.
int errno_for_windows_error(unsigned long error);
// errno set from GetLastError(), after a call that failed.
void set_errno_from_last_error();

// Whether a CreateProcessW that failed (GetLastError() still its error) is
// worth calling again, after a moment this call waits: Wine on a loaded
// machine now and then fails to start a process with ERROR_INTERNAL_ERROR,
// and starts it when asked again. attempt counts the calls made, from 1;
// false after the few allowed, or for any other error.
bool start_again_after(int attempt);
