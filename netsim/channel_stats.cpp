/*
 * Keeps running totals for one channel and, when it has interval records, the same figures per
 * interval. The three recording methods find the interval slot through Record, which relies on
 * IntervalIndex and so on the start time SetReservation moves; a time without a slot still reaches
 * the totals. The channel table at the end only points to such objects.
 */
#include "netsim/channel_stats.h"

#include <algorithm>

#include "base/numbers.h"

namespace tarve {

CChannelStats::CChannelStats(const SChannelStatsSetup& setup)
    : muClass(setup.uClass),
      muR(setup.uR),
      muB(setup.uB),
      muP(setup.uP),
      muRho(setup.uRho),
      muChannel(setup.uChannel),
      muIntervalLength(setup.uIntervalLength),
      muDelayBound(setup.uDelayBound),
      muClasses(setup.uClasses),
      mDistribution(setup.uClasses, 0u) {
  if (setup.bIntervalRecords) mIntervals.resize(size_t{setup.uSamples} + EXTRA_INTERVALS);
}

int64_t CChannelStats::IntervalIndex(int64_t t) const {
  if (muIntervalLength == 0) return 0;
  // With T = 1000, a time 2,500,000 ns after the start is 2500 us, so interval 2.
  return ((t - miStart) / 1000) / int64_t{muIntervalLength};
}

SIntervalRecord* CChannelStats::Record(int64_t t) {
  if (mIntervals.empty()) return nullptr;
  const int64_t iIndex = IntervalIndex(t);
  if (iIndex < 0 || static_cast<uint64_t>(iIndex) >= mIntervals.size()) return nullptr;
  return &mIntervals[static_cast<size_t>(iIndex)];
}

uint32_t CChannelStats::DelayClass(double dDelay) const {
  // With D = 2000 and 10 classes, 500,000 ns gives 2.5, so class 2; a delay of exactly D gives 10
  // and is held to 9.
  const uint32_t uClass = TruncU32(dDelay / 1000.0 / static_cast<double>(muDelayBound) * static_cast<double>(muClasses));
  return std::min(uClass, muClasses - 1);
}

void CChannelStats::RecordGenerated(int64_t t, uint32_t uSize) {
  if (SIntervalRecord* pRecord = Record(t)) {
    pRecord->muGenerated += 1;
    pRecord->muBitsGenerated += uSize;
  }
}

void CChannelStats::RecordSent(int64_t t, uint32_t uSize) {
  muSent += 1;
  if (SIntervalRecord* pRecord = Record(t)) {
    pRecord->muSent += 1;
    pRecord->muBitsSent += uSize;
  }
}

void CChannelStats::RecordReceived(double dDelay, int64_t t, uint32_t uSize) {
  muReceived += 1;
  if (mdMaxDelay == 0.0) mdMaxDelay = dDelay;
  // Zero stands for no delay yet; without this seed the minimum would stay 0. Interval records
  // start at 1e20 instead.
  if (mdMinDelay == 0.0) mdMinDelay = dDelay;
  mdMaxDelay = std::max(mdMaxDelay, dDelay);
  mdMinDelay = std::min(mdMinDelay, dDelay);
  // Needs muReceived already incremented: a mean of 100 over two, then 400, gives (2 x 100 + 400)
  // / 3 = 200.
  mdMeanDelay = (static_cast<double>(muReceived - 1) * mdMeanDelay + dDelay) / static_cast<double>(muReceived);

  if (SIntervalRecord* pRecord = Record(t)) {
    muLastInterval = static_cast<uint32_t>(pRecord - mIntervals.data());
    pRecord->muReceived += 1;
    pRecord->mdMaxDelay = std::max(pRecord->mdMaxDelay, dDelay);
    pRecord->mdMinDelay = std::min(pRecord->mdMinDelay, dDelay);
    pRecord->mdMeanDelay = (static_cast<double>(pRecord->muReceived - 1) * pRecord->mdMeanDelay + dDelay) /
                           static_cast<double>(pRecord->muReceived);
    pRecord->muBitsReceived += uSize;
  }

  // With 0 classes, muClasses - 1 would wrap and there would be no element to count in.
  if (HasDistribution()) mDistribution[DelayClass(dDelay)] += 1;
}

void CChannelStats::SetIntervalQuota(uint32_t uIndex, uint32_t uBits) {
  if (uIndex < mIntervals.size()) mIntervals[uIndex].muBitsAllowed = uBits;
}

void CChannelStats::SetReservation(int64_t t, uint32_t uR) {
  // Figures already recorded stay in their old slots; only later lookups use the new start.
  miStart = t;
  muR = uR;
}

bool CChannelTable::Set(uint32_t uChannel, CChannelStats* pStats) {
  if (uChannel >= CHANNELS) return false;
  mEntries[uChannel] = pStats;
  return true;
}

}  // namespace tarve
