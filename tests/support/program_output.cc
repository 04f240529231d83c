/*
 * Builds the file names and progress marks a run should show, and checks what it really wrote.
 * holds_instances returns its first mismatch as a message, comparing the number of input lines
 * before it looks at the count line. reported_code parses an error report from front to back:
 * take_address_line cuts each matched line off the view, so only a final empty line may be left
 * over.
 */
#include "tests/support/program_output.h"

#include <cstdio>

#include "common/test_set.h"

std::string test_file_name(std::string_view program, std::string_view kind, int test) {
  char number[12];
  // At least two digits: 7 becomes 07, while 144 would keep all three.
  std::snprintf(number, sizeof number, "%02d", test);
  std::string name(program);
  name += '.';
  name += kind;
  name += number;
  return name;
}

::testing::AssertionResult holds_instances(const std::vector<std::string>& input,
                                           const std::vector<std::string>& answers, int count) {
  const auto expected = static_cast<std::size_t>(count);
  if (input.size() != expected + 1) {
    return ::testing::AssertionFailure()
           << input.size() << " input lines where " << expected + 1 << " belong";
  }
  if (input[0] != std::to_string(count)) {
    return ::testing::AssertionFailure()
           << "count line \"" << input[0] << "\" where " << count << " belongs";
  }
  if (answers.size() != expected) {
    return ::testing::AssertionFailure()
           << answers.size() << " answers where " << expected << " belong";
  }
  return ::testing::AssertionSuccess();
}

std::string complete_run_output() {
  std::string bytes;
  for (int test = 1; test <= kTestCount; ++test) bytes += "-\b+";
  return bytes + "\r\nComplete\r\n";
}

std::string progress_before_failure_in(int test) {
  // For test 3 this gives two finished marks and then a lone "-".
  std::string marks;
  for (int k = 1; k < test; ++k) marks += "-\b+";
  return marks + "-";
}

namespace {

// Takes lead, eight upper-case hex digits and CR LF off the front of text.
bool take_address_line(std::string_view& text, std::string_view lead) {
  if (!text.starts_with(lead)) return false;
  text.remove_prefix(lead.size());
  // Eight digits and CR LF make ten characters.
  if (text.size() < 10) return false;
  for (char c : text.substr(0, 8)) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  if (text.substr(8, 2) != "\r\n") return false;
  text.remove_prefix(10);
  return true;
}

}  // namespace

int reported_code(const std::string& output, std::size_t& report_start) {
  constexpr std::string_view kLead = "Runtime error ";
  report_start = output.find(kLead);
  if (report_start == std::string::npos) return -1;
  std::string_view rest = std::string_view(output).substr(report_start + kLead.size());
  int code = 0;
  std::size_t digits = 0;
  // A sixth digit stays in rest, so the address lead fails to match and the result is -1.
  while (digits < rest.size() && digits < 5 && rest[digits] >= '0' && rest[digits] <= '9') {
    code = code * 10 + (rest[digits] - '0');
    ++digits;
  }
  if (digits == 0) return -1;
  rest.remove_prefix(digits);
  if (!take_address_line(rest, " at 0x")) return -1;
  // One chain line is required; the loop after it takes the others.
  if (!take_address_line(rest, "  0x")) return -1;
  while (take_address_line(rest, "  0x")) {
  }
  return rest == "\r\n" ? code : -1;
}
