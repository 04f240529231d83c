/*
 * Tests the tea solver on hand-written lines, the sequence writer on chosen sizes and seeds, and
 * the files of a whole program run. A line's answer depends on how many numbers it holds and on
 * their sum: YES when n numbers add up to 2(n - 1). The hand-written cases pin how lines and
 * tokens are read, and the whole-run tests work that rule out again from the generated input
 * without calling the solver.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <sstream>

#include "common/random_source.h"
#include "common/test_set.h"
#include "tea/plan.h"
#include "tea/solver.h"
#include "tests/support/file_contents.h"
#include "tests/support/in_process.h"
#include "tests/support/program_output.h"
#include "tests/support/whole_run.h"

using namespace tea;

namespace {

// Answers a test input file made of count_line and lines with the solver
// itself, in a fresh folder.
std::string solve(const std::string& content) {
  return answer_in_fresh_folder("tea", 7, solve_test, content);
}

TEST(TeaSolver, AnswersHandWrittenLines) {
  struct Case {
    const char* line;
    const char* answer;
  };
  // All the numbers on a line count, the first included: "3 1 1 1" is four numbers with sum 6 = 2
  // * 3, so YES, while "2 2" has sum 4 where 2 is needed. An empty line has no numbers and is NO,
  // but a lone 0 is one number with the sum 0 it needs.
  const Case cases[] = {
      {"", "NO"},
      {" \t ", "NO"},
      {"0", "YES"},
      {"1", "NO"},
      {"2", "NO"},
      {"1 1", "YES"},
      {"2 2", "NO"},
      {"1 2 1", "YES"},
      {"1 1 1", "NO"},
      {"1  \t 2\t\t1 \t", "YES"},
      {"65538 1 1", "YES"},  // 2^16 + 2 counts as 2
      {"3 1 1 1", "YES"},
      {"3 1 1 1 \x1a 5 5", "YES"},  // Ctrl-Z ends the instance
      {"$3 %1 &1 +1", "YES"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(solve(std::string("1\r\n") + c.line + "\r\n"), std::string(c.answer) + "\r\n")
        << '"' << c.line << '"';
  }
}

TEST(TeaSolver, ShortFileAnswersNoForMissingInstancesAndCountLineRestIsSkipped) {
  // The count line alone sets how many answers are written: four are asked for, two lines exist,
  // and the other two are answered like empty lines.
  EXPECT_EQ(solve("4 junk\r\n1 1\r\n1 2 1"), "YES\r\nYES\r\nNO\r\nNO\r\n");
  EXPECT_EQ(solve("0\r\n1 1\r\n"), "");
  EXPECT_EQ(solve("2\n1 1\n\n"), "YES\r\nNO\r\n");
}

TEST(TeaSolver, ThousandsOfNumbersOnALineAreSummedWithoutBounds) {
  std::string line;
  for (int k = 0; k < 5000; ++k) line += "2 ";
  // With the 0 there are 5001 numbers and the sum 10000 is 2 * 5000; without it 5000 numbers would
  // need 9998.
  EXPECT_EQ(solve("2\r\n" + line + "0\r\n" + line + "\r\n"), "YES\r\nNO\r\n");
}

TEST(WriteSequence, SpacingFourLeavesTheTailAtOne) {
  for (std::uint32_t seed = 1; seed < 40; ++seed) {
    std::istringstream numbers(write_from_seed(seed * 7919, [] { write_sequence(10); }).text);
    std::vector<int> values;
    int v;
    while (numbers >> v) values.push_back(v);
    ASSERT_EQ(values.size(), 10u);
    const int sum = std::accumulate(values.begin(), values.end(), 0);
    // Ten ones plus 10 - shortfall increments, with a shortfall of 0 to 4, give 16 to 20. Only a
    // shortfall of 2 gives 18, the sum that answers YES.
    EXPECT_GE(sum, 16);
    EXPECT_LE(sum, 20);
    EXPECT_TRUE(std::all_of(values.begin(), values.end(), [](int x) { return x >= 1; }));
  }
}

// n below its drawn shortfall wraps the 16-bit count of increments (no plan
// draws such an n): a shortfall of 3 for n = 2 gives 65535 increments, which a
// 16-bit loop counter never got past. Every such count is drawn and ends.
TEST(WriteSequence, WrappedIncrementCountsEnd) {
  std::set<long> draw_counts;
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    const WrittenInput written = write_from_seed(seed * 104729, [] { write_sequence(2); });
    ASSERT_EQ(written.lines.size(), 1u);
    draw_counts.insert(written.draws);
  }
  // Two draws of spacing and shortfall, then (2 - shortfall) mod 65536.
  for (long draws : draw_counts) {
    // Shortfalls 0, 1 and 2 give 4, 3 and 2 draws. Shortfall 3 wraps to 65535 increments and 65537
    // draws, shortfall 4 to 65534 and 65536.
    EXPECT_TRUE(draws == 4 || draws == 3 || draws == 2 || draws == 65537 || draws == 65536)
        << draws;
  }
  // Without this the loop above would pass even if no seed had reached the wrapped case.
  EXPECT_TRUE(draw_counts.count(65537)) << "no seed drew a shortfall of 3";
}

class TeaSet : public WholeRunSuite<TeaSet> {
 public:
  static constexpr const char* kProgram = "tea";
  static constexpr const char* kProgramPath = PROGRAM_TEA;
};

TEST_F(TeaSet, RunEndsWithCompleteAndExitZero) {
  EXPECT_EQ(run().exit_status, 0);
  EXPECT_EQ(run().standard_output, complete_run_output());
}

TEST_F(TeaSet, FirstFileMatchesKnownValues) {
  const std::string input = read_file(file("i", 1));
  EXPECT_EQ(input.size(), 54030u);
  EXPECT_EQ(input.substr(0, 4), "50\r\n");
  EXPECT_EQ(input.substr(4, 27), "8 1 1 1 3 1 1 1 3 1 1 1 6 1");
  const auto first = read_lines(file("i", 1))[1];
  // Counting blanks gives the number count because single blanks separate the numbers and none
  // ends the line.
  EXPECT_EQ(std::count(first.begin(), first.end(), ' ') + 1, 700);
  const std::string answers = read_file(file("o", 1));
  // Ten YES lines of 5 bytes and forty NO lines of 4, line ends included, make 210.
  EXPECT_EQ(answers.size(), 210u);
  const auto lines = read_lines(file("o", 1));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "YES"), 10);
  EXPECT_TRUE(std::all_of(lines.begin(), lines.begin() + 8,
                          [](const std::string& l) { return l == "NO"; }));
}

// An independent check of every line: the numbers' sum decides, and every
// number lies in 1 ... 20.
TEST_F(TeaSet, EveryAnswerAgreesWithTheSumOfItsLine) {
  int yes = 0;
  for (int test = 1; test <= kTestCount; ++test) {
    const auto input = read_lines(file("i", test));
    const auto answers = read_lines(file("o", test));
    const int count = std::min(1000, 50 * test);
    // This has to hold before the loop indexes both files. The count line is input[0], so instance
    // k is input[k] and its answer is answers[k - 1].
    ASSERT_TRUE(holds_instances(input, answers, count)) << "test " << test;
    for (int k = 1; k <= count; ++k) {
      std::istringstream numbers(input[k]);
      long n = 0, sum = 0, value;
      while (numbers >> value) {
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 20);
        ++n;
        sum += value;
      }
      ASSERT_GE(n, 13 * test);
      ASSERT_LE(n, 1000);
      // A tree on n vertices has n - 1 edges and each edge adds 2 to the sum of degrees. Since
      // every number here is at least 1, that sum is also enough for a tree with these degrees to
      // exist.
      const bool tree_sum = sum == 2 * (n - 1);
      ASSERT_EQ(answers[k - 1], tree_sum ? "YES" : "NO") << test << ' ' << k;
      yes += tree_sum;
    }
  }
  // Pins the total as well, so a change in the generated instances can show even while each answer
  // still fits its line.
  EXPECT_EQ(yes, 12546);
}

TEST_F(TeaSet, SecondRunWritesIdenticalFiles) {
  whole_run().expect_second_run_writes_the_same_files();
}

}  // namespace
