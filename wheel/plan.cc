#include "wheel/plan.h"

#include <utility>

#include "common/graph_line.h"
#include "common/random_source.h"
#include "common/test_set.h"
namespace wheel {
namespace {

struct WheelEdge {
  std::uint16_t first;
  std::uint16_t second;
};

// rim_order holds a permutation of 1 ... n, then the rim in cycle order with
// entry n repeating entry 1 to close it. wheel_edges holds the spokes in
// entries 1 ... n - 1 and the rim edges after them, until the shuffle.
std::uint16_t rim_order[kMaxVertices + 1];
WheelEdge wheel_edges[2 * kMaxVertices - 1];

// Takes the hub out of rim_order and closes the rim.
void remove_hub(std::uint16_t n, std::uint16_t hub) {
  std::uint16_t p = 1;
  while (rim_order[p] != hub) ++p;
  for (std::uint16_t k = p; k < n; ++k) rim_order[k] = rim_order[k + 1];
  rim_order[n] = rim_order[1];
}

void build_edges(std::uint16_t n, std::uint16_t hub) {
  for (std::uint16_t k = 1; k < n; ++k) {
    wheel_edges[n - 1 + k] = {rim_order[k], rim_order[k + 1]};
  }
  for (std::uint16_t v = 1; v <= n; ++v) {
    if (v < hub) wheel_edges[v] = {hub, v};
    if (v > hub) wheel_edges[v - 1] = {hub, v};
  }
}

void orient_and_shuffle(std::uint16_t edge_count) {
  for (std::uint16_t k = 1; k <= edge_count; ++k) {
    if (random_below(2) == 0) {
      std::swap(wheel_edges[k].first, wheel_edges[k].second);
    }
  }
  for (std::uint16_t k = 2; k <= edge_count; ++k) {
    // A drawn j = k leaves the entry in place; the draw still counts.
    const auto j = static_cast<std::uint16_t>(random_below(k) + 1);
    if (j < k) std::swap(wheel_edges[k], wheel_edges[j]);
  }
}

}  // namespace

void plan_instance(std::uint16_t test) {
  const std::int32_t base = 5 * test;
  const std::int32_t kind = random_below(75);
  const auto n =
      static_cast<std::uint16_t>(base + random_below(kMaxVertices + 1 - base));
  if (test < kind) {
    write_wheel_graph(n);
    return;
  }
  const Extended r = random_real();
  const Extended x = (r * n) * kEdgeFactor;
  const std::int32_t e = round_half_even(x);
  write_random_graph(n, n * e);
}

void write_wheel_graph(std::uint16_t n) {
  write_int(test_input_file, n);
  finish_write(test_input_file);
  // The tables hold no more than kMaxVertices vertices, and without a
  // vertex there is no hub to draw.
  if (n >= 1 && n <= kMaxVertices) {
    draw_vertex_order(rim_order, n);
    const auto hub = static_cast<std::uint16_t>(random_below(n) + 1);
    remove_hub(n, hub);
    build_edges(n, hub);
    const auto edge_count = static_cast<std::uint16_t>(2 * n - 2);
    orient_and_shuffle(edge_count);
    for (std::uint16_t k = 1; k <= edge_count; ++k) {
      write_edge(wheel_edges[k].first, wheel_edges[k].second);
    }
  }
  end_line(test_input_file);
  finish_write(test_input_file);
}

}  // namespace wheel
