// The SSE2 path of window_masks.h: the same masks and values, sixteen bytes
// to an instruction. Included by window_masks.h alone.
#pragma once

#include <emmintrin.h>

#include <cstdint>

inline WindowMasks window_masks(const char* window) {
  WindowMasks masks{0, 0};
  for (int i = 0; i < 4; ++i) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(window + 16 * i));
    // The bytes less '0' + 128, wrapping, lie below -128 + 10 exactly for the
    // digits.
    const __m128i shifted = _mm_sub_epi8(bytes, _mm_set1_epi8(static_cast<char>('0' + 128)));
    const __m128i digit = _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + 10)));
    const __m128i blank = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '));
    masks.digits |= std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(digit))} << (16 * i);
    masks.blanks |= std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(blank))} << (16 * i);
  }
  return masks;
}

inline void four_token_values(const std::uint32_t* words, std::uint32_t* values) {
  const __m128i packed = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words));
  const __m128i zero = _mm_setzero_si128();
  const __m128i weights = _mm_set_epi16(1, 10, 100, 1000, 1, 10, 100, 1000);
  // Each word's two halves, weighted and summed: 1000 d0 + 100 d1, 10 d2 + d3.
  const __m128i first_two = _mm_madd_epi16(_mm_unpacklo_epi8(packed, zero), weights);
  const __m128i last_two = _mm_madd_epi16(_mm_unpackhi_epi8(packed, zero), weights);
  const __m128 low = _mm_castsi128_ps(first_two), high = _mm_castsi128_ps(last_two);
  const __m128i sums =
      _mm_add_epi32(_mm_castps_si128(_mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0))),
                    _mm_castps_si128(_mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1))));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(values), sums);
}
