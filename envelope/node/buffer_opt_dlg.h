// "Buffer optimisation in the nodes": the window's logic. Five traffic types (envelope
// points, flow count), the node's own parameters, the two allocation methods at one capacity
// or over a range of capacities (the file "BufferOpt.obn"), and the simulation of the
// multiplexed traces.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/prompts.h"
#include "envelope/node/buffer_opt.h"
#include "envelope/points/envelope_points.h"
#include "traffic/trace_files.h"

namespace tarve {

constexpr size_t BUFFER_TYPES = 5;
constexpr double BUFFER_SIMULATION_INTERVAL = 0.04;  // s, the traces' fixed interval
constexpr const char* BUFFER_OPT_FILE = "BufferOpt.obn";
// The most flows the node carries in all: the allocation and the simulation keep one entry per
// flow.
constexpr uint32_t MAX_BUFFER_FLOWS = 100000;
// The most nodes of the path: the error terms add one hop at a time.
constexpr uint32_t MAX_BUFFER_NODES = 10000;
// The most runs of the buffer simulation, and the most samples its last run may span (run r
// starts flow i 5 x r x i samples after flow 0; the run's totals are held per sample).
constexpr uint32_t MAX_BUFFER_ITERATIONS = 1000;
constexpr uint64_t MAX_SIMULATION_SPAN = 20000000;
constexpr const char* BUFFER_VPD_FILTER = "Envelope points file (*.vpd)|*.vpd|All Files (*.*)|*.*||";

class CBufferOptDlg {
 public:
  CBufferOptDlg();

  // Traffic information, one entry per type.
  std::array<std::string, BUFFER_TYPES> mstrPath;  // the .vpd path (relative to the working folder or full)
  std::array<CEnvelopePoints, BUFFER_TYPES> mEnvelopePoints{};
  std::array<bool, BUFFER_TYPES> mbHavePoints{};
  std::array<uint32_t, BUFFER_TYPES> muN{5, 5, 5, 0, 0};
  std::array<uint32_t, BUFFER_TYPES> muSigma{}, muR{}, muPeak{};
  std::array<double, BUFFER_TYPES> mdTon{};
  // The "Total :" row, summed in 64 bits: many flows together exceed 32 bits.
  uint64_t muTotalSigma = 0, muTotalR = 0, muTotalPeak = 0;

  // Node parameters.
  uint32_t muLinkBandwidth = 10000000, muMTU = 10000, muM = 10000, muNodes = 1;
  double mdCtot = 0.0, mdDtot = 0.0;

  // Optimisation.
  double mdD = 0.0;
  uint32_t muC = 0;
  uint64_t muEP = 0, muPresti = 0;
  uint32_t muC0 = 0, muC1 = 0, muIncC = 0;
  bool mbLineFormat = false, mbRecalculate = false, mbIncludeSimulation = false;

  // Simulation.
  uint32_t muIterations = 10;
  double mdMax = 0.0, mdMean = 0.0;

  // The folder of "BufferOpt.obn"; empty for the working folder.
  std::string mstrFolder;
  // Called now and then during long work (after each simulated run and each capacity of the
  // file) so that a window can repaint and show progress; the text says where the work is.
  std::function<void(const std::string&)> mfnProgress;

  // The name shown in "Traffic Name": the file name without folders.
  std::string DisplayName(size_t uType) const;
  std::string FilePath() const;

  // At opening: reads the five types from their (default) names.
  void ReadAllTypes(CPrompts& prompts);
  // "Load": clears the name, asks for a file; false when cancelled.
  bool OnLoad(size_t uType, CPrompts& prompts);
  // Reads one type's .vpd from mstrPath; on failure the previous points stay.
  bool ReadType(size_t uType, CPrompts& prompts);

  void OnCalculateCtotDtot(CPrompts& prompts);
  bool OnCalculate(CPrompts& prompts);
  bool OnOptimise(CPrompts& prompts);
  bool OnGenerateFile(CPrompts& prompts);
  bool OnSimulate(CPrompts& prompts);

 private:
  bool ComputeErrorTerms(CPrompts& prompts, uint32_t uBandwidth);
  bool CalculateReservations(CPrompts& prompts);
  bool ReserveTypes(CPrompts& prompts);
  bool CheckCapacity(CPrompts& prompts, uint32_t uC) const;
  bool CheckFlows(CPrompts& prompts) const;
  bool CheckSimulation(CPrompts& prompts) const;
  bool ReadTraces(CPrompts& prompts);
  uint64_t AllocateEP(uint32_t uC);
  uint64_t AllocatePresti(uint32_t uC) const;
  SNodeBuffer Simulate(const std::vector<double>& rates);
  std::string TypesTable(bool bFile) const;

  bool mbHaveReservations = false;
  std::vector<SBufferFlow> mFlows;
  std::vector<SampleArrayPtr> mTraces;  // one slot per flow
  std::vector<uint32_t> muTraceCounts;
};

}  // namespace tarve
