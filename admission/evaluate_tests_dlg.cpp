#include "admission/evaluate_tests_dlg.h"

#include <optional>
#include <vector>

#include "admission/demand_curve.h"
#include "admission/edf_flow.h"
#include "admission/slack_curve.h"
#include "admission/wfq_schedulable.h"
#include "base/log.h"

namespace tarve {

namespace {

// The divisor of the shaping delay budget of "RC-EDF(STS)"; "RC-EDF(SHS)" divides by H.
constexpr uint32_t STS_DIVISOR = 1000;

const char* HeaderFormat(EEvaluateTest eTest) {
  switch (eTest) {
    case EEvaluateTest::GPS: return "WFQ Schedulability Test...";
    case EEvaluateTest::GPSShaper: return "WFQ(SH) Schedulability Test...";
    case EEvaluateTest::EDFExact: return "EDF Schedulability Test...";
    case EEvaluateTest::EDFHull: return "EDF(Concave Hull)Schedulability Test   Segments = %u...";  // with the count
    case EEvaluateTest::EDFFixedBurst: return "EDF(Fixed Burst)Schedulability Test   ...";
    case EEvaluateTest::RCEDFLB: return "EDF LB Schedulability Test...";
    case EEvaluateTest::RCEDFSTS: return "RCEDF(STS)Schedulability Test...";
    case EEvaluateTest::RCEDFSHS: return "RCEDF(SHS)Schedulability Test...";
  }
  return "";
}

// The loads as the GPS tests read them, with the workload's current reservations.
std::vector<SLoadReservation> Loads(const CWorkload& workload) {
  std::vector<SLoadReservation> loads;
  for (uint32_t j = 0; j < workload.muNumLoads; ++j) {
    const LoadEntry& load = workload.mLoads[j];
    loads.push_back({&workload.mLoadPoints[j], load.muN, load.mdDelay, load.muR, load.muB});
  }
  return loads;
}

bool IsGPS(EEvaluateTest eTest) { return eTest == EEvaluateTest::GPS || eTest == EEvaluateTest::GPSShaper; }

}  // namespace

const char* EvaluateTestLabel(EEvaluateTest eTest) {
  switch (eTest) {
    case EEvaluateTest::GPS: return "GPS";
    case EEvaluateTest::GPSShaper: return "GPS (SH)";
    case EEvaluateTest::EDFExact: return "EDF (Exact)";
    case EEvaluateTest::EDFHull: return "EDF (C. Hull)";
    case EEvaluateTest::EDFFixedBurst: return "EDF (Fixed Burst)";
    case EEvaluateTest::RCEDFLB: return "RC-EDF(LB)";
    case EEvaluateTest::RCEDFSTS: return "RC-EDF(STS)";
    case EEvaluateTest::RCEDFSHS: return "RC-EDF(SHS)";
  }
  return "";
}

bool CEvaluateTestsDlg::OnTest(EEvaluateTest eTest, CPrompts& prompts) {
  const bool bOK = RunTest(eTest, prompts);
  mbOK[static_cast<uint32_t>(eTest)] = bOK;
  return bOK;
}

bool CEvaluateTestsDlg::OnTestAll(CPrompts& prompts) {
  bool bAll = true;
  for (EEvaluateTest eTest : TEST_ALL_ORDER) bAll = OnTest(eTest, prompts) && bAll;
  return bAll;
}

std::optional<std::string> CEvaluateTestsDlg::Refusal(EEvaluateTest eTest) const {
  if (mpWorkload == nullptr) return NO_WORKLOAD_INFO_MESSAGE;
  // What a test needs besides the envelope points is checked before anything is logged.
  std::optional<std::string> missing;
  if (eTest == EEvaluateTest::EDFExact) missing = mpWorkload->MissingLoadData(ELoadData::EmpiricalEnvelope);
  if (eTest == EEvaluateTest::RCEDFSTS || eTest == EEvaluateTest::RCEDFSHS)
    missing = mpWorkload->MissingLoadData(ELoadData::Segments);
  if (missing) return missing;
  if (!IsGPS(eTest) && muHops == 0) return std::string(NO_HOPS_MESSAGE);
  if (eTest == EEvaluateTest::EDFHull && (muSegments == 0 || muSegments >= MAX_ENVELOPE_POINTS))
    return std::string(HULL_SEGMENTS_MESSAGE);
  return std::nullopt;
}

bool CEvaluateTestsDlg::RunTest(EEvaluateTest eTest, CPrompts& prompts) {
  if (const std::optional<std::string> refusal = Refusal(eTest)) {
    prompts.MessageBox(*refusal, EIcon::Error);
    return false;
  }
  if (eTest == EEvaluateTest::EDFHull)
    LogMessage("EDF(Concave Hull)Schedulability Test   Segments = %u...", muSegments);
  else
    LogLine(HeaderFormat(eTest));

  bool bOK = false;
  switch (eTest) {
    case EEvaluateTest::GPS: {
      std::vector<SLoadReservation> loads = Loads(*mpWorkload);
      const SEvaluationLink link{muHops, muM, muMTU, muBW};
      SPathTerms terms;
      SReservationTotals totals;
      bOK = WFQSchedulable(loads, link, prompts, terms, totals);
      mdCtot = terms.dCtot;
      mdDtot = terms.dDtot;
      // Without hop terms nothing was computed and the workload keeps its reservations.
      if (muM != 0 && muBW != 0 && muMTU != 0) {
        for (uint32_t j = 0; j < loads.size(); ++j) {
          mpWorkload->mLoads[j].muR = loads[j].uR;
          mpWorkload->mLoads[j].muB = loads[j].uB;
        }
        mpWorkload->SetReservationTotals(totals.uR, totals.uB);
      }
      break;
    }
    case EEvaluateTest::GPSShaper: {
      std::vector<SLoadReservation> loads = Loads(*mpWorkload);
      SPathTerms terms;
      bOK = WFQShaperSchedulable(loads, SEvaluationLink{muHops, muM, muMTU, muBW}, prompts, terms);
      mdCtot = terms.dCtot;
      mdDtot = terms.dDtot;
      break;
    }
    case EEvaluateTest::EDFExact:
      bOK = EDFExact();
      break;
    case EEvaluateTest::RCEDFLB:
      // Its envelopes are the reservations: without them there is nothing to decide on.
      bOK = ComputeReservations(prompts) && EnvelopeFlows(eTest);
      break;
    case EEvaluateTest::EDFFixedBurst:
      ComputeReservations(prompts);
      bOK = EnvelopeFlows(eTest);
      break;
    case EEvaluateTest::EDFHull:
    case EEvaluateTest::RCEDFSTS:
    case EEvaluateTest::RCEDFSHS:
      ComputeReservations(prompts);
      bOK = SlackCurveFlows(eTest);
      break;
  }

  if (eTest == EEvaluateTest::EDFExact) LogMessage("Number of nodes %u", muHops);
  LogTable(eTest != EEvaluateTest::EDFExact);
  LogMessage("Test %s", bOK ? "OK" : "FAIL");
  return bOK;
}

bool CEvaluateTestsDlg::ComputeReservations(CPrompts& prompts) {
  const SEvaluationLink link{muHops, muM, muMTU, muBW};
  const std::optional<SPathTerms> terms = HopErrorTerms(link, prompts);
  mdCtot = terms ? terms->dCtot : 0.0;
  mdDtot = terms ? terms->dDtot : 0.0;
  if (!terms) return false;
  std::vector<SLoadReservation> loads = Loads(*mpWorkload);
  SReservationTotals totals;
  const bool bOK = LoadReservations(loads, *terms, muM, totals, prompts);
  for (uint32_t j = 0; j < loads.size(); ++j) {
    mpWorkload->mLoads[j].muR = loads[j].uR;
    mpWorkload->mLoads[j].muB = loads[j].uB;
  }
  mpWorkload->SetReservationTotals(totals.uR, totals.uB);
  return bOK;
}

bool CEvaluateTestsDlg::EDFExact() const {
  std::vector<SEdfFlow> flows;
  for (uint32_t j = 0; j < mpWorkload->muNumLoads; ++j) {
    SEdfFlow flow;
    flow.mSamples = std::span<const double>(mpWorkload->mpEnvSamples[j].data(), mpWorkload->muEnvCount[j]);
    flow.mdD = mpWorkload->mLoads[j].mdDelay / static_cast<double>(muHops);
    flows.insert(flows.end(), mpWorkload->mLoads[j].muN, flow);
  }
  return EDFExactSchedulable(flows, EDF_SAMPLE_STEP, muBW, muM);
}

bool CEvaluateTestsDlg::EnvelopeFlows(EEvaluateTest eTest) const {
  std::vector<SEdfFlow> flows;
  for (uint32_t j = 0; j < mpWorkload->muNumLoads; ++j) {
    const LoadEntry& load = mpWorkload->mLoads[j];
    if (load.muN == 0) continue;
    SEdfFlow flow;
    if (eTest == EEvaluateTest::RCEDFLB) {
      flow.mdRho = {static_cast<double>(load.muPeak), static_cast<double>(load.muR)};
      flow.mdSigma = {0.0, static_cast<double>(load.muB)};
      flow.muNumSeg = 2;
    } else {
      FixedBurstFlowEnvelope(mpWorkload->mLoadPoints[j], muM, flow);
    }
    flow.mdD = load.mdDelay / static_cast<double>(muHops);
    flows.insert(flows.end(), load.muN, flow);
  }
  return EDFEnvelopeSchedulable(flows, EDF_SAMPLE_STEP, muBW, muM, SLACK_HORIZON);
}

bool CEvaluateTestsDlg::SlackCurveFlows(EEvaluateTest eTest) const {
  CSlackCurve curve;
  bool bOK = true;
  for (uint32_t j = 0; j < mpWorkload->muNumLoads && bOK; ++j) {
    const LoadEntry& load = mpWorkload->mLoads[j];
    if (load.muN == 0) continue;
    SEdfFlow flow;
    uint32_t uM = muM;
    if (eTest == EEvaluateTest::EDFHull) {
      HullFlowEnvelope(mpWorkload->mLoadPoints[j], muSegments, flow);
      flow.mdD = load.mdDelay / static_cast<double>(muHops);
    } else {
      const uint32_t uCount = mpWorkload->muSegCount[j];
      flow.mdRho.assign(mpWorkload->mpSegRho[j].begin(), mpWorkload->mpSegRho[j].begin() + uCount);
      flow.mdSigma.assign(mpWorkload->mpSegSigma[j].begin(), mpWorkload->mpSegSigma[j].begin() + uCount);
      flow.muNumSeg = uCount;
      const double dShaping =
          ShapeEnvelope(flow, load.mdDelay, eTest == EEvaluateTest::RCEDFSTS ? STS_DIVISOR : muHops);
      flow.mdD = (load.mdDelay - dShaping) / static_cast<double>(muHops);
      uM = 0;  // the shaped flows are admitted without the packet term
    }
    for (uint32_t i = 0; i < load.muN && bOK; ++i) bOK = RCEDFAdmit(curve, flow, muBW, uM, SLACK_HORIZON);
  }
  SlackClear(curve);
  return bOK;
}

void CEvaluateTestsDlg::LogTable(bool bReservations) const {
  if (bReservations) {
    LogLine("      Traffic name  |  N | sigma(bits)|  rho=R(bps)|   Peak(bps)");
    LogLine("--------------------|----|------------|------------|------------");
  } else {
    LogLine("      Traffic name  |  N |   Peak(bps)");
    LogLine("--------------------|----|------------");
  }
  for (uint32_t j = 0; j < mpWorkload->muNumLoads; ++j) {
    const LoadEntry& load = mpWorkload->mLoads[j];
    if (load.muN == 0) continue;
    if (bReservations)
      LogMessage("%20s %4u %12u %12u %12u ", load.msName.c_str(), load.muN, load.muB, load.muR, load.muPeak);
    else
      LogMessage("%20s %4u %12u ", load.msName.c_str(), load.muN, load.muPeak);
  }
}

}  // namespace tarve
