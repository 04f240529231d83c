#include "testsets/inputs/stop_position.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace {

constexpr std::size_t kBlock = std::size_t{1} << 16;

bool is_separator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The position after the bytes taken so far.
class StopScan {
 public:
  void take(const char* bytes, std::size_t size) {
    for (std::size_t k = 0; k < size; ++k, ++offset_) {
      const char c = bytes[k];
      if (c == '\n') {
        ++line_;
        line_start_ = offset_ + 1;
      }
      if (is_separator(c)) {
        token_start_ = offset_ + 1;
        token_.clear();
      } else if (token_.size() < StopPosition::kTokenKept) {
        token_ += c;
      }
    }
  }
  StopPosition position() const { return {line_, token_start_ - line_start_ + 1, token_}; }

 private:
  std::uint64_t offset_ = 0;
  std::uint64_t line_ = 1;
  std::uint64_t line_start_ = 0;
  std::uint64_t token_start_ = 0;
  std::string token_;
};

}  // namespace

std::optional<StopPosition> stop_position(const std::string& path, std::uint64_t offset,
                                          std::string& error) {
  const int handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (handle < 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  const auto block = std::make_unique<char[]>(kBlock);
  StopScan scan;
  std::uint64_t left = offset;
  while (left > 0) {
    const ssize_t count = ::read(handle, block.get(),
                                 static_cast<std::size_t>(std::min<std::uint64_t>(left, kBlock)));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      error = std::strerror(errno);
      ::close(handle);
      return std::nullopt;
    }
    if (count == 0) break;
    scan.take(block.get(), static_cast<std::size_t>(count));
    left -= static_cast<std::uint64_t>(count);
  }
  ::close(handle);
  return scan.position();
}
