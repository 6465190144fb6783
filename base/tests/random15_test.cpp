#include "base/random15.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarve {
namespace {

std::vector<uint32_t> Draw(CRandom15& random, int n) {
  std::vector<uint32_t> values;
  for (int i = 0; i < n; ++i) values.push_back(random.Next());
  return values;
}

// The values were worked out apart from this code, by the recurrence in exact integers
// reduced mod 2^32.
TEST(Random15, TheSequencesOfTheSeeds) {
  struct SCase {
    uint32_t uSeed;
    std::vector<uint32_t> values;
    uint32_t uState;  // after the draws
  };
  const SCase cases[] = {
      {1, {41, 18467, 6334, 26500, 19169}, 3403800452u},
      {0, {38, 7719, 21238}, 3539360597u},
      {12345, {7584, 19164, 25795}, 3837989202u},
  };
  for (const SCase& c : cases) {
    CRandom15 random(c.uSeed);
    EXPECT_EQ(Draw(random, static_cast<int>(c.values.size())), c.values) << c.uSeed;
    EXPECT_EQ(random.State(), c.uState) << c.uSeed;
  }
}

TEST(Random15, SeedingStartsTheSequenceAgainAndTheDefaultIsSeed1) {
  CRandom15 random;
  EXPECT_EQ(Draw(random, 2), (std::vector<uint32_t>{41, 18467}));
  random.Seed(0);
  EXPECT_EQ(random.Next(), 38u);
  random.Seed(1);
  EXPECT_EQ(random.Next(), 41u);
}

// A thousand draws from seed 1 wrap the state many times and stay in 0 .. 32767.
TEST(Random15, TheThousandthValueAndTheRange) {
  CRandom15 random(1);
  uint32_t uLast = 0;
  for (int i = 0; i < 1000; ++i) {
    uLast = random.Next();
    ASSERT_LE(uLast, CRandom15::MAX_VALUE);
  }
  EXPECT_EQ(uLast, 12249u);
  EXPECT_EQ(random.State(), 2950250697u);
}

TEST(Random15, TheAggregationSourceStartsAsIfSeededWith1AndIsShared) {
  CRandom15& source = AggregationRandom();
  EXPECT_EQ(&source, &AggregationRandom());
  EXPECT_EQ(source.Next(), 41u);
  EXPECT_EQ(AggregationRandom().Next(), 18467u);
  source.Seed(1);  // as it was for any later test
}

}  // namespace
}  // namespace tarve
