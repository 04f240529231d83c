#include "common/window_masks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "common/number_text.h"

namespace {

// Windows of the bytes that matter (digits, blanks, line breaks, a tab, the
// bytes just outside the digits' range, bytes with the high bit set), and the
// masks and values of the processor's path held to the portable ones.
TEST(WindowMasks, MatchThePortablePath) {
  const std::string alphabet = std::string("0123456789  \r\n\t/:+$\x80\xff\xaf\xb9", 24);
  std::mt19937 random(20261222);
  char window[kWindowBytes];
  for (int round = 0; round < 20000; ++round) {
    for (char& byte : window) byte = alphabet[random() % alphabet.size()];
    const WindowMasks fast = window_masks(window);
    const WindowMasks portable_masks = portable::window_masks(window);
    ASSERT_EQ(fast.digits, portable_masks.digits) << std::string(window, kWindowBytes);
    ASSERT_EQ(fast.blanks, portable_masks.blanks) << std::string(window, kWindowBytes);
  }
}

TEST(WindowMasks, MarkEachDigitAndBlankByItsPlace) {
  char window[kWindowBytes];
  for (char& byte : window) byte = 'x';
  window[0] = ' ';
  window[1] = '0';
  window[62] = '9';
  window[63] = ' ';
  const WindowMasks masks = window_masks(window);
  EXPECT_EQ(masks.digits, (std::uint64_t{1} << 1) | (std::uint64_t{1} << 62));
  EXPECT_EQ(masks.blanks, std::uint64_t{1} | (std::uint64_t{1} << 63));
}

TEST(FourTokenValues, MatchThePortablePathOnAnyWords) {
  std::mt19937 random(7);
  for (int round = 0; round < 20000; ++round) {
    std::uint32_t words[4], fast[4], expected[4];
    for (std::uint32_t& word : words) word = static_cast<std::uint32_t>(random());
    four_token_values(words, fast);
    portable::four_token_values(words, expected);
    for (int k = 0; k < 4; ++k) ASSERT_EQ(fast[k], expected[k]) << words[k];
  }
}

TEST(FourTokenValues, ValueDigitsWithTheFirstByteHighest) {
  // "1234", "0007", "9999", "0000" as digit bytes, first byte lowest.
  const std::uint32_t words[4] = {load_first_byte_low_32("\1\2\3\4"),
                                  load_first_byte_low_32("\0\0\0\7"),
                                  load_first_byte_low_32("\11\11\11\11"), 0};
  std::uint32_t values[4];
  four_token_values(words, values);
  EXPECT_EQ(values[0], 1234u);
  EXPECT_EQ(values[1], 7u);
  EXPECT_EQ(values[2], 9999u);
  EXPECT_EQ(values[3], 0u);
}

}  // namespace
