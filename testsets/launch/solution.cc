#include "testsets/launch/solution.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <sstream>

#include "testsets/host/file.h"
#include "testsets/host/paths.h"
#include "testsets/launch/solution_host.h"

namespace {

bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The first lines of a file, for a compiler's errors: read up to 64 KiB,
// each line cut at 300 bytes.
std::string first_lines(const std::string& path, int count) {
  File file = File::open_to_read(path);
  std::string text(64 << 10, '\0');
  const ssize_t got = file.is_open() ? file.read(text.data(), text.size()) : 0;
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  std::stringstream in(text);
  std::string line, lines;
  for (int k = 0; k < count && std::getline(in, line); ++k)
    lines += "\n  " + (line.size() > 300 ? line.substr(0, 300) + "..." : line);
  return lines;
}

// A compiler of a language: its name on PATH and its flags.
struct Compiler {
  const char* name;
  std::vector<std::string> flags;         // before the output's name and the source
  std::vector<std::string> after_source;  // libraries, after the source
  const char* language;                   // "C++", for the message where it is missing
};

const Compiler kCxx{"g++", {"-O2", "-std=c++17"}, {}, "C++"};
const Compiler kC{"gcc", {"-O2", "-std=c17"}, {"-lm"}, "C"};

// The compiler's words as the messages show them: "g++ -O2 -std=c++17".
std::string compiler_words(const Compiler& compiler) {
  std::string words = compiler.name;
  for (const std::string& flag : compiler.flags) words += " " + flag;
  for (const std::string& flag : compiler.after_source) words += " " + flag;
  return words;
}

bool compile(const Compiler& with, const std::string& source, const std::string& build_folder,
             Solution* solution, std::string* error) {
  std::string missing;
  const std::string compiler = find_tool(with.name, &missing);
  if (compiler.empty()) {
    *error = source + ": " + missing + ", so a " + with.language + " source cannot be compiled";
    return false;
  }
  const std::string program = build_folder + "/" + compiled_program_name();
  const std::string errors = build_folder + "/compiler-errors.txt";
  // The program is named from the build folder, the compiler's own.
  std::vector<std::string> words{compiler};
  words.insert(words.end(), with.flags.begin(), with.flags.end());
  words.insert(words.end(), {"-o", compiled_program_name(), source});
  words.insert(words.end(), with.after_source.begin(), with.after_source.end());
  const int status = run_to_end(words, build_folder, {source}, errors);
  if (status != 0) {
    *error = source + ": " + compiler_words(with) + " failed:" + first_lines(errors, 10);
    return false;
  }
  set_mode(program, 0755);  // one it cannot run says so as it starts
  solution->command = {program};
  solution->visible_files = {program};
  return true;
}

// A .java source compiled with javac and its classes put in one jar (the
// box shows files alone), run with java by the class its file is named
// after (as a contest's Main.java).
bool compile_java(const std::string& source, const std::string& build_folder, Solution* solution,
                  std::string* error) {
  std::string missing;
  std::string tools[3];
  const char* const kNames[] = {"javac", "jar", "java"};
  for (int k = 0; k < 3 && missing.empty(); ++k) tools[k] = find_tool(kNames[k], &missing);
  const std::vector<std::string> environment =
      missing.empty() ? jvm_environment(&missing) : std::vector<std::string>();
  if (!missing.empty()) {
    *error = source + ": " + missing + ", so a Java source cannot be compiled and run";
    return false;
  }
  const std::string errors = build_folder + "/compiler-errors.txt";
  // The compilers' heaps bounded to fit their box's memory, not sized from the host's.
  std::vector<std::string> compile = environment;
  compile.insert(compile.end(), {tools[0], "-J-Xmx1g", "-J-XX:+UseSerialGC", "-encoding", "UTF-8",
                                 "-d", "classes", source});
  std::vector<std::string> pack = environment;
  pack.insert(pack.end(), {tools[1], "-J-Xmx1g", "-J-XX:+UseSerialGC", "--create", "--file",
                           "solution.jar", "-C", "classes", "."});
  if (run_to_end(compile, build_folder, {source}, errors) != 0) {
    *error = source + ": javac failed:" + first_lines(errors, 10);
    return false;
  }
  if (run_to_end(pack, build_folder, {}, errors) != 0) {
    *error = source + ": jar failed:" + first_lines(errors, 10);
    return false;
  }
  const std::string jar = build_folder + "/solution.jar";
  solution->command = environment;
  solution->jvm_word = static_cast<int>(environment.size());
  solution->command.insert(solution->command.end(),
                           {tools[2], "-cp", jar, host_path(source).stem().string()});
  solution->visible_files = {jar};
  return true;
}

bool ends_with_any(const std::string& file, std::initializer_list<const char*> ends) {
  for (const char* end : ends) {
    if (ends_with(file, end)) return true;
  }
  return false;
}

// A copy of the setter's file in the build folder, readable by anyone (the
// box's user too, whatever the file's own mode) and shown to the run
// read-only, which an edit of the original meanwhile does not reach.
bool copy_given(const std::string& file, const std::string& build_folder, bool runs,
                std::string* copy, std::string* error) {
  const std::string folder = (host_path(build_folder) / "given").string();
  const std::string target = (host_path(folder) / host_path(file).filename()).string();
  std::error_code failure = make_folder(folder);
  if (!failure) failure = copy_file(file, target, true);
  // The tool's own user keeps the write, to remove the copy after (Windows
  // removes no read-only file); the box shows it read-only.
  if (!failure) failure = set_mode(target, runs ? 0755 : 0644);
  if (failure) {
    *error = path_error(file, "cannot be copied for the run", failure);
    return false;
  }
  *copy = target;
  return true;
}

}  // namespace

bool prepare_solution(const std::string& path, const std::string& build_folder, Solution* solution,
                      std::string* error) {
  const std::string absolute = absolute_path(path);
  std::error_code failure;
  if (path_kind(absolute, &failure) != PathKind::kPlainFile) {
    *error = failure ? path_error(path, "not a file", failure)
                     : path_error(path, {}, std::string_view("not a file"));
    return false;
  }
  const std::string file = host_path(absolute).lexically_normal().string();
  if (ends_with_any(file, {".cpp", ".cc", ".cxx", ".C"}))
    return compile(kCxx, file, build_folder, solution, error);
  if (ends_with(file, ".c")) return compile(kC, file, build_folder, solution, error);
  if (ends_with(file, ".java")) return compile_java(file, build_folder, solution, error);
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
    *error = path + ": " + refused + " (nor a .c, .cpp, .cc, .cxx, .C, .py or .java source)";
    return false;
  }
  std::string copy;
  if (!copy_given(file, build_folder, true, &copy, error)) return false;
  solution->command = {copy};
  solution->visible_files = {copy};
  return true;
}

std::vector<std::string> command_under(const Solution& solution, Limits* limits) {
  if (solution.jvm_word < 0) return solution.command;
  // The heap at half the limit and every Java thread's stack at an eighth
  // (the main thread's holds a deep recursion), the rest left to the
  // machine's own code and data; its code cache and class space bounded,
  // since their defaults reserve a gibibyte and more.
  const std::uint64_t mib = std::max<std::uint64_t>(limits->memory_bytes >> 20, 16);
  const std::uint64_t stack_mib = std::max<std::uint64_t>(mib / 8, 1);
  // What it reserves and never touches: its own code and modules' image,
  // C heaps, and a stack for each of its own threads.
  limits->address_slack_bytes = (512 + 8 * stack_mib) << 20;
  const auto bounds_at = solution.command.begin() + solution.jvm_word + 1;
  std::vector<std::string> words{solution.command.begin(), bounds_at};
  words.insert(words.end(), {"-Xmx" + std::to_string(mib / 2) + "m",
                             "-Xss" + std::to_string(stack_mib) + "m", "-XX:+UseSerialGC",
                             "-XX:ReservedCodeCacheSize=64m", "-XX:CompressedClassSpaceSize=64m"});
  words.insert(words.end(), bounds_at, solution.command.end());
  return words;
}
