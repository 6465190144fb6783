// The frame of every tarve-cli command: read the input (a trace or an envelope points file),
// build the network path when the command computes on one, run the command's body and turn
// what it returns into the exit status. A body gets the prompts first, then the inputs, then
// the path, and returns true when it did what was asked:
//
//   RunOnTrace(run, options.trace, options.network,
//              [&](CCliPrompts& prompts, const TracePtr& pTrace, const auto& path) { ... });
//
// A refused input ends the command with status 1 before the body runs (its message already
// on stderr); a settings file that cannot be used ends it as NetworkParameters says.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <utility>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/network_options.h"
#include "envelope/points/envelope_points_commands.h"
#include "envelope/points/envelope_points.h"

namespace tarve::cli {

// Runs body(prompts) with fresh prompts: status 0 when it returns true, 1 otherwise.
template <class Body>
void Run(SRun& run, Body&& body) {
  CCliPrompts prompts;
  run.iStatus = body(prompts) ? 0 : 1;
}

// The body with the path of the network options as its last argument, built only when the
// body is reached (a refused input is reported first, as the windows' order has it).
template <class Body>
auto WithPath(const SNetworkOptions& network, Body& body) {
  return [&network, &body](CCliPrompts& prompts, const auto&... inputs) {
    const auto path = NetworkParameters(network);
    return body(prompts, inputs..., path);
  };
}

// body(prompts, path).
template <class Body>
void RunWithPath(SRun& run, const SNetworkOptions& network, Body&& body) {
  Run(run, WithPath(network, body));
}

// body(prompts, pTrace), the trace loaded as LoadTrace does.
template <class Body>
void RunOnTrace(SRun& run, const STraceOptions& trace, Body&& body) {
  Run(run, [&](CCliPrompts& prompts) {
    const TracePtr pTrace = LoadTrace(trace, prompts);
    return pTrace && body(prompts, pTrace);
  });
}

// body(prompts, pTrace, path).
template <class Body>
void RunOnTrace(SRun& run, const STraceOptions& trace, const SNetworkOptions& network, Body&& body) {
  RunOnTrace(run, trace, WithPath(network, body));
}

// body(prompts, ep, strBase), the points read as "Read Envelope Points..." reads them.
template <class Body>
void RunOnPoints(SRun& run, const std::string& strFile, Body&& body) {
  Run(run, [&](CCliPrompts& prompts) {
    CEnvelopePoints ep;
    const std::string strBase = EnvelopePointsBaseName(strFile);
    return ReadPoints(prompts, strFile, ep, EPointsLog::AsReadCommand) && body(prompts, std::as_const(ep), strBase);
  });
}

// body(prompts, ep, strBase, path).
template <class Body>
void RunOnPoints(SRun& run, const std::string& strFile, const SNetworkOptions& network, Body&& body) {
  RunOnPoints(run, strFile, WithPath(network, body));
}

// body(prompts, ep, strBase), the points read without a log line, as the tools that take the
// file's name in their own window do; strBase is the file's base name.
template <class Body>
void RunOnPointsFile(SRun& run, const std::string& strFile, Body&& body) {
  Run(run, [&](CCliPrompts& prompts) {
    CEnvelopePoints ep;
    const std::string strBase = EnvelopePointsBaseName(strFile);
    return ReadPoints(prompts, strFile, ep) && body(prompts, std::as_const(ep), strBase);
  });
}

// body(prompts, ep, strBase, path).
template <class Body>
void RunOnPointsFile(SRun& run, const std::string& strFile, const SNetworkOptions& network, Body&& body) {
  RunOnPointsFile(run, strFile, WithPath(network, body));
}

// An old spelling of pOption kept for scripts: it writes the same value, stands in for
// pOption where that one is required, cannot be given together with it and is not listed by
// --help. The caller gives it pOption's rule, so that a refusal names the spelling typed.
template <class T>
CLI::Option* HiddenAlias(CLI::App* pCommand, CLI::Option* pOption, const std::string& strName, T& value) {
  // The options of a group without a name appear in no section of --help.
  CLI::Option_group* pHidden = pCommand->add_option_group("");
  return pHidden->add_option_function<T>(strName, [pOption, strName, &value](const T& given) {
    if (pOption->count() > 0) throw CLI::ExcludesError(strName, pOption->get_name());
    value = given;
    pOption->required(false);
  });
}

}  // namespace tarve::cli
