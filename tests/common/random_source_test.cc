/*
 * Checks the random source bit by bit against known states, a file of reference values and its own
 * replays. Each test starts a sequence by storing into the global rand_seed; the re-seed itself
 * waits for the next draw or for refresh_random_source. Extended values are compared as their bit
 * patterns, either as text through format_bits or as bytes hashed with SHA-256. Later tests save
 * and restore the source's state, round ties under each rounding mode and count draws.
 */
#include "common/random_source.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/sha256.h"

namespace {

// Comparing this text compares every bit, and a failure shows both patterns; 0.35 reads
// "3FFD:B333333333333333".
std::string format_bits(Extended x) {
  const ExtendedBits bits = extended_bits(x);
  char text[32];
  std::snprintf(text, sizeof text, "%04X:%016llX", bits.sign_exponent,
                static_cast<unsigned long long>(bits.significand));
  return text;
}

// The value's 10 bytes as the reference digests take them: significand
// little-endian, then sign and exponent.
std::string extended_bytes(Extended x) {
  const ExtendedBits bits = extended_bits(x);
  std::string bytes(10, '\0');
  // Shifting makes the bytes independent of how the host stores the type: byte i holds bits 8i to
  // 8i + 7. A sign_exponent of 0x3FFD then becomes FD, 3F.
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>(bits.significand >> (8 * i));
  bytes[8] = static_cast<char>(bits.sign_exponent);
  bytes[9] = static_cast<char>(bits.sign_exponent >> 8);
  return bytes;
}

// Splits each line that is neither empty nor a # comment at white space. A file that cannot be
// opened gives an empty list, which MatchesEveryReferenceValue rejects by its line count.
std::vector<std::vector<std::string>> reference_lines() {
  std::ifstream in(TEST_DATA_DIR "/random-source.txt");
  std::vector<std::vector<std::string>> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::vector<std::string> fields;
    std::string word;
    while (words >> word) fields.push_back(word);
    lines.push_back(fields);
  }
  return lines;
}

std::uint32_t parse_seed(const std::string& text) {
  return static_cast<std::uint32_t>(std::stoul(text));
}

TEST(RandomSource, NestedReseedLeavesKnownStatesAndFirstDraws) {
  rand_seed = 87654321;
  // Carries out the pending re-seed without taking a draw, so the three draws below are still the
  // first of the sequence.
  refresh_random_source();
  const RandomState streams = random_state();
  EXPECT_EQ(streams.first, 277207u);
  EXPECT_EQ(streams.second, 369322u);
  EXPECT_EQ(streams.third, 212192u);
  EXPECT_EQ(random_below(75), 26);
  EXPECT_EQ(random_below(75), 22);
  EXPECT_EQ(random_below(75), 4);
}

TEST(RandomSource, SeedBelowSeedingModulusReseedsWithoutNesting) {
  // 12345 lies below the seeding modulus 1000003, so this covers the path that the seed 87654321
  // does not take.
  rand_seed = 12345;
  refresh_random_source();
  const RandomState streams = random_state();
  EXPECT_EQ(streams.first, 658047u);
  EXPECT_EQ(streams.second, 386395u);
  EXPECT_EQ(streams.third, 332871u);
}

TEST(RandomSource, StoringTheSameSeedAgainRestartsTheSequence) {
  rand_seed = 27041926;
  const Extended first = random_real();
  // Moves the streams on, so a source that ignored the second store would return its third value
  // below, not its first.
  random_real();
  rand_seed = 27041926;
  EXPECT_EQ(format_bits(random_real()), format_bits(first));
}

TEST(RandomSource, BelowOneIsZeroButAdvancesTheStreams) {
  rand_seed = 19601003;
  random_real();
  // The value that must follow one draw from this seed; random_below(1) has to use up exactly that
  // one draw although its result is bound to be 0.
  const Extended second = random_real();
  rand_seed = 19601003;
  EXPECT_EQ(random_below(1), 0);
  EXPECT_EQ(format_bits(random_real()), format_bits(second));
}

TEST(RandomSource, MatchesEveryReferenceValue) {
  const auto lines = reference_lines();
  ASSERT_GT(lines.size(), 100u);
  int checked = 0;
  for (const auto& fields : lines) {
    if (fields[0] != "seed") continue;
    const std::uint32_t seed = parse_seed(fields[1]);
    // Every line starts from its own seed, so the lines do not depend on their order in the file.
    rand_seed = seed;
    SCOPED_TRACE(fields[1] + " " + fields[2]);
    if (fields[2] == "state") {
      refresh_random_source();
      const RandomState streams = random_state();
      EXPECT_EQ(streams.first, parse_seed(fields[3]));
      EXPECT_EQ(streams.second, parse_seed(fields[4]));
      EXPECT_EQ(streams.third, parse_seed(fields[5]));
    } else if (fields[2] == "value") {
      const int index = std::stoi(fields[3]);
      Extended value = 0;
      // The index counts draws from 1: index 3 makes three draws and keeps the last.
      for (int k = 0; k < index; ++k) value = random_real();
      EXPECT_EQ(format_bits(value), fields[4]);
    } else if (fields[2] == "sha256-1000000") {
      std::string bytes;
      bytes.reserve(10'000'000);
      for (int k = 0; k < 1'000'000; ++k) bytes += extended_bytes(random_real());
      EXPECT_EQ(sha256_hex(bytes), fields[3]);
    }
    ++checked;
  }
  // The check before the loop counts lines of every sort; this one makes sure that enough of them
  // were seed lines.
  EXPECT_GT(checked, 100);
}

// The constants are given as bits because a double literal would carry only 53 of the 64
// significant bits. Any name other than "0.35" gives 0.3.
Extended edge_constant(const std::string& name) {
  return name == "0.35" ? extended_from_bits({0x3FFD, 0xB333333333333333})
                        : extended_from_bits({0x3FFD, 0x999999999999999A});
}

TEST(RandomSource, EdgeFactorsMatchReferenceDigests) {
  for (const auto& fields : reference_lines()) {
    SCOPED_TRACE(fields[0] + " " + fields[1]);
    if (fields[0] == "constant") {
      EXPECT_EQ(format_bits(edge_constant(fields[1])), fields[2]);
    } else if (fields[0] == "edge") {
      const Extended factor = edge_constant(fields[1]);
      rand_seed = 87654321;
      std::string bytes;
      for (int k = 0; k < 1'000'000; ++k) {
        const Extended r = random_real();
        const Extended n = 5 + (k % 396);
        // The grouping matches draws_digest. With r = 0.5, n = 400 and the factor 0.35 the result
        // is 70, hashed as the bytes 46 00 00 00.
        const std::int32_t e = round_half_even((r * n) * factor);
        for (int i = 0; i < 4; ++i) bytes += static_cast<char>(e >> (8 * i));
      }
      EXPECT_EQ(sha256_hex(bytes), fields[3]);
    }
  }
}

// Draws of every kind, a few thousand, as one text: integer draws one at a
// time and in series, and real draws.
std::string mixed_draws() {
  std::string drawn;
  std::int32_t series[300];
  // One round makes 50 + 300 + 1 = 351 draws. That shares no factor with the block length of 512,
  // so block ends fall at shifting places within the rounds, 7020 draws in all.
  for (int round = 0; round < 20; ++round) {
    for (int k = 0; k < 50; ++k) drawn += std::to_string(random_below(7 + k * 13)) + ' ';
    random_below_series(1000, 3, 300, series);
    for (const std::int32_t value : series) drawn += std::to_string(value) + ' ';
    drawn += format_bits(random_real()) + ' ';
  }
  return drawn;
}

TEST(RandomState, SetBackItMakesTheSameDrawsAgain) {
  struct Case {
    const char* what;
    int draws_before;
    bool new_seed_stored;  // after those draws, before the state is taken
  };
  const Case cases[] = {
      {"right after the seed", 0, false},     {"one draw in", 1, false},
      {"at a block's last draw", 511, false}, {"at a block's end", 512, false},
      {"inside a later block", 1300, false},  {"with a new seed stored", 700, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rand_seed = 19601003;
    for (int k = 0; k < c.draws_before; ++k) random_below(1 + k);
    // No draw follows before the state is taken, so the saved state has to carry the pending seed
    // as well as the streams.
    if (c.new_seed_stored) rand_seed = 424242;
    const RandomState saved = random_state();
    const std::string first = mixed_draws();
    const RandomState after = random_state();
    // Anything in between: more draws and another seed.
    random_real();
    // The seed and the draw after it leave the source in an unrelated sequence, which
    // set_random_state must replace completely.
    rand_seed = 27041926;
    random_below(5);
    set_random_state(saved);
    EXPECT_EQ(random_state(), saved);
    EXPECT_EQ(mixed_draws(), first);
    // Equal draws alone could hide a different position; the replay must also end in the same
    // state.
    EXPECT_EQ(random_state(), after);
  }
}

TEST(RoundHalfEven, RoundsTiesToTheEvenNeighbourInEveryRoundingMode) {
  const Extended half = extended_from_bits({0x3FFE, 0x8000000000000000});
  struct Case {
    Extended x;
    std::int32_t expected;
  };
  // The table is built before the rounding mode changes. Odd multiples of one half are exact ties:
  // 5 * 0.5 = 2.5 goes to 2 and 7 * 0.5 = 3.5 to 4. The patterns next to 2.5 differ from it in the
  // last bit, so rounding through a double would turn the one above into a tie and give 2 instead
  // of 3.
  const Case cases[] = {
      {0, 0},
      {Extended(1) * half, 0},
      {Extended(3) * half, 2},
      {Extended(5) * half, 2},
      {Extended(7) * half, 4},
      {extended_from_bits({0x4000, 0x9FFFFFFFFFFFFFFF}), 2},  // just below 2.5
      {extended_from_bits({0x4000, 0xA000000000000001}), 3},  // just above 2.5
      {extended_from_bits({0x3FFD, 0xFFFFFFFFFFFFFFFF}), 0},  // just below 0.5
      {17, 17},
      {Extended(-1) * half, 0},
      {Extended(-3) * half, -2},
      {extended_from_bits({0xC000, 0xB000000000000000}), -3},  // -2.75
      {Extended(2147483647 - 2) * half, 1073741822},
      {Extended(2147483647) * half, 1073741824},
      {2147483647, 2147483647},
  };
  for (const int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    std::fesetround(mode);
    for (const Case& c : cases) {
      EXPECT_EQ(round_half_even(c.x), c.expected) << format_bits(c.x) << " mode " << mode;
    }
  }
  // The mode outlives the test, so without this later tests on the thread would run with
  // FE_TOWARDZERO, the last one set.
  std::fesetround(FE_TONEAREST);
}

}  // namespace

TEST(RandomDrawCount, CountsEveryKindOfDrawAcrossBlocksReseedsAndSetStates) {
  rand_seed = 19601003;
  // The counter does not start again with a seed, so the test measures differences from here.
  const std::uint64_t start = random_draw_count();
  for (int k = 0; k < 700; ++k) random_below(1 + k);  // into a second block
  EXPECT_EQ(random_draw_count() - start, 700u);
  std::int32_t values[900];
  random_below_series(3, 1, 900, values);
  random_real();
  // 700 + 900 + 1 = 1601: a series counts each of its draws, and values computed ahead but not yet
  // handed out do not count.
  EXPECT_EQ(random_draw_count() - start, 1601u);
  rand_seed = 424242;  // the block is dropped part way at the next draw
  random_below(0);
  random_below(7);
  EXPECT_EQ(random_draw_count() - start, 1603u);
  const RandomState saved = random_state();
  for (int k = 0; k < 300; ++k) random_below(9);
  set_random_state(saved);
  random_below(9);
  // Setting the state back rewinds the sequence but not the count: 1603 + 300 + 1 = 1904.
  EXPECT_EQ(random_draw_count() - start, 1904u);
}
