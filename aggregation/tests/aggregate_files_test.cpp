/*
 * Builds small list and shape files in a temporary folder, or passes single lines, and compares
 * what the readers and writers return with values worked out by hand. The list tests cover one
 * line, then a whole file in both directions, then the path that a name in a list stands for. A
 * bad line costs only itself, while a file that can't be opened is reported apart from its lines.
 */
#include "aggregation/aggregate_files.h"

#include <gtest/gtest.h>

#include "traffic/tests/test_files.h"

namespace tarve {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Duration and start go through single precision: 0.1 comes back as the float nearest to it, so a
// comparison with the double 0.1 would fail. A flag of 7 counts as true, and 4294967296 is 2^32,
// one more than a 32-bit N can hold.
TEST(AggregateDefinition, LinesAreParsedAsNameNDurationStartAndFlag) {
  struct SCase {
    const char* pszLine;
    bool bMatches;
    SAggregateDefinition expected;
  } cases[] = {
      {"news.wrt\t3\t100.000000\t2.500000\t1", true, {"news.wrt", 3, 100.0, 2.5, true}},
      {"  a.wrk 1 10 0 0 trailing words", true, {"a.wrk", 1, 10.0, 0.0, false}},
      {"b.wrb 2 0.1 0.3 7", true, {"b.wrb", 2, static_cast<double>(0.1f), static_cast<double>(0.3f), true}},
      {"c.wrt 2 1e2 -1.5 0", true, {"c.wrt", 2, 100.0, -1.5, false}},
      {"", false, {}},
      {"news.wrt 3 100", false, {}},
      {"news.wrt -1 100 0 0", false, {}},
      {"news.wrt 3 abc 0 0", false, {}},
      {"news.wrt 3 100 0 yes", false, {}},
      {"news.wrt 3 100x 0 0", false, {}},
      {"news.wrt 4294967296 100 0 0", false, {}},
      {"news.wrt 3 inf 0 0", false, {}},
  };
  for (const SCase& c : cases) {
    const std::optional<SAggregateDefinition> definition = ParseAggregateDefinition(c.pszLine);
    ASSERT_EQ(definition.has_value(), c.bMatches) << c.pszLine;
    if (!definition) continue;
    EXPECT_EQ(definition->strName, c.expected.strName) << c.pszLine;
    EXPECT_EQ(definition->uN, c.expected.uN) << c.pszLine;
    EXPECT_EQ(definition->dDuration, c.expected.dDuration) << c.pszLine;
    EXPECT_EQ(definition->dStart, c.expected.dStart) << c.pszLine;
    EXPECT_EQ(definition->bExponential, c.expected.bExponential) << c.pszLine;
  }
}

TEST(AggregateDefinition, AFileIsWrittenOneTabbedLinePerTraceAndReadBackWithItsBadLines) {
  TempDir dir;
  const std::string strPath = dir.Path("list.agd");
  ASSERT_TRUE(WriteAggregateDefinitions(strPath, {{"a.wrt", 2, 100.0, 0.25, false}, {"b.wrk", 1, 12.5, 3.0, true}}));
  EXPECT_EQ(ReadBytes(strPath), "a.wrt\t2\t100.000000\t0.250000\t0\nb.wrk\t1\t12.500000\t3.000000\t1\n");
  WriteBytes(strPath, "a.wrt\t2\t100.000000\t0.250000\t0\r\nnot a line\n\nb.wrk 1 12.5 3 1");
  const SAgdReading reading = ReadAggregateDefinitions(strPath);
  EXPECT_TRUE(reading.bOpened);
  ASSERT_EQ(reading.definitions.size(), 2u);
  EXPECT_EQ(reading.definitions[1].strName, "b.wrk");
  EXPECT_EQ(reading.definitionLines, (std::vector<uint32_t>{1, 4}));
  EXPECT_EQ(reading.skippedLines, (std::vector<uint32_t>{2, 3}));
  EXPECT_FALSE(ReadAggregateDefinitions(dir.Path("none.agd")).bOpened);
  EXPECT_FALSE(WriteAggregateDefinitions(dir.Path("no/such/folder.agd"), {}));
}

TEST(AggregateDefinition, NamesResolveAgainstTheFolderOfTheList) {
  EXPECT_EQ(ResolveAggregateName("lists/day.agd", "a.wrt"), "lists/a.wrt");
  EXPECT_EQ(ResolveAggregateName("lists/day.agd", "sub\\a.wrt"), "lists/sub/a.wrt");
  EXPECT_EQ(ResolveAggregateName("lists/day.agd", "/abs/a.wrt"), "/abs/a.wrt");
  EXPECT_EQ(ResolveAggregateName("day.agd", "a.wrt"), "a.wrt");
}

TEST(WorkloadShape, IsOneValuePerLineWithoutTheComments) {
  TempDir dir;
  WriteBytes(dir.Path("day.wsh"), "# offered b/s per period\n1000\n2500.5\n\n");
  // The old 9.0 shows that reading replaces the contents instead of appending.
  std::vector<double> shape = {9.0};
  uint32_t uCounted = 0;
  EXPECT_TRUE(ReadWorkloadShape(dir.Path("day.wsh"), shape, &uCounted));
  // The empty last line counts as a value of 0, which makes three values from two numbers.
  EXPECT_EQ(uCounted, 3u);
  EXPECT_EQ(shape, (std::vector<double>{1000.0, 2500.5, 0.0}));
  WriteBytes(dir.Path("empty.wsh"), "# nothing\n");
  EXPECT_FALSE(ReadWorkloadShape(dir.Path("empty.wsh"), shape, &uCounted));
  EXPECT_TRUE(shape.empty());
  EXPECT_FALSE(ReadWorkloadShape(dir.Path("none.wsh"), shape));
}

}  // namespace
}  // namespace tarve
