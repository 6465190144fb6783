// The one record of every message the network carries: data, the PATH and RESV signalling
// messages and the links' background packets. Terminals and links make messages with
// CSimulator::NewMessage and end them with DestroyMessage where their journey ends: data at
// the receiving terminal, PATH turned into RESV at the destination and ended at the source,
// background packets at the link that carried them, anything dropped where it is dropped.
#pragma once

#include <cstdint>

#include "netsim/simulator.h"

namespace tarve {

class CChannel;

enum EMessageType : uint32_t {
  MSG_DATA = 0,
  MSG_PATH = 1,
  MSG_RESV = 2,
  MSG_BACKGROUND = 3,
};

// The size of a PATH or RESV message, bits.
inline constexpr uint32_t SIGNALLING_SIZE = 50;

// What a PATH message tells about its channel's traffic.
struct STrafficDescription {
  uint32_t muPeak = 0;    // p, b/s
  uint32_t muBucket = 0;  // b, bits
  uint32_t muRate = 0;    // r, b/s
  uint32_t muMinSize = 0;
  uint32_t muMaxSize = 0;  // M, bits
};

// The error terms a PATH message collects on its way: each link adds the message's maximum
// size to Ctot and its MTU / bandwidth to Dtot.
struct SPathRecord {
  double mdCtot = 0.0;  // bits
  double mdDtot = 0.0;  // seconds
};

struct CSimMessage : SSimToken {
  uint32_t muSize = 0;  // bits
  uint32_t muSourceAddress = 0;
  uint32_t muDestinationAddress = 0;
  uint32_t muChannel = 0;
  uint32_t muReservation = 0;  // R of the channel when generated, b/s
  uint32_t muBucket = 0;       // b of the channel when generated
  uint32_t muType = MSG_DATA;  // EMessageType
  uint32_t muDelayBound = 0;   // D of the channel, us (PATH)
  uint32_t muClass = 0;
  int64_t miCreated = 0;  // ns
  CSimObject* mpLastSender = nullptr;  // the object that handed it to its current link
  int64_t miLinkArrival = 0;           // ns, when it reached its current link
  uint32_t muBitsTransmitted = 0;      // its size when it was last transmitted
  STrafficDescription mTraffic;        // PATH only
  SPathRecord mPath;                   // PATH only
  uint32_t muReservationResult = 0;    // PATH and RESV: R computed by the destination, b/s
  CChannel* mpChannel = nullptr;       // the channel entry that generated it
};

}  // namespace tarve
