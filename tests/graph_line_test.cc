/*
 * Checks the exact text and the number of random draws of write_random_graph for small graphs. A
 * helper seeds the generator, has the line written to a file in a temporary folder, and recovers
 * the draw count by replaying the sequence from the same seed. The tests share the global
 * rand_seed, so each replay must set it again first.
 */
#include "graph_line.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <utility>

#include "random_source.h"
#include "test_set.h"
#include "test_support.h"

namespace {

// The line write_random_graph(n, m) writes from a fixed seed, and how many
// draws it took.
struct GraphLine {
  std::string text;
  int draws;
};

// Counts the draws that come before the expected value; a value the sequence never yields would
// loop forever.
int draws_since(Extended next_expected_value, std::uint32_t seed) {
  rand_seed = seed;
  int draws = 0;
  while (random_real() != next_expected_value) ++draws;
  return draws;
}

GraphLine write_graph(std::uint16_t n, std::int32_t m) {
  constexpr std::uint32_t kSeed = 424242;
  TempFolder folder;
  rand_seed = kSeed;
  create_for_writing(test_input_file, (folder / "graph").string());
  write_random_graph(n, m);
  close_file(test_input_file);
  EXPECT_EQ(io_result, 0);
  // One extra draw marks where the writer stopped. It must be taken before draws_since resets the
  // seed; with nothing drawn, it is the first value and the count is 0.
  const Extended next = random_real();
  return {read_file(folder / "graph"), draws_since(next, kSeed)};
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
  // 5 * 5 ordered pairs, self pairs included, so each must occur exactly once.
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

TEST(WriteRandomGraph, RefusedPairsCostTwoDrawsAndWriteNothing) {
  // Replay the draws by hand: the accepted pairs are the first sightings.
  const GraphLine line = write_graph(3, 6);
  // Must equal kSeed in write_graph, or the replay follows another sequence.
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

}  // namespace
