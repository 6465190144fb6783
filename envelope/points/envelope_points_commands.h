// The main window's envelope commands, without a toolkit: "Generate Envelope Points...",
// "Read Envelope Points..." and "Generate Empiral envelope".
#pragma once

#include <functional>
#include <span>
#include <string>

#include "base/input_file.h"
#include "base/prompts.h"
#include "envelope/points/envelope_points.h"
#include "envelope/points/fast_envelope_points.h"
#include "traffic/trace.h"

namespace tarve {

// Runs the empirical envelope of the samples at interval d into envelope (N + 1 entries);
// false when the user cancelled. The workbench passes its progress window, tarve-cli the
// computation with a progress bar on the terminal.
using RunEnvelopeFn =
    std::function<bool(std::span<const double> samples, double d, std::span<double> envelope)>;

constexpr const char* VPD_FILTER = "Envelope points file (*.vpd)|*.vpd|All Files (*.*)|*.*||";

// Shown when a trace has fewer than two samples.
constexpr const char* TOO_SHORT_MESSAGE = "The trace has fewer than two samples: it has no envelope points";
// Shown when the hull has more vertices than a set can hold.
constexpr const char* TOO_MANY_POINTS_MESSAGE =
    "The envelope of this trace has more than 1000 points: they do not fit an envelope points set";

// "Generate Envelope Points...": logs "Calculating Envelope Points...", computes the envelope
// through runEnvelope and builds its points. On success ep becomes the new set (with the
// trace's peak and mean), strBaseName the trace's base name, and true is returned; the caller
// opens the window. A cancelled computation (logged as such), a trace of fewer than two
// samples and a hull that does not fit leave ep and strBaseName as they were.
//
// How the points are found: Definition steps through the empirical envelope; Fast takes the
// window searches of FastEnvelopePoints (a trace they refuse is refused with a message);
// Auto takes the searches for a trace of whole bits of at least AUTO_SEARCH_MIN_FRAMES
// samples, and when they refuse it steps through the envelope after one log line that says
// why; a shorter trace or one of fractional bits it steps through as Definition does.
enum class EPointsMethod { Definition, Fast, Auto };
constexpr uint32_t AUTO_SEARCH_MIN_FRAMES = 32768;
// Runs FastEnvelopePoints; the workbench passes its progress window, tarve-cli its terminal
// progress (empty: a plain call).
using RunFastPointsFn =
    std::function<SFastPointsResult(std::span<const double> samples, double d, CEnvelopePoints& ep)>;
bool GenerateEnvelopePoints(CPrompts& prompts, const CTrace& trace, const RunEnvelopeFn& runEnvelope,
                            CEnvelopePoints& ep, std::string& strBaseName,
                            EPointsMethod eMethod = EPointsMethod::Definition, const RunFastPointsFn& runFast = {});

// The log line of Auto when it steps through the envelope, and the message of a refused Fast.
constexpr const char* FALLBACK_LINE = "  Envelope computed step by step: %s";
constexpr const char* FAST_REFUSED_MESSAGE = "The fast envelope points cannot be used for this trace: %s";

// The base name of a .vpd path: the path up to and including the last dot of its file name
// ("/x/STAR2.vpd" gives "/x/STAR2."). A file name without a dot gives the whole path followed
// by a dot, so that outputs land next to the file ("/x.y/STAR2" gives "/x.y/STAR2.").
std::string EnvelopePointsBaseName(const std::string& strPath);

// "Read Envelope Points...": asks for a .vpd file and reads it into ep; on success
// strBaseName becomes its base name and *pInput, when given, the file read (PointsFileInput).
// A cancelled choice or a refused file leave all of them as they were (a refused file is
// reported with its reason).
bool ReadEnvelopePoints(CPrompts& prompts, CEnvelopePoints& ep, std::string& strBaseName,
                        SInputFile* pInput = nullptr);

// The question asked before an output replaces the envelope points file the points were read
// from.
constexpr const char* OVERWRITE_POINTS_QUESTION =
    "The file %s is the envelope points file that was read. Overwrite it?";

// An envelope points file as the input file of the envelope tools, with the question above.
SInputFile PointsFileInput(const std::string& strPath);

// "Generate Empiral envelope": the empirical envelope of the trace (N values) written to its
// mstrEnvPath in line or column format. Asks first when that path is the loaded trace file
// itself; a "No" writes and logs nothing, a cancelled computation writes nothing and logs
// the title line and that it was cancelled.
bool GenerateEmpiricalEnvelopeFile(CPrompts& prompts, const CTrace& trace, bool bLineFormat,
                                   const RunEnvelopeFn& runEnvelope);

}  // namespace tarve
