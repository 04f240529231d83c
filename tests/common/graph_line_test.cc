#include "common/graph_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "common/random_source.h"
#include "common/test_set.h"
#include "tests/support/in_process.h"

namespace {

// The line write_random_graph(n, m) writes from a fixed seed, and how many
// draws it took.
using GraphLine = WrittenInput;

GraphLine write_graph(std::uint16_t n, std::int32_t m) {
  constexpr std::uint32_t kSeed = 424242;
  return write_from_seed(kSeed, [n, m] { write_random_graph(n, m); });
}

std::vector<std::pair<int, int>> pairs_of(const std::string& line, int& n) {
  std::istringstream numbers(line);
  numbers >> n;
  std::vector<std::pair<int, int>> pairs;
  int a, b;
  while (numbers >> a >> b) pairs.emplace_back(a, b);
  return pairs;
}

TEST(WriteRandomGraph, NoEdgesWritesTheCountAloneAndDrawsNothing) {
  for (std::int32_t m : {0, -5}) {
    const GraphLine line = write_graph(7, m);
    EXPECT_EQ(line.text, "7\r\n");
    EXPECT_EQ(line.draws, 0);
  }
}

TEST(WriteRandomGraph, OneVertexOneEdgeIsTheSelfPair) {
  const GraphLine line = write_graph(1, 1);
  EXPECT_EQ(line.text, "1 1 1\r\n");
  EXPECT_EQ(line.draws, 2);
}

TEST(WriteRandomGraph, FiveVerticesTakeAllOrderedPairs) {
  const GraphLine line = write_graph(5, 25);
  int n = 0;
  const auto pairs = pairs_of(line.text, n);
  EXPECT_EQ(n, 5);
  ASSERT_EQ(pairs.size(), 25u);
  const std::set<std::pair<int, int>> distinct(pairs.begin(), pairs.end());
  EXPECT_EQ(distinct.size(), 25u);
  for (const auto& [a, b] : pairs) {
    EXPECT_TRUE(a >= 1 && a <= 5 && b >= 1 && b <= 5);
  }
  EXPECT_EQ(line.text.find("  "), std::string::npos);
  EXPECT_EQ(line.text.substr(line.text.size() - 2), "\r\n");
  // Every refused attempt cost two draws as well.
  EXPECT_GT(line.draws, 50);
  EXPECT_EQ(line.draws % 2, 0);
}

TEST(WriteRandomGraph, EveryCallStartsWithAllPairsAvailable) {
  // A larger graph, then smaller ones whose pairs it took: each call still
  // writes all of its pairs.
  const GraphLine lines = write_from_seed(424242, [] {
    write_random_graph(6, 36);
    write_random_graph(2, 4);
    write_random_graph(1, 1);
    write_random_graph(1, 1);
  });
  std::istringstream text(lines.text);
  std::string line;
  std::getline(text, line);
  for (const auto& [expected_n, expected_pairs] : {std::pair{2, 4u}, {1, 1u}, {1, 1u}}) {
    ASSERT_TRUE(std::getline(text, line));
    int n = 0;
    const auto pairs = pairs_of(line, n);
    EXPECT_EQ(n, expected_n);
    EXPECT_EQ(std::set(pairs.begin(), pairs.end()).size(), expected_pairs);
  }
}

TEST(WriteRandomGraph, RefusedPairsCostTwoDrawsAndWriteNothing) {
  // Replay the draws by hand: the accepted pairs are the first sightings.
  const GraphLine line = write_graph(3, 6);
  rand_seed = 424242;
  std::set<std::pair<int, int>> seen;
  std::string expected = "3";
  int draws = 0;
  while (seen.size() < 6) {
    const int a = random_below(3) + 1;
    const int b = random_below(3) + 1;
    draws += 2;
    if (seen.insert({a, b}).second) {
      expected += " " + std::to_string(a) + " " + std::to_string(b);
    }
  }
  EXPECT_EQ(line.text, expected + "\r\n");
  EXPECT_EQ(line.draws, draws);
}

// Entries 1 ... n become a permutation of 1 ... n from n - 1 draws, and
// nothing around them is touched; the largest n must end too.
TEST(DrawVertexOrder, FillsOnePermutationFromNMinusOneDraws) {
  for (const std::uint16_t n : {0, 1, 2, 17, 400, 65535}) {
    constexpr std::uint16_t kUntouched = 54321;
    std::vector<std::uint16_t> order;
    order.assign(std::size_t{n} + 2, kUntouched);
    rand_seed = 8191;
    draw_vertex_order(order.data(), n);
    const Extended next = random_real();
    EXPECT_EQ(draws_since(next, 8191), std::max(0, n - 1)) << n;
    EXPECT_EQ(order[0], kUntouched);
    EXPECT_EQ(order[std::size_t{n} + 1], kUntouched);
    std::vector<std::uint16_t> sorted(order.begin() + 1, order.end() - 1);
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::uint16_t> expected(n);
    std::iota(expected.begin(), expected.end(), std::uint16_t{1});
    EXPECT_EQ(sorted, expected) << n;
  }
}

}  // namespace
