#include "testsets/inputs/line_ends.h"

#include <cstring>

std::optional<LineEnds> line_ends_named(std::string_view name) {
  if (name == "crlf") return LineEnds::kCrLf;
  if (name == "lf") return LineEnds::kLf;
  return std::nullopt;
}

std::size_t LfConverter::convert(const char* in, std::size_t size, char* out) {
  char* const start = out;
  const char* const end = in + size;
  if (pending_cr_ && in != end) {
    pending_cr_ = false;
    if (*in != '\n') *out++ = '\r';
  }
  while (in != end) {
    const void* found = std::memchr(in, '\r', static_cast<std::size_t>(end - in));
    const char* cr = found == nullptr ? end : static_cast<const char*>(found);
    std::memcpy(out, in, static_cast<std::size_t>(cr - in));
    out += cr - in;
    if (cr == end) break;
    if (cr + 1 == end) {
      pending_cr_ = true;
      break;
    }
    // A CR before LF goes; any other CR stays.
    if (cr[1] != '\n') *out++ = '\r';
    in = cr + 1;
  }
  return static_cast<std::size_t>(out - start);
}

std::size_t LfConverter::finish(char* out) {
  if (!pending_cr_) return 0;
  pending_cr_ = false;
  *out = '\r';
  return 1;
}
