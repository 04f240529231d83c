// testsets run on a package as a setter keeps it: the limits its own files
// set, its layout found from its files, its sample judged apart, every
// solution it holds against the verdict its folder expects, and solutions
// that need the stack a judge gives them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/file_contents.h"
#include "tests/support/program_run.h"
#include "tests/support/solutions.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Makes tea's package of the tests in layout at folder/out.
void make_package(const fs::path& folder, const std::string& layout, const char* tests = "1-2",
                  const char* out = "sets") {
  const ProgramRun made =
      run_tool({"generate", "tea", "--tests", tests, "--layout", layout, "--out", out}, folder);
  ASSERT_EQ(made.exit_status, 0) << made.standard_error;
}

// Replaces the first from in the file by to.
void edit(const fs::path& path, const std::string& from, const std::string& to) {
  std::string text = read_file(path);
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << path << " holds no " << from;
  text.replace(at, from.size(), to);
  write_file(path, text);
}

// A right tea that first burns about half a second of CPU.
constexpr const char* kSlowRightTea = R"(import time
start = time.process_time()
while time.process_time() - start < 0.5:
    pass
)";

// A right tea that first recurses a million calls deep, far past the 8 MiB
// stack a shell gives by default, yet well within the memory limit.
constexpr const char* kDeepRecursionTea = R"(#include <iostream>
#include <sstream>
#include <string>
int depth(int n) {
  volatile char pad[64];
  pad[0] = static_cast<char>(n);
  if (n == 0) return 0;
  return depth(n - 1) + pad[0] % 2;
}
int main() {
  std::string line;
  std::getline(std::cin, line);
  const int count = std::stoi(line);
  if (depth(1000000) < 0) return 1;
  for (int k = 0; k < count && std::getline(std::cin, line); ++k) {
    std::istringstream values(line);
    long long value = 0, sum = 0, size = 0;
    while (values >> value) sum += value, ++size;
    std::cout << (sum == 2 * size - 2 ? "YES\n" : "NO\n");
  }
}
)";

// Each package format's own time limit, set lower than the solution needs,
// is the run's: the solution is TLE and the report names the file.
TEST(PackageRun, TakesThePackagesOwnTimeLimit) {
  const struct {
    const char* layout;  // as generated
    const char* file;
    const char* from;
    const char* to;
  } kCases[] = {
      {"kattis-2025-09", "problem.yaml", "time_limit: 1", "time_limit: 0.25"},
      {"polygon", "problem.xml", "<time-limit>1000<", "<time-limit>250<"},
      {"cms", "task.yaml", "time_limit: 1.0", "time_limit: 0.25"},
      // A kattis package with DOMjudge's ini beside it, as DOMjudge's zip holds.
      {"kattis", "domjudge-problem.ini", "", "timelimit = '0.25'\n"},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.layout);
    TempFolder folder;
    make_package(folder.path(), test_case.layout, "1");
    const fs::path file = folder / "sets" / "tea" / test_case.file;
    if (fs::exists(file)) {
      edit(file, test_case.from, test_case.to);
    } else {
      write_file(file, test_case.to);
    }
    const std::string slow =
        write_solution(folder / "slow.py", std::string(kSlowRightTea) + kRightTea).string();
    const ProgramRun run =
        run_tool({"run", "tea", slow, "--dir", "sets", "--tests", "1"}, folder.path());
    EXPECT_EQ(run.exit_status, 1) << run.standard_error;
    EXPECT_NE(run.standard_output.find("limits: CPU 0.25 s (" + std::string(test_case.file) + ")"),
              std::string::npos)
        << run.standard_output;
    EXPECT_NE(run.standard_output.find("\ntest 1: TLE"), std::string::npos) << run.standard_output;
    // The user's own limit stands over the package's.
    const ProgramRun given = run_tool(
        {"run", "tea", slow, "--dir", "sets", "--tests", "1", "--time-limit", "5"}, folder.path());
    EXPECT_EQ(given.exit_status, 0) << given.standard_output << given.standard_error;
    EXPECT_NE(given.standard_output.find("limits: CPU 5 s (--time-limit)"), std::string::npos)
        << given.standard_output;
  }
}

// Without --layout the layout is the one the package's files are in, said
// in the report; a folder of no layout is refused, and so is --layout
// without a package to name the layout of.
TEST(PackageRun, FindsTheLayoutOrRefusesInOneLine) {
  TempFolder folder;
  make_package(folder.path(), "kattis-2025-09");
  const std::string right = write_solution(folder / "right.py", kRightTea).string();
  const ProgramRun found =
      run_tool({"run", "tea", right, "--dir", "sets", "--tests", "1-2"}, folder.path());
  EXPECT_EQ(found.exit_status, 0) << found.standard_error;
  EXPECT_EQ(found.standard_output.find("package: sets/tea, layout kattis-2025-09 (found from "), 0u)
      << found.standard_output;
  EXPECT_NE(found.standard_output.find("\nAC 2/2"), std::string::npos) << found.standard_output;
  fs::create_directories(folder / "empty" / "tea");
  const struct {
    std::vector<std::string> words;
    int status;
    const char* message;
  } kCases[] = {
      {{"run", "tea", right, "--dir", "empty"},
       1,
       "testsets: empty/tea: holds no test file of any layout; give --layout\n"},
      {{"run", "tea", right, "--dir", "missing"}, 1, "testsets: missing/tea: not a folder"},
      {{"run", "tea", right, "--layout", "kattis"}, 2, "testsets: --layout names the layout of "},
      {{"run", "tea", "--submissions"}, 2, "testsets: --submissions without a folder judges "},
      {{"run", "tea", right, "--submissions", "--dir", "sets"},
       2,
       "testsets: SOLUTION and --submissions: give one of them\n"},
      {{"run", "tea", "--submissions", "empty"}, 1, "testsets: no solution found in empty/"},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.message);
    const ProgramRun run = run_tool(test_case.words, folder.path());
    EXPECT_EQ(run.exit_status, test_case.status);
    EXPECT_EQ(run.standard_error.find(test_case.message), 0u) << run.standard_error;
    EXPECT_EQ(run.standard_output, "");
  }
}

// The stack is as large as the memory limit allows, whatever the shell's
// own bound on it: a recursion a million calls deep is AC.
TEST(PackageRun, DeepRecursionWithinTheMemoryLimitIsAccepted) {
  TempFolder folder;
  const std::string deep = write_solution(folder / "deep.cpp", kDeepRecursionTea).string();
  RunOptions options;
  options.prefix = {"sh", "-c", "ulimit -S -s 8192 && exec \"$@\"", "sh"};
  const ProgramRun run = run_tool({"run", "tea", deep, "--tests", "1-2"}, folder.path(), options);
  EXPECT_EQ(run.exit_status, 0) << run.standard_output << run.standard_error;
  EXPECT_NE(run.standard_output.find("\nAC 2/2"), std::string::npos) << run.standard_output;
}

// The sample is judged first and shown apart from the tests' summary; a
// wrong answer on it alone fails the run.
TEST(PackageRun, TheSampleIsJudgedFirstAndShownApart) {
  TempFolder folder;
  make_package(folder.path(), "kattis", "1-72");
  const fs::path answer = folder / "sets" / "tea" / "data" / "sample" / "01.ans";
  const std::string right = write_solution(folder / "right.py", kRightTea).string();
  const ProgramRun run = run_tool({"run", "tea", right, "--dir", "sets"}, folder.path());
  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  const std::size_t sample_at = run.standard_output.find("\nsample: AC ");
  ASSERT_NE(sample_at, std::string::npos) << run.standard_output << run.standard_error;
  EXPECT_LT(sample_at, run.standard_output.find("\ntest 1: AC"));
  EXPECT_NE(run.standard_output.find("\nAC 72/72;"), std::string::npos) << run.standard_output;
  // The sample's answers made wrong: every test passes, the run does not.
  std::string text = read_file(answer);
  for (const char* word : {"YES", "NO"}) {
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
      text[at] = text[at] == 'Y' ? 'N' : 'Y';
  }
  write_file(answer, "NO\n" + text);
  const ProgramRun wrong = run_tool({"run", "tea", right, "--dir", "sets"}, folder.path());
  EXPECT_EQ(wrong.exit_status, 1);
  EXPECT_NE(wrong.standard_output.find("\nsample: WA "), std::string::npos)
      << wrong.standard_output;
  EXPECT_NE(wrong.standard_output.find("\nAC 72/72;"), std::string::npos) << wrong.standard_output;
}

// Every solution the package holds is judged against its folder's verdict
// (Polygon's: its tag in problem.xml); one in the wrong folder is named and
// fails the run. A folder given holds them in folders named by verdict.
TEST(PackageRun, SubmissionsAreEachJudgedAgainstTheirFoldersVerdict) {
  TempFolder folder;
  make_package(folder.path(), "kattis-2025-09", "1-72");
  const ProgramRun own = run_tool({"run", "tea", "--submissions", "--dir", "sets"}, folder.path());
  EXPECT_EQ(own.exit_status, 0) << own.standard_output << own.standard_error;
  EXPECT_NE(own.standard_output.find("\naccepted/accepted.cpp: AC (AC 72/72; slowest "),
            std::string::npos)
      << own.standard_output;
  EXPECT_NE(own.standard_output.find("\nsubmissions: 3 of 3 as expected\n"), std::string::npos);
  write_solution(folder / "sets" / "tea" / "submissions" / "wrong_answer" / "right.py", kRightTea);
  const ProgramRun misplaced =
      run_tool({"run", "tea", "--submissions", "--dir", "sets"}, folder.path());
  EXPECT_EQ(misplaced.exit_status, 1);
  EXPECT_NE(misplaced.standard_output.find("\nwrong_answer/right.py: AC (AC 72/72; slowest "),
            std::string::npos)
      << misplaced.standard_output;
  EXPECT_NE(misplaced.standard_output.find("; expected WA: NOT AS EXPECTED\n"), std::string::npos);
  EXPECT_NE(misplaced.standard_output.find(
                "\nsubmissions: 3 of 4 as expected; not: wrong_answer/right.py (AC)\n"),
            std::string::npos)
      << misplaced.standard_output;

  make_package(folder.path(), "polygon", "1-72", "polygon");
  const ProgramRun tagged =
      run_tool({"run", "tea", "--submissions", "--dir", "polygon"}, folder.path());
  EXPECT_EQ(tagged.exit_status, 0) << tagged.standard_output << tagged.standard_error;
  EXPECT_NE(tagged.standard_output.find(
                "\nsolutions/wrong_even_sum.cpp (wrong-answer): WA on the sample ("),
            std::string::npos)
      << tagged.standard_output;

  fs::create_directories(folder / "mine" / "accepted");
  fs::create_directories(folder / "mine" / "time_limit_exceeded");
  write_solution(folder / "mine" / "accepted" / "right.py", kRightTea);
  write_solution(folder / "mine" / "time_limit_exceeded" / "also_right.py", kRightTea);
  const ProgramRun given =
      run_tool({"run", "tea", "--submissions", "mine", "--tests", "1-2"}, folder.path());
  EXPECT_EQ(given.exit_status, 1);
  EXPECT_NE(given.standard_output.find("\nsubmissions: 1 of 2 as expected; not: "
                                       "time_limit_exceeded/also_right.py (AC)\n"),
            std::string::npos)
      << given.standard_output << given.standard_error;
}

// The failing tests' inputs are kept as the solution was fed them (LF, as
// a package holds them), each with its answers, and with the generate line
// that makes them again; a file already there is the user's and stays.
TEST(PackageRun, KeepsTheFailingTestsInputsAsFed) {
  TempFolder folder;
  make_package(folder.path(), "kattis", "1-4");
  const std::string wrong = write_solution(folder / "wrong.py", kWrongTea).string();
  fs::create_directories(folder / "kept");
  write_file(folder / "kept" / "tea-02.in", "mine\n");
  const ProgramRun run =
      run_tool({"run", "tea", wrong, "--tests", "1-4", "--keep-failing", "kept"}, folder.path());
  EXPECT_EQ(run.exit_status, 1) << run.standard_error;
  const std::size_t summary = run.standard_output.find("\nAC ");
  ASSERT_NE(summary, std::string::npos) << run.standard_output;
  const std::string tail = run.standard_output.substr(summary);
  EXPECT_NE(tail.find("\nkept: kept/tea-02.in is there already, left as it is\n"),
            std::string::npos)
      << tail;
  EXPECT_NE(tail.find("\nkept: testsets generate tea --tests "), std::string::npos) << tail;
  EXPECT_EQ(read_file(folder / "kept" / "tea-02.in"), "mine\n");
  int kept = 0;
  for (const char* test : {"01", "03", "04"}) {
    if (!fs::exists(folder / "kept" / ("tea-" + std::string(test) + ".in"))) continue;
    ++kept;
    const fs::path secret = folder / "sets" / "tea" / "data" / "secret";
    EXPECT_EQ(read_file(folder / "kept" / ("tea-" + std::string(test) + ".in")),
              read_file(secret / (std::string(test) + ".in")));
    EXPECT_EQ(read_file(folder / "kept" / ("tea-" + std::string(test) + ".ans")),
              read_file(secret / (std::string(test) + ".ans")));
  }
  EXPECT_GT(kept, 0) << run.standard_output;
}

}  // namespace
