// Every command of testsets stopped by a signal mid-run: the workers gone,
// every temporary removed, the destination as it was, one line, and the run
// ended by the signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/test_set.h"
#include "tests/support/file_contents.h"
#include "tests/support/generated_sets.h"
#include "tests/support/program_output.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Starts the tool as a process group of its own (its workers join it), with
// TMPDIR at tmp, standard output thrown away and standard error to err_path,
// and the three signals as a terminal's user would find them.
pid_t start_tool(const std::vector<std::string>& arguments, const fs::path& tmp,
                 const fs::path& err_path) {
  std::vector<std::string> words{PROGRAM_TESTSETS};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    for (const int caught : {SIGINT, SIGTERM, SIGHUP}) ::signal(caught, SIG_DFL);
    setenv("TMPDIR", tmp.c_str(), 1);
    const int nothing = open("/dev/null", O_RDWR);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(nothing, STDIN_FILENO);
    dup2(nothing, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// The names directly in folder.
std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// A signal in the middle of a run: the workers gone, every temporary
// removed, the folder as it was, one line, and the run ended by the signal.
TEST(InterruptedRun, ASignalMidRunLeavesEverythingAsItWas) {
  std::vector<std::string> answer_all_of_tea{"solve", "tea"};
  for (int round = 0; round < 10; ++round) {
    for (int test = 1; test <= kTestCount; ++test)
      answer_all_of_tea.push_back(generated_set("tea") / test_file_name("tea", "i", test));
  }
  answer_all_of_tea.insert(answer_all_of_tea.end(), {"--out", "OUT/answers"});
  struct Case {
    const char* what;
    std::vector<std::string> arguments;  // "OUT" stands for the folder
    int signal;
    bool to_group;  // as a terminal's Ctrl-C: the tool and its workers alike
  };
  const Case cases[] = {
      {"generate of all four", {"generate", "--out", "OUT"}, SIGINT, true},
      {"generate of all four, to the tool alone", {"generate", "--out", "OUT"}, SIGINT, false},
      {"archives", {"generate", "--zip", "--layout", "kattis", "--out", "OUT"}, SIGTERM, false},
      {"verify", {"verify", "--dir", "OUT"}, SIGHUP, true},
      {"summary with a chart", {"summary", "--svg", "OUT/chart.svg"}, SIGINT, true},
      {"solve into a file", answer_all_of_tea, SIGTERM, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder out, tmp, err;
    fs::create_directory(out / "wheel");
    write_file(out / "wheel" / "old.txt", "old\n");
    write_file(out / "tree.zip", "old\n");
    write_file(out / "answers", "old\n");
    write_file(out / "chart.svg", "old\n");
    const auto before = files_under(out.path());
    const auto names_before = names_in(out.path());
    std::vector<std::string> arguments = c.arguments;
    for (std::string& word : arguments) {
      if (word.rfind("OUT", 0) == 0) word.replace(0, 3, out.path().string());
    }
    const pid_t pid = start_tool(arguments, tmp.path(), err / "err");
    ASSERT_GT(pid, 0);
    // Underway: its first temporary is there, beside the destination or in TMPDIR.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (names_in(out.path()) == names_before && fs::is_empty(tmp.path()) &&
           std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(kill(c.to_group ? -pid : pid, c.signal), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status))
        << "the run ended before the signal, or with status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), c.signal);
    EXPECT_EQ(read_file(err / "err"),
              "testsets: stopped by SIG" + std::string(sigabbrev_np(c.signal)) + "\n");
    EXPECT_TRUE(files_under(out.path()) == before);
    EXPECT_TRUE(fs::is_empty(tmp.path()));
    // No worker of the run is left in its group.
    bool group_left = true;
    for (int wait = 0; wait < 1000 && group_left; ++wait) {
      group_left = kill(-pid, 0) == 0 || errno != ESRCH;
      if (group_left) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(group_left);
  }
}

// verify stopped by SIGTERM, to the tool alone, while a FIFO stands in a
// test's place: it ends at once, as the signal's own end, with nothing left
// in TMPDIR. The bound is far beyond a stop's time and far below a hang's.
TEST(InterruptedRun, VerifyEndsAtOnceOnSigtermLeavingNoTemporary) {
  TempFolder out, tmp, err;
  fs::copy(generated_set("tree"), out / "tree");
  // The largest test, among the first made and compared.
  fs::remove(out / "tree" / "tree.i72");
  ASSERT_EQ(::mkfifo((out / "tree" / "tree.i72").c_str(), 0644), 0);
  const pid_t pid = start_tool({"verify", "--dir", out.path().string()}, tmp.path(), err / "err");
  ASSERT_GT(pid, 0);
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (fs::is_empty(tmp.path()) && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  int status = 0;
  pid_t ended = 0;
  while ((ended = waitpid(pid, &status, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (ended == 0) {
    kill(-pid, SIGKILL);
    waitpid(pid, &status, 0);
    FAIL() << "verify was still running two seconds after SIGTERM";
  }
  ASSERT_EQ(ended, pid);
  ASSERT_TRUE(WIFSIGNALED(status))
      << "the run ended before the signal, or with status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_EQ(read_file(err / "err"), "testsets: stopped by SIGTERM\n");
  // The run's folder, with every test's files, is gone before it ends.
  EXPECT_TRUE(fs::is_empty(tmp.path())) << "a temporary was left in TMPDIR";
}

}  // namespace
