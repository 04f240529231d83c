/*
 * Turns a list of tests as typed into ascending numbers without repeats, and such numbers back
 * into text. Parsing cuts the list at commas, reads one number or two range ends from each item
 * and marks the tests in a table of flags; reading that table in order is what sorts them and
 * drops duplicates. The way back looks for runs of consecutive numbers, so it needs ascending
 * input.
 */
#include "testsets/sets/chosen_tests.h"

#include <cassert>
#include <charconv>

#include "common/test_set.h"

namespace {

// A test number: digits only, 1 ... kTestCount. text is the whole item of
// the list or one end of the range item, which the message then quotes.
bool test_number(std::string_view text, std::string_view item, int* number, std::string* error) {
  int value = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars takes a minus sign by itself, so signs are refused here, as in the second end of
  // "5--3".
  if (text.empty() || text[0] == '+' || text[0] == '-' || end != text.data() + text.size() ||
      failure == std::errc::invalid_argument) {
    *error = std::string("'").append(item).append(
        text.size() == item.size() ? "' is not a test number" : "' is not a range of tests");
    return false;
  }
  // Digits too many for an int pass the check above and are reported here as outside the range.
  if (failure == std::errc::result_out_of_range || value < 1 || value > kTestCount) {
    *error = "test " + std::string(text) + " is outside 1-" + std::to_string(kTestCount);
    return false;
  }
  *number = value;
  return true;
}

}  // namespace

bool parse_test_list(std::string_view list, std::vector<int>* tests, std::string* error) {
  std::vector<bool> chosen(kTestCount + 1, false);
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = list.find(',', start);
    const std::string_view item =
        list.substr(start, comma == std::string_view::npos ? list.npos : comma - start);
    const std::size_t dash = item.find('-');
    int first = 0;
    if (!test_number(item.substr(0, dash), item, &first, error)) return false;
    int last = first;
    if (dash != std::string_view::npos) {
      if (!test_number(item.substr(dash + 1), item, &last, error)) return false;
      if (last < first) {
        *error = std::string("'").append(item).append("' is not a range: it ends before it starts");
        return false;
      }
    }
    for (int test = first; test <= last; ++test) chosen[test] = true;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // The caller's vector is touched only now, so a refused list leaves it as it was.
  tests->clear();
  for (int test = 1; test <= kTestCount; ++test) {
    if (chosen[test]) tests->push_back(test);
  }
  return true;
}

std::vector<int> all_tests() {
  std::vector<int> tests;
  for (int test = 1; test <= kTestCount; ++test) tests.push_back(test);
  return tests;
}

std::string test_list_text(const std::vector<int>& tests) {
  std::string text;
  for (std::size_t start = 0; start < tests.size();) {
    std::size_t end = start + 1;
    while (end < tests.size() && tests[end] == tests[end - 1] + 1) ++end;
    assert(end == tests.size() || tests[end] > tests[end - 1]);
    if (!text.empty()) text += ", ";
    text += std::to_string(tests[start]);
    // 57, 58, 59, 60 gives end - start = 4 and "57-60"; 3, 4 gives "3, 4".
    if (end - start >= 3) {
      text += "-" + std::to_string(tests[end - 1]);
    } else if (end - start == 2) {
      text += ", " + std::to_string(tests[start + 1]);
    }
    start = end;
  }
  return text;
}
