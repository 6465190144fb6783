// Charts of the envelope and reservation tools, without a toolkit: each builder turns a
// tool's results into an SChart (named series, axis titles with units).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <span>
#include <vector>

#include "base/chart.h"
#include "envelope/points/envelope_points.h"
#include "envelope/piecewise/piecewise.h"
#include "envelope/reservation/reservation_dlg.h"
#include "traffic/trace.h"

namespace tarve {

// E against T = window length x interval: the hull through the points and the points marked.
SChart EnvelopePointsChart(const CEnvelopePoints& ep);

// The cumulative arrivals A(t) of the samples (A(k d) = the bits of samples 0 .. k-1, for
// k = 0 .. N), with, when given: the empirical envelope E[k] at t = k d; the envelope points
// marked; and, for dTangentRho >= 0, the token bucket sigma + rho t over the trace's length,
// sigma'(rho) of the points when they are given, else the largest backlog of the trace at rho.
SChart CumulativeEnvelopeChart(std::span<const double> samples, double dInterval,
                               const std::vector<double>* pEmpirical, const CEnvelopePoints* pPoints,
                               double dTangentRho);

// What "Plot arrivals and envelope" draws for a trace: the run's envelope points only when they
// were made from (or for) this trace (the same base name), and the empirical envelope kept with
// its trace only when that trace is this one. The points are returned for the tangent field.
struct SArrivalsPlot {
  SChart chart;
  std::optional<CEnvelopePoints> points;
};
SArrivalsPlot ArrivalsPlot(const TracePtr& pTrace, bool bHavePoints, const CEnvelopePoints& points,
                           const std::string& strPointsBaseName, const TracePtr& pEmpiricalTrace,
                           const std::vector<double>& empirical);

// Just the token bucket line of CumulativeEnvelopeChart for rate rho (one dashed series), for a
// chart window's rate field; empty for a negative or non-finite rate.
std::vector<SChartSeries> TangentSeries(std::span<const double> samples, double dInterval,
                                        const CEnvelopePoints* pPoints, double dRho);

// sigma'(rho) of the points over [rho0, rho1] (ends swapped when given the wrong way round,
// negative rates taken as 0). The function is linear between the rates of the hull, so the
// curve is drawn through rho0, every hull rate inside the range and rho1, which is exact.
// With bMark the point (dMarkRho, dMarkSigma) is marked as the last computation.
SChart SigmaCurveChart(const CEnvelopePoints& ep, double dRho0, double dRho1, bool bMark, double dMarkRho,
                       double dMarkSigma);
// sigma(rho) of the trace (its largest backlog at rate rho) at uRates evenly spaced rates of
// [rho0, rho1] (at least two): each rate costs one pass over the samples.
SChart SigmaTraceCurveChart(std::span<const double> samples, double dInterval, double dRho0, double dRho1,
                            uint32_t uRates, bool bMark, double dMarkRho, double dMarkSigma);

// One equation's sweep of "Generate file" and its name in the legend.
struct SReservationSweep {
  const char* pszEquation;  // "IETF", "Parekh-Gallager"
  std::vector<SReservationSweepRow> rows;
};
// The reservation R against the delay for each sweep (bUtilisation false), or the utilisation
// (bUtilisation true), one series per sweep, so that two equations are shown side by side: the
// first as a line, the others as markers at their delays (the equations often agree).
// Rows whose value is not a finite number (the burst-free reservation at D = Dtot) are left
// out, as the table writes "-" for them.
SChart ReservationSweepChart(const std::vector<SReservationSweep>& sweeps, bool bUtilisation);

// b(t) of the full list against the reduced one (when given) at uPoints evenly spaced times
// of [0, horizon] (at least two).
SChart SegmentsChart(const CPiecewiseLinearEnvelope& full, const CPiecewiseLinearEnvelope* pReduced,
                     double dHorizon, uint32_t uPoints = 401);

}  // namespace tarve
