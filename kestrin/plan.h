// The two-colouring plan: each instance is a graph line, either built across
// two sides so that it is always two-colourable, or an unstructured random
// graph. Early tests are mostly the former, late tests mostly the latter.
#pragma once

#include <cstdint>

#include "common/random_source.h"

namespace kestrin {

constexpr std::uint16_t kMaxVertices = 400;
// s * (n - s) pairs at most, largest at s = n / 2 = 200.
constexpr std::int32_t kMaxPairs = 40000;

// Edges per vertex of a random graph are round(x * n * kEdgeFactor) for a
// drawn x; 0.3 rounded to the nearest extended value.
constexpr Extended kEdgeFactor = extended_from_bits({0x3FFD, 0x999999999999999A});

// Draws the kind and size of one instance for test i and writes its line.
void plan_instance(std::uint16_t test);

// Writes a line of n vertices (2 <= n <= 400) split at random into two
// sides, with pairs only across them.
void write_two_colourable_graph(std::uint16_t n);

}  // namespace kestrin
