// The two-colouring solver: a graph line is answered "YES" exactly when its
// vertices can be coloured with two colours so that no pair joins two
// vertices of one colour, that is when it has no cycle of odd length (a pair
// (v, v) counts as one).
#pragma once

#include <cstdint>
#include <string_view>

#include "plan.h"
#include "test_set.h"

namespace kestrin {

// Row a of adjacent has bit b set when some pair joins a and b, in either
// orientation: one bit a flag, so that the whole table stays in the fastest
// cache while a line's pairs land in it, and a row is scanned a word at a time.
constexpr int kAdjacentRowWords = (kMaxVertices + 1 + 63) / 64;
extern std::uint64_t adjacent[kMaxVertices + 1][kAdjacentRowWords];
// 0 while vertex v is uncoloured, else its colour 1 or 2. Entry n + 1 stays
// 0 and ends the scan for the next start vertex.
extern std::uint16_t colour[kMaxVertices + 2];
// The outcome of the last colour_graph.
extern bool two_colourable;

// A coloured vertex whose pairs are still to be examined; one heap record
// per queued vertex, released as it leaves the queue.
struct QueueNode {
  std::uint16_t vertex;
  QueueNode* next;
};

// Reads kestrin + test_suffix and writes its answer file.
void solve_test(std::string_view test_suffix);

// Reads one instance line up to its end and decides it. A line that does not
// describe a graph of at most 400 vertices (n too large, a vertex 0 or above
// n, an odd count of numbers after n) is answered "NO".
Answer decide_two_colouring(TextFile& input);

// Colours vertices 1 ... n breadth-first from the smallest uncoloured one,
// alternating along pairs, and sets two_colourable; stops at the first pair
// whose ends got one colour. Needs colour[1 ... n + 1] cleared.
void colour_graph(std::uint16_t n);

}  // namespace kestrin
