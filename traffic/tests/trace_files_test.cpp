/*
 * Checks how trace text files are counted, read, converted and written, along with the peak and
 * mean of a trace and the path functions. The file tests write exact bytes into a TempDir, run the
 * functions on them and compare the results with listed values. Number parsing is held against
 * strtod, and a large generated file against a plain getline reader. Many outputs start at marker
 * values such as -1, 77 or 99, so that a missing or an unwanted write shows up.
 */
#include "traffic/trace_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "base/random15.h"
#include "traffic/tests/test_files.h"

namespace tarve {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Gives the bit pattern of a double for exact comparison: == would take -0.0 for 0.0 and would
// call a NaN different from itself. memcpy is the defined way to look at the bytes.
uint64_t Bits(double d) {
  uint64_t u;
  std::memcpy(&u, &d, sizeof u);
  return u;
}

// The expected value comes from strtod at run time, so the table needs only texts: signs,
// unfinished exponents, hex, infinities, NaNs, denormals and values at or near the midpoint
// between two doubles, where one more digit can decide the rounding.
TEST(ParseLeadingNumber, IsBitIdenticalToStrtod) {
  // The 2000 digits alone would overflow a double, but the exponent brings the value back to about
  // 1.1e9. Digits and exponent have to be combined before the range is judged.
  const std::string long_digits = std::string(2000, '1') + "e-1990";
  // The opposite case: the digits alone are about 1.2e-801, which would underflow to 0, and e790
  // lifts them to about 1.2e-11.
  const std::string long_fraction = std::string("0.") + std::string(800, '0') + "123456789012345678901234567890e790";
  const char* cases[] = {
      "0", "1", "-1", "+1", "+-1", "-+1", "++1", "--1", " \t 42abc", "\v\f\r7", "1e5", "1E-5", ".5", "-.5", "+.5",
      "5.", ".", "-", "+", "e5", ".e5", "1e", "1e+", "1e-x", "1.5e3.7", "0x1A", "0X1a", "0x1p-3", "-0x10", "+0x10",
      "0x", "0xg", "00x5", "inf", "-inf", "+inf", "INFINITY", "infinit", "nan", "NaN", "nan(123)", "-nan",
      "1e400", "-1e400", "1e-400", "4.9e-324", "2.4703282292062327e-324", "2.4703282292062328e-324",
      "2.2250738585072011e-308", "2.2250738585072014e-308", "0.1", "9007199254740993", "9007199254740993.0000001",
      "1.00000000000000011102230246251565404236316680908203125",
      "1.00000000000000011102230246251565404236316680908203126",
      "0.1000000000000000055511151231257827021181583404541015625",
      "1.7976931348623157e308", "1.7976931348623158e308", "1.7976931348623159e308",
      "179769313486231580793728971405303415079934132710037826936173778980444968292764750946649017977587207096330"
      "286416692887910946555547851940402630657488671505820681908902000708383676273854845817711531764475730270069"
      "855571366959622842914819860834936475292719074168444365510704342711559699508093042880177904174497792",
      "123456789012345678901234567890", "000000000000000000001", "1_000", "12,5", "-0", "-0.0e0", "- 5",
      "\xd9\xa1", "\xff" "5", "4294967296", "4294967295.999999", "123456789012345", "1234567890123456", "999999999999999",
      "-999999999999999", "9999999999999999", "99999999999999999999", "-999999999999999e0", "12e", "12E3", "007",
      "5x", "-5 ", "42\r", "0", "-0x", "1.", "3 4", "7#", "  12.5  ", long_digits.c_str(),
      long_fraction.c_str(), "",
  };
  for (const char* psz : cases) {
    double dExpected = std::strtod(psz, nullptr);
    double dGot = ParseLeadingNumber(psz);
    EXPECT_EQ(Bits(dGot), Bits(dExpected)) << "text [" << psz << "] got " << dGot << " strtod " << dExpected;
  }
}

TEST(ParseLeadingNumber, StopsAtTheEndOfTheViewAndAtNul) {
  // The view is a line inside a larger buffer: nothing after its end is read.
  std::string strBuffer = "12345";
  // The buffer goes on with "345", so a parser that looked past the view would return 12345
  // instead of 12.
  EXPECT_EQ(ParseLeadingNumber(std::string_view(strBuffer.data(), 2)), 12.0);
  EXPECT_EQ(ParseLeadingNumber(std::string_view("0x1f", 3)), 1.0);   // "0x1" through strtod
  EXPECT_EQ(ParseLeadingNumber(std::string_view("inf", 2)), 0.0);    // "in" is no number
  // A NUL inside the view ends the number just as it ends a C string, so the 7 behind it is
  // ignored.
  EXPECT_EQ(ParseLeadingNumber(std::string_view("5\0" "7", 3)), 5.0);
  EXPECT_EQ(ParseLeadingNumber(std::string_view("\0" "7", 2)), 0.0);
}

// One file layout: the bytes to write, the number of data lines expected and the sample each of
// them gives. A data line without a number still counts and gives 0.
struct SFileCase {
  const char* pszName;
  std::string strContent;
  uint32_t uCount;
  std::vector<double> samples;
};

// Counting and reading see the same lines: the count is the number of samples read.
// Whether a line holds a number is what strtod says: its end pointer moved.
TEST(HasLeadingNumber, AgreesWithStrtod) {
  for (const char* psz : {"12", " -3.5e2 kb", "+.5", ".5", "-.5e1", "inf", "-INFINITY", " NaN(1)", "0x1p3", "0x",
                          "", " ", "abc", ".", "- 5", "+", "e5", "in", "na", "--1", ".e1"}) {
    char* pEnd = nullptr;
    // Only the end pointer matters here. For "0x" it moves past the 0, so the text has a number;
    // for "abc" it stays at the start. The value 0 alone could not tell the two apart.
    std::strtod(psz, &pEnd);
    EXPECT_EQ(HasLeadingNumber(psz), pEnd != psz) << '"' << psz << '"';
  }
}

TEST(TraceFiles, LinesWithoutANumberAreCountedWithTheFirstLineNumber) {
  TempDir dir;
  const std::string strPath = dir.Path("words.wrk");
  WriteBytes(strPath, "# head\n5\nword\n\r\n#c\n7\n  \nend");
  struct {
    uint32_t uMax;
    size_t uRead;
    uint32_t uCount;
    uint64_t uFirstLine;
  } cases[] = {
      {100, 6, 4, 3},  // "word", "" (CR LF), "  ", "end"
      {1, 1, 0, 0},    // only "5" read: nothing to report
      {3, 3, 2, 3},
  };
  for (const auto& c : cases) {
    std::vector<double> values;
    SLinesWithoutNumber without;
    ASSERT_TRUE(ReadTraceSamplesUpTo(strPath, c.uMax, values, 0, &without));
    EXPECT_EQ(values.size(), c.uRead) << c.uMax;
    EXPECT_EQ(without.uCount, c.uCount) << c.uMax;
    EXPECT_EQ(without.uFirstLine, c.uFirstLine) << c.uMax;
  }
  // Sample 0 is on line 2, sample 3 ("7") on line 6 after the comment; there is no sample 6.
  EXPECT_EQ(SampleLineNumber(strPath, 0), 2u);
  // Samples are numbered from 0 and skip comments, while line numbers start at 1 and include them.
  EXPECT_EQ(SampleLineNumber(strPath, 3), 6u);
  // The last line, "end", has no line feed and still counts as a line.
  EXPECT_EQ(SampleLineNumber(strPath, 5), 8u);
  // Since lines start at 1, the result 0 is free to mean that there is no such sample or, as
  // below, no such file.
  EXPECT_EQ(SampleLineNumber(strPath, 6), 0u);
  EXPECT_EQ(SampleLineNumber(dir.Path("none.wrk"), 0), 0u);
}

// Every layout goes through the counter, the fixed-size reader and the growing reader, and all
// three must agree. Only a # in the first column makes a comment, so " #5" is a data line that
// gives 0.
TEST(TraceFiles, CountAndSamplesAgreeOnEveryLayout) {
  TempDir dir;
  // The numbers late in the comment would turn into samples if a long line were read in pieces and
  // the rest taken for a new line.
  const std::string long_comment = std::string("#") + std::string(300, '1') + std::string(" 2 3 4 5 6 7 8 9 ") + std::string(300, '7');
  // One line gives one sample, its leading 7; the 99 some 200 characters further on must not
  // become another.
  const std::string long_data = std::string("7") + std::string(200, ' ') + std::string("99") + std::string(200, 'x') + "5";
  const std::string huge_comment = std::string("#") + std::string(3 * 1024 * 1024, '9');
  const std::vector<SFileCase> cases = {
      {"header", "# a header\n#second\n1\n2\n", 2, {1, 2}},
      {"no_final_lf", "1\n\n3", 3, {1, 0, 3}},
      {"empty_line_counts", "5\n\n", 2, {5, 0}},
      {"crlf", "4\r\n\r\n8\r\n", 3, {4, 0, 8}},
      {"cr_only_line_last", "4\r\n\r", 2, {4, 0}},
      {"long_comment", long_comment + "\n5\n", 1, {5}},
      {"long_comment_crlf", long_comment + "\r\n5\r\n", 1, {5}},
      {"long_data_line", long_data + "\n8\n", 2, {7, 8}},
      {"line_of_78_and_99", std::string(78, ' ') + std::string("6\n") + std::string(98, ' ') + "9\n", 2, {6, 9}},
      {"huge_comment", huge_comment + "\n1.5\n", 1, {1.5}},
      {"huge_data_line", std::string("3") + std::string(3 * 1024 * 1024, ' ') + "4\n2\n", 2, {3, 2}},
      {"hash_not_first", " #5\n", 1, {0}},
      {"binary_nul", std::string("5\0" "7\n\0\0\n\xff\xfe\n", 10), 3, {5, 0, 0}},
      {"empty", "", 0, {}},
      {"only_comments", "#a\n#b\n#", 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    std::string strPath = dir.Path(std::string(c.pszName) + ".wrk");
    WriteBytes(strPath, c.strContent);
    EXPECT_EQ(CountTraceLines(strPath), c.uCount);
    // Two slots more than the file has samples: they must keep their -1, which shows that the
    // reader does not fill or clear the rest of the array.
    std::vector<double> values(c.samples.size() + 2, -1.0);
    // The marker must be overwritten even by a file without samples, where the count is 0.
    uint32_t uRead = 12345;
    ASSERT_TRUE(ReadTraceSamples(strPath, values, &uRead));
    EXPECT_EQ(uRead, c.uCount);
    for (size_t i = 0; i < c.samples.size(); ++i) EXPECT_EQ(values[i], c.samples[i]) << "sample " << i;
    for (size_t i = c.samples.size(); i < values.size(); ++i) EXPECT_EQ(values[i], -1.0) << "untouched " << i;
    std::vector<double> upto;
    ASSERT_TRUE(ReadTraceSamplesUpTo(strPath, 1000, upto));
    EXPECT_EQ(upto, c.samples);
  }
}

// Lines cut by the block boundaries of the reader, with CR LF pairs split between blocks, read
// as a whole-line reader reads them.
TEST(TraceFiles, ManyLinesAcrossBlocksMatchAWholeLineReader) {
  TempDir dir;
  std::string strContent;
  CRandom15 random(12345);
  auto next = [&random] { return random.Next(); };
  for (int i = 0; i < 400000; ++i) {
    unsigned r = next();
    // This test comes first, so a value divisible by both 97 and 89 becomes a comment and not an
    // empty line. The difference matters: a comment is skipped, an empty line is a sample of 0.
    if (r % 97 == 0) strContent += "# comment " + std::to_string(r);
    else if (r % 89 == 0) strContent += "";
    else if (r % 83 == 0) strContent += std::string(r % 700, ' ') + std::to_string(r) + ".25e-1";
    else strContent += std::to_string(r * 37) + "." + std::to_string(r % 10);
    // Mixing both line ends varies the line lengths, so that the ends fall at changing places in
    // the reader's blocks.
    strContent += (r % 3 == 0) ? "\r\n" : "\n";
  }
  std::string strPath = dir.Path("many.wrt");
  WriteBytes(strPath, strContent);

  std::vector<double> expected;
  std::istringstream in(strContent);
  std::string strLine;
  while (std::getline(in, strLine)) {
    // getline leaves the CR of a CR LF pair on the line, so it is removed before the line is
    // judged. An empty line then goes on to strtod and gives 0.
    if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
    if (!strLine.empty() && strLine[0] == '#') continue;
    expected.push_back(std::strtod(strLine.c_str(), nullptr));
  }
  EXPECT_EQ(CountTraceLines(strPath), expected.size());
  std::vector<double> values;
  // The largest 32-bit maximum lets the whole file through.
  ASSERT_TRUE(ReadTraceSamplesUpTo(strPath, 0xFFFFFFFFu, values));
  ASSERT_EQ(values.size(), expected.size());
  // ASSERT stops at the first difference; one lost line would otherwise report nearly every line
  // after it.
  for (size_t i = 0; i < values.size(); ++i) ASSERT_EQ(Bits(values[i]), Bits(expected[i])) << "line " << i;
}

TEST(TraceFiles, UnreadableFilesCountZeroAndFailToRead) {
  TempDir dir;
  std::vector<double> values(3, -1.0);
  uint32_t uRead = 7;
  // The second path is the temporary folder itself with a slash at the end: it exists, but it is
  // not a file that can be read.
  for (const std::string& strPath : {dir.Path("missing.wrt"), dir.Path("")}) {
    SCOPED_TRACE(strPath);
    EXPECT_EQ(CountTraceLines(strPath), 0u);
    EXPECT_FALSE(ReadTraceSamples(strPath, values, &uRead));
    // A failed read still sets the count to 0, so a caller does not keep the old 7.
    EXPECT_EQ(uRead, 0u);
    std::vector<double> upto{1.0};
    EXPECT_FALSE(ReadTraceSamplesUpTo(strPath, 10, upto));
    // The growing reader empties its vector on failure, whereas the caller's fixed arrays stay as
    // they were, as the check after the loop shows.
    EXPECT_TRUE(upto.empty());
    std::vector<double> second(3);
    EXPECT_FALSE(ReadNumberPairs(strPath, values, second));
  }
  EXPECT_EQ(values, std::vector<double>(3, -1.0));
}

TEST(TraceFiles, ReadStopsAfterTheValuesAskedFor) {
  TempDir dir;
  std::string strPath = dir.Path("five.wrt");
  WriteBytes(strPath, "1\n#x\n2\n3\n4\n5\n");
  std::vector<double> values(2);
  uint32_t uRead = 0;
  // The size of the array is the limit. The comment between 1 and 2 does not use up a slot, so
  // both values are read.
  ASSERT_TRUE(ReadTraceSamples(strPath, values, &uRead));
  EXPECT_EQ(uRead, 2u);
  EXPECT_EQ(values, (std::vector<double>{1, 2}));
  std::vector<double> upto;
  // The large last argument must not raise the number of samples above the maximum of 4.
  ASSERT_TRUE(ReadTraceSamplesUpTo(strPath, 4, upto, 1000000));
  EXPECT_EQ(upto, (std::vector<double>{1, 2, 3, 4}));
}

TEST(TraceFiles, ReadNumberPairs) {
  TempDir dir;
  std::string strPath = dir.Path("pairs.txt");
  WriteBytes(strPath, "1 2\n#c 9\n3    4\n5\n  6 7\n8\t9\r\n10 abc\n11 -0x10 12\n12\n");
  std::vector<double> first(7, -1), second(7, -1);
  uint32_t uRead = 0;
  // A missing or unreadable second number gives 0, as for "5" and "10 abc"; -0x10 is read as hex,
  // -16, and a third number is ignored. The arrays hold seven pairs, so the eighth data line,
  // "12", is not read.
  ASSERT_TRUE(ReadNumberPairs(strPath, first, second, &uRead));
  EXPECT_EQ(uRead, 7u);
  EXPECT_EQ(first, (std::vector<double>{1, 3, 5, 6, 8, 10, 11}));
  EXPECT_EQ(second, (std::vector<double>{2, 4, 0, 7, 9, 0, -16}));
}

TEST(TraceFiles, WriteNumbersLineAndColumnFormats) {
  TempDir dir;
  // Halves round away from zero: 12.5 gives 13, -2.5 gives -3 and 2.5 gives 3. Rounding halves to
  // even would give 12, -2 and 2.
  const std::vector<double> values{12.5, 0.4, 3, -2.5, 0.5, 1e10, 2.5};
  struct {
    bool bLine;
    std::string strExpected;
  } cases[] = {{true, "13 0 3 -3 1 10000000000 3 "}, {false, "13\n0\n3\n-3\n1\n10000000000\n3\n"}};
  for (const auto& c : cases) {
    std::string strPath = dir.Path(c.bLine ? "line.txt" : "column.txt");
    // The old text is longer than one of the new ones, so any of it left behind would show in the
    // comparison.
    WriteBytes(strPath, "old content that must go away\n");
    ASSERT_TRUE(WriteNumbers(strPath, values, c.bLine));
    EXPECT_EQ(ReadBytes(strPath), c.strExpected);
  }
  std::string strEmpty = dir.Path("empty.txt");
  // The return value has to be checked too, because ReadBytes also gives an empty string for a
  // file that does not exist.
  ASSERT_TRUE(WriteNumbers(strEmpty, {}, true));
  EXPECT_EQ(ReadBytes(strEmpty), "");
  // Missing parent folders are not created; the write fails.
  EXPECT_FALSE(WriteNumbers(dir.Path("no/such/folder.txt"), values, false));
  EXPECT_FALSE(WriteNumbers(dir.Path(""), values, false));  // a directory
}

TEST(TraceFiles, ConversionsTakeTheIntegerPartWithDefinedLimits) {
  const double dNan = std::numeric_limits<double>::quiet_NaN();
  const double dInf = std::numeric_limits<double>::infinity();
  std::vector<double> frames{10, 10.3, 0.039, -5, dNan, dInf, -dInf, 1e12, 4294967295.0 * 0.04};
  // Each frame is divided by the interval and cut to its integer part: 10.3 / 0.04 = 257.5 gives
  // 257. Negative values and NaN become 0, and results above 4294967295 stop there, so each one
  // fits 32 bits.
  FramesToBandwidth(frames, 0.04);
  EXPECT_EQ(frames, (std::vector<double>{250, 257, 0, 0, 0, 4294967295.0, 0, 4294967295.0, 4294967295.0}));

  std::vector<double> bytes{1, 1.9, -1, 6e8, dNan, dInf};
  // The product is cut, not the input: 1.9 * 8 = 15.2 gives 15, where cutting first would give 8.
  // 6e8 * 8 = 4.8e9 is over the limit and is held at 4294967295.
  BytesToBits(bytes);
  EXPECT_EQ(bytes, (std::vector<double>{8, 15, 0, 4294967295.0, 0, 4294967295.0}));

  std::vector<double> rates{250, 257.5, 99.99, -1, dNan, 1e300};
  // The way back cuts as well: 99.99 * 0.04 = 3.9996 gives 3, so converting there and back can
  // lose a fraction.
  BandwidthToFrames(rates, 0.04);
  EXPECT_EQ(rates, (std::vector<double>{10, 10, 3, 0, 0, 4294967295.0}));
}

// The mean adds up value / n sample by sample. That keeps three samples of 1.5e308 finite, though
// their plain sum would overflow. The peak starts from 0, so a trace without a positive sample has
// peak 0 and leaves the index alone.
TEST(TraceStatistics, PeakMeanAndIndex) {
  struct {
    const char* pszName;
    std::vector<double> values;
    double dPeak, dMean;
    uint32_t uIndex;
  } cases[] = {
      {"worked example", {100, 200, 150}, 200, 100.0 / 3 + 200.0 / 3 + 150.0 / 3, 1},
      {"ties keep the first", {5, 9, 9, 1}, 9, 6, 1},
      {"per-sample quotients", {1, 2, 4}, 4, 1.0 / 3 + 2.0 / 3 + 4.0 / 3, 2},
      {"all zero keeps the index", {0, 0}, 0, 0, 77},
      {"negative samples keep the index", {-3, -1}, 0, -2, 77},
      {"empty", {}, 0, 0, 77},
      {"huge values do not overflow", {1.5e308, 1.5e308, 1.5e308}, 1.5e308, 1.5e308 / 3 + 1.5e308 / 3 + 1.5e308 / 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    double dMean = -1;
    // The marker shows whether the index was written; it must survive the empty, all-zero and
    // negative cases.
    uint32_t uIndex = 77;
    EXPECT_EQ(TraceStatistics(c.values, dMean, uIndex), c.dPeak);
    EXPECT_EQ(uIndex, c.uIndex);
    EXPECT_TRUE(std::isfinite(dMean));
    // Compared by bits, because adding in another order or dividing the sum at the end can change
    // the last digit.
    EXPECT_EQ(Bits(dMean), Bits(c.dMean));
  }
  // The per-sample order shows: the plain sum / n of {1, 2, 4} is a different double.
  EXPECT_NE(1.0 / 3 + 2.0 / 3 + 4.0 / 3, 7.0 / 3);
}

TEST(TraceFiles, LoadTraceIntoSlotsSharesOneArray) {
  TempDir dir;
  std::string strPath = dir.Path("slots.wrt");
  WriteBytes(strPath, "#h\n4\n8\n6\n");
  std::vector<SampleArrayPtr> samples(4);
  std::vector<uint32_t> counts(4, 99);
  // Slots 1 and 2 are filled: the arguments are the first slot and the number of slots. The
  // samples arrive as rates, 25 times the numbers in the file, so 4, 8 and 6 become 100, 200 and
  // 150.
  ASSERT_TRUE(LoadTraceIntoSlots(samples, counts, 1, 2, strPath));
  EXPECT_EQ(samples[0], nullptr);
  EXPECT_EQ(samples[3], nullptr);
  ASSERT_NE(samples[1], nullptr);
  // This compares pointers: both slots refer to the same array, so a change through one would be
  // seen through the other.
  EXPECT_EQ(samples[1], samples[2]);
  EXPECT_EQ(*samples[1], (std::vector<double>{100, 200, 150}));
  EXPECT_EQ(counts, (std::vector<uint32_t>{99, 3, 3, 99}));

  std::string strEmpty = dir.Path("empty.wrt");
  WriteBytes(strEmpty, "#only a comment\n");
  std::vector<SampleArrayPtr> fresh(4);
  std::vector<uint32_t> freshCounts(4, 99);
  EXPECT_FALSE(LoadTraceIntoSlots(fresh, freshCounts, 0, 1, dir.Path("missing.wrt")));
  EXPECT_FALSE(LoadTraceIntoSlots(fresh, freshCounts, 0, 1, strEmpty));
  EXPECT_FALSE(LoadTraceIntoSlots(fresh, freshCounts, 3, 2, strPath));  // past the end of the tables
  // A start beyond the table is refused even when no slot is asked for.
  EXPECT_FALSE(LoadTraceIntoSlots(fresh, freshCounts, 5, 0, strPath));
  // After all four refusals the tables are as before, with no slot partly filled.
  EXPECT_EQ(fresh, std::vector<SampleArrayPtr>(4));
  EXPECT_EQ(freshCounts, std::vector<uint32_t>(4, 99));
}

// These functions work on the text alone. The extension is what follows the last dot anywhere in
// the path, or the whole path if it has no dot. TraceBaseName instead drops the last three
// characters, so "news.small.WRB" keeps its final dot and "ab" gives an empty name.
TEST(TraceFiles, PathFunctions) {
  struct {
    std::string strPath, strExt, strReplaced, strStripped, strBase;
  } cases[] = {
      {"C:\\t\\a.wrt", "wrt", "C:\\t\\a.env", "C:\\t\\a", "C:\\t\\a."},
      {"/data/news.small.WRB", "WRB", "/data/news.small.env", "/data/news.small", "/data/news.small."},
      {"noext", "noext", "env", "noext", "no"},
      {"x.tr", "tr", "x.env", "x", "x"},
      {"dir.d/file", "d/file", "dir.env", "dir", "dir.d/f"},
      {"ab", "ab", "env", "ab", ""},
      {"", "", "env", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.strPath);
    EXPECT_EQ(PathExtension(c.strPath), c.strExt);
    EXPECT_EQ(ReplaceExtension(c.strPath, "env"), c.strReplaced);
    EXPECT_EQ(StripExtension(c.strPath), c.strStripped);
    EXPECT_EQ(TraceBaseName(c.strPath), c.strBase);
  }
}

}  // namespace
}  // namespace tarve
