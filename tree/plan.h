// The tree plan: each instance is either a random spanning tree on 1 ... n
// (vertex numbers permuted, edges in random orientation and order) or a
// random graph of n - 1 distinct ordered pairs; the share of trees falls as
// the test number grows.
#pragma once

#include <cstdint>

namespace tree {

// The largest vertex count the generators are built for and the solver's
// tables have room for (the plan draws no more than 400).
constexpr std::uint16_t kMaxVertices = 1000;

// Draws the kind and the size of one instance of test i and writes its line.
void plan_instance(std::uint16_t test);

// Writes one random tree on n vertices (1 <= n <= 1000) with 4n - 5 draws
// for n >= 2 and none for n = 1. A larger n writes the count alone and draws
// nothing, since the tables have no room for it.
void write_random_tree(std::uint16_t n);

}  // namespace tree
