// The one way a file's bytes are deflated for an archive's entry: whole, by
// libdeflate at the archive's level, with the CRC-32 the entry holds, into
// room kept from file to file (so that a run of files allocates once, and a
// page the deflated bytes do not reach is never touched).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

struct libdeflate_compressor;

// Bytes deflated: the deflated bytes (in the deflater's room) and the CRC-32
// of the bytes themselves.
struct DeflatedBytes {
  std::string_view deflated;
  std::uint32_t crc = 0;
};

class Deflater {
 public:
  Deflater();
  // False where the compressor could not be made (memory is short).
  bool ready() const { return compressor_ != nullptr; }
  // At least size bytes of room, kept from call to call; what it held
  // before is not kept.
  char* room(std::size_t size);
  // Deflates bytes whole into the room, after ahead bytes left free at the
  // room's start for the caller (a head it writes in front); valid until
  // the room is asked for again.
  DeflatedBytes deflate(std::string_view bytes, std::size_t ahead = 0);

 private:
  struct FreeCompressor {
    void operator()(libdeflate_compressor* compressor) const;
  };
  std::unique_ptr<libdeflate_compressor, FreeCompressor> compressor_;
  std::unique_ptr<char[]> room_;
  std::size_t room_size_ = 0;
};
