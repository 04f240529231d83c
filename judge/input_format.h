// The input format of the four problems' test input files, and the check of a
// file's bytes against it: the count line, one line per instance in shortest
// decimal numbers with single spaces, every size, vertex number and edge
// count within the problem's limits, the file no larger than its bound, a
// line end at the very end, and either one kind of line end throughout or one
// given kind alone. The check stops at the first fault and says
// where it is.
//
// This file is the one source of these rules: testsets validate includes it,
// and each problem's input validator is this text, the problem's format and
// judge/validator_main.inc joined into one file. So it uses nothing but the
// C++17 standard library and defines everything inline.
#ifndef JUDGE_INPUT_FORMAT_H_
#define JUDGE_INPUT_FORMAT_H_

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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
  // Graph: the most edges on a line.
  std::uint32_t max_edges;
  // The largest file, in bytes, whatever its line ends.
  std::uint64_t max_file_bytes;
};

// The decimal digits of value.
constexpr std::uint32_t decimal_digits(std::uint32_t value) {
  std::uint32_t digits = 1;
  for (; value >= 10; value /= 10) ++digits;
  return digits;
}

// The longest line the limits allow, in bytes before its line end: a graph
// line of max_size vertices and max_edges edges, or max_size values of the
// largest, each number as long as it can be. The check needs not look at it:
// no line within the other limits is longer.
constexpr std::uint64_t max_line_bytes(const InputFormat& format) {
  const std::uint64_t size_digits = decimal_digits(format.max_size);
  if (format.shape == InputFormat::Shape::kGraph)
    return size_digits + 2ull * format.max_edges * (1 + size_digits);
  return format.max_size * (1ull + decimal_digits(format.max_value)) - 1;
}

// Which line ends a file may have.
enum class LineEndRule : std::uint8_t {
  kOneKindThroughout,  // CR LF or LF, the first line's kind on every line
  kLfOnly,             // LF alone; any CR is a fault
  kCrLfOnly,           // CR LF alone, as a Windows package of the tests has them
};

// Where the first fault of a file is: line and column count from 1, the
// column in bytes.
struct FormatFault {
  std::uint64_t line;
  std::uint64_t column;
  std::string what;
};

// The bytes the check may read past the end of the text; it stops on a NUL
// byte past the end without a bounds check.
constexpr std::size_t kFormatScanPadding = 8;

namespace input_format_detail {

constexpr std::uint32_t kMaxInstanceCount = 0xFFFF;
// No limit of any problem has more digits; a longer number is out of range
// whatever its value, and is not accumulated past this.
constexpr std::size_t kMaxDigits = 5;
// How much of a bad number a message quotes.
constexpr std::size_t kQuotedLength = 20;

enum class LineEnds : std::uint8_t { kUnknown, kCrLf, kLf };

inline unsigned digit_of(char c) {
  return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
}

// The digits that lead the eight bytes at p, taken at once: their count and,
// for one to seven of them, their value (0 for none or eight).
struct LeadingDigits {
  int count;
  std::uint32_t value;
};

inline LeadingDigits leading_digits(const char* p) {
  // The first byte lowest, whatever the machine's byte order (the test of
  // the order is folded away by the compiler).
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  const std::uint16_t probe = 1;
  unsigned char low;
  std::memcpy(&low, &probe, 1);
  if (low != 1) {
    std::uint64_t swapped = 0;
    for (int k = 0; k < 8; ++k) swapped |= ((word >> (8 * k)) & 0xFF) << (8 * (7 - k));
    word = swapped;
  }
  const std::uint64_t high_halves = 0xF0F0F0F0F0F0F0F0u, threes = 0x3030303030303030u;
  const std::uint64_t not_digit =
      ((word & high_halves) ^ threes) | (((word + 0x0606060606060606u) & high_halves) ^ threes);
#if defined(__GNUC__)
  const int count = not_digit == 0 ? 8 : __builtin_ctzll(not_digit) / 8;
#else
  int count = 0;
  for (std::uint64_t rest = not_digit; count < 8 && (rest & 0xFF) == 0; ++count) rest >>= 8;
#endif
  if (count == 0 || count == 8) return {count, 0};
  // The digits moved to the top of the word, zeros before them, then summed
  // in pairs, fours and eights.
  std::uint64_t digits = (word - threes) << (64 - 8 * count);
  digits = (digits * 10 + (digits >> 8)) & 0x00FF00FF00FF00FFu;
  digits = (digits * 100 + (digits >> 16)) & 0x0000FFFF0000FFFFu;
  digits = (digits * 10000 + (digits >> 32)) & 0xFFFFFFFFu;
  return {count, static_cast<std::uint32_t>(digits)};
}

class Scanner {
 public:
  Scanner(std::string_view text, const InputFormat& format, LineEndRule rule)
      : text_(text),
        p_(text.data()),
        end_(text.data() + text.size()),
        line_start_(p_),
        format_(format),
        rule_(rule),
        line_ends_(rule == LineEndRule::kLfOnly     ? LineEnds::kLf
                   : rule == LineEndRule::kCrLfOnly ? LineEnds::kCrLf
                                                    : LineEnds::kUnknown) {}

  std::optional<FormatFault> check() {
    const bool valid = scan();
    // A file past its bound is at fault at its first byte past it, unless
    // another fault comes before.
    if (text_.size() > format_.max_file_bytes) {
      const FormatFault past = fault_past_bound();
      if (valid || past.line < fault_->line ||
          (past.line == fault_->line && past.column < fault_->column)) {
        return past;
      }
    }
    if (valid) return std::nullopt;
    return fault_;
  }

 private:
  bool scan() {
    if (p_ == end_) return fail(p_, "empty file: no instance count");
    std::uint32_t count;
    if (!number("instance count", 0, kMaxInstanceCount, count)) return false;
    if (!at_line_end("the instance count") || !line_end()) return false;
    for (std::uint32_t k = 1; k <= count; ++k) {
      if (p_ == end_) {
        return fail(p_, "the file ends after " + instances(k - 1) + "; the count line gives " +
                            std::to_string(count));
      }
      if (*p_ == '\r' || *p_ == '\n')
        return fail(p_, "empty line where instance " + std::to_string(k) + " belongs");
      const bool read =
          format_.shape == InputFormat::Shape::kGraph ? graph_line() : sequence_line();
      if (!read || !line_end()) return false;
    }
    if (p_ != end_)
      return fail(p_, "a line after the " + instances(count) + " the count line gives");
    return true;
  }

  // The place of the first byte past the file's bound.
  FormatFault fault_past_bound() const {
    const std::string_view within = text_.substr(0, format_.max_file_bytes);
    std::uint64_t line = 1;
    std::size_t line_start = 0;
    for (std::size_t at = within.find('\n'); at != std::string_view::npos;
         at = within.find('\n', at + 1)) {
      ++line;
      line_start = at + 1;
    }
    return FormatFault{line, within.size() - line_start + 1,
                       "the file goes on past " + std::to_string(format_.max_file_bytes) +
                           " bytes, the most a test file may have"};
  }

  // "1 instance", "2 instances".
  static std::string instances(std::uint32_t count) {
    return std::to_string(count) + (count == 1 ? " instance" : " instances");
  }

  // Always false, so that a check can end with it.
  bool fail(const char* at, std::string what) {
    fault_ = FormatFault{line_, static_cast<std::uint64_t>(at - line_start_) + 1, std::move(what)};
    return false;
  }

  std::string describe(const char* at) const {
    if (at == end_) return "the end of the file";
    switch (*at) {
      case ' ':
        return "a space";
      case '\t':
        return "a tab";
      case '\r':
        return "CR";
      case '\n':
        return "LF";
      default:
        break;
    }
    const auto byte = static_cast<unsigned char>(*at);
    char text[16];
    if (byte > 0x20 && byte < 0x7F) {
      std::snprintf(text, sizeof text, "'%c'", byte);
    } else {
      std::snprintf(text, sizeof text, "byte 0x%02X", byte);
    }
    return text;
  }

  // The digits from start, which end at p_ (quoted up to kQuotedLength).
  std::string token(const char* start) const {
    const auto length = static_cast<std::size_t>(p_ - start);
    std::string text(start, length < kQuotedLength ? length : kQuotedLength);
    if (length > kQuotedLength) text += "...";
    return text;
  }

  // Why the digits from start to p_ are not a number in lo ... hi.
  bool bad_number(const char* start, const char* what, std::uint32_t lo, std::uint32_t hi) {
    if (*start == '0' && p_ - start > 1)
      return fail(start, std::string("leading zero in ") + what + " " + token(start));
    return fail(start, std::string(what) + " " + token(start) + " outside " + std::to_string(lo) +
                           " ... " + std::to_string(hi));
  }

  // Reads a number at p_ in lo ... hi (hi below 10^kMaxDigits).
  bool number(const char* what, std::uint32_t lo, std::uint32_t hi, std::uint32_t& value) {
    const char* const start = p_;
    std::uint32_t v = digit_of(*p_);
    if (v > 9) return fail(p_, std::string("expected ") + what + ", found " + describe(p_));
    unsigned d;
    while ((d = digit_of(*++p_)) <= 9) {
      if (p_ - start < static_cast<std::ptrdiff_t>(kMaxDigits)) v = v * 10 + d;
    }
    const auto length = static_cast<std::size_t>(p_ - start);
    if (length > kMaxDigits || (*start == '0' && length > 1) || v < lo || v > hi) {
      return bad_number(start, what, lo, hi);
    }
    value = v;
    return true;
  }

  // A space has just been passed over; a number must follow it.
  bool number_follows_space() {
    if (digit_of(*p_) <= 9) return true;
    if (p_ == end_ || *p_ == '\r' || *p_ == '\n')
      return fail(p_ - 1, "space at the end of the line");
    return fail(p_, "expected a number after the space, found " + describe(p_));
  }

  // The number after the space at p_, in 1 ... hi, with p_ left after it.
  bool number_after_space(const char* what, std::uint32_t hi) {
    ++p_;
    if (!number_follows_space()) return false;
    std::uint32_t value;
    return number(what, 1, hi, value);
  }

  // The fault of the number after the space at p_, which the fast path
  // refused as a number in 1 ... hi. Always false.
  bool fault_after_space(const char* what, std::uint32_t hi) {
    const bool read = number_after_space(what, hi);
    assert(!read);  // the fast path refuses no number in range
    return read && false;
  }

  bool graph_line() {
    std::uint32_t n;
    if (!number("vertex count", 1, format_.max_size, n)) return false;
    const std::uint32_t need = 2 * (n - 1);
    // The most endpoints the line may have: the check of each is one compare.
    const std::uint32_t most =
        format_.endpoints == EndpointRule::kSpanning ? need : 2 * format_.max_edges;
    std::uint32_t endpoints = 0;
    while (*p_ == ' ') {
      const char* const start = p_ + 1;
      // Up to eight digits at once; a number that is no vertex of the line
      // (no digit, a leading zero, out of range: v - 1 wraps for v = 0, and
      // is more than n for eight digits or more) is read again for its fault.
      const LeadingDigits digits = leading_digits(start);
      if (*start == '0' || digits.value - 1 >= n) return fault_after_space("vertex", n);
      p_ = start + digits.count;
      ++endpoints;
      if (endpoints > most) {
        if (format_.endpoints == EndpointRule::kSpanning) {
          return fail(start, "more endpoints than the 2(n - 1) = " + std::to_string(need) +
                                 " that n = " + std::to_string(n) + " calls for");
        }
        return fail(start,
                    "more than " + std::to_string(format_.max_edges) + " edges on the line");
      }
    }
    if (!at_line_end()) return false;
    if (format_.endpoints == EndpointRule::kSpanning && endpoints != need) {
      return fail(p_, std::to_string(endpoints) + " endpoints where n = " + std::to_string(n) +
                          " calls for 2(n - 1) = " + std::to_string(need));
    }
    if (endpoints % 2 != 0) {
      return fail(p_, "odd count of endpoints (" + std::to_string(endpoints) +
                          "): the last edge has one end");
    }
    return true;
  }

  bool sequence_line() {
    std::uint32_t value;
    if (!number("value", 1, format_.max_value, value)) return false;
    std::uint32_t count = 1;
    while (*p_ == ' ') {
      const char* const start = p_ + 1;
      const LeadingDigits digits = leading_digits(start);
      if (*start == '0' || digits.value - 1 >= format_.max_value)
        return fault_after_space("value", format_.max_value);
      p_ = start + digits.count;
      if (++count > format_.max_size) {
        return fail(start, "more than " + std::to_string(format_.max_size) + " values on the line");
      }
    }
    return at_line_end();
  }

  // After a line's last number (what it is): the next byte must start a
  // line end.
  bool at_line_end(const char* after = nullptr) {
    if (p_ != end_ && (*p_ == '\r' || *p_ == '\n')) return true;
    if (p_ == end_) return fail(p_, "no line end at the end of the file");
    if (after != nullptr)
      return fail(p_,
                  std::string("expected a line end after ") + after + ", found " + describe(p_));
    return fail(p_, "expected a space or a line end after a number, found " + describe(p_));
  }

  // Passes over the line end that at_line_end found at p_, which must be of
  // the file's kind: the first line's end sets it, unless the rule allows one
  // kind alone.
  bool line_end() {
    LineEnds found;
    if (*p_ == '\n') {
      found = LineEnds::kLf;
    } else if (p_[1] == '\n') {  // p_ < end_, so p_[1] is at most the byte past the end
      found = LineEnds::kCrLf;
    } else {
      return fail(p_, "CR without LF");
    }
    if (line_ends_ == LineEnds::kUnknown) line_ends_ = found;
    if (found != line_ends_) {
      if (line_ends_ == LineEnds::kCrLf) {
        return fail(p_, rule_ == LineEndRule::kCrLfOnly
                            ? "LF line end where every line must end in CR LF"
                            : "LF line end in a file whose lines end in CR LF");
      }
      return fail(p_, rule_ == LineEndRule::kLfOnly
                          ? "CR LF line end where every line must end in LF alone"
                          : "CR LF line end in a file whose lines end in LF");
    }
    p_ += found == LineEnds::kCrLf ? 2 : 1;
    ++line_;
    line_start_ = p_;
    return true;
  }

  const std::string_view text_;
  const char* p_;
  const char* const end_;
  const char* line_start_;
  std::uint64_t line_ = 1;
  const InputFormat format_;
  const LineEndRule rule_;
  LineEnds line_ends_;
  std::optional<FormatFault> fault_;
};

}  // namespace input_format_detail

// Checks text, the whole of a file, against format. kFormatScanPadding bytes
// must be readable past its end, the first of them NUL.
inline std::optional<FormatFault> check_input_format(
    std::string_view text, const InputFormat& format,
    LineEndRule rule = LineEndRule::kOneKindThroughout) {
  assert(format.max_size >= 1 && format.max_size < 100000);  // fits kMaxDigits
  assert(format.shape == InputFormat::Shape::kGraph || format.max_value >= 1);
  assert(format.shape == InputFormat::Shape::kSequence || format.max_edges < (1u << 31));
  assert(text.data()[text.size()] == '\0');
  return input_format_detail::Scanner(text, format, rule).check();
}

#endif  // JUDGE_INPUT_FORMAT_H_
