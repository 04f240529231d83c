// Starting a process on Windows: one primitive that creates it with a given
// list of inherited handles (and no other handle of the tool's), in a given
// folder, with given flags, started again where the host failed it for a
// moment; and, for a program named by its words, those words joined into one
// command line quoted so that the C runtime's parser gives the same words
// back, PATH searched, and its three standard handles.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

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

// A process to create: what CreateProcessW is given.
struct ProcessStart {
  const wchar_t* program = nullptr;  // null: the command line's first word
  std::wstring line;                 // the command line
  const wchar_t* folder = nullptr;   // null: the tool's
  StandardHandles handles;
  // The handles inherited besides the three; null and invalid ones (here or
  // among the three) are left out, and each is named once.
  std::vector<HANDLE> others;
  DWORD flags = 0;
  // Where the host takes no handle list: false fails, true starts the
  // process inheriting every inheritable handle.
  bool without_list_allowed = false;
};

// Creates the process, CreateProcessW called again while start_again_after
// allows; false with GetLastError() the system's error when it cannot.
bool create_process(ProcessStart& start, PROCESS_INFORMATION* process);

// Creates the process of words (the program an absolute path) in folder
// (empty: the tool's), inheriting the three handles alone, with the
// creation flags given; false with error (the system's words) when it
// cannot start.
bool start_process(const std::vector<std::string>& words, const std::string& folder,
                   const StandardHandles& handles, DWORD flags, PROCESS_INFORMATION* process,
                   std::string* error);
