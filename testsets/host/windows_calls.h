// What every Windows host file of the tool needs: its paths as the wide text
// the system's W calls take (and back), the system's error numbers as the
// errno values the tool's callers test and name in words (ERROR_DISK_FULL as
// ENOSPC, ERROR_ACCESS_DENIED as EACCES, ...), and when a process that did
// not start is worth starting again.
//
// A path is converted exactly as std::filesystem converts the same string
// (through the C library's locale), since the rest of the tool reaches files
// through std::filesystem: every part of the tool then names the same file.
// The bytes are those of the command line, in the system's ANSI code page;
// UTF-8 paths throughout would take a wide command line and UTF-8
// conversions at every std::filesystem call of the tool.
#pragma once

#include <string>

// The wide form of a path; false (errno EILSEQ) where it has none.
bool wide_text(const std::string& text, std::wstring* wide);
// The narrow form of a wide path, the inverse of wide_text; empty where it
// has none.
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
