// A simulator for the object, link and node tests: its trace lines are kept, its kernel
// writes to memory, its generator is seeded, and Play plays the events as a run does.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "netsim/kernel/memory_stream.h"
#include "netsim/sim_link.h"
#include "netsim/sim_message.h"
#include "netsim/simulator.h"

namespace tarve {

// An end of a link that records what it is handed and ends each message there, as a
// receiving terminal does.
class CRecorder : public CSimObject {
 public:
  struct SGot {
    SimTime iTime;
    int32_t iEvent;
    uint32_t uChannel;
    uint32_t uSize;
    uint32_t uType;
    SPathRecord path;
    CSimObject* pLastSender;
  };

  using CSimObject::CSimObject;
  void HandleEvent(int32_t iEvent, SSimToken* pToken) override {
    auto* pMessage = static_cast<CSimMessage*>(pToken);
    mGot.push_back({Now(), iEvent, pMessage->muChannel, pMessage->muSize, pMessage->muType, pMessage->mPath,
                    pMessage->mpLastSender});
    Simulator()->DestroyMessage(pMessage);
  }
  const std::vector<SGot>& Got() const { return mGot; }
  std::vector<uint32_t> Channels() const {
    std::vector<uint32_t> channels;
    for (const SGot& got : mGot) channels.push_back(got.uChannel);
    return channels;
  }

 private:
  std::vector<SGot> mGot;
};

class CSimHarness {
 public:
  CSimHarness()
      : mSimulator([this](const std::string& strTag, const std::string& strLine) { mLines.emplace_back(strTag, strLine); },
                   NETSIM_MODEL_NAME, 1u, mDisplay.File()) {}

  // Causes events and lets their destinations handle them until the list is empty or the
  // clock reaches iEnd (that event is not handled).
  void Play(SimTime iEnd = std::numeric_limits<SimTime>::max()) {
    int32_t iEvent = 0;
    SSimToken* pToken = nullptr;
    CSimObject* pDestination = nullptr;
    while (mSimulator.Cause(iEvent, pToken, pDestination) == 0) {
      if (mSimulator.Now() >= iEnd) break;
      pDestination->HandleEvent(iEvent, pToken);
    }
  }

  // A message handed to the link after iDelay ns (event 0) as if pSender had sent it.
  CSimMessage* Send(CSimLink& link, CSimObject* pSender, uint32_t uType, uint32_t uChannel, uint32_t uSize,
                    uint32_t uReservation = 0, uint32_t uClass = 0, SimTime iDelay = 0) {
    CSimMessage* pMessage = mSimulator.NewMessage();
    pMessage->muType = uType;
    pMessage->muChannel = uChannel;
    pMessage->muSize = uSize;
    pMessage->muReservation = uReservation;
    pMessage->muClass = uClass;
    pMessage->mpLastSender = pSender;
    pMessage->miCreated = mSimulator.Now();
    mSimulator.Schedule(0, iDelay, pMessage, &link);
    return pMessage;
  }

  // The lines whose text contains the piece, in order.
  std::vector<std::string> LinesWith(const std::string& strPiece) const {
    std::vector<std::string> lines;
    for (const auto& [strTag, strLine] : mLines)
      if (strLine.find(strPiece) != std::string::npos) lines.push_back(strLine);
    return lines;
  }

  CMemoryStream mDisplay;
  std::vector<std::pair<std::string, std::string>> mLines;  // (tag, line)
  CSimulator mSimulator;
};

}  // namespace tarve
