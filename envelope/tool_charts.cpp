/*
 * Turns computed results into SChart values and keeps no state between calls. A builder sets the
 * titles, then appends its series, and the small helpers supply the point series, the single mark
 * and the evenly spaced grids. ArrivalsPlot decides which overlays belong to a trace and hands
 * them to CumulativeEnvelopeChart. That one gets its token bucket line from TangentSeries, which
 * can also be called alone to recompute the line for a new rate.
 */
#include "envelope/tool_charts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/format.h"
#include "envelope/sigma/sigma_rho.h"

namespace tarve {

namespace {

using EKind = SChartSeries::EKind;

// muIntervals counts sampling intervals: 5 intervals of 0.04 s give T = 0.2 s.
double PointTime(const CEnvelopePoints& ep, uint32_t i) { return static_cast<double>(ep.muIntervals[i]) * ep.mdInterval; }

SChartSeries PointsSeries(const CEnvelopePoints& ep, const char* pszName, EKind eKind) {
  SChartSeries series{pszName, eKind, {}, {}};
  // The cap keeps the reads within MAX_ENVELOPE_POINTS entries even when muNumPoints is larger.
  const uint32_t uN = std::min(ep.muNumPoints, MAX_ENVELOPE_POINTS);
  for (uint32_t i = 0; i < uN; ++i) {
    series.x.push_back(PointTime(ep, i));
    series.y.push_back(ep.mdE[i]);
  }
  return series;
}

SChartSeries MarkSeries(double dX, double dY) { return {"Last computation", EKind::Points, {dX}, {dY}}; }

// uCount evenly spaced values from a to b, both ends included.
std::vector<double> Grid(double dA, double dB, uint32_t uCount) {
  // With a count of 1 the division below would be 0/0, and with 0 the call to back() would be made
  // on an empty vector.
  uCount = std::max<uint32_t>(uCount, 2);
  std::vector<double> grid(uCount);
  // Each value comes from its index, not from adding a step repeatedly, so rounding errors do not
  // build up: 5 values from 0 to 10 are 0, 2.5, 5, 7.5 and 10.
  for (uint32_t i = 0; i < uCount; ++i) grid[i] = dA + (dB - dA) * (static_cast<double>(i) / (uCount - 1));
  // Rounding in the formula could miss dB by a last bit, so the end is set exactly.
  grid.back() = dB;
  return grid;
}

SChart SigmaChart(const char* pszTitle, const char* pszYTitle) {
  SChart chart;
  chart.strTitle = pszTitle;
  chart.strXTitle = "Rate rho (b/s)";
  chart.strYTitle = pszYTitle;
  return chart;
}

}  // namespace

SChart EnvelopePointsChart(const CEnvelopePoints& ep) {
  SChart chart;
  chart.strTitle = "Envelope points";
  chart.strXTitle = "Window length T (s)";
  chart.strYTitle = "Envelope E (bits)";
  chart.series.push_back(PointsSeries(ep, "Upper concave hull", EKind::Line));
  chart.series.push_back(PointsSeries(ep, "Envelope points", EKind::Points));
  return chart;
}

SChart CumulativeEnvelopeChart(std::span<const double> samples, double dInterval,
                               const std::vector<double>* pEmpirical, const CEnvelopePoints* pPoints,
                               double dTangentRho) {
  SChart chart;
  chart.strTitle = "Cumulative arrivals and envelope";
  chart.strXTitle = "Time (s)";
  chart.strYTitle = "Traffic (bits)";
  SChartSeries arrivals{"Cumulative arrivals", EKind::Line, {}, {}};
  // N samples have N + 1 boundaries, counting the start, where the sum is 0.
  arrivals.x.resize(samples.size() + 1);
  arrivals.y.resize(samples.size() + 1);
  double dSum = 0.0;
  for (size_t k = 0; k <= samples.size(); ++k) {
    arrivals.x[k] = static_cast<double>(k) * dInterval;
    // The sum is stored before sample k is added, so samples of 100 and 300 b/s with a 0.5 s
    // interval give 0, 50 and 200 bits.
    arrivals.y[k] = dSum;
    // The last pass only stores the total; without this test it would read one past the samples.
    if (k < samples.size()) dSum = dSum + samples[k] * dInterval;
  }
  chart.series.push_back(std::move(arrivals));
  if (pEmpirical) {
    SChartSeries envelope{"Empirical envelope", EKind::Line, {}, {}};
    envelope.x.resize(pEmpirical->size());
    // The values are copied, so the chart does not depend on the caller's vector afterwards.
    envelope.y = *pEmpirical;
    for (size_t k = 0; k < pEmpirical->size(); ++k) envelope.x[k] = static_cast<double>(k) * dInterval;
    chart.series.push_back(std::move(envelope));
  }
  if (pPoints) chart.series.push_back(PointsSeries(*pPoints, "Envelope points", EKind::Points));
  // A negative rate means "no tangent", which is how ArrivalsPlot uses it; NaN fails this test
  // too.
  if (dTangentRho >= 0.0) {
    std::vector<SChartSeries> tangent = TangentSeries(samples, dInterval, pPoints, dTangentRho);
    for (SChartSeries& series : tangent) chart.series.push_back(std::move(series));
  }
  return chart;
}

std::vector<SChartSeries> TangentSeries(std::span<const double> samples, double dInterval,
                                        const CEnvelopePoints* pPoints, double dRho) {
  // The negated comparison also rejects NaN, which a plain dRho < 0.0 would let through.
  if (!(dRho >= 0.0) || !std::isfinite(dRho)) return {};
  const double dSigma = pPoints ? SigmaFromEnvelopePoints(*pPoints, dRho) : MaxBacklog(samples, dInterval, dRho);
  const double dEnd = static_cast<double>(samples.size()) * dInterval;
  const std::string strName = Format("%s, rho = %.0f b/s", pPoints ? "sigma'(rho) + rho t" : "sigma(rho) + rho t", dRho);
  // A straight line needs just its two ends: sigma = 1000 bits, rho = 200 b/s and a 5 s trace give
  // (0, 1000) and (5, 2000).
  return {{strName, EKind::Line, {0.0, dEnd}, {dSigma, dSigma + dRho * dEnd}, true}};
}

SChart SigmaCurveChart(const CEnvelopePoints& ep, double dRho0, double dRho1, bool bMark, double dMarkRho,
                       double dMarkSigma) {
  dRho0 = std::max(dRho0, 0.0);
  dRho1 = std::max(dRho1, 0.0);
  // The swap follows the clamping, so the ends 5 and -3 become 5 and 0, then 0 and 5.
  if (dRho1 < dRho0) std::swap(dRho0, dRho1);
  std::vector<double> rates{dRho0};
  const uint32_t uN = std::min(ep.muNumPoints, MAX_ENVELOPE_POINTS);
  // Both comparisons are strict because the ends of the range are added separately.
  for (uint32_t i = 0; i < uN; ++i)
    if (ep.mdRho[i] > dRho0 && ep.mdRho[i] < dRho1) rates.push_back(ep.mdRho[i]);
  // When both ends are equal the curve keeps the single rate dRho0.
  if (dRho1 > dRho0) rates.push_back(dRho1);
  // Sorting makes the line run from left to right and brings equal rates together, which
  // std::unique needs since it drops only adjacent repeats. For the range 100 to 500, hull rates
  // 700, 300, 300 and 200 leave 100, 200, 300 and 500.
  std::sort(rates.begin(), rates.end());
  rates.erase(std::unique(rates.begin(), rates.end()), rates.end());

  SChart chart = SigmaChart("Sigma'(rho) of the envelope points", "Bucket sigma'(rho) (bits)");
  SChartSeries curve{"sigma'(rho)", EKind::Line, rates, {}};
  for (double dRho : rates) curve.y.push_back(SigmaFromEnvelopePoints(ep, dRho));
  chart.series.push_back(std::move(curve));
  if (bMark) chart.series.push_back(MarkSeries(dMarkRho, dMarkSigma));
  return chart;
}

SChart SigmaTraceCurveChart(std::span<const double> samples, double dInterval, double dRho0, double dRho1,
                            uint32_t uRates, bool bMark, double dMarkRho, double dMarkSigma) {
  dRho0 = std::max(dRho0, 0.0);
  dRho1 = std::max(dRho1, 0.0);
  if (dRho1 < dRho0) std::swap(dRho0, dRho1);
  SChart chart = SigmaChart("Sigma(rho) of the trace", "Bucket sigma(rho) (bits)");
  SChartSeries curve{"sigma(rho)", EKind::Line, Grid(dRho0, dRho1, uRates), {}};
  // Each grid rate calls MaxBacklog over the whole trace, so the cost grows with uRates times the
  // number of samples.
  for (double dRho : curve.x) curve.y.push_back(MaxBacklog(samples, dInterval, dRho));
  chart.series.push_back(std::move(curve));
  if (bMark) chart.series.push_back(MarkSeries(dMarkRho, dMarkSigma));
  return chart;
}

SChart ReservationSweepChart(const std::vector<SReservationSweep>& sweeps, bool bUtilisation) {
  SChart chart;
  chart.strTitle = bUtilisation ? "Utilisation against the delay" : "Optimal reservation against the delay";
  chart.strXTitle = "Delay D (s)";
  chart.strYTitle = bUtilisation ? "Utilisation U (%)" : "Reservation R (b/s)";
  for (const SReservationSweep& sweep : sweeps) {
    SChartSeries series{std::string(bUtilisation ? "U, " : "R, ") + sweep.pszEquation, EKind::Line, {}, {}};
    for (const SReservationSweepRow& row : sweep.rows) {
      const double dValue = bUtilisation ? row.dU : row.dR;
      // The row is skipped before either push, so x and y stay paired.
      if (!std::isfinite(dValue)) continue;
      series.x.push_back(row.dD);
      series.y.push_back(dValue);
    }
    // The equations often give the same reservation (the points method's last step does not
    // depend on the equation): the later sweeps are marked at their delays, over the first's line.
    if (!chart.series.empty()) series.eKind = EKind::Points;
    chart.series.push_back(std::move(series));
  }
  return chart;
}

SChart SegmentsChart(const CPiecewiseLinearEnvelope& full, const CPiecewiseLinearEnvelope* pReduced,
                     double dHorizon, uint32_t uPoints) {
  SChart chart;
  chart.strTitle = "Piecewise linear envelope";
  chart.strXTitle = "Time t (s)";
  chart.strYTitle = "Envelope b(t) (bits)";
  const std::vector<double> times = Grid(0.0, dHorizon, uPoints);
  // One grid serves both envelopes, so their values can be compared time by time. The lambda
  // refers to the local times vector and must not outlive this call.
  auto Curve = [&times](const char* pszName, const CPiecewiseLinearEnvelope& envelope) {
    SChartSeries series{pszName, EKind::Line, times, {}};
    for (double dT : times) series.y.push_back(envelope.Eval(dT));
    return series;
  };
  chart.series.push_back(Curve("Full envelope", full));
  if (pReduced) chart.series.push_back(Curve("Reduced envelope", *pReduced));
  return chart;
}

// pTrace must not be null. The points are matched by base name but the empirical envelope by trace
// pointer, so another trace object with the same name gets the points and not the envelope.
SArrivalsPlot ArrivalsPlot(const TracePtr& pTrace, bool bHavePoints, const CEnvelopePoints& points,
                           const std::string& strPointsBaseName, const TracePtr& pEmpiricalTrace,
                           const std::vector<double>& empirical) {
  SArrivalsPlot plot;
  if (bHavePoints && strPointsBaseName == pTrace->GetBaseName()) plot.points = points;
  const std::vector<double>* pEmpirical = pEmpiricalTrace == pTrace ? &empirical : nullptr;
  // The -1.0 leaves the tangent out of this chart; a caller can add it through TangentSeries with
  // the returned points.
  plot.chart = CumulativeEnvelopeChart(pTrace->mpdSamples, pTrace->mdInterval, pEmpirical,
                                       plot.points ? &*plot.points : nullptr, -1.0);
  return plot;
}

}  // namespace tarve
