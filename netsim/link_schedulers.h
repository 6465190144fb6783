// The transmission schedulers of a link. One transmitter serves both directions: PATH and
// RESV messages first, in arrival order, then data and background packets in the order of
// the link's discipline, weighted fair queueing (CWfqScheduler) or eleven-level priority
// queueing (CPqScheduler).
//
// Flows. A link keeps one flow per channel: made by Reserve when a RESV passes, or by the
// first data message of a channel that has none. A reservation that does not fit the
// bandwidth left is ignored, and data of a channel without a flow are refused (the link
// drops them). A later reservation of a channel with a flow replaces the flow's rate, class
// and discipline data; the flow keeps the messages it has waiting, so that its counts stay
// those of the messages in the queues.
//
// Background traffic. A link with a load of L percent carries five background flows,
// 9999 to 10003, each at Rbg = trunc((bandwidth - reserved) x L / 100) / 5 b/s, recomputed
// after every reservation. Their packets have MTU bits, or MTU x L / 100 with the size flag.
// A load above 100 counts as 100 and sets the saturation flag: every background flow then
// sends back to back at line rate.
//
// The schedulers hold message addresses only; the messages belong to the simulator's store.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "netsim/kernel/smpl_kernel.h"

namespace tarve {

struct CSimMessage;

// One channel's flow at one link.
struct CSchedFlow {
  uint32_t muRate = 0;  // R, b/s
  int64_t miLastArrival = 0;
  uint32_t muPackets = 0;  // waiting, not counting one in transmission
  uint32_t muBits = 0;
  uint32_t muLevel = 0;   // PQ: its list, 1 to 11
  double mdWeight = 0.0;  // WFQ: R / link bandwidth
};

class CLinkScheduler {
 public:
  static constexpr uint32_t BACKGROUND_FLOWS = 5;
  static constexpr uint32_t FIRST_BACKGROUND_FLOW = 9999;

  CLinkScheduler(uint32_t uBandwidth, uint32_t uMtu, uint32_t uSizeFlag, uint32_t uLoad);
  virtual ~CLinkScheduler() = default;
  CLinkScheduler(const CLinkScheduler&) = delete;
  CLinkScheduler& operator=(const CLinkScheduler&) = delete;

  // Reserves uRate for the channel when reserved + uRate still fits the bandwidth, and then
  // recomputes the background rates; otherwise nothing happens.
  void Reserve(uint32_t uChannel, uint32_t uRate, uint32_t uClass);
  // Queues a data or background message arriving at iNow (a channel without a flow first
  // reserves the message's R for its class). On success gives the flow's waiting packets
  // and bits, this message included; false when the message is refused.
  bool EnqueueData(CSimMessage* pMessage, SimTime iNow, uint32_t& ruPackets, uint32_t& ruBits);
  // Queues a PATH or RESV message.
  virtual void EnqueueControl(CSimMessage* pMessage);
  // The next message to transmit, control messages first, with its transmission time
  // size x 10^9 / bandwidth ns (64-bit integer division); none (and the transmitter idle)
  // when nothing waits.
  CSimMessage* NextToSend(SimTime& riTransmission);

  // Makes the five background flows at the current background rate.
  void CreateBackgroundFlows();
  // Rbg and the background packet size, from the current reservations and the stored load.
  uint32_t BackgroundRate() const;
  uint32_t BackgroundSize() const;
  // The time between two packets of a background flow: t = L x 10^9 / bandwidth, or
  // trunc(t / (Rbg / bandwidth)) when the link is not saturated; at least 1 ns. -1 when the
  // flow sends no more (a rate of 0 on a link that is not saturated).
  virtual SimTime BackgroundInterarrival(const CSchedFlow& flow) const;

  const CSchedFlow* Flow(uint32_t uChannel) const;
  const std::map<uint32_t, CSchedFlow>& Flows() const { return mFlows; }
  uint32_t Bandwidth() const { return muBandwidth; }
  uint32_t Load() const { return muLoad; }  // at most 100
  bool Saturated() const { return mbSaturated; }
  uint32_t Queued() const { return muQueued; }
  uint32_t Reserved() const { return muReserved; }
  bool Busy() const { return mbBusy; }
  void SetBusy() { mbBusy = true; }

 protected:
  // The discipline's own queues: enqueue (false refuses the message) and take the next.
  virtual bool EnqueueDiscipline(CSimMessage* pMessage, CSchedFlow& flow, SimTime iNow) = 0;
  virtual CSimMessage* TakeDiscipline() = 0;
  // A new flow of the discipline.
  virtual CSchedFlow MakeFlow(uint32_t uRate, uint32_t uClass) const = 0;
  // The flow's rate has been changed.
  virtual void RateChanged(CSchedFlow& /*flow*/) {}

  std::map<uint32_t, CSchedFlow> mFlows;  // by channel, ascending
  uint32_t muQueued = 0;

 private:
  SimTime TransmissionTime(const CSimMessage& message) const;

  std::deque<CSimMessage*> mControl;
  uint32_t muBandwidth;
  uint32_t muMtu;
  uint32_t muSizeFlag;
  uint32_t muLoad;
  bool mbSaturated;
  bool mbBusy = false;
  uint32_t muReserved = 0;
};

// Eleven FIFO lists served in level order 1 to 11. A flow's level is class - 9992 for the
// background classes 9999 and up (levels 7 to 11), else its class up to 6. A channel of
// class 0 (no class word, or a word that names no class) is ordinary traffic: level 6,
// after every classed channel and before the background flows.
class CPqScheduler : public CLinkScheduler {
 public:
  static constexpr uint32_t LEVELS = 11;
  using CLinkScheduler::CLinkScheduler;
  static uint32_t LevelOfClass(uint32_t uClass);

 protected:
  bool EnqueueDiscipline(CSimMessage* pMessage, CSchedFlow& flow, SimTime iNow) override;
  CSimMessage* TakeDiscipline() override;
  CSchedFlow MakeFlow(uint32_t uRate, uint32_t uClass) const override;

 private:
  std::array<std::deque<CSimMessage*>, LEVELS> mLists;
};

// Weighted fair queueing over a virtual time V (seconds). A message of L bits of flow f
// arriving at t when others wait advances V by the time since the last arrival over the sum
// of the weights of the flows with messages waiting (added in ascending channel order, then
// f's own weight when f has none waiting); an arrival at an empty queue restarts V at 0.
// Its finish tag is V + L / R(f), infinite for R = 0, and it waits after every message with
// an equal or smaller tag. When the weights of the waiting flows add up to 0, V stays.
class CWfqScheduler : public CLinkScheduler {
 public:
  using CLinkScheduler::CLinkScheduler;
  double VirtualTime() const { return mdV; }

 protected:
  bool EnqueueDiscipline(CSimMessage* pMessage, CSchedFlow& flow, SimTime iNow) override;
  CSimMessage* TakeDiscipline() override;
  CSchedFlow MakeFlow(uint32_t uRate, uint32_t uClass) const override;
  void RateChanged(CSchedFlow& flow) override;

 private:
  std::multimap<double, CSimMessage*> mList;  // by finish tag; equal tags in arrival order
  double mdV = 0.0;
  int64_t miLastUpdate = 0;
};

// "PQ" in any case gives priority queueing, any other name weighted fair queueing.
std::unique_ptr<CLinkScheduler> MakeLinkScheduler(const std::string& strDiscipline, uint32_t uBandwidth,
                                                  uint32_t uMtu, uint32_t uSizeFlag, uint32_t uLoad);

}  // namespace tarve
