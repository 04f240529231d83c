// Faults as a user meets them: each built program is run in a fresh folder
// with one thing about its surroundings broken (a read-only folder, a full
// disk, a name taken by a folder, standard output that cannot be written, a
// folder full of older files), and its files, standard output and exit status
// are looked at. Every run goes under a time limit, so a hang fails too.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/test_set.h"
#include "tests/support/file_contents.h"
#include "tests/support/program_output.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

const Program kPrograms[] = {
#ifdef PROGRAM_WHEEL
    {"wheel", PROGRAM_WHEEL},
#endif
#ifdef PROGRAM_KESTRIN
    {"kestrin", PROGRAM_KESTRIN},
#endif
#ifdef PROGRAM_TREE
    {"tree", PROGRAM_TREE},
#endif
#ifdef PROGRAM_TEA
    {"tea", PROGRAM_TEA},
#endif
};

// Long enough for a whole run under the sanitizers; a run that takes longer
// has hung.
const char* const kTimeLimit = "600";
constexpr int kTimedOut = 124;  // the exit status timeout gives

std::string file_name(const Program& program, char kind, int test) {
  char name[32];
  std::snprintf(name, sizeof name, "%s.%c%02d", program.name, kind, test);
  return name;
}

// The names of the 144 files of a run.
std::vector<std::string> run_file_names(const Program& program) {
  std::vector<std::string> names;
  for (int test = 1; test <= kTestCount; ++test) {
    names.push_back(file_name(program, 'i', test));
    names.push_back(file_name(program, 'o', test));
  }
  return names;
}

// Every entry of a folder (files and folders) with its content; a folder's
// content is "<folder>".
std::map<std::string, std::string> folder_contents(const fs::path& folder) {
  std::map<std::string, std::string> contents;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(entry.path(), folder).string();
    contents[name] = entry.is_directory() ? "<folder>" : read_file(entry.path());
  }
  return contents;
}

class FaultRun : public ::testing::TestWithParam<Program> {
 protected:
  const Program& program() const { return GetParam(); }

  ProgramRun run_in(const fs::path& folder, RunOptions options = {}) const {
    options.prefix.insert(options.prefix.begin(), {"timeout", kTimeLimit});
    return run_program(program().path, folder, options);
  }

  // A clean run's files, to hold a faulty run's files against.
  void run_cleanly(const TempFolder& folder) const {
    const ProgramRun run = run_in(folder.path());
    ASSERT_EQ(run.exit_status, 0) << run.standard_output;
  }

  // The files of tests 1 and 2 are those of a clean run, and no file of a
  // later test than 3 was written.
  void expect_first_two_tests_intact(const TempFolder& folder) const {
    TempFolder clean;
    run_cleanly(clean);
    for (int test = 1; test <= 2; ++test) {
      for (char kind : {'i', 'o'}) {
        const std::string name = file_name(program(), kind, test);
        EXPECT_EQ(read_file(folder / name), read_file(clean / name)) << name;
      }
    }
    EXPECT_FALSE(fs::exists(folder / file_name(program(), 'i', 4)));
  }
};

TEST_P(FaultRun, ReadOnlyFolderStopsWithCode5AndWritesNothing) {
  TempFolder folder;
  fs::permissions(folder.path(), fs::perms::all);  // the unprivileged user may enter
  const fs::path out = folder / "out";
  fs::create_directory(out);
  fs::permissions(out, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  RunOptions options;
  // Root writes into read-only folders; the test runs the program as a user
  // who cannot.
  if (::geteuid() == 0) options.prefix = unprivileged_prefix();
  const ProgramRun run = run_in(out, options);
  std::size_t start = 0;
  EXPECT_EQ(reported_code(run.standard_output, start), 5) << run.standard_output;
  EXPECT_EQ(run.standard_output.substr(0, start), progress_before_failure_in(1));
  EXPECT_EQ(run.exit_status, 5);
  EXPECT_TRUE(fs::is_empty(out));
}

TEST_P(FaultRun, FullDiskWhileATestInputFileIsWrittenStopsWithCode101) {
  TempFolder folder;
  fs::create_symlink("/dev/full", folder / file_name(program(), 'i', 3));
  const ProgramRun run = run_in(folder.path());
  std::size_t start = 0;
  EXPECT_EQ(reported_code(run.standard_output, start), 101) << run.standard_output;
  EXPECT_EQ(run.standard_output.substr(0, start), progress_before_failure_in(3));
  EXPECT_EQ(run.exit_status, 101);
  EXPECT_FALSE(fs::exists(folder / file_name(program(), 'o', 3)));
  expect_first_two_tests_intact(folder);
}

TEST_P(FaultRun, FolderInPlaceOfAnAnswerFileStopsWithCode5) {
  TempFolder folder;
  fs::create_directory(folder / file_name(program(), 'o', 3));
  const ProgramRun run = run_in(folder.path());
  std::size_t start = 0;
  EXPECT_EQ(reported_code(run.standard_output, start), 5) << run.standard_output;
  EXPECT_EQ(run.standard_output.substr(0, start), progress_before_failure_in(3));
  EXPECT_EQ(run.exit_status, 5);
  expect_first_two_tests_intact(folder);
}

// Standard output is written out only at the end (it is no terminal), so
// the failure comes after the last file; it must still fail the run.
TEST_P(FaultRun, StandardOutputOnAFullDeviceFailsTheRun) {
  TempFolder folder;
  RunOptions options;
  options.standard_output_path = "/dev/full";
  const ProgramRun run = run_in(folder.path(), options);
  EXPECT_EQ(run.exit_status, 101);
  EXPECT_EQ(run.signal, 0);
  EXPECT_TRUE(fs::exists(folder / file_name(program(), 'o', kTestCount)));
}

// Runs the program with standard output a pipe whose reader is gone before
// the program starts; returns the exit status, or -1 after a signal.
int run_into_closed_pipe(const std::string& program, const fs::path& folder) {
  int ends[2];
  if (::pipe(ends) != 0) return -2;
  ::close(ends[0]);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(ends[1], STDOUT_FILENO);
    ::close(ends[1]);
    const int input = ::open("/dev/null", O_RDONLY);
    ::dup2(input, STDIN_FILENO);
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    ::execlp("timeout", "timeout", kTimeLimit, program.c_str(), nullptr);
    ::_exit(127);
  }
  ::close(ends[1]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The reader that went away shows as a failed write: a run-time error, not
// a signal and not a report of success.
TEST_P(FaultRun, ClosedPipeAsStandardOutputFailsTheRun) {
  TempFolder folder;
  // A broken pipe is none of the mapped errors, so its number is its code.
  EXPECT_EQ(run_into_closed_pipe(program().path, folder.path()), EPIPE);
}

// The shell's own way to lose the reader: head leaves after one byte. The
// program either had its output taken before that or fails the write; it
// never hangs and is never killed by the signal.
TEST_P(FaultRun, PipeIntoHeadEndsPromptly) {
  TempFolder folder;
  RunOptions options;
  options.prefix = {
      "bash", "-c",
      std::string("timeout ") + kTimeLimit + " \"$0\" | head -c 1; echo \" ${PIPESTATUS[0]}\""};
  const ProgramRun run = run_program(program().path, folder.path(), options);
  ASSERT_EQ(run.exit_status, 0);
  ASSERT_EQ(run.standard_output.substr(0, 2), "- ") << run.standard_output;
  const int status = std::stoi(run.standard_output.substr(2));
  EXPECT_TRUE(status == 0 || status == EPIPE) << status;
}

// A folder holding an earlier run's files (some of them changed since, one
// longer than it should be) and files of other names: the run writes its 144
// files to the same bytes as a run in an empty folder and leaves every other
// entry as it was.
TEST_P(FaultRun, RunOverEarlierFilesRewritesItsOwnAndKeepsOthers) {
  TempFolder clean;
  run_cleanly(clean);
  TempFolder folder;
  for (const std::string& name : run_file_names(program())) {
    fs::copy_file(clean / name, folder / name);
  }
  const std::string name = program().name;
  write_file(folder / file_name(program(), 'i', 1), "1\r\n");
  write_file(folder / file_name(program(), 'o', 2),
             read_file(clean / file_name(program(), 'o', 2)) + "YES\r\nstale\r\n");
  write_file(folder / file_name(program(), 'i', kTestCount), "");
  const std::map<std::string, std::string> others = {
      {"notes.txt", "keep me\r\n"},   {name + ".i73", "7\r\n"},
      {name + ".o00", "NO\r\n"},      {name + ".i1", "1\r\n"},
      {name + ".i01.bak", "old\r\n"}, {name + ".I01", "upper\r\n"},
      {"other.i01", "2\r\n"},         {"sub/" + name + ".i01", "in a folder\r\n"},
  };
  fs::create_directory(folder / "sub");
  for (const auto& [other, content] : others) write_file(folder / other, content);

  const ProgramRun run = run_in(folder.path());
  EXPECT_EQ(run.exit_status, 0) << run.standard_output;
  EXPECT_EQ(run.standard_output, complete_run_output());
  std::map<std::string, std::string> expected = folder_contents(clean.path());
  expected.insert(others.begin(), others.end());
  expected["sub"] = "<folder>";
  const std::map<std::string, std::string> found = folder_contents(folder.path());
  EXPECT_EQ(found.size(), expected.size());
  for (const auto& [entry, content] : expected) {
    const auto it = found.find(entry);
    ASSERT_NE(it, found.end()) << entry;
    EXPECT_TRUE(it->second == content) << entry << " differs";
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, FaultRun, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<Program>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
