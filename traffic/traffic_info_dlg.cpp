/*
 * Reads a trace's statistics once, in the constructor, and from then on formats text from the
 * copied numbers alone.
 */
#include "traffic/traffic_info_dlg.h"

#include <cmath>

#include "base/format.h"
#include "base/numbers.h"

namespace tarve {

CTrafficInfoDlg::CTrafficInfoDlg(const CTrace& trace)
    : muMaxFrame(trace.muMaxFrame),
      muMeanFrame(trace.muMeanFrame),
      muPeakRate(TruncU32(trace.mdPeak)),
      muMeanRate(TruncU32(trace.mdMean)) {
  // The mean is tested before the division, and isfinite also rejects a quotient too large for a
  // double. A peak of 3000000 over a mean of 1200000 gives 2.5.
  mbBurstRateDefined = trace.mdMean != 0.0 && std::isfinite(trace.mdPeak / trace.mdMean);
  mdBurstRate = mbBurstRateDefined ? trace.mdPeak / trace.mdMean : 0.0;
}

std::string CTrafficInfoDlg::BurstRateText() const {
  return mbBurstRateDefined ? Format("%.15g", mdBurstRate) : std::string(BURST_RATE_UNDEFINED);
}

std::vector<std::pair<std::string, std::string>> CTrafficInfoDlg::Rows() const {
  return {
      {"Max. frame (bits)  =", Format("%u", muMaxFrame)},
      {"Mean frame (bits) =", Format("%u", muMeanFrame)},
      {"Peak rate (b/s) =", Format("%u", muPeakRate)},
      {"Mean Rate (b/s) =", Format("%u", muMeanRate)},
      {"Burst rate =", BurstRateText()},
  };
}

}  // namespace tarve
