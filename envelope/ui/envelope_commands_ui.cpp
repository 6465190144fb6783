/*
 * Registers the menu commands for envelopes and reservations, each with its texts, the condition
 * it needs and a handler. The handlers receive SRunState, which carries the loaded trace, the
 * network parameters and the envelope points with their base name and input file. Generating or
 * reading points fills that state and sets bHaveEnvelopePoints, and the tools of the
 * EnvelopePoints menu that need points then take them from there. Most handlers just pass the
 * state on to a window, while the plot handler builds its chart first.
 */
#include "envelope/ui/envelope_commands_ui.h"

#include <optional>

#include "base/ui/chart_window.h"
#include "base/ui/run_state.h"
#include "envelope/points/envelope_points_commands.h"
#include "envelope/points/envelope_points.h"
#include "envelope/piecewise/piecewise_dlg.h"
#include "envelope/tool_charts.h"
#include "envelope/reservation/ui/backup_reservation_window.h"
#include "envelope/node/ui/buffer_opt_window.h"
#include "envelope/diffserv/ui/ef_window.h"
#include "envelope/piecewise/ui/envelope_function_window.h"
#include "envelope/points/ui/envelope_points_window.h"
#include "envelope/points/ui/envelope_progress_window.h"
#include "envelope/experimental/ui/reduce_for_delay_window.h"
#include "envelope/piecewise/ui/reduce_segments_window.h"
#include "envelope/reservation/ui/reservation_windows.h"
#include "envelope/experimental/ui/shaper_optimisation_window.h"
#include "envelope/sigma/ui/sigma_prime_window.h"
#include "envelope/sigma/ui/sigma_rho_window.h"
#include "equations/network_params.h"
#include "traffic/derived_files.h"
#include "traffic/traffic_bar.h"

namespace tarve {
namespace {

// A runner set in SRunState takes precedence; otherwise the work goes to RunEmpiricalEnvelope. The
// lambda copies the parent pointer instead of referring to run, so the returned function does not
// depend on run staying alive, though the parent widget must.
RunEnvelopeFn EnvelopeRunner(const SRunState& run) {
  if (run.runEnvelope) return run.runEnvelope;
  return [pParent = run.pParent](std::span<const double> samples, double dInterval, std::span<double> envelope) {
    return RunEmpiricalEnvelope(pParent, samples, dInterval, envelope);
  };
}

// Makes the same choice as EnvelopeRunner for the fast search, whose result goes straight into ep.
// The boolean of RunFastEnvelopePoints is passed back unchanged.
RunFastPointsFn FastPointsRunner(const SRunState& run) {
  if (run.runFastPoints) return run.runFastPoints;
  return [pParent = run.pParent](std::span<const double> samples, double dInterval, CEnvelopePoints& ep) {
    return RunFastEnvelopePoints(pParent, samples, dInterval, ep);
  };
}

// Computes points from the loaded trace and, on success, replaces the stored empirical envelope
// and input before it opens the window. The trace pointer is dereferenced, so the command depends
// on its registered condition for a loaded trace.
void OnGenerateEnvelopePoints(SRunState& run) {
  // The empirical envelope, when the points came from it, is kept with its trace for "Plot
  // arrivals and envelope"; the window searches of a trace of whole bits leave none.
  std::vector<double> empirical;
  // Wraps the real runner to keep a copy of its result. It refers to the local vector, so it may
  // only be called while this function is running.
  RunEnvelopeFn runEnvelope = [&empirical, inner = EnvelopeRunner(run)](std::span<const double> samples,
                                                                        double dInterval, std::span<double> envelope) {
    // A run that returns false leaves the local vector as it was, and the result is passed on to
    // the caller.
    if (!inner(samples, dInterval, envelope)) return false;
    // One value per sample is kept, so the envelope span must be at least as long as the samples.
    empirical.assign(envelope.begin(), envelope.begin() + static_cast<std::ptrdiff_t>(samples.size()));
    return true;
  };
  const CTrafficBar& bar = run.trafficBar;
  // On false the function leaves before it touches the empirical envelope, its trace, the input or
  // the flag, so these keep their values from an earlier run.
  if (!GenerateEnvelopePoints(run.prompts, *bar.Trace(), runEnvelope, run.envelopePoints, run.strBaseName,
                              EPointsMethod::Auto, FastPointsRunner(run)))
    return;
  // The emptiness test must come before the move on the next line. If this run made no empirical
  // envelope, the null trace stops ArrivalsPlot from matching one, and the envelope of an earlier
  // run is dropped as well.
  run.pEmpiricalTrace = empirical.empty() ? nullptr : bar.Trace();
  run.empiricalEnvelope = std::move(empirical);
  // The trace file is recorded as the source of the points and handed to the later tools; the
  // backup reservation window, for one, asks before an output replaces it.
  run.envelopePointsInput = TraceInput(*bar.Trace());
  OpenEnvelopePointsWindow(run.pParent, run.envelopePoints, run.strBaseName, run.envelopePointsInput);
  run.bHaveEnvelopePoints = true;
}

// Takes the points, their base name and their input from a file instead of from the trace. The
// empirical envelope is left alone, because it is tied to its own trace and not to the points.
void OnReadEnvelopePoints(SRunState& run) {
  // On failure no window opens and the flag keeps its earlier value.
  if (!ReadEnvelopePoints(run.prompts, run.envelopePoints, run.strBaseName, &run.envelopePointsInput)) return;
  OpenEnvelopePointsWindow(run.pParent, run.envelopePoints, run.strBaseName, run.envelopePointsInput);
  run.bHaveEnvelopePoints = true;
}

// Draws the arrivals without a tangent and gives the chart window a function that computes the
// tangent for a rate.
void OnPlotArrivals(SRunState& run) {
  TracePtr pTrace = run.trafficBar.Trace();
  SArrivalsPlot plot = ArrivalsPlot(pTrace, run.bHaveEnvelopePoints, run.envelopePoints, run.strBaseName,
                                    run.pEmpiricalTrace, run.empiricalEnvelope);
  // The chart and the points are separate members of plot, so both can be moved in one call
  // whatever the order in which the arguments are evaluated.
  OpenChartWindow(run.pParent, std::move(plot.chart), QStringLiteral("Tangent rate (b/s):"), pTrace->mdMean,
                  [pTrace, points = std::move(plot.points)](double dRho) {
                    // Without points the null pointer makes TangentSeries use the largest backlog
                    // of the trace, so the line still appears.
                    return TangentSeries(pTrace->mpdSamples, pTrace->mdInterval, points ? &*points : nullptr, dRho);
                  });
}

void RegisterTrafficMenuTools(CCommandRegistry& registry) {
  using C = ECommand;
  using K = ECondition;
  const EMenu TRAFFIC = EMenu::Traffic;
  // The named initialisers must follow the order in which the members are declared, and those left
  // out, such as the icon text here, take their defaults.
  registry.Add({.eId = C::GenerateEmpiricalEnvelope, .eMenu = TRAFFIC, .pszText = "Generate Empiral envelope",
                .pszPrompt = "Generate a file with the empirical envelope of the loaded traffic\nWrite Empirical envelope",
                .eCondition = K::TraceLoaded,
                .handler = [](SRunState& run) {
                  // The runner is used without the copying wrapper of OnGenerateEnvelopePoints, so
                  // this command does not update the empirical envelope kept for the plot.
                  GenerateEmpiricalEnvelopeFile(run.prompts, *run.trafficBar.Trace(), run.bWriteInOneLine,
                                                EnvelopeRunner(run));
                }});
  registry.Add({.eId = C::SigmaRhoUtilities, .eMenu = TRAFFIC, .pszText = "Sigma(Rho) utilities...",
                .pszPrompt = "Utilities for obtaining sigma and rho parameters for a given traffic trace\n"
                             "Sigma(rho) utilities",
                .eCondition = K::TraceAndNetworkParams, .pszIconText = "\xCF\x83\xCF\x81",
                .handler = [](SRunState& run) { OpenSigmaRhoWindow(run.pParent, run.trafficBar.Trace(), run.pPrompts); }});
  registry.Add({.eId = C::IntServReservation, .eMenu = TRAFFIC, .pszText = "IntServ Reservation utilities...",
                .eCondition = K::TraceAndNetworkParams, .pszIconText = "IS",
                .handler = [](SRunState& run) {
                  // The trace is fetched when the command runs, not when it is registered, so the
                  // window gets the one loaded at that moment.
                  OpenIntServReservationWindow(run.pParent, run.trafficBar.Trace(), run.networkParams, run.pPrompts);
                }});
  registry.Add({.eId = C::DiffServEfUtilities, .eMenu = TRAFFIC, .pszText = "DiffServ EF delay utilities...",
                .pszPrompt = "Several utilities to obtain the delay and parameters for DiffServ EF PHB.\n"
                             "DiffServ EF Utilities",
                .eCondition = K::TraceAndNetworkParams, .pszIconText = "EF",
                .handler = [](SRunState& run) {
                  OpenDiffServEfWindow(run.pParent, run.trafficBar.Trace(), run.networkParams, run.pPrompts);
                }});
  // A loaded trace is enough here, because ArrivalsPlot treats the points and the empirical
  // envelope as optional.
  registry.Add({.eId = C::PlotArrivals, .eMenu = TRAFFIC, .pszText = "Plot arrivals and envelope",
                .pszPrompt = "Plot the cumulative arrivals of the loaded traffic with its envelope points and a "
                             "token bucket tangent\nPlot arrivals",
                .eCondition = K::TraceLoaded, .handler = OnPlotArrivals});
}

// The first two commands supply the envelope points. The others require them through their
// condition, except the buffer tool.
void RegisterEnvelopePointsMenu(CCommandRegistry& registry) {
  using C = ECommand;
  using K = ECondition;
  const EMenu POINTS = EMenu::EnvelopePoints;
  // No condition is given, since reading a file needs neither a trace nor earlier points.
  registry.Add({.eId = C::ReadEnvelopePoints, .eMenu = POINTS, .pszText = "Read Envelope Points...",
                .pszPrompt = "Load the envelope points from a file and display a dialog to work with them\n"
                             "Envelope Points from file",
                .pszIconText = "RE", .handler = OnReadEnvelopePoints});
  registry.Add({.eId = C::GenerateEnvelopePoints, .eMenu = POINTS, .pszText = "Generate Envelope Points...",
                .pszPrompt = "Calculate the envelope points and display a dialog to work with them\n"
                             "Envelope Points Generation",
                .eCondition = K::TraceAndNetworkParams, .pszIconText = "EP", .handler = OnGenerateEnvelopePoints});
  // The hex escape in the icon text ends at the apostrophe; a digit or a letter from a to f in
  // that place would be read as part of the escape.
  registry.Add({.eId = C::SigmaPrimeRhoUtilities, .eMenu = POINTS, .pszText = "Sigma'(Rho) utilities...",
                .pszPrompt = "Shows a dialog with several utilities using Sigma'(rho) function.",
                .eCondition = K::EnvelopePoints, .pszIconText = "\xCF\x83'",
                .handler = [](SRunState& run) {
                  RunSigmaPrimeWindow(run.pParent, run.envelopePoints, run.strBaseName, run.pPrompts,
                                      run.envelopePointsInput);
                }});
  registry.Add({.eId = C::OptimalReservation, .eMenu = POINTS, .pszText = "Optimal reservation...",
                .pszPrompt = "Obtain the optimal bandwidth reservation", .eCondition = K::EnvelopePoints,
                .pszIconText = "OR",
                .handler = [](SRunState& run) {
                  // Unlike the sigma' tool above, this one also needs the network parameters,
                  // which are passed along with the points.
                  RunOptimalReservationWindow(run.pParent, run.envelopePoints, run.strBaseName, run.networkParams,
                                              run.pPrompts, run.envelopePointsInput);
                }});
  registry.Add({.eId = C::OptimalShaper, .eMenu = POINTS, .pszText = "Optimal Shaper...",
                .pszPrompt = "Obtain the optimal shaper reservation", .eCondition = K::EnvelopePoints,
                .handler = [](SRunState& run) {
                  RunOptimalShaperWindow(run.pParent, run.envelopePoints, run.strBaseName, run.networkParams,
                                         run.pPrompts, run.envelopePointsInput);
                }});
  registry.Add({.eId = C::PiecewiseLinearEnvelope, .eMenu = POINTS, .pszText = "Piecewise Linear Envelope",
                .pszPrompt = "Generate the Piecewise Linear Envelope from the Envelope Points",
                .eCondition = K::EnvelopePoints,
                .handler = [](SRunState& run) {
                  // This handler opens no window of its own: it passes on the prompts and the
                  // one-line setting directly.
                  WritePiecewiseLinearEnvelope(run.prompts, run.envelopePoints, run.strBaseName, run.bWriteInOneLine,
                                               run.envelopePointsInput);
                }});
  registry.Add({.eId = C::EnvelopeFunction, .eMenu = POINTS, .pszText = "Envelope Function...",
                .pszPrompt = "Obtain the envelope function. ", .eCondition = K::EnvelopePoints,
                .handler = [](SRunState& run) {
                  RunEnvelopeFunctionWindow(run.pParent, run.envelopePoints, run.strBaseName, run.pPrompts,
                                            run.envelopePointsInput);
                }});
  registry.Add({.eId = C::ReduceSegments, .eMenu = POINTS, .pszText = "Reduce Segments...",
                .pszPrompt = "Recuce the number of segments of the piewise linear function generated from the "
                             "Envelope Points",
                .eCondition = K::EnvelopePoints,
                .handler = [](SRunState& run) {
                  RunReduceSegmentsWindow(run.pParent, run.envelopePoints, run.strBaseName, run.pPrompts,
                                          run.envelopePointsInput);
                }});
  // The handler uses only the parent and the prompts, so the command has no condition on a trace
  // or on points.
  registry.Add({.eId = C::BufferOptimization, .eMenu = POINTS, .pszText = "Buffer Optimization in nodes...",
                .pszPrompt = "Buffer Optimization in the nodes\nBuffer optimisation",
                .handler = [](SRunState& run) { OpenBufferOptWindow(run.pParent, run.pPrompts); }});
  registry.Add({.eId = C::BackupReservation, .eMenu = POINTS, .pszText = "Backup reservation...",
                .pszPrompt = "Gets the primary and backup reservation.", .eCondition = K::EnvelopePoints,
                .handler = [](SRunState& run) {
                  // The window keeps a reference to the network parameters and reads them at each
                  // button, so run.networkParams must outlive it.
                  RunBackupReservationWindow(run.pParent, run.envelopePoints, run.strBaseName, run.networkParams,
                                             run.pPrompts, run.envelopePointsInput);
                }});
}

// Both commands work from the loaded trace and the network parameters, and do not use the stored
// envelope points.
void RegisterInBetaMenu(CCommandRegistry& registry) {
  using C = ECommand;
  using K = ECondition;
  const EMenu IN_BETA = EMenu::InBeta;
  registry.Add({.eId = C::OptimiseReservationLB, .eMenu = IN_BETA, .pszText = "Optimise reservation using LB shaper",
                .pszPrompt = "Optimise reservation using LB shaper", .eCondition = K::TraceAndNetworkParams,
                .handler = [](SRunState& run) {
                  RunShaperOptWindow(run.pParent, run.trafficBar.Trace(), run.networkParams, run.pPrompts);
                }});
  registry.Add({.eId = C::ReduceTrafficForDelay, .eMenu = IN_BETA, .pszText = "Reduce traffic for delay",
                .pszPrompt = "Calculate the reduction in the traffic in order to obtain the desired delay",
                .eCondition = K::TraceAndNetworkParams,
                .handler = [](SRunState& run) {
                  OpenReduceForDelayWindow(run.pParent, run.trafficBar.Trace(), run.networkParams, run.pPrompts);
                }});
}

}  // namespace

// The handlers capture nothing, so registering needs no run state; it arrives as an argument when
// a command is run.
void RegisterEnvelopeCommands(CCommandRegistry& registry) {
  RegisterTrafficMenuTools(registry);
  RegisterEnvelopePointsMenu(registry);
  RegisterInBetaMenu(registry);
}

}  // namespace tarve
