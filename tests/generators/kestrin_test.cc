// The kestrin program: the plan's lines and draws, the solver on hand-written
// lines, and whole runs checked against a replay of the plan's draws and an
// independent bipartiteness test.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <new>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "common/random_source.h"
#include "common/test_set.h"
#include "kestrin/plan.h"
#include "kestrin/solver.h"
#include "tests/support/file_contents.h"
#include "tests/support/in_process.h"
#include "tests/support/program_output.h"
#include "tests/support/temp_folder.h"
#include "tests/support/whole_run.h"

using namespace kestrin;

namespace {

// While set, the nothrow form of new (the one the solver's queue uses) finds
// no memory.
bool refuse_nothrow_allocations = false;

}  // namespace

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (refuse_nothrow_allocations) return nullptr;
  try {
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}

namespace {

constexpr std::uint32_t kSeed = 19601003;

int instance_count(int test) { return std::min(50, ((test + 3) / 2) * 3); }

// The numbers of one line, in order.
std::vector<long> numbers_of(std::string_view line) {
  std::vector<long> numbers;
  const char* p = line.data();
  const char* const end = p + line.size();
  while (p < end) {
    if (*p == ' ') {
      ++p;
      continue;
    }
    long value = 0;
    const auto result = std::from_chars(p, end, value);
    if (result.ec != std::errc()) {
      ADD_FAILURE() << "not a number in \"" << line.substr(0, 80) << "\"";
      return numbers;
    }
    numbers.push_back(value);
    p = result.ptr;
  }
  return numbers;
}

// Union-find that keeps each vertex's parity towards its root: a pair whose
// ends share a root and a parity closes a cycle of odd length.
class ParityForest {
 public:
  explicit ParityForest(long n) : parent_(n + 1), parity_(n + 1, 0) {
    for (long v = 0; v <= n; ++v) parent_[v] = v;
  }
  // False when the pair (a, b) closes an odd cycle.
  bool join(long a, long b) {
    const auto [root_a, parity_a] = find(a);
    const auto [root_b, parity_b] = find(b);
    if (root_a == root_b) return parity_a != parity_b;
    parent_[root_a] = root_b;
    parity_[root_a] = parity_a ^ parity_b ^ 1;
    return true;
  }

 private:
  std::pair<long, int> find(long v) {
    if (parent_[v] == v) return {v, 0};
    const auto [root, parity] = find(parent_[v]);
    parent_[v] = root;
    parity_[v] ^= parity;
    return {root, parity_[v]};
  }
  std::vector<long> parent_;
  std::vector<int> parity_;
};

// numbers = n, then the pairs' ends.
bool is_two_colourable(const std::vector<long>& numbers) {
  ParityForest forest(numbers[0]);
  for (std::size_t k = 1; k + 1 < numbers.size(); k += 2) {
    if (!forest.join(numbers[k], numbers[k + 1])) return false;
  }
  return true;
}

// What the plan decided for one instance, found by making its draws again.
struct PlannedInstance {
  int test = 0;
  int c = 0;
  int n = 0;
  bool two_colourable = false;
  int s = 0;  // the split, for a two-colourable instance
  int e = 0;  // pairs per vertex, for a random-graph instance
  long pairs = 0;
};

void skip_draws(long count) {
  for (long k = 0; k < count; ++k) random_real();
}

// The draws of a two-colourable instance: the vertex order, the split, then
// per first-side vertex its partner count, their orientations and the
// second side's reshuffle; last the pair shuffle.
void replay_two_colourable(PlannedInstance& p) {
  skip_draws(p.n - 1);
  p.s = random_below(p.n - 1) + 1;
  for (int i = 1; i <= p.s; ++i) {
    const int partners = random_below(p.n - p.s + 1);
    skip_draws(partners);
    skip_draws(p.n - p.s - 1);
    p.pairs += partners;
  }
  skip_draws(std::max(0L, p.pairs - 1));
}

// The draws of a random-graph instance: x, then two per attempted pair,
// refused repeats included.
void replay_random_graph(PlannedInstance& p) {
  const Extended x = random_real();
  p.e = round_half_even((x * p.n) * kEdgeFactor);
  p.pairs = static_cast<long>(p.n) * p.e;
  std::vector<bool> taken(static_cast<std::size_t>(p.n) * p.n);
  for (long written = 0; written < p.pairs;) {
    const int a = random_below(p.n);
    const int b = random_below(p.n);
    if (taken[static_cast<std::size_t>(a) * p.n + b]) continue;
    taken[static_cast<std::size_t>(a) * p.n + b] = true;
    ++written;
  }
}

std::vector<PlannedInstance> replay_plan(int last_test) {
  rand_seed = kSeed;
  std::vector<PlannedInstance> plan;
  for (int test = 1; test <= last_test; ++test) {
    for (int k = 0; k < instance_count(test); ++k) {
      PlannedInstance p;
      p.test = test;
      p.c = random_below(75);
      p.n = 5 * test + random_below(401 - 5 * test);
      p.two_colourable = test < p.c;
      if (p.two_colourable) {
        replay_two_colourable(p);
      } else {
        replay_random_graph(p);
      }
      plan.push_back(p);
    }
  }
  return plan;
}

TEST(KestrinPlan, FirstInstanceOfTestOneMatchesKnownValues) {
  const auto plan = replay_plan(1);
  ASSERT_EQ(plan.size(), 6u);
  EXPECT_EQ(plan[0].c, 73);
  EXPECT_EQ(plan[0].n, 236);
  EXPECT_EQ(plan[0].s, 186);
  EXPECT_EQ(plan[0].pairs, 4545);
  std::vector<int> c_draws;
  for (const PlannedInstance& p : plan) c_draws.push_back(p.c);
  EXPECT_EQ(c_draws, (std::vector<int>{73, 65, 38, 34, 68, 48}));

  const auto written = write_from_seed(kSeed, [] {
    for (int k = 0; k < 6; ++k) plan_instance(1);
  });
  const auto& lines = written.lines;
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].substr(0, 33), "236 150 236 31 197 136 79 141 79 ");
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const auto numbers = numbers_of(lines[k]);
    EXPECT_EQ(numbers[0], plan[k].n) << k;
    EXPECT_EQ(static_cast<long>(numbers.size()), 1 + 2 * plan[k].pairs) << k;
    EXPECT_TRUE(is_two_colourable(numbers)) << k;
    EXPECT_EQ(lines[k].find("  "), std::string::npos);
    EXPECT_NE(lines[k].back(), ' ');
  }
}

TEST(KestrinPlan, WholeRunTotals) {
  const auto plan = replay_plan(kTestCount);
  const auto two_colourable = std::count_if(
      plan.begin(), plan.end(), [](const PlannedInstance& p) { return p.two_colourable; });
  const auto random_without_pairs =
      std::count_if(plan.begin(), plan.end(),
                    [](const PlannedInstance& p) { return !p.two_colourable && p.pairs == 0; });
  EXPECT_EQ(plan.size(), 2910u);
  EXPECT_EQ(two_colourable, 1278);
  EXPECT_EQ(static_cast<long>(plan.size()) - two_colourable, 1632);
  EXPECT_EQ(random_without_pairs, 10);
  for (const PlannedInstance& p : plan) {
    ASSERT_TRUE(p.n >= 5 * p.test && p.n <= 400) << p.test;
    if (!p.two_colourable) {
      ASSERT_TRUE(p.e >= 0 && p.e <= (p.n == 5 ? 1 : 120)) << p.n;
    }
  }
}

// Whatever the drawn split s: pairs join the two sides only, once each, and
// the call draws n - 1 (order) + 1 (split) + s(n - s) (counts and
// reshuffles) + m (orientations) + m - 1 (pair shuffle) times.
TEST(WriteTwoColourableGraph, PairsCrossTwoSidesOnceWithDrawsForSomeSplit) {
  for (const std::uint16_t n : {2, 3, 5, 17, 400}) {
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
      const auto written = write_from_seed(seed * 7919, [n] { write_two_colourable_graph(n); });
      const auto& lines = written.lines;
      const long draws = written.draws;
      ASSERT_EQ(lines.size(), 1u);
      const auto numbers = numbers_of(lines[0]);
      ASSERT_EQ(numbers[0], n);
      ASSERT_EQ(numbers.size() % 2, 1u);
      const long m = static_cast<long>(numbers.size() / 2);
      std::set<std::pair<long, long>> seen;
      for (std::size_t k = 1; k < numbers.size(); k += 2) {
        const long a = numbers[k], b = numbers[k + 1];
        ASSERT_TRUE(a >= 1 && a <= n && b >= 1 && b <= n && a != b) << a << ' ' << b;
        ASSERT_TRUE(seen.insert(std::minmax(a, b)).second) << a << ' ' << b;
      }
      EXPECT_TRUE(is_two_colourable(numbers));
      const long split_product = draws - n - m - std::max(0L, m - 1);
      bool some_split = false;
      for (long s = 1; s < n; ++s) some_split |= s * (n - s) == split_product;
      EXPECT_TRUE(some_split) << "n " << n << " seed " << seed << " draws " << draws;
    }
  }
}

// Sizes the tables cannot hold, or with no room for two sides: the line holds
// the count alone and nothing is drawn.
TEST(WriteTwoColourableGraph, SizesOutsideItsTablesWriteTheCountAlone) {
  for (const std::uint16_t n : {0, 1, 401, 65535}) {
    const auto written = write_from_seed(31337, [n] { write_two_colourable_graph(n); });
    ASSERT_EQ(written.lines.size(), 1u);
    EXPECT_EQ(written.lines[0], std::to_string(n));
    EXPECT_EQ(written.draws, 0);
  }
}

// Answers a test input file with the solver itself, in a fresh folder.
std::string solve(const std::string& content) {
  return answer_in_fresh_folder("kestrin", 7, solve_test, content);
}

TEST(KestrinSolver, AnswersHandWrittenLines) {
  struct Case {
    const char* line;
    const char* answer;
  };
  const Case cases[] = {
      {"5", "YES"},  // every vertex starts a component of its own
      {"400", "YES"},
      {"0", "YES"},
      {"3 1 2 2 2", "NO"},
      {"1 1 1", "NO"},
      {"2 1 2 2 1", "YES"},
      {"7 1 2 2 3 3 4 4 1 5 6 6 7 7 5", "NO"},  // the triangle is the second component
      {"7 1 2 2 3 3 4 4 1 5 6 6 7", "YES"},
      {"4 1 2 3 4 2 3 4 1", "YES"},
      {"6 1 2 1 3 1 4 1 5 1 6 2 3", "NO"},  // found at 2 with 3 ... 6 still queued
      {"6 6 5 5 4 4 3 3 2 2 1 1 6", "YES"},
      {"6 6 5 5 4 4 3 3 2 2 1 1 5", "NO"},
      {"5 1 2 \t 2 3  3 1 \t", "NO"},
      {"3 1 2 2 3 \x1a 1 3", "YES"},  // Ctrl-Z ends the instance
      {"2 $1 %10", "YES"},
      {"65541 1 2 2 3 3 4 4 5", "YES"},  // n is 5 in 16 bits
      {"3 65539 2", "YES"},              // the pair (3, 2) in 16 bits
      {"400 400 1 1 399", "YES"},
      {"400 400 400", "NO"},
      // Lines that do not describe a graph of at most 400 vertices.
      {"401", "NO"},
      {"401 1 2", "NO"},
      {"65535 1 2", "NO"},
      {"3 0 1", "NO"},
      {"3 1 0", "NO"},
      {"3 65536 1", "NO"},  // 0 in 16 bits
      {"3 1 4", "NO"},
      {"3 4 1 1 2", "NO"},
      {"400 401 1", "NO"},
      {"3 1", "NO"},
      {"3 1 2 3", "NO"},
      {"3 1 2 3 \t ", "NO"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(solve(std::string("1\r\n") + c.line + "\r\n"), std::string(c.answer) + "\r\n")
        << '"' << c.line << '"';
  }
}

TEST(KestrinSolver, EveryInstanceStartsAfreshOnItsOwnLine) {
  struct Case {
    const char* file;
    const char* answers;
  };
  const Case cases[] = {
      {"0\r\n", ""},
      {"0\r\n3 1 1\r\n", ""},
      {"1 junk\r\n2 1 2\r\n", "YES\r\n"},
      {"2\n2 1 2\n3 1 1\n", "YES\r\nNO\r\n"},
      {"1\r\n2 1 2", "YES\r\n"},
      // A conflict with nodes still queued, then an ordinary instance.
      {"2\r\n6 1 2 1 3 1 4 1 5 1 6 2 3\r\n3 1 2 1 3\r\n", "NO\r\nYES\r\n"},
      // A cut-off pair does not take its partner from the next line.
      {"3\r\n3 1 2 3\r\n2 1 2\r\n3 1\r\n", "NO\r\nYES\r\nNO\r\n"},
      // Pairs of earlier, larger instances are not seen by later ones.
      {"4\r\n401 1 2 2 1\r\n5 1 5 5 4 4 1\r\n3 1 2 2 3\r\n5 1 2\r\n", "NO\r\nNO\r\nYES\r\nYES\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(solve(c.file), c.answers) << '"' << c.file << '"';
  }
}

TEST(KestrinSolver, FullSizeGraphs) {
  // Odd vertices against even ones: 40000 pairs, two-colourable until two
  // odd vertices are joined.
  std::string complete = "400";
  for (int a = 1; a <= 400; a += 2) {
    for (int b = 2; b <= 400; b += 2) complete += " " + std::to_string(a) + " " + std::to_string(b);
  }
  std::string path = "400";
  for (int v = 1; v < 400; ++v) path += " " + std::to_string(v + 1) + " " + std::to_string(v);
  EXPECT_EQ(solve("4\r\n" + complete + "\r\n" + complete + " 399 1\r\n" + path + "\r\n" + path +
                  " 400 1\r\n"),
            "YES\r\nNO\r\nYES\r\nYES\r\n");
  EXPECT_EQ(solve("1\r\n" + path + " 400 2\r\n"), "NO\r\n");
}

// The run stops with the code and writes no answer line.
TEST(KestrinSolverDeathTest, FailuresStopTheRunWithTheirCode) {
  struct Case {
    const char* file;  // nullptr: there is no test input file
    bool refuse_memory;
    int code;
  };
  const Case cases[] = {
      {"1\r\n2 1 2\r\n", true, 203},   {"1\r\n3\r\n", true, 203},
      {"2\r\n2 1 2\r\n", false, 106},  {"1\r\n2 1 x\r\n", false, 106},
      {"1\r\n2 1 -2\r\n", false, 106}, {nullptr, false, 2},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    if (c.file != nullptr) write_file(folder / "kestrin.i07", c.file);
    WorkingFolder here(folder.path());
    EXPECT_EXIT(
        {
          refuse_nothrow_allocations = c.refuse_memory;
          solve_test(".i07");
        },
        ::testing::ExitedWithCode(c.code), "")
        << (c.file ? c.file : "no file");
    EXPECT_EQ(std::filesystem::exists(folder / "kestrin.o07"), c.file != nullptr);
    if (c.file != nullptr) {
      EXPECT_EQ(read_file(folder / "kestrin.o07"), "");
    }
  }
}

class KestrinSet : public WholeRunSuite<KestrinSet> {
 public:
  static constexpr const char* kProgram = "kestrin";
  static constexpr const char* kProgramPath = PROGRAM_KESTRIN;
};

TEST_F(KestrinSet, RunEndsWithCompleteAndExitZero) {
  EXPECT_EQ(run().exit_status, 0);
  EXPECT_EQ(run().standard_output, complete_run_output());
}

TEST_F(KestrinSet, EveryAnswerAgreesWithAnIndependentCheck) {
  long lines = 0, yes = 0;
  for (int test = 1; test <= kTestCount; ++test) {
    const auto input = read_lines(file("i", test));
    const auto answers = read_lines(file("o", test));
    const int count = instance_count(test);
    ASSERT_TRUE(holds_instances(input, answers, count)) << "test " << test;
    for (int k = 1; k <= count; ++k) {
      const bool expected = is_two_colourable(numbers_of(input[k]));
      ASSERT_EQ(answers[k - 1], expected ? "YES" : "NO") << test << ' ' << k;
      yes += expected;
    }
    lines += count;
  }
  EXPECT_EQ(lines, 2910);
  EXPECT_EQ(yes, 1288);
  EXPECT_EQ(read_file(file("o", 1)), "YES\r\nYES\r\nYES\r\nYES\r\nYES\r\nYES\r\n");
}

// Every line has the size and pair count the replayed draws give it, and the
// pairs its generator promises: two-colourable lines join distinct vertices,
// each pair once in either orientation; random lines repeat no ordered pair.
TEST_F(KestrinSet, EveryLineFollowsThePlan) {
  const auto plan = replay_plan(kTestCount);
  auto planned = plan.begin();
  for (int test = 1; test <= kTestCount; ++test) {
    const auto input = read_lines(file("i", test));
    ASSERT_EQ(input.size(), static_cast<std::size_t>(instance_count(test)) + 1);
    for (std::size_t k = 1; k < input.size(); ++k, ++planned) {
      const auto numbers = numbers_of(input[k]);
      ASSERT_EQ(numbers[0], planned->n) << test << ' ' << k;
      ASSERT_EQ(static_cast<long>(numbers.size()), 1 + 2 * planned->pairs) << test << ' ' << k;
      const long n = planned->n;
      std::vector<bool> taken(static_cast<std::size_t>((n + 1) * (n + 1)));
      for (std::size_t j = 1; j < numbers.size(); j += 2) {
        long a = numbers[j], b = numbers[j + 1];
        ASSERT_TRUE(a >= 1 && a <= n && b >= 1 && b <= n) << test << ' ' << k;
        if (planned->two_colourable) {
          ASSERT_NE(a, b) << test << ' ' << k;
          if (a > b) std::swap(a, b);
        }
        const auto index = static_cast<std::size_t>(a * (n + 1) + b);
        ASSERT_FALSE(taken[index]) << test << ' ' << k << ": " << a << ' ' << b;
        taken[index] = true;
      }
    }
  }
  EXPECT_EQ(planned, plan.end());
}

// The generated files answered again inside this process: the same answers,
// and (in the sanitized build) no queue record left behind.
TEST_F(KestrinSet, AnsweringAgainInProcessGivesTheSameFiles) {
  TempFolder again;
  for (int test = 1; test <= kTestCount; ++test) {
    std::filesystem::copy_file(file("i", test), again / name("i", test));
  }
  WorkingFolder here(again.path());
  for (int test = 1; test <= kTestCount; ++test) {
    solve_test(name("i", test).substr(7));
    ASSERT_EQ(io_result, 0);
    ASSERT_EQ(read_file(again / name("o", test)), read_file(file("o", test))) << test;
  }
}

}  // namespace
