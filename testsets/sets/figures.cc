/*
 * Measures a test from the text of its two files and sums such figures over a set. The input is
 * walked once, line by line: the count line gives the number of instances, and each later line
 * gives a size that widens the smallest and largest n. The answers are only counted by letter, not
 * matched to their instances. The totals and the one-line description work from the finished
 * figures and read no file text.
 */
#include "testsets/sets/figures.h"

#include <algorithm>
#include <cstring>

namespace {

// The end of the line that starts at p: its LF, or end.
const char* line_end(const char* p, const char* end) {
  const void* found = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
  return found == nullptr ? end : static_cast<const char*>(found);
}

std::uint32_t leading_number(const char* p, const char* end) {
  std::uint32_t value = 0;
  for (; p != end && *p >= '0' && *p <= '9'; ++p)
    value = value * 10 + static_cast<std::uint32_t>(*p - '0');
  return value;
}

// The instance size n of the line [p, end), which holds no line break.
std::uint32_t size_of_line(const char* p, const char* end, InputFormat::Shape shape) {
  if (shape == InputFormat::Shape::kGraph) return leading_number(p, end);
  // Only the LF is cut off a line, so an empty one may still hold its CR; without this test it
  // would count as one value.
  if (p == end || *p == '\r') return 0;
  // A sequence line's values are its spaces and one.
  return static_cast<std::uint32_t>(std::count(p, end, ' ')) + 1;
}

}  // namespace

TestFigures figures_of_test(int test, std::string_view input, std::string_view answers,
                            InputFormat::Shape shape) {
  TestFigures figures;
  figures.test = test;
  figures.input_bytes = input.size();
  figures.answer_bytes = answers.size();
  const char* p = input.data();
  const char* const end = p + input.size();
  const char* eol = line_end(p, end);
  figures.instances = leading_number(p, eol);
  std::uint32_t smallest = UINT32_MAX, largest = 0;
  // Starts after the count line. A final LF leaves p at end, so it adds no empty line of size 0.
  for (p = eol == end ? end : eol + 1; p != end; p = eol == end ? end : eol + 1) {
    eol = line_end(p, end);
    const std::uint32_t n = size_of_line(p, eol, shape);
    smallest = std::min(smallest, n);
    largest = std::max(largest, n);
  }
  // With no instance line the sizes keep their 0 instead of the UINT32_MAX that the search starts
  // from.
  if (smallest != UINT32_MAX) {  // some instance line was seen
    figures.smallest_n = smallest;
    figures.largest_n = largest;
  }
  // An answer file holds only the lines YES and NO.
  figures.yes = static_cast<std::uint64_t>(std::count(answers.begin(), answers.end(), 'Y'));
  // N is in NO but not in YES, and Y the reverse, so one letter counts one answer.
  figures.no = static_cast<std::uint64_t>(std::count(answers.begin(), answers.end(), 'N'));
  return figures;
}

TestFigures total_of(const std::vector<TestFigures>& tests) {
  TestFigures total;
  bool first = true;
  for (const TestFigures& figures : tests) {
    total.instances += figures.instances;
    total.input_bytes += figures.input_bytes;
    total.answer_bytes += figures.answer_bytes;
    total.yes += figures.yes;
    total.no += figures.no;
    // A test without instances has smallest_n 0, which would otherwise become the minimum of the
    // whole set.
    if (figures.instances == 0) continue;
    total.smallest_n = first ? figures.smallest_n : std::min(total.smallest_n, figures.smallest_n);
    total.largest_n = std::max(total.largest_n, figures.largest_n);
    first = false;
  }
  return total;
}

std::string test_description(std::string_view program, const TestFigures& figures) {
  const std::uint64_t answered = figures.yes + figures.no;
  // Adding half the divisor rounds to the nearest percent: 10 YES of 12 gives (1000 + 6) / 12 =
  // 83. No answers give 0 rather than a division by zero.
  const std::uint64_t percent = answered == 0 ? 0 : (figures.yes * 100 + answered / 2) / answered;
  return std::string(program) + " test " + std::to_string(figures.test) + ": " +
         std::to_string(figures.instances) + " instances, n " + std::to_string(figures.smallest_n) +
         " ... " + std::to_string(figures.largest_n) + ", " + std::to_string(figures.yes) +
         " YES (" + std::to_string(percent) + "%) and " + std::to_string(figures.no) + " NO";
}
