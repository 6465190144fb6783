// The object layer of the network simulation: every network element (link, node, terminal,
// terminal sender) is a CSimObject with a name and an event handler, every event is
// addressed to one object and carries one token, and CSimulator turns the kernel's events
// into calls of those handlers while it reports every step as a trace line.
//
// Tokens. Everything handed to the kernel as a token is a record deriving from SSimToken:
// its first word is the destination (written by Schedule) and its second a priority (0 in
// every record the simulation creates). The kernel sees the record's address. A token is
// scheduled to one object at a time. Who owns a token record:
//   - messages (CSimMessage) belong to the simulator's message store: NewMessage makes one,
//     DestroyMessage ends it where its journey ends, and whatever is still in flight when
//     the simulator is destroyed goes with it;
//   - a terminal's channel entries belong to the terminal;
//   - a link's timer token and its background-flow tokens belong to the link.
//
// One step of a run is Cause followed by destination->HandleEvent(event, token); the run
// loop (its end time and its stepping) is the caller's.
//
// Used only by the thread that runs the simulation.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "netsim/kernel/random_variates.h"
#include "netsim/kernel/smpl_kernel.h"
#include "netsim/trace_record.h"

namespace tarve {

class CSimObject;
class CSimulator;
struct CSimMessage;

// The first two words of every token record.
struct SSimToken {
  CSimObject* mpDestination = nullptr;
  int64_t miPriority = 0;
};

// The kernel's view of a token record, and back.
inline SimToken ToKernelToken(SSimToken* pToken) { return reinterpret_cast<SimToken>(pToken); }
inline SSimToken* FromKernelToken(SimToken token) { return reinterpret_cast<SSimToken*>(token); }

// The model name the network simulation gives its kernel.
inline constexpr const char* NETSIM_MODEL_NAME = "Central Server Model";

// Receives every trace line as text, synchronously: the tag (an object name, or "SIMOBJ" for
// the lines of the object layer) and the whole line.
using TraceSink = std::function<void(const std::string& strTag, const std::string& strLine)>;

// The base of every simulated element.
class CSimObject {
 public:
  // Room for 15 characters and a terminator: longer names keep their first 15 characters.
  static constexpr size_t NAME_SIZE = 16;

  explicit CSimObject(const std::string& strName, int iServers = 1);
  virtual ~CSimObject() = default;
  CSimObject(const CSimObject&) = delete;
  CSimObject& operator=(const CSimObject&) = delete;

  // The subclass's handling of its event numbers.
  virtual void HandleEvent(int32_t iEvent, SSimToken* pToken) = 0;
  // Remembers the simulator and defines the object's facility (its name, its servers).
  virtual void Attach(CSimulator& simulator);

  const char* Name() const { return mszName; }
  int Servers() const { return miServers; }
  int Facility() const { return miFacility; }
  CSimulator* Simulator() const { return mpSimulator; }

 protected:
  // A trace line with the object's name as tag: "%14I64d %10s %s %s" of the clock, the name,
  // the label and the text of the format with its values (see trace_record.h). Nothing is
  // made when nobody reads the simulator's trace.
  template <class... TArgs>
  void Trace(const char* pszLabel, const char* pszFormat, const TArgs&... args);
  SimTime Now() const;
  void Schedule(int32_t iEvent, SimTime iDelay, SSimToken* pToken, CSimObject* pDestination);
  // The kernel's request, preemption and release on the object's facility; a priority of
  // -1 stands for the token's priority word. Request and Preempt: 0 granted, 1 queued.
  int Request(SSimToken* pToken, int64_t iPriority);
  int Preempt(SSimToken* pToken, int64_t iPriority);
  void Release(SSimToken* pToken);

 private:
  char mszName[NAME_SIZE] = {};
  int miServers;
  int miFacility = -1;
  CSimulator* mpSimulator = nullptr;
};

class CSimulator {
 public:
  // Creates the kernel (monitor 0, the model name) and sends the line "Inicio". The
  // kernel's generator is the run's: seeded with the calendar time, or with uSeed when one
  // is given so that a run can be repeated. pDisplay is the kernel's display stream.
  // The trace goes to pOutput (not owned; none: no line is made at all), the lines filter
  // takes (every line by default); every line is made and kept as the latest all the same.
  explicit CSimulator(CTraceOutput* pOutput, const char* pszModelName = NETSIM_MODEL_NAME,
                      std::optional<uint32_t> uSeed = std::nullopt, std::FILE* pDisplay = stdout,
                      STraceFilter filter = {});
  // The same with every line rendered and handed to the sink (none: no line is made).
  explicit CSimulator(TraceSink sink, const char* pszModelName = NETSIM_MODEL_NAME,
                      std::optional<uint32_t> uSeed = std::nullopt, std::FILE* pDisplay = stdout);
  ~CSimulator();
  CSimulator(const CSimulator&) = delete;
  CSimulator& operator=(const CSimulator&) = delete;

  // True when someone reads the trace.
  bool Tracing() const { return mpOutput != nullptr; }
  // "%14I64d %10s %s %s": the clock, the tag, the label and the text of the format with its
  // values (none: an empty text), made in the simulator's record and sent to the output.
  template <class... TArgs>
  void TraceLine(const char* pszTag, const char* pszLabel, const char* pszFormat, const TArgs&... args);
  // The record of the latest trace line, none before the first (or after ForgetLastLine). Its
  // texts name the run's objects: read it only while they exist.
  const STraceRecord* LastLine() const { return mbHasLine ? &mLine : nullptr; }
  // Forgets the latest line, when the objects it names are gone before the simulator.
  void ForgetLastLine() { mbHasLine = false; }
  // Announces the object ("PonObjeto" with its name as tag) and attaches it.
  void PonObjeto(CSimObject& object);
  // Schedules the event to the destination after iDelay ns, with its "Schedule" line (which
  // shows the delay, not the due time). Returns 0.
  int Schedule(int32_t iEvent, SimTime iDelay, SSimToken* pToken, CSimObject* pDestination);
  // The next event, its token and its destination, with its "Cause" line; -1 when the
  // event list is empty.
  int Cause(int32_t& riEvent, SSimToken*& rpToken, CSimObject*& rpDestination);

  SimTime Now() const { return mpKernel->Now(); }
  CRandomVariates& Generator() { return mpKernel->Random(); }
  CSmplKernel& Kernel() { return *mpKernel; }

  // A new message record, every field at its start value.
  CSimMessage* NewMessage();
  // Ends a message; its record may be handed out again by NewMessage.
  void DestroyMessage(CSimMessage* pMessage);
  // Messages made and not yet destroyed.
  size_t MessagesInUse() const;

 private:
  class CSinkOutput;
  std::unique_ptr<CSinkOutput> mpSinkOutput;  // the rendering output of a TraceSink
  CTraceOutput* mpOutput = nullptr;
  STraceFilter mFilter;
  STraceRecord mLine;  // the latest trace line
  bool mbHasLine = false;
  std::unique_ptr<CSmplKernel> mpKernel;
  struct SMessageStore;
  std::unique_ptr<SMessageStore> mpMessages;
};

template <class... TArgs>
void CSimulator::TraceLine(const char* pszTag, const char* pszLabel, const char* pszFormat, const TArgs&... args) {
  if (mpOutput == nullptr) return;
  mLine.pszTag = pszTag;
  mLine.head.Set("%14I64d %10s %s ", static_cast<int64_t>(Now()), pszTag, pszLabel);
  if (pszFormat != nullptr) {
    mLine.body.Set(pszFormat, args...);
  } else {
    mLine.body.Clear();
  }
  mbHasLine = true;
  if (mFilter.Take()) mpOutput->Line(mLine);
}

template <class... TArgs>
void CSimObject::Trace(const char* pszLabel, const char* pszFormat, const TArgs&... args) {
  mpSimulator->TraceLine(mszName, pszLabel, pszFormat, args...);
}

}  // namespace tarve
