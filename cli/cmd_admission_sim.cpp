// tarve-cli admission-sim: "Simulate" of the admission test simulation on a workload read
// as "Load List" reads it, with the window's initial values unless given; the log lines on
// stdout, the message boxes on stderr. The points of a sweep are independent runs: --jobs
// runs them side by side with the lines of a sequential run, --points runs a range of them
// and admission-merge joins the outputs of such ranges into the lines of the whole sweep.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "admission/admission_sim_dlg.h"
#include "admission/workload.h"
#include "base/chart_data.h"
#include "cli/command_kit.h"
#include "cli/option_rules.h"

namespace tarve::cli {

namespace {

const std::map<std::string, ESimTest>& SimTestNames() {
  static const std::map<std::string, ESimTest> names = {
      {"edf-exact", ESimTest::EDFExact}, {"edf-fixed", ESimTest::EDFFixedBurst}, {"edf-hull", ESimTest::EDFHull},
      {"gps", ESimTest::GPS},            {"gps-sh", ESimTest::GPSShaper},        {"rc-edf-sts", ESimTest::RCEDFSTS},
      {"rc-edf-shs", ESimTest::RCEDFSHS}, {"rc-edf-lb", ESimTest::RCEDFLB}};
  return names;
}

// The tests from the costliest decision to the cheapest, as measured on the sample workload
// (its TEST TI. row): the order in which their tasks start.
int CostRank(char cCode) {
  static const std::string ORDER = "EHCTLFGSPM";
  const size_t uAt = ORDER.find(cCode);
  return uAt == std::string::npos ? static_cast<int>(ORDER.size()) : static_cast<int>(uAt);
}

// Runs every planned point at once on up to uJobs threads and hands the results out in
// order. The tests of a point decide independently on the same draws, so each test column of
// each point is a task of its own, on a test set of its own; a point that writes the flows
// trace runs whole, as the trace lines show every test's verdict.
class CParallelSimRunner : public CSimRunner {
 public:
  explicit CParallelSimRunner(uint32_t uJobs) : muJobs(std::max(1u, uJobs)) {}

  void Plan(const std::vector<AdmissionSimParameters>& points, const SimTestChoice& choice) override {
    // The set the choice gives, once: its column count and each column's test for the order.
    const CAdmissionTestSet order(choice);
    const size_t uColumns = order.Count();
    struct STask {
      size_t uPoint;
      int iColumn;  // -1: every column
    };
    // The costly tasks first, so that none of them starts last: the demand and slack-curve
    // tests cost most, the rate tests least, and a point's cost grows with its load and its
    // hop count, which grow along the sweep.
    std::vector<STask> tasks;
    for (size_t p = points.size(); p-- > 0;) {
      if (points[p].bTrace || muJobs == 1) {
        tasks.push_back({p, -1});
      } else {
        for (size_t c = 0; c < uColumns; ++c) tasks.push_back({p, static_cast<int>(c)});
      }
    }
    const auto cost = [&order](const STask& task) {
      return task.iColumn < 0 ? 0 : CostRank(order.Test(static_cast<size_t>(task.iColumn)).GetCode());
    };
    std::stable_sort(tasks.begin(), tasks.end(),
                     [&cost](const STask& a, const STask& b) { return cost(a) < cost(b); });
    std::vector<SSimPointOutcome> done(tasks.size());
    std::atomic<size_t> uNext{0};
    const auto work = [&] {
      for (size_t i = uNext++; i < tasks.size(); i = uNext++) {
        const STask& task = tasks[i];
        if (task.iColumn < 0) {
          CAdmissionTestSet tests(choice);
          done[i] = CDirectSimRunner().Run(static_cast<uint32_t>(task.uPoint), points[task.uPoint], tests);
        } else {
          CAdmissionTestSet tests(choice, static_cast<size_t>(task.iColumn));
          done[i] = CDirectSimRunner().Run(static_cast<uint32_t>(task.uPoint), points[task.uPoint], tests);
        }
      }
    };
    {
      const size_t uThreads = std::min<size_t>(muJobs, tasks.size());
      std::vector<std::jthread> threads;
      for (size_t t = 1; t < uThreads; ++t) threads.emplace_back(work);
      work();
    }
    // The columns of each point, in order, into one outcome; a failed column fails the point.
    // The tasks started out of column order: take them back in point and column order.
    std::vector<size_t> byColumn(tasks.size());
    for (size_t i = 0; i < byColumn.size(); ++i) byColumn[i] = i;
    std::sort(byColumn.begin(), byColumn.end(), [&tasks](size_t a, size_t b) {
      return std::pair(tasks[a].uPoint, tasks[a].iColumn) < std::pair(tasks[b].uPoint, tasks[b].iColumn);
    });
    mOutcomes.assign(points.size(), {});
    for (size_t i : byColumn) {
      SSimPointOutcome& point = mOutcomes[tasks[i].uPoint];
      const SSimPointOutcome& part = done[i];
      if (tasks[i].iColumn < 0) {
        point = part;
        continue;
      }
      if (part.eEnd != ESimRunEnd::Finished) {
        if (point.eEnd == ESimRunEnd::Finished) point = part;
        continue;
      }
      if (point.eEnd != ESimRunEnd::Finished) continue;
      const auto append = [](std::vector<double>& to, const std::vector<double>& from) {
        to.insert(to.end(), from.begin(), from.end());
      };
      append(point.result.failRatio, part.result.failRatio);
      append(point.result.meanUtil, part.result.meanUtil);
      append(point.result.meanBW, part.result.meanBW);
      append(point.result.peakBW, part.result.peakBW);
      append(point.result.testTime, part.result.testTime);
    }
  }

  SSimPointOutcome Run(uint32_t uIndex, const AdmissionSimParameters&, CAdmissionTestSet&) override {
    return mOutcomes.at(uIndex);
  }

 private:
  uint32_t muJobs;
  std::vector<SSimPointOutcome> mOutcomes;
};

struct SSimOptions {
  std::string strFile;
  uint32_t uLoadValue = 0;
  CAdmissionSimDlg fields;  // the window's initial values, changed by the options
  std::vector<double> delay;
  std::vector<uint32_t> hopsDist;
  std::vector<std::string> tests;
  std::vector<std::string> sweep;
  std::string strPoints;
  std::string strCsv;
  uint32_t uJobs = std::max(1u, std::thread::hardware_concurrency());
};

std::vector<std::string> ReadLines(const std::string& strPath, bool& bOk) {
  std::vector<std::string> lines;
  std::ifstream in(strPath, std::ios::binary);
  bOk = static_cast<bool>(in);
  std::string strLine;
  while (std::getline(in, strLine)) {
    if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
    lines.push_back(strLine);
  }
  return lines;
}

}  // namespace

void AddAdmissionSimCommands(CLI::App& app, SRun& run) {
  auto pOptions = std::make_shared<SSimOptions>();
  CLI::App* pCommand = app.add_subcommand(
      "admission-sim", "The admission test simulation (\"Admission test simulation...\", \"Simulate\")");
  pCommand->footer(
      "The workload is read as \"Load List\" reads a .wde file. Flows arrive as a Poisson process of the offered "
      "load, stay for an exponential time of the given mean and ask for a uniform delay; every test decides each "
      "arrival. Prints the log lines of \"Simulate\"; message boxes go to stderr. The TEST TI. cells are wall-clock "
      "measurements; every other cell repeats exactly, whatever --jobs.");
  pCommand->add_option("FILE", pOptions->strFile, "Workload definition file (.wde)")->required();
  CAdmissionSimDlg& f = pOptions->fields;
  NumberAtLeast(pCommand->add_option("--load", f.mdLoad, "Offered load in Erlangs, \"Load :\" (default 100)"), 0.0);
  WholeNumber(pCommand->add_option("--flows", f.muFlows, "Flow arrivals offered per run, \"Flows:\" (default 10000)"));
  FiniteNumber(pCommand->add_option("--delay", pOptions->delay, "Delay range LO HI in s (default 0.1 1.5)")
                   ->expected(2));
  NumberAtLeast(pCommand->add_option("--duration", f.mdDuration, "Mean holding time of a flow, s (default 100)"), 0.0);
  CLI::Option* pHops = WholeNumber(pCommand->add_option("--hops", f.muHops, "Fixed hop count (default 1)"), 1);
  CLI::Option* pHopsDist =
      WholeNumber(pCommand->add_option("--hops-dist", pOptions->hopsDist,
                                       "Hop count of each flow uniform over LO HI, both included (\"Hops dist. :\")")
                      ->expected(2),
                  1);
  pHops->excludes(pHopsDist);
  pCommand
      ->add_option("--tests", pOptions->tests,
                   "Tests to run, comma-separated: edf-exact, edf-fixed, edf-hull, gps, gps-sh, rc-edf-sts, "
                   "rc-edf-shs, rc-edf-lb (default all); CBR(Peak) and CBR(Mean) always run")
      ->delimiter(',')
      ->check(CLI::IsMember({"edf-exact", "edf-fixed", "edf-hull", "gps", "gps-sh", "rc-edf-sts", "rc-edf-shs",
                             "rc-edf-lb"}));
  pCommand->add_option("--sweep", pOptions->sweep, "Sweep: load|hops FROM TO INC (\"Simulation ranges\")")
      ->expected(4);
  WholeNumber(pCommand->add_option("--bw", f.muBW, "Link capacity C, b/s (default 155000000)"), 1);
  WholeNumber(pCommand->add_option("--mtu", f.muMTU, "MTU, bits (default 428)"), 1);
  WholeNumber(pCommand->add_option("--m", f.muM, "Packet size M, bits (default 428)"));
  pCommand->add_flag("--flows-trace", f.mbFlowsTrace,
                     "Write FlowsTest.log in the current folder (\"Generate Flows Trace\", single point only)");
  WholeNumber(pCommand->add_option("--jobs", pOptions->uJobs, "Sweep points run at once (default: all cores)"), 1,
              1024);
  pCommand->add_option("--csv", pOptions->strCsv,
                       "After a sweep, write the call-failure ratio and the mean utilisation of every test against "
                       "the swept value to this CSV file (the numbers of the window's \"Plot\")");
  pCommand->add_option("--points", pOptions->strPoints,
                       "Run only the sweep points A to B (from 1), as A-B; admission-merge joins such outputs");

  pCommand->callback([&run, pOptions] {
    SSimOptions& o = *pOptions;
    CAdmissionSimDlg& fields = o.fields;
    if (!o.delay.empty()) {
      fields.mdDelayLow = o.delay[0];
      fields.mdDelayHigh = o.delay[1];
    }
    if (!o.hopsDist.empty()) {
      fields.mbHopsDist = true;
      fields.muHopsLow = o.hopsDist[0];
      fields.muHopsHigh = o.hopsDist[1];
    }
    if (!o.tests.empty()) {
      fields.mTests.fill(false);
      for (const std::string& strTest : o.tests) fields.mTests[static_cast<uint32_t>(SimTestNames().at(strTest))] = true;
    }
    if (!o.sweep.empty()) {
      uint32_t values[3] = {0, 0, 0};
      for (int i = 0; i < 3; ++i) {
        char* pEnd = nullptr;
        const unsigned long long u = std::strtoull(o.sweep[i + 1].c_str(), &pEnd, 10);
        if (o.sweep[i + 1].empty() || *pEnd != '\0' || u > UINT32_MAX || o.sweep[i + 1][0] == '-') {
          throw CLI::ValidationError("--sweep", "FROM TO INC must be whole numbers from 0 to 4294967295");
        }
        values[i] = static_cast<uint32_t>(u);
      }
      if (o.sweep[0] == "load") {
        fields.meSweep = ESimSweep::Load;
        fields.muLoadFrom = values[0];
        fields.muLoadTo = values[1];
        fields.muLoadInc = values[2];
      } else if (o.sweep[0] == "hops") {
        fields.meSweep = ESimSweep::Hops;
        fields.muHopsFrom = values[0];
        fields.muHopsTo = values[1];
        fields.muHopsInc = values[2];
      } else {
        throw CLI::ValidationError("--sweep", "the sweep is load or hops");
      }
    }
    if (!o.strPoints.empty()) {
      unsigned a = 0, b = 0;
      char cEnd = 0;
      if (std::sscanf(o.strPoints.c_str(), "%u-%u%c", &a, &b, &cEnd) != 2 || a == 0 || b < a)
        throw CLI::ValidationError("--points", "the range is A-B with 1 <= A <= B");
      if (fields.meSweep == ESimSweep::None) throw CLI::ValidationError("--points", "needs --sweep");
      fields.muFirstPoint = a;
      fields.muLastPoint = b;
    }
    Run(run, [&](CCliPrompts& prompts) {
      CWorkload workload;
      if (!workload.LoadListFile(prompts, o.strFile)) {
        std::fflush(stdout);
        std::fprintf(stderr, "The workload definition %s cannot be read\n", o.strFile.c_str());
        return false;
      }
      CAdmissionSimDlg dlg = fields;
      dlg.SetWorkload(&workload);
      CParallelSimRunner runner(o.uJobs);
      const bool bOk = dlg.OnSimulate(prompts, runner);
      if (!o.strCsv.empty()) {
        const std::vector<SChart> charts = dlg.SweepCharts();
        if (charts.empty()) {
          std::fprintf(stderr, "--csv: there is no sweep to plot\n");
          return false;
        }
        std::string strCsv;
        for (const SChart& chart : charts) strCsv += (strCsv.empty() ? "" : "\n") + ChartCsv(chart);
        std::FILE* pFile = std::fopen(o.strCsv.c_str(), "w");
        const bool bWritten = pFile != nullptr && std::fwrite(strCsv.data(), 1, strCsv.size(), pFile) == strCsv.size();
        if (pFile != nullptr && std::fclose(pFile) != 0) return false;
        if (!bWritten) {
          std::fprintf(stderr, "File error writing %s\n", o.strCsv.c_str());
          return false;
        }
      }
      return bOk;
    });
  });

  auto pParts = std::make_shared<std::vector<std::string>>();
  CLI::App* pMerge = app.add_subcommand(
      "admission-merge", "Joins the outputs of admission-sim --points runs into the lines of the whole sweep");
  pMerge->footer("Each PART is the stdout of one admission-sim run of the same sweep with its own --points range.");
  pMerge->add_option("PART", *pParts, "Output files of the partial runs")->required()->check(CLI::ExistingFile);
  pMerge->callback([&run, pParts] {
    std::vector<std::vector<std::string>> parts;
    for (const std::string& strPart : *pParts) {
      bool bOk = false;
      parts.push_back(ReadLines(strPart, bOk));
      if (!bOk) {
        std::fprintf(stderr, "%s cannot be read\n", strPart.c_str());
        run.iStatus = 1;
        return;
      }
    }
    std::string strError;
    const auto merged = MergeSweepParts(parts, strError);
    if (!merged) {
      std::fprintf(stderr, "%s\n", strError.c_str());
      run.iStatus = 1;
      return;
    }
    for (const std::string& strLine : *merged) std::printf("%s\n", strLine.c_str());
    run.iStatus = 0;
  });
}

}  // namespace tarve::cli
