#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "common/graph_line.h"
#include "common/random_source.h"
#include "common/test_set.h"
#include "tests/support/file_contents.h"
#include "tests/support/in_process.h"
#include "tests/support/program_output.h"
#include "tests/support/whole_run.h"
#include "tree/plan.h"
#include "tree/solver.h"

using namespace tree;

namespace {

constexpr std::uint32_t kTreeSeed = 101010101;

// An independent check of a graph line: n - 1 edges on 1 ... n that join all
// vertices, found with a union-find.
class UnionFind {
 public:
  explicit UnionFind(int n) : parent_(static_cast<std::size_t>(n) + 1) {
    std::iota(parent_.begin(), parent_.end(), 0);
  }
  int find(int v) {
    while (parent_[v] != v) v = parent_[v] = parent_[parent_[v]];
    return v;
  }
  bool join(int a, int b) {
    a = find(a);
    b = find(b);
    if (a == b) return false;
    parent_[a] = b;
    return true;
  }

 private:
  std::vector<int> parent_;
};

struct GraphInstance {
  int n = 0;
  std::vector<std::pair<int, int>> pairs;
  bool odd_count = false;  // a number without its partner at the end
};

GraphInstance parse_graph(const std::string& line) {
  std::istringstream numbers(line);
  GraphInstance graph;
  numbers >> graph.n;
  std::vector<int> rest;
  int v;
  while (numbers >> v) rest.push_back(v);
  graph.odd_count = rest.size() % 2 != 0;
  for (std::size_t k = 0; k + 1 < rest.size(); k += 2) {
    graph.pairs.emplace_back(rest[k], rest[k + 1]);
  }
  return graph;
}

bool is_tree(const GraphInstance& graph) {
  if (graph.n < 1 || graph.odd_count) return false;
  if (graph.pairs.size() != static_cast<std::size_t>(graph.n - 1)) return false;
  UnionFind sets(graph.n);
  for (const auto& [a, b] : graph.pairs) {
    if (a < 1 || a > graph.n || b < 1 || b > graph.n) return false;
    if (!sets.join(a, b)) return false;
  }
  return true;
}

struct WrittenLine {
  std::string text;  // without its CR LF
  long draws;
};

// Runs write(), which writes one line into test_input_file, from seed.
WrittenLine write_line(std::uint32_t seed, const std::function<void()>& write) {
  WrittenInput written = write_from_seed(seed, write);
  std::string& text = written.text;
  EXPECT_GE(text.size(), 3u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  text.resize(text.size() - 2);
  return {text, written.draws};
}

TEST(WriteRandomTree, SmallestTreesAndTheirDraws) {
  const WrittenLine one = write_line(7, [] { write_random_tree(1); });
  EXPECT_EQ(one.text, "1");
  EXPECT_EQ(one.draws, 0);
  // Two vertices: three draws, the second of which can only give p = 1, and
  // both orientations occur.
  std::set<std::string> seen;
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    const WrittenLine two = write_line(seed * 104729, [] { write_random_tree(2); });
    EXPECT_TRUE(two.text == "2 1 2" || two.text == "2 2 1") << two.text;
    EXPECT_EQ(two.draws, 3);
    seen.insert(two.text);
  }
  EXPECT_EQ(seen.size(), 2u);
}

TEST(WriteRandomTree, WritesASpanningTreeWithFourNMinusFiveDraws) {
  for (std::uint16_t n : {3, 4, 5, 17, 188, 400, 1000}) {
    for (std::uint32_t seed : {1u, 65537u, 101010101u}) {
      const WrittenLine line = write_line(seed, [n] { write_random_tree(n); });
      const GraphInstance graph = parse_graph(line.text);
      EXPECT_EQ(graph.n, n);
      EXPECT_TRUE(is_tree(graph)) << n << ' ' << seed;
      EXPECT_EQ(line.draws, 4 * n - 5) << n << ' ' << seed;
      EXPECT_EQ(line.text.find("  "), std::string::npos);
    }
  }
}

TEST(WriteRandomTree, MoreVerticesThanTheTablesWriteTheCountAlone) {
  const WrittenLine line = write_line(5, [] { write_random_tree(1001); });
  EXPECT_EQ(line.text, "1001");
  EXPECT_EQ(line.draws, 0);
}

TEST(TreePlan, FirstInstanceMatchesWorkedValues) {
  rand_seed = kTreeSeed;
  EXPECT_EQ(random_below(75), 29);
  EXPECT_EQ(5 + random_below(396), 188);
  const WrittenLine line = write_line(kTreeSeed, [] { plan_instance(1); });
  EXPECT_EQ(line.text.substr(0, 24), "188 177 54 107 4 39 71 1");
  EXPECT_EQ(std::count(line.text.begin(), line.text.end(), ' ') + 1, 375);
  EXPECT_EQ(line.draws, 749);
  EXPECT_TRUE(is_tree(parse_graph(line.text)));
}

TEST(TreePlan, RandomGraphsTakeUpToAThousandVertices) {
  // 500 vertices fit only a table of side 1000.
  const WrittenLine line = write_line(3, [] { write_random_graph(500, 4); });
  EXPECT_EQ(parse_graph(line.text).pairs.size(), 4u);
  EXPECT_EQ(line.draws, 8);
}

// Answers a test input file with the solver itself, in a fresh folder.
std::string solve(const std::string& content) {
  return answer_in_fresh_folder("tree", 9, solve_test, content);
}

std::string path_line(int n) {
  std::string line = std::to_string(n);
  for (int v = 2; v <= n; ++v) {
    line += " " + std::to_string(v - 1) + " " + std::to_string(v);
  }
  return line;
}

TEST(TreeSolver, AnswersHandWrittenLines) {
  struct Case {
    std::string line;
    const char* answer;
  };
  const Case cases[] = {
      {"1", "YES"},
      {"1 1 1", "NO"},  // numbers where none are needed
      {"2 1 2", "YES"},
      {"2 2 1", "YES"},
      {"2 1 1", "NO"},             // the self-pair leaves vertex 2 alone
      {"3 1 2 2 1", "NO"},         // one edge twice
      {"3 1 2 2 3 3 1", "NO"},     // six numbers where four are needed
      {"4 1 2 3 4", "NO"},         // four where six are needed
      {"3 1 2 2 3 \t \t", "YES"},  // trailing blanks are passed over
      {"3  1\t2   2 3", "YES"},
      {"0", "NO"},
      {"0 1 2", "NO"},
      {"4 1 2 2 3 3 1", "NO"},           // a cycle leaves vertex 4 alone
      {"4 2 1 2 3 2 4", "YES"},          // a star around 2
      {"5 4 5 3 4 2 3 1 2", "YES"},      // labels handed down a chain
      {"6 5 6 3 4 1 2 4 6 2 3", "YES"},  // two components joined last
      {"6 5 6 3 4 1 2 4 6 4 5", "NO"},
      {"5 3 4 4 5 1 2 2 5", "YES"},  // vertex 1's component is the smaller
      {"5 3 4 4 5 1 3 3 4", "NO"},   // ... and is absorbed, vertex 2 alone
      {"3 1 2 2 3 \x1a", "NO"},      // Ctrl-Z ends the numbers but is no line end
      {"$3 %1 &2 +2 3", "YES"},
      {"65537", "YES"},      // n keeps its low 16 bits: 1
      {"2 1 65538", "YES"},  // 65538 counts as 2
      // Endpoints outside 1 ... n.
      {"2 1 65536", "NO"},  // counts as 0
      {"3 1 2 0 3", "NO"},
      {"3 1 2 2 4", "NO"},
      {"3 4 4 1 2", "NO"},
      {path_line(1000), "YES"},  // every table slot in use
      {"1000" + path_line(999).substr(3) + " 999 1001", "NO"},
      {path_line(1001), "NO"},  // more vertices than the tables
      {"65535 1 2", "NO"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(solve("1\r\n" + c.line + "\r\n"), std::string(c.answer) + "\r\n")
        << '"' << c.line.substr(0, 40) << '"';
  }
}

TEST(TreeSolver, WorksLineByLine) {
  // The count line's rest is skipped; numbers that run on into the next line
  // leave their instance short, and the next line is an instance of its own.
  EXPECT_EQ(solve("3 junk\r\n4 1 2 2 3\r\n2 1 2\r\n1\r\n"), "NO\r\nYES\r\nYES\r\n");
  // Empty lines before an instance are passed over; LF alone ends lines too.
  EXPECT_EQ(solve("2\n\n\r\n2 2 1\n\n1"), "YES\r\nYES\r\n");
  // Too many numbers: the rest of the line is consumed with it.
  EXPECT_EQ(solve("2\r\n2 1 2 5 5 5\r\n2 1 2\r\n"), "NO\r\nYES\r\n");
  EXPECT_EQ(solve("0\r\n2 1 2\r\n"), "");
}

TEST(TreeSolver, EndpointAboveNIsRefusedEvenWhereAnOldLabelSaysOne) {
  // The first line leaves label 1 in slot 5; vertex 5 is no vertex of the
  // second line, so its edge 3 5 joins nothing.
  EXPECT_EQ(solve("2\r\n5 1 2 2 3 3 4 4 5\r\n3 1 2 3 5\r\n"), "YES\r\nNO\r\n");
}

TEST(TreeSolver, TokenThatIsNoNumberStopsWithCode106) {
  EXPECT_EXIT(solve("1\r\n3 1 x 2 3\r\n"), ::testing::ExitedWithCode(106), "");
}

class TreeSet : public WholeRunSuite<TreeSet> {
 public:
  static constexpr const char* kProgram = "tree";
  static constexpr const char* kProgramPath = PROGRAM_TREE;

 protected:
  static int instance_count(int test) { return std::min(100, 5 * test); }
};

TEST_F(TreeSet, RunEndsWithCompleteAndExitZero) {
  EXPECT_EQ(run().exit_status, 0);
  EXPECT_EQ(run().standard_output, complete_run_output());
}

TEST_F(TreeSet, FilesMatchKnownValues) {
  const auto first = read_lines(file("i", 1));
  ASSERT_EQ(first.size(), 6u);
  EXPECT_EQ(first[0], "5");
  const int sizes[] = {188, 122, 90, 102, 361};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(parse_graph(first[k + 1]).n, sizes[k]);
  EXPECT_EQ(read_file(file("o", 1)), "YES\r\nYES\r\nYES\r\nYES\r\nYES\r\n");

  const GraphInstance graph = parse_graph(read_lines(file("i", 5))[3]);
  EXPECT_EQ(graph.n, 28);
  ASSERT_EQ(graph.pairs.size(), 27u);
  EXPECT_EQ(graph.pairs.back(), std::make_pair(2, 2));
  EXPECT_EQ(read_lines(file("o", 5))[2], "NO");

  EXPECT_EQ(parse_graph(read_lines(file("i", kTestCount))[1]).n, 366);
}

TEST_F(TreeSet, EveryAnswerAgreesWithAUnionFind) {
  int yes = 0, no = 0;
  for (int test = 1; test <= kTestCount; ++test) {
    const auto input = read_lines(file("i", test));
    const auto answers = read_lines(file("o", test));
    const int count = instance_count(test);
    ASSERT_TRUE(holds_instances(input, answers, count)) << "test " << test;
    for (int k = 1; k <= count; ++k) {
      const bool tree = is_tree(parse_graph(input[k]));
      ASSERT_EQ(answers[k - 1], tree ? "YES" : "NO") << test << ' ' << k;
      (tree ? yes : no) += 1;
    }
  }
  EXPECT_EQ(yes, 2816);
  EXPECT_EQ(no, 3434);
}

// Replays the plan's draws from the seed: the kind and size of every
// instance, each tree's 4n - 5 draws skipped, each random graph's pairs
// drawn again with the refused ones counted. Every line must match, so any
// draw made too often or too rarely anywhere shows.
TEST_F(TreeSet, ReplayOfThePlanDrawsMatchesEveryLine) {
  rand_seed = kTreeSeed;
  int trees = 0, graphs = 0, refused = 0;
  for (int test = 1; test <= kTestCount; ++test) {
    const auto input = read_lines(file("i", test));
    const auto answers = read_lines(file("o", test));
    ASSERT_EQ(input.size(), static_cast<std::size_t>(instance_count(test)) + 1);
    for (int k = 1; k <= instance_count(test); ++k) {
      const int base = 5 * test;
      const bool tree = test < random_below(75);
      const int n = base + random_below(401 - base);
      ASSERT_EQ(parse_graph(input[k]).n, n) << test << ' ' << k;
      ASSERT_EQ(answers[k - 1], tree ? "YES" : "NO") << test << ' ' << k;
      if (tree) {
        ++trees;
        for (int d = 0; d < 4 * n - 5; ++d) random_real();
        continue;
      }
      ++graphs;
      std::set<std::pair<int, int>> written;
      std::string line = std::to_string(n);
      while (written.size() < static_cast<std::size_t>(n - 1)) {
        const int a = random_below(n) + 1;
        const int b = random_below(n) + 1;
        if (!written.insert({a, b}).second) {
          ++refused;
          continue;
        }
        line += " " + std::to_string(a) + " " + std::to_string(b);
      }
      ASSERT_EQ(input[k], line) << test << ' ' << k;
    }
  }
  EXPECT_EQ(trees, 2816);
  EXPECT_EQ(graphs, 3434);
  EXPECT_EQ(refused, 1669);
}

}  // namespace
