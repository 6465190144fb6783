#include "envelope/points/fast_envelope_points.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <thread>
#include <vector>

#include "base/format.h"
#include "envelope/points/window_search.h"

namespace tarve {

namespace {

constexpr double SLOPE_TOLERANCE = 1e-7;  // b/s, the chain's tolerance
constexpr double TWO_TO_53 = 9007199254740992.0;
constexpr long double UNIT_ROUNDOFF = 1.1102230246251565404e-16L;  // 2^-53
constexpr int BAND_SHIFT = 30;  // fraction bits of the band's offset in a tilted search
constexpr uint32_t RUN_PIECE_MIN = 4096;     // window lengths
constexpr size_t MIN_SAMPLES_PER_THREAD = 4096;

struct SPoint {
  uint32_t uK = 0;
  int64_t iE = 0;
};

// An exact slope dE / dk in bits per interval (dk > 0).
struct SSlope {
  int64_t iE = 0;
  int64_t iK = 1;
};

SSlope SlopeBetween(const SPoint& a, const SPoint& b) { return {b.iE - a.iE, static_cast<int64_t>(b.uK) - a.uK}; }

SSlope Reduced(SSlope s) {
  const int64_t g = std::gcd(s.iE, s.iK);
  if (g > 1) s = {s.iE / g, s.iK / g};
  return s;
}

// a > b exactly.
bool Steeper(const SSlope& a, const SSlope& b) {
  return static_cast<Int128>(a.iE) * b.iK > static_cast<Int128>(b.iE) * a.iK;
}

// The value of point p in the direction of slope s: E x dk - dE x k.
Int128 Along(const SPoint& p, const SSlope& s) {
  return static_cast<Int128>(p.iE) * s.iK - static_cast<Int128>(s.iE) * p.uK;
}

// One hull edge from a vertex: the first point on it after the vertex (the far vertex when
// the edge holds no other point).
struct SEdge {
  SPoint first;
};

// A check of the chain that waits until the chain is known: no candidate of window length
// uFrom .. uTo lies within the band below the line through p at slope s. bBetweenRun: the
// range holds points on the line itself, which the search passes over.
struct SBandCheck {
  SPoint p;
  SSlope s;
  uint32_t uFrom = 0;
  uint32_t uTo = 0;
  bool bBetweenRun = false;
};

class CFastChain {
 public:
  CFastChain(const CWindowSearch& search, std::span<const int64_t> bits, double dInterval,
             const std::atomic<bool>* pCancel, const FastPointsProgress& progress, unsigned uThreads)
      : mSearch(search), mBits(bits), muN(search.Size()), mdInterval(dInterval), mpCancel(pCancel), mProgress(progress),
        muThreads(uThreads) {}

  SFastPointsResult Run(std::vector<SPoint>& chain);

 private:
  bool Cancelled() const { return mpCancel && mpCancel->load(); }
  // Counts searches; the calling thread reports them.
  void Passed(uint32_t uCount = 1) { muPasses.fetch_add(uCount); }
  void Report() {
    if (mProgress) mProgress(muPasses.load());
  }
  SWindowBest Best(uint32_t uMin, uint32_t uMax, Int128 num, Int128 den, bool bLongest) {
    Passed();
    return mSearch.Best(uMin, uMax, num, den, bLongest);
  }
  // How many threads a round of uTasks searches is worth: a search over a short trace costs
  // less than starting a thread.
  unsigned Workers(size_t uTasks) const;
  // Runs task(i) for i = 0 .. uTasks-1 on the workers; the calling thread reports progress.
  void Parallel(size_t uTasks, const std::function<void(size_t)>& task);
  bool BuildHull();
  // Why the check refuses, or empty when it passes.
  std::string Check(const SBandCheck& check);
  // The band below the line through p at s, over lengths uFrom .. uTo that hold no point on it.
  std::string ClearBelow(const SPoint& p, const SSlope& s, uint32_t uFrom, uint32_t uTo);
  std::string ClearBelowBetweenRun(const SPoint& p, const SSlope& s, uint32_t uFrom, uint32_t uTo);

  const CWindowSearch& mSearch;
  std::span<const int64_t> mBits;
  uint32_t muN;
  int64_t mMaxBits = 0;
  int64_t mMinBits = 0;
  double mdInterval;
  const std::atomic<bool>* mpCancel;
  const FastPointsProgress& mProgress;
  unsigned muThreads;
  std::atomic<uint32_t> muPasses{0};
  long double mBandPerInterval = 0;  // the tolerance band plus rounding, in bits per interval
  std::vector<SPoint> mVertices;     // the strict upper hull, by window length
  std::vector<SEdge> mEdges;         // mEdges[j]: the edge from mVertices[j]
};

unsigned CFastChain::Workers(size_t uTasks) const {
  const size_t uUseful = std::max<size_t>(1, muN / MIN_SAMPLES_PER_THREAD);
  return static_cast<unsigned>(std::min({static_cast<size_t>(muThreads), uTasks, uUseful}));
}

void CFastChain::Parallel(size_t uTasks, const std::function<void(size_t)>& task) {
  std::atomic<size_t> uNext{0};
  auto work = [&](bool bCaller) {
    for (;;) {
      const size_t i = uNext.fetch_add(1);
      if (i >= uTasks || Cancelled()) return;
      task(i);
      if (bCaller) Report();
    }
  };
  std::vector<std::jthread> helpers;
  for (unsigned t = 1; t < Workers(uTasks); ++t) {
    try {
      helpers.emplace_back(work, false);
    } catch (...) {
      break;  // a helper that cannot be created leaves its share to the others
    }
  }
  work(true);
}

bool CFastChain::BuildHull() {
  const SPoint first{0, 0};
  const SPoint last{muN - 1, mSearch.Total() - mMinBits};
  struct SChord {
    SPoint a, b;
  };
  struct SSplit {
    bool bVertex = false;
    SPoint vertex;  // when bVertex
    SPoint onEdge;  // otherwise: the first point of the edge after a
  };
  std::vector<SPoint> vertices{first, last};
  std::vector<std::pair<uint32_t, SPoint>> edges;  // (vertex window, first point after it)
  std::vector<SChord> chords{{first, last}};
  // The chords of a round are independent: each is split on its own thread.
  while (!chords.empty()) {
    if (Cancelled()) return false;
    std::vector<SSplit> splits(chords.size());
    Parallel(chords.size(), [&](size_t c) {
      const SChord& chord = chords[c];
      const SSlope s = SlopeBetween(chord.a, chord.b);
      const SWindowBest best = Best(chord.a.uK + 1, chord.b.uK - 1, s.iE, s.iK, false);
      const Int128 base = Along(chord.a, s);
      SSplit& split = splits[c];
      if (best.bFound && best.value > base) {
        split.bVertex = true;
        split.vertex = {best.uLength, best.iSum};
      } else if (best.bFound && best.value == base) {
        split.onEdge = {best.uLength, best.iSum};
      } else {
        split.onEdge = chord.b;
      }
    });
    if (Cancelled()) return false;
    std::vector<SChord> next;
    for (size_t c = 0; c < chords.size(); ++c) {
      if (splits[c].bVertex) {
        vertices.push_back(splits[c].vertex);
        next.push_back({chords[c].a, splits[c].vertex});
        next.push_back({splits[c].vertex, chords[c].b});
      } else {
        edges.emplace_back(chords[c].a.uK, splits[c].onEdge);
      }
    }
    chords = std::move(next);
  }
  std::sort(vertices.begin(), vertices.end(), [](const SPoint& a, const SPoint& b) { return a.uK < b.uK; });
  std::sort(edges.begin(), edges.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  mVertices = std::move(vertices);
  mEdges.clear();
  for (const auto& edge : edges) mEdges.push_back({edge.second});
  return mEdges.size() + 1 == mVertices.size();
}

std::string CFastChain::Check(const SBandCheck& check) {
  return check.bBetweenRun ? ClearBelowBetweenRun(check.p, check.s, check.uFrom, check.uTo)
                           : ClearBelow(check.p, check.s, check.uFrom, check.uTo);
}

std::string CFastChain::ClearBelow(const SPoint& p, const SSlope& slope, uint32_t uFrom, uint32_t uTo) {
  if (uFrom > uTo) return {};
  const SSlope s = Reduced(slope);
  // A point of a whole number of bits that is not on the line lies at least 1 / (dk x s.iK)
  // bits per interval below it, dk the distance in windows from p.
  const long double spread = static_cast<long double>(s.iK) * static_cast<long double>(uTo - p.uK);
  if (spread * mBandPerInterval < 1.0L - 1e-6L) return {};
  // One search along the line lowered by the band (the offset rounded up, so the search sees
  // a little more than the band).
  const long double offset = std::ceil(mBandPerInterval * static_cast<long double>(s.iK) * (1LL << BAND_SHIFT)) + 1;
  const Int128 den = static_cast<Int128>(s.iK) << BAND_SHIFT;
  const Int128 num = (static_cast<Int128>(s.iE) << BAND_SHIFT) - static_cast<Int128>(offset);
  const SWindowBest best = Best(uFrom, uTo, num, den, false);
  const Int128 base = static_cast<Int128>(p.iE) * den - num * static_cast<Int128>(p.uK);
  if (best.bFound && best.value >= base)
    return Format("the window of %u intervals lies within the tolerance below a segment of the chain", best.uLength);
  return {};
}

std::string CFastChain::ClearBelowBetweenRun(const SPoint& p, const SSlope& slope, uint32_t uFrom, uint32_t uTo) {
  if (uFrom > uTo) return {};
  const SSlope s = Reduced(slope);
  const long double spread = static_cast<long double>(s.iK) * static_cast<long double>(uTo - p.uK);
  if (spread * mBandPerInterval < 1.0L - 1e-6L) return {};
  // One search along the lowered line, as ClearBelow's, that passes over the windows on the
  // line itself. At a length whose largest window is on the line, another window lies at
  // least a whole bit below it, outside the band while the band spans less than a bit over
  // the range (at 25 frames/s, for ranges below 2.5 x 10^8 windows); beyond, the search only
  // refuses more than it needs to.
  const long double offset = std::ceil(mBandPerInterval * static_cast<long double>(s.iK) * (1LL << BAND_SHIFT)) + 1;
  const Int128 base = Along(p, s);
  Passed();
  const SWindowBest best = mSearch.BestOffLine(uFrom, uTo, s.iE, s.iK, base, BAND_SHIFT, static_cast<Int128>(offset));
  const Int128 tiltedBase = (base << BAND_SHIFT) + static_cast<Int128>(offset) * p.uK;
  if (best.bFound && best.value >= tiltedBase)
    return Format("the window of %u intervals lies within the tolerance below a segment of the chain", best.uLength);
  return {};
}

SFastPointsResult CFastChain::Run(std::vector<SPoint>& chain) {
  SFastPointsResult result;
  auto finish = [&](EFastPoints e, std::string strReason = {}) {
    // A search cut short by "Cancel" refuses nothing.
    if (Cancelled()) e = EFastPoints::Cancelled;
    result.eResult = e;
    result.strReason = e == EFastPoints::Refused ? std::move(strReason) : std::string();
    result.uPasses = muPasses.load();
    result.uVertices = static_cast<uint32_t>(mVertices.size());
    return result;
  };
  mMaxBits = 0;
  mMinBits = std::numeric_limits<int64_t>::max();
  for (int64_t w : mBits) {
    mMaxBits = std::max(mMaxBits, w);
    mMinBits = std::min(mMinBits, w);
  }
  // Every slope lies between 0 and the peak; the computed slopes, their sum with the tolerance
  // and the comparisons are off by a few roundings of numbers of that size.
  const long double peak = static_cast<long double>(mMaxBits) / mdInterval;
  const long double rounding = 8 * UNIT_ROUNDOFF * (peak + SLOPE_TOLERANCE);
  if (2 * rounding >= SLOPE_TOLERANCE)
    return finish(EFastPoints::Refused, "the peak rate is too large for the tolerance of the slopes");
  mBandPerInterval = (SLOPE_TOLERANCE + rounding) * static_cast<long double>(mdInterval) * (1 + 16 * UNIT_ROUNDOFF);

  if (!BuildHull()) return finish(EFastPoints::Refused, "the hull's edges do not join its vertices");

  auto vertexIndex = [&](uint32_t uK) -> long {
    const auto it = std::lower_bound(mVertices.begin(), mVertices.end(), uK,
                                     [](const SPoint& v, uint32_t k) { return v.uK < k; });
    return it != mVertices.end() && it->uK == uK ? static_cast<long>(it - mVertices.begin()) : -1;
  };

  // The chain first, with the checks that decide its next point; the band checks, which
  // only confirm it, are collected and run afterwards side by side. A step that stops the
  // chain early (a refusal, too many points) comes after the checks collected before it.
  std::vector<SBandCheck> checks;
  EFastPoints eStop = EFastPoints::Ok;
  std::string strStop;
  chain = {{0, 0}, {1, mMaxBits}};
  for (;;) {
    if (Cancelled()) return finish(EFastPoints::Cancelled);
    Report();
    if (chain.size() > MAX_ENVELOPE_POINTS) {
      eStop = EFastPoints::TooManyPoints;
      break;
    }
    const SPoint p = chain.back();
    const SSlope r = SlopeBetween(chain[chain.size() - 2], p);
    if (p.uK == muN - 1) break;
    SPoint q;
    uint32_t uFrom = p.uK + 1;  // the first candidate after the last one on the line through p at r
    const long j = vertexIndex(p.uK);
    if (j >= 0) {
      // From a vertex the chain's next point is the first one on the next edge: the line
      // through p at r passes above every later point.
      q = mEdges[static_cast<size_t>(j)].first;
    } else {
      // Candidates on the line through p at r are skipped; the chain goes on from p after the
      // last of them, to the first candidate of largest slope from p.
      const SWindowBest online = Best(p.uK + 1, muN - 1, r.iE, r.iK, true);
      const Int128 base = Along(p, r);
      if (online.bFound && online.value > base) {
        eStop = EFastPoints::Refused;
        strStop = "a window lies above the chain";
        break;
      }
      if (online.bFound && online.value == base) {
        // The points that the run's candidates pop must clear the band below the line.
        // A long run is checked in pieces, side by side: a search for each.
        const uint32_t uLast = online.uLength - 1;
        const uint32_t uPieces = static_cast<uint32_t>(std::clamp<size_t>((uLast - p.uK) / RUN_PIECE_MIN, 1, muThreads));
        const uint32_t uPiece = (uLast - p.uK + uPieces - 1) / uPieces;
        for (uint32_t uStart = p.uK + 1; uStart <= uLast; uStart += uPiece)
          checks.push_back({p, r, uStart, std::min(uLast, uStart + uPiece - 1), true});
        uFrom = online.uLength + 1;
      }
      if (uFrom > muN - 1) break;
      // Dinkelbach's iteration, started from the steepest hull vertex among the candidates.
      SSlope lambda{0, 1};
      bool bHave = false;
      for (auto it = std::lower_bound(mVertices.begin(), mVertices.end(), uFrom,
                                      [](const SPoint& v, uint32_t k) { return v.uK < k; });
           it != mVertices.end(); ++it) {
        const SSlope s = SlopeBetween(p, *it);
        if (!bHave || Steeper(s, lambda)) lambda = s;
        bHave = true;
      }
      bool bLost = false;
      for (;;) {
        if (Cancelled()) return finish(EFastPoints::Cancelled);
        const SWindowBest best = Best(uFrom, muN - 1, lambda.iE, lambda.iK, false);
        const Int128 at = Along(p, lambda);
        if (!best.bFound || best.value < at) {
          bLost = true;
          break;
        }
        q = {best.uLength, best.iSum};
        if (best.value == at) break;
        lambda = SlopeBetween(p, q);
      }
      if (bLost) {
        eStop = EFastPoints::Refused;
        strStop = "the tangent search lost its candidate";
        break;
      }
    }
    const SSlope s = SlopeBetween(p, q);
    // The new rate must clear the band below the previous one, and the candidates that q
    // pops must clear the band below the new segment.
    const Int128 gapNum = static_cast<Int128>(r.iE) * s.iK - static_cast<Int128>(s.iE) * r.iK;
    const long double gap = static_cast<long double>(gapNum) / (static_cast<long double>(r.iK) * s.iK);
    if (!(gap > mBandPerInterval)) {
      eStop = EFastPoints::Refused;
      strStop = Format("the rate after the window of %u intervals is within the tolerance of the one before it", p.uK);
      break;
    }
    checks.push_back({p, s, uFrom, q.uK - 1, false});
    chain.push_back(q);
  }

  // The checks in chain order: the first that refuses is the reason. Checks after a refusal
  // found so far are skipped; those before it still run, so the reason does not depend on
  // the order in which the threads finish.
  std::vector<std::string> reasons(checks.size());
  std::atomic<size_t> uFirstRefused{checks.size()};
  Parallel(checks.size(), [&](size_t i) {
    if (i > uFirstRefused.load()) return;
    reasons[i] = Check(checks[i]);
    if (reasons[i].empty()) return;
    size_t uSeen = uFirstRefused.load();
    while (i < uSeen && !uFirstRefused.compare_exchange_weak(uSeen, i)) {
    }
  });
  if (Cancelled()) return finish(EFastPoints::Cancelled);
  Report();
  if (uFirstRefused.load() < checks.size()) return finish(EFastPoints::Refused, reasons[uFirstRefused.load()]);
  return finish(eStop, strStop);
}

// The gate: every product v[i] x d of the definition a whole number of bits and their total
// below 2^53. Empty when it holds (the bits then in *pBits when given), else why not.
std::string WholeBits(std::span<const double> samples, double dInterval, std::vector<int64_t>* pBits) {
  if (samples.size() > std::numeric_limits<uint32_t>::max() / 2) return "the trace is too long for the searches";
  if (pBits) pBits->resize(samples.size());
  uint64_t uTotal = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    const double w = samples[i] * dInterval;
    if (!(w >= 0.0) || !(w < TWO_TO_53) || w != std::floor(w))
      return Format("sample %u is not a whole number of bits per interval", static_cast<unsigned>(i));
    uTotal += static_cast<uint64_t>(w);
    if (uTotal >= (uint64_t{1} << 53)) return "the trace holds 2^53 bits or more";
    if (pBits) (*pBits)[i] = static_cast<int64_t>(w);
  }
  return {};
}

}  // namespace

bool IsWholeBitTrace(std::span<const double> samples, double dInterval) {
  return WholeBits(samples, dInterval, nullptr).empty();
}

SFastPointsResult FastEnvelopePoints(std::span<const double> samples, double dInterval, CEnvelopePoints& ep,
                                     const std::atomic<bool>* pCancel, const FastPointsProgress& progress,
                                     unsigned uThreads) {
  SFastPointsResult result;
  const size_t uN = samples.size();
  if (uN < 2) {
    result.eResult = EFastPoints::TooShort;
    return result;
  }
  std::vector<int64_t> bits;
  result.strReason = WholeBits(samples, dInterval, &bits);
  if (!result.strReason.empty()) {
    result.eResult = EFastPoints::NotWholeBits;
    return result;
  }
  if (!(dInterval > 0.0)) {
    result.eResult = EFastPoints::Refused;
    result.strReason = "the interval is not positive";
    return result;
  }
  if (uThreads == 0) uThreads = std::max(1u, std::thread::hardware_concurrency());

  const CWindowSearch search(bits);
  std::vector<SPoint> chain;
  CFastChain fast(search, bits, dInterval, pCancel, progress, uThreads);
  result = fast.Run(chain);
  if (result.eResult != EFastPoints::Ok) return result;

  // The record's rates by the definition's own formula from consecutive kept points.
  const uint32_t uPoints = static_cast<uint32_t>(chain.size());
  std::vector<uint32_t> windows(uPoints);
  std::vector<double> values(uPoints), rates(uPoints, 0.0);
  for (uint32_t i = 0; i < uPoints; ++i) {
    windows[i] = chain[i].uK;
    values[i] = static_cast<double>(chain[i].iE);
  }
  rates[0] = (values[1] - values[0]) / dInterval;
  for (uint32_t i = 2; i < uPoints; ++i)
    rates[i - 1] = (values[i] - values[i - 1]) / (static_cast<double>(windows[i] - windows[i - 1]) * dInterval);
  if (StoreEnvelopePoints(windows, values, rates, uPoints, static_cast<uint32_t>(uN), dInterval, ep) !=
      EHullResult::Ok)
    result.eResult = EFastPoints::TooManyPoints;
  return result;
}

}  // namespace tarve
