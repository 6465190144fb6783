#include "netsim/simulator.h"

#include <deque>
#include <vector>

#include "base/format.h"
#include "netsim/sim_message.h"

namespace tarve {

// ---- CSimObject ----

CSimObject::CSimObject(const std::string& strName, int iServers) : miServers(iServers) {
  strName.copy(mszName, NAME_SIZE - 1);
}

void CSimObject::Attach(CSimulator& simulator) {
  mpSimulator = &simulator;
  miFacility = simulator.Kernel().DefineFacility(mszName, miServers);
}

void CSimObject::Trace(const char* pszLabel, const std::string& strText) {
  mpSimulator->TraceLine(mszName, pszLabel, strText);
}

SimTime CSimObject::Now() const { return mpSimulator->Now(); }

void CSimObject::Schedule(int32_t iEvent, SimTime iDelay, SSimToken* pToken, CSimObject* pDestination) {
  mpSimulator->Schedule(iEvent, iDelay, pToken, pDestination);
}

int CSimObject::Request(SSimToken* pToken, int64_t iPriority) {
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
  std::deque<CSimMessage> records;
  std::vector<CSimMessage*> free;
};

CSimulator::CSimulator(TraceSink sink, const char* pszModelName, std::optional<uint32_t> uSeed, std::FILE* pDisplay)
    : mSink(std::move(sink)),
      mpKernel(std::make_unique<CSmplKernel>(0, pszModelName, pDisplay)),
      mpMessages(std::make_unique<SMessageStore>()) {
  if (uSeed) mpKernel->Random().Seed(*uSeed);
  TraceLine("SIMOBJ", "Inicio", "");
}

CSimulator::~CSimulator() = default;

void CSimulator::Send(const char* pszTag, const std::string& strLine) {
  if (mSink) mSink(pszTag, strLine);
}

// The trace formats are the system's own; GCC's checker reads %I64d as glibc's 'I' flag.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
#pragma GCC diagnostic ignored "-Wformat-extra-args"

void CSimulator::TraceLine(const char* pszTag, const char* pszLabel, const std::string& strText) {
  Send(pszTag, Format("%14I64d %10s %s %s", static_cast<int64_t>(Now()), pszTag, pszLabel, strText.c_str()));
}

int CSimulator::Schedule(int32_t iEvent, SimTime iDelay, SSimToken* pToken, CSimObject* pDestination) {
  Send("SIMOBJ", Format("%14I64d     SIMOBJ Schedule Evento = %u Tiempo = %10I64d Destino = %s",
                        static_cast<int64_t>(Now()), static_cast<uint32_t>(iEvent), static_cast<int64_t>(iDelay),
                        pDestination->Name()));
  pToken->mpDestination = pDestination;
  mpKernel->Schedule(iEvent, iDelay, ToKernelToken(pToken));
  return 0;
}

int CSimulator::Cause(int32_t& riEvent, SSimToken*& rpToken, CSimObject*& rpDestination) {
  SimToken token = 0;
  if (!mpKernel->Cause(riEvent, token)) return -1;
  rpToken = FromKernelToken(token);
  rpDestination = rpToken->mpDestination;
  Send("SIMOBJ", Format("%14I64d     SIMOBJ Cause Evento = %u Destino = %s", static_cast<int64_t>(Now()),
                        static_cast<uint32_t>(riEvent), rpDestination->Name()));
  return 0;
}

#pragma GCC diagnostic pop

void CSimulator::PonObjeto(CSimObject& object) {
  TraceLine(object.Name(), "PonObjeto", "");
  object.Attach(*this);
}

CSimMessage* CSimulator::NewMessage() {
  SMessageStore& store = *mpMessages;
  if (store.free.empty()) return &store.records.emplace_back();
  CSimMessage* pMessage = store.free.back();
  store.free.pop_back();
  *pMessage = CSimMessage{};
  return pMessage;
}

void CSimulator::DestroyMessage(CSimMessage* pMessage) { mpMessages->free.push_back(pMessage); }

size_t CSimulator::MessagesInUse() const { return mpMessages->records.size() - mpMessages->free.size(); }

}  // namespace tarve
