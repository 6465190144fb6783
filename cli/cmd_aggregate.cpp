// tarve-cli aggregate static|dynamic|shaped and synthetic sinusoid|shape: the composite and
// synthetic aggregation windows in batch, with the same log lines and .wrk files.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "aggregation/composite_aggregate_dlg.h"
#include "aggregation/synthetic_aggregate_dlg.h"
#include "base/chart_data.h"
#include "base/format.h"
#include "cli/command_kit.h"
#include "cli/option_rules.h"

namespace tarve::cli {
namespace {

// A whole number of either sign that fits 32 bits (an oversampling below -1 averages slots).
CLI::Option* SignedWholeNumber(CLI::Option* pOption) {
  // A transform may rewrite the argument text, and the option converts the text to its number only
  // afterwards. An empty result accepts the value; any other text is the error shown to the user.
  return pOption->transform(CLI::Validator(
      [](std::string& strValue) -> std::string {
        char* pszEnd = nullptr;
        // The value is read as a double, so spellings such as "1e3" or "-2.0" are accepted as long
        // as they denote a whole number. Every 32-bit integer is exact in a double, so nothing is
        // rounded.
        const double dValue = std::strtod(strValue.c_str(), &pszEnd);
        // The empty string needs its own test: strtod stops at its start, which is also its end,
        // so it would pass as 0. The end-pointer test refuses trailing text such as "5x", and
        // isfinite refuses the "inf" and "nan" that strtod also reads.
        if (strValue.empty() || pszEnd != strValue.c_str() + strValue.size() || !std::isfinite(dValue) ||
            dValue != std::floor(dValue) || dValue < -2147483648.0 || dValue > 2147483647.0)
          return "must be a whole number from -2147483648 to 2147483647, not " +
                 (strValue.size() <= 40 ? strValue : strValue.substr(0, 40) + "...");
        // Rewrites the text in plain digits, which the conversion to an integer can take: "1e3"
        // becomes "1000". Adding 0.0 turns a negative zero into a positive one, so "-0" becomes
        // "0".
        strValue = Format("%.0f", dValue + 0.0);
        return {};
      },
      ""));
}

// Writes the numbers of the chart to strPath; false, with the reason on stderr, when it fails.
bool WriteChartCsv(const std::string& strPath, const std::optional<SChart>& chart) {
  // The aggregate can be missing, in which case no file is opened and an existing one keeps its
  // contents. Flushing stdout first keeps the log lines ahead of the message when both streams go
  // to the same place.
  if (!chart) {
    std::fflush(stdout);
    std::fprintf(stderr, "--csv: there is no aggregate to plot\n");
    return false;
  }
  const std::string strCsv = ChartCsv(*chart);
  std::FILE* pFile = std::fopen(strPath.c_str(), "w");
  // Opening with "w" empties an existing file at once, so after a failed write the old numbers are
  // gone. A file that cannot be opened and a short write both leave bWritten false.
  bool bWritten = pFile != nullptr && std::fwrite(strCsv.data(), 1, strCsv.size(), pFile) == strCsv.size();
  // Buffered data may reach the disk only in fclose, so a full disk can show up here first. The
  // file is closed after a short write too, which keeps the handle from leaking.
  if (pFile != nullptr && std::fclose(pFile) != 0) bWritten = false;
  if (!bWritten) {
    std::fflush(stdout);
    std::fprintf(stderr, "File error writing %s\n", strPath.c_str());
  }
  return bWritten;
}

// Values of one aggregate command as parsed. They are kept apart from the window, which
// RunAggregate creates and fills anew for its run.
struct SAggregateOptions {
  std::string strKind;  // static, dynamic or shaped
  std::string strList;
  double dMeanDuration = 100.0;
  double dOffered = 0.0;
  double dTotal = 0.0;
  int32_t iOversampling = 0;
  std::string strShape;
  double dPeriod = 0.0;
  std::string strOut, strCsv;
};

// Loads the trace list, builds the chosen aggregate, then writes the .wrk file and, if asked, the
// CSV. The result is false as soon as loading or building fails, and also when a later step fails
// or an error box was shown.
bool RunAggregate(CCliPrompts& prompts, const SAggregateOptions& o) {
  CCompositeAggregateDlg dlg;
  // The window has separate fields for the dynamic and the shaped aggregate, while the command has
  // one option for both. Setting both pairs means the kind need not be looked at here.
  dlg.mdDynMeanDuration = dlg.mdShapedMeanDuration = o.dMeanDuration;
  dlg.mdOfferedBW = o.dOffered;
  dlg.mdTotalDuration = o.dTotal;
  dlg.miDynOversampling = dlg.miShapedOversampling = o.iOversampling;
  dlg.mdShapePeriod = o.dPeriod;
  if (!dlg.LoadListFile(prompts, o.strList)) {
    std::fflush(stdout);
    std::fprintf(stderr, "tarve-cli: The aggregate definition %s cannot be read\n", o.strList.c_str());
    return false;
  }
  bool bBuilt = false;
  if (o.strKind == "static") {
    bBuilt = dlg.OnStaticAggregate(prompts);
  } else if (o.strKind == "dynamic") {
    bBuilt = dlg.OnDynamicAggregate(prompts);
  } else {
    // This branch takes every kind other than static and dynamic, and relies on the check of KIND
    // to leave only "shaped". The shape must be read before the aggregate is built from it.
    if (!dlg.ReadShapeFile(prompts, o.strShape)) return false;
    bBuilt = dlg.OnShapedAggregate(prompts);
    if (!bBuilt && !prompts.HadError()) {
      // The window stays silent here; the command says why it did nothing.
      std::fflush(stdout);
      std::fprintf(stderr, "tarve-cli: The shaped aggregate needs a non-zero --mean-duration and --period\n");
    }
  }
  if (!bBuilt) return false;
  // File choosers take their answers from this queue in order, so the name must be queued before
  // OnGenerateFile asks for it. Nothing is queued or written when no aggregate was built.
  prompts.QueueFile(o.strOut);
  const bool bWritten = dlg.OnGenerateFile(prompts);
  // The CSV is attempted even if the .wrk file could not be written, as the two results are joined
  // only in the return. Without --csv this step counts as done.
  const bool bCsv = o.strCsv.empty() || WriteChartCsv(o.strCsv, dlg.AggregateChart());
  // HadError also fails the command when a step returned true but had put up an error box.
  return bWritten && bCsv && !prompts.HadError();
}

// Shared by the sinusoid and shape subcommands. Most options write straight into the window
// object, whose initial values are thus the defaults. The noise is held apart because its two
// bounds go to different fields for each subcommand.
struct SSyntheticOptions {
  CSyntheticAggregateDlg fields;
  std::vector<double> noise;
  std::string strShape;
  std::string strOut, strCsv;
};

// Builds the sinusoid or, with bShape, the shaped traffic, and then writes the files as
// RunAggregate does. It works on a copy of the window, so the parsed options stay as they were.
bool RunSynthetic(CCliPrompts& prompts, SSyntheticOptions& o, bool bShape) {
  CSyntheticAggregateDlg dlg = o.fields;
  bool bBuilt = false;
  if (bShape) {
    // An empty vector means --noise was not given, and the window's own bounds stay. Otherwise it
    // holds exactly two values, which the option's expected(2) ensures, so both indexes exist.
    if (!o.noise.empty()) {
      dlg.mdShapeNoiseU0 = o.noise[0];
      dlg.mdShapeNoiseU1 = o.noise[1];
    }
    if (!dlg.ReadShapeFile(prompts, o.strShape)) return false;
    bBuilt = dlg.OnGenerateShaped(prompts);
  } else {
    if (!o.noise.empty()) {
      dlg.mdNoiseU0 = o.noise[0];
      dlg.mdNoiseU1 = o.noise[1];
    }
    bBuilt = dlg.OnGenerateSinusoid(prompts);
  }
  if (!bBuilt) return false;
  prompts.QueueFile(o.strOut);
  const bool bWritten = dlg.OnGenerateFile(prompts);
  const bool bCsv = o.strCsv.empty() || WriteChartCsv(o.strCsv, dlg.AggregateChart());
  return bWritten && bCsv && !prompts.HadError();
}

constexpr const char* CSV_HELP =
    "Also write the numbers of the window's \"Plot\" (the aggregate's rate against time, its peak and mean) to "
    "this CSV file";

}  // namespace

void AddAggregateCommands(CLI::App& app, SRun& run) {
  // The options bind to members of this object by reference and are filled during parsing, after
  // this function has returned. The callback's copy of the shared pointer keeps the object alive
  // until then; run is captured by reference and must outlive the parse.
  auto pAggregate = std::make_shared<SAggregateOptions>();
  CLI::App* pCommand = app.add_subcommand(
      "aggregate",
      "\"Composite Traffic Aggregation\": build the static, dynamic or shaped aggregate of the traces of an "
      ".agd list and write it as a .wrk bandwidth trace");
  pCommand->footer(
      "static: N flows of each trace from its start for its duration (\"Static Aggregate\"). dynamic: flows of "
      "randomly chosen traces arriving so that --offered b/s is offered on average for --total seconds (\"Dynamic "
      "Aggregate\", seed 0). shaped: the same with the offered bandwidth of each --period seconds read from the "
      "--shape file (\"Shaped Aggregate\").");
  // RunAggregate treats whatever is not static or dynamic as shaped, so a kind added to this list
  // needs a branch there as well.
  pCommand->add_option("KIND", pAggregate->strKind, "static, dynamic or shaped")
      ->required()
      ->check(CLI::IsMember({"static", "dynamic", "shaped"}));
  pCommand->add_option("FILE", pAggregate->strList, "Aggregate definition file (.agd) with the traces")->required();
  FiniteNumber(pCommand->add_option("--mean-duration", pAggregate->dMeanDuration,
                                    "Mean holding time of a flow in s (\"Mean Duration (s)\", default 100)"));
  FiniteNumber(pCommand->add_option("--offered", pAggregate->dOffered,
                                    "Offered bandwidth in b/s of the dynamic aggregate (\"Offered BW (b/s)\")"));
  FiniteNumber(pCommand->add_option("--total", pAggregate->dTotal,
                                    "Length of the dynamic aggregate in s, cut to whole seconds (\"Total duration "
                                    "(s)\")"));
  SignedWholeNumber(pCommand->add_option("--oversampling", pAggregate->iOversampling,
                                         "Slots per 0.04 s sample when above 1, slots averaged in groups of "
                                         "-K when below -1 (\"Oversampling\", default 0)"));
  CLI::Option* pShape =
      pCommand->add_option("--shape", pAggregate->strShape, "Workload period file (.wsh) of the shaped aggregate");
  CLI::Option* pPeriod = FiniteNumber(
      pCommand->add_option("--period", pAggregate->dPeriod, "Period in s of each shape value (\"Shape Period (s)\")"));
  // Each option requires the other, so giving just one is a parse error. Giving neither passes
  // here, as static and dynamic need neither; the callback covers that case for shaped.
  pShape->needs(pPeriod);
  pPeriod->needs(pShape);
  pCommand->add_option("--out", pAggregate->strOut, "The .wrk file to write (\"Generate File\")")->required();
  pCommand->add_option("--csv", pAggregate->strCsv, CSV_HELP);
  pCommand->callback([&run, pAggregate] {
    // Testing --shape alone is enough, since --shape cannot come without --period. The throw
    // happens before Run, so no list is loaded and no file is touched.
    if (pAggregate->strKind == "shaped" && pAggregate->strShape.empty())
      throw CLI::ValidationError("--shape", "the shaped aggregate needs --shape FILE.wsh and --period S");
    Run(run, [&](CCliPrompts& prompts) { return RunAggregate(prompts, *pAggregate); });
  });

  auto pSynthetic = std::make_shared<SSyntheticOptions>();
  CLI::App* pSyntheticCommand = app.add_subcommand(
      "synthetic", "\"Synthetic Traffic Aggregation\": a sinusoid or a shape with uniform noise, as a .wrk trace");
  // Exactly one of the two subcommands must be given. They share the noise, the output names and
  // the window object, so they could not both run from one command line.
  pSyntheticCommand->require_subcommand(1);
  CSyntheticAggregateDlg& f = pSynthetic->fields;

  // With mean 10e6, amplitude 4e6, period 8 and phase 0, the sample at t = 4 has cos(pi) = -1 and
  // gives 6e6 b/s before noise.
  CLI::App* pSinusoid = pSyntheticCommand->add_subcommand(
      "sinusoid", "Amplitude x cos(2 pi t / period + phase) + mean plus noise, every --interval seconds (the "
                  "sinusoid's \"Generate\")");
  FiniteNumber(pSinusoid->add_option("--mean", f.mdMean, "Mean in b/s (\"Mean (b/s) :\")")->required());
  FiniteNumber(pSinusoid->add_option("--amplitude", f.mdAmplitude, "Amplitude in b/s (\"Amplitude (b/s) :\")")
                   ->required());
  FiniteNumber(pSinusoid->add_option("--period", f.mdPeriod, "Period in s (\"Period (s) :\")")->required());
  FiniteNumber(pSinusoid->add_option("--phase", f.mdPhase, "Phase in radians (\"Phase [0-2pi] :\", default 0)"));
  FiniteNumber(pSinusoid
                   ->add_option("--noise", pSynthetic->noise,
                                "Bounds U0 U1 in b/s of the uniform noise (\"White Noise bounds (b/s)\", default 0 0)")
                   ->expected(2));
  FiniteNumber(pSinusoid->add_option("--duration", f.mdDuration, "Length in s (\"Duration (s) :\")")->required());
  FiniteNumber(pSinusoid->add_option("--interval", f.mdTrafficPeriod,
                                     "Spacing of the samples in s (\"Traffic period (s) :\", default 0.04)"));
  pSinusoid->add_option("--out", pSynthetic->strOut, "The .wrk file to write (\"Generate File\")")->required();
  pSinusoid->add_option("--csv", pSynthetic->strCsv, CSV_HELP);
  pSinusoid->callback([&run, pSynthetic] {
    Run(run, [&](CCliPrompts& prompts) { return RunSynthetic(prompts, *pSynthetic, false); });
  });

  // A shape of 24 values with --oversampling 3 gives 72 samples, each value standing three times
  // in a row before noise is added.
  CLI::App* pShapeCommand = pSyntheticCommand->add_subcommand(
      "shape", "Each value of a .wsh shape repeated --oversampling times plus noise (the shape's \"Generate\")");
  pShapeCommand->add_option("FILE", pSynthetic->strShape, "Workload period file (.wsh)")->required();
  FiniteNumber(pShapeCommand->add_option("--period", f.mdShapePeriod, "Period in s of each shape value (\"Shape "
                                                                       "Period (s)\")")
                   ->required());
  WholeNumber(pShapeCommand->add_option("--oversampling", f.muOversampling,
                                        "Samples per shape value (\"Oversampling  :\", default 1)"));
  FiniteNumber(pShapeCommand
                   ->add_option("--noise", pSynthetic->noise,
                                "Bounds U0 U1 in b/s of the uniform noise added to the shape (default 0 0)")
                   ->expected(2));
  pShapeCommand->add_option("--out", pSynthetic->strOut, "The .wrk file to write (\"Generate File\")")->required();
  pShapeCommand->add_option("--csv", pSynthetic->strCsv, CSV_HELP);
  pShapeCommand->callback([&run, pSynthetic] {
    Run(run, [&](CCliPrompts& prompts) { return RunSynthetic(prompts, *pSynthetic, true); });
  });
}

}  // namespace tarve::cli
