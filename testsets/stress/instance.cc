/*
 * Turns test file text into instances and back: instance_lines cuts the text into lines,
 * instance_from_line reads one line's numbers, and test_file_text writes instances out under a
 * count line.
 */
#include "testsets/stress/instance.h"

Instance instance_from_line(std::string_view line) {
  Instance instance;
  std::uint64_t value = 0;
  bool in_number = false;
  for (const char c : line) {
    if (c >= '0' && c <= '9') {
      // Lines here are the plans' own or this module's: no number past 32 bits.
      value = value * 10 + static_cast<unsigned>(c - '0');
      in_number = true;
    } else if (in_number) {
      instance.numbers.push_back(static_cast<std::uint32_t>(value));
      value = 0;
      in_number = false;
    }
  }
  // A number that ends the line has no character after it to close it.
  if (in_number) instance.numbers.push_back(static_cast<std::uint32_t>(value));
  return instance;
}

std::vector<std::string_view> instance_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  // Starting at the first line end skips the count line; text without a line end gives no lines.
  // Nothing follows the last line end of a finished file, so it adds no empty line. The views
  // point into text, which must outlive them.
  std::size_t start = text.find('\n');
  while (start != std::string_view::npos && start + 1 < text.size()) {
    const std::size_t end = text.find('\n', start + 1);
    std::string_view line = text.substr(
        start + 1, end == std::string_view::npos ? std::string_view::npos : end - start - 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end;
  }
  return lines;
}

std::string instance_line(const Instance& instance) {
  std::string line;
  for (std::size_t k = 0; k < instance.numbers.size(); ++k) {
    if (k > 0) line += ' ';
    line += std::to_string(instance.numbers[k]);
  }
  return line;
}

std::string test_file_text(const std::vector<Instance>& instances, LineEnds ends) {
  const char* const end = ends == LineEnds::kLf ? "\n" : "\r\n";
  std::string text = std::to_string(instances.size()) + end;
  for (const Instance& instance : instances) text += instance_line(instance) + end;
  return text;
}

std::uint32_t instance_size(const Instance& instance, InputFormat::Shape shape) {
  if (shape == InputFormat::Shape::kSequence)
    return static_cast<std::uint32_t>(instance.numbers.size());
  // A graph line without numbers counts as size 0, as there is no first number to read.
  return instance.numbers.empty() ? 0 : instance.numbers[0];
}
