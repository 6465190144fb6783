// The three files of a workload load made from a trace: BASE.VPD (its envelope points),
// BASE.env (its empirical envelope, one value in bits per 0.04 s window length k = 0, 1, ...)
// and BASE.tse (a piecewise linear envelope of a few segments, "sigma rho" per line, steepest
// first, from the segment reduction of the envelope points).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/prompts.h"
#include "envelope/points/envelope_points_commands.h"
#include "traffic/trace.h"
#include "traffic/traffic_load_dlg.h"

namespace tarve {

constexpr uint32_t DEFAULT_LOAD_SEGMENTS = 4;

// Shown when the trace is not sampled every 0.04 s, the step of the .env files.
constexpr const char* LOAD_STEP_MESSAGE =
    "A load is prepared from a trace of 25 samples per second: its .env samples are 0.04 s apart";
// Shown when an output would replace the trace itself.
constexpr const char* LOAD_OVERWRITES_TRACE_MESSAGE = "The file %s is the trace being read: choose another base name";

// The base name a load takes from its trace by default: the trace path without the extension
// of its file name ("data/news.wrt" gives "data/news").
std::string DefaultLoadBase(const std::string& strTracePath);

// Computes the envelope through runEnvelope and writes the three files, logging the block
// "Preparing load BASE..." with the count of points and segments and each file written. A
// set of n points gives min(uSegments, n - 1) segments (uSegments >= 1). False, with the
// reason shown, when the trace is refused, the computation is cancelled or a file cannot be
// written.
bool PrepareLoad(CPrompts& prompts, const CTrace& trace, const std::string& strBase, uint32_t uSegments,
                 const RunEnvelopeFn& runEnvelope);

class CWorkload;

// "Prepare Load...": asks for a trace and confirms its load as "Read Traffic" does (confirm),
// writes its three files next to it (the trace path without its extension as BASE) and adds
// the load to the workload with the window's "Nº" and "Delay (s)". False when the choice is
// cancelled, the trace or its load files are refused, or the load cannot be added.
bool PrepareAndAddLoad(CPrompts& prompts, CWorkload& workload, const std::function<bool(CTrafficLoadDlg&)>& confirm,
                       uint32_t uSegments, const RunEnvelopeFn& runEnvelope);

}  // namespace tarve
