/*
 * Plans runs of random draws, reduces each run to a 64-bit digest, and writes and finds such
 * digests as lines of text. planned_vectors lists the runs, draws_digest replays one of them
 * through Digest, and vector_line fixes the format that recorded_digest relies on to find a stored
 * line. A replay stores its seed in the global rand_seed, so it also restarts the sequence for
 * other users of the random source.
 */
#include "tests/common/extended_vectors.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "common/random_source.h"

namespace {

class Digest {
 public:
  void add(std::uint64_t word) { state_ = mix(state_ ^ word); }
  void add(Extended x) {
    const ExtendedBits bits = extended_bits(x);
    add(bits.significand);
    add(std::uint64_t{bits.sign_exponent});
  }
  std::uint64_t value() const { return state_; }

 private:
  // The finaliser of splitmix64: invertible, and every input bit reaches
  // every output bit.
  static std::uint64_t mix(std::uint64_t x) {
    // Both multipliers are odd and so have inverses modulo 2^64; an even one would let two
    // different states collide.
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
    return x ^ (x >> 31);
  }
  // mix maps 0 to 0, so from a zero state any leading zero words would leave no trace.
  std::uint64_t state_ = 0x9E3779B97F4A7C15u;
};

bool parse_bits(const std::string& text, ExtendedBits& bits) {
  unsigned sign_exponent = 0;
  unsigned long long significand = 0;
  char colon = 0;
  // All three conversions must succeed, and bits stays untouched on failure.
  // "3FFD:B333333333333333" gives 0x3FFD and 0xB333333333333333, that is 1.4 * 2^-2 = 0.35.
  if (std::sscanf(text.c_str(), "%4x%c%16llx", &sign_exponent, &colon, &significand) != 3 ||
      colon != ':') {
    return false;
  }
  bits = {static_cast<std::uint16_t>(sign_exponent), significand};
  return true;
}

constexpr std::uint32_t kProgramSeeds[] = {87654321, 19601003, 101010101, 27041926};
// Seeds on both sides of the seeding modulus 1000003, whose re-seed takes the
// nested path from 1000003 on (which reduces 1000003 itself to 0).
constexpr std::uint32_t kOtherSeeds[] = {0,       1,       12345,       1000002,
                                         1000003, 1000004, 2147483648u, 4294967295u};
constexpr const char* kEdgeFactors[] = {"3FFD:B333333333333333",   // 0.35
                                        "3FFD:999999999999999A"};  // 0.3
constexpr std::int64_t kCount = 10'000'000;
constexpr std::int64_t kLongCount = 100'000'000;

}  // namespace

std::vector<ExtendedVector> planned_vectors() {
  std::vector<ExtendedVector> vectors;
  for (std::uint32_t seed : kProgramSeeds) vectors.push_back({"real", "", seed, kCount});
  for (std::uint32_t seed : kOtherSeeds) vectors.push_back({"real", "", seed, kCount});
  for (std::uint32_t seed : kProgramSeeds) vectors.push_back({"below", "", seed, kCount});
  for (std::uint32_t seed : kProgramSeeds) vectors.push_back({"wide", "", seed, kCount});
  for (const char* factor : kEdgeFactors) {
    for (std::uint32_t seed : kProgramSeeds) vectors.push_back({"edge", factor, seed, kCount});
  }
  for (std::uint32_t seed : kProgramSeeds) vectors.push_back({"real", "", seed, kLongCount});
  return vectors;
}

std::uint64_t draws_digest(const ExtendedVector& vector) {
  rand_seed = vector.seed;
  Digest digest;
  if (vector.kind == "real") {
    for (std::int64_t k = 0; k < vector.count; ++k) digest.add(random_real());
  } else if (vector.kind == "below") {
    for (std::int64_t k = 0; k < vector.count; ++k) {
      digest.add(static_cast<std::uint64_t>(random_below(static_cast<std::int32_t>(k % 1002))));
    }
  } else if (vector.kind == "wide") {
    for (std::int64_t k = 0; k < vector.count; ++k) {
      // The shift runs from 0 to 30, so the range falls from 2147483647 to 1 and never reaches 0.
      digest.add(static_cast<std::uint64_t>(random_below(0x7FFFFFFF >> (k % 31))));
    }
  } else if (vector.kind == "edge") {
    ExtendedBits bits{};
    // A factor that does not parse gives 0 without a draw, as an unknown kind does, but rand_seed
    // has been stored by then.
    if (!parse_bits(vector.factor, bits)) return 0;
    const Extended factor = extended_from_bits(bits);
    for (std::int64_t k = 0; k < vector.count; ++k) {
      const Extended r = random_real();
      const Extended n = static_cast<std::int32_t>(5 + k % 396);
      // Each product is rounded, so the grouping is part of the definition: r * (n * factor) could
      // land on the other side of a tie.
      digest.add(static_cast<std::uint64_t>(round_half_even((r * n) * factor)));
    }
  } else {
    return 0;
  }
  return digest.value();
}

std::string vector_line(const ExtendedVector& vector) {
  char digest[17];
  // Padding to 16 digits keeps the digest's width fixed, which recorded_digest needs to cut it
  // off.
  std::snprintf(digest, sizeof digest, "%016" PRIx64, vector.digest);
  std::ostringstream line;
  line << vector.kind << ' ';
  if (vector.kind == "edge") line << vector.factor << ' ';
  line << vector.seed << ' ' << vector.count << ' ' << digest;
  return line.str();
}

std::optional<std::uint64_t> recorded_digest(const std::string& path,
                                             const ExtendedVector& vector) {
  // The line up to its digest names the vector.
  const std::string line = vector_line(vector);
  // Whatever digest the vector holds is dropped here; the key keeps its final space, as in "real
  // 12345 10000000 ".
  const std::string key = line.substr(0, line.size() - 16);
  std::ifstream in(path);
  std::string candidate;
  while (std::getline(in, candidate)) {
    if (candidate.size() != line.size() || candidate.compare(0, key.size(), key) != 0) continue;
    char* end = nullptr;
    const std::uint64_t digest = std::strtoull(candidate.c_str() + key.size(), &end, 16);
    // Only a digest that is hexadecimal to its last character counts; otherwise the search goes
    // on. A file that cannot be opened ends in nullopt too.
    if (*end == '\0') return digest;
  }
  return std::nullopt;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in ExtendedVector's
// namespace.
void PrintTo(const ExtendedVector& vector, std::ostream* out) { *out << vector_line(vector); }
