/*
 * Produces channel traffic, paces it onto the link and measures what arrives. A sampled channel
 * without a reservation first sends a PATH; the receiving terminal computes the rate and returns
 * the same message as a RESV, which starts generation. A generation step makes at most one
 * message, which goes through the sender's pacer to the link, and schedules the next step. These
 * steps share the channel object: it is the event token, holds the pacer and interval state, and
 * is reached from messages through mpChannel, even at the destination.
 */
#include "netsim/sim_terminal.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "base/numbers.h"
#include "envelope/reservation/optimal_reservation.h"
#include "equations/intserv.h"
#include "netsim/address.h"
#include "netsim/sim_link.h"
#include "netsim/sim_message.h"

namespace tarve {

namespace {

const char* LinkName(const CSimLink* pLink) { return pLink != nullptr ? pLink->Name() : ""; }

}  // namespace

// ---- generators ----

SGeneration GenerateConstant(CChannel& channel, int64_t iNow, CRandomVariates& generator) {
  SGeneration generation;
  // muEndNs is compared with simulation time itself, not with time since the channel's start; at
  // that instant and after it no message is made.
  if (iNow < int64_t{channel.muEndNs}) {
    generation.bMessage = true;
    // The generator works on ints, as the sizes reach it.
    generation.uSize = static_cast<uint32_t>(
        generator.random(static_cast<int>(channel.muMinSize), static_cast<int>(channel.muMaxSize)));
    generation.iDelay = channel.muPeriodNs;
  }
  return generation;
}

SGeneration GenerateFromSamples(CChannel& channel, int64_t iNow) {
  CChannelStats& stats = channel.mStats;
  const uint32_t uT = channel.muSamplePeriod;
  const int64_t iElapsed = iNow - stats.miStart;
  const int64_t iMicros = iElapsed / 1000;
  const uint32_t uTable = uT * channel.muSampleCount;  // 32-bit product, us
  if (iMicros >= int64_t{uTable}) return {};  // the table is exhausted

  // uT cannot be 0 here: it would make uTable 0, and any elapsed time from 0 up would have
  // returned. With uT = 40000, an elapsed 100 ms gives index 2.
  const uint32_t uIndex = static_cast<uint32_t>(iMicros / uT);
  if (uIndex != channel.muCurrentInterval) {
    channel.muCurrentInterval = uIndex;
    channel.muBitsInInterval = 0;
  }
  const uint32_t uRate = channel.Sample(uIndex);
  // 1e6 / uT is the number of intervals per second, so the quota is the bits the rate allows in
  // one interval: 1000000 b/s with uT = 40000 gives 1000000 / 25 = 40000 bits.
  const uint32_t uQuota = TruncU32(uRate / (1e6 / uT));
  stats.SetIntervalQuota(uIndex, uQuota);
  // From now to the start of the next interval.
  const int64_t iToNextInterval = int64_t{uT} * (int64_t{uIndex} + 1) * 1000 - iElapsed;
  // A silent interval makes no message but still returns a delay, so Generate comes back when the
  // next interval begins.
  if (uRate == 0) return {false, 0, iToNextInterval};

  const uint32_t uMin = channel.muMinSize, uMax = channel.muMaxSize;
  const uint32_t uP = stats.muP, uR = stats.muRho;
  uint32_t uSize = uMax;
  // Rates up to uR use the maximum size. Above it the size grows in a straight line from uMin near
  // uR to uMax at uP: with sizes 1000 to 9000, uR = 1000000, uP = 1016000 and a rate of 1008000,
  // dPart is 0.5 * 8000 = 4000 and the size 5000.
  if (uRate > uR && uMin < uMax) {
    const double dPart = std::trunc(static_cast<double>(uMax - uMin) / (static_cast<double>(uP) - uR) *
                                    (static_cast<double>(uRate) - uR));
    uSize = TruncU32(uMin + dPart);
  }
  // A message that would pass the quota is cut to what is left, but not below uMin, so an interval
  // can still exceed its quota. With 36000 of 40000 bits used, a size of 5000 becomes 4000. The
  // 64-bit sum cannot wrap.
  if (uint64_t{channel.muBitsInInterval} + uSize > uQuota) {
    const uint32_t uRemaining = uQuota > channel.muBitsInInterval ? uQuota - channel.muBitsInInterval : 0;
    uSize = std::max(uMin, uRemaining);
  }
  // The delay gives a message the same share of the interval as it has of the quota: 5000 of 40000
  // bits with uT = 40000 gives 5000000 ns, an eighth of the interval.
  channel.muBitsInInterval += uSize;
  // A quota of 0 bits has no even spacing: the one message waits for the next interval.
  const int64_t iDelay = uQuota == 0 ? iToNextInterval
                                     : TruncI64(static_cast<double>(uSize) / uQuota * 1000 * uT);
  return {true, uSize, iDelay};
}

// Runs at the destination but works on the source's channel entry. For kind P it also replaces
// muRho and muP, which the sample generator and the pacer read, so it must run before generation
// starts; the PATH and RESV exchange keeps that order.
uint32_t ComputeReservation(CChannel& channel, const CSimMessage& path) {
  const double dD = path.muDelayBound / 1e6;
  SNetworkPath network;
  network.dCtot = path.mPath.mdCtot;
  network.dDtot = path.mPath.mdDtot;
  network.uM = path.mTraffic.muMaxSize;
  CChannelStats& stats = channel.mStats;
  if (channel.mcKind == 'P') {
    // Rates missing from the end of a short list are 0: they add no backlog and no peak, so
    // the trace is the samples written.
    const size_t uN = std::min<size_t>(channel.muSampleCount, channel.mvuSamples.size());
    std::vector<double> samples(channel.mvuSamples.begin(), channel.mvuSamples.begin() + uN);
    double dPeak = 0.0;
    for (double dSample : samples) dPeak = std::max(dPeak, dSample);
    double dR = OptimalReservationTrace(samples, channel.muSamplePeriod / 1e6, dD, dPeak, network, true).dR;
    // The -1 result is compared exactly. The rate then comes from BurstFreeRate and muRho takes
    // the peak, so no sample lies above muRho and the generator starts from the maximum size in
    // every interval.
    if (dR == -1.0) {
      dR = BurstFreeRate(dD, network);
      stats.muRho = TruncU32(dPeak);
    } else {
      stats.muRho = TruncU32(dR);
    }
    stats.muP = TruncU32(dPeak);
    return TruncU32(dR);
  }
  STokenBucket bucket;
  bucket.dB = stats.muB;
  bucket.dR = stats.muRho;
  bucket.dP = stats.muP;
  return TruncU32(IetfRate(dD, bucket, network));
}

// ---- CTerminalSender ----

CTerminalSender::CTerminalSender(const std::string& strName, bool bLeakyBucket)
    : CSimObject(strName), mbLeakyBucket(bLeakyBucket) {}

void CTerminalSender::HandleEvent(int32_t iEvent, SSimToken* pToken) {
  auto* pMessage = static_cast<CSimMessage*>(pToken);
  CChannel* pChannel = pMessage->mpChannel;
  switch (iEvent) {
    case MSJ_A_ENVIAR: {
      Trace("Dispatch", "MSJ_A_ENVIAR Canal = %u ", pMessage->muChannel);
      SimTime iDelay = 0;
      if (pChannel != nullptr) {
        const uint32_t uRate = mbLeakyBucket ? pChannel->mStats.muRho : pChannel->mStats.muP;
        if (!pChannel->mbPacerStarted) {
          pChannel->mbPacerStarted = true;
          pChannel->miPacerNext = 0;
        }
        // miPacerNext is the earliest time the next message may leave. At 1000000 b/s, two
        // messages of 1000 bits arriving at 0 leave at 0 and 1000000 ns, and the slot moves to
        // 2000000 ns. Taking the later of slot and now means that idle time earns no credit for a
        // burst.
        const int64_t iNow = Now();
        if (pChannel->miPacerNext > iNow) iDelay = pChannel->miPacerNext - iNow;
        // A rate of 0 does not pace: every message leaves at once.
        if (uRate != 0)
          pChannel->miPacerNext = std::max(pChannel->miPacerNext, iNow) +
                                  TruncI64(static_cast<double>(pMessage->muSize) * 1e9 / uRate);
      }
      Schedule(ENVIA_MENSAJE, iDelay, pMessage, this);
      break;
    }
    case ENVIA_MENSAJE:
      Trace("Dispatch", "ENVIA_MENSAJE Canal = %u TamMsj = %u Destino = Ter[%s] EnlaceSal = %s",
                               pMessage->muChannel, pMessage->muSize,
                               STraceAddress{pMessage->muDestinationAddress}, LinkName(mpLink));
      // Sending is booked when the message leaves the pacer, not when it is generated, and also
      // when there is no link to take it.
      if (pChannel != nullptr) pChannel->mStats.RecordSent(Now(), pMessage->muSize);
      if (mpLink == nullptr) {
        Simulator()->DestroyMessage(pMessage);
        break;
      }
      // mpLastSender still names the terminal, which is the object attached to the link; with the
      // sender's own address there, the link could not tell which end the message came from.
      Schedule(CSimLink::MSJ_ENVIAR, 0, pMessage, mpLink);
      break;
    default:
      break;
  }
}

// ---- CSimTerminal ----

CSimTerminal::CSimTerminal(const std::string& strName, uint32_t uAddress, bool bLeakyBucket)
    : CSimObject("T[" + strName + "]"), muAddress(uAddress), mSender(std::string("TS-") + Name(), bLeakyBucket) {}

bool CSimTerminal::AttachLink(CSimLink* pLink) {
  if (pLink == nullptr || !pLink->AttachEnd(this)) return false;
  mpLink = pLink;
  mSender.SetLink(pLink);
  return true;
}

CChannel* CSimTerminal::AddChannel(const SNetChannelDesc& desc, CChannelTable& table) {
  if (desc.uMaxSize < desc.uMinSize || mChannels.size() >= MAX_CHANNELS) return nullptr;
  if (desc.cKind != 'C' && desc.cKind != 'V' && desc.cKind != 'P') return nullptr;
  SChannelStatsSetup setup;
  setup.uChannel = desc.uChannel;
  setup.uClass = desc.uClass;
  setup.uDelayBound = desc.uDelayBound;
  setup.uClasses = desc.uPdfClasses;
  if (desc.cKind == 'C' || desc.cKind == 'V') {
    setup.uR = desc.uR;
    setup.uB = desc.uBucket;
  }
  if (desc.cKind == 'V') {
    setup.uP = desc.uPeak;
    setup.uRho = desc.uTokenRate;
  }
  if (desc.cKind != 'C') {
    setup.uIntervalLength = desc.uSamplePeriod;
    setup.uSamples = desc.uSampleCount;
    setup.bIntervalRecords = desc.HasIntervalRecords();
  }
  // Held by pointer so that the entry keeps its address as mChannels grows: event tokens, messages
  // and the table are given pointers to it or into it.
  auto pChannel = std::make_unique<CChannel>(setup);
  CChannel& channel = *pChannel;
  channel.mcKind = desc.cKind;
  channel.muDestination = desc.uDestination;
  channel.muMinSize = desc.uMinSize;
  channel.muMaxSize = desc.uMaxSize;
  if (desc.cKind == 'C') {
    channel.muPeriodNs = desc.uPeriod * 1000u;
    channel.muEndNs = desc.uEnd * 1000u;
  } else {
    channel.muSamplePeriod = desc.uSamplePeriod;
    channel.muSampleCount = desc.uSampleCount;
    channel.mvuSamples = desc.vuSamples;
  }
  channel.mStats.mstrLabel = desc.strLabel;
  table.Set(desc.uChannel, &channel.mStats);
  mChannels.push_back(std::move(pChannel));
  return &channel;
}

void CSimTerminal::StartChannels() {
  for (auto& pChannel : mChannels) Schedule(INICIA_CANAL, 0, pChannel.get(), this);
}

void CSimTerminal::Attach(CSimulator& simulator) {
  CSimObject::Attach(simulator);
  mSender.Attach(simulator);
}

void CSimTerminal::HandleEvent(int32_t iEvent, SSimToken* pToken) {
  switch (iEvent) {
    case MESSAGE_RECEIVED: Receive(static_cast<CSimMessage*>(pToken)); break;
    case GENERA_MENSAJE: Generate(*static_cast<CChannel*>(pToken)); break;
    case INICIA_CANAL: StartChannel(*static_cast<CChannel*>(pToken)); break;
    default: break;
  }
}

void CSimTerminal::StartChannel(CChannel& channel) {
  CChannelStats& stats = channel.mStats;
  // Constant channels and those with a given R start generating at once. The others send only a
  // PATH, and no data follows until the RESV is back; if either is dropped on the way, the channel
  // stays silent.
  if (channel.mcKind == 'C' || stats.muR != 0) {
    Schedule(GENERA_MENSAJE, 0, &channel, this);
    return;
  }
  CSimMessage* pPath = Simulator()->NewMessage();
  pPath->muSize = SIGNALLING_SIZE;
  pPath->muType = MSG_PATH;
  pPath->muDestinationAddress = channel.muDestination;
  pPath->muChannel = stats.muChannel;
  pPath->muSourceAddress = muAddress;
  pPath->muReservation = 0;
  pPath->muClass = stats.muClass;
  pPath->muDelayBound = stats.muDelayBound;
  pPath->miCreated = Now();
  pPath->mpLastSender = this;
  pPath->mTraffic.muPeak = stats.muP;
  pPath->mTraffic.muBucket = stats.muB;
  pPath->mTraffic.muRate = stats.muRho;
  pPath->mTraffic.muMinSize = channel.muMinSize;
  pPath->mTraffic.muMaxSize = channel.muMaxSize;
  pPath->mPath = SPathRecord{};
  pPath->muReservationResult = 0;
  pPath->mpChannel = &channel;
  stats.RecordSent(Now(), SIGNALLING_SIZE);
  Trace("Dispatch", "INICIA_CANAL Envia Msj PATH Canal = %u TamMsj = %u Destino = Ter[%s] EnlaceSal = %s",
                           stats.muChannel, SIGNALLING_SIZE, STraceAddress{channel.muDestination},
                           LinkName(mpLink));
  ToLink(pPath);
}

void CSimTerminal::Generate(CChannel& channel) {
  const SGeneration generation = channel.mcKind == 'C'
                                     ? GenerateConstant(channel, Now(), Simulator()->Generator())
                                     : GenerateFromSamples(channel, Now());
  if (generation.bMessage) {
    CChannelStats& stats = channel.mStats;
    CSimMessage* pMessage = Simulator()->NewMessage();
    pMessage->muType = MSG_DATA;
    pMessage->muSize = generation.uSize;
    pMessage->muSourceAddress = muAddress;
    pMessage->muDestinationAddress = channel.muDestination;
    pMessage->muChannel = stats.muChannel;
    pMessage->muReservation = stats.muR;
    pMessage->muBucket = stats.muB;
    pMessage->muClass = stats.muClass;
    // Stamped before the pacer, so the measured delay includes the wait in the sender.
    pMessage->miCreated = Now();
    pMessage->mpLastSender = this;
    pMessage->mpChannel = &channel;
    stats.RecordGenerated(Now(), generation.uSize);
    Trace("Dispatch", "GENERA_MENSAJE Canal = %u TamMsj = %u", stats.muChannel, generation.uSize);
    Schedule(CTerminalSender::MSJ_A_ENVIAR, 0, pMessage, &mSender);
  }
  // This keeps a channel running: a delay of 0 or less schedules nothing and generation ends.
  if (generation.iDelay > 0) Schedule(GENERA_MENSAJE, generation.iDelay, &channel, this);
}

void CSimTerminal::Receive(CSimMessage* pMessage) {
  CChannel* pChannel = pMessage->mpChannel;
  switch (pMessage->muType) {
    case MSG_DATA: {
      // Measured wherever it arrives: the destination address plays no part here.
      const int64_t iDelay = Now() - pMessage->miCreated;
      if (pChannel != nullptr) pChannel->mStats.RecordReceived(static_cast<double>(iDelay), Now(), pMessage->muSize);
      Trace("Dispatch", "MSJ_RECIBIDO Canal = %u TamMsj = %u Tiempo = %u", pMessage->muChannel,
                               pMessage->muSize, static_cast<uint32_t>(iDelay));
      Simulator()->DestroyMessage(pMessage);
      break;
    }
    case MSG_PATH: {
      pMessage->muReservationResult = pChannel != nullptr ? ComputeReservation(*pChannel, *pMessage) : 0;
      // The same message object goes back. Nodes route on the destination address and links on the
      // last sender, so both are changed to turn it round.
      pMessage->muType = MSG_RESV;
      pMessage->muDestinationAddress = pMessage->muSourceAddress;
      pMessage->mpLastSender = this;
      Trace("Dispatch", "Mensj PATH Reserva R = %u bits Envia Msj RESV Canal = %u TamMsj = %u EnlaceSal = %s",
                               pMessage->muReservationResult, pMessage->muChannel, pMessage->muSize,
                               LinkName(mpLink));
      ToLink(pMessage);
      break;
    }
    case MSG_RESV:
      Trace("Dispatch", "Mensj RESV Reserva R = %u bits Envia Msj RESV Canal = %u TamMsj = %u EnlaceSal = %s",
                               pMessage->muReservationResult, pMessage->muChannel, pMessage->muSize,
                               LinkName(mpLink));
      if (pChannel != nullptr) {
        // R is set before generation is scheduled, because Generate copies muR into each message.
        // A result of 0 still starts the data.
        pChannel->mStats.SetReservation(Now(), pMessage->muReservationResult);
        Schedule(GENERA_MENSAJE, 0, pChannel, this);
      }
      Simulator()->DestroyMessage(pMessage);
      break;
    default:
      Simulator()->DestroyMessage(pMessage);
      break;
  }
}

void CSimTerminal::ToLink(CSimMessage* pMessage) {
  if (mpLink == nullptr) {
    Simulator()->DestroyMessage(pMessage);
    return;
  }
  Schedule(CSimLink::MSJ_ENVIAR, 0, pMessage, mpLink);
}

}  // namespace tarve
