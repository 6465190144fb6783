// The .vpd file: the 20032-byte image of one envelope points record, little-endian,
// written and read field by field.
#include <bit>
#include <cstdio>
#include <cstring>

#include "base/file_problem.h"
#include "envelope/points/envelope_points.h"

namespace tarve {

namespace {

constexpr size_t OFFSET_INTERVALS = 0;
constexpr size_t OFFSET_RHO = 4 * MAX_ENVELOPE_POINTS;             // 4000
constexpr size_t OFFSET_E = OFFSET_RHO + 8 * MAX_ENVELOPE_POINTS;  // 12000
constexpr size_t OFFSET_NUM_POINTS = OFFSET_E + 8 * MAX_ENVELOPE_POINTS;  // 20000
// The padding is stored as a field of its own, so the double after it starts at 20008, a multiple
// of 8.
constexpr size_t OFFSET_PADDING = OFFSET_NUM_POINTS + 4;
constexpr size_t OFFSET_INTERVAL = OFFSET_PADDING + 4;
constexpr size_t OFFSET_PEAK = OFFSET_INTERVAL + 8;
constexpr size_t OFFSET_MEAN = OFFSET_PEAK + 8;
// The mean starts at 20024 and its 8 bytes end at 20032: a layout that no longer adds up to the
// file size does not compile.
static_assert(OFFSET_MEAN + 8 == VPD_FILE_SIZE);

// Shifts pick the bytes, lowest first, so the file is the same whatever the byte order of the
// machine: 1000 (0x3E8) becomes E8 03 00 00.
void PutU32(unsigned char* p, uint32_t u) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(u >> (8 * i));
}

void PutDouble(unsigned char* p, double d) {
  // The bit pattern is stored, not a decimal text, so no digit is lost to rounding.
  const uint64_t u = std::bit_cast<uint64_t>(d);
  for (int i = 0; i < 8; ++i) p[i] = static_cast<unsigned char>(u >> (8 * i));
}

uint32_t GetU32(const unsigned char* p) {
  uint32_t u = 0;
  // Starts from the highest byte, the reverse of PutU32: E8 03 00 00 gives 0, 0, 3, then 3 x 256 +
  // 232 = 1000.
  for (int i = 3; i >= 0; --i) u = (u << 8) | p[i];
  return u;
}

double GetDouble(const unsigned char* p) {
  uint64_t u = 0;
  for (int i = 7; i >= 0; --i) u = (u << 8) | p[i];
  return std::bit_cast<double>(u);
}

}  // namespace

// The image is complete before the file is opened, but "wb" empties an existing file at once, so a
// false from a failed write can leave a partial one. The record is not checked here: one with a
// single point is written, and ReadEnvelopePointsFile answers TooFewPoints for it.
bool WriteEnvelopePointsFile(const std::string& strPath, const CEnvelopePoints& ep) {
  std::array<unsigned char, VPD_FILE_SIZE> image{};
  // Every slot is written, also those past muNumPoints, which keeps the file size fixed.
  for (size_t i = 0; i < MAX_ENVELOPE_POINTS; ++i) {
    PutU32(&image[OFFSET_INTERVALS + 4 * i], ep.muIntervals[i]);
    PutDouble(&image[OFFSET_RHO + 8 * i], ep.mdRho[i]);
    PutDouble(&image[OFFSET_E + 8 * i], ep.mdE[i]);
  }
  PutU32(&image[OFFSET_NUM_POINTS], ep.muNumPoints);
  PutU32(&image[OFFSET_PADDING], ep.muPadding);
  PutDouble(&image[OFFSET_INTERVAL], ep.mdInterval);
  PutDouble(&image[OFFSET_PEAK], ep.mdPeak);
  PutDouble(&image[OFFSET_MEAN], ep.mdMean);

  std::FILE* pFile = std::fopen(strPath.c_str(), "wb");
  if (!pFile) return false;
  const bool bWritten = std::fwrite(image.data(), 1, image.size(), pFile) == image.size();
  // A full disk may only show when the buffer is flushed: the close counts too.
  const bool bClosed = std::fclose(pFile) == 0;
  return bWritten && bClosed;
}

EVpdRead ReadEnvelopePointsFile(const std::string& strPath, CEnvelopePoints& ep) {
  std::FILE* pFile = std::fopen(strPath.c_str(), "rb");
  if (!pFile) return EVpdRead::CannotOpen;
  // One byte more than a record: a longer file shows as a size other than 20032.
  std::array<unsigned char, VPD_FILE_SIZE + 1> image{};
  const size_t uRead = std::fread(image.data(), 1, image.size(), pFile);
  const bool bReadError = std::ferror(pFile) != 0;  // a directory opens but cannot be read
  std::fclose(pFile);
  // Tested before the size, or a failed read would be reported as WrongSize.
  if (bReadError) return EVpdRead::CannotOpen;
  if (uRead != VPD_FILE_SIZE) return EVpdRead::WrongSize;

  CEnvelopePoints read;
  read.muNumPoints = GetU32(&image[OFFSET_NUM_POINTS]);
  // The count must be bounded before the loop below uses it as an index limit; exactly 1000 is
  // accepted.
  if (read.muNumPoints > MAX_ENVELOPE_POINTS) return EVpdRead::TooManyPoints;
  if (read.muNumPoints < 2) return EVpdRead::TooFewPoints;
  for (size_t i = 0; i < MAX_ENVELOPE_POINTS; ++i) {
    read.muIntervals[i] = GetU32(&image[OFFSET_INTERVALS + 4 * i]);
    read.mdRho[i] = GetDouble(&image[OFFSET_RHO + 8 * i]);
    read.mdE[i] = GetDouble(&image[OFFSET_E + 8 * i]);
  }
  // Only the points in use are compared, and equal lengths fail too: 3, 5, 5 is refused at i = 2.
  for (uint32_t i = 1; i < read.muNumPoints; ++i)
    if (read.muIntervals[i] <= read.muIntervals[i - 1]) return EVpdRead::NotIncreasing;
  read.muPadding = GetU32(&image[OFFSET_PADDING]);
  read.mdInterval = GetDouble(&image[OFFSET_INTERVAL]);
  read.mdPeak = GetDouble(&image[OFFSET_PEAK]);
  read.mdMean = GetDouble(&image[OFFSET_MEAN]);
  // The caller's record is assigned only here, so any earlier return leaves it as it was.
  ep = read;
  return EVpdRead::Ok;
}

std::string VpdReadError(EVpdRead eResult, const std::string& strPath) {
  std::string strText = std::string(VpdReadMessage(eResult)) + "\n" + strPath;
  if (eResult == EVpdRead::CannotOpen) {
    const std::string strProblem = FileProblem(strPath);
    // FileProblem looks at the path after the failed read and may find nothing wrong. An empty
    // file that can be read gives WrongSize, so "the file is empty" would not explain CannotOpen;
    // both cases get the general text.
    strText += ": " + (strProblem.empty() || strProblem == "the file is empty" ? "the file cannot be read" : strProblem);
  }
  return strText;
}

const char* VpdReadMessage(EVpdRead eResult) {
  switch (eResult) {
    case EVpdRead::Ok: return "";
    case EVpdRead::CannotOpen: return "File error reading the envelope points";
    case EVpdRead::WrongSize: return "The file is not an envelope points file: its size is not 20032 bytes";
    case EVpdRead::TooManyPoints: return "The envelope points file is damaged: it claims more than 1000 points";
    case EVpdRead::TooFewPoints: return "The envelope points file holds fewer than two points: it is not a valid set";
    case EVpdRead::NotIncreasing:
      return "The envelope points file is damaged: its window lengths do not increase from point to point";
  }
  // Reached only by a value outside the listed cases, which gets the CannotOpen text.
  return "File error reading the envelope points";
}

}  // namespace tarve
