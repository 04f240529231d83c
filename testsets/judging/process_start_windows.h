// Starting a program on Windows: its words joined into one command line,
// quoted so that the C runtime's parser gives the same words back, PATH
// searched, and the process created with its three standard handles and no
// other handle of the tool's.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The UTF-16 form of UTF-8 text (empty for text that is not UTF-8).
std::wstring wide(const std::string& text);

// The words (the program first) as one command line.
std::wstring command_line(const std::vector<std::string>& words);

// Whether a file stands at path (a folder does not count).
bool file_is_there(const std::wstring& path);

// The program of that name (with its .exe) in a folder of PATH, or empty.
std::string program_on_path(const std::string& name);

// The three handles a process starts with; each must be inheritable.
struct StandardHandles {
  HANDLE input = INVALID_HANDLE_VALUE;
  HANDLE output = INVALID_HANDLE_VALUE;
  HANDLE errors = INVALID_HANDLE_VALUE;
};

// Opens path as an inheritable handle: for reading, or created (emptied) for
// writing; INVALID_HANDLE_VALUE with the system's error when it cannot.
HANDLE open_inheritable(const std::string& path, bool for_writing);
// The null device, inheritable, for writing.
HANDLE open_null_device();

// Creates the process of words (the program an absolute path) in folder
// (empty: the tool's), inheriting the three handles alone, with the
// creation flags given; false with error (the system's words) when it
// cannot start.
bool start_process(const std::vector<std::string>& words, const std::string& folder,
                   const StandardHandles& handles, DWORD flags, PROCESS_INFORMATION* process,
                   std::string* error);

// The system's words for an error code, on one line.
std::string system_words(DWORD error);
