#include "testsets/sets/small_tests.h"

#include <cassert>
#include <cstdint>
#include <numeric>
#include <string_view>
#include <utility>

#include "common/random_source.h"

namespace {

using Edge = std::pair<int, int>;
using Edges = std::vector<Edge>;

// The group's seeds, one per program; any fixed values do, as long as they
// never change (the group's bytes hang on them).
constexpr std::uint32_t kWheelSeed = 4101, kKestrinSeed = 4102, kTreeSeed = 4103, kTeaSeed = 4104;

// The largest sizes the statements allow.
constexpr int kMostGraphVertices = 400;  // wheel and kestrin
constexpr int kMostTreeVertices = 1000;
constexpr int kMostValues = 1000;  // tea, each value up to 999

// The random source as it stood, set back when this goes.
class KeptRandomState {
 public:
  KeptRandomState() : state_(random_state()), seed_(rand_seed) {}
  ~KeptRandomState() {
    set_random_state(state_);
    rand_seed = seed_;
  }
  KeptRandomState(const KeptRandomState&) = delete;
  KeptRandomState& operator=(const KeptRandomState&) = delete;

 private:
  RandomState state_;
  std::uint32_t seed_;
};

// 0 ... n - 1 (n >= 1).
int below(std::size_t n) {
  assert(n >= 1);
  return random_below(static_cast<std::int32_t>(n));
}

// In a random order of their own, drawn from the source (not the standard
// library's shuffle, whose draws differ between libraries).
template <typename T>
void shuffle(std::vector<T>& items) {
  for (std::size_t k = items.size(); k > 1; --k) std::swap(items[k - 1], items[below(k)]);
}

// The graph on vertices 1 ... n with its vertices numbered afresh at random,
// its edges in a random order and each edge's ends either way round.
Edges relabelled(int n, Edges edges) {
  std::vector<int> label(static_cast<std::size_t>(n) + 1);
  std::iota(label.begin(), label.end(), 0);
  for (int k = n; k > 1; --k) std::swap(label[k], label[1 + below(k)]);
  for (Edge& edge : edges) {
    edge = {label[edge.first], label[edge.second]};
    if (below(2) == 1) std::swap(edge.first, edge.second);
  }
  shuffle(edges);
  return edges;
}

// Shapes on the count vertices from first on.
Edges path(int first, int count) {
  Edges edges;
  for (int v = first + 1; v < first + count; ++v) edges.emplace_back(v - 1, v);
  return edges;
}

Edges star(int first, int count) {
  Edges edges;
  for (int v = first + 1; v < first + count; ++v) edges.emplace_back(first, v);
  return edges;
}

// A cycle of count edges: one vertex's self-loop, two vertices' repeated
// edge, or a ring.
Edges cycle(int first, int count) {
  Edges edges = path(first, count);
  edges.emplace_back(first + count - 1, first);
  return edges;
}

Edges random_tree(int first, int count) {
  Edges edges;
  for (int v = first + 1; v < first + count; ++v) edges.emplace_back(first + below(v - first), v);
  return edges;
}

// A hub (first) joined to every vertex of a ring of the others (count >= 4).
Edges wheel(int first, int count) {
  Edges edges = cycle(first + 1, count - 1);
  const Edges spokes = star(first, count);
  edges.insert(edges.end(), spokes.begin(), spokes.end());
  return edges;
}

Edges joined(Edges edges, const Edges& more) {
  edges.insert(edges.end(), more.begin(), more.end());
  return edges;
}

// count edges with ends anywhere in 1 ... n, self-loops and repeats among them.
Edges random_edges(int n, int count) {
  Edges edges;
  for (int k = 0; k < count; ++k) {
    // Drawn one after the other, in the order the group's bytes were locked
    // in (a call's arguments are evaluated in an order each compiler picks).
    const int second = 1 + below(n);
    const int first = 1 + below(n);
    edges.emplace_back(first, second);
  }
  return edges;
}

// One test's text as it is built, an instance line at a time.
class TestText {
 public:
  void add_graph(int n, const Edges& edges) {
    std::string line = std::to_string(n);
    for (const auto& [a, b] : relabelled(n, edges)) {
      line += ' ';
      line += std::to_string(a);
      line += ' ';
      line += std::to_string(b);
    }
    lines_.push_back(std::move(line));
  }
  void add_values(std::vector<int> values) {
    shuffle(values);
    std::string line;
    for (const int value : values) {
      if (!line.empty()) line += ' ';
      line += std::to_string(value);
    }
    lines_.push_back(std::move(line));
  }
  std::string text() const {
    assert(lines_.size() <= 0xFFFF);  // the count line's limit
    std::string text = std::to_string(lines_.size()) + "\n";
    for (const std::string& line : lines_) text += line + "\n";
    return text;
  }

 private:
  std::vector<std::string> lines_;
};

// tree: n - 1 edges, a tree or not. Every way of closing a cycle and leaving
// the graph apart while every vertex keeps an edge, and trees of each shape.
void add_tree_shapes(TestText& test, int n) {
  test.add_graph(n, random_tree(1, n));
  test.add_graph(n, path(1, n));
  test.add_graph(n, star(1, n));
  // A cycle of k (a self-loop, a repeated edge, a ring) and a path of the
  // rest: n - 1 edges, none of them spanning.
  for (int k = 1; k < n; ++k) {
    if (n > 40 && k > 3 && k != n / 2 && k != n - 1) continue;  // a few at larger sizes
    test.add_graph(n, joined(cycle(1, k), path(k + 1, n - k)));
  }
  if (n >= 2) {
    // A tree with one edge moved anywhere, a self-loop or repeat maybe.
    Edges moved = random_tree(1, n);
    moved[below(moved.size())] = {1 + below(n), 1 + below(n)};
    test.add_graph(n, moved);
  }
}

std::vector<std::string> tree_tests() {
  TestText every_small_size, middle_sizes, largest;
  for (int n = 1; n <= 12; ++n) {
    for (int repeat = 0; repeat < 3; ++repeat) add_tree_shapes(every_small_size, n);
  }
  for (int n = 13; n <= 60; n += 1 + below(4)) add_tree_shapes(middle_sizes, n);
  for (const int n : {kMostTreeVertices, kMostTreeVertices - 1, kMostTreeVertices / 2})
    add_tree_shapes(largest, n);
  return {every_small_size.text(), middle_sizes.text(), largest.text()};
}

// kestrin: any edges. Self-loops in graphs two colours would take otherwise,
// repeated edges, odd and even rings, and components of either kind.
void add_colouring_shapes(TestText& test, int n) {
  const int loop_at = 1 + below(n);
  test.add_graph(n, {});
  test.add_graph(n, {{loop_at, loop_at}});
  test.add_graph(n, random_tree(1, n));
  test.add_graph(n, joined(random_tree(1, n), {{loop_at, loop_at}}));
  test.add_graph(n, star(1, n));
  test.add_graph(n, joined(path(1, n), {{loop_at, loop_at}}));
  test.add_graph(n, cycle(1, n));  // odd or even, a self-loop for n = 1
  if (n >= 2) {
    // Two rings side by side, one of them odd where the sizes allow it.
    const int first = n / 2;
    test.add_graph(n, joined(cycle(1, first), cycle(first + 1, n - first)));
    // A tree with each edge twice: two colours still do.
    const Edges tree = random_tree(1, n);
    test.add_graph(n, joined(tree, tree));
    // An even ring and a tree beside it, the tree with a self-loop.
    const int ring = 2 * (1 + below(n / 2));
    Edges beside = joined(cycle(1, ring), path(ring + 1, n - ring));
    test.add_graph(n, beside);
    beside.emplace_back(n, n);
    test.add_graph(n, beside);
  }
  test.add_graph(n, random_edges(n, below(2 * n + 1)));
}

std::vector<std::string> kestrin_tests() {
  TestText every_small_size, middle_sizes, largest;
  for (int n = 1; n <= 12; ++n) {
    for (int repeat = 0; repeat < 3; ++repeat) add_colouring_shapes(every_small_size, n);
  }
  for (int n = 13; n <= 60; n += 1 + below(4)) add_colouring_shapes(middle_sizes, n);
  for (const int n : {kMostGraphVertices, kMostGraphVertices - 1}) add_colouring_shapes(largest, n);
  return {every_small_size.text(), middle_sizes.text(), largest.text()};
}

// wheel: wheels of every size from the smallest, and wheels a spoke, a rim
// edge, a repeated edge, a self-loop or a chord away from one; stars, paths,
// rings and wheels beside other components.
void add_wheel_shapes(TestText& test, int n) {
  test.add_graph(n, {});
  test.add_graph(n, star(1, n));
  test.add_graph(n, path(1, n));
  test.add_graph(n, cycle(1, n));
  test.add_graph(n, random_edges(n, below(2 * n + 1)));
  if (n < 4) return;
  const Edges whole = wheel(1, n);
  test.add_graph(n, whole);
  Edges changed = whole;
  changed.erase(changed.begin() + below(changed.size()));  // a spoke or a rim edge
  test.add_graph(n, changed);
  test.add_graph(n, joined(whole, {whole[below(whole.size())]}));
  const int loop_at = 1 + below(n);
  test.add_graph(n, joined(whole, {{loop_at, loop_at}}));
  if (n >= 6) test.add_graph(n, joined(whole, {{2, 4}}));  // a chord across the rim
  if (n >= 8) {
    const int first = n / 2;
    test.add_graph(n, joined(wheel(1, first), wheel(first + 1, n - first)));
  }
  test.add_graph(n, wheel(1, n - 1));  // and one vertex alone
}

std::vector<std::string> wheel_tests() {
  TestText every_small_size, middle_sizes, largest;
  for (int n = 1; n <= 12; ++n) {
    for (int repeat = 0; repeat < 3; ++repeat) add_wheel_shapes(every_small_size, n);
  }
  for (int n = 13; n <= 60; n += 1 + below(4)) add_wheel_shapes(middle_sizes, n);
  for (const int n : {kMostGraphVertices, kMostGraphVertices - 1}) add_wheel_shapes(largest, n);
  return {every_small_size.text(), middle_sizes.text(), largest.text()};
}

// The degrees of a graph on k vertices.
std::vector<int> degrees(int k, const Edges& edges) {
  std::vector<int> degree(static_cast<std::size_t>(k), 0);
  for (const auto& [a, b] : edges) {
    ++degree[static_cast<std::size_t>(a - 1)];
    ++degree[static_cast<std::size_t>(b - 1)];
  }
  return degree;
}

// tea: single values, stars, paths and other trees' degrees, each with a
// value one more or one less beside it, and lines of ones.
void add_degree_shapes(TestText& test, int k) {
  constexpr int kMostValue = 999;
  test.add_values({1 + below(kMostValue)});
  test.add_values(std::vector<int>(static_cast<std::size_t>(k), 1));
  if (k < 2) return;
  for (const Edges& tree : {star(1, k), path(1, k), random_tree(1, k)}) {
    std::vector<int> values = degrees(k, tree);
    test.add_values(values);
    int& changed = values[below(values.size())];
    changed += changed == 1 || (changed < kMostValue && below(2) == 1) ? 1 : -1;
    test.add_values(values);
  }
}

std::vector<std::string> tea_tests() {
  TestText every_small_size, middle_sizes, largest;
  for (int k = 1; k <= 12; ++k) {
    for (int repeat = 0; repeat < 3; ++repeat) add_degree_shapes(every_small_size, k);
  }
  for (int k = 13; k <= 60; k += 1 + below(4)) add_degree_shapes(middle_sizes, k);
  for (const int k : {kMostValues, kMostValues - 1, kMostValues / 2}) add_degree_shapes(largest, k);
  return {every_small_size.text(), middle_sizes.text(), largest.text()};
}

struct GroupMaker {
  std::string_view program;
  std::uint32_t seed;
  std::vector<std::string> (*make)();
};

constexpr GroupMaker kMakers[] = {{"wheel", kWheelSeed, wheel_tests},
                                  {"kestrin", kKestrinSeed, kestrin_tests},
                                  {"tree", kTreeSeed, tree_tests},
                                  {"tea", kTeaSeed, tea_tests}};

}  // namespace

std::vector<std::string> small_tests(const ProblemProfile& program) {
  for (const GroupMaker& maker : kMakers) {
    if (maker.program != program.name) continue;
    const KeptRandomState kept;
    rand_seed = maker.seed;
    return maker.make();
  }
  assert(false && "every program has its group");
  return {};
}
