// What every Windows host file of the tool needs: its UTF-8 paths as the
// wide text the system's W calls take (and back), and the system's error
// numbers as the errno values the tool's callers test and name in words
// (ERROR_DISK_FULL as ENOSPC, ERROR_ACCESS_DENIED as EACCES, ...).
#pragma once

#include <string>

// The wide form of UTF-8 text; false (errno EILSEQ) for text that is not
// UTF-8.
bool wide_text(const std::string& text, std::wstring* wide);
// The UTF-8 form of wide text (an unpaired surrogate becomes U+FFFD).
std::string utf8_text(const std::wstring& wide);

// The errno value the Win32 error stands for; EIO for one the table lacks.
int errno_for_windows_error(unsigned long error);
// errno set from GetLastError(), after a call that failed.
void set_errno_from_last_error();
