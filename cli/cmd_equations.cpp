// tarve-cli equations: the IntServ and DiffServ equation windows in batch.
#include <memory>
#include <optional>
#include <string>

#include "base/format.h"
#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/network_options.h"
#include "cli/option_rules.h"
#include "equations/diffserv_eq_dlg.h"
#include "equations/intserv_eq_dlg.h"

namespace tarve::cli {
namespace {

// A number as a field shows it, so that the window's logic reads back the same value.
std::string FieldOf(double dValue) { return Format("%.17g", dValue); }

struct SIntServOptions {
  double dSigma = 0.0, dRho = 0.0, dPeak = 0.0;
  std::optional<double> delay, rate;
  std::string strEquation = "both";
  SNetworkOptions network;
};

struct SDiffServOptions {
  std::optional<double> delay;
  std::optional<uint32_t> rate, buffer;
  SNetworkOptions network;
};

void RunIntServ(const SIntServOptions& options, SRun& run) {
  if (!options.delay && !options.rate) throw CLI::RequiredError("--delay or --rate");
  const SNetworkPath params = NetworkParameters(options.network);
  CIntServEqDlg dlg(params);
  dlg.mFields.strSigma = FieldOf(options.dSigma);
  dlg.mFields.strRho = FieldOf(options.dRho);
  dlg.mFields.strPeak = FieldOf(options.dPeak);
  dlg.mFields.strD = FieldOf(options.delay.value_or(0.0));
  dlg.mFields.strR = FieldOf(options.rate.value_or(0.0));
  const bool bIetf = options.strEquation != "pg", bPg = options.strEquation != "ietf";
  CCliPrompts prompts;
  // Both buttons ask for the same inputs: after "More data needed" the second one is not
  // pressed, while a first equation without solution still lets the second one answer.
  auto missingData = [&prompts] {
    for (const std::string& strText : prompts.Messages())
      if (strText == "More data needed") return true;
    return false;
  };
  if (options.delay) {
    if (bIetf) dlg.OnIetfRate(prompts);
    if (bPg && !missingData()) dlg.OnPgRate(prompts);
  } else {
    if (bIetf) dlg.OnIetfDelay(prompts);
    if (bPg && !missingData()) dlg.OnPgDelay(prompts);
  }
  // Any warning (missing data, no solution) means a result is missing.
  run.iStatus = prompts.HadError() ? 1 : 0;
}

void RunDiffServ(const SDiffServOptions& options, SRun& run) {
  const SNetworkPath params = NetworkParameters(options.network);
  CDiffServEqDlg dlg(params);
  dlg.mFields.strB = Format("%u", options.buffer.value_or(0));
  dlg.mFields.strR = Format("%u", options.rate.value_or(0));
  dlg.mFields.strD = FieldOf(options.delay.value_or(0.0));
  CCliPrompts prompts;
  dlg.OnRecalculate(prompts);
  // Any message ("More data needed", "Please, at least one parameter must be 0") means
  // nothing was computed.
  run.iStatus = prompts.Records().empty() ? 0 : 1;
}

}  // namespace

void AddEquationsCommands(CLI::App& app, SRun& run) {
  CLI::App* pEquations =
      app.add_subcommand("equations", "The IntServ and DiffServ delay and reservation equations");
  pEquations->require_subcommand(1);

  auto pIntServ = std::make_shared<SIntServOptions>();
  CLI::App* pInt = pEquations->add_subcommand(
      "intserv",
      "\"IntServ Reservation equations\": the reservation for a delay (--delay) or the delay for a "
      "reservation (--rate), by the IETF Guaranteed Service and the Parekh-Gallager bounds");
  FiniteNumber(pInt->add_option("--sigma", pIntServ->dSigma, "Sigma, the bucket depth b (bits)")->required());
  FiniteNumber(pInt->add_option("--rho", pIntServ->dRho, "Rho, the token rate r (b/s); not 0")->required());
  FiniteNumber(pInt->add_option("--peak", pIntServ->dPeak, "Peak rate p (b/s); not 0")->required());
  auto* pDelay = FiniteNumber(pInt->add_option("--delay", pIntServ->delay, "Delay D (s): gives the reservation R"));
  auto* pRate = FiniteNumber(pInt->add_option("--rate", pIntServ->rate, "Reservation R (b/s): gives the delay"));
  pDelay->excludes(pRate);
  pInt->add_option("--equation", pIntServ->strEquation,
                   "ietf, pg or both (the IETF button, then the Parekh/Gallager one)")
      ->check(CLI::IsMember({"ietf", "pg", "both"}))
      ->default_val("both");
  AddNetworkOptions(pInt, pIntServ->network);
  pInt->footer("Ctot, Dtot and M come from the network parameters (--settings, or override them).\n");
  pInt->callback([&run, pIntServ] { RunIntServ(*pIntServ, run); });

  auto pDiffServ = std::make_shared<SDiffServOptions>();
  CLI::App* pDiff = pEquations->add_subcommand(
      "diffserv",
      "\"DiffServ Delay Equation\": D = hops x B / R + Etot, solved for the one of --rate, --buffer and "
      "--delay that is not given");
  // R and B are whole numbers in the window; every number is read by the same rules as in
  // "equations intserv" ("1e6" is 1000000).
  WholeNumber(pDiff->add_option("--rate", pDiffServ->rate, "Reservation R (b/s)"));
  WholeNumber(pDiff->add_option("--buffer", pDiffServ->buffer, "Burst B (bits)"));
  FiniteNumber(pDiff->add_option("--delay", pDiffServ->delay, "Delay D (s)"));
  AddNetworkOptions(pDiff, pDiffServ->network);
  pDiff->footer("Give two of --rate, --buffer and --delay. Etot and hops come from the network parameters.\n");
  pDiff->callback([&run, pDiffServ] { RunDiffServ(*pDiffServ, run); });
}

}  // namespace tarve::cli
