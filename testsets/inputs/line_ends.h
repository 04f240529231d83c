// The line ends of a package's files: CR LF as the programs write them, or
// LF, which is the program's CR LF pairs turned into LF and nothing else
// changed, across any split of a file into pieces; and the one copy of a
// file in LF (a package's test, the input a solution is fed).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

enum class LineEnds { kCrLf, kLf };

// "crlf" or "lf", as the command line takes them.
std::optional<LineEnds> line_ends_named(std::string_view name);

// "LF" or "CR LF", as the reports write them.
const char* line_ends_shown(LineEnds ends);

// Turns CR LF pairs into LF across any split of a stream into pieces: a CR
// at the end of one piece waits for the next.
class LfConverter {
 public:
  // Converts size bytes of in into out, which must hold size + 1 bytes;
  // returns the bytes written.
  std::size_t convert(const char* in, std::size_t size, char* out);
  // At the end of the stream: writes a CR still waiting (at most one byte).
  std::size_t finish(char* out);

 private:
  bool pending_cr_ = false;
};

// Writes the file at from to the path to with its CR LF pairs turned into
// LF; false with error naming the file that failed.
bool write_lf_copy(const std::string& from, const std::string& to, std::string* error);
