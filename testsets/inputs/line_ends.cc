/*
 * Streams a file through a converter that drops the CR of each CR LF pair, and maps line end
 * choices to and from their names. The converter carries one bit between blocks, a CR seen last,
 * so convert is called on the blocks in order and finish once after them.
 */
#include "testsets/inputs/line_ends.h"

#include <cstring>
#include <vector>

#include "testsets/host/file.h"

std::optional<LineEnds> line_ends_named(std::string_view name) {
  if (name == "crlf") return LineEnds::kCrLf;
  if (name == "lf") return LineEnds::kLf;
  return std::nullopt;
}

// "a\r" then "\nb" gives "a" then "\nb", while "a\r" then "b" gives "a" then "\rb". The held CR is
// why out needs size + 1 bytes. An empty piece leaves it waiting.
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
    // The next byte is not known yet, so the CR is held rather than written.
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

bool write_lf_copy(const std::string& from, const std::string& to, std::string* error) {
  File in = File::open_to_read(from);
  if (!in.is_open()) {
    *error = path_error(from, "cannot be read");
    return false;
  }
  File out = File::create(to);
  if (!out.is_open()) {
    *error = path_error(to, "cannot be written");
    return false;
  }
  constexpr std::size_t kBlock = 1 << 16;
  std::vector<char> block(kBlock), converted(kBlock + 1);
  LfConverter converter;
  ssize_t got = 0;
  bool written = true;
  // Testing written first stops the reading after a failed write, so got stays positive and the
  // error names the output.
  while (written && (got = in.read(block.data(), kBlock)) > 0) {
    const std::size_t size =
        converter.convert(block.data(), static_cast<std::size_t>(got), converted.data());
    written = out.write(std::string_view(converted.data(), size));
  }
  const std::size_t rest = converter.finish(converted.data());
  if (got < 0) {
    *error = path_error(from, "cannot be read");
    return false;
  }
  // The copy counts as written only once close succeeds too.
  if (!written || !out.write(std::string_view(converted.data(), rest)) || !out.close()) {
    *error = path_error(to, "cannot be written");
    return false;
  }
  return true;
}

const char* line_ends_shown(LineEnds ends) { return ends == LineEnds::kLf ? "LF" : "CR LF"; }
