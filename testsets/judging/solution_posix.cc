// The solution's host calls on POSIX: PATH searched for executables, the
// compiler started with posix_spawn and waited for through signals.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "testsets/host/process_wait.h"
#include "testsets/judging/solution.h"
#include "testsets/judging/solution_host.h"

// Finds g++ and python3 by walking PATH and runs the compiler as a child that inherits this
// process's environment. The full paths found here are what run_to_end needs, as it does no search
// of its own.
extern char** environ;

const char* const kSolutionKinds =
    "an executable, a .cpp source (compiled once with g++ -O2 -std=c++17) or a .py script "
    "(run with python3)";

namespace {

// The program of that name on PATH, or empty.
std::string on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  std::string folder;
  // Empty entries are skipped, though a shell reads them as the current folder: "/a::/b" tries
  // /a/g++, then /b/g++.
  while (std::getline(folders, folder, ':')) {
    const std::string candidate = folder + "/" + name;
    if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

}  // namespace

std::string find_compiler(std::string* missing) {
  const std::string compiler = on_path("g++");
  if (compiler.empty()) *missing = "g++ is not installed";
  return compiler;
}

std::vector<std::string> find_python(std::string* missing) {
  const std::string python = on_path("python3");
  if (python.empty()) {
    *missing = "python3 is not installed";
    return {};
  }
  return {python};
}

int run_to_end(const std::vector<std::string>& words, const std::string& errors_path) {
  std::vector<char*> argv;
  // The pointers borrow the strings of words, which outlive the spawn.
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, errors_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  // This must follow the opening of 1: both outputs then share one file offset, so neither
  // overwrites the other.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid;
  // posix_spawn takes argv[0] as a path and returns the error number instead of setting errno.
  const int failed = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return -1;
  int status = 0;
  wait_for_exit(pid, &status);
  // A compiler killed by a signal has no exit status and gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool runs_as_it_is(const std::string& file, std::string* refused) {
  // Directories can pass this test too, which is why prepare_solution checks for a regular file
  // first.
  if (::access(file.c_str(), X_OK) == 0) return true;
  *refused = "not executable";
  return false;
}

const char* compiled_program_name() { return "solution"; }
