#include "testsets/judging/solution.h"

#include <filesystem>
#include <sstream>

#include "testsets/host/file.h"
#include "testsets/judging/solution_host.h"

namespace fs = std::filesystem;

namespace {

bool ends_with(const std::string& text, const std::string& end) {
  // The size test comes first because the subtraction would wrap around for a text shorter than
  // end.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The first lines of a file, for a compiler's errors.
std::string first_lines(const std::string& path, int count) {
  std::stringstream in(read_small_file(path));
  std::string line, lines;
  for (int k = 0; k < count && std::getline(in, line); ++k) lines += "\n  " + line;
  return lines;
}

bool compile(const std::string& source, const std::string& build_folder, Solution* solution,
             std::string* error) {
  std::string missing;
  const std::string compiler = find_compiler(&missing);
  if (compiler.empty()) {
    *error = source + ": " + missing + ", so a .cpp cannot be compiled";
    return false;
  }
  const std::string program = build_folder + "/" + compiled_program_name();
  const std::string errors = build_folder + "/compiler-errors.txt";
  // The program is named from the build folder, the compiler's own.
  const int status =
      run_to_end({compiler, "-O2", "-std=c++17", "-o", compiled_program_name(), source},
                 build_folder, {source}, errors);
  if (status != 0) {
    *error = source + ": g++ -O2 -std=c++17 failed:" + first_lines(errors, 10);
    return false;
  }
  const fs::perms runnable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec;
  std::error_code failure;
  fs::permissions(program, runnable, failure);
  solution->command = {program};
  solution->visible_files = {program};
  return true;
}

// A copy of the setter's file in the build folder, readable by anyone (the
// box's user too, whatever the file's own mode) and shown to the run
// read-only, which an edit of the original meanwhile does not reach.
bool copy_given(const std::string& file, const std::string& build_folder, bool runs,
                std::string* copy, std::string* error) {
  std::error_code failure;
  const fs::path folder = host_path(build_folder) / "given";
  const fs::path target = folder / host_path(file).filename();
  fs::create_directory(folder, failure);
  if (!failure)
    fs::copy_file(host_path(file), target, fs::copy_options::overwrite_existing, failure);
  // The tool's own user keeps the write, to remove the copy after (Windows
  // removes no read-only file); the box shows it read-only.
  const fs::perms readable = fs::perms::owner_read | fs::perms::owner_write |
                             fs::perms::group_read | fs::perms::others_read;
  const fs::perms runnable = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  if (!failure) fs::permissions(target, runs ? readable | runnable : readable, failure);
  if (failure) {
    *error = file + ": cannot be copied for the run: " + failure.message();
    return false;
  }
  *copy = target.string();
  return true;
}

}  // namespace

bool prepare_solution(const std::string& path, const std::string& build_folder, Solution* solution,
                      std::string* error) {
  std::error_code failure;
  const fs::path absolute = fs::absolute(host_path(path), failure);
  if (failure || !fs::is_regular_file(absolute, failure)) {
    *error = path + ": not a file" + (failure ? ": " + failure.message() : std::string());
    return false;
  }
  const std::string file = absolute.lexically_normal().string();
  if (ends_with(file, ".cpp") || ends_with(file, ".cc")) {
    return compile(file, build_folder, solution, error);
  }
  if (ends_with(file, ".py")) {
    std::string missing;
    solution->command = find_python(&missing);
    if (solution->command.empty()) {
      *error = path + ": " + missing;
      return false;
    }
    std::string copy;
    if (!copy_given(file, build_folder, false, &copy, error)) return false;
    solution->command.push_back(copy);
    solution->visible_files = {copy};
    return true;
  }
  std::string refused;
  if (!runs_as_it_is(file, &refused)) {
    *error = path + ": " + refused + " (nor a .cpp or .py source)";
    return false;
  }
  std::string copy;
  if (!copy_given(file, build_folder, true, &copy, error)) return false;
  solution->command = {copy};
  solution->visible_files = {copy};
  return true;
}
