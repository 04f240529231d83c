#include "tree/plan.h"

#include <utility>

#include "common/graph_line.h"
#include "common/random_source.h"
#include "common/test_set.h"
namespace tree {
namespace {

// The largest n a plan draws; test i draws n from 5i ... 400.
constexpr std::int32_t kMaxPlanVertices = 400;

struct TreeEdge {
  std::uint16_t first;
  std::uint16_t second;
};

// vertex_order[k] is the vertex that takes position k; tree_edges[k] starts
// as the edge that attaches vertex_order[k] to an earlier position.
std::uint16_t vertex_order[kMaxVertices + 1];
TreeEdge tree_edges[kMaxVertices + 1];

void attach_vertices(std::uint16_t n) {
  for (std::uint16_t k = 2; k <= n; ++k) {
    const std::int32_t flip = random_below(2);
    // For k = 2 this draw always gives 1, but it is made all the same: every
    // later draw of the run depends on it.
    const auto p = static_cast<std::uint16_t>(random_below(k - 1) + 1);
    // The flip picks the order by index: a branch on it would be a coin
    // toss for the processor to guess.
    const std::uint16_t ends[2] = {vertex_order[k], vertex_order[p]};
    tree_edges[k] = TreeEdge{ends[flip], ends[1 - flip]};
  }
}

void shuffle_edges(std::uint16_t n) {
  // k = 3 ... n draws below k - 1; a drawn s = k keeps the list as it is,
  // the draw still counts.
  for_each_random_below(2, 1, n - 2, [](std::int32_t i, std::int32_t drawn) {
    const std::int32_t k = i + 3;
    const std::int32_t s = drawn + 2;
    if (s < k) std::swap(tree_edges[k], tree_edges[s]);
  });
}

}  // namespace

void plan_instance(std::uint16_t test) {
  const std::int32_t base = 5 * test;
  const std::int32_t kind = random_below(75);
  const auto n =
      static_cast<std::uint16_t>(base + random_below(kMaxPlanVertices + 1 - base));
  if (test < kind) {
    write_random_tree(n);
  } else {
    write_random_graph(n, n - 1);
  }
}

void write_random_tree(std::uint16_t n) {
  write_int(test_input_file, n);
  finish_write(test_input_file);
  if (n <= kMaxVertices) {
    draw_vertex_order(vertex_order, n);
    attach_vertices(n);
    shuffle_edges(n);
    for (std::uint16_t k = 2; k <= n; ++k) {
      write_edge(tree_edges[k].first, tree_edges[k].second);
    }
  }
  end_line(test_input_file);
  finish_write(test_input_file);
}

}  // namespace tree
