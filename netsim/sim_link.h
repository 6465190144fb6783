// A link of the simulated network: it joins two objects (nodes or terminals), transmits the
// messages of both directions one at a time through its scheduler, and can carry background
// traffic.
//
// Events (the token is the message unless said otherwise):
//   0 MSJ_ENVIAR   a message to send: data and background packets join the discipline, a
//                  PATH adds this link's terms to its path record, a RESV reserves its R
//                  here; PATH and RESV join the control queue; an idle transmitter starts.
//   1 MSJ_RECIBIR  a transmission has finished after the propagation delay: data and
//                  background packets are counted (their link delay from arrival at this
//                  link to the end of reception), background packets end here, everything
//                  else goes on as event 0 to the other end: to end B when its last sender is
//                  end A, else to end A.
//   2              the transmitter is free (token: the link's timer token): the next
//                  message is transmitted, or the transmitter goes idle.
//   3              a background arrival (token: the flow's background token).
// A message whose other end is missing, or which the scheduler refuses, is dropped (ended).
// A link of 0 b/s can transmit nothing: it drops every message and carries no background.
//
// A node or terminal receives what a link hands on as its event 0, through HandleEvent.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "netsim/link_schedulers.h"
#include "netsim/simulator.h"

namespace tarve {

// What a link measured for one channel: delays in ns from the message's arrival at the link
// to the end of its reception, and the most the channel's flow had waiting.
struct SLinkChannelRecord {
  double mdMaxDelay = 0.0;
  double mdMinDelay = 1e20;
  double mdMeanDelay = 0.0;
  uint32_t muCount = 0;
  uint32_t muMaxQueuedBits = 0;
  uint32_t muMaxQueuedPackets = 0;
};

// The token of one background flow.
struct SBackgroundToken : SSimToken {
  uint32_t muFlow = 0;
};

class CSimLink : public CSimObject {
 public:
  enum : int32_t {
    MSJ_ENVIAR = 0,
    MSJ_RECIBIR = 1,
    TRANSMITTER_FREE = 2,
    BACKGROUND_ARRIVAL = 3,
  };

  // strName is the object name ("E%u" with the number); uDelay is the propagation delay in
  // us; uLoad the background load in percent (0: none); strDiscipline as MakeLinkScheduler.
  CSimLink(const std::string& strName, uint32_t uBandwidth, uint32_t uDelay, uint32_t uMtu, uint32_t uSizeFlag,
           uint32_t uNumber, uint32_t uLoad, const std::string& strDiscipline);

  // The first call fills end A, the second end B; false when both are taken.
  bool AttachEnd(CSimObject* pObject);
  // Creates the five background flows and schedules the first arrival of each now, when the
  // link has a load.
  void StartBackground();
  void HandleEvent(int32_t iEvent, SSimToken* pToken) override;

  uint32_t Number() const { return muNumber; }
  uint32_t Bandwidth() const { return muBandwidth; }
  uint32_t Delay() const { return muDelay; }  // us
  uint32_t Mtu() const { return muMtu; }
  uint32_t SizeFlag() const { return muSizeFlag; }
  uint32_t Load() const { return muLoad; }  // as given
  CSimObject* EndA() const { return mpEndA; }
  CSimObject* EndB() const { return mpEndB; }
  const CLinkScheduler& Scheduler() const { return *mpScheduler; }
  // Data and background messages delivered, and their bits.
  uint64_t Packets() const { return muPackets; }
  uint64_t Bits() const { return muBits; }
  // By channel number, ascending (background flows 9999 and up).
  const std::map<uint32_t, SLinkChannelRecord>& ChannelRecords() const { return mRecords; }

 private:
  void MessageToSend(CSimMessage* pMessage);
  void TransmissionFinished(CSimMessage* pMessage);
  void TransmitterFree();
  void BackgroundArrival(SBackgroundToken* pToken);

  uint32_t muBandwidth;
  uint32_t muDelay;
  uint32_t muMtu;
  uint32_t muSizeFlag;
  uint32_t muNumber;
  uint32_t muLoad;
  CSimObject* mpEndA = nullptr;
  CSimObject* mpEndB = nullptr;
  std::unique_ptr<CLinkScheduler> mpScheduler;
  SSimToken mTimer;
  std::array<SBackgroundToken, CLinkScheduler::BACKGROUND_FLOWS> mBackground;
  uint64_t muPackets = 0;
  uint64_t muBits = 0;
  std::map<uint32_t, SLinkChannelRecord> mRecords;
};

}  // namespace tarve
