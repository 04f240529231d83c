/*
 * Turns a path into the words that start it and the files the sandbox must show. prepare_solution
 * makes the path absolute and chooses by its ending: C++ source goes through compile, a .py script
 * is put behind the interpreter's words, and a file with another ending must pass runs_as_it_is.
 * What depends on the host comes from solution_host.h.
 */
#include "testsets/judging/solution.h"

#include <filesystem>
#include <fstream>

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
  std::ifstream in(path);
  std::string line, lines;
  // The break goes before the line, so the text can follow "failed:" directly; a file that cannot
  // be opened gives an empty text.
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
  const int status = run_to_end({compiler, "-O2", "-std=c++17", "-o", program, source}, errors);
  // This also catches the -1 of a compiler that could not start.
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
  // A directory leaves failure clear, so its message carries no system error.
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
    solution->command.push_back(file);
    // The script is listed here but not its interpreter.
    solution->visible_files = {file};
    return true;
  }
  std::string refused;
  if (!runs_as_it_is(file, &refused)) {
    *error = path + ": " + refused + " (nor a .cpp or .py source)";
    return false;
  }
  solution->command = {file};
  solution->visible_files = {file};
  return true;
}
