/*
 * Builds the padded numbers and the folder paths that several layouts share.
 */
#include "testsets/package/layouts/layouts.h"

std::string zero_padded(int number, std::size_t width) {
  std::string digits = std::to_string(number);
  // The check keeps the unsigned subtraction from wrapping: at width 2, 123 stays 123.
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

constexpr std::string_view kInputOutputFolders[2] = {"input", "output"};

std::string input_output_path(std::string_view number, FileKind kind) {
  const std::string_view name = kind == FileKind::kInput ? "input" : "output";
  return std::string(name) + "/" + std::string(name) + std::string(number) + ".txt";
}
