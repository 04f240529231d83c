// testsets run on solutions in each language it takes: C, C++ by each of
// its file names, Java where a JDK is installed (under both ways the box
// bounds memory), and each refused in one line where its compiler is not.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/solutions.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// A right tea in C; sqrt of a value read at run time needs the maths library.
constexpr const char* kTeaInC = R"(#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
static char line[1 << 22];
int main(void) {
  int count = 0;
  if (scanf("%d\n", &count) != 1) return 1;
  for (int k = 0; k < count && fgets(line, sizeof line, stdin); ++k) {
    long long sum = 0, size = 0;
    for (char* token = strtok(line, " \n"); token; token = strtok(NULL, " \n"))
      sum += atoll(token), ++size;
    volatile double root = sqrt((double)size);
    puts(root >= 0 && sum == 2 * size - 2 ? "YES" : "NO");
  }
  return 0;
}
)";

// A right tea in Java, its class named as its file, that first recurses
// deep enough to need more than a default thread's stack.
constexpr const char* kTeaInJava = R"(import java.io.*;
import java.util.*;
public class Tea {
  static int depth(int n) { return n == 0 ? 0 : depth(n - 1) + (n & 1); }
  public static void main(String[] args) throws IOException {
    BufferedReader in = new BufferedReader(new InputStreamReader(System.in));
    int count = Integer.parseInt(in.readLine().trim());
    if (depth(100000) < 0) return;
    StringBuilder out = new StringBuilder();
    for (int k = 0; k < count; ++k) {
      StringTokenizer values = new StringTokenizer(in.readLine());
      long sum = 0, size = 0;
      while (values.hasMoreTokens()) { sum += Long.parseLong(values.nextToken()); ++size; }
      out.append(sum == 2 * size - 2 ? "YES\n" : "NO\n");
    }
    System.out.print(out);
  }
}
)";

bool installed(const char* program) {
  return run_command({"sh", "-c", std::string("command -v ") + program}, fs::current_path())
             .exit_status == 0;
}

void expect_accepted(const ProgramRun& run, const std::string& what) {
  EXPECT_EQ(run.exit_status, 0) << what << run.standard_output << run.standard_error;
  EXPECT_NE(run.standard_output.find("\nAC 3/3;"), std::string::npos)
      << what << run.standard_output << run.standard_error;
}

TEST(Languages, CAndEachCxxNameAreCompiledAndJudged) {
  TempFolder folder;
  const struct {
    const char* file;
    const char* source;
  } kCases[] = {{"tea.c", kTeaInC},
                {"tea.cpp", kRightTeaCpp},
                {"tea.cc", kRightTeaCpp},
                {"tea.cxx", kRightTeaCpp},
                {"tea.C", kRightTeaCpp}};
  for (const auto& test_case : kCases) {
    fs::create_directory(folder / test_case.file);  // each in a folder of its own: tea.c, tea.C
    const std::string source =
        write_solution(folder / test_case.file / test_case.file, test_case.source).string();
    expect_accepted(run_tool({"run", "tea", source, "--tests", "1-3"}, folder.path()),
                    test_case.file);
  }
}

// A JVM reserves far more address space than it uses: where no cgroup
// bounds the memory (a user's run) the address-space bound makes room for
// it, and its heap and stack are bounded to fit the limit instead.
TEST(Languages, JavaIsCompiledAndJudgedUnderEitherMemoryBound) {
  if (!installed("javac")) GTEST_SKIP() << "no JDK installed";
  TempFolder folder;
  fs::permissions(folder.path(), fs::perms::others_read | fs::perms::others_exec,
                  fs::perm_options::add);
  const std::string source = write_solution(folder / "Tea.java", kTeaInJava).string();
  expect_accepted(run_tool({"run", "tea", source, "--tests", "1-3"}, folder.path()), "as it is");
  if (::geteuid() != 0) return;
  RunOptions as_user;
  as_user.prefix = unprivileged_prefix();
  expect_accepted(run_tool({"run", "tea", source, "--tests", "1-3"}, folder.path(), as_user),
                  "as a user, with no cgroup");
}

TEST(Languages, EachIsRefusedInOneLineWhereItsCompilerIsMissing) {
  TempFolder folder;
  RunOptions no_path;
  no_path.prefix = {"env", "PATH=" + (folder / "empty").string()};
  const struct {
    const char* file;
    const char* message;
  } kCases[] = {
      {"x.c", "x.c: gcc is not installed, so a C source cannot be compiled\n"},
      {"x.cxx", "x.cxx: g++ is not installed, so a C++ source cannot be compiled\n"},
      {"X.java", "X.java: javac is not installed, so a Java source cannot be compiled and run\n"},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.file);
    write_solution(folder / test_case.file, "x\n");
    const ProgramRun run =
        run_tool({"run", "tea", test_case.file, "--tests", "1"}, folder.path(), no_path);
    EXPECT_EQ(run.exit_status, 1);
    const std::string error = run.standard_error;
    ASSERT_GE(error.size(), std::string(test_case.message).size()) << error;
    EXPECT_EQ(error.substr(error.size() - std::string(test_case.message).size()),
              test_case.message);
    EXPECT_EQ(error.find('\n'), error.size() - 1) << error;
  }
  write_solution(folder / "broken.c", "int main( {\n");
  const ProgramRun broken = run_tool({"run", "tea", "broken.c", "--tests", "1"}, folder.path());
  EXPECT_EQ(broken.exit_status, 1);
  EXPECT_NE(broken.standard_error.find("broken.c: gcc -O2 -std=c17 -lm failed:"), std::string::npos)
      << broken.standard_error;
}

}  // namespace
