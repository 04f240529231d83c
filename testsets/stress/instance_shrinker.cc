/*
 * Builds the list of smaller instances to try in place of a failing one. shrink_candidates picks
 * the cuts by the format's shape and endpoint rule, and the helpers append their candidates with
 * longer runs first, so a caller that takes the first failing one makes big steps early. Each
 * candidate has fewer vertices, edges or values than the input, or a lower sum, so repeated
 * shrinking comes to an end.
 */
#include "testsets/stress/instance_shrinker.h"

#include <cassert>
#include <cstdint>
#include <numeric>

namespace {

using Numbers = std::vector<std::uint32_t>;

// The run sizes tried: half the count, a quarter, ... down to 1.
std::vector<std::size_t> run_sizes(std::size_t count) {
  // A count of 10 gives 5, 2, 1. Halving 1 gives 0, so a count of 1 needs its run of 1 added; a
  // count of 0 gives no runs.
  std::vector<std::size_t> sizes;
  for (std::size_t size = count / 2; size >= 1; size /= 2) sizes.push_back(size);
  if (sizes.empty() && count >= 1) sizes.push_back(1);
  return sizes;
}

// The graph without vertices first ... last and their edges.
Instance without_vertices(const Numbers& numbers, std::uint32_t first, std::uint32_t last) {
  // Vertices above the run move down by its length, so the numbers stay 1 ... n without a gap:
  // with 2 ... 3 cut from 5 vertices, edge 4 5 becomes 2 3 and edge 1 2 goes.
  const std::uint32_t cut = last - first + 1;
  Instance smaller{{numbers[0] - cut}};
  for (std::size_t k = 1; k + 1 < numbers.size(); k += 2) {
    std::uint32_t a = numbers[k], b = numbers[k + 1];
    if ((a >= first && a <= last) || (b >= first && b <= last)) continue;
    smaller.numbers.push_back(a > last ? a - cut : a);
    smaller.numbers.push_back(b > last ? b - cut : b);
  }
  return smaller;
}

void add_vertex_cuts(const Numbers& numbers, std::vector<Instance>& candidates) {
  const std::uint32_t n = numbers[0];
  for (const std::size_t size : run_sizes(n)) {
    for (std::uint32_t first = 1; first <= n; first += static_cast<std::uint32_t>(size)) {
      const auto last = std::min<std::uint32_t>(n, first + static_cast<std::uint32_t>(size) - 1);
      // A run of all the vertices, as with n = 1, is left out, so the smaller graph keeps at least
      // one.
      if (last - first + 1 < n) candidates.push_back(without_vertices(numbers, first, last));
    }
  }
}

void add_edge_cuts(const Numbers& numbers, std::vector<Instance>& candidates) {
  const std::size_t edges = (numbers.size() - 1) / 2;
  for (const std::size_t size : run_sizes(edges)) {
    for (std::size_t first = 0; first < edges; first += size) {
      Instance smaller{{numbers[0]}};
      for (std::size_t e = 0; e < edges; ++e) {
        if (e >= first && e < first + size) continue;
        smaller.numbers.push_back(numbers[1 + 2 * e]);
        smaller.numbers.push_back(numbers[2 + 2 * e]);
      }
      candidates.push_back(std::move(smaller));
    }
  }
}

std::uint32_t root_of(std::vector<std::uint32_t>& parent, std::uint32_t v) {
  while (parent[v] != v) v = parent[v] = parent[parent[v]];
  return v;
}

// The graph with edges first ... first + size - 1 contracted; false where
// one of them joins a vertex to itself or closes a cycle among them, which
// would leave fewer vertices gone than edges.
bool contracted(const Numbers& numbers, std::size_t first, std::size_t size, Instance& smaller) {
  const std::uint32_t n = numbers[0];
  std::vector<std::uint32_t> parent(n + 1);
  std::iota(parent.begin(), parent.end(), 0u);
  for (std::size_t e = first; e < first + size; ++e) {
    const std::uint32_t a = root_of(parent, numbers[1 + 2 * e]);
    const std::uint32_t b = root_of(parent, numbers[2 + 2 * e]);
    if (a == b) return false;
    parent[std::max(a, b)] = std::min(a, b);
  }
  // Roots get the new numbers 1, 2, ... in order; other vertices keep 0, which is never written
  // since edges are looked up by root. Each contracted edge joined two sets, so labels ends at n -
  // size: contracting 2 4 in a graph of 4 leaves 3 vertices, and edge 3 4 becomes 3 2.
  std::vector<std::uint32_t> label(n + 1, 0);
  std::uint32_t labels = 0;
  for (std::uint32_t v = 1; v <= n; ++v) {
    if (root_of(parent, v) == v) label[v] = ++labels;
  }
  smaller.numbers = {labels};
  const std::size_t edges = (numbers.size() - 1) / 2;
  for (std::size_t e = 0; e < edges; ++e) {
    if (e >= first && e < first + size) continue;
    smaller.numbers.push_back(label[root_of(parent, numbers[1 + 2 * e])]);
    smaller.numbers.push_back(label[root_of(parent, numbers[2 + 2 * e])]);
  }
  return true;
}

void add_contractions(const Numbers& numbers, bool in_runs, std::vector<Instance>& candidates) {
  const std::size_t edges = (numbers.size() - 1) / 2;
  const std::vector<std::size_t> sizes = in_runs ? run_sizes(edges) : std::vector<std::size_t>{1};
  for (const std::size_t size : sizes) {
    // Only full runs are tried: 5 edges in runs of 2 give two runs, and the fifth edge gets its
    // turn at size 1.
    for (std::size_t first = 0; first + size <= edges; first += size) {
      Instance smaller;
      if (contracted(numbers, first, size, smaller)) candidates.push_back(std::move(smaller));
    }
  }
}

// Moves excess (positive: added, negative: taken) onto values, each kept in
// 1 ... top; false where they cannot take it all.
bool spread(Numbers& values, long excess, std::uint32_t top) {
  // Fills from the front: with top 5, an excess of 3 turns 4 2 into 5 4.
  for (std::uint32_t& value : values) {
    if (excess > 0) {
      const long room = std::min<long>(excess, static_cast<long>(top) - value);
      value += static_cast<std::uint32_t>(room);
      excess -= room;
    } else if (excess < 0) {
      const long room = std::min<long>(-excess, static_cast<long>(value) - 1);
      value -= static_cast<std::uint32_t>(room);
      excess += room;
    }
  }
  return excess == 0;
}

void add_value_cuts(const Numbers& values, std::uint32_t top, std::vector<Instance>& candidates) {
  for (const bool balanced : {true, false}) {
    for (const std::size_t size : run_sizes(values.size())) {
      for (std::size_t first = 0; first < values.size(); first += size) {
        const std::size_t end = std::min(values.size(), first + size);
        if (end - first == values.size()) continue;
        Instance smaller;
        // Taking the 3 out of 3 1 1 1 leaves an excess of 1, so the rest becomes 2 1 1: the sum
        // goes from 6 = 2 * 3 to 4 = 2 * 2, still twice one less than the count.
        long excess = 0;
        for (std::size_t k = 0; k < values.size(); ++k) {
          if (k >= first && k < end)
            excess += static_cast<long>(values[k]) - 2;
          else
            smaller.numbers.push_back(values[k]);
        }
        // A plain cut skips spread, which would change the values left; a spread that fails drops
        // the candidate.
        if (!balanced || spread(smaller.numbers, excess, top))
          candidates.push_back(std::move(smaller));
      }
    }
  }
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (values[k] <= 1) continue;
    Instance lower{values};
    --lower.numbers[k];
    candidates.push_back(std::move(lower));
  }
}

}  // namespace

std::vector<Instance> shrink_candidates(const Instance& instance, const InputFormat& format) {
  std::vector<Instance> candidates;
  if (format.shape == InputFormat::Shape::kSequence) {
    add_value_cuts(instance.numbers, format.max_value, candidates);
    return candidates;
  }
  assert(!instance.numbers.empty() && instance.numbers.size() % 2 == 1);  // n, then pairs
  if (format.endpoints == EndpointRule::kSpanning) {
    add_contractions(instance.numbers, true, candidates);
    return candidates;
  }
  add_vertex_cuts(instance.numbers, candidates);
  add_edge_cuts(instance.numbers, candidates);
  add_contractions(instance.numbers, false, candidates);
  return candidates;
}
