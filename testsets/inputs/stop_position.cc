#include "testsets/inputs/stop_position.h"

#include <algorithm>
#include <memory>

#include "common/number_text.h"
#include "common/text_file.h"
#include "testsets/host/file.h"

namespace {

constexpr std::size_t kBlock = std::size_t{1} << 16;

// The position after the bytes taken so far, as the reader takes them:
// blanks and line breaks separate tokens, and a run of more than
// kMaxTokenLength other bytes is taken as tokens of that length, one after
// another (read_int's cut). A line ends at LF, CR LF or a lone CR, as
// finish_line and seek_eoln take it.
class StopScan {
 public:
  void take(const char* bytes, std::size_t size) {
    for (std::size_t k = 0; k < size; ++k, ++offset_) take_byte(bytes[k]);
  }

  // The token the reader was taking when it stopped at the end of the bytes
  // taken. A token that is a number was read whole, so the read that stopped
  // found nothing after it: a number missing at the end of the file, where
  // the position is the end itself.
  StopPosition position() const {
    std::uint32_t value = 0;
    const bool missing =
        token_.empty() || convert_token(token_.data(), token_.data() + token_.size(), value);
    if (missing) return {line_, offset_ - line_start_ + 1, std::string()};
    return {line_, token_start_ - line_start_ + 1, token_.substr(0, StopPosition::kTokenKept)};
  }

 private:
  void take_byte(char c) {
    if (c == '\r' || (c == '\n' && !after_carriage_return_)) ++line_;
    if (c == '\r' || c == '\n') line_start_ = offset_ + 1;
    after_carriage_return_ = c == '\r';
    if (is_blank_or_line_break(c)) {
      token_.clear();
      return;
    }
    if (token_.empty() || token_.size() == kMaxTokenLength) {
      token_start_ = offset_;
      token_.clear();
    }
    token_ += c;
  }

  std::uint64_t offset_ = 0;
  std::uint64_t line_ = 1;
  std::uint64_t line_start_ = 0;
  bool after_carriage_return_ = false;
  std::uint64_t token_start_ = 0;
  std::string token_;  // the whole token, at most kMaxTokenLength bytes
};

}  // namespace

bool stop_position(const std::string& path, std::uint64_t offset, StopPosition* stop,
                   std::string* error) {
  File file = File::open_to_read(path);
  if (!file.is_open()) {
    *error = system_message();
    return false;
  }
  const auto block = std::make_unique<char[]>(kBlock);
  StopScan scan;
  std::uint64_t left = offset;
  while (left > 0) {
    const ssize_t count =
        file.read(block.get(), static_cast<std::size_t>(std::min<std::uint64_t>(left, kBlock)));
    if (count < 0) {
      *error = system_message();
      return false;
    }
    if (count == 0) break;
    scan.take(block.get(), static_cast<std::size_t>(count));
    left -= static_cast<std::uint64_t>(count);
  }
  *stop = scan.position();
  return true;
}

StopPosition stop_position_in(std::string_view bytes, std::uint64_t offset) {
  StopScan scan;
  scan.take(bytes.data(), static_cast<std::size_t>(std::min<std::uint64_t>(offset, bytes.size())));
  return scan.position();
}
