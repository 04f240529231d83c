// Graph instance lines: the one line layout in which the graph programs write
// every instance (n, then " a b" per edge, then CR LF), the random vertex
// order the generators share, and the shared writer of unstructured random
// graphs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/test_set.h"
#include "common/text_file.h"

// The most vertices write_random_graph takes, the largest of any program.
constexpr std::uint16_t kMaxGraphVertices = 1000;

// Fills order[1] ... order[n] with a random permutation of 1 ... n, the
// vertex order the structured generators start from: order[1] := 1, then for
// k = 2 ... n one draw j := random_below(k) + 1, order[k] := order[j],
// order[j] := k. That is n - 1 draws, in that order; order needs n + 1
// entries (entry 0 is not used), and n = 0 touches nothing.
void draw_vertex_order(std::uint16_t* order, std::uint16_t n);

// Writes one edge " a b" of a graph instance line into test_input_file as one
// statement.
inline void write_edge(std::uint16_t first, std::uint16_t second);

// Writes a line of n vertices and m distinct ordered pairs drawn at random
// (none when m <= 0) into test_input_file. Each attempt takes two draws, a
// before b; a pair already written in this call is drawn again. Needs n at
// most kMaxGraphVertices and m at most n * n (else the call would never
// end); a call outside them writes an empty line of n, and draws nothing.
void write_random_graph(std::uint16_t n, std::int32_t m);

// --- The edge, inline: the generators write tens of millions ---------------

void write_edge_the_long_way(std::uint16_t first, std::uint16_t second);

// The most an edge of two small numbers puts down: a blank and the
// number's copied bytes for each.
constexpr std::size_t kEdgeRoom = 2 * (1 + kSmallNumberCopy);

// Puts down the text of the edge " a b" of two small numbers at p, and
// returns the end of it; p needs kEdgeRoom bytes of room.
inline char* put_edge(char* p, std::uint16_t first, std::uint16_t second) {
  p[0] = ' ';
  p = put_small_number(p + 1, first);
  p[0] = ' ';
  return put_small_number(p + 1, second);
}

inline void write_edge(std::uint16_t first, std::uint16_t second) {
  if (first < kSmallNumberLimit && second < kSmallNumberLimit) [[likely]] {
    if (char* const room = reserve_room(test_input_file, kEdgeRoom)) [[likely]] {
      commit_room(test_input_file, put_edge(room, first, second));
      return;
    }
  }
  write_edge_the_long_way(first, second);
}
