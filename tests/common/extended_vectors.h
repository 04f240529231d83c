// The random source's test vectors: digests of long runs of draws, made once
// on the native x87 path and reproduced by both Extended paths on every
// platform. tests/data/extended_vectors.txt holds one vector a line.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct ExtendedVector {
  // real: the bit patterns of random_real; below: random_below(k mod 1002),
  // every size the plans use and 0; wide: random_below(2^31 - 1 >> (k mod
  // 31)), sizes of every magnitude; edge: round_half_even((r * n) * factor)
  // for r = random_real and n = 5 + (k mod 396), as the plans form edge
  // factors. k counts the draws from 0.
  std::string kind;
  std::string factor;  // edge only: the factor's bits, SEEXP:SIGNIFICAND
  std::uint32_t seed = 0;
  std::int64_t count = 0;
  std::uint64_t digest = 0;
};

// The vectors there are: for each program seed every kind over 10^7 draws
// and random_real over 10^8; random_real over 10^7 draws for seeds on both
// sides of the seeding modulus 1000003. Digests are left 0.
std::vector<ExtendedVector> planned_vectors();

// The digest of the vector's draws as the random source makes them now,
// starting from its seed: every drawn word mixed into a 64-bit state by a
// bijective finaliser, so one changed word anywhere changes the digest.
std::uint64_t draws_digest(const ExtendedVector& vector);

// A line of the data file, and the digest a file gives for the vector's
// draws (comment lines start with #), or nullopt if it has no such line.
std::string vector_line(const ExtendedVector& vector);
std::optional<std::uint64_t> recorded_digest(const std::string& path, const ExtendedVector& vector);

// How GoogleTest shows a vector that parameterises a test: its line.
void PrintTo(const ExtendedVector& vector, std::ostream* out);
