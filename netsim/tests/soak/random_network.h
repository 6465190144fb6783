// Random network description files that are valid: every link is defined before the node or
// terminal that joins it and has exactly two ends, every node routes every terminal address,
// channels have MIN <= MAX, numbers 0 to 19 and at most 10 per terminal, sample lists hold
// at most N values and sample files hold N lines. What varies is everything the file may say:
// the shape (two terminals on one link, or a chain of nodes with their terminals), bandwidths,
// delays, MTUs, disciplines, background loads, channel kinds and classes, special variables
// and up to two iteration variables used where numbers are read.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/format.h"
#include "netsim/simulator.h"

namespace tarve::soak {

struct SRandomNetwork {
  std::string strText;  // the .net file
  // Sample files it names ($./name), each with its lines, to be written beside it.
  std::vector<std::pair<std::string, std::string>> sampleFiles;
  uint32_t uRuns = 1;   // runs of the sweep: the product of the iteration variables' value counts
  uint32_t uChannels = 0;
  bool bReducedInfo = true;  // SIM_INFO leaves REDUCED INFO on (no "R")
  bool bSweep = false;       // iteration variables were declared
};

class CRandomNetworkMaker {
 public:
  // Each network simulates from 2 ms to uLongest microseconds, the short ones as often as
  // the long ones on a log scale.
  CRandomNetworkMaker(uint32_t uSeed, uint32_t uLongest) : mRandom(uSeed), muLongest(std::max<uint32_t>(uLongest, 2000)) {}

  // A network whose runs write their reports to strFileOut.
  SRandomNetwork Make(const std::string& strFileOut) {
    SRandomNetwork net;
    mText.clear();
    mbLoadVariable = mbDelayVariable = mbRateVariable = mbLeakyBucket = false;
    Line("/ a random network");
    const double dDuration = 2000.0 * std::pow(muLongest / 2000.0, std::uniform_real_distribution<double>(0.0, 1.0)(mRandom));
    Line(Format("@ DURATION = %u", static_cast<uint32_t>(dDuration)));
    Line("@ FILEOUT = \"" + strFileOut + "\"");
    if (Chance(30)) Line(Format("@ PDF_CLASSES = %u", Pick(1, 40)));
    if (Chance(30)) {
      const std::string strInfo = SimInfo();
      net.bReducedInfo = strInfo.find('R') == std::string::npos;
      Line("@ SIM_INFO = " + strInfo);
    }
    if (Chance(30)) {
      const uint32_t uLeaky = Pick(0, 2);
      mbLeakyBucket = uLeaky > 0;
      Line(Format("@ LEAKYBUCKET = %u", uLeaky));
    }
    if (Chance(40)) Line(Format("@ BASE_RATE = %u", Pick(10000, 2000000)));
    // Iteration variables: none, one or two, of at most three values each.
    const uint32_t uIterations = Pick(0, 2);
    net.bSweep = uIterations > 0;
    const char* const names[] = {"LOAD", "DELAY", "RATE"};
    uint32_t uFirst = Pick(0, 2);
    for (uint32_t i = 0; i < uIterations; ++i) {
      const uint32_t uName = (uFirst + i) % 3;
      const uint32_t uValues = Pick(1, 3);
      std::string strValues;
      for (uint32_t v = 0; v < uValues; ++v) {
        const uint32_t uValue = uName == 0 ? Pick(0, 120) : uName == 1 ? Pick(500, 100000) : Pick(1000, 5000000);
        strValues += Format(" %u", uValue);
      }
      Line(Format("# %s = (%s )", names[uName], strValues.c_str()));
      net.uRuns *= uValues;
      (uName == 0 ? mbLoadVariable : uName == 1 ? mbDelayVariable : mbRateVariable) = true;
    }
    if (!mbDelayVariable && Chance(50)) Line(Format("@ DELAY = %u", Pick(1000, 80000)));
    if (!mbLoadVariable && Chance(50)) Line(Format("@ LOAD = %u", Pick(0, 100)));

    // The shape: terminals (addresses 10.0.n.t) hang on nodes 1.0.0.n joined in a chain.
    // The kernel keeps every object's name in 256 characters after its model name: a plan of
    // nodes and terminals is drawn again until its names fit.
    uint32_t uNodes = 0;
    std::vector<uint32_t> local;
    uint32_t uLink = Chance(20) ? 0 : Pick(1, 5);  // link numbers start anywhere, 0 included
    do {
      uNodes = Chance(15) ? 0 : Pick(1, 4);
      local.clear();
      // The ends of the chain have terminals, two at least in all.
      for (uint32_t n = 0; n < uNodes; ++n) local.push_back(Pick(uNodes == 1 ? 2 : n == 0 || n + 1 == uNodes ? 1 : 0, 3));
    } while (NameSpace(uLink, uNodes, local) > KERNEL_NAME_SPACE);
    std::vector<std::string> terminals;
    std::vector<uint32_t> terminalLinks;
    if (uNodes == 0) {
      Link(uLink, false);
      terminals = {"10.0.0.1", "10.0.0.2"};
      terminalLinks = {uLink, uLink};
    } else {
      // The core links between neighbours, then each node's access links and its node line.
      std::vector<uint32_t> core;
      for (uint32_t n = 0; n + 1 < uNodes; ++n) {
        core.push_back(++uLink);
        Link(uLink, true);
      }
      for (uint32_t n = 0; n < uNodes; ++n) {
        const uint32_t uLocal = local[n];
        std::vector<uint32_t> access;
        std::string strRoutes;
        for (uint32_t t = 1; t <= uLocal; ++t) {
          access.push_back(++uLink);
          Link(uLink, false);
          terminals.push_back(Format("10.0.%u.%u", n, t));
          terminalLinks.push_back(uLink);
          strRoutes += Format("%s10.0.%u.%u : %u", strRoutes.empty() ? "" : " ; ", n, t, uLink);
        }
        // The terminals of the nodes on the left by their prefix, everything else to the right;
        // the last node sends everything else to the left.
        if (n + 1 < uNodes) {
          for (uint32_t k = 0; k < n; ++k)
            strRoutes += Format("%s10.0.%u.* : %u", strRoutes.empty() ? "" : " ; ", k, core[n - 1]);
          strRoutes += Format("%s* : %u", strRoutes.empty() ? "" : " ; ", core[n]);
        } else if (n > 0) {
          strRoutes += Format("%s* : %u", strRoutes.empty() ? "" : " ; ", core[n - 1]);
        }
        std::string strLinks;
        if (n > 0) strLinks += Format(" %u", core[n - 1]);
        if (n + 1 < uNodes) strLinks += Format(" %u", core[n]);
        for (uint32_t a : access) strLinks += Format(" %u", a);
        std::string strNode = Format("N ( 1.0.0.%u ) , (%s )", n + 1, strLinks.c_str());
        if (!strRoutes.empty()) strNode += " { " + strRoutes + " }";
        Line(strNode);
      }
    }

    // Channels: numbers 0 to 19 across the network, each used once, at most 10 per terminal.
    std::vector<uint32_t> numbers;
    for (uint32_t c = 0; c < 20; ++c) numbers.push_back(c);
    std::shuffle(numbers.begin(), numbers.end(), mRandom);
    size_t uNextNumber = 0;
    for (size_t t = 0; t < terminals.size(); ++t) {
      std::string strTerminal = "T ( " + terminals[t] + Format(" ) , ( %u )", terminalLinks[t]);
      const uint32_t uCount = Chance(25) ? 0 : Pick(1, 3);
      std::vector<std::string> channels;
      for (uint32_t c = 0; c < uCount && uNextNumber < numbers.size(); ++c) {
        size_t uTo = Pick(0, static_cast<uint32_t>(terminals.size() - 2));
        if (uTo >= t) ++uTo;
        channels.push_back(Channel(terminals[uTo], numbers[uNextNumber++], net));
      }
      net.uChannels += static_cast<uint32_t>(channels.size());
      if (!channels.empty()) {
        strTerminal += " {";
        for (size_t c = 0; c < channels.size(); ++c) strTerminal += (c == 0 ? "\n  " : " ;\n  ") + channels[c];
        strTerminal += "\n}";
      }
      Line(strTerminal);
    }
    net.strText = mText;
    return net;
  }

 private:
  static constexpr size_t KERNEL_NAME_SPACE = 256;
  static constexpr uint32_t MIN_MESSAGE = 500;  // bits
  // The characters the kernel's name space holds for the model name and every object of the
  // plan, each name cut to 15 characters and terminated: links "E<n>" numbered from after
  // uFirstLink, nodes "N[1.0.0.n]", terminals "T[10.0.n.t]" and their senders "TS-T[10.0.n.t]".
  static size_t NameSpace(uint32_t uFirstLink, uint32_t uNodes, const std::vector<uint32_t>& local) {
    const auto cost = [](const std::string& strName) { return std::min<size_t>(strName.size(), 15) + 1; };
    size_t uUsed = std::string(NETSIM_MODEL_NAME).size() + 1;  // the model name is not cut to 15
    uint32_t uTerminals = uNodes == 0 ? 2 : 0;
    uint32_t uLinks = uNodes == 0 ? 1 : uNodes - 1;
    for (uint32_t n = 0; n < uNodes; ++n) {
      uUsed += cost(Format("N[1.0.0.%u]", n + 1));
      uTerminals += local[n];
      uLinks += local[n];
    }
    for (uint32_t t = 0; t < uTerminals; ++t) uUsed += cost("T[10.0.0.1]") + cost("TS-T[10.0.0.1]");
    for (uint32_t l = 0; l < uLinks; ++l) uUsed += cost(Format("E%u", uFirstLink + 1 + l));
    return uUsed;
  }

  uint32_t Pick(uint32_t uLow, uint32_t uHigh) { return std::uniform_int_distribution<uint32_t>(uLow, uHigh)(mRandom); }
  bool Chance(uint32_t uPercent) { return Pick(1, 100) <= uPercent; }
  void Line(const std::string& strLine) {
    mText += strLine;
    mText += Chance(5) ? "\r\n" : "\n";
    if (Chance(5)) mText += "/ a comment line ( with ) { tokens } : ;\n";
  }
  std::string SimInfo() {
    std::string strInfo;
    for (char c : std::string("PTRC"))
      if (Chance(40)) strInfo += c;
    return strInfo.empty() ? "X" : strInfo;
  }

  void Link(uint32_t uNumber, bool bCore) {
    const uint32_t uBandwidth = bCore ? Pick(2000000, 155000000) : Pick(500000, 100000000);
    // Every message on its way along a link is an event of the kernel's pool of 2048: the
    // delay keeps those of one link under 60 even back to back at the smallest size.
    const uint32_t uMaxDelay = static_cast<uint32_t>(std::min<uint64_t>(
        3000, uint64_t{60} * MIN_MESSAGE * 1000000 / uBandwidth));
    std::string strLink = Format("L ( %u ) , ( %u %u %u %u F", uNumber, uBandwidth, Pick(0, uMaxDelay),
                                 Pick(2 * MIN_MESSAGE, 12000), Chance(30) ? Pick(1, 3) : 0u);
    switch (Pick(0, 3)) {
      case 0: break;  // WFQ by default
      case 1: strLink += " WFQ"; break;
      case 2: strLink += " PQ"; break;
      default: strLink += Chance(50) ? " pq" : " wfq"; break;
    }
    strLink += " )";
    switch (Pick(0, 3)) {
      case 0: strLink += " ;"; break;
      case 1: strLink += " , ( @ LOAD )"; break;
      default: strLink += Format(" , ( %u )", Chance(10) ? Pick(101, 150) : Pick(0, 90)); break;
    }
    // "@ LOAD" needs the variable: the sweep's, or the assignment made before the links.
    if (strLink.find("@ LOAD") != std::string::npos && !mbLoadVariable && mText.find("@ LOAD =") == std::string::npos)
      strLink.replace(strLink.find("@ LOAD"), 6, Format("%u", Pick(0, 90)));
    Line(strLink);
  }

  // A delay bound, a rate: the variable of the file now and then.
  std::string DelayBound() {
    if ((mbDelayVariable || mText.find("@ DELAY =") != std::string::npos) && Chance(50)) return "@ DELAY";
    return Format("%u", Pick(500, 200000));
  }
  std::string Rate(uint32_t uLow, uint32_t uHigh) {
    if (mbRateVariable && Chance(40)) return "@ RATE";
    if (mText.find("@ BASE_RATE =") != std::string::npos && Chance(30)) return "@ BASE_RATE";
    return Format("%u", Pick(uLow, uHigh));
  }

  std::string Samples(SRandomNetwork& net, uint32_t uPeak) {
    const uint32_t uPeriod = Pick(500, 40000);
    const uint32_t uCount = Pick(1, 60);
    std::vector<uint32_t> rates(uCount);
    for (uint32_t& uRate : rates) uRate = Chance(10) ? 0u : Pick(0, uPeak);
    if (Chance(40)) {
      const std::string strName = Format("rates%zu.txt", net.sampleFiles.size());
      std::string strLines;
      for (uint32_t uRate : rates) strLines += Format("%u\n", uRate);
      net.sampleFiles.emplace_back(strName, strLines);
      std::string strSamples = Format("%u %u $./%s", uPeriod, uCount, strName.c_str());
      if (Chance(30)) strSamples += " $label";
      return strSamples;
    }
    // A list may stop short of N: the missing last values are 0 rates.
    const uint32_t uWritten = Chance(20) ? Pick(0, uCount) : uCount;
    std::string strSamples = Format("%u %u (", uPeriod, uCount);
    for (uint32_t i = 0; i < uWritten; ++i) strSamples += Format(" %u", rates[i]);
    return strSamples + " )";
  }

  std::string Channel(const std::string& strTo, uint32_t uNumber, SRandomNetwork& net) {
    static const char* const classes[] = {"", "EF1", "EF2", "AF1", "AF2", "AF3", "AF4", "AX", "E"};
    std::string strClass = classes[Pick(0, 8)];
    if (!strClass.empty()) strClass += " ";
    const uint32_t uMin = Pick(MIN_MESSAGE, 4000);
    const uint32_t uMax = uMin + (Chance(20) ? 0u : Pick(0, 12000));
    const std::string strHead = strTo + Format(" : %u ", uNumber) + DelayBound() + " " + strClass;
    switch (Pick(0, 2)) {
      case 0:
        return strHead + "C " + Rate(0, 5000000) + Format(" %u %u %u %u %u", Pick(0, 100000), uMin, uMax,
                                                            Pick(50, 20000), Pick(0, 40000));
      case 1: {
        // Paced at the token rate, a channel that sent faster would queue without end in the
        // kernel's pool: its rates stay within it.
        const uint32_t uPeak = Pick(100000, 20000000);
        const uint32_t uRho = Pick(1, uPeak);
        const std::string strR = Chance(60) ? std::string("0") : Rate(10000, 5000000);
        return strHead + "V " + strR + Format(" %u %u %u %u %u ", Pick(uMax, uMax + 1000000), uMin, uMax, uPeak, uRho) +
               Samples(net, mbLeakyBucket ? uRho : uPeak);
      }
      default:
        return strHead + Format("P %u %u ", uMin, uMax) + Samples(net, Pick(10000, 20000000));
    }
  }

  std::mt19937 mRandom;
  uint32_t muLongest;
  std::string mText;
  bool mbLoadVariable = false, mbDelayVariable = false, mbRateVariable = false;
  bool mbLeakyBucket = false;  // terminals pace at the token rate
};

}  // namespace tarve::soak
