// A plain model of the reading operations over bytes held in memory, written
// apart from the buffered reader (no buffer, no look-ahead, one byte at a
// time) so that the fuzz targets can hold the two against each other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

struct ReferenceReader {
  std::string_view bytes;
  std::size_t position = 0;  // bytes consumed so far
  std::uint16_t error = 0;   // the pending code; once set nothing moves

  std::uint32_t read_int();
  bool at_eoln();
  bool seek_eoln();
  void finish_line();
};
