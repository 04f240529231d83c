// Where in a file a read stopped, as a person looks for it: the line and
// column of the token the reader was taking, and what it was. The file is
// read in blocks up to the stop, so that a file of any size costs a block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct StopPosition {
  // The token's first bytes kept, enough to show it cut with a mark.
  static constexpr std::size_t kTokenKept = 64;

  std::uint64_t line;    // from 1
  std::uint64_t column;  // in bytes, from 1
  std::string token;  // the token's first bytes (at most kTokenKept), empty at the end of the file
};

// offset is where the reader (text_file.h's read_int) stood in the file at
// path after taking the token (its end); a stop past the file's end is taken
// as at its end. The token is the reader's: at most kMaxTokenLength bytes, a
// longer run cut there; one that is a valid number was read, so what is
// missing is the number after it, at the end of the file (token empty).
// Lines end in LF, CR LF or a lone CR. False with error set (the system's
// message) when the file cannot be read.
bool stop_position(const std::string& path, std::uint64_t offset, StopPosition* stop,
                   std::string* error);

// The same in bytes held in memory: the file's whole text.
StopPosition stop_position_in(std::string_view bytes, std::uint64_t offset);
