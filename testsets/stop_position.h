// Where in a file a read stopped, as a person looks for it: the line and
// column of the token the reader was taking, and what it was.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct StopPosition {
  std::uint64_t line;    // from 1
  std::uint64_t column;  // in bytes, from 1
  std::string token;     // the bytes of the token, empty at the end of the file
};

// text is the whole file; offset is where the reader stood after taking the
// token (its end), at most text.size(). Lines end in LF.
StopPosition stop_position(std::string_view text, std::uint64_t offset);
