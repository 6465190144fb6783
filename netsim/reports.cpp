/*
 * Turns the counters of channels and links into report text and writes that text to the output
 * file. A run's report is put together from variables, channels and links; a sweep also gathers
 * one summary row per channel and run, printed as a table after the last report. CSimulationOutput
 * carries the state between runs: Begin first, then WriteRunReport and AppendReducedRows for each
 * run, and WriteReducedInfo at the end. Times are held in nanoseconds and printed in microseconds.
 */
#include "netsim/reports.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "base/format.h"

namespace tarve {

namespace {

double Microseconds(double dNanoseconds) { return dNanoseconds / 1000.0; }

// Appends the text to a file, or writes it to an emptied file; false when it cannot.
bool PutFile(const std::string& strPath, const std::string& strText, bool bEmpty) {
  std::FILE* pFile = std::fopen(strPath.c_str(), bEmpty ? "wb" : "ab");
  if (pFile == nullptr) return false;
  bool bOk = std::fwrite(strText.data(), 1, strText.size(), pFile) == strText.size();
  // Buffered data may not reach the disk until the close, so a failure here counts as a failed
  // write too.
  if (std::fclose(pFile) != 0) bOk = false;
  return bOk;
}

constexpr const char* INTERVALS_HEADER =
    "                Time Interval(us) Pkt: Snd  Rcv        Tmean         Tmax         Tmin    BitsInt.    BitGen."
    "   BitsSnd.   BitsRcv.\n";
constexpr const char* DISTRIBUTION_TITLE = "    Packet delay distribution  \n";
constexpr const char* DISTRIBUTION_HEADER = "                    Interval (us)        Pkt           %     %Cum.\n";
constexpr const char* REDUCED_TITLE = "********* REDUCED INFO *************";
constexpr const char* REDUCED_HEADER =
    "     D(us)    U  n    PktSnd.    PktRec.     Tmean.      Tmax.      Tmin.    BW.Resv        3/4        1/2"
    "        1/4       1/8      1/16";

}  // namespace

// Each letter in the string switches a part of the output off: 'P' the delay distribution, 'C' the
// channel lines under a link, 'R' the reduced table. The match is case-sensitive, and an empty
// string leaves everything on.
bool SimInfoHas(const std::string& strSimInfo, char cLetter) {
  return strSimInfo.find(cLetter) != std::string::npos;
}

std::string ChannelReport(CChannelStats& stats, const std::string& strSimInfo) {
  std::string strText = Format("Channel = %u  Pkt Snd = %u Rcv = %u Tmean = %.2fus Tmax = %.2fus Tmin = %.2fus\n",
                               stats.muChannel, stats.muSent, stats.muReceived, Microseconds(stats.mdMeanDelay),
                               Microseconds(stats.mdMaxDelay), Microseconds(stats.mdMinDelay));
  if (stats.miStart > 0) {
    strText += Format("    Set-up time = %.2fus BW Reservation(R)= %u(b/s)\n",
                      Microseconds(static_cast<double>(stats.miStart)), stats.muR);
  }

  if (stats.muLastInterval != 0 && stats.HasIntervalRecords()) {
    strText += INTERVALS_HEADER;
    // The rows are labelled in whole microseconds from the channel's start: with miStart = 2500 ns
    // the base is 2, and with an interval length of 100 row 1 reads [102,202].
    const uint32_t uBase = static_cast<uint32_t>(stats.miStart / 1000);
    const uint32_t uT = stats.muIntervalLength;
    // Only receptions that had a record move the last interval; the bound keeps a record
    // filled by hand from reading past the records as well.
    const size_t uRows = std::min<size_t>(size_t{stats.muLastInterval} + 1, stats.mIntervals.size());
    for (uint32_t i = 0; i < uRows; ++i) {
      const SIntervalRecord& record = stats.mIntervals[i];
      const uint32_t uFrom = i * uT + uBase, uTo = (i + 1) * uT + uBase;
      if (record.muReceived != 0) {
        strText += Format("          [%10u,%10u]     %4u %4u %10.2fus %10.2fus %10.2fus  %10u %10u %10u %10u \n", uFrom,
                          uTo, record.muSent, record.muReceived, Microseconds(record.mdMeanDelay),
                          Microseconds(record.mdMaxDelay), Microseconds(record.mdMinDelay), record.muBitsAllowed,
                          record.muBitsGenerated, record.muBitsSent, record.muBitsReceived);
      } else {
        strText += Format("          [%10u,%10u]     %4u %4u\n", uFrom, uTo, 0u, 0u);
      }
    }
  }

  // The test on muReceived also protects the percentage below from a division by zero.
  if (stats.HasDistribution() && stats.muReceived != 0 && !SimInfoHas(strSimInfo, 'P')) {
    strText += DISTRIBUTION_TITLE;
    strText += DISTRIBUTION_HEADER;
    // Whole-number division: a bound of 1000 with 16 classes gives a width of 62, so the last row
    // ends at 992.
    const uint32_t uWidth = stats.muDelayBound / stats.muClasses;
    double dCumulative = 0.0;
    for (uint32_t i = 0; i < stats.muClasses; ++i) {
      const uint32_t uCount = stats.mDistribution[i];
      const double dPercent = 100.0 * static_cast<double>(uCount) / static_cast<double>(stats.muReceived);
      dCumulative += dPercent;
      strText += Format("          [%10u,%10u] %10u     %7.4f   %7.4f\n", uWidth * i, uWidth * (i + 1), uCount,
                        dPercent, dCumulative);
    }
  }
  // The text is also kept in the channel's record, which is why stats is not const; each call
  // replaces the text of the one before.
  stats.mstrReport = strText;
  return strText;
}

std::string SummaryLine(CChannelStats& stats) {
  // The cumulative fraction of the receptions up to classes 3n/4, n/2, n/4, n/8 and n/16
  // (each less one); a negative class gives 0.
  double dColumns[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
  if (stats.HasDistribution() && stats.muReceived != 0) {
    // Signed, so that n / 16 - 1 with few classes becomes -1 and is skipped instead of wrapping to
    // a huge index.
    const int64_t n = stats.muClasses;
    // These are the last class indices, inclusive. For n = 16 they are 11, 7, 3, 1 and 0, so the
    // columns cover the first 12, 8, 4, 2 and 1 classes; for n = 8 the last one is -1 and its
    // column stays 0.
    const int64_t iLast[5] = {(3 * n) / 4 - 1, n / 2 - 1, n / 4 - 1, n / 8 - 1, n / 16 - 1};
    for (int c = 0; c < 5; ++c) {
      if (iLast[c] < 0) continue;
      uint32_t uSum = 0;
      for (int64_t k = 0; k <= iLast[c]; ++k) uSum += stats.mDistribution[static_cast<size_t>(k)];
      dColumns[c] = static_cast<double>(uSum) / static_cast<double>(stats.muReceived) * 100.0;
    }
  }
  // The field widths follow REDUCED_HEADER from its "n" column on; AppendReducedRows puts the two
  // columns before it. A change to either format needs the same change in the header.
  std::string strText = Format("%2u %10u %10u %10.2f %10.2f %10.2f %10u %9.6f %9.6f %9.6f %9.6f %9.6f", stats.muChannel,
                               stats.muSent, stats.muReceived, Microseconds(stats.mdMeanDelay),
                               Microseconds(stats.mdMaxDelay), Microseconds(stats.mdMinDelay), stats.muR, dColumns[0],
                               dColumns[1], dColumns[2], dColumns[3], dColumns[4]);
  stats.mstrSummary = strText;
  return strText;
}

std::string LinkReport(const SLinkReportInput& link, int64_t iClock, const std::string& strSimInfo) {
  // A link that carried no packets gets no text at all, not even its heading line.
  if (link.uPackets == 0) return std::string();
  // The clock is in nanoseconds. 5,000,000 bits in 1e9 ns over a bandwidth of 10,000,000 give 100
  // * 5e6 / (1e7 * 1) = 50.00.
  const double dSeconds = static_cast<double>(iClock) / 1e9;
  const double dUtilisation =
      100.0 * static_cast<double>(link.uBits) / (static_cast<double>(link.uBandwidth) * dSeconds);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
#pragma GCC diagnostic ignored "-Wformat-extra-args"
  std::string strText =
      Format("Link %s   Pkt = %u   Bits = %I64u  Utl = %.2f\n", link.strName.c_str(), link.uPackets, link.uBits, dUtilisation);
#pragma GCC diagnostic pop
  if (SimInfoHas(strSimInfo, 'C')) return strText;
  for (const auto& [uChannel, channel] : link.channels) {
    strText += Format(
        "    Channel %5u   Pkt = %6u Tmean = %8.2fus Tmax = %8.2fus Tmin = %8.2fus MaxPktQueued = %5u MaxBitsQueued = "
        "%10u\n",
        uChannel, channel.uCount, Microseconds(channel.dMeanDelay), Microseconds(channel.dMaxDelay),
        Microseconds(channel.dMinDelay), channel.uMaxQueuedPackets, channel.uMaxQueuedBits);
  }
  return strText;
}

// One line per variable, in name order. ReportDuration reads DURATION back from this form, so the
// two must stay in step.
std::string VariablesSection(const std::map<std::string, std::string>& variables) {
  std::string strText;
  for (const auto& [strName, strValue] : variables) strText += Format("@%s = %s\n", strName.c_str(), strValue.c_str());
  return strText;
}

std::string LinksSection(const std::vector<SLinkReportInput>& links, int64_t iClock, const std::string& strSimInfo) {
  std::string strText = "*****Links*****\n";
  for (const SLinkReportInput& link : links) strText += LinkReport(link, iClock, strSimInfo);
  return strText;
}

// The variables and links arrive as finished text, the links with their own heading; the channels
// are formatted here, in ascending number, and table entries that are null are skipped. A clock of
// 1234567 ns prints as 1234.567.
std::string SimulationReport(const SRunReportParts& parts, const CChannelTable& table) {
  std::string strText = Format("Total simulation Time = %.3f\n\n", static_cast<double>(parts.iClock) / 1000.0);
  strText += "*****Vars*****\n";
  strText += parts.strVariables;
  strText += "\n";
  strText += "*****Channels*****\n";
  for (uint32_t uChannel = 0; uChannel < CChannelTable::CHANNELS; ++uChannel) {
    if (CChannelStats* pStats = table.Entry(uChannel)) strText += ChannelReport(*pStats, parts.strSimInfo);
  }
  strText += "\n";
  strText += parts.strLinks;
  return strText;
}

std::string ReducedInfoText(const std::string& strRows) {
  std::string strText = "\n";
  strText += REDUCED_TITLE;
  strText += "\n";
  strText += REDUCED_HEADER;
  strText += "\n";
  strText += strRows;
  strText += "\n";
  return strText;
}

// Forgetting the file name matters as much as the rows: until a run names a file again,
// WriteReducedInfo has nowhere to write and returns false.
void CSimulationOutput::Begin() {
  mstrRows.clear();
  mRuns.clear();
  mstrFile.clear();
  mbFirstRun = true;
}

// The first call after Begin empties the file and later calls append, so one file collects the
// reports of the whole sweep. The last path that was not empty is where the reduced table goes.
bool CSimulationOutput::WriteRunReport(const std::string& strFileOut, const std::string& strReport) {
  const bool bEmpty = mbFirstRun;
  mbFirstRun = false;
  if (strFileOut.empty()) return false;
  mstrFile = strFileOut;
  return PutFile(strFileOut, strReport + "\n", bEmpty);
}

// Stores each channel twice: as a formatted line in mstrRows for the file, and as unrounded
// numbers, still in nanoseconds, in mRuns. A run is added even when the table has no channels.
void CSimulationOutput::AppendReducedRows(uint32_t uDelay, uint32_t uLoad, const CChannelTable& table,
                                          std::vector<std::string> iteration) {
  SReducedRun& run = mRuns.emplace_back();
  run.uDelay = uDelay;
  run.uLoad = uLoad;
  run.iteration = std::move(iteration);
  for (uint32_t uChannel = 0; uChannel < CChannelTable::CHANNELS; ++uChannel) {
    CChannelStats* pStats = table.Entry(uChannel);
    if (pStats == nullptr) continue;
    mstrRows += Format("%10u %4u ", uDelay, uLoad);
    mstrRows += SummaryLine(*pStats);
    mstrRows += "\n";
    run.rows.push_back({pStats->muChannel, pStats->muSent, pStats->muReceived, pStats->mdMeanDelay,
                        pStats->mdMaxDelay, pStats->mdMinDelay, pStats->muR});
  }
}

// Appends, so the table lands after the run reports. False can also mean that 'R' turned the table
// off, not just that writing failed.
bool CSimulationOutput::WriteReducedInfo(const std::string& strSimInfo) const {
  if (SimInfoHas(strSimInfo, 'R') || mstrFile.empty()) return false;
  return PutFile(mstrFile, ReducedInfoText(mstrRows), false);
}

}  // namespace tarve
