// testsets run: the built tool judging tiny solutions of every kind on the
// programs' tests, and the launcher's verdicts with and without the sandbox
// and the cgroup.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/file_contents.h"
#include "tests/support/program_run.h"
#include "tests/support/solutions.h"
#include "tests/support/talking_run.h"
#include "tests/support/temp_folder.h"
#include "testsets/judging/judge.h"
#include "testsets/launch/launch.h"
#include "testsets/launch/solution.h"

namespace fs = std::filesystem;

namespace {

// Whether a process of this machine has text in its command line.
// Whether a process's command line holds text (and, where given, also):
// the interpreter's name with a script's tells the solution from the tool,
// whose own words name the script too.
bool process_naming(const std::string& text, const std::string& also = "") {
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    // A process may end while it is read: its line is then empty.
    std::string line;
    const int file = ::open((entry.path() / "cmdline").c_str(), O_RDONLY | O_CLOEXEC);
    char block[4096];
    for (ssize_t got; file >= 0 && (got = ::read(file, block, sizeof block)) > 0;)
      line.append(block, static_cast<std::size_t>(got));
    if (file >= 0) ::close(file);
    if (line.find(text) != std::string::npos && line.find(also) != std::string::npos) return true;
  }
  return false;
}

// The in-process runs start their solutions from the launcher, as the tool
// does, from the first probe of the host's isolation on.
const bool launcher_named = ::setenv("TESTSETS_LAUNCHER", TESTSETS_LAUNCHER_PATH, 1) == 0;

// Whether no process names text within a second: a process killed is gone
// once the kernel has torn it down, which a loaded machine may take a moment
// to finish after the tool has ended.
bool gone_soon(const std::string& text) {
  for (int wait = 0; wait < 200 && process_naming(text); ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Asked once more, since the loop also ends when its 200 waits of 5 ms run out, and the last of
  // them may have been enough.
  return !process_naming(text);
}

TEST(RunCommand, RightSolutionsAreAcceptedOnEveryTest) {
  TempFolder folder;
  for (const char* program : {"wheel", "kestrin", "tree", "tea"}) {
    SCOPED_TRACE(program);
    std::string skip_reason;
    const std::string right = reference_solution(program, &skip_reason);
    if (right.empty()) GTEST_SKIP() << skip_reason;
    const ProgramRun run = run_tool({"run", program, right, "--tests", "1,2,72"}, folder.path());
    EXPECT_EQ(run.exit_status, 0) << run.standard_error;
    const std::vector<std::string> lines = split_lines(run.standard_output);
    ASSERT_NE(run.standard_output.find("\ntest 1: AC"), std::string::npos) << run.standard_output;
    EXPECT_NE(run.standard_output.find("\ntest 72: AC"), std::string::npos);
    EXPECT_NE(run.standard_output.find("\nAC 3/3; slowest "), std::string::npos);
  }
}

// The problem's own solutions, as a judge builds them for the tool's host:
// the accepted one passes every test asked for, and each wrong one is judged
// wrong on them, with a non-zero exit.
TEST(RunCommand, JudgesTheProblemsOwnAcceptedAndWrongSolutions) {
  TempFolder folder;
  std::string skip_reason;
  const std::string accepted = tea_judge_solution("accepted", &skip_reason);
  if (accepted.empty()) GTEST_SKIP() << skip_reason;
  const ProgramRun right = run_tool({"run", "tea", accepted, "--tests", "1-4"}, folder.path());
  EXPECT_EQ(right.exit_status, 0) << right.standard_output << right.standard_error;
  EXPECT_NE(right.standard_output.find("\nAC 4/4; slowest "), std::string::npos)
      << right.standard_output;
  for (const char* wrong : {"wrong_even_sum", "wrong_sum_is_2n"}) {
    const ProgramRun run = run_tool(
        {"run", "tea", tea_judge_solution(wrong, &skip_reason), "--tests", "1-4"}, folder.path());
    EXPECT_EQ(run.exit_status, 1) << wrong << run.standard_error;
    EXPECT_NE(run.standard_output.find("\nAC 0/4, WA 4: tests 1-4; slowest "), std::string::npos)
        << wrong << run.standard_output;
  }
}

#ifdef WINDOWS_FAULT_DIR
// The Windows tool under Wine, on solutions built for Windows: a crash named
// in Windows' words, the clock's stop, a process left behind ended with the
// run, and no temporary of the tool's left after any of them.
TEST(RunCommand, WindowsFaultsGetTheirVerdictsAndLeaveNoTemporary) {
  TempFolder folder;
  const fs::path temporary = folder / "tmp";
  fs::create_directory(temporary);
  const struct {
    const char* solution;
    const char* seconds;
    const char* line;
    const char* detail;
  } kCases[] = {
      {"fault_crashing", "5", "test 1: RTE ", ": access violation (0xC0000005)\n"},
      {"fault_sleeping", "0.3", "test 1: TLE ", ": wall clock "},
      {"orphaning", "5", "test 1: WA ", ": instance 1: expected NO, found "},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.solution);
    RunOptions options;
    options.prefix = {"env", "TMPDIR=" + temporary.string()};
    const ProgramRun run =
        run_command({PROGRAM_TESTSETS, "run", "tea",
                     std::string(WINDOWS_FAULT_DIR) + "/" + test_case.solution + ".exe", "--tests",
                     "1", "--time-limit", test_case.seconds},
                    folder.path(), options);
    EXPECT_EQ(run.exit_status, 1) << run.standard_error;
    EXPECT_NE(run.standard_output.find(std::string("\n") + test_case.line), std::string::npos)
        << run.standard_output;
    EXPECT_NE(run.standard_output.find(test_case.detail), std::string::npos) << run.standard_output;
    // Wine keeps its server's folder in TMPDIR too.
    for (const fs::directory_entry& entry : fs::directory_iterator(temporary))
      EXPECT_EQ(entry.path().filename().string().rfind("wine-", 0), 0u) << entry.path();
  }
}
#endif

TEST(RunCommand, AnswersAreComparedTokenByTokenInAnyCase) {
  TempFolder folder;
  // kRightTea writes its answers in lower case on one line, three spaces apart, where the
  // reference answers are upper case. A comparison by bytes or by lines would judge it wrong.
  const fs::path right = write_solution(folder / "right.py", kRightTea);
  const ProgramRun run = run_tool({"run", "tea", right.string(), "--tests", "1-3"}, folder.path());
  EXPECT_EQ(run.exit_status, 0) << run.standard_output << run.standard_error;
  EXPECT_NE(run.standard_output.find("AC 3/3"), std::string::npos);
}

TEST(RunCommand, WrongAnswerNamesTheTestAndTheInstance) {
  TempFolder folder;
  const fs::path yes = write_solution(folder / "yes.py", kAlwaysYes);
  for (const char* format : {"text", "json"}) {
    const ProgramRun run =
        run_tool({"run", "tea", yes.string(), "--tests", "1,2", "--format", format}, folder.path());
    EXPECT_EQ(run.exit_status, 1);
    const std::string& out = run.standard_output;
    if (std::string(format) == "text") {
      EXPECT_NE(out.find("\ntest 1: WA "), std::string::npos) << out;
      EXPECT_NE(out.find(": instance 1: expected NO, found YES\n"), std::string::npos) << out;
      EXPECT_NE(out.find("\nAC 0/2, WA 2: tests 1, 2; slowest "), std::string::npos) << out;
    } else {
      EXPECT_NE(out.find(R"("test": 2, "verdict": "WA")"), std::string::npos) << out;
      EXPECT_NE(out.find(R"("by_verdict": {"WA": [1, 2]})"), std::string::npos) << out;
    }
  }
}

TEST(RunCommand, SleepingSolutionIsStoppedAndGone) {
  TempFolder folder;
  const fs::path sleeper = write_solution(folder / "sleeper-of-run-test.py", kSleeping);
  const ProgramRun run = run_tool(
      {"run", "tea", sleeper.string(), "--tests", "1", "--time-limit", "0.3"}, folder.path());
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.standard_output.find("test 1: TLE"), std::string::npos) << run.standard_output;
  EXPECT_TRUE(gone_soon("sleeper-of-run-test.py"));
}

TEST(RunCommand, ChildThatOutlivesTheSolutionIsKilled) {
  TempFolder folder;
  const fs::path parent = write_solution(
      folder / "orphaning-parent-of-run-test.sh",
      "#!/bin/sh\n[ \"$1\" = child ] && while :; do sleep 1; done\n\"$0\" child &\necho YES\n",
      true);
  const ProgramRun run = run_tool({"run", "tea", parent.string(), "--tests", "1"}, folder.path());
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.standard_output.find("test 1: WA"), std::string::npos) << run.standard_output;
  EXPECT_TRUE(gone_soon("orphaning-parent-of-run-test.sh"));
}

// The solution's box shows its own file alone, not the folder it stands
// in: a script that runs another beside it finds nothing there.
TEST(RunCommand, TheFilesBesideTheSolutionAreOutOfSight) {
  if (!host_isolation().sandbox)
    GTEST_SKIP() << "no sandbox here: " << host_isolation().sandbox_note;
  TempFolder folder;
  write_solution(folder / "helper.sh", "#!/bin/sh\necho YES\n", true);
  const fs::path caller = write_solution(
      folder / "caller.sh", "#!/bin/sh\nexec /bin/sh \"$(dirname \"$0\")/helper.sh\"\n", true);
  const ProgramRun run = run_tool({"run", "tea", caller.string(), "--tests", "1"}, folder.path());
  EXPECT_NE(run.standard_output.find("test 1: RTE"), std::string::npos) << run.standard_output;
}

TEST(RunCommand, WritesOutsideTheScratchFolderReachNothing) {
  if (!host_isolation().sandbox)
    GTEST_SKIP() << "no sandbox here: " << host_isolation().sandbox_note;
  TempFolder folder;
  const fs::path outside = folder / "written-from-inside";
  // The first two writes may fail, since the shell goes on to the next line after a failed
  // redirection of echo. The third must succeed: its status is the script's, so a scratch folder
  // that cannot be written would give a run-time error and not WA.
  const fs::path writer = write_solution(folder / "writer.sh",
                                         "#!/bin/sh\necho x > " + outside.string() +
                                             "\necho x > $HOME/written-from-inside-run\n" +
                                             "echo x > scratch-file && echo YES\n",
                                         true);
  const ProgramRun run = run_tool({"run", "tea", writer.string(), "--tests", "1"}, folder.path());
  EXPECT_NE(run.standard_output.find("test 1: WA"), std::string::npos) << run.standard_output;
  EXPECT_FALSE(fs::exists(outside));
  const char* home = std::getenv("HOME");
  if (home != nullptr) {
    EXPECT_FALSE(fs::exists(fs::path(home) / "written-from-inside-run"));
  }
}

TEST(RunCommand, TheTestsAndTheirAnswersAreOutOfTheSolutionsSight) {
  if (!host_isolation().sandbox)
    GTEST_SKIP() << "no sandbox here: " << host_isolation().sandbox_note;
  // The tool's temporary folder outside /tmp too, where the sandbox's own
  // /tmp would not hide it.
  const fs::path temporary = fs::absolute("run-test-tmpdir");
  fs::create_directories(temporary);
  TempFolder folder;
  // Every folder in its view but the system's own /usr and the kernel's
  // /proc and /sys, whose walk alone outlasts a time limit on a loaded host.
  const fs::path looker = write_solution(
      folder / "looker.sh",
      "#!/bin/sh\nfind / \\( -path /usr -o -path /proc -o -path /sys \\) -prune -o "
      "\\( -name 'tea.[io]01' -o -name 'scratch.*.out' \\) -print 2>/dev/null | wc -l; true\n",
      true);
  const ProgramRun run =
      run_command({"/usr/bin/env", "TMPDIR=" + temporary.string(), PROGRAM_TESTSETS, "run", "tea",
                   looker.string(), "--tests", "1", "--time-limit", "30"},
                  folder.path());
  EXPECT_NE(run.standard_output.find("test 1: WA"), std::string::npos) << run.standard_output;
  EXPECT_NE(run.standard_output.find(", found 0"), std::string::npos) << run.standard_output;
  fs::remove_all(temporary);
}

// A compiler's errors are shown to whoever submitted the source: compiled
// in a box, a source that includes a file of the host finds none there.
TEST(RunCommand, TheCompilerSeesNoFileOfTheHost) {
  if (!host_isolation().sandbox)
    GTEST_SKIP() << "no sandbox here: " << host_isolation().sandbox_note;
  TempFolder folder;
  const fs::path secret = folder / "secret.txt";
  write_file(secret, "int main() { return kept_from_the_box; }\n");
  const fs::path source =
      write_solution(folder / "includer.cpp", "#include \"" + secret.string() + "\"\n");
  const ProgramRun run = run_tool({"run", "tea", source.string(), "--tests", "1"}, folder.path());
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.standard_error.find("No such file or directory"), std::string::npos)
      << run.standard_error;
  EXPECT_EQ(run.standard_error.find("kept_from_the_box"), std::string::npos) << run.standard_error;
}

TEST(RunCommand, TheSandboxShowsNoProcessOfTheHost) {
  if (!host_isolation().sandbox)
    GTEST_SKIP() << "no sandbox here: " << host_isolation().sandbox_note;
  TempFolder folder;
  // Counts the entries of /proc that begin with a digit, one for each process in sight. The
  // script, its subshell, ls and grep stay below 10, while the host's /proc would add the tool,
  // this test and the rest. The word printed comes back as the wrong answer's found token.
  const fs::path counter = write_solution(
      folder / "counter.sh",
      "#!/bin/sh\nn=$(ls /proc | grep -c '^[0-9]')\n[ $n -lt 10 ] && echo few || echo many\n",
      true);
  const ProgramRun run = run_tool({"run", "tea", counter.string(), "--tests", "1"}, folder.path());
  EXPECT_NE(run.standard_output.find("expected NO, found few"), std::string::npos)
      << run.standard_output;
}

TEST(RunCommand, ReadsTheTestsOfAPackage) {
  TempFolder folder;
  const ProgramRun made = run_tool(
      {"generate", "tea", "--tests", "1-2", "--layout", "kattis", "--out", "sets"}, folder.path());
  ASSERT_EQ(made.exit_status, 0) << made.standard_error;
  const std::string right = write_solution(folder / "right.py", kRightTea).string();
  const ProgramRun run =
      run_tool({"run", "tea", right, "--dir", "sets", "--layout", "kattis", "--tests", "1-2"},
               folder.path());
  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_NE(run.standard_output.find("AC 2/2"), std::string::npos);
  // Test 3 was not generated. That is a failure of the run, status 1, and not of usage, status 2,
  // and the message gives the path built from --dir and the layout.
  const ProgramRun missing = run_tool(
      {"run", "tea", right, "--dir", "sets", "--layout", "kattis", "--tests", "3"}, folder.path());
  EXPECT_EQ(missing.exit_status, 1);
  EXPECT_NE(missing.standard_error.find("sets/tea/data/secret/03.in: cannot be read"),
            std::string::npos)
      << missing.standard_error;
}

// The solution is fed LF line ends, as every package and the statement
// promise, unless --eol crlf asks for the programs' own; a package's files
// go as they are. The report says which.
TEST(RunCommand, FeedsTheLineEndsOfTheLayoutJudged) {
  TempFolder folder;
  const std::string trusting = write_solution(folder / "trusts_lf.py", kTrustsLf).string();
  const ProgramRun made = run_tool(
      {"generate", "tea", "--tests", "1-3", "--layout", "kattis", "--out", "sets"}, folder.path());
  ASSERT_EQ(made.exit_status, 0) << made.standard_error;
  const struct {
    std::vector<std::string> options;
    int status;
    const char* summary;
    const char* ends;
  } kCases[] = {
      {{}, 0, "\nAC 3/3; ", "line ends: LF (as every package and the statement have them;"},
      {{"--eol", "lf"}, 0, "\nAC 3/3; ", "line ends: LF (--eol lf)\n"},
      {{"--eol", "crlf"},
       1,
       "\nAC 0/3, WA 3: tests 1-3; ",
       "line ends: CR LF (--eol crlf, the programs' own)\n"},
      {{"--dir", "sets", "--layout", "kattis"},
       0,
       "\nAC 3/3; ",
       "line ends: LF (the package's files as they are)\n"},
  };
  for (const auto& test_case : kCases) {
    std::vector<std::string> words = {"run", "tea", trusting, "--tests", "1-3"};
    words.insert(words.end(), test_case.options.begin(), test_case.options.end());
    SCOPED_TRACE(words.back());
    const ProgramRun run = run_tool(words, folder.path());
    EXPECT_EQ(run.exit_status, test_case.status) << run.standard_error;
    EXPECT_NE(run.standard_output.find(test_case.summary), std::string::npos)
        << run.standard_output;
    // Said before the first test's line.
    EXPECT_LT(run.standard_output.find(test_case.ends), run.standard_output.find("test 1: "))
        << run.standard_output;
  }
  const ProgramRun json =
      run_tool({"run", "tea", trusting, "--tests", "1", "--format", "json"}, folder.path());
  EXPECT_NE(json.standard_output.find(R"("line_ends": "LF")"), std::string::npos)
      << json.standard_output;
}

// A failed run's standard error: its first lines and its last under the
// test's line (RTE and WA alone), all of it up to a bound in JSON.
TEST(RunCommand, ShowsTheStandardErrorOfAFailedRun) {
  TempFolder folder;
  write_solution(folder / "syntax.py", "def f(:\n    pass\n");
  write_solution(folder / "throwing.cpp",
                 "#include <stdexcept>\n"
                 "int main() { throw std::runtime_error(\"no input for you\"); }\n");
  write_solution(folder / "loud.py",
                 "import sys\nfor k in range(30000):\n    print('line', k, file=sys.stderr)\n"
                 "print('YES')\n");
  write_solution(folder / "quiet.py",
                 std::string("import sys\nprint('debug', file=sys.stderr)\n") + kRightTea);
  const struct {
    const char* solution;
    std::vector<const char*> shown;  // in the text, in this order
    const char* json;
  } kCases[] = {
      {"syntax.py",
       {": RTE ", ": exit status 1\n  stderr:   File \"", "\n  stderr: SyntaxError: "},
       "SyntaxError: "},
      {"throwing.cpp",
       {": RTE ", ": SIGABRT\n  stderr: terminate called after throwing an instance of",
        "\n  stderr:   what():  no input for you\n"},
       "what():  no input for you"},
      {"loud.py",
       {": WA ", "\n  stderr: line 0\n", "\n  stderr: line 4\n  stderr: [318890 bytes in all]\n"},
       "line 5000"},
      {"quiet.py", {": AC "}, "debug"},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.solution);
    const std::string solution = (folder / test_case.solution).string();
    const ProgramRun text = run_tool({"run", "tea", solution, "--tests", "1"}, folder.path());
    std::size_t at = 0;
    for (const char* part : test_case.shown) {
      at = text.standard_output.find(part, at);
      ASSERT_NE(at, std::string::npos) << part << " in\n" << text.standard_output;
    }
    if (std::string(test_case.solution) == "quiet.py") {
      EXPECT_EQ(text.standard_output.find("stderr"), std::string::npos) << text.standard_output;
    }
    const ProgramRun json =
        run_tool({"run", "tea", solution, "--tests", "1", "--format", "json"}, folder.path());
    const std::string& out = json.standard_output;
    const std::size_t start = out.find("\"standard_error\": \"");
    const std::size_t end = out.find("\", \"standard_error_bytes\": ", start);
    ASSERT_NE(end, std::string::npos) << out;
    EXPECT_NE(out.substr(start, end - start).find(test_case.json), std::string::npos) << out;
    // Escaped, the 64 KiB kept grow by a byte for each line end.
    EXPECT_LT(end - start, 80000u);
  }
}

TEST(RunCommand, BadUsageAndBadSolutionsAreRefusedInOneLine) {
  TempFolder folder;
  write_solution(folder / "broken.cpp", "int main( {\n");
  write_solution(folder / "plain.txt", "not a program\n");
  const struct {
    std::vector<std::string> words;
    int status;
    const char* message;
  } kCases[] = {
      {{"run", "spoke", "x.py"}, 2, "testsets: unknown program 'spoke'"},
      {{"run", "tea", "x.py", "--tests", "0"}, 2, "testsets: --tests: "},
      {{"run", "tea", "x.py", "--format", "xml"}, 2, "testsets: --format"},
      {{"run", "tea"}, 2, "testsets: SOLUTION is required"},
      {{"run", "tea", "x.py", "--dir", "sets", "--eol", "lf"},
       2,
       "testsets: --eol: with --dir the package's files are fed as they are"},
      {{"run", "tea", "missing.py", "--tests", "1"}, 1, "testsets: missing.py: not a file"},
      {{"run", "tea", "plain.txt", "--tests", "1"}, 1, "testsets: plain.txt: not executable"},
      {{"run", "tea", "broken.cpp", "--tests", "1"}, 1, "g++ -O2 -std=c++17 failed:"},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.message);
    const ProgramRun run = run_tool(test_case.words, folder.path());
    EXPECT_EQ(run.exit_status, test_case.status);
    EXPECT_NE(run.standard_error.find(test_case.message), std::string::npos) << run.standard_error;
  }
}

TEST(RunCommand, InterruptionEndsEverySolutionAndLeavesNoFolder) {
  TempFolder folder;
  const fs::path temporary = folder / "tmp";
  fs::create_directory(temporary);
  const fs::path sleeper = write_solution(folder / "interrupted-sleeper.py", kSleeping);
  const std::string tmpdir = "TMPDIR=" + temporary.string();
  std::vector<std::string> words{PROGRAM_TESTSETS, "run", "tea",          sleeper.string(),
                                 "--tests",        "1-4", "--time-limit", "30"};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<char*> environment{const_cast<char*>(tmpdir.c_str()), nullptr};
  pid_t pid;
  ASSERT_EQ(::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environment.data()), 0);
  while (!process_naming("python", "interrupted-sleeper.py"))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ::kill(pid, SIGINT);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
  EXPECT_TRUE(gone_soon("interrupted-sleeper.py"));
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(temporary))
    ADD_FAILURE() << "left behind: " << entry.path();
}

// A run talks as it goes: each test's line as soon as it and those before
// it are judged, a status line on the terminal alone, kept fresh while a
// test runs; Ctrl-C then says what was judged, and the run ends by it.
TEST(RunCommand, TalksWhileItJudgesAndSaysWhatItKnewWhenInterrupted) {
#ifdef WINDOWS_FAULT_DIR
  GTEST_SKIP() << "the Windows tool's console under Wine is not this test's terminal";
#endif
  TempFolder folder;
  const fs::path temporary = folder / "tmp";
  fs::create_directory(temporary);
  ASSERT_EQ(::setenv("TMPDIR", temporary.c_str(), 1), 0);
  // Right on small tests; sleeps on the large one (72).
  const std::string solution = write_solution(folder / "sleeps_on_large.py",
                                              std::string("import os, time\n"
                                                          "if os.fstat(0).st_size > 1000000:\n"
                                                          "    time.sleep(60)\n") +
                                                  kRightTea)
                                   .string();
  TalkingRun run({"run", "tea", solution, "--tests", "1,2,72", "--jobs", "2", "--time-limit", "30"},
                 folder.path());
  EXPECT_TRUE(run.read_until("\ntest 2: AC ", "run: 2 of 3 tests judged, 1 running: AC 2; "))
      << run.output << "\n---\n"
      << run.shown;
  EXPECT_EQ(run.output.find("test 72"), std::string::npos) << run.output;
  const int status = run.stop(SIGINT);
  ::unsetenv("TMPDIR");
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  EXPECT_NE(run.output.find("\ninterrupted: 2 of 3 tests judged; AC 2/2; slowest "),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("\nisolation: "), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find('\033'), std::string::npos) << "status in the output";
  EXPECT_NE(run.shown.find("stopped by SIGINT"), std::string::npos) << run.shown;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(temporary))
    ADD_FAILURE() << "left behind: " << entry.path();
}

// Piped, or as JSON, no status line at all; the JSON of a run a signal
// stopped holds what was judged.
TEST(RunCommand, NoStatusLineInPipedOutputOrJson) {
#ifdef WINDOWS_FAULT_DIR
  GTEST_SKIP() << "the Windows tool's console under Wine is not this test's terminal";
#endif
  TempFolder folder;
  const std::string right = write_solution(folder / "right.py", kRightTea).string();
  const ProgramRun piped = run_tool({"run", "tea", right, "--tests", "1-2"}, folder.path());
  EXPECT_EQ(piped.standard_error, "");
  TalkingRun json({"run", "tea", right, "--tests", "1-2", "--format", "json"}, folder.path());
  EXPECT_TRUE(json.read_until("\n}\n", "")) << json.output;
  EXPECT_EQ(json.stop(0), 0);
  EXPECT_EQ(json.shown, "");
  EXPECT_NE(json.output.find("\"interrupted\": false"), std::string::npos) << json.output;
}

// The launcher's verdicts on a two-instance tea test, with the host's
// isolation and with resource limits alone.
class RunLimits : public ::testing::TestWithParam<bool> {};

TEST_P(RunLimits, EachFaultGetsItsVerdict) {
  const bool isolated = GetParam();
  disable_isolation(!isolated, !isolated);
  ASSERT_TRUE(launcher_named);
  TempFolder folder;
  const fs::path input = folder / "tea.in";
  write_file(input, "2\r\n1 1\r\n2 2 2 1\r\n");
  const struct {
    const char* file;
    const char* source;
    Verdict verdict;
    const char* detail;
  } kCases[] = {
      {"right.py", kRightTea, Verdict::kAccepted, ""},
      {"yes.py", kAlwaysYes, Verdict::kWrongAnswer, "instance 2: expected NO, found YES"},
      {"sleeping.py", kSleeping, Verdict::kTimeLimit, "wall clock"},
      {"crashing.cpp", kCrashing, Verdict::kRunTimeError, "SIGSEGV"},
      {"allocating.cpp", kAllocating, Verdict::kMemoryLimit, "over 64 MiB"},
      {"endless.py", kEndlessWriter, Verdict::kOutputLimit, "output past 1 MiB"},
  };
  Limits limits;
  // Enough for a Python solution to start on a loaded machine; the sleeper
  // sleeps far past it.
  limits.time_seconds = 1.0;
  limits.memory_bytes = 64 << 20;
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.file);
    const fs::path build = folder / (std::string(test_case.file) + ".build");
    fs::create_directory(build);
    Solution solution;
    std::string error;
    ASSERT_TRUE(prepare_solution(write_solution(folder / test_case.file, test_case.source),
                                 build.string(), &solution, &error))
        << error;
    TestVerdict verdict;
    ASSERT_TRUE(judge_one(solution, limits, input.string(), "YES\r\nNO\r\n", folder.path(), 0,
                          &verdict, nullptr, &error))
        << error;
    EXPECT_STREQ(verdict_name(verdict.verdict), verdict_name(test_case.verdict)) << verdict.detail;
    EXPECT_NE(verdict.detail.find(test_case.detail), std::string::npos) << verdict.detail;
  }
  disable_isolation(false, false);
}

INSTANTIATE_TEST_SUITE_P(HostIsolationAndLimitsAlone, RunLimits, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return std::string(param.param ? "HostIsolation" : "LimitsAlone");
                         });

}  // namespace
