// Masks of a window of 64 bytes, one bit per byte (bit i for byte i): which
// bytes are decimal digits and which are blanks; and the values of four short
// tokens at once. The portable definitions below fix the results; where the
// processor has SSE2, window_masks_sse2.h computes the same with vector
// instructions, and the tests hold the two to each other.
#pragma once

#include <cstdint>

constexpr int kWindowBytes = 64;

struct WindowMasks {
  std::uint64_t digits;
  std::uint64_t blanks;
};

namespace portable {

// window must have kWindowBytes bytes readable.
inline WindowMasks window_masks(const char* window) {
  WindowMasks masks{0, 0};
  for (int i = 0; i < kWindowBytes; ++i) {
    const auto byte = static_cast<unsigned char>(window[i]);
    masks.digits |= std::uint64_t{byte - unsigned{'0'} < 10u} << i;
    masks.blanks |= std::uint64_t{byte == ' '} << i;
  }
  return masks;
}

// Four words of digit bytes, byte j of each (counted from the low end)
// holding the digit of 10^(3 - j): their values. A byte above 9 is weighted
// the same, so that any four words give a defined result.
inline void four_token_values(const std::uint32_t* words, std::uint32_t* values) {
  for (int k = 0; k < 4; ++k) {
    const std::uint32_t w = words[k];
    values[k] = (w & 0xFFu) * 1000 + (w >> 8 & 0xFFu) * 100 + (w >> 16 & 0xFFu) * 10 + (w >> 24);
  }
}

}  // namespace portable

#if defined(__SSE2__)
#include "common/window_masks_sse2.h"
#else
inline WindowMasks window_masks(const char* window) { return portable::window_masks(window); }
inline void four_token_values(const std::uint32_t* words, std::uint32_t* values) {
  portable::four_token_values(words, values);
}
#endif
