// The .vpd record: a file the reader refuses leaves the current set exactly as it was, and
// the "Read Envelope Points" command then keeps the set, its base name and the input file
// it guards; a file it takes is a valid set (2 to 1000 points, window lengths increasing),
// and writing that set gives back the file byte for byte.
//
// The first byte chooses the input's shape: even, the bytes after it are the file as they
// are (any size); odd, they describe a record of the right size (a point count, the steps
// between window lengths, then the doubles), so that most inputs reach the checks of a
// whole record.
#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/prompts.h"
#include "envelope/points/envelope_points.h"
#include "envelope/points/envelope_points_commands.h"
#include "fuzz/fuzz_support.h"

using namespace tarve;
using namespace tarve::fuzz;

namespace {

void PutLe(std::vector<uint8_t>& image, size_t uAt, uint64_t uValue, int iBytes) {
  for (int i = 0; i < iBytes; ++i) image[uAt + static_cast<size_t>(i)] = static_cast<uint8_t>(uValue >> (8 * i));
}

std::vector<uint8_t> DescribedRecord(SBytes bytes) {
  std::vector<uint8_t> image(VPD_FILE_SIZE, 0);
  const uint32_t uN = static_cast<uint32_t>(bytes.Next() | (bytes.Next() << 8)) % 1003;
  PutLe(image, 20000, uN, 4);
  uint32_t uInterval = bytes.Next();
  for (uint32_t i = 0; i < MAX_ENVELOPE_POINTS; ++i) {
    PutLe(image, 4 * i, uInterval, 4);
    const uint8_t uStep = bytes.Next();
    uInterval += uStep == 0xff ? 0xffffffu : uStep;  // a step of 0 breaks the order; a big one wraps
  }
  // The doubles: rho, E, then interval, peak and mean, eight bytes each as given.
  for (size_t uAt = 4000; uAt < VPD_FILE_SIZE; uAt += 8) {
    if (uAt == 20000) uAt = 20008;
    for (int i = 0; i < 8; ++i) image[uAt + static_cast<size_t>(i)] = bytes.Next();
  }
  PutLe(image, 20004, static_cast<uint32_t>(bytes.Next()), 4);
  return image;
}

// A set that no file of the input can be: the reader must leave every byte of it.
CEnvelopePoints Sentinel() {
  CEnvelopePoints ep;
  for (uint32_t i = 0; i < MAX_ENVELOPE_POINTS; ++i) {
    ep.muIntervals[i] = 3 * i + 1;
    ep.mdRho[i] = -1.25 * i;
    ep.mdE[i] = 0.5 + i;
  }
  ep.muNumPoints = 0xdeadbeefu;
  ep.muPadding = 0x5a5a5a5au;
  ep.mdInterval = -0.0;
  ep.mdPeak = std::bit_cast<double>(uint64_t{0x7ff8000000001234});
  ep.mdMean = 1e300;
  return ep;
}

bool SameSet(const CEnvelopePoints& a, const CEnvelopePoints& b) {
  for (uint32_t i = 0; i < MAX_ENVELOPE_POINTS; ++i)
    if (a.muIntervals[i] != b.muIntervals[i] || !SameBits(a.mdRho[i], b.mdRho[i]) || !SameBits(a.mdE[i], b.mdE[i]))
      return false;
  return a.muNumPoints == b.muNumPoints && a.muPadding == b.muPadding && SameBits(a.mdInterval, b.mdInterval) &&
         SameBits(a.mdPeak, b.mdPeak) && SameBits(a.mdMean, b.mdMean);
}

std::string FileBytes(const std::string& strPath) {
  std::ifstream in(strPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
  if (uSize == 0) return 0;
  std::vector<uint8_t> file;
  if (pData[0] % 2 == 0)
    file.assign(pData + 1, pData + uSize);
  else
    file = DescribedRecord(SBytes{pData + 1, uSize - 1});
  const std::string strPath = WriteScratchFile("points.vpd", file.data(), file.size());
  const std::string strStory = "a file of " + std::to_string(file.size()) + " bytes";

  CEnvelopePoints ep = Sentinel();
  const EVpdRead eRead = ReadEnvelopePointsFile(strPath, ep);
  if (eRead != EVpdRead::Ok) {
    FUZZ_CHECK(SameSet(ep, Sentinel()), strStory + ", refused: " + VpdReadMessage(eRead));
    FUZZ_CHECK(*VpdReadMessage(eRead) != '\0', strStory);
    FUZZ_CHECK(eRead != EVpdRead::CannotOpen, strStory);

    CRecordingPrompts prompts;
    prompts.QueueFile(strPath);
    std::string strBaseName = "base.";
    SInputFile input{"input.VPD", "question"};
    FUZZ_CHECK(!ReadEnvelopePoints(prompts, ep, strBaseName, &input), strStory);
    FUZZ_CHECK(SameSet(ep, Sentinel()) && strBaseName == "base." && input.strPath == "input.VPD", strStory);
    FUZZ_CHECK(prompts.Messages().size() == 1 && prompts.Messages()[0] == VpdReadError(eRead, strPath), strStory);
    return 0;
  }
  FUZZ_CHECK(file.size() == VPD_FILE_SIZE, strStory);
  FUZZ_CHECK(ep.muNumPoints >= 2 && ep.muNumPoints <= MAX_ENVELOPE_POINTS, strStory);
  for (uint32_t i = 1; i < ep.muNumPoints; ++i) FUZZ_CHECK(ep.muIntervals[i] > ep.muIntervals[i - 1], strStory);

  // The set taken is the file's image: written again, it is the same bytes.
  const std::string strCopy = ScratchFolder() + "copy.vpd";
  FUZZ_CHECK(WriteEnvelopePointsFile(strCopy, ep), strStory);
  const std::string strBytes = FileBytes(strCopy);
  FUZZ_CHECK(strBytes.size() == file.size() && std::memcmp(strBytes.data(), file.data(), file.size()) == 0,
             strStory + ": the written image differs");
  return 0;
}
