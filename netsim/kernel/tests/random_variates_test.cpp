#include "netsim/kernel/random_variates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <functional>
#include <string>

#include "netsim/kernel/smpl_kernel.h"
#include "netsim/kernel/memory_stream.h"

namespace tarve {
namespace {

// The source seeded with 0 gives 38, 7719, 21238, 2437, 8855, ...; seeded with 20057 its
// first value is 0 and seeded with 30091 it is 32767 (worked out apart from this code, by
// the recurrence in exact integers).
constexpr uint32_t SEED_FIRST_0 = 20057;
constexpr uint32_t SEED_FIRST_32767 = 30091;

class VariatesTest : public ::testing::Test {
 protected:
  VariatesTest() { mRandom.Seed(0); }
  CMemoryStream mDisplay;
  CSmplKernel mKernel{0, "model", mDisplay.File()};
  CRandomVariates& mRandom = mKernel.Random();
};

TEST_F(VariatesTest, RanfIsTheSourceValueOver32767) {
  EXPECT_EQ(mRandom.ranf(), 38 / 32767.0);
  EXPECT_EQ(mRandom.ranf(), 7719 / 32767.0);
  mRandom.Seed(SEED_FIRST_0);
  EXPECT_EQ(mRandom.ranf(), 0.0);
  mRandom.Seed(SEED_FIRST_32767);
  EXPECT_EQ(mRandom.ranf(), 1.0);
}

TEST_F(VariatesTest, UniformAndRandom) {
  EXPECT_DOUBLE_EQ(mRandom.uniform(1.0, 3.0), 1.0023194067201757);  // 1 + 2 x 38 / 32767
  EXPECT_EQ(mRandom.uniform(2.0, 2.0), 2.0);
  mRandom.Seed(0);
  // 10 u of 38, 7719, 21238, 2437, 8855 / 32767, integer part.
  for (int iExpected : {0, 2, 6, 0, 2}) EXPECT_EQ(mRandom.random(0, 9), iExpected);
  mRandom.Seed(0);
  EXPECT_EQ(mRandom.random(5, 5), 5);
  EXPECT_EQ(mRandom.random(-3, -1), -3);  // -3 + trunc(3 x 7719 / 32767) = -3 + 0
  mRandom.Seed(SEED_FIRST_32767);
  EXPECT_EQ(mRandom.random(5, 5), 6);  // u = 1
  mRandom.Seed(SEED_FIRST_32767);
  EXPECT_EQ(mRandom.random(0, 9), 10);
}

TEST_F(VariatesTest, RandomSpreadsEvenlyOverItsRange) {
  int counts[11] = {};
  const int DRAWS = 100000;
  for (int i = 0; i < DRAWS; ++i) ++counts[mRandom.random(0, 9)];
  for (int v = 0; v <= 9; ++v) EXPECT_NEAR(counts[v], DRAWS / 10, 500) << v;
  EXPECT_LE(counts[10], 15);
}

TEST_F(VariatesTest, Exponential) {
  EXPECT_DOUBLE_EQ(mRandom.expntl(1.0), 6.759591030628998);  // -ln(38 / 32767)
  mRandom.Seed(SEED_FIRST_0);
  EXPECT_DOUBLE_EQ(mRandom.expntl(2.5), 57.564627324851145);  // -2.5 ln(1e-10)
  mRandom.Seed(SEED_FIRST_32767);
  const double dZero = mRandom.expntl(2.5);
  EXPECT_EQ(dZero, 0.0);
  EXPECT_FALSE(std::signbit(dZero));  // a plain 0, never shown as "-0.00"
}

TEST_F(VariatesTest, ErlangTakesKDraws) {
  // k = 4: -(2 / 4) ln(38 x 7719 x 21238 x 2437 / 32767^4); the next draw is the fifth value.
  EXPECT_DOUBLE_EQ(mRandom.erlang(2.0, 1.0), 5.61880606907815);
  EXPECT_EQ(mRandom.ranf(), 8855 / 32767.0);
  mRandom.Seed(7);
  const double dErlang = mRandom.erlang(1.0, 1.0);
  mRandom.Seed(7);
  EXPECT_EQ(dErlang, mRandom.expntl(1.0));
}

TEST_F(VariatesTest, Hyperexponential) {
  // cv = 2, p = 0.5 (1 - sqrt(3 / 5)) = 0.11270; u1 = 38 / 32767 <= p gives the mean x / p;
  // -0.5 (1 / p) ln(7719 / 32767).
  EXPECT_DOUBLE_EQ(mRandom.hyperx(1.0, 2.0), 6.414000558644827);
  EXPECT_EQ(mRandom.ranf(), 21238 / 32767.0);
}

TEST_F(VariatesTest, NormalUsesBothValuesOfAnAcceptedPair) {
  // (38, 7719) falls outside the unit circle; (21238, 2437) is accepted.
  EXPECT_DOUBLE_EQ(mRandom.normal(10.0, 2.0), 10.423778258095055);
  EXPECT_DOUBLE_EQ(mRandom.normal(10.0, 2.0), 8.782526835611764);  // the spare, no draw
  EXPECT_EQ(mRandom.ranf(), 8855 / 32767.0);
  // Seeding forgets the spare.
  mRandom.Seed(0);
  mRandom.normal(0.0, 1.0);
  mRandom.Seed(0);
  EXPECT_DOUBLE_EQ(mRandom.normal(10.0, 2.0), 10.423778258095055);
}

TEST(Variates, ArgumentErrorsEndTheRun) {
  struct SCase {
    std::function<void(CRandomVariates&)> draw;
    const char* pszMessage;
  };
  const SCase cases[] = {
      {[](CRandomVariates& r) { r.uniform(3.0, 2.0); }, "uniform Argument Error: a > b"},
      {[](CRandomVariates& r) { r.random(5, 4); }, "random argument error: i > n"},
      {[](CRandomVariates& r) { r.erlang(1.0, 2.0); }, "erlang argument error: s > x"},
      {[](CRandomVariates& r) { r.hyperx(1.0, 1.0); }, "hiperex Argument Error: s not > x"},
  };
  for (const SCase& c : cases) {
    CMemoryStream display;
    CSmplKernel kernel(0, "model", display.File());
    CRandomVariates variates(kernel);  // a generator of its own, bound to the kernel
    try {
      c.draw(variates);
      ADD_FAILURE() << c.pszMessage << ": no error";
    } catch (const CSimulationError& error) {
      EXPECT_EQ(error.Number(), 0);
      EXPECT_EQ(std::string(error.what()),
                std::string("Simulation error at s_time 0.000\n") + c.pszMessage);
    }
    EXPECT_EQ(display.Text(),
              std::string("\n**** Simulation error at s_time 0.000\n     ") + c.pszMessage + "\n");
  }
}

TEST(Variates, EachGeneratorOwnsItsSourceAndStartsFromTheClock) {
  CMemoryStream display;
  CSmplKernel kernel(0, "model", display.File());
  const uint32_t uBefore = static_cast<uint32_t>(std::time(nullptr));
  CRandomVariates first(kernel);
  CRandomVariates second(kernel);
  const uint32_t uAfter = static_cast<uint32_t>(std::time(nullptr));
  const double dFirst = first.ranf();
  CRandom15 atBefore(uBefore), atAfter(uAfter);
  const double dBefore = atBefore.Next() / 32767.0, dAfter = atAfter.Next() / 32767.0;
  EXPECT_TRUE(dFirst == dBefore || dFirst == dAfter);
  // Drawing from one leaves the other where it was.
  first.Seed(0);
  second.Seed(0);
  first.normal(0.0, 1.0);
  EXPECT_EQ(second.ranf(), 38 / 32767.0);
  EXPECT_EQ(second.ranf(), 7719 / 32767.0);
}

}  // namespace
}  // namespace tarve
