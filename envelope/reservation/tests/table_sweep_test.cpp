/*
 * Checks how a start, an end, an increment and a run mode become the rows of a table, and how a
 * refused range is put to the user. Two tests drive SweepValues through tables of cases, one for
 * accepted ranges with their exact values, one for refused ranges with the reason and, for long
 * tables, the row count. The third drives CheckSweep, which fills the caller's vector or empties
 * it and warns through the prompts.
 */
#include "envelope/reservation/table_sweep.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace tarve {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Values are compared exactly, so the cases with several rows step by 0.25, 0.5 or 1, which add up
// without rounding in binary; a step such as 0.1 could differ in the last bit.
TEST(SweepValues, RunsFromX0TowardsX1) {
  struct SCase {
    const char* pszName;
    double dX0, dX1, dInc;
    ESweepRun eRun;
    std::vector<double> values;
  } const cases[] = {
      {"upwards", 0.5, 1.0, 0.25, ESweepRun::TowardsX1, {0.5, 0.75, 1.0}},
      // Downwards the reservation tables end one step below x1.
      {"downwards", 1.0, 0.5, -0.25, ESweepRun::TowardsX1, {1.0, 0.75, 0.5, 0.25}},
      {"downwards from x1", 1.0, 1.0, -0.5, ESweepRun::TowardsX1, {1.0, 0.5}},
      {"upwards only", 0.0, 1.0, 0.5, ESweepRun::Upwards, {0.0, 0.5, 1.0}},
      {"one value", 0.3, 0.3, 0.1, ESweepRun::Upwards, {0.3}},
      // Upwards only, a first value above the last gives no row, whatever the increment.
      {"x0 above x1", 2.0, 1.0, -0.5, ESweepRun::Upwards, {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    const SSweep sweep = SweepValues(c.dX0, c.dX1, c.dInc, c.eRun);
    // No rows is still Ok here: 2.0 to 1.0 under Upwards yields an empty vector without a refusal.
    EXPECT_EQ(sweep.eResult, ESweepResult::Ok);
    EXPECT_EQ(sweep.values, c.values);
  }
  // Exactly the largest table.
  const SSweep largest = SweepValues(1.0, 100000.0, 1.0, ESweepRun::Upwards);
  EXPECT_EQ(largest.eResult, ESweepResult::Ok);
  // Ends the test on a wrong size, since back() on an empty vector is undefined.
  ASSERT_EQ(largest.values.size(), 100000u);
  EXPECT_EQ(largest.values.back(), 100000.0);
}

// An increment is lost when adding it leaves a value unchanged: 1.0 + 1e-20 is 1.0, and near 1e20
// neighbouring doubles are 16384 apart, so 1e-10 or 1.0 vanishes there. A look at x0 alone would
// pass 1e-30 + 1e-10, which does move.
TEST(SweepValues, RefusesSweepsWithoutEndOrTooLong) {
  struct SCase {
    const char* pszName;
    double dX0, dX1, dInc;
    ESweepRun eRun;
    ESweepResult eResult;
    // Compared for TooManyRows alone; the 0.0 of the other cases is not checked.
    double dRows;
  } const cases[] = {
      {"negative upwards", 0.5, 1.0, -0.25, ESweepRun::TowardsX1, ESweepResult::NoEnd, 0.0},
      {"positive downwards", 1.0, 0.5, 0.25, ESweepRun::TowardsX1, ESweepResult::NoEnd, 0.0},
      {"positive with x1 = x0", 1.0, 1.0, 0.25, ESweepRun::TowardsX1, ESweepResult::NoEnd, 0.0},
      {"negative upwards only", 0.0, 1.0, -0.1, ESweepRun::Upwards, ESweepResult::NoEnd, 0.0},
      {"lost in the rounding at x0", 1.0, 2.0, 1e-20, ESweepRun::TowardsX1, ESweepResult::NoEnd, 0.0},
      {"lost in the rounding at x1", 1e-30, 1e20, 1e-10, ESweepRun::TowardsX1, ESweepResult::NoEnd, 0.0},
      {"lost at both ends upwards", 1e20, 1e20, 1.0, ESweepRun::Upwards, ESweepResult::NoEnd, 0.0},
      {"NaN x1", 0.0, NaN, 0.1, ESweepRun::TowardsX1, ESweepResult::NotFinite, 0.0},
      {"NaN x1 downwards", 1.0, NaN, -0.1, ESweepRun::TowardsX1, ESweepResult::NotFinite, 0.0},
      {"infinite x1", 0.0, INF, 0.1, ESweepRun::Upwards, ESweepResult::NotFinite, 0.0},
      {"infinite x0", -INF, 1.0, 0.1, ESweepRun::Upwards, ESweepResult::NotFinite, 0.0},
      {"NaN increment", 0.0, 1.0, NaN, ESweepRun::Upwards, ESweepResult::NotFinite, 0.0},
      // 0, 1e-6, ..., 1e6: a million million steps and the first value.
      {"a million million rows", 0.0, 1e6, 1e-6, ESweepRun::TowardsX1, ESweepResult::TooManyRows, 1000000000001.0},
      {"one row too many", 1.0, 100001.0, 1.0, ESweepRun::Upwards, ESweepResult::TooManyRows, 100001.0},
      {"downwards too long", 1.0, 0.0, -1e-5, ESweepRun::TowardsX1, ESweepResult::TooManyRows, 100001.0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    const SSweep sweep = SweepValues(c.dX0, c.dX1, c.dInc, c.eRun);
    EXPECT_EQ(sweep.eResult, c.eResult);
    EXPECT_TRUE(sweep.values.empty());
    if (c.eResult == ESweepResult::TooManyRows) {
      // 1e-6 and 1e-5 have no exact binary form, so the count may be off by a row.
      EXPECT_NEAR(sweep.dRows, c.dRows, 1.0);
    }
  }
}

TEST(CheckSweep, WarnsWithTheReasonOfTheRefusal) {
  struct SCase {
    double dX0, dX1, dInc;
    std::string strMessage;
  } const cases[] = {
      {0.0, NaN, 0.1, "not finite"},
      {0.0, 1.0, -0.1, "no end"},
      {0.0, 1e6, 1e-6,
       "The table would have 1000000000001 rows; at most 100000 rows can be written. Please, introduce a larger "
       "increment"},
  };
  for (const SCase& c : cases) {
    CRecordingPrompts prompts;
    // Starts with a stale value to show that a refusal clears the caller's vector.
    std::vector<double> values = {99.0};
    EXPECT_FALSE(CheckSweep(prompts, c.dX0, c.dX1, c.dInc, ESweepRun::Upwards, "not finite", "no end", values));
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(prompts.Messages(), std::vector<std::string>{c.strMessage});
    // Ends the test unless there is a record for the index 0 below.
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Warning);
  }
  CRecordingPrompts prompts;
  std::vector<double> values;
  EXPECT_TRUE(CheckSweep(prompts, 0.0, 1.0, 0.5, ESweepRun::Upwards, "not finite", "no end", values));
  EXPECT_EQ(values, (std::vector<double>{0.0, 0.5, 1.0}));
  EXPECT_TRUE(prompts.Messages().empty());
}

}  // namespace
}  // namespace tarve
