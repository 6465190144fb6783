// Random valid network files, simulated whole: every one must read, build and complete all the
// runs of its sweep, one report per run in its output file, and no channel may receive more
// messages than it sent. The sanitizer build runs this too.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/prompts.h"
#include "base/tests/soak_cases.h"
#include "netsim/net_run.h"
#include "netsim/tests/soak/random_network.h"

namespace tarve {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

size_t Occurrences(const std::string& strText, const std::string& strWhat) {
  size_t uCount = 0;
  for (size_t uAt = strText.find(strWhat); uAt != std::string::npos; uAt = strText.find(strWhat, uAt + 1)) ++uCount;
  return uCount;
}

TEST(NetworkSoak, RandomValidNetworksCompleteEveryRun) {
  const uint32_t uCases = soak::SoakCases(300);
  const uint32_t uSeed = soak::SoakSeed();
  const fs::path dir = fs::path(::testing::TempDir()) / ("netsim_soak_" + std::to_string(uSeed));
  fs::create_directories(dir);
  const fs::path out = dir / "soak_out.txt";
  soak::CRandomNetworkMaker maker(uSeed, soak::SoakLongest());
  CLogCapture log;  // the runs' log lines stay out of the test's output
  uint32_t uRuns = 0, uChannels = 0;
  uint64_t uDelivered = 0;
  for (uint32_t uCase = 0; uCase < uCases; ++uCase) {
    const soak::SRandomNetwork net = maker.Make(out.string());
    for (const auto& [strName, strLines] : net.sampleFiles) std::ofstream(dir / strName, std::ios::binary) << strLines;
    const fs::path file = dir / "soak.net";
    std::ofstream(file, std::ios::binary) << net.strText;
    fs::remove(out);

    CRecordingPrompts prompts;
    SNetSimHost host;
    host.runs = [](uint32_t) {};
    host.iteration = [](const std::string&) {};
    host.pPrompts = &prompts;
    std::FILE* pNull = std::fopen("/dev/null", "w");
    ASSERT_NE(pNull, nullptr);
    host.pDisplay = pNull;
    ENetSimEnd eEnd = ENetSimEnd::Cancelled;
    {
      CNetSimCommand command(file.string(), host, CNetSimCommand::RUN_GO, uSeed + uCase);
      // Sweeps go on threads now and then, as tarve-cli runs them.
      command.SetJobs(uCase % 3 == 0 ? 2u : 1u);
      EXPECT_NO_THROW(eEnd = command.SimulationWorker());
    }
    std::fclose(pNull);
    const std::string strCase = Format("case %u of seed %u:\n", uCase, uSeed) + net.strText;
    std::string strBoxes;
    for (const std::string& strBox : prompts.Messages()) strBoxes += strBox + "\n";
    ASSERT_EQ(eEnd, ENetSimEnd::Completed) << strBoxes << strCase;
    // The one box of a command that completed.
    EXPECT_EQ(prompts.Messages(),
              std::vector<std::string>{net.bSweep ? "End of Simulation" : "The simulation is completed"})
        << strCase;

    const std::string strOut = ReadText(out);
    EXPECT_EQ(Occurrences(strOut, "Total simulation Time = "), net.uRuns) << strCase;
    EXPECT_EQ(Occurrences(strOut, "********* REDUCED INFO *************"), net.bReducedInfo ? 1u : 0u) << strCase;
    // Every channel block: what arrived was sent.
    for (size_t uAt = strOut.find("Pkt Snd = "); uAt != std::string::npos; uAt = strOut.find("Pkt Snd = ", uAt + 1)) {
      unsigned uSent = 0, uReceived = 0;
      ASSERT_EQ(std::sscanf(strOut.c_str() + uAt, "Pkt Snd = %u Rcv = %u", &uSent, &uReceived), 2) << strCase;
      EXPECT_LE(uReceived, uSent) << strCase;
      uDelivered += uReceived;
    }
    uRuns += net.uRuns;
    uChannels += net.uChannels;
    if (HasFailure()) break;
  }
  // The series did simulate traffic, over sweeps, and delivered it.
  EXPECT_GT(uRuns, uCases);
  EXPECT_GT(uChannels, uCases);
  EXPECT_GT(uDelivered, uint64_t{uCases} * 10);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tarve
