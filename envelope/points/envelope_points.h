// The envelope points of a trace: the vertices of the upper concave hull of its empirical
// envelope, in a fixed record whose byte image is the .vpd file.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace tarve {

constexpr uint32_t MAX_ENVELOPE_POINTS = 1000;
constexpr size_t VPD_FILE_SIZE = 20032;

struct CEnvelopePoints {
  std::array<uint32_t, MAX_ENVELOPE_POINTS> muIntervals{};  // window length of point i, in intervals
  std::array<double, MAX_ENVELOPE_POINTS> mdRho{};          // b/s of the hull segment from point i to i+1; 0 for the last
  std::array<double, MAX_ENVELOPE_POINTS> mdE{};            // bits: the largest number of bits in any window of that length
  uint32_t muNumPoints = 0;
  uint32_t muPadding = 0;  // the four alignment bytes of the file image
  double mdInterval = 0.0;  // s
  double mdPeak = 0.0;      // b/s
  double mdMean = 0.0;      // b/s
};

// What building the hull found. The hull is kept whole up to MAX_ENVELOPE_POINTS vertices.
enum class EHullResult { Ok, TooShort, TooManyPoints };

// Fills muIntervals, mdRho, mdE, muNumPoints and mdInterval of ep from the empirical
// envelope E[0 .. N-1] (N = envelope.size() - 1 or the given N) and the interval d. mdPeak
// and mdMean are left to the caller. Slots from index n on are set to 0. N < 2 gives
// TooShort and a hull of more than MAX_ENVELOPE_POINTS vertices gives TooManyPoints; in
// both cases ep is left untouched (the hull is never cut short).
EHullResult BuildEnvelopePoints(std::span<const double> envelope, uint32_t uN, double dInterval, CEnvelopePoints& ep);

// The record of a chain of kept points: windows[i] and values[i] per point, rates[i] the rate
// from point i to point i+1 (uPoints - 1 of them); the last point's window becomes N and its
// rate 0. More than MAX_ENVELOPE_POINTS points give TooManyPoints and leave ep untouched.
EHullResult StoreEnvelopePoints(std::span<const uint32_t> windows, std::span<const double> values,
                                std::span<const double> rates, uint32_t uPoints, uint32_t uN, double dInterval,
                                CEnvelopePoints& ep);

// The .vpd image: 20032 bytes, little-endian, field by field.
bool WriteEnvelopePointsFile(const std::string& strPath, const CEnvelopePoints& ep);
// Reading refuses, and leaves ep as it was, a file that cannot be opened or read, one whose
// size is not VPD_FILE_SIZE, n > MAX_ENVELOPE_POINTS, n < 2 (no set has fewer points) and
// window lengths that do not strictly increase over the n points.
enum class EVpdRead { Ok, CannotOpen, WrongSize, TooManyPoints, NotIncreasing, TooFewPoints };
EVpdRead ReadEnvelopePointsFile(const std::string& strPath, CEnvelopePoints& ep);
// The message box text of a refusal ("File error reading the envelope points" for CannotOpen);
// empty for Ok.
const char* VpdReadMessage(EVpdRead eResult);
// The message of a refused file that names it: VpdReadMessage, then the path on a second
// line, followed for CannotOpen by the reason ("data/x.vpd: the file does not exist").
std::string VpdReadError(EVpdRead eResult, const std::string& strPath);

}  // namespace tarve
