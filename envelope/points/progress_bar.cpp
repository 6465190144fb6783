/*
 * Formats step counts as text, percentage and bar, and builds the callbacks that print them while
 * a computation runs. StreamProgress redraws one line on a given stream, TerminalProgress points
 * it at stderr, and TerminalSearchProgress does the like for a search count without a known total.
 * Both printing callbacks limit their rate with a time stamp that copies of the callback share.
 */
#include "envelope/points/progress_bar.h"

#include <chrono>
#include <memory>

#include <unistd.h>

#include "base/format.h"

namespace tarve {

std::string EnvelopeProgressText(uint32_t uK, uint32_t uN) { return Format("Frames %8u/%8u", uK, uN); }

uint32_t EnvelopeProgressPercent(uint32_t uK, uint32_t uN) {
  if (uN == 0) return 0;
  return static_cast<uint32_t>(uint64_t{uK} * 100u / uN);
}

std::string EnvelopeProgressBarText(uint32_t uK, uint32_t uN) {
  uint32_t uFilled = uN == 0 ? 0 : static_cast<uint32_t>(uint64_t{uK} * ENVELOPE_BAR_WIDTH / uN);
  // k may exceed N: 30 of 20 gives 30 here. Unclamped, the unsigned subtraction below would wrap
  // to a huge count of blanks.
  if (uFilled > ENVELOPE_BAR_WIDTH) uFilled = ENVELOPE_BAR_WIDTH;
  std::string strText = "\r";
  strText += EnvelopeProgressText(uK, uN);
  strText += " [";
  strText.append(uFilled, '#');
  strText.append(ENVELOPE_BAR_WIDTH - uFilled, ' ');
  strText += ']';
  return strText;
}

EnvelopeProgress StreamProgress(uint32_t uN, std::FILE* pFile) {
  using Clock = std::chrono::steady_clock;
  // Starting one second back lets the first call pass the 100 ms limit.
  auto pLast = std::make_shared<Clock::time_point>(Clock::now() - std::chrono::seconds(1));
  return [uN, pFile, pLast](uint32_t uStepsDone) {
    // With N = 5, step 4 is the last and skips the limit. With N = 0 no step counts as last, so no
    // line feed is written.
    const bool bLast = uN >= 1 && uStepsDone + 1 >= uN;
    const Clock::time_point now = Clock::now();
    if (!bLast && now - *pLast < std::chrono::milliseconds(100)) return;
    *pLast = now;
    std::string strText = EnvelopeProgressBarText(uStepsDone, uN);
    if (bLast) strText += '\n';
    std::fputs(strText.c_str(), pFile);
    std::fflush(pFile);
  };
}

std::string SearchesText(uint32_t uPasses) { return Format("Searches %8u", uPasses); }

FastPointsProgress TerminalSearchProgress() {
  if (!isatty(STDERR_FILENO)) return {};
  using Clock = std::chrono::steady_clock;
  auto pLast = std::make_shared<Clock::time_point>(Clock::now() - std::chrono::seconds(1));
  return [pLast](uint32_t uPasses) {
    const Clock::time_point now = Clock::now();
    if (now - *pLast < std::chrono::milliseconds(100)) return;
    *pLast = now;
    std::fputc('\r', stderr);
    std::fputs(SearchesText(uPasses).c_str(), stderr);
    std::fflush(stderr);
  };
}

EnvelopeProgress TerminalProgress(uint32_t uN) {
  if (!isatty(STDERR_FILENO)) return {};
  return StreamProgress(uN, stderr);
}

}  // namespace tarve
