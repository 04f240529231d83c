#include "testsets/judging/solution.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "testsets/host/process_wait.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The program of that name on PATH, or empty.
std::string on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const std::string candidate = folder + "/" + name;
    if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// The first lines of a file, for a compiler's errors.
std::string first_lines(const std::string& path, int count) {
  std::ifstream in(path);
  std::string line, lines;
  for (int k = 0; k < count && std::getline(in, line); ++k) lines += "\n  " + line;
  return lines;
}

// Runs words with standard error to errors_path; its exit status, or -1.
int run_and_wait(const std::vector<std::string>& words, const std::string& errors_path) {
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, errors_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid;
  const int failed = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return -1;
  int status = 0;
  wait_for_exit(pid, &status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool compile(const std::string& source, const std::string& build_folder, Solution* solution,
             std::string* error) {
  const std::string compiler = on_path("g++");
  if (compiler.empty()) {
    *error = source + ": g++ is not installed, so a .cpp cannot be compiled";
    return false;
  }
  const std::string program = build_folder + "/solution";
  const std::string errors = build_folder + "/compiler-errors.txt";
  const int status = run_and_wait({compiler, "-O2", "-std=c++17", "-o", program, source}, errors);
  if (status != 0) {
    *error = source + ": g++ -O2 -std=c++17 failed:" + first_lines(errors, 10);
    return false;
  }
  solution->command = {program};
  solution->visible_files = {program};
  return true;
}

}  // namespace

bool prepare_solution(const std::string& path, const std::string& build_folder, Solution* solution,
                      std::string* error) {
  std::error_code failure;
  const fs::path absolute = fs::absolute(path, failure);
  if (failure || !fs::is_regular_file(absolute, failure)) {
    *error = path + ": not a file" + (failure ? ": " + failure.message() : std::string());
    return false;
  }
  const std::string file = absolute.lexically_normal().string();
  if (ends_with(file, ".cpp") || ends_with(file, ".cc")) {
    return compile(file, build_folder, solution, error);
  }
  if (ends_with(file, ".py")) {
    const std::string python = on_path("python3");
    if (python.empty()) {
      *error = path + ": python3 is not installed";
      return false;
    }
    solution->command = {python, file};
    solution->visible_files = {file};
    return true;
  }
  if (::access(file.c_str(), X_OK) != 0) {
    *error = path + ": not executable (nor a .cpp or .py source)";
    return false;
  }
  solution->command = {file};
  solution->visible_files = {file};
  return true;
}
