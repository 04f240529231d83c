#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <numeric>
#include <set>
#include <utility>
#include <vector>

#include "common/random_source.h"
#include "common/test_set.h"
#include "tests/support/file_contents.h"
#include "tests/support/in_process.h"
#include "tests/support/program_output.h"
#include "tests/support/whole_run.h"
#include "wheel/plan.h"
#include "wheel/solver.h"

using namespace wheel;

namespace {

constexpr std::uint32_t kWheelSeed = 87654321;

struct Graph {
  long n = -1;
  std::vector<std::pair<long, long>> edges;
  std::size_t numbers = 0;  // how many numbers the line holds
};

// The numbers of one graph instance line, taken apart without the frame's
// reader.
Graph parse_graph(std::string_view line) {
  std::vector<long> values;
  const char* p = line.data();
  const char* end = p + line.size();
  while (p < end) {
    if (*p == ' ') {
      ++p;
      continue;
    }
    long v = 0;
    const auto [next, error] = std::from_chars(p, end, v);
    if (error != std::errc()) {
      ADD_FAILURE() << "not a number in the line";
      break;
    }
    values.push_back(v);
    p = next;
  }
  Graph graph;
  graph.numbers = values.size();
  if (values.empty()) return graph;
  graph.n = values[0];
  for (std::size_t k = 1; k + 1 < values.size(); k += 2) {
    graph.edges.emplace_back(values[k], values[k + 1]);
  }
  return graph;
}

long find_root(std::vector<long>& parent, long v) {
  while (parent[v] != v) v = parent[v] = parent[parent[v]];
  return v;
}

// A wheel found another way than by walking: the graph is simple, has 2n - 2
// edges, some vertex h touches all others, every other vertex has degree 3,
// and the edges off h join the other n - 1 vertices into one component, in
// which every vertex then has degree 2: a single cycle. Returns the hub, or 0.
long simple_wheel_hub(const Graph& graph) {
  const long n = graph.n;
  if (n < 4 || graph.edges.size() != static_cast<std::size_t>(2 * n - 2)) return 0;
  std::set<std::pair<long, long>> seen;
  std::vector<long> degree(n + 1, 0);
  for (const auto& [a, b] : graph.edges) {
    if (a < 1 || a > n || b < 1 || b > n || a == b) return 0;
    if (!seen.insert({std::min(a, b), std::max(a, b)}).second) return 0;
    ++degree[a];
    ++degree[b];
  }
  for (long hub = 1; hub <= n; ++hub) {
    if (degree[hub] != n - 1) continue;
    bool rim_degrees = true;
    for (long v = 1; v <= n; ++v) rim_degrees &= v == hub || degree[v] == 3;
    if (!rim_degrees) continue;
    std::vector<long> parent(n + 1);
    std::iota(parent.begin(), parent.end(), 0);
    for (const auto& [a, b] : graph.edges) {
      if (a != hub && b != hub) parent[find_root(parent, a)] = find_root(parent, b);
    }
    std::set<long> roots;
    for (long v = 1; v <= n; ++v) {
      if (v != hub) roots.insert(find_root(parent, v));
    }
    if (roots.size() == 1) return hub;
  }
  return 0;
}

std::string graph_line(long n, const std::vector<std::pair<long, long>>& edges) {
  std::string line = std::to_string(n);
  for (const auto& [a, b] : edges) {
    line += " " + std::to_string(a) + " " + std::to_string(b);
  }
  return line;
}

// Answers a test input file with the solver itself, in a fresh folder.
std::string solve(const std::string& content) {
  return answer_in_fresh_folder("wheel", 7, solve_wheel, content);
}

// The wheel on 7 vertices with hub 1 and the rim 2 ... 7 in order.
const char* const kWheel7 = "7 1 2 1 3 1 4 1 5 1 6 1 7 2 3 3 4 4 5 5 6 6 7 7 2";

TEST(WheelSolver, AnswersHandWrittenLines) {
  struct Case {
    std::string line;
    const char* answer;
  };
  const Case cases[] = {
      // Every vertex occurs n - 1 = 3 times; vertex 1 is taken as the hub.
      {"4 1 2 1 3 1 4 2 3 2 4 3 4", "YES"},
      {"4 3 4 2 4 4 1 3 2 1 3 2 1", "YES"},
      {kWheel7, "YES"},
      // The rim as two triangles passes the degrees but not the walk.
      {"7 1 2 1 3 1 4 1 5 1 6 1 7 2 3 3 4 4 2 5 6 6 7 7 5", "NO"},
      // One rim edge missing, one extra edge.
      {"7 1 2 1 3 1 4 1 5 1 6 1 7 2 3 3 4 4 5 5 6 6 7", "NO"},
      {std::string(kWheel7) + " 2 5", "NO"},
      // Blanks between the numbers and before the line end do not matter.
      {"4  1 2\t1 3 1 4 2 3 2 4 3 4 \t ", "YES"},
      {"0", "NO"},
      // The rim of two vertices given twice.
      {"3 1 2 1 3 2 3 3 2", "YES"},
      {"3 1 2 1 3 2 3", "NO"},
      // A single vertex has no rim to walk.
      {"1", "NO"},
      // Vertex 1 is the hub; the walk starts on the self-loop at 2 and finds
      // no other edge there.
      {"2 1 2 2 2", "NO"},
      {"4 1 2 1 3 1 4 2 3 3 2 4 4", "NO"},
      // A self-loop elsewhere on the rim leaves the walk short.
      {"4 1 2 1 3 1 4 4 4 2 3 3 2", "NO"},
      // A self-loop on the hub makes its count with two spokes fewer; the
      // rim 2 3 4 5 still closes, but 4 and 5 have no spoke.
      {"5 1 1 1 2 1 3 2 3 3 4 4 5 5 2 4 5", "NO"},
      // Endpoints outside 1 ... n, or outside the tables.
      {"4 1 2 1 3 1 5 2 3 2 4 3 4", "NO"},
      {"4 1 2 1 3 1 401 2 3 2 4 3 4", "NO"},
      {"4 1 2 1 3 1 0 2 3 2 4 3 4", "NO"},
      {"4 1 2 1 3 1 65535 2 3 2 4 3 4", "NO"},
      // Only the low 16 bits count: 65540 is vertex 4, 65540 + 65536 too.
      {"4 1 2 1 3 1 65540 2 3 2 131076 3 4", "YES"},
      // More vertices than the tables hold.
      {"401 1 2", "NO"},
      {"65535", "NO"},
      // 65538 is n = 2: the two-vertex line with the self-loop.
      {"65538 1 2 2 2", "NO"},
  };
  std::string input = std::to_string(std::size(cases)) + "\r\n";
  for (const Case& c : cases) input += c.line + "\r\n";
  const std::string answers = solve(input);
  std::size_t at = 0;
  for (const Case& c : cases) {
    const std::size_t end = answers.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(answers.substr(at, end - at), c.answer) << '"' << c.line << '"';
    at = end + 2;
  }
  EXPECT_EQ(at, answers.size());
}

TEST(WheelSolver, StopsReadingAfterTheWheelsNumbers) {
  // Nothing past 4(n - 1) numbers is converted: a token there that is no
  // number does not stop the run. The next instance is read from the next
  // line.
  const std::string junk = " 9 -1 x $$ 70000000000";
  EXPECT_EQ(solve("5\r\n" + std::string(kWheel7) + junk + "\r\n" + kWheel7 + "\r\n0" + junk +
                  "\r\n401" + junk + "\r\n" + kWheel7 + "\r\n"),
            "NO\r\nYES\r\nNO\r\nNO\r\nYES\r\n");
}

TEST(WheelSolver, LongRandomGraphLineIsPassedOverWithoutParsing) {
  // 400 vertices and 56000 edges, the longest line the plan writes.
  std::string line = "400";
  for (int k = 0; k < 56000; ++k) line += " " + std::to_string(k % 400 + 1) + " 1";
  EXPECT_EQ(solve("2\r\n" + line + "\r\n" + kWheel7 + "\r\n"), "NO\r\nYES\r\n");
}

// Swapping the ends of two edges, (a, b) (c, d) into (a, d) (c, b), keeps
// every vertex's count, so these lines all pass the count and degree stages
// and the answer rests on the hub's spokes and the walk: new wheels, split
// rims, self-loops and repeated edges, the hub's own self-loop among them.
TEST(WheelSolver, AgreesWithAnIndependentCheckAfterDegreeKeepingSwaps) {
  std::vector<std::string> lines;
  std::vector<bool> wheels;
  rand_seed = 2024;
  for (std::uint16_t n : {4, 5, 6, 7, 9, 12, 40}) {
    const auto written = write_from_seed(1000 + n, [n] { write_wheel_graph(n); });
    const Graph wheel = parse_graph(written.lines.at(0));
    for (int trial = 0; trial < 300; ++trial) {
      Graph graph = wheel;
      const int swaps = 1 + trial % 3;
      for (int s = 0; s < swaps; ++s) {
        auto& first = graph.edges[random_below(2 * n - 2)];
        auto& second = graph.edges[random_below(2 * n - 2)];
        std::swap(first.second, second.second);
      }
      lines.push_back(graph_line(n, graph.edges));
      wheels.push_back(simple_wheel_hub(graph) != 0);
    }
  }
  std::string input = std::to_string(lines.size()) + "\r\n";
  for (const std::string& line : lines) input += line + "\r\n";
  const std::string answers = solve(input);
  std::size_t at = 0;
  int yes = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const char* expected = wheels[k] ? "YES\r\n" : "NO\r\n";
    ASSERT_EQ(answers.compare(at, std::strlen(expected), expected), 0) << lines[k];
    at += std::strlen(expected);
    yes += wheels[k];
  }
  EXPECT_EQ(at, answers.size());
  // Both kinds must be well represented for the comparison to mean much.
  const int count = static_cast<int>(lines.size());
  EXPECT_GT(yes, count / 20);
  EXPECT_LT(yes, count - count / 20);
}

TEST(WriteWheelGraph, WritesASimpleWheelFromFiveNMinusFiveDraws) {
  for (std::uint16_t n : {2, 4, 5, 6, 31, 399, 400}) {
    for (std::uint32_t seed : {7u, 87654321u}) {
      const auto written = write_from_seed(seed, [n] { write_wheel_graph(n); });
      ASSERT_EQ(written.lines.size(), 1u);
      const Graph graph = parse_graph(written.lines[0]);
      EXPECT_EQ(graph.n, n);
      EXPECT_EQ(graph.numbers, 4u * n - 3);
      if (n >= 4) {
        EXPECT_NE(simple_wheel_hub(graph), 0) << n << ' ' << seed;
      }
      EXPECT_EQ(written.draws, 5 * n - 5) << n;
    }
  }
}

TEST(WriteWheelGraph, SizesWithoutRoomWriteTheCountAlone) {
  struct Case {
    std::uint16_t n;
    const char* line;
    int draws;
  };
  const Case cases[] = {{1, "1", 1}, {0, "0", 0}, {401, "401", 0}, {65535, "65535", 0}};
  for (const Case& c : cases) {
    const auto written = write_from_seed(99, [&c] { write_wheel_graph(c.n); });
    EXPECT_EQ(written.lines, std::vector<std::string>{c.line});
    EXPECT_EQ(written.draws, c.draws) << c.n;
  }
}

TEST(WheelPlan, FirstInstanceOfTheRunIsTheKnownWheel) {
  rand_seed = kWheelSeed;
  EXPECT_EQ(random_below(75), 26);
  EXPECT_EQ(5 + random_below(396), 122);
  const auto written = write_from_seed(kWheelSeed, [] { plan_instance(1); });
  ASSERT_EQ(written.lines.size(), 1u);
  EXPECT_EQ(written.lines[0].rfind("122 86 53 102 113 ", 0), 0u);
  const Graph graph = parse_graph(written.lines[0]);
  EXPECT_EQ(graph.numbers, 485u);
  EXPECT_EQ(simple_wheel_hub(graph), 102);
  EXPECT_EQ(written.draws, 607);
}

TEST(WheelPlan, FirstRandomGraphIsInstanceTwoOfTestThree) {
  // Tests 1 and 2 hold six instances each; all of them, and the first of
  // test 3, are wheels.
  const auto plan_first_instances = [] {
    for (int k = 0; k < 6; ++k) plan_instance(1);
    for (int k = 0; k < 6; ++k) plan_instance(2);
    plan_instance(3);
  };
  const auto before = write_from_seed(kWheelSeed, plan_first_instances);
  ASSERT_EQ(before.lines.size(), 13u);
  for (const std::string& line : before.lines) {
    EXPECT_NE(simple_wheel_hub(parse_graph(line)), 0) << line.substr(0, 20);
  }
  // The draws of the next instance, made by hand.
  rand_seed = kWheelSeed;
  for (int k = 0; k < before.draws; ++k) random_real();
  EXPECT_EQ(random_below(75), 1);
  EXPECT_EQ(15 + random_below(386), 252);
  const Extended r = random_real();
  const Extended x = (r * 252) * extended_from_bits({0x3FFD, 0xB333333333333333});  // 0.35
  EXPECT_EQ(round_half_even(x), 17);

  const auto with_graph = write_from_seed(kWheelSeed, [&] {
    plan_first_instances();
    plan_instance(3);
  });
  ASSERT_EQ(with_graph.lines.size(), 14u);
  const Graph graph = parse_graph(with_graph.lines[13]);
  EXPECT_EQ(graph.n, 252);
  ASSERT_EQ(graph.edges.size(), 4284u);
  EXPECT_EQ(graph.numbers, 2u * 4284 + 1);
  const std::set<std::pair<long, long>> distinct(graph.edges.begin(), graph.edges.end());
  EXPECT_EQ(distinct.size(), 4284u);
}

class WheelSet : public WholeRunSuite<WheelSet> {
 public:
  static constexpr const char* kProgram = "wheel";
  static constexpr const char* kProgramPath = PROGRAM_WHEEL;
};

TEST_F(WheelSet, RunEndsWithCompleteAndExitZero) {
  EXPECT_EQ(run().exit_status, 0);
  EXPECT_EQ(run().standard_output, complete_run_output());
}

TEST_F(WheelSet, FilesHoldTheKnownFirstInstances) {
  const auto first = read_lines(file("i", 1));
  ASSERT_EQ(first.size(), 7u);
  EXPECT_EQ(first[0], "6");
  EXPECT_EQ(first[1].rfind("122 86 53 102 113 ", 0), 0u);
  EXPECT_EQ(read_lines(file("o", 1)).at(0), "YES");
  const auto third = read_lines(file("i", 3));
  ASSERT_EQ(third.size(), 10u);
  EXPECT_EQ(third[2].rfind("252 ", 0), 0u);
  EXPECT_EQ(parse_graph(third[2]).edges.size(), 4284u);
  EXPECT_EQ(read_lines(file("o", 3)).at(1), "NO");
  EXPECT_EQ(read_lines(file("i", 31)).at(0), "50");
}

// Every answer against the independent check, and every instance against the
// plan: n from 5i to 400, wheels that are simple, and other lines with a
// multiple of n distinct ordered pairs of vertices 1 ... n.
TEST_F(WheelSet, EveryAnswerAgreesWithAnIndependentWheelCheck) {
  int yes = 0;
  int no = 0;
  for (int test = 1; test <= kTestCount; ++test) {
    const auto input = read_lines(file("i", test));
    const auto answers = read_lines(file("o", test));
    const int count = std::min(50, ((test + 3) / 2) * 3);
    ASSERT_TRUE(holds_instances(input, answers, count)) << "test " << test;
    for (int k = 1; k <= count; ++k) {
      const Graph graph = parse_graph(input[k]);
      ASSERT_GE(graph.n, 5 * test);
      ASSERT_LE(graph.n, 400);
      const bool wheel = simple_wheel_hub(graph) != 0;
      ASSERT_EQ(answers[k - 1], wheel ? "YES" : "NO") << test << ' ' << k;
      (wheel ? yes : no) += 1;
      if (wheel) continue;
      ASSERT_EQ(graph.numbers % 2, 1u);
      ASSERT_EQ(graph.edges.size() % graph.n, 0u) << test << ' ' << k;
      std::set<std::pair<long, long>> distinct;
      for (const auto& edge : graph.edges) {
        ASSERT_TRUE(edge.first >= 1 && edge.first <= graph.n && edge.second >= 1 &&
                    edge.second <= graph.n);
        ASSERT_TRUE(distinct.insert(edge).second) << test << ' ' << k;
      }
    }
  }
  // Both kinds occur in numbers: the early tests are mostly wheels, the late
  // ones mostly random graphs.
  EXPECT_GT(yes, 500);
  EXPECT_GT(no, 1000);
}

TEST_F(WheelSet, SecondRunWritesIdenticalFiles) {
  whole_run().expect_second_run_writes_the_same_files();
}

}  // namespace
