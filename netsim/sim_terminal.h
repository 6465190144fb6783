// The terminals of the simulated network: where traffic enters and leaves it. A terminal owns
// up to 10 channels, each a source of messages towards one destination terminal, and a
// sender that paces the generated messages onto the terminal's link.
//
// Kinds of channel:
//   C  messages of random size (uniform between MIN and MAX, the run's generator) every
//      PERIOD us until END us;
//   V  a table of N rate samples of T us each with a token bucket (b, p, r); the reservation
//      R is given, or obtained by signalling when it is 0;
//   P  a table of rate samples whose reservation is always obtained by signalling, computed
//      from the samples themselves.
//
// Signalling. A channel that needs a reservation starts by sending a PATH message (50 bits)
// towards its destination; every link adds its terms to the PATH's path record, the
// destination computes R (ComputeReservation) and sends it back as a RESV, every link on the
// way back reserves R, and the source starts generating when the RESV arrives. Intervals of a
// sample table count from that moment.
//
// Events of CSimTerminal (token in brackets):
//   0  a message received [the message]: data is measured in the statistics of the channel
//      that generated it, wherever it arrives, and ends here; a PATH becomes a RESV back to
//      its source; a RESV starts its channel and ends here;
//   1  GENERA_MENSAJE [the channel]: the next message goes to the sender, and the next
//      generation is scheduled after the delay the channel's generator gives (none when it
//      gives 0: the channel stops);
//   2  INICIA_CANAL [the channel]: the start of a channel, with or without signalling.
// Events of CTerminalSender (token: the message):
//   0  MSJ_A_ENVIAR: the message waits until its channel's pacer is free;
//   1  ENVIA_MENSAJE: the message leaves on the link.
//
// Samples. A sample-driven channel gives an interval of T us the quota trunc(rate / (10^6 /
// T)) bits and spreads it evenly: a message of s bits is followed by the next after
// trunc(s / quota x 1000 x T) ns. An interval whose rate is 0 sends nothing and the channel
// waits for the next interval. An interval whose rate is positive but whose quota is 0 bits
// (rate x T < 10^6) sends one message of the minimum size and the channel waits for the next
// interval. Samples missing from the end of a short list are rates of 0.
//
// Widths. C: END x 1000 and PERIOD x 1000 are 32-bit nanoseconds; V and P: T x N is a 32-bit
// count of microseconds. Sizes, rates and counts are unsigned 32-bit integers, times 64-bit.
//
// Ownership: a terminal owns its channels (the tokens of its events 1 and 2) and its sender;
// each channel owns its statistics, which the run's channel table names. Messages belong to
// the simulator's message store: the terminal makes data and PATH messages and ends data
// and RESV messages where they arrive.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "netsim/channel_stats.h"
#include "netsim/net_description.h"
#include "netsim/simulator.h"

namespace tarve {

class CSimLink;
struct CSimMessage;

// One channel of a terminal; also the token of the terminal's events 1 and 2.
class CChannel : public SSimToken {
 public:
  explicit CChannel(const SChannelStatsSetup& setup) : mStats(setup) {}
  CChannel(const CChannel&) = delete;
  CChannel& operator=(const CChannel&) = delete;

  // The rate of sample i, 0 beyond the samples written.
  uint32_t Sample(uint32_t i) const { return i < mvuSamples.size() ? mvuSamples[i] : 0; }

  char mcKind = 'C';               // 'C', 'V' or 'P'
  uint32_t muDestination = 0;      // address of the receiving terminal
  uint32_t muMinSize = 0, muMaxSize = 0;  // bits
  uint32_t muPeriodNs = 0;         // C: PERIOD x 1000 in 32 bits
  uint32_t muEndNs = 0;            // C: END x 1000 in 32 bits
  uint32_t muSamplePeriod = 0;     // V, P: T, us
  uint32_t muSampleCount = 0;      // V, P: N
  std::vector<uint32_t> mvuSamples;  // V, P: rates, b/s
  uint32_t muCurrentInterval = 0;  // V, P: interval being generated
  uint32_t muBitsInInterval = 0;   // V, P: bits generated in it
  bool mbPacerStarted = false;     // the sender has paced a message of this channel
  int64_t miPacerNext = 0;         // when the pacer is free, ns
  // Class, R, b, p, r, channel number, D and start time live here.
  CChannelStats mStats;
};

// What a channel's generator gives: a message of uSize bits when bMessage, and the delay
// until the next generation (0: the channel stops).
struct SGeneration {
  bool bMessage = false;
  uint32_t uSize = 0;
  int64_t iDelay = 0;
};

// Kind C at time iNow: a size drawn with random(minimum, maximum) and the period, while iNow
// is before the end.
SGeneration GenerateConstant(CChannel& channel, int64_t iNow, CRandomVariates& generator);
// Kinds V and P at time iNow: the message of the current interval and the spacing that
// spreads the interval's quota (records the interval's quota in the statistics).
SGeneration GenerateFromSamples(CChannel& channel, int64_t iNow);

// The reservation a PATH message asks for, computed at its destination from the PATH's
// delay bound, path record and maximum size. Kind P: the trace reservation of the samples
// with the Parekh-Gallager bound, or the burst-free rate when it has no solution; the
// channel's peak becomes the largest sample and its token rate the reservation (the peak in
// the fallback). Other kinds: the IETF rate of the channel's token bucket. Integer part, b/s.
uint32_t ComputeReservation(CChannel& channel, const CSimMessage& path);

// Paces a terminal's messages onto its link: at the channel's peak rate, or at its token
// rate when the terminal was read with LEAKYBUCKET on.
class CTerminalSender : public CSimObject {
 public:
  enum : int32_t { MSJ_A_ENVIAR = 0, ENVIA_MENSAJE = 1 };

  CTerminalSender(const std::string& strName, bool bLeakyBucket);
  void SetLink(CSimLink* pLink) { mpLink = pLink; }
  void HandleEvent(int32_t iEvent, SSimToken* pToken) override;

  CSimLink* Link() const { return mpLink; }
  bool LeakyBucket() const { return mbLeakyBucket; }

 private:
  CSimLink* mpLink = nullptr;  // owned by the network
  bool mbLeakyBucket;
};

class CSimTerminal : public CSimObject {
 public:
  static constexpr size_t MAX_CHANNELS = 10;
  enum : int32_t { MESSAGE_RECEIVED = 0, GENERA_MENSAJE = 1, INICIA_CANAL = 2 };

  // strName is the terminal's name in the network file: the object is "T[" + name + "]" and
  // its sender "TS-" + that object name, both cut to 15 characters.
  CSimTerminal(const std::string& strName, uint32_t uAddress, bool bLeakyBucket);

  // Joins the terminal to a free end of the link, and gives the link to the sender; false
  // (nothing joined) when the link has two ends already.
  bool AttachLink(CSimLink* pLink);
  // A channel of the description's kind, with its statistics stored in the table under its
  // channel number. nullptr when MAX < MIN or the terminal has 10 channels.
  CChannel* AddChannel(const SNetChannelDesc& desc, CChannelTable& table);
  // Schedules the start (event 2) of every channel now, in the order they were added.
  void StartChannels();
  // Attaches the sender as well (it has no "PonObjeto" line of its own).
  void Attach(CSimulator& simulator) override;
  void HandleEvent(int32_t iEvent, SSimToken* pToken) override;

  uint32_t Address() const { return muAddress; }
  CSimLink* Link() const { return mpLink; }
  CTerminalSender& Sender() { return mSender; }
  size_t ChannelCount() const { return mChannels.size(); }
  CChannel& Channel(size_t i) { return *mChannels[i]; }

 private:
  void StartChannel(CChannel& channel);
  void Generate(CChannel& channel);
  void Receive(CSimMessage* pMessage);
  // Hands a message to the terminal's link now (ends it when the terminal has none).
  void ToLink(CSimMessage* pMessage);

  uint32_t muAddress;
  CSimLink* mpLink = nullptr;  // owned by the network
  CTerminalSender mSender;
  std::vector<std::unique_ptr<CChannel>> mChannels;
};

}  // namespace tarve
