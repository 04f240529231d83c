#include "testsets/package/deflater.h"

#include <libdeflate.h>

#include <cassert>

namespace {

// Text of numbers packs well already at a fast level, which keeps an
// archive of a large set from taking many times the set's own making.
constexpr int kArchiveLevel = 1;

}  // namespace

void Deflater::FreeCompressor::operator()(libdeflate_compressor* compressor) const {
  libdeflate_free_compressor(compressor);
}

Deflater::Deflater() : compressor_(libdeflate_alloc_compressor(kArchiveLevel)) {}

char* Deflater::room(std::size_t size) {
  if (size > room_size_) {
    room_ = std::make_unique_for_overwrite<char[]>(size);
    room_size_ = size;
  }
  return room_.get();
}

DeflatedBytes Deflater::deflate(std::string_view bytes, std::size_t ahead) {
  assert(ready());
  const std::size_t bound = libdeflate_deflate_compress_bound(compressor_.get(), bytes.size());
  char* const out = room(ahead + bound) + ahead;
  const std::size_t used =
      libdeflate_deflate_compress(compressor_.get(), bytes.data(), bytes.size(), out, bound);
  assert(used != 0);  // the bound leaves room for the worst case
  return {{out, used}, static_cast<std::uint32_t>(libdeflate_crc32(0, bytes.data(), bytes.size()))};
}
