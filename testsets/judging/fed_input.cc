/*
 * Copies a file block by block through an LfConverter, which carries its state from one block to
 * the next, and reports which of the two files failed.
 */
#include "testsets/judging/fed_input.h"

#include <vector>

#include "testsets/host/file.h"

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
  // Testing written first stops the reading after a failed write; got is then still positive, so
  // the error names the target and not the source.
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
  // Closing counts as part of writing: a copy whose close fails is reported as not written.
  if (!written || !out.write(std::string_view(converted.data(), rest)) || !out.close()) {
    *error = path_error(to, "cannot be written");
    return false;
  }
  return true;
}

const char* line_ends_shown(LineEnds ends) { return ends == LineEnds::kLf ? "LF" : "CR LF"; }
