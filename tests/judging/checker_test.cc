// A problem's own output checker, in the Kattis output validator's
// interface, judging in place of the token check: run takes the package's,
// stress the one --checker names, each run in a box as the solution is.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/solutions.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Takes Y and N for YES and NO, which the token check does not; says the
// first instance it rejects in its feedback folder. It reads the answer
// file it is given, and the input only to see it is there.
constexpr const char* kLenientChecker = R"(import sys
def norm(token):
    token = token.upper()
    return {"Y": "YES", "N": "NO"}.get(token, token)
open(sys.argv[1], "rb").read()
expected = open(sys.argv[2]).read().split()
found = sys.stdin.read().split()
for k, answer in enumerate(expected):
    if k >= len(found) or norm(found[k]) != answer:
        open(sys.argv[3] + "/judgemessage.txt", "w").write("instance %d: not %s\n" % (k + 1, answer))
        sys.exit(43)
sys.exit(42 if len(found) == len(expected) else 43)
)";

// A right tea that answers y and n.
std::string short_tea() {
  std::string text = kRightTea;
  text.replace(text.find("\"yes\""), 5, "\"y\"");
  text.replace(text.find("\"no\""), 4, "\"n\"");
  return text;
}

TEST(OutputChecker, RunTakesThePackagesOwnCheckerAndStressTheOneNamed) {
  TempFolder folder;
  const ProgramRun made =
      run_tool({"generate", "tea", "--tests", "1-3", "--layout", "kattis-2025-09", "--out", "sets"},
               folder.path());
  ASSERT_EQ(made.exit_status, 0) << made.standard_error;
  fs::create_directories(folder / "sets" / "tea" / "output_validator");
  const std::string checker =
      write_solution(folder / "sets" / "tea" / "output_validator" / "check.py", kLenientChecker)
          .string();
  const std::string solution = write_solution(folder / "short.py", short_tea()).string();
  const std::string wrong = write_solution(folder / "always_yes.py", kAlwaysYes).string();

  const ProgramRun checked =
      run_tool({"run", "tea", solution, "--dir", "sets", "--tests", "1-3"}, folder.path());
  EXPECT_EQ(checked.exit_status, 0) << checked.standard_output << checked.standard_error;
  EXPECT_NE(checked.standard_output.find("\nchecker: sets/tea/output_validator/check.py (the "
                                         "package's own; exit 42 accepts, 43 rejects)\n"),
            std::string::npos)
      << checked.standard_output;
  EXPECT_NE(checked.standard_output.find("\nAC 3/3;"), std::string::npos);
  const ProgramRun rejected =
      run_tool({"run", "tea", wrong, "--dir", "sets", "--tests", "1"}, folder.path());
  EXPECT_EQ(rejected.exit_status, 1);
  EXPECT_NE(rejected.standard_output.find(": the checker: instance "), std::string::npos)
      << rejected.standard_output;
  // Without it the token check has the y and n wrong.
  const ProgramRun tokens = run_tool({"run", "tea", solution, "--tests", "1"}, folder.path());
  EXPECT_NE(tokens.standard_output.find("\ntest 1: WA "), std::string::npos)
      << tokens.standard_output;

  const ProgramRun stressed = run_tool(
      {"stress", "tea", solution, "--checker", checker, "--instances", "60"}, folder.path());
  EXPECT_EQ(stressed.exit_status, 0) << stressed.standard_output << stressed.standard_error;
  EXPECT_NE(stressed.standard_output.find("every answer accepted by the checker"),
            std::string::npos)
      << stressed.standard_output;
  const ProgramRun caught =
      run_tool({"stress", "tea", wrong, "--checker", checker, "--instances", "60"}, folder.path());
  EXPECT_EQ(caught.exit_status, 1) << caught.standard_error;
  EXPECT_NE(caught.standard_output.find("(WA: the checker: instance 1: not NO)"), std::string::npos)
      << caught.standard_output;
}

// A checker that answers neither 42 nor 43 stops the run with a line that
// says so, rather than a verdict.
TEST(OutputChecker, AFailingCheckerIsReportedNotJudged) {
  TempFolder folder;
  const std::string checker = write_solution(folder / "broken.py",
                                             "import sys\nsys.stderr.write('no answer file\\n')\n"
                                             "sys.exit(1)\n")
                                  .string();
  const std::string right = write_solution(folder / "right.py", kRightTea).string();
  const ProgramRun run =
      run_tool({"run", "tea", right, "--checker", checker, "--tests", "1"}, folder.path());
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.standard_error.find("failed (exit status 1, where 42 accepts and 43 rejects): "
                                    "no answer file\n"),
            std::string::npos)
      << run.standard_error;
}

}  // namespace
