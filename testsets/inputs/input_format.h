// The input format of a test input file as the plans write it, and the check
// of a file's bytes against it: the count line, one line per instance in
// shortest decimal numbers with single spaces, every size and vertex number
// within the problem's limits, one kind of line end throughout and a line end
// at the very end. The check stops at the first fault and says where it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What the numbers after a graph line's vertex count must add up to.
enum class EndpointRule : std::uint8_t {
  kWholePairs,  // any number of edges: an even count of endpoints
  kSpanning,    // exactly n - 1 edges: 2(n - 1) endpoints
};

struct InputFormat {
  enum class Shape : std::uint8_t {
    kGraph,     // n, then endpoint pairs, each endpoint in 1 ... n
    kSequence,  // 1 ... max_size values, each in 1 ... max_value
  };
  Shape shape;
  // Graph: the largest vertex count. Sequence: the most values on a line.
  std::uint16_t max_size;
  // Sequence: the largest value.
  std::uint16_t max_value;
  EndpointRule endpoints;
};

// Where the first fault of a file is: line and column count from 1, the
// column in bytes.
struct FormatFault {
  std::uint64_t line;
  std::uint64_t column;
  std::string what;
};

// The bytes the check reads past the end of the text: it takes numbers eight
// bytes at a time and stops on a NUL byte past the end without a bounds check.
constexpr std::size_t kFormatScanPadding = 8;

// Checks text, the whole of a file, against format. kFormatScanPadding bytes
// must be readable past its end, the first of them NUL.
std::optional<FormatFault> check_input_format(std::string_view text, const InputFormat& format);
