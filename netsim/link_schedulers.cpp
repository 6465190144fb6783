/*
 * Queues the messages waiting at a link and picks the next one to transmit. EnqueueData finds or
 * reserves the channel's flow, hands the message to the discipline and then raises the counts.
 * NextToSend empties the control queue first, then takes from the discipline and lowers the same
 * counts. Both disciplines share the base class's flow map and muQueued.
 */
#include "netsim/link_schedulers.h"

#include <algorithm>
#include <limits>

#include "base/numbers.h"
#include "netsim/sim_message.h"

namespace tarve {

namespace {
constexpr int64_t NS_PER_SECOND = 1000000000;
}

// ---- CLinkScheduler ----

CLinkScheduler::CLinkScheduler(uint32_t uBandwidth, uint32_t uMtu, uint32_t uSizeFlag, uint32_t uLoad)
    : muBandwidth(uBandwidth),
      muMtu(uMtu),
      muSizeFlag(uSizeFlag),
      muLoad(std::min<uint32_t>(uLoad, 100)),
      mbSaturated(uLoad > 100) {}

void CLinkScheduler::Reserve(uint32_t uChannel, uint32_t uRate, uint32_t uClass) {
  // The 64-bit sum keeps a huge rate from wrapping around and seeming to fit; a rate that fills
  // the link exactly is accepted. A refused channel without a flow still has none, which
  // EnqueueData checks for.
  if (static_cast<uint64_t>(muReserved) + uRate > muBandwidth) return;
  muReserved += uRate;
  if (muLoad != 0) {
    // This must follow the change of muReserved: at 1000000 b/s with 200000 reserved and a load of
    // 50, each flow gets 800000 x 50 / 100 / 5 = 80000 b/s.
    const uint32_t uRbg = BackgroundRate();
    for (uint32_t k = 0; k < BACKGROUND_FLOWS; ++k) {
      auto it = mFlows.find(FIRST_BACKGROUND_FLOW + k);
      if (it == mFlows.end()) continue;
      it->second.muRate = uRbg;
      RateChanged(it->second);
    }
  }
  CSchedFlow flow = MakeFlow(uRate, uClass);
  auto it = mFlows.find(uChannel);
  if (it != mFlows.end()) {
    // MakeFlow starts the counts at 0; without these copies, taking a message that still waits
    // would wrap them.
    flow.miLastArrival = it->second.miLastArrival;
    flow.muPackets = it->second.muPackets;
    flow.muBits = it->second.muBits;
    it->second = flow;
  } else {
    mFlows.emplace(uChannel, flow);
  }
}

bool CLinkScheduler::EnqueueData(CSimMessage* pMessage, SimTime iNow, uint32_t& ruPackets, uint32_t& ruBits) {
  auto it = mFlows.find(pMessage->muChannel);
  if (it == mFlows.end()) {
    Reserve(pMessage->muChannel, pMessage->muReservation, pMessage->muClass);
    it = mFlows.find(pMessage->muChannel);
    if (it == mFlows.end()) return false;
  }
  CSchedFlow& flow = it->second;
  // The discipline runs before the counts rise, because CWfqScheduler reads muQueued and muPackets
  // as they stood before this arrival.
  if (!EnqueueDiscipline(pMessage, flow, iNow)) return false;
  muQueued += 1;
  flow.muPackets += 1;
  flow.muBits += pMessage->muSize;
  flow.miLastArrival = iNow;
  ruPackets = flow.muPackets;
  ruBits = flow.muBits;
  return true;
}

void CLinkScheduler::EnqueueControl(CSimMessage* pMessage) { mControl.push_back(pMessage); }

// The bandwidth must not be 0. 12000 bits at 1000000 b/s take 12000000 ns.
SimTime CLinkScheduler::TransmissionTime(const CSimMessage& message) const {
  return static_cast<int64_t>(message.muSize) * NS_PER_SECOND / static_cast<int64_t>(muBandwidth);
}

CSimMessage* CLinkScheduler::NextToSend(SimTime& riTransmission) {
  CSimMessage* pMessage = nullptr;
  if (!mControl.empty()) {
    pMessage = mControl.front();
    mControl.pop_front();
  } else if (muQueued == 0) {
    riTransmission = 0;
    mbBusy = false;
    return nullptr;
  } else {
    pMessage = TakeDiscipline();
    muQueued -= 1;
    auto it = mFlows.find(pMessage->muChannel);
    if (it != mFlows.end()) {
      it->second.muPackets -= 1;
      it->second.muBits -= pMessage->muSize;
    }
  }
  riTransmission = TransmissionTime(*pMessage);
  pMessage->muBitsTransmitted = pMessage->muSize;
  return pMessage;
}

void CLinkScheduler::CreateBackgroundFlows() {
  const uint32_t uRbg = BackgroundRate();
  for (uint32_t k = 0; k < BACKGROUND_FLOWS; ++k) {
    const uint32_t uFlow = FIRST_BACKGROUND_FLOW + k;
    // The flow number doubles as the class, giving PQ levels 7 to 11. Existing flows restart with
    // counts of 0, so call this before background packets are queued.
    mFlows.insert_or_assign(uFlow, MakeFlow(uRbg, uFlow));
  }
}

uint32_t CLinkScheduler::BackgroundRate() const {
  return TruncU32(static_cast<double>(muBandwidth - muReserved) * muLoad / 100.0) / BACKGROUND_FLOWS;
}

uint32_t CLinkScheduler::BackgroundSize() const {
  if (muSizeFlag == 0) return muMtu;
  return TruncU32(static_cast<double>(muMtu) * muLoad / 100.0);
}

// One packet's time at line rate is divided by the flow's share of the bandwidth: 12000 bits at
// 1000000 b/s take 12000000 ns, so a flow of 80000 b/s sends every 150000000 ns.
SimTime CLinkScheduler::BackgroundInterarrival(const CSchedFlow& flow) const {
  const int64_t t = static_cast<int64_t>(BackgroundSize()) * NS_PER_SECOND / static_cast<int64_t>(muBandwidth);
  SimTime iGap = t;
  if (!mbSaturated) {
    if (flow.muRate == 0) return -1;
    iGap = TruncI64(static_cast<double>(t) / (static_cast<double>(flow.muRate) / muBandwidth));
  }
  return std::max<SimTime>(iGap, 1);
}

const CSchedFlow* CLinkScheduler::Flow(uint32_t uChannel) const {
  auto it = mFlows.find(uChannel);
  return it == mFlows.end() ? nullptr : &it->second;
}

// ---- CPqScheduler ----

uint32_t CPqScheduler::LevelOfClass(uint32_t uClass) {
  // The result less 1 indexes mLists, so it must stay within 1 to 11: class 9999 gives 7, and
  // 10003 or more gives 11.
  if (uClass >= FIRST_BACKGROUND_FLOW) return std::min<uint32_t>(uClass - 9992, LEVELS);
  if (uClass == 0) return 6;
  return std::min<uint32_t>(uClass, 6);
}

CSchedFlow CPqScheduler::MakeFlow(uint32_t uRate, uint32_t uClass) const {
  CSchedFlow flow;
  flow.muRate = uRate;
  flow.muLevel = LevelOfClass(uClass);
  return flow;
}

bool CPqScheduler::EnqueueDiscipline(CSimMessage* pMessage, CSchedFlow& flow, SimTime /*iNow*/) {
  mLists[flow.muLevel - 1].push_back(pMessage);
  return true;
}

CSimMessage* CPqScheduler::TakeDiscipline() {
  for (auto& list : mLists) {
    if (list.empty()) continue;
    CSimMessage* pMessage = list.front();
    list.pop_front();
    return pMessage;
  }
  return nullptr;
}

// ---- CWfqScheduler ----

CSchedFlow CWfqScheduler::MakeFlow(uint32_t uRate, uint32_t /*uClass*/) const {
  CSchedFlow flow;
  flow.muRate = uRate;
  flow.mdWeight = static_cast<double>(uRate) / Bandwidth();
  return flow;
}

void CWfqScheduler::RateChanged(CSchedFlow& flow) { flow.mdWeight = static_cast<double>(flow.muRate) / Bandwidth(); }

bool CWfqScheduler::EnqueueDiscipline(CSimMessage* pMessage, CSchedFlow& flow, SimTime iNow) {
  if (muQueued == 0) {
    mdV = 0.0;
  } else {
    double dSum = 0.0;
    for (const auto& [uChannel, other] : mFlows)
      if (other.muPackets != 0) dSum += other.mdWeight;
    if (flow.muPackets == 0) dSum += flow.mdWeight;
    // With V at 0, 1 ms since the last arrival, one waiting flow of weight 0.3 and this idle one
    // of 0.2, V becomes 0.001 / 0.5 = 0.002; 12000 bits at 200000 b/s then get tag 0.062.
    if (dSum > 0.0) mdV += (static_cast<double>(iNow - miLastUpdate) / 1e9) / dSum;
  }
  miLastUpdate = iNow;
  // The explicit infinity avoids 0 / 0 for a message of no bits, whose NaN would break the order
  // of the multimap.
  const double dFinish = flow.muRate == 0 ? std::numeric_limits<double>::infinity()
                                          : mdV + static_cast<double>(pMessage->muSize) / flow.muRate;
  mList.emplace(dFinish, pMessage);  // after the entries of an equal tag
  return true;
}

CSimMessage* CWfqScheduler::TakeDiscipline() {
  if (mList.empty()) return nullptr;
  auto it = mList.begin();
  CSimMessage* pMessage = it->second;
  mList.erase(it);
  return pMessage;
}

// ---- Construction ----

std::unique_ptr<CLinkScheduler> MakeLinkScheduler(const std::string& strDiscipline, uint32_t uBandwidth,
                                                  uint32_t uMtu, uint32_t uSizeFlag, uint32_t uLoad) {
  const bool bPq = strDiscipline.size() == 2 && (strDiscipline[0] == 'P' || strDiscipline[0] == 'p') &&
                   (strDiscipline[1] == 'Q' || strDiscipline[1] == 'q');
  if (bPq) return std::make_unique<CPqScheduler>(uBandwidth, uMtu, uSizeFlag, uLoad);
  return std::make_unique<CWfqScheduler>(uBandwidth, uMtu, uSizeFlag, uLoad);
}

}  // namespace tarve
