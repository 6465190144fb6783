/*
 * These tests pin down the binary image of an envelope points record: its size, the offset and
 * byte order of its fields, and which images the reader refuses. PatternedRecord supplies a record
 * whose slots all differ from their neighbours, and the tests write it to a temporary folder, then
 * read it back or compare raw bytes. The refusal test starts from one valid image, damages a copy
 * for each case and checks both the result code and that the caller's record keeps its earlier
 * contents.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "envelope/points/envelope_points.h"
#include "traffic/tests/test_files.h"

namespace tarve {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// A record with a value in every slot, those beyond n included, and a padding of its own.
CEnvelopePoints PatternedRecord() {
  // The windows rise by 3 from slot to slot, so the record passes the reader's order check for
  // whatever n a test sets. The halves and quarters are exact in binary, which lets the expected
  // bytes be worked out by hand.
  CEnvelopePoints ep;
  for (uint32_t i = 0; i < MAX_ENVELOPE_POINTS; ++i) {
    ep.muIntervals[i] = 0x01020304 + 3 * i;  // its bytes show the order: 04 03 02 01, ...
    ep.mdRho[i] = 1000.25 - i;
    ep.mdE[i] = 0.5 * i;
  }
  ep.muNumPoints = 7;
  ep.muPadding = 0xDEADBEEF;
  ep.mdInterval = 0.04;
  ep.mdPeak = 1.5e6;
  ep.mdMean = -2.0;
  return ep;
}

// Compares the whole arrays, slots beyond n and the padding included. The checks are EXPECT, so
// one run reports each field that differs.
void ExpectSameRecord(const CEnvelopePoints& a, const CEnvelopePoints& b) {
  EXPECT_EQ(a.muIntervals, b.muIntervals);
  EXPECT_EQ(a.mdRho, b.mdRho);
  EXPECT_EQ(a.mdE, b.mdE);
  EXPECT_EQ(a.muNumPoints, b.muNumPoints);
  EXPECT_EQ(a.muPadding, b.muPadding);
  EXPECT_EQ(a.mdInterval, b.mdInterval);
  EXPECT_EQ(a.mdPeak, b.mdPeak);
  EXPECT_EQ(a.mdMean, b.mdMean);
}

// Built byte by byte because a string made from a plain literal would end at its first zero, and
// most expected images here contain zeros.
std::string Bytes(std::initializer_list<unsigned> bytes) {
  std::string s;
  for (unsigned b : bytes) s += static_cast<char>(b);
  return s;
}

TEST(VpdFile, ImageIsLittleEndianFieldByField) {
  TempDir dir;
  const std::string strPath = dir.Path("set.vpd");
  ASSERT_TRUE(WriteEnvelopePointsFile(strPath, PatternedRecord()));
  const std::string image = ReadBytes(strPath);
  // 1000 windows of 4 bytes, two arrays of 1000 doubles, n and the padding at 4 bytes each, then
  // three doubles: 4000 + 8000 + 8000 + 8 + 24 = 20032.
  ASSERT_EQ(image.size(), 20032u);
  EXPECT_EQ(image.substr(0, 8), Bytes({0x04, 0x03, 0x02, 0x01, 0x07, 0x03, 0x02, 0x01}));
  // Slot 999 of the windows, beyond n, is written too: 0x01020304 + 2997 = 0x01020EB9.
  EXPECT_EQ(image.substr(3996, 4), Bytes({0xB9, 0x0E, 0x02, 0x01}));
  // mdRho[0] = 1000.25 = 0x408F420000000000.
  EXPECT_EQ(image.substr(4000, 8), Bytes({0, 0, 0, 0, 0, 0x42, 0x8F, 0x40}));
  // mdE[1] = 0.5 = 0x3FE0000000000000.
  EXPECT_EQ(image.substr(12008, 8), Bytes({0, 0, 0, 0, 0, 0, 0xE0, 0x3F}));
  // n follows the arrays at 4000 + 2 * 8000 = 20000, and the padding after it brings the next
  // double to 20008, a multiple of 8.
  EXPECT_EQ(image.substr(20000, 4), Bytes({7, 0, 0, 0}));
  EXPECT_EQ(image.substr(20004, 4), Bytes({0xEF, 0xBE, 0xAD, 0xDE}));
  // 0.04 = 0x3FA47AE147AE147B.
  EXPECT_EQ(image.substr(20008, 8), Bytes({0x7B, 0x14, 0xAE, 0x47, 0xE1, 0x7A, 0xA4, 0x3F}));
  // 1.5e6 = 0x4136E36000000000, -2.0 = 0xC000000000000000.
  EXPECT_EQ(image.substr(20016, 8), Bytes({0, 0, 0, 0, 0x60, 0xE3, 0x36, 0x41}));
  EXPECT_EQ(image.substr(20024, 8), Bytes({0, 0, 0, 0, 0, 0, 0, 0xC0}));
}

TEST(VpdFile, ReadBackGivesTheSameRecordAndTheSameBytes) {
  TempDir dir;
  const CEnvelopePoints written = PatternedRecord();
  ASSERT_TRUE(WriteEnvelopePointsFile(dir.Path("a.vpd"), written));
  CEnvelopePoints read;
  // The first window here is 0x01020304, so this also shows that the reader does not insist on a
  // set starting at 0.
  ASSERT_EQ(ReadEnvelopePointsFile(dir.Path("a.vpd"), read), EVpdRead::Ok);
  ExpectSameRecord(read, written);
  // Comparing the files catches what == on doubles lets pass, such as 0.0 turning into -0.0.
  ASSERT_TRUE(WriteEnvelopePointsFile(dir.Path("b.vpd"), read));
  EXPECT_EQ(ReadBytes(dir.Path("b.vpd")), ReadBytes(dir.Path("a.vpd")));
}

TEST(VpdFile, WriteToAnUncreatableFileFails) {
  TempDir dir;
  // The parent folder does not exist, and the writer is expected to fail rather than create it.
  EXPECT_FALSE(WriteEnvelopePointsFile(dir.Path("missing/set.vpd"), PatternedRecord()));
  EXPECT_FALSE(WriteEnvelopePointsFile(dir.Path(""), PatternedRecord()));  // the folder itself
}

TEST(VpdFile, TheLimitsOfAValidSetAreAccepted) {
  TempDir dir;
  const std::string strPath = dir.Path("set.vpd");
  CEnvelopePoints ep = PatternedRecord();
  // 2 and 1000 are the ends of the accepted range; 1 and 1001 are refused in the next test. With n
  // = 1000 the order check has to pass over the full array: 0, 1, 0x0102030A and so on.
  for (uint32_t n : {2u, 1000u}) {
    ep.muNumPoints = n;
    ep.muIntervals[0] = 0;
    ep.muIntervals[1] = 1;
    ASSERT_TRUE(WriteEnvelopePointsFile(strPath, ep));
    CEnvelopePoints read;
    EXPECT_EQ(ReadEnvelopePointsFile(strPath, read), EVpdRead::Ok) << "n = " << n;
    EXPECT_EQ(read.muNumPoints, n);
  }
  // Slots beyond n carry no meaning and are not checked.
  ep.muNumPoints = 2;
  // Slot 2 now holds 0 after the 1 in slot 1, which would be out of order if n were 3.
  ep.muIntervals[2] = 0;
  ASSERT_TRUE(WriteEnvelopePointsFile(strPath, ep));
  CEnvelopePoints read;
  EXPECT_EQ(ReadEnvelopePointsFile(strPath, read), EVpdRead::Ok);
}

TEST(VpdFile, RefusedFilesLeaveTheRecordUntouched) {
  struct SCase {
    const char* pszName;
    std::function<void(std::string& image)> change;  // applied to a valid image
    EVpdRead eExpected;
  };
  // Stores the low byte first, as the file does: 1001 = 0x3E9 becomes E9 03 00 00. The image keeps
  // its length, so these cases get past the size check and reach the one they name.
  auto SetU32 = [](std::string& image, size_t uOffset, uint32_t u) {
    for (int i = 0; i < 4; ++i) image[uOffset + i] = static_cast<char>(u >> (8 * i));
  };
  // The valid image has n = 7, so slots 0 to 6 count. Copying slot 4 over slot 5 shows that equal
  // windows are refused too, and the 2 in slot 6 shows that the check reaches the last counted
  // slot.
  const SCase cases[] = {
      {"one byte short", [](std::string& s) { s.pop_back(); }, EVpdRead::WrongSize},
      {"one byte more", [](std::string& s) { s.push_back('\0'); }, EVpdRead::WrongSize},
      {"empty", [](std::string& s) { s.clear(); }, EVpdRead::WrongSize},
      {"n = 1001", [&](std::string& s) { SetU32(s, 20000, 1001); }, EVpdRead::TooManyPoints},
      {"n = 2^32 - 1", [&](std::string& s) { SetU32(s, 20000, 0xFFFFFFFF); }, EVpdRead::TooManyPoints},
      {"n = 0", [&](std::string& s) { SetU32(s, 20000, 0); }, EVpdRead::TooFewPoints},
      {"n = 1", [&](std::string& s) { SetU32(s, 20000, 1); }, EVpdRead::TooFewPoints},
      {"equal windows", [](std::string& s) { s.replace(4 * 5, 4, s.substr(4 * 4, 4)); }, EVpdRead::NotIncreasing},
      {"last window smaller", [&](std::string& s) { SetU32(s, 4 * 6, 2); }, EVpdRead::NotIncreasing},
  };
  TempDir dir;
  CEnvelopePoints valid = PatternedRecord();
  valid.muIntervals[0] = 0;
  valid.muIntervals[1] = 1;
  ASSERT_TRUE(WriteEnvelopePointsFile(dir.Path("valid.vpd"), valid));
  const std::string validImage = ReadBytes(dir.Path("valid.vpd"));
  // Its n, second window and peak differ from those of the valid image, so a reader that filled
  // the record before finishing its checks would be noticed.
  CEnvelopePoints sentinel;
  sentinel.muNumPoints = 2;
  sentinel.muIntervals[1] = 9;
  sentinel.mdPeak = 123.0;
  for (const SCase& c : cases) {
    std::string image = validImage;
    c.change(image);
    WriteBytes(dir.Path("bad.vpd"), image);
    CEnvelopePoints ep = sentinel;
    EXPECT_EQ(ReadEnvelopePointsFile(dir.Path("bad.vpd"), ep), c.eExpected) << c.pszName;
    ExpectSameRecord(ep, sentinel);
  }
  CEnvelopePoints ep = sentinel;
  EXPECT_EQ(ReadEnvelopePointsFile(dir.Path("missing.vpd"), ep), EVpdRead::CannotOpen);
  // On Linux a folder can be opened for reading and only the read itself fails; the reader must
  // still answer CannotOpen, not WrongSize.
  std::filesystem::create_directory(dir.Path("folder.vpd"));
  EXPECT_EQ(ReadEnvelopePointsFile(dir.Path("folder.vpd"), ep), EVpdRead::CannotOpen);
  ExpectSameRecord(ep, sentinel);
}

TEST(VpdFile, EveryRefusalHasItsOwnMessage) {
  EXPECT_STREQ(VpdReadMessage(EVpdRead::CannotOpen), "File error reading the envelope points");
  EXPECT_STREQ(VpdReadMessage(EVpdRead::Ok), "");
  // A new refusal code has to be added to this list by hand, otherwise its message is not compared
  // with the others.
  const EVpdRead refusals[] = {EVpdRead::CannotOpen, EVpdRead::WrongSize, EVpdRead::TooManyPoints,
                               EVpdRead::TooFewPoints, EVpdRead::NotIncreasing};
  for (EVpdRead a : refusals) {
    for (EVpdRead b : refusals) {
      if (a != b) {
        EXPECT_STRNE(VpdReadMessage(a), VpdReadMessage(b));
      }
    }
  }
}

}  // namespace
}  // namespace tarve
