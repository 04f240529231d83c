// Test helpers: fresh temporary folders, the built programs run as a user runs
// them (once per end-to-end suite), files read back whole, and the generators
// and solvers driven in-process on files of their own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/random_source.h"

// A new empty folder under the system's temporary folder, removed again when
// the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Changes the working folder for the life of the object (the solvers work in
// the current folder).
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::filesystem::path& folder);
  ~WorkingFolder();

 private:
  std::filesystem::path previous_;
};

// A built program by its name and the path the tests run it by; PrintTo
// names the case in parameterised tests' names and messages.
struct Program {
  const char* name;
  const char* path;
};
inline void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

struct ProgramRun {
  int exit_status = -1;  // -1 when the program did not exit normally
  int signal = 0;        // the signal that ended it, if one did
  std::string standard_output;
  std::string standard_error;
};

struct RunOptions {
  // Words put before the program, e.g. {"setpriv", "--reuid=65534", ...}.
  std::vector<std::string> prefix;
  // Standard output goes to this file instead of being captured.
  std::string standard_output_path;
};

// Runs program in folder with no arguments and standard input from /dev/null.
ProgramRun run_program(const std::string& program, const std::filesystem::path& folder,
                       const RunOptions& options = {});
// The same for a command's words: the program and its arguments.
ProgramRun run_command(const std::vector<std::string>& command, const std::filesystem::path& folder,
                       const RunOptions& options = {});

// The words that run a program as an unprivileged user, for tests of refused
// access that root would not see.
std::vector<std::string> unprivileged_prefix();

// The code of a run-time error report that ends a program's output, or -1
// where none does; report_start is where it starts. The report is "Runtime
// error N at 0x" and eight hex digits, then one or more calling-chain lines
// "  0x" and eight hex digits, then an empty line, all with CR LF.
int reported_code(const std::string& output, std::size_t& report_start);

// The progress shown before a failure in test `test`: the finished tests'
// marks and the failing test's "-".
std::string progress_before_failure_in(int test);

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, std::string_view content);

// The lines of text with CR LF ends, without their ends.
std::vector<std::string> split_lines(std::string_view text);
// The lines of a file with CR LF ends, without their ends.
std::vector<std::string> read_lines(const std::filesystem::path& path);

// Whether a test's input lines are its count line and count instance lines,
// and its answer lines count answers.
::testing::AssertionResult holds_instances(const std::vector<std::string>& input,
                                           const std::vector<std::string>& answers, int count);

// The name of one of a program's files: "<program>.<kind><NN>", e.g.
// "wheel.i07" for the input file of test 7.
std::string test_file_name(std::string_view program, std::string_view kind, int test);

// One whole run of a built program, in a fresh temporary folder that goes
// with the object.
class WholeRun {
 public:
  // program is the name the files start with, path the built program.
  WholeRun(std::string_view program, std::string path);
  const ProgramRun& run() const { return run_; }
  std::string name(std::string_view kind, int test) const {
    return test_file_name(program_, kind, test);
  }
  std::filesystem::path file(std::string_view kind, int test) const {
    return folder_ / name(kind, test);
  }
  // Runs the program again in another folder, over stale files of the same
  // names, and checks that every file comes out as in this run.
  void expect_second_run_writes_the_same_files() const;

 private:
  std::string program_;
  std::string path_;
  TempFolder folder_;
  ProgramRun run_;
};

// The fixture of a program's end-to-end suite: the program runs once for the
// whole suite, and its tests look at that run. Suite names the program in
// two static members, e.g.
//   class TeaSet : public WholeRunSuite<TeaSet> {
//    public:
//     static constexpr const char* kProgram = "tea";
//     static constexpr const char* kProgramPath = PROGRAM_TEA;
//   };
template <typename Suite>
class WholeRunSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { whole_run_ = new WholeRun(Suite::kProgram, Suite::kProgramPath); }
  static void TearDownTestSuite() {
    delete whole_run_;
    whole_run_ = nullptr;
  }
  static const WholeRun& whole_run() { return *whole_run_; }
  static const ProgramRun& run() { return whole_run_->run(); }
  static std::string name(std::string_view kind, int test) { return whole_run_->name(kind, test); }
  static std::filesystem::path file(std::string_view kind, int test) {
    return whole_run_->file(kind, test);
  }

 private:
  static inline WholeRun* whole_run_ = nullptr;
};

// Writes content as program's input file of test in a fresh folder, answers
// it there with solve (given the file's suffix, ".i07" and so on) and returns
// the answer file.
std::string answer_in_fresh_folder(std::string_view program, int test,
                                   void (*solve)(std::string_view test_suffix),
                                   const std::string& content);

// How many draws were made since rand_seed was set to seed, given the value
// the draw after them returned.
long draws_since(Extended next_value, std::uint32_t seed);

struct WrittenInput {
  std::string text;
  std::vector<std::string> lines;  // text split at its CR LF ends
  long draws;
};

// Sets rand_seed to seed and runs write, which writes into test_input_file,
// on a fresh file; returns what it wrote and how many draws it made.
WrittenInput write_from_seed(std::uint32_t seed, const std::function<void()>& write);

// A list of "name hash" lines (lines starting with # left out), by name.
std::map<std::string, std::string> read_hash_list(const std::filesystem::path& path);

// SHA-256 of bytes, as 64 lower-case hex digits.
std::string sha256_hex(std::string_view bytes);

// The program's standard output for a complete run.
std::string complete_run_output();
