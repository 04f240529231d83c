// The wheel plan: each instance is either a random wheel, built to answer
// "YES", or an unstructured random graph with n * e edges, which never has a
// wheel's 2n - 2 edges. Early tests are nearly all wheels, late ones nearly
// all random graphs.
#pragma once

#include <cstdint>

#include "common/extended.h"

namespace wheel {

// The largest vertex count of an instance: the plan draws none larger, and
// the solver's tables have room for no more.
constexpr std::uint16_t kMaxVertices = 400;

// Edges per vertex of a random graph, scaled by a draw: the nearest extended
// value to 0.35, which lies just below it.
constexpr Extended kEdgeFactor = extended_from_bits({0x3FFD, 0xB333333333333333});

// Draws the kind and size of one instance of test i and writes its line.
void plan_instance(std::uint16_t test);

// Writes the line of a random wheel on n vertices (1 <= n <= 400): a random
// rim order, a random hub, random edge orientations and a random edge order.
// Takes 5n - 5 draws for n >= 2 (one, the hub, for n = 1). Any other n gives
// the line n alone and draws nothing.
void write_wheel_graph(std::uint16_t n);

}  // namespace wheel
