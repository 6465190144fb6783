// Random valid workloads: a .wde list of loads, each with the three files a load is read
// from, made from a random trace of 40 ms intervals: its envelope points (.VPD), its
// empirical envelope (.env, E(0) to E(N-1) in bits, one per line) and a segments envelope
// (.tse, burst and rate pairs, each burst the least that keeps the line above the empirical
// envelope at every window). The traces come in several shapes: constant, uniform, on/off,
// rare bursts, a slow wave, a single non-zero interval; each has what every test reads of
// a load (1000 envelope samples, four segments). The list holds 1 to 20 loads (mostly a
// few), a name now and then with its ".vpd" extension, N and delays of 0 (the window's
// defaults); lines end in LF or CR LF and the .env file may carry "#" comment lines.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/format.h"
#include "envelope/points/envelope_points.h"

namespace tarve::soak {

struct SRandomWorkload {
  std::string strWde;        // the list's path
  std::vector<uint32_t> vuN;  // N of each line (0 takes the list's default)
  std::vector<double> vdDelay;  // the delay of each line as read back (0 takes the default)
  std::vector<std::string> vstrName;  // each load's name, without extension
  std::vector<uint32_t> vuEnvCount, vuSegCount;  // the values of its .env and .tse files
};

class CRandomWorkloadMaker {
 public:
  static constexpr double INTERVAL = 0.04;  // s

  explicit CRandomWorkloadMaker(uint32_t uSeed) : mRandom(uSeed) {}

  // A workload written into dir (which exists), its files named after uCase.
  SRandomWorkload Make(const std::filesystem::path& dir, uint32_t uCase) {
    SRandomWorkload workload;
    const uint32_t uLoads = Chance(10) ? Pick(7, 20) : Pick(1, 6);
    std::string strList;
    for (uint32_t i = 0; i < uLoads; ++i) {
      const std::string strName = Format("w%u_load%u", uCase, i);
      // A name with its extension is the envelope points file itself.
      const bool bExtension = Chance(15);
      const auto [uEnvCount, uSegCount] = WriteLoad(dir, strName, bExtension);
      workload.vuEnvCount.push_back(uEnvCount);
      workload.vuSegCount.push_back(uSegCount);
      const uint32_t uN = Chance(10) ? 0u : Pick(1, 30);
      const std::string strDelay = Chance(10) ? "0.000000" : Format("%f", 0.005 + Unit() * 1.5);
      workload.vuN.push_back(uN);
      // The list reads its delay in single precision.
      workload.vdDelay.push_back(static_cast<double>(std::strtof(strDelay.c_str(), nullptr)));
      workload.vstrName.push_back(strName);
      strList += Format("%s\t%u\t%s", (strName + (bExtension ? ".vpd" : "")).c_str(), uN, strDelay.c_str());
      strList += Chance(20) ? "\r\n" : "\n";
    }
    workload.strWde = (dir / Format("w%u.wde", uCase)).string();
    std::ofstream(workload.strWde, std::ios::binary) << strList;
    return workload;
  }

  uint32_t Pick(uint32_t uLow, uint32_t uHigh) { return std::uniform_int_distribution<uint32_t>(uLow, uHigh)(mRandom); }
  bool Chance(uint32_t uPercent) { return Pick(1, 100) <= uPercent; }
  double Unit() { return std::uniform_real_distribution<double>(0.0, 1.0)(mRandom); }

 private:
  // Bits of each interval.
  std::vector<double> Trace() {
    // Every test reads the first 1000 samples of the envelope.
    const uint32_t uN = Pick(1000, 1300);
    const double dMean = static_cast<double>(Pick(2000, 400000));  // bits per interval
    std::vector<double> bits(uN, 0.0);
    switch (Pick(0, 5)) {
      case 0:
        std::fill(bits.begin(), bits.end(), std::round(dMean));
        break;
      case 1:
        for (double& d : bits) d = std::round(dMean * 2.0 * Unit());
        break;
      case 2: {
        bool bOn = true;
        for (double& d : bits) {
          if (Chance(15)) bOn = !bOn;
          d = bOn ? std::round(dMean * (1.5 + Unit())) : 0.0;
        }
        break;
      }
      case 3:
        for (double& d : bits) d = Chance(5) ? std::round(dMean * (5.0 + 20.0 * Unit())) : std::round(dMean * 0.1);
        break;
      case 4:
        for (size_t i = 0; i < bits.size(); ++i)
          bits[i] = std::round(dMean * (1.0 + std::sin(static_cast<double>(i) / (3.0 + 30.0 * Unit()))));
        break;
      default:
        bits[Pick(0, uN - 1)] = std::round(dMean * 10.0);
        break;
    }
    // A trace with no bits at all is no traffic: give it one interval.
    if (*std::max_element(bits.begin(), bits.end()) <= 0.0) bits[0] = std::round(dMean);
    return bits;
  }

  // The three files of a load; returns the number of values of its .env and .tse files.
  std::pair<uint32_t, uint32_t> WriteLoad(const std::filesystem::path& dir, const std::string& strName, bool bExtension) {
    const char* const pszEnd = Chance(20) ? "\r\n" : "\n";
    const std::vector<double> bits = Trace();
    const size_t uN = bits.size();
    // E(k): the most bits in any k consecutive intervals, k = 0 .. N.
    std::vector<double> envelope(uN + 1, 0.0);
    for (size_t uStart = 0; uStart < uN; ++uStart) {
      double dSum = 0.0;
      for (size_t k = 1; uStart + k <= uN; ++k) {
        dSum += bits[uStart + k - 1];
        envelope[k] = std::max(envelope[k], dSum);
      }
    }
    CEnvelopePoints points;
    EHullResult eHull = BuildEnvelopePoints(std::span<const double>(envelope), static_cast<uint32_t>(uN), INTERVAL, points);
    if (eHull != EHullResult::Ok) throw std::runtime_error("no hull for a random trace of " + std::to_string(uN));
    double dTotal = 0.0;
    for (double d : bits) dTotal += d;
    points.mdPeak = *std::max_element(bits.begin(), bits.end()) / INTERVAL;
    points.mdMean = dTotal / (static_cast<double>(uN) * INTERVAL);
    // Without an extension in the list the reader takes ".VPD", or ".vpd" when that is missing.
    const std::string strVpd = strName + (bExtension || Chance(20) ? ".vpd" : ".VPD");
    if (!WriteEnvelopePointsFile((dir / strVpd).string(), points)) throw std::runtime_error("cannot write " + strVpd);

    std::ofstream env(dir / (strName + ".env"), std::ios::binary);
    if (Chance(20)) env << "# E(k) in bits" << pszEnd;
    for (size_t k = 0; k < uN; ++k) {
      env << Format("%.0f", envelope[k]) << pszEnd;
      if (Chance(1)) env << "# a comment between the values" << pszEnd;
    }

    // Segments: the peak rate, a few rates between, and the mean, strictly decreasing as the
    // written file reads them (rates of three decimals); a trace whose peak is its mean gets
    // rates above it. The tests that read segments take the first four.
    const double dTop = points.mdPeak - points.mdMean < 1.0 ? points.mdMean * 1.5 + 1.0 : points.mdPeak;
    const auto written = [](double dRate) { return std::round(dRate * 1000.0) / 1000.0; };
    std::vector<double> rates = {written(dTop), written(points.mdMean)};
    const uint32_t uSegments = 2 + Pick(2, 5);
    while (rates.size() < uSegments) {
      rates.push_back(written(points.mdMean + Unit() * (dTop - points.mdMean)));
      std::sort(rates.begin(), rates.end(), std::greater<double>());
      rates.erase(std::unique(rates.begin(), rates.end()), rates.end());
    }
    std::ofstream tse(dir / (strName + ".tse"), std::ios::binary);
    if (Chance(50)) tse << "# sigma(bits) rho(b/s)" << pszEnd;
    for (double dRho : rates) {
      double dSigma = 0.0;
      for (size_t k = 0; k <= uN; ++k)
        dSigma = std::max(dSigma, envelope[k] - dRho * INTERVAL * static_cast<double>(k));
      tse << Format(Chance(20) ? "%.3f\t %.3f" : "%.3f %.3f", std::ceil(dSigma), dRho) << pszEnd;
    }
    return {static_cast<uint32_t>(uN), static_cast<uint32_t>(rates.size())};
  }

  std::mt19937 mRandom;
};

}  // namespace tarve::soak
