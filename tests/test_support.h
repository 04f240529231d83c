// Test helpers: fresh temporary folders, the built programs run as a user runs
// them, and files read back whole.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// A new empty folder under the system's temporary folder, removed again when
// the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const {
    return path_ / name;
  }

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

struct ProgramRun {
  int exit_status = -1;  // -1 when the program did not exit normally
  int signal = 0;        // the signal that ended it, if one did
  std::string standard_output;
};

struct RunOptions {
  // Words put before the program, e.g. {"setpriv", "--reuid=65534", ...}.
  std::vector<std::string> prefix;
  // Standard output goes to this file instead of being captured.
  std::string standard_output_path;
};

// Runs program in folder with no arguments and standard input from /dev/null.
ProgramRun run_program(const std::string& program,
                       const std::filesystem::path& folder,
                       const RunOptions& options = {});

// The words that run a program as an unprivileged user, for tests of refused
// access that root would not see.
std::vector<std::string> unprivileged_prefix();

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, std::string_view content);

// The lines of a file with CR LF ends, without their ends.
std::vector<std::string> read_lines(const std::filesystem::path& path);

// SHA-256 of bytes, as 64 lower-case hex digits.
std::string sha256_hex(std::string_view bytes);

// The program's standard output for a complete run.
std::string complete_run_output();
