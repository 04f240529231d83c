// The random source reproduces its test vectors: digests of 10^7 draws each,
// made on the native x87 path, for the program seeds and seeds on both sides
// of the seeding modulus. Run on the integer path (forced, or on a platform
// without the x87 type) they show that it yields the same values to the bit.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/common/extended_vectors.h"

namespace {

constexpr std::int64_t kLongRun = 100'000'000;
const std::string kVectorsFile = TEST_DATA_DIR "/extended_vectors.txt";

std::vector<ExtendedVector> short_vectors() {
  std::vector<ExtendedVector> vectors = planned_vectors();
  std::erase_if(vectors, [](const ExtendedVector& v) { return v.count >= kLongRun; });
  return vectors;
}

std::string vector_name(const testing::TestParamInfo<ExtendedVector>& info) {
  std::string name = info.param.kind + "_" + std::to_string(info.param.seed);
  if (info.param.kind == "edge") name += "_" + info.param.factor.substr(5, 4);
  return name;
}

class ExtendedVectors : public testing::TestWithParam<ExtendedVector> {};

TEST_P(ExtendedVectors, DrawsReproduceTheNativeDigest) {
  ExtendedVector vector = GetParam();
  const std::optional<std::uint64_t> recorded = recorded_digest(kVectorsFile, vector);
  ASSERT_TRUE(recorded.has_value()) << "no line for " << vector_line(vector);
  vector.digest = *recorded;
  const std::string expected = vector_line(vector);
  vector.digest = draws_digest(vector);
  EXPECT_EQ(vector_line(vector), expected);
}

INSTANTIATE_TEST_SUITE_P(TenMillionDraws, ExtendedVectors, testing::ValuesIn(short_vectors()),
                         vector_name);

}  // namespace
