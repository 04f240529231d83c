// testsets stress: fresh instances drawn alike on a seed and within the
// input format, shrinking that keeps to the format, and the built tool
// finding, shrinking and writing a failing instance.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "judge/input_format.h"
#include "tests/support/file_contents.h"
#include "tests/support/program_run.h"
#include "tests/support/solutions.h"
#include "tests/support/talking_run.h"
#include "tests/support/temp_folder.h"
#include "testsets/programs/registry.h"
#include "testsets/stress/fresh_instances.h"
#include "testsets/stress/instance.h"
#include "testsets/stress/instance_shrinker.h"

namespace fs = std::filesystem;

namespace {

// The lines of a text with LF ends, without their ends.
std::vector<std::string> lf_lines(const std::string& text) {
  std::vector<std::string> lines;
  // A final LF adds no empty line: "1\n5 1\n" gives "1" and "5 1", and so does the same text
  // without its last LF. An empty line between two others is kept.
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    // With no LF left, end is npos and the count runs past the text; substr cuts it at the end.
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// Whether the validator every package holds for program, built as a judge
// builds it, takes the file (exit 42).
bool package_validator_accepts(const std::string& program, const fs::path& file) {
#ifdef WINDOWS_FAULT_DIR
  // The Windows tool's validators are .exe files of that build; its own
  // suite holds them to the files.
  (void)program, (void)file;
  return true;
#endif
  const std::string validator =
      std::string(JUDGE_PROGRAM_DIR) + "/" + program + "/validator" + JUDGE_PROGRAM_SUFFIX;
  // run_command gives its child /dev/null as standard input, so a shell redirects the file into
  // the validator. The paths go in as $0 and $1, not as script text, so spaces in them do no harm,
  // and exec makes the exit status the validator's own.
  const ProgramRun run =
      run_command({"/bin/sh", "-c", "exec \"$0\" < \"$1\"", validator, file.string()}, ".");
  EXPECT_EQ(run.standard_error, "");
  // A validator ended by a signal leaves exit_status at -1 and so counts as a refusal.
  return run.exit_status == 42;
}

// The first fault of text as a test file of program, or "" when it is valid.
std::string format_fault(std::string_view program, const std::string& text) {
  // The checker is given a view of the text alone, while kFormatScanPadding zero bytes stay
  // readable behind it in the same buffer. Passing text directly would leave those bytes out.
  std::string padded = text + std::string(kFormatScanPadding, '\0');
  const auto fault =
      check_input_format(std::string_view(padded.data(), text.size()), *input_format_of(program));
  return fault ? std::to_string(fault->line) + ":" + std::to_string(fault->column) + ": " +
                     fault->what
               : std::string();
}

// The batches fresh instances of program make on seed, as files' texts.
std::vector<std::string> batches(const ProblemProfile& program, std::uint32_t seed,
                                 std::uint32_t max_n, const fs::path& folder) {
  // One FreshInstances makes all twelve files, so its state runs on from batch to batch. Calls
  // sharing a folder reuse the names batch0 to batch11, so each text is read back as soon as it is
  // written.
  FreshInstances fresh(program, seed, max_n);
  std::vector<std::string> texts;
  for (int k = 0; k < 12; ++k) {
    std::string error;
    const fs::path path = folder / ("batch" + std::to_string(k));
    EXPECT_TRUE(fresh.write_next(path.string(), 40, &error)) << error;
    texts.push_back(read_file(path));
  }
  return texts;
}

TEST(FreshInstances, SameSeedSameInstancesEachWithinTheFormatAndMaxN) {
  TempFolder folder;
  for (const ProblemProfile* program : all_programs()) {
    SCOPED_TRACE(program->name);
    const InputFormat::Shape shape = input_format_of(program->name)->shape;
    const std::vector<std::string> first = batches(*program, 42, 30, folder.path());
    EXPECT_EQ(batches(*program, 42, 30, folder.path()), first);
    EXPECT_NE(batches(*program, 43, 30, folder.path()), first);
    // 1000 is far above the max_n of 30, so a program whose files held no instance would fail the
    // bound of 4 below.
    std::uint32_t smallest = 1000, largest = 0;
    for (const std::string& text : first) {
      EXPECT_EQ(format_fault(program->name, text), "");
      for (const std::string_view line : instance_lines(text)) {
        const std::uint32_t size = instance_size(instance_from_line(line), shape);
        smallest = std::min(smallest, size);
        largest = std::max(largest, size);
      }
    }
    // The bounds are on the extremes over all twelve batches of a program: some instance must have
    // size 4 or less, some more than 12, and none more than 30.
    EXPECT_LE(smallest, 4u);  // small sizes first
    EXPECT_LE(largest, 30u);
    EXPECT_GT(largest, 12u);  // then the plan's
  }
}

TEST(InstanceShrinker, EveryCandidateIsSmallerAndWithinTheFormat) {
  const struct {
    const char* program;
    const char* line;
  } kCases[] = {
      {"wheel", "5 1 2 2 3 3 4 4 1 5 1 5 2 5 3 5 4"},
      {"kestrin", "4 1 1 2 3 3 2 4 1"},
      {"tree", "6 1 2 2 3 3 1 4 4 5 6"},
      {"tea", "5 1 1 3 7 1"},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.program);
    const Instance instance = instance_from_line(test_case.line);
    const InputFormat& format = *input_format_of(test_case.program);
    const std::vector<Instance> candidates = shrink_candidates(instance, format);
    // The loop below would pass on an empty list without checking anything, so the list must be
    // shown to hold candidates first.
    EXPECT_FALSE(candidates.empty());
    for (const Instance& candidate : candidates) {
      EXPECT_EQ(format_fault(test_case.program, test_file_text({candidate})), "")
          << instance_line(candidate);
      // An equal size is allowed, so a candidate may be simpler in some other way; the next check
      // then rules out one that repeats the instance unchanged.
      EXPECT_LE(instance_size(candidate, format.shape), instance_size(instance, format.shape));
      EXPECT_NE(candidate.numbers, instance.numbers);
    }
  }
}

TEST(StressCommand, WrongSolutionIsShrunkAndWrittenAsAValidTest) {
  TempFolder folder;
  const fs::path wrong = write_solution(folder / "wrong.py", kWrongTea);
  // The tool runs inside the temporary folder, so the relative name small.in lands there. Exit
  // status 1 means a failing instance was found; a full pass gives 0 and bad usage 2.
  const ProgramRun run = run_tool(
      {"stress", "tea", wrong.string(), "--seed", "7", "--out", "small.in"}, folder.path());
  EXPECT_EQ(run.exit_status, 1) << run.standard_error;
  EXPECT_EQ(run.standard_output.find("stress: tea, seed 7\n"), 0u) << run.standard_output;
  EXPECT_NE(run.standard_output.find("  expected: YES\n  found:    NO\n"), std::string::npos)
      << run.standard_output;
  const std::vector<std::string> lines = lf_lines(read_file(folder / "small.in"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "1");
  EXPECT_LE(instance_from_line(lines[1]).numbers.size(), 8u) << lines[1];
  // The answer file carries the expected answer, not the wrong NO the solution gave.
  EXPECT_EQ(read_file(folder / "small.ans"), "YES\n");
  EXPECT_EQ(run_tool({"validate", "tea", "small.in"}, folder.path()).exit_status, 0);
  EXPECT_TRUE(package_validator_accepts("tea", folder / "small.in"));
  // The same seed, the same instances and the same finding.
  const std::string written = read_file(folder / "small.in");
  // Whole outputs are compared, so the report may contain nothing that varies from run to run,
  // such as a duration.
  EXPECT_EQ(
      run_tool({"stress", "tea", wrong.string(), "--seed", "7", "--out", "small.in"}, folder.path())
          .standard_output,
      run.standard_output);
  EXPECT_EQ(read_file(folder / "small.in"), written);
}

// The instances go to the solution with LF line ends, as a package's tests:
// a reader that trusts them passes; under --eol crlf it fails, and the
// failing instance is written in CR LF.
TEST(StressCommand, FeedsLfUnlessAskedForTheProgramsOwnLineEnds) {
  TempFolder folder;
  const fs::path trusting = write_solution(folder / "trusts_lf.py", kTrustsLf);
  const ProgramRun lf = run_tool(
      {"stress", "tea", trusting.string(), "--seed", "5", "--instances", "300"}, folder.path());
  EXPECT_EQ(lf.exit_status, 0) << lf.standard_output << lf.standard_error;
  EXPECT_NE(lf.standard_output.find("\nstress: line ends: LF (as every package"), std::string::npos)
      << lf.standard_output;
  EXPECT_NE(lf.standard_output.find("stress: 300 instances, every answer as"), std::string::npos);
  const ProgramRun crlf =
      run_tool({"stress", "tea", trusting.string(), "--seed", "5", "--eol", "crlf"}, folder.path());
  EXPECT_EQ(crlf.exit_status, 1) << crlf.standard_output << crlf.standard_error;
  EXPECT_NE(crlf.standard_output.find("\nstress: line ends: CR LF (--eol crlf"), std::string::npos)
      << crlf.standard_output;
  // The file has one instance, so its count line is the single character "1" and the first CR LF
  // starts at index 1. With LF ends find would give npos. Without --out, the file is named after
  // the program.
  EXPECT_EQ(read_file(folder / "tea-failing.in").find("\r\n"), 1u);
  EXPECT_EQ(run_tool({"validate", "tea", "tea-failing.in"}, folder.path()).exit_status, 0);
}

TEST(StressCommand, AlwaysYesAndCrashingSolutionsFailOnAHandfulOfVertices) {
  TempFolder folder;
  const fs::path yes = write_solution(folder / "yes.py", kAlwaysYes);
  const fs::path crashing = write_solution(folder / "crashing.cpp", kCrashing);
  // Four runs in all. Both solutions of a program write to the same file name, so each run's file
  // is checked before the next run starts.
  for (const char* program : {"wheel", "tree"}) {
    for (const fs::path& solution : {yes, crashing}) {
      SCOPED_TRACE(std::string(program) + " " + solution.filename().string());
      const ProgramRun run =
          run_tool({"stress", program, solution.string(), "--seed", "11"}, folder.path());
      EXPECT_EQ(run.exit_status, 1) << run.standard_error;
      const std::string written = std::string(program) + "-failing.in";
      EXPECT_EQ(run_tool({"validate", program, written}, folder.path()).exit_status, 0);
      EXPECT_TRUE(package_validator_accepts(program, folder / written));
      const std::vector<std::string> lines = lf_lines(read_file(folder / written));
      ASSERT_EQ(lines.size(), 2u);
      EXPECT_LE(instance_from_line(lines[1]).numbers[0], 4u) << lines[1];
      if (solution == crashing) {
        EXPECT_NE(run.standard_output.find("(RTE: SIGSEGV)"), std::string::npos)
            << run.standard_output;
      }
    }
  }
}

TEST(StressCommand, RightSolutionRunsItsWholeCount) {
  TempFolder folder;
  std::string skip_reason;
  const std::string right = reference_solution("kestrin", &skip_reason);
  if (right.empty()) GTEST_SKIP() << skip_reason;
  const ProgramRun run =
      run_tool({"stress", "kestrin", right, "--instances", "250", "--seed", "1"}, folder.path());
  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_NE(run.standard_output.find("stress: 250 instances, every answer as the reference "
                                     "solver's (seed 1)\n"),
            std::string::npos)
      << run.standard_output;
  EXPECT_FALSE(fs::exists(folder / "kestrin-failing.in"));
}

// On a terminal stress shows the instances tried and the rate; Ctrl-C
// says how many passed, and the run ends by it.
TEST(StressCommand, ShowsItsPaceAndWhatPassedWhenInterrupted) {
#ifdef WINDOWS_FAULT_DIR
  GTEST_SKIP() << "the Windows tool's console under Wine is not this test's terminal";
#endif
  TempFolder folder;
  std::string skip_reason;
  const std::string right = reference_solution("kestrin", &skip_reason);
  if (right.empty()) GTEST_SKIP() << skip_reason;
  // A thousand million instances cannot be done before the signal arrives, so the run is sure to
  // be still going.
  TalkingRun run({"stress", "kestrin", right, "--instances", "1000000000", "--seed", "1"},
                 folder.path());
  // Waiting for the rate lets some instances pass first, which the check for a count above 0
  // relies on.
  EXPECT_TRUE(run.read_until("stress: isolation: ", " a second")) << run.output << run.shown;
  EXPECT_NE(run.shown.find("stress: "), std::string::npos) << run.shown;
  const int status = run.stop(SIGINT);
  // The wait status must show death by SIGINT itself; a handler that reported and then exited with
  // a code would fail here.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  const std::size_t at = run.output.find("\nstress: interrupted after ");
  ASSERT_NE(at, std::string::npos) << run.output;
  // 27 is the length of the text searched for, its leading newline counted, so stol starts at the
  // number and stops at the space after it.
  EXPECT_GT(std::stol(run.output.substr(at + 27)), 0) << run.output;
  EXPECT_NE(run.output.find(" instances, every answer as the reference solver's (seed 1)\n"),
            std::string::npos)
      << run.output;
  // Escape starts terminal control sequences; the pace shown on the terminal must not reach the
  // captured output.
  EXPECT_EQ(run.output.find('\033'), std::string::npos) << "status in the output";
  EXPECT_FALSE(fs::exists(folder / "kestrin-failing.in"));
}

TEST(StressCommand, BadUsageIsRefused) {
  TempFolder folder;
  // The first entry spells out its type because the list's element type cannot be deduced from
  // bare nested braces; the other entries are then converted to it.
  for (const std::vector<std::string>& words : {std::vector<std::string>{"stress", "spoke", "x.py"},
                                                {"stress", "tea", "x.py", "--instances", "0"},
                                                {"stress", "tea", "x.py", "--max-n", "0"},
                                                {"stress", "tea", "x.py", "--seed", "-1"}}) {
    const ProgramRun run = run_tool(words, folder.path());
    // For three words 3 % 3 is 0 and the message names "stress"; for five words it is index 3, the
    // option under test.
    EXPECT_EQ(run.exit_status, 2) << words[3 % words.size()];
    EXPECT_EQ(run.standard_error.find("testsets: "), 0u) << run.standard_error;
  }
}

}  // namespace
