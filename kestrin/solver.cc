#include "kestrin/solver.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#include <new>

#include "common/run_time_error.h"

namespace kestrin {
namespace {

// Row a of adjacent has bit b set when some pair joins a and b, in either
// orientation: one bit a flag, so that the whole table stays in the fastest
// cache while a line's pairs land in it, and a row is scanned a word at a time.
constexpr int kAdjacentRowWords = (kMaxVertices + 1 + 63) / 64;
std::uint64_t adjacent[kMaxVertices + 1][kAdjacentRowWords];
// 0 while vertex v is uncoloured, else its colour 1 or 2. Entry n + 1 stays
// 0 and ends the scan for the next start vertex.
std::uint16_t colour[kMaxVertices + 2];
// The outcome of the last colour_graph.
bool two_colourable;

// A coloured vertex whose pairs are still to be examined; one heap record
// per queued vertex, released as it leaves the queue.
struct QueueNode {
  std::uint16_t vertex;
  QueueNode* next;
};

QueueNode* queue_head = nullptr;
QueueNode* queue_tail = nullptr;

void dequeue() {
  QueueNode* node = queue_head;
  queue_head = node->next;
  if (queue_head == nullptr) queue_tail = nullptr;
  delete node;
}

void release_queue() {
  while (queue_head != nullptr) dequeue();
}

void colour_and_enqueue(std::uint16_t vertex, std::uint16_t vertex_colour) {
  colour[vertex] = vertex_colour;
  auto* node = new (std::nothrow) QueueNode{vertex, nullptr};
  if (node == nullptr) {
    // The answering thread and the fuzz harness take the stopped run back
    // (answer_ahead.h): no record may outlive it into the next line.
    release_queue();
    RunTimeError(kHeapOverflow);
  }
  if (queue_tail == nullptr) {
    queue_head = node;
  } else {
    queue_tail->next = node;
  }
  queue_tail = node;
}

// Colours the component of start; false at the first conflict, with the
// queue released.
bool colour_component(std::uint16_t start, std::uint16_t n) {
  colour_and_enqueue(start, 1);
  while (queue_head != nullptr) {
    const std::uint16_t current = queue_head->vertex;
    const std::uint16_t c = colour[current];
    const std::uint64_t* row = adjacent[current];
    // The set bits of the row, in increasing order of k: only vertices 1 ... n
    // ever have one.
    for (int word = 0; word <= n / 64; ++word) {
      for (std::uint64_t bits = row[word]; bits != 0; bits &= bits - 1) {
        const auto k = static_cast<std::uint16_t>(word * 64 + std::countr_zero(bits));
        if (colour[k] == 0) {
          colour_and_enqueue(k, static_cast<std::uint16_t>(3 - c));
        } else if (colour[k] == c) {
          release_queue();
          return false;
        }
      }
    }
    dequeue();
  }
  return true;
}

// Clears what an instance of n vertices can see: the n x n corner of the
// pair table and the colours up to the stop entry n + 1.
void clear_tables(std::uint16_t n) {
  const std::size_t row_bytes = (n / 64 + 1) * sizeof adjacent[0][0];
  for (std::uint32_t a = 1; a <= n; ++a) std::memset(adjacent[a], 0, row_bytes);
  std::memset(&colour[1], 0, (n + 1u) * sizeof colour[0]);
}

// Colours vertices 1 ... n breadth-first from the smallest uncoloured one,
// alternating along pairs, and sets two_colourable; stops at the first pair
// whose ends got one colour. Needs colour[1 ... n + 1] cleared.
void colour_graph(std::uint16_t n) {
  assert(std::all_of(colour + 1, colour + n + 2, [](std::uint16_t c) { return c == 0; }));
  two_colourable = true;
  std::uint32_t j = 1;
  for (;;) {
    // Every vertex below the last start is coloured already.
    while (colour[j] != 0) ++j;
    if (j > n) return;
    if (!colour_component(static_cast<std::uint16_t>(j), n)) {
      two_colourable = false;
      return;
    }
  }
}

}  // namespace

void solve_test(std::string_view test_suffix) {
  answer_test_file("kestrin", test_suffix, decide_two_colouring);
}

Answer decide_two_colouring(TextFile& input) {
  const auto n = static_cast<std::uint16_t>(read_int(input));
  io_check();
  bool well_formed = n <= kMaxVertices;
  if (well_formed) clear_tables(n);
  // The line's numbers a run at a time; a run of kRun even keeps each pair
  // within one run.
  constexpr int kRun = 64;
  std::uint32_t numbers[kRun];
  for (;;) {
    const int count = read_ints_before_eoln(input, numbers, kRun);
    io_check();
    for (int k = 0; k + 1 < count; k += 2) {
      const auto a = static_cast<std::uint16_t>(numbers[k]);
      const auto b = static_cast<std::uint16_t>(numbers[k + 1]);
      // Numbers out of range are read on, so that the rest of the line is
      // still checked for numbers, but never reach the tables.
      if (a == 0 || a > n || b == 0 || b > n) well_formed = false;
      if (!well_formed) continue;
      adjacent[a][b / 64] |= std::uint64_t{1} << (b % 64);
      adjacent[b][a / 64] |= std::uint64_t{1} << (a % 64);
    }
    if (count == kRun) continue;
    // A pair that the line ends inside: the line is not a graph, and the
    // next instance starts on the next line, not at this line's break.
    if (count % 2 == 1) return Answer::kNo;
    break;
  }
  if (!well_formed) return Answer::kNo;
  colour_graph(n);
  return two_colourable ? Answer::kYes : Answer::kNo;
}

}  // namespace kestrin
