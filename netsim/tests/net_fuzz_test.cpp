// Network files damaged at random, run whole: the reader, the network it builds and a short run
// of it. Every one must end with a file error, a failed run or a completed simulation: never a
// crash (the sanitizer build runs this too), an exception out of the command, or a hang.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/prompts.h"
#include "netsim/net_run.h"

namespace tarve {
namespace {

// The words of a network file, its comment lines left out.
std::vector<std::string> Tokens(const std::string& strPath) {
  std::ifstream in(strPath);
  std::vector<std::string> tokens;
  for (std::string strLine; std::getline(in, strLine);) {
    if (strLine.rfind('/', 0) == 0) continue;
    std::istringstream words(strLine);
    for (std::string strToken; words >> strToken;) tokens.push_back(strToken);
  }
  return tokens;
}

// Words a damaged file may gain: the statements' own, numbers at the edges of their ranges,
// and sample files that do not exist.
const std::vector<std::string> VOCABULARY = {
    "(", ")", "{", "}", ",", ";", ":", "@", "#", "=", "L", "N", "T", "C", "V", "P", "PQ", "WFQ", "EF1", "AF4",
    "0", "1", "19", "20", "-1", "4294967295", "99999999999", "1000000", "*", "10.*", "\"", "/", "$./nofile.txt",
    "@ DURATION", "@ LOAD", "# X = ( 1 2 )", "\n"};
const std::vector<std::string> NUMBERS = {"0", "1", "2", "7", "19", "20", "100", "150", "1000", "12000", "65535",
                                          "1000000", "4294967295", "10.0.0.9", "10.0.1.1"};

TEST(NetworkFileFuzz, DamagedFilesEndWithAnErrorOrARun) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "netsim_fuzz";
  std::filesystem::create_directories(dir);
  // The sample files the networks name, beside the damaged copies.
  std::filesystem::copy_file("../../samples/news_rate.txt", dir / "news_rate.txt",
                             std::filesystem::copy_options::overwrite_existing);
  const std::vector<std::string> sources = {"../../samples/one_node.net", "../../samples/two_nodes.net"};
  std::mt19937 random(20261230);
  CLogCapture log;  // the runs' log lines stay out of the test's output
  int iCompleted = 0, iFileErrors = 0, iFailed = 0;
  for (int iCase = 0; iCase < 200; ++iCase) {
    std::vector<std::string> tokens = Tokens(sources[iCase % sources.size()]);
    ASSERT_FALSE(tokens.empty());
    const int iEdits = 1 + static_cast<int>(random() % 3);
    for (int e = 0; e < iEdits && !tokens.empty(); ++e) {
      const size_t uAt = random() % tokens.size();
      switch (random() % 6) {
        case 0: tokens.erase(tokens.begin() + static_cast<long>(uAt)); break;
        case 1: tokens.insert(tokens.begin() + static_cast<long>(uAt), VOCABULARY[random() % VOCABULARY.size()]); break;
        case 2: tokens[uAt] = VOCABULARY[random() % VOCABULARY.size()]; break;
        default: {
          // A number of the file becomes another one: the file still reads, the network changes.
          std::vector<size_t> numbers;
          for (size_t i = 0; i < tokens.size(); ++i)
            if (std::isdigit(static_cast<unsigned char>(tokens[i][0]))) numbers.push_back(i);
          if (!numbers.empty()) tokens[numbers[random() % numbers.size()]] = NUMBERS[random() % NUMBERS.size()];
          break;
        }
      }
    }
    std::ostringstream text;
    for (const std::string& strToken : tokens) text << strToken << (strToken == "/" ? "\n" : " ");
    // A short run whatever the file says, its output file in the test's folder.
    text << "\n@ DURATION = 20000\n@ FILEOUT = \"" << (dir / "fuzz_out.txt").string() << "\"\n";
    const std::filesystem::path file = dir / ("case" + std::to_string(iCase) + ".net");
    std::ofstream(file) << text.str();

    CRecordingPrompts prompts;
    SNetSimHost host;
    host.trace = [](const std::string&, const std::string&) {};
    host.runs = [](uint32_t) {};
    host.iteration = [](const std::string&) {};
    host.pPrompts = &prompts;
    std::FILE* pNull = std::fopen("/dev/null", "w");
    host.pDisplay = pNull;
    ENetSimEnd eEnd = ENetSimEnd::Cancelled;
    {
      CNetSimCommand command(file.string(), host, CNetSimCommand::RUN_GO, 1u);
      EXPECT_NO_THROW(eEnd = command.SimulationWorker()) << text.str();
    }
    if (pNull != nullptr) std::fclose(pNull);
    switch (eEnd) {
      case ENetSimEnd::Completed: ++iCompleted; break;
      case ENetSimEnd::FileError: ++iFileErrors; break;
      case ENetSimEnd::RunFailed: ++iFailed; break;
      case ENetSimEnd::Cancelled: ADD_FAILURE() << "nothing cancelled this command:\n" << text.str(); break;
    }
    std::filesystem::remove(file);
  }
  // The damage reached both the reader and the runs.
  EXPECT_GT(iCompleted, 30);
  EXPECT_GT(iFileErrors + iFailed, 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarve
