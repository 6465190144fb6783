/*
 * Connects named network elements to the event kernel and keeps the trace line and the message
 * records they share. Schedule writes the destination into the token and gives the kernel the
 * token's address; Cause gets that address back and reads the destination from it, so a token
 * record must stay alive while its event is pending. Elements reach the clock, the event list and
 * their facility through the pointer set by Attach, which therefore has to run before any of those
 * calls.
 */
#include "netsim/simulator.h"

#include <deque>
#include <utility>
#include <vector>

#include "base/format.h"
#include "netsim/sim_message.h"

namespace tarve {

// ---- CSimObject ----

CSimObject::CSimObject(const std::string& strName, int iServers) : miServers(iServers) {
  // The copy adds no terminator; the array starts zeroed and its last byte is never written, so a
  // name cut to 15 characters still ends properly.
  strName.copy(mszName, NAME_SIZE - 1);
}

void CSimObject::Attach(CSimulator& simulator) {
  mpSimulator = &simulator;
  miFacility = simulator.Kernel().DefineFacility(mszName, miServers);
}

SimTime CSimObject::Now() const { return mpSimulator->Now(); }

void CSimObject::Schedule(int32_t iEvent, SimTime iDelay, SSimToken* pToken, CSimObject* pDestination) {
  mpSimulator->Schedule(iEvent, iDelay, pToken, pDestination);
}

int CSimObject::Request(SSimToken* pToken, int64_t iPriority) {
  // Since -1 selects the token's own priority, it cannot be requested as a priority in its own
  // right.
  if (iPriority == -1) iPriority = pToken->miPriority;
  return mpSimulator->Kernel().Request(miFacility, ToKernelToken(pToken), iPriority);
}

int CSimObject::Preempt(SSimToken* pToken, int64_t iPriority) {
  if (iPriority == -1) iPriority = pToken->miPriority;
  return mpSimulator->Kernel().Preempt(miFacility, ToKernelToken(pToken), iPriority);
}

void CSimObject::Release(SSimToken* pToken) { mpSimulator->Kernel().Release(miFacility, ToKernelToken(pToken)); }

// ---- CSimulator ----

// Records are kept for the simulator's life and reused once destroyed, so a message costs
// no allocation once the network has reached its largest number in flight.
struct CSimulator::SMessageStore {
  // A deque keeps its elements in place when it grows at the end, which pending kernel tokens and
  // the free list rely on, as both hold raw addresses.
  std::deque<CSimMessage> records;
  std::vector<CSimMessage*> free;
};

class CSimulator::CSinkOutput final : public CTraceOutput {
 public:
  explicit CSinkOutput(TraceSink sink) : mSink(std::move(sink)) {}
  void Line(const STraceRecord& record) override { mSink(record.Tag(), record.Line()); }

 private:
  TraceSink mSink;
};

CSimulator::CSimulator(CTraceOutput* pOutput, const char* pszModelName, std::optional<uint32_t> uSeed,
                       std::FILE* pDisplay, STraceFilter filter)
    : mpOutput(pOutput),
      mFilter(filter),
      mpKernel(std::make_unique<CSmplKernel>(0, pszModelName, pDisplay)),
      mpMessages(std::make_unique<SMessageStore>()) {
  // The test is on the optional, not on its value, so a seed of 0 counts as given.
  if (uSeed) mpKernel->Random().Seed(*uSeed);
  TraceLine("SIMOBJ", "Inicio", nullptr);
}

// An empty sink leaves mpOutput null, which turns tracing off. mpSinkOutput is declared before
// mpOutput and so is already built when its pointer is taken.
CSimulator::CSimulator(TraceSink sink, const char* pszModelName, std::optional<uint32_t> uSeed, std::FILE* pDisplay)
    : mpSinkOutput(sink ? std::make_unique<CSinkOutput>(std::move(sink)) : nullptr),
      mpOutput(mpSinkOutput.get()),
      mpKernel(std::make_unique<CSmplKernel>(0, pszModelName, pDisplay)),
      mpMessages(std::make_unique<SMessageStore>()) {
  if (uSeed) mpKernel->Random().Seed(*uSeed);
  TraceLine("SIMOBJ", "Inicio", nullptr);
}

// Defined here because the unique_ptr members need the complete CSinkOutput and SMessageStore,
// which exist only in this file.
CSimulator::~CSimulator() = default;

int CSimulator::Schedule(int32_t iEvent, SimTime iDelay, SSimToken* pToken, CSimObject* pDestination) {
  if (mpOutput != nullptr) {
    mLine.pszTag = "SIMOBJ";
    mLine.head.Set("%14I64d     SIMOBJ Schedule Evento = %u Tiempo = %10I64d Destino = %s", static_cast<int64_t>(Now()),
                   static_cast<uint32_t>(iEvent), static_cast<int64_t>(iDelay), pDestination->Name());
    mLine.body.Clear();
    mbHasLine = true;
    // The filter decides only what is output; a declined line still stays in mLine as the latest.
    if (mFilter.Take()) mpOutput->Line(mLine);
  }
  // A token has room for one destination, so scheduling it again while it is pending would
  // redirect the earlier event too.
  pToken->mpDestination = pDestination;
  mpKernel->Schedule(iEvent, iDelay, ToKernelToken(pToken));
  return 0;
}

int CSimulator::Cause(int32_t& riEvent, SSimToken*& rpToken, CSimObject*& rpDestination) {
  SimToken token = 0;
  // With no event left, rpToken and rpDestination are not written, so the caller must test the
  // result before using them.
  if (!mpKernel->Cause(riEvent, token)) return -1;
  rpToken = FromKernelToken(token);
  rpDestination = rpToken->mpDestination;
  if (mpOutput != nullptr) {
    mLine.pszTag = "SIMOBJ";
    mLine.head.Set("%14I64d     SIMOBJ Cause Evento = %u Destino = %s", static_cast<int64_t>(Now()),
                   static_cast<uint32_t>(riEvent), rpDestination->Name());
    mLine.body.Clear();
    mbHasLine = true;
    if (mFilter.Take()) mpOutput->Line(mLine);
  }
  return 0;
}

void CSimulator::PonObjeto(CSimObject& object) {
  TraceLine(object.Name(), "PonObjeto", nullptr);
  object.Attach(*this);
}

CSimMessage* CSimulator::NewMessage() {
  SMessageStore& store = *mpMessages;
  if (store.free.empty()) return &store.records.emplace_back();
  // The record destroyed last is reused first, and is reset so that nothing of its previous
  // journey remains.
  CSimMessage* pMessage = store.free.back();
  store.free.pop_back();
  *pMessage = CSimMessage{};
  return pMessage;
}

// End a message once only: a second call would list its record twice, and NewMessage would then
// give the same record to two messages.
void CSimulator::DestroyMessage(CSimMessage* pMessage) { mpMessages->free.push_back(pMessage); }

size_t CSimulator::MessagesInUse() const { return mpMessages->records.size() - mpMessages->free.size(); }

}  // namespace tarve
