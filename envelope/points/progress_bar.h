// How the empirical envelope's progress is shown: the progress window's status text and
// percentage, and tarve-cli's progress bar on stderr.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "envelope/points/empirical_envelope.h"
#include "envelope/points/fast_envelope_points.h"

namespace tarve {

// "Frames %8u/%8u" with the step k and the trace length N.
std::string EnvelopeProgressText(uint32_t uK, uint32_t uN);
// k x 100 / N in unsigned integer arithmetic; the product is formed in 64 bits, so it does
// not wrap for traces beyond 42 949 672 samples. 0 when N is 0.
uint32_t EnvelopeProgressPercent(uint32_t uK, uint32_t uN);
// "\rFrames %8u/%8u [####      ]": the status text and a bar of ENVELOPE_BAR_WIDTH
// characters, k x width / N of them filled.
constexpr uint32_t ENVELOPE_BAR_WIDTH = 20;
std::string EnvelopeProgressBarText(uint32_t uK, uint32_t uN);

// Writes the bar to pFile at most about ten times a second, and always for the last step
// (k = N-1), which is followed by a line feed.
EnvelopeProgress StreamProgress(uint32_t uN, std::FILE* pFile);
// StreamProgress on stderr when stderr is a terminal; an empty callback otherwise.
EnvelopeProgress TerminalProgress(uint32_t uN);

// The window searches' status text, "Searches %8u" with the searches done.
std::string SearchesText(uint32_t uPasses);
// "\r" and the status text on stderr at most about ten times a second when stderr is a
// terminal; an empty callback otherwise. The caller ends the line.
FastPointsProgress TerminalSearchProgress();

}  // namespace tarve
