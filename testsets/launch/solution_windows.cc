// The solution's host calls on Windows: PATH searched for g++.exe and
// python.exe (or the py launcher), the compiler started with CreateProcessW
// and waited for, and a file runs as it is when it is an .exe.
#include <windows.h>

#include "testsets/host/process_start_windows.h"
#include "testsets/launch/solution.h"
#include "testsets/launch/solution_host.h"

// Tools are looked up by name on PATH, and a compiler runs as an ordinary child process with no
// box around it, so run_to_end ignores the visible files it is given. Failures come back as an
// empty result with a few words in missing or refused, or as -1 from run_to_end.
const char* const kSolutionKinds =
    "an executable (.exe); a C source, .c (compiled once with gcc -O2 -std=c17 -lm, gcc on "
    "PATH); a C++ source, .cpp .cc .cxx .C (g++ -O2 -std=c++17, g++ on PATH); a .py script (run "
    "with python or py, on PATH); a .java source (javac, then java, on PATH)";

namespace {

// Only text is folded to lower case, so end must be given in lower case: "A.EXE" matches ".exe",
// but nothing ending in letters matches ".EXE".
bool ends_with_any_case(const std::string& text, const std::string& end) {
  if (text.size() < end.size()) return false;
  for (std::size_t k = 0; k < end.size(); ++k) {
    const char c = text[text.size() - end.size() + k];
    if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != end[k]) return false;
  }
  return true;
}

}  // namespace

std::string find_tool(const std::string& name, std::string* missing) {
  const std::string tool = program_on_path(name);
  if (tool.empty()) *missing = name + " is not on PATH";
  return tool;
}

// Empty here is no failure: compile_java judges by missing, which stays unset, and jvm_word
// becomes 0, java being the command's first word.
std::vector<std::string> jvm_environment(std::string*) { return {}; }

std::vector<std::string> find_python(std::string* missing) {
  const std::string python = program_on_path("python");
  if (!python.empty()) return {python};
  const std::string launcher = program_on_path("py");
  if (!launcher.empty()) return {launcher, "-3"};
  *missing = "neither python nor py is on PATH";
  return {};
}

int run_to_end(const std::vector<std::string>& words, const std::string& folder,
               const std::vector<std::string>&, const std::string& errors_path) {
  StandardHandles handles;
  handles.input = open_null_device();
  handles.output = open_inheritable(errors_path, true);
  // Both outputs share one handle, so the loop below closes it once, through output.
  handles.errors = handles.output;
  PROCESS_INFORMATION process{};
  std::string error;
  const bool started = handles.input != INVALID_HANDLE_VALUE &&
                       handles.output != INVALID_HANDLE_VALUE &&
                       start_process(words, folder, handles, CREATE_NO_WINDOW, &process, &error);
  for (HANDLE handle : {handles.input, handles.output}) {
    if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
  }
  if (!started) return -1;
  ::CloseHandle(process.hThread);
  DWORD code = 1;
  const bool ended = ::WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 &&
                     ::GetExitCodeProcess(process.hProcess, &code);
  ::CloseHandle(process.hProcess);
  // A crash's code, such as 0xC0000005, is above 0xFF and gives -1, while an ordinary exit of 1
  // stays 1.
  return ended && code <= 0xFF ? static_cast<int>(code) : -1;
}

bool runs_as_it_is(const std::string& file, std::string* refused) {
  if (ends_with_any_case(file, ".exe")) return true;
  *refused = "not a program (an .exe)";
  return false;
}

// Serves as both the -o word and the path later run, so the two agree.
const char* compiled_program_name() { return "solution.exe"; }
