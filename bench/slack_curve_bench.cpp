// The EDF slack-curve decision with about 100 and 500 admitted flows: RCEDFAdmit on the
// project's sorted array against the plain sorted singly linked list, one point per node,
// with the decision taken on a copy of the list (the flow is added to the copy, which is kept
// only when every slack stays at or above 0).
//
// The flows have four concave segments (rates 8r, 4r, 2r, r with r from 0.5 to 1.5 Mb/s,
// bursts 0, b, 3b, 7b with b from 20 to 200 kbit) and deadlines from 10 to 500 ms, drawn from
// the 15-bit generator seeded with 1. Flows are offered until the count is admitted on a link
// of 2.6 Mb/s per flow; each benchmark iteration then decides one of 64 further flows and
// releases it again when admitted, so the curve stays the same. A second set holds the same
// candidates scaled up by the flow count (as much as all admitted flows together), which are
// mostly refused. Every verdict of both versions must agree, on the way up and in the timed
// loop, and the curves must be equal bit for bit after every decision of a fixed sequence.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "admission/slack_curve.h"
#include "base/random15.h"
#include "envelope/piecewise/piecewise.h"

namespace {

constexpr double HORIZON = 1600.0;
constexpr uint32_t M = 0;
constexpr uint32_t CANDIDATES = 64;
constexpr double LINK_PER_FLOW = 2600000.0;  // b/s

struct SFlow {
  std::vector<double> sigma, rho;
  double dD = 0.0;
};

SFlow DrawFlow(tarve::CRandom15& random) {
  const double dUnit = static_cast<double>(tarve::CRandom15::MAX_VALUE);
  const double r = 500000.0 + 1000000.0 * static_cast<double>(random.Next()) / dUnit;
  const double b = 20000.0 + 180000.0 * static_cast<double>(random.Next()) / dUnit;
  SFlow flow;
  flow.rho = {8.0 * r, 4.0 * r, 2.0 * r, r};
  flow.sigma = {0.0, b, 3.0 * b, 7.0 * b};
  flow.dD = 0.01 + 0.49 * static_cast<double>(random.Next()) / dUnit;
  return flow;
}

// The plain list.
struct SNode {
  double mdTime, mdSlack;
  uint32_t muRefs;
  SNode* mpNext;
};

struct SList {
  SNode* mpHead = nullptr;
  SNode* mpTail = nullptr;
  uint32_t muCount = 0;
};

bool ListInsert(SList& c, double t, double v) {
  SNode* p = new SNode{t, v, 1, nullptr};
  if (c.mpHead == nullptr) {
    c.mpHead = c.mpTail = p;
  } else if (t < c.mpHead->mdTime) {
    p->mpNext = c.mpHead;
    c.mpHead = p;
  } else if (t == c.mpHead->mdTime) {
    c.mpHead->muRefs += 1;
    delete p;
    return true;
  } else {
    SNode* q = c.mpHead;
    while (q->mpNext != nullptr && q->mpNext->mdTime < t) q = q->mpNext;
    if (q->mpNext != nullptr && q->mpNext->mdTime == t) {
      q->mpNext->muRefs += 1;
      delete p;
      return true;
    }
    p->mpNext = q->mpNext;
    q->mpNext = p;
  }
  c.muCount += 1;
  if (p->mpNext == nullptr) c.mpTail = p;
  return false;
}

void ListRemove(SList& c, SNode* prev, SNode* p) {
  if (prev == nullptr)
    c.mpHead = p->mpNext;
  else
    prev->mpNext = p->mpNext;
  if (c.mpTail == p) c.mpTail = prev;
  delete p;
  c.muCount -= 1;
  if (prev == nullptr && (c.mpHead == nullptr || c.mpHead->mpNext == nullptr)) c.mpTail = c.mpHead;
}

void ListClear(SList& c) {
  while (c.mpHead != nullptr) {
    SNode* p = c.mpHead;
    c.mpHead = p->mpNext;
    delete p;
  }
  c.mpTail = nullptr;
  c.muCount = 0;
}

SList ListCopy(const SList& c) {
  SList out;
  SNode** link = &out.mpHead;
  for (SNode* p = c.mpHead; p != nullptr; p = p->mpNext) {
    *link = new SNode{p->mdTime, p->mdSlack, p->muRefs, nullptr};
    out.mpTail = *link;
    link = &(*link)->mpNext;
  }
  out.muCount = c.muCount;
  return out;
}

// Copies of n + 1 entries, shifted by D when asked, with their breakpoints.
void Prepare(const SFlow& f, double dD, bool bShift, std::vector<double>& s, std::vector<double>& r,
             std::vector<double>& x) {
  const size_t n = f.rho.size();
  s.assign(f.sigma.begin(), f.sigma.end());
  r.assign(f.rho.begin(), f.rho.end());
  s.push_back(0.0);
  r.push_back(0.0);
  x.assign(n + 1, 0.0);
  if (bShift)
    for (size_t k = 0; k < n; ++k) s[k] -= r[k] * dD;
  x[0] = -s[0] / r[0];
  for (size_t k = 1; k < n; ++k) x[k] = (s[k] - s[k - 1]) / (r[k - 1] - r[k]);
  x[n] = HORIZON;
  s[n] = s[n - 1];
  r[n] = r[n - 1];
}

bool ListAddFlow(SList& c, const SFlow& f, double dD, uint32_t uC) {
  std::vector<double> s, r, x;
  Prepare(f, dD, true, s, r, x);
  const uint32_t n = static_cast<uint32_t>(f.rho.size());
  const double C = static_cast<double>(uC);
  auto E = [&](double t) { return tarve::EvalPiecewiseLinearEnvelope(r, s, n, t); };
  if (c.mpHead == nullptr) {
    bool bOk = true;
    for (uint32_t k = 0; k <= n; ++k) {
      const double v = C * x[k] - E(x[k]);
      if (v < 0.0) bOk = false;
      ListInsert(c, x[k], v);
    }
    return bOk;
  }
  const double tFirst = c.mpHead->mdTime, tLast = c.mpTail->mdTime;
  for (uint32_t k = 0; k <= n; ++k) ListInsert(c, x[k], -1.0);
  bool bOk = true;
  double tPrev = c.mpHead->mdTime, sPrev = c.mpHead->mdSlack;
  for (SNode* p = c.mpHead; p != nullptr; p = p->mpNext) {
    const double e = E(p->mdTime);
    if (p->mdSlack == -1.0) {
      if (p->mdTime < tFirst || p->mdTime > tLast) {
        p->mdSlack = C * p->mdTime - e;
      } else {
        SNode* q = p->mpNext;
        while (q->mdSlack == -1.0) q = q->mpNext;
        p->mdSlack = sPrev + (p->mdTime - tPrev) * (q->mdSlack - sPrev) / (q->mdTime - tPrev) - e;
      }
    } else {
      tPrev = p->mdTime;
      sPrev = p->mdSlack;
      if (x[0] <= p->mdTime && p->mdTime <= x[n]) p->mdSlack -= e;
    }
    if (p->mdSlack < 0.0) bOk = false;
  }
  return bOk;
}

void ListRemoveFlow(SList& c, const SFlow& f, double dD) {
  std::vector<double> s, r, x;
  Prepare(f, dD, true, s, r, x);
  const uint32_t n = static_cast<uint32_t>(f.rho.size());
  uint32_t k = 0;
  SNode* prev = nullptr;
  SNode* p = c.mpHead;
  while (p != nullptr) {
    if (x[0] <= p->mdTime && p->mdTime <= x[n]) p->mdSlack += tarve::EvalPiecewiseLinearEnvelope(r, s, n, p->mdTime);
    SNode* next = p->mpNext;
    bool bLast = false;
    if (p->mdTime == x[k]) {
      bLast = k == n;
      k += 1;
      p->muRefs -= 1;
      if (p->muRefs == 0) {
        ListRemove(c, prev, p);
        p = nullptr;
      }
    }
    if (bLast) break;
    if (p != nullptr) prev = p;
    p = next;
  }
}

double ListMinShift(const SList& c, const SFlow& fl) {
  std::vector<double> s, r, x;
  Prepare(fl, 0.0, false, s, r, x);
  const size_t n = fl.rho.size();
  std::vector<double> f(n + 1);
  for (size_t k = 0; k <= n; ++k) f[k] = r[k] * x[k] + s[k];
  double e1 = 0.0, e2 = 0.0;
  for (SNode* p = c.mpHead; p != nullptr; p = p->mpNext)
    for (size_t k = 0; k < n; ++k)
      if (f[k] <= p->mdSlack && p->mdSlack < f[k + 1]) {
        const double tau = x[k] + (p->mdSlack - f[k]) * (x[k + 1] - x[k]) / (f[k + 1] - f[k]);
        if (p->mdTime - tau > e1) e1 = p->mdTime - tau;
      }
  for (size_t k = 0; k <= n; ++k)
    for (SNode* a = c.mpHead; a != nullptr && a->mpNext != nullptr; a = a->mpNext) {
      SNode* b = a->mpNext;
      if (a->mdSlack <= f[k] && f[k] < b->mdSlack) {
        const double tau = a->mdTime + (f[k] - a->mdSlack) * (b->mdTime - a->mdTime) / (b->mdSlack - a->mdSlack);
        if (tau - x[k] > e2) e2 = tau - x[k];
      }
    }
  return e1 > e2 ? e1 : e2;
}

bool ListAdmit(SList& c, const SFlow& f, uint32_t uC) {
  if (c.mpHead != nullptr && !(ListMinShift(c, f) <= f.dD)) return false;
  SList copy = ListCopy(c);
  if (!ListAddFlow(copy, f, f.dD, uC)) {
    ListClear(copy);
    return false;
  }
  ListClear(c);
  c = copy;
  return true;
}

// The link, the admitted flows of both versions and the candidates, per flow count.
struct SSetup {
  uint32_t muC = 0;
  tarve::CSlackCurve mCurve;
  SList mList;
  std::vector<SFlow> mCandidates[2];  // drawn, and scaled up by the flow count
  uint32_t muOffered = 0;
  bool mbAgree = true;
};

std::map<int64_t, SSetup> gSetups;
std::map<std::pair<int64_t, int64_t>, std::vector<bool>> gPlainVerdicts, gOurVerdicts;

bool Admit(tarve::CSlackCurve& curve, const SFlow& f, uint32_t uC) {
  return tarve::RCEDFAdmit(curve, f.sigma, f.rho, 4, f.dD, uC, M, HORIZON);
}

// Offers flows to both versions until iFlows are admitted, then draws the candidates.
void Build(int64_t iFlows, SSetup& s) {
  s.muC = static_cast<uint32_t>(LINK_PER_FLOW * iFlows);
  tarve::CRandom15 random(1);
  int64_t iAdmitted = 0;
  while (iAdmitted < iFlows) {
    const SFlow f = DrawFlow(random);
    s.muOffered += 1;
    const bool bOurs = Admit(s.mCurve, f, s.muC);
    const bool bPlain = ListAdmit(s.mList, f, s.muC);
    if (bOurs != bPlain) s.mbAgree = false;
    if (bOurs) ++iAdmitted;
    if (s.muOffered > 100 * iFlows) break;
  }
  for (uint32_t i = 0; i < CANDIDATES; ++i) {
    SFlow f = DrawFlow(random);
    s.mCandidates[0].push_back(f);
    for (double& d : f.rho) d *= static_cast<double>(iFlows);
    for (double& d : f.sigma) d *= static_cast<double>(iFlows);
    s.mCandidates[1].push_back(f);
  }
}

SSetup& Setup(int64_t iFlows) {
  auto it = gSetups.find(iFlows);
  if (it != gSetups.end()) return it->second;
  SSetup& s = gSetups[iFlows];
  Build(iFlows, s);
  return s;
}

bool SameCurve(const tarve::CSlackCurve& curve, const SList& list) {
  const SNode* p = list.mpHead;
  for (const tarve::SSlackPoint& point : curve.Points()) {
    if (p == nullptr || std::memcmp(&point.mdTime, &p->mdTime, sizeof(double)) != 0 ||
        std::memcmp(&point.mdSlack, &p->mdSlack, sizeof(double)) != 0 || point.muRefs != p->muRefs)
      return false;
    p = p->mpNext;
  }
  return p == nullptr && list.muCount == curve.Count();
}

void BM_DecisionPlainList(benchmark::State& state) {
  SSetup& s = Setup(state.range(0));
  std::vector<bool>& verdicts = gPlainVerdicts[{state.range(0), state.range(1)}];
  uint32_t i = 0;
  for (auto _ : state) {
    const SFlow& f = s.mCandidates[state.range(1)][i % CANDIDATES];
    const bool bAdmitted = ListAdmit(s.mList, f, s.muC);
    if (bAdmitted) ListRemoveFlow(s.mList, f, f.dD);
    if (verdicts.size() < CANDIDATES) verdicts.push_back(bAdmitted);
    ++i;
  }
  state.counters["points"] = s.mList.muCount;
}

void BM_DecisionSortedArray(benchmark::State& state) {
  SSetup& s = Setup(state.range(0));
  std::vector<bool>& verdicts = gOurVerdicts[{state.range(0), state.range(1)}];
  uint32_t i = 0;
  for (auto _ : state) {
    const SFlow& f = s.mCandidates[state.range(1)][i % CANDIDATES];
    const bool bAdmitted = Admit(s.mCurve, f, s.muC);
    if (bAdmitted) tarve::RCEDFRelease(s.mCurve, f.sigma, f.rho, 4, f.dD, s.muC, M, HORIZON);
    if (verdicts.size() < CANDIDATES) verdicts.push_back(bAdmitted);
    ++i;
  }
  state.counters["points"] = s.mCurve.Count();
}

// Arguments: admitted flows; 0 for the drawn candidates, 1 for the scaled ones.
BENCHMARK(BM_DecisionPlainList)->ArgsProduct({{100, 500}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecisionSortedArray)->ArgsProduct({{100, 500}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bool bSame = true;
  for (auto& [iFlows, s] : gSetups) {
    bool bVerdicts = s.mbAgree;
    uint32_t uAdmitted[2] = {0, 0};
    size_t uDecided[2] = {0, 0};
    for (int64_t iKind = 0; iKind < 2; ++iKind) {
      const std::vector<bool>& plain = gPlainVerdicts[{iFlows, iKind}];
      const std::vector<bool>& ours = gOurVerdicts[{iFlows, iKind}];
      if (!plain.empty() && !ours.empty() && plain != ours) bVerdicts = false;
      for (bool b : ours) uAdmitted[iKind] += b ? 1 : 0;
      uDecided[iKind] = ours.size();
    }
    // The timed loops ran different numbers of decisions, and an admission followed by its
    // release need not give back every slack bit for bit, so the curves are compared after
    // the same sequence on a fresh setup: every candidate decided, and released when admitted.
    SSetup fresh;
    Build(iFlows, fresh);
    bool bCurve = fresh.mbAgree && SameCurve(fresh.mCurve, fresh.mList);
    for (int64_t iKind = 0; iKind < 2; ++iKind) {
      for (const SFlow& f : fresh.mCandidates[iKind]) {
        const bool bOurs = Admit(fresh.mCurve, f, fresh.muC);
        const bool bPlain = ListAdmit(fresh.mList, f, fresh.muC);
        if (bOurs != bPlain) bVerdicts = false;
        if (bOurs) tarve::RCEDFRelease(fresh.mCurve, f.sigma, f.rho, 4, f.dD, fresh.muC, M, HORIZON);
        if (bPlain) ListRemoveFlow(fresh.mList, f, f.dD);
        bCurve = bCurve && SameCurve(fresh.mCurve, fresh.mList);
      }
    }
    ListClear(fresh.mList);
    std::printf(
        "%lld flows (%u offered, %u points): verdicts %s, curves %s; admitted %u of %zu drawn and %u of %zu scaled "
        "candidates\n",
        static_cast<long long>(iFlows), s.muOffered, s.mCurve.Count(), bVerdicts ? "identical" : "DIFFERENT",
        bCurve ? "identical" : "DIFFERENT", uAdmitted[0], uDecided[0], uAdmitted[1], uDecided[1]);
    bSame = bSame && bVerdicts && bCurve;
    ListClear(s.mList);
  }
  return bSame ? 0 : 1;
}
