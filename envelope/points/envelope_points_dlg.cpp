/*
 * Renders one envelope points record as list rows, a text table, a .vpd dump and a chart. Rows and
 * TableText go through the same count limit and the same conversion to seconds, so both cover the
 * same points. The two file outputs take their paths from the base name, ask about overwriting
 * mInput, and only then log and write. No method here changes the record, mInput or mbLineFormat;
 * each call reads their current values.
 */
#include "envelope/points/envelope_points_dlg.h"

#include <cstdio>
#include <utility>

#include "base/format.h"
#include "base/log.h"
#include "base/table_file.h"
#include "envelope/tool_charts.h"

namespace tarve {

namespace {

// T_i = window length x interval, in seconds.
double WindowSeconds(const CEnvelopePoints& ep, uint32_t i) {
  return static_cast<double>(ep.muIntervals[i]) * ep.mdInterval;
}

// Limits the loops to the first MAX_ENVELOPE_POINTS entries even if the record's own count is
// larger.
uint32_t ValidPoints(const CEnvelopePoints& ep) {
  return ep.muNumPoints < MAX_ENVELOPE_POINTS ? ep.muNumPoints : MAX_ENVELOPE_POINTS;
}

}  // namespace

CEnvelopePointsDlg::CEnvelopePointsDlg(const CEnvelopePoints& ep, std::string strBaseName)
    : mEnvelopePoints(ep), mstrBaseName(std::move(strBaseName)) {}

std::vector<std::array<std::string, 4>> CEnvelopePointsDlg::Rows() const {
  const CEnvelopePoints& ep = mEnvelopePoints;
  std::vector<std::array<std::string, 4>> rows;
  const uint32_t n = ValidPoints(ep);
  rows.reserve(n);
  // With an interval of 0.04 s, a window length of 25 gives T = 25 x 0.04, listed as 1.0000.
  for (uint32_t i = 0; i < n; ++i)
    rows.push_back({Format("%6u", ep.muIntervals[i]), Format("%10.4f", WindowSeconds(ep, i)),
                    Format("%14.2f", ep.mdRho[i]), Format("%14.0f", ep.mdE[i])});
  return rows;
}

// Prints the stored count without the limit of ValidPoints, so it can exceed the number of rows.
std::string CEnvelopePointsDlg::PointsText() const { return Format("%u", mEnvelopePoints.muNumPoints); }

void CEnvelopePointsDlg::OnInitDialog() const { LogMessage("Envelope Points dialog"); }

std::string CEnvelopePointsDlg::TableText() const {
  const CEnvelopePoints& ep = mEnvelopePoints;
  const uint32_t n = ValidPoints(ep);
  std::string strText;
  if (mbLineFormat) {
    strText += Format("N = %u d = %f Peak = %f\n", ep.muNumPoints, ep.mdInterval, ep.mdPeak);
    strText += "i:";
    for (uint32_t i = 0; i < n; ++i) strText += Format(" %6u", ep.muIntervals[i]);
    strText += "\nT(s):";
    for (uint32_t i = 0; i < n; ++i) strText += Format(" %12.6f", WindowSeconds(ep, i));
    strText += "\nr(b/s):";
    for (uint32_t i = 0; i < n; ++i) strText += Format(" %14.2f", ep.mdRho[i]);
    strText += "\nEi(bits):";
    for (uint32_t i = 0; i < n; ++i) strText += Format(" %14.2f", ep.mdE[i]);
    strText += "\n";
  } else {
    strText += "Envelope points\n\n";
    // The interval is rounded to three decimals here, but T below uses the full value: 0.0125 s
    // over 80 intervals still gives 1.000000.
    strText += Format("n = %u, d = %10.3fs, Peak = %10.0fb/s\n\n", ep.muNumPoints, ep.mdInterval, ep.mdPeak);
    strText += "   i  |         T(s)|      rho(b/s)|     Ei(bits) |\n";
    strText += "------|-------------|--------------|--------------|\n";
    for (uint32_t i = 0; i < n; ++i)
      strText += Format("%6u  %12.6f %14.2f %14.2f\n", ep.muIntervals[i], WindowSeconds(ep, i), ep.mdRho[i],
                        ep.mdE[i]);
  }
  return strText;
}

bool CEnvelopePointsDlg::OnTableGeneration(CPrompts& prompts) const {
  const std::string strPath = TablePath();
  // Asked before the log line and the file object, so a No leaves neither behind.
  if (!MayOverwriteInput(prompts, mInput, strPath)) return false;
  // Logged whether or not the file opens.
  LogMessage("Envelope points file generation %s...", mbLineFormat ? "in line format" : "in column format");
  CTableFile file(prompts, strPath);
  file.Write(TableText());
  return file.Close();
}

bool CEnvelopePointsDlg::OnDumpToFile(CPrompts& prompts) const {
  const std::string strPath = DumpPath();  // "Line format" has no effect here
  if (!MayOverwriteInput(prompts, mInput, strPath)) return false;
  LogMessage("Envelope points bin file generation...");
  // Passes on the whole record, without the limit that the table applies.
  return ReportFileWrite(prompts, strPath, WriteEnvelopePointsFile(strPath, mEnvelopePoints));
}

SChart CEnvelopePointsDlg::OnPlot() const { return EnvelopePointsChart(mEnvelopePoints); }

}  // namespace tarve
