/*
 * Moves messages across a link by a chain of events. A message is stamped and queued in the
 * scheduler; a timer takes messages out one by one and schedules the reception of each, where data
 * delays are booked and the message goes on to the opposite end. Background flows feed the same
 * path with messages of their own. The scheduler's Busy state ties queueing to the timer, and
 * mRecords gathers figures from both queueing and reception.
 */
#include "netsim/sim_link.h"

#include <algorithm>

#include "base/format.h"
#include "netsim/sim_message.h"

namespace tarve {

CSimLink::CSimLink(const std::string& strName, uint32_t uBandwidth, uint32_t uDelay, uint32_t uMtu,
                   uint32_t uSizeFlag, uint32_t uNumber, uint32_t uLoad, const std::string& strDiscipline)
    : CSimObject(strName),
      muBandwidth(uBandwidth),
      muDelay(uDelay),
      muMtu(uMtu),
      muSizeFlag(uSizeFlag),
      muNumber(uNumber),
      muLoad(uLoad),
      mpScheduler(MakeLinkScheduler(strDiscipline, uBandwidth, uMtu, uSizeFlag, uLoad)) {}

bool CSimLink::AttachEnd(CSimObject* pObject) {
  if (mpEndA == nullptr) mpEndA = pObject;
  else if (mpEndB == nullptr) mpEndB = pObject;
  else return false;
  return true;
}

void CSimLink::StartBackground() {
  if (muLoad == 0 || muBandwidth == 0) return;
  mpScheduler->CreateBackgroundFlows();
  // Packets of 0 bits would come without end at one instant: such a load sends nothing.
  if (mpScheduler->BackgroundSize() == 0) return;
  for (uint32_t k = 0; k < CLinkScheduler::BACKGROUND_FLOWS; ++k) {
    mBackground[k].muFlow = CLinkScheduler::FIRST_BACKGROUND_FLOW + k;
    // BackgroundArrival reuses this token for the flow's next arrival, so each flow runs as one
    // self-renewing chain.
    Schedule(BACKGROUND_ARRIVAL, 0, &mBackground[k], this);
  }
}

void CSimLink::HandleEvent(int32_t iEvent, SSimToken* pToken) {
  switch (iEvent) {
    case MSJ_ENVIAR: MessageToSend(static_cast<CSimMessage*>(pToken)); break;
    case MSJ_RECIBIR: TransmissionFinished(static_cast<CSimMessage*>(pToken)); break;
    case TRANSMITTER_FREE: TransmitterFree(); break;
    case BACKGROUND_ARRIVAL: BackgroundArrival(static_cast<SBackgroundToken*>(pToken)); break;
    default: break;
  }
}

void CSimLink::MessageToSend(CSimMessage* pMessage) {
  Trace("Dispatch", "MSJ_ENVIAR Canal = %u TamMsj = %u", pMessage->muChannel, pMessage->muSize);
  pMessage->miLinkArrival = Now();
  if (muBandwidth == 0) {
    Simulator()->DestroyMessage(pMessage);
    return;
  }
  if (pMessage->muType == MSG_DATA || pMessage->muType == MSG_BACKGROUND) {
    uint32_t uPackets = 0, uBits = 0;
    if (!mpScheduler->EnqueueData(pMessage, Now(), uPackets, uBits)) {
      Simulator()->DestroyMessage(pMessage);
      return;
    }
    // The record is created at the first accepted message, before anything is delivered, so it can
    // show a count of 0 and the starting minimum of 1e20.
    SLinkChannelRecord& record = mRecords[pMessage->muChannel];
    record.muMaxQueuedPackets = std::max(record.muMaxQueuedPackets, uPackets);
    record.muMaxQueuedBits = std::max(record.muMaxQueuedBits, uBits);
  } else {
    if (pMessage->muType == MSG_PATH) {
      // Bandwidth is not 0 here, as such links dropped the message above. An MTU of 12000 at
      // 2000000 b/s adds 0.006 s.
      pMessage->mPath.mdDtot += static_cast<double>(muMtu) / muBandwidth;
      pMessage->mPath.mdCtot += pMessage->mTraffic.muMaxSize;
    } else if (pMessage->muType == MSG_RESV) {
      mpScheduler->Reserve(pMessage->muChannel, pMessage->muReservationResult, pMessage->muClass);
    }
    mpScheduler->EnqueueControl(pMessage);
  }
  // Busy is set now, not when the timer event runs, so a second message queued at the same instant
  // does not start a second timer chain.
  if (!mpScheduler->Busy()) {
    mpScheduler->SetBusy();
    Schedule(TRANSMITTER_FREE, 0, &mTimer, this);
  }
}

void CSimLink::TransmissionFinished(CSimMessage* pMessage) {
  const SimTime iDelay = Now() - pMessage->miLinkArrival;
  Trace("Dispatch", "MSJ_RECIBIR Canal = %u TamMsjTrans = %u Tiempo = %u", pMessage->muChannel,
                           pMessage->muBitsTransmitted, static_cast<uint32_t>(iDelay));
  if (pMessage->muType == MSG_DATA || pMessage->muType == MSG_BACKGROUND) {
    const double d = static_cast<double>(iDelay);
    SLinkChannelRecord& record = mRecords[pMessage->muChannel];
    record.muCount += 1;
    record.mdMaxDelay = std::max(record.mdMaxDelay, d);
    record.mdMinDelay = std::min(record.mdMinDelay, d);
    // The count already includes this message: a mean of 10 over 2 messages and a delay of 40 give
    // (2 * 10 + 40) / 3 = 20.
    record.mdMeanDelay = ((record.muCount - 1) * record.mdMeanDelay + d) / record.muCount;
    muPackets += 1;
    muBits += pMessage->muBitsTransmitted;
    if (pMessage->muType == MSG_BACKGROUND) {
      Simulator()->DestroyMessage(pMessage);
      return;
    }
  }
  CSimObject* pNext = pMessage->mpLastSender == mpEndA ? mpEndB : mpEndA;
  if (pNext == nullptr) {
    Simulator()->DestroyMessage(pMessage);
    return;
  }
  Schedule(0, 0, pMessage, pNext);
}

void CSimLink::TransmitterFree() {
  SimTime iTransmission = 0;
  CSimMessage* pMessage = mpScheduler->NextToSend(iTransmission);
  if (pMessage == nullptr) return;
  // The timer leaves out the propagation delay, so the next message can start while earlier ones
  // are still under way: with muDelay 5 and a transmission of 2000 ns, reception comes after 7000
  // ns but the transmitter is free after 2000 ns.
  Schedule(MSJ_RECIBIR, static_cast<SimTime>(muDelay) * 1000 + iTransmission, pMessage, this);
  Schedule(TRANSMITTER_FREE, iTransmission, &mTimer, this);
}

void CSimLink::BackgroundArrival(SBackgroundToken* pToken) {
  const CSchedFlow* pFlow = mpScheduler->Flow(pToken->muFlow);
  if (pFlow == nullptr) return;
  CSimMessage* pMessage = Simulator()->NewMessage();
  pMessage->muType = MSG_BACKGROUND;
  pMessage->muSize = mpScheduler->BackgroundSize();
  pMessage->muChannel = pToken->muFlow;
  pMessage->muClass = pToken->muFlow;
  pMessage->muReservation = pFlow->muRate;
  Schedule(MSJ_ENVIAR, 0, pMessage, this);
  const SimTime iGap = mpScheduler->BackgroundInterarrival(*pFlow);
  // A negative gap schedules nothing, which ends this flow's chain.
  if (iGap >= 0) Schedule(BACKGROUND_ARRIVAL, iGap, pToken, this);
}

}  // namespace tarve
