// The discrete-event kernel of the simulations: an event list, facilities with servers and
// priority queues, one shared element pool, a trace and a facility report.
//
// Simulated time is a signed 64-bit integer in the caller's unit (nanoseconds in the network
// simulation, microseconds in the admission-test simulation). All storage is fixed when the
// kernel is built: a pool of 2048 elements shared by events, queue entries and facility
// blocks, and a name space of 256 characters. Scheduling, queueing and releasing never
// allocate. Events due at the same time are caused in the order they were scheduled, except
// that a blocked request re-issued by Release is caused before everything else due now.
//
// Errors. Every error goes through SimError, which writes
//   "\n**** Simulation error at s_time %.3f\n" and "     <message>\n"
// on the output stream (and, when that is not the display stream, the same lines on the
// display stream followed by the Report), then throws CSimulationError. The exception ends
// the run that raised it, never the program: the run logic catches it and reports a failed
// run with its text. A kernel that has thrown is left as it was at the error and is not run
// further. SimError never reads standard input.
//
// Pauses. A trace at level 2 or 3 and the end of a page on the display stream pause; the
// default pause reads one character from standard input when that is a terminal and
// returns at once otherwise, so a window or a batch run never blocks.
//
// A kernel belongs to the one thread that runs its simulation; two kernels can coexist.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "netsim/kernel/random_variates.h"

namespace tarve {

// A token is an opaque value chosen by the caller and compared only for equality; it is
// wide enough for a reference. A server holding token 0 counts as free.
using SimToken = std::intptr_t;
// Simulated time, in the caller's unit.
using SimTime = std::int64_t;

// Thrown by SimError. what() is the error text without its indentation, one line each:
// "Simulation error at s_time 12.000", then the message of the number (if any), then the
// caller's text (if any).
class CSimulationError : public std::runtime_error {
 public:
  CSimulationError(int iNumber, const std::string& strText)
      : std::runtime_error(strText), miNumber(iNumber) {}
  // 0 for an error of the caller's own text (the variates), 1 to 7 for the kernel's.
  int Number() const { return miNumber; }

 private:
  int miNumber;
};

class CSmplKernel {
 public:
  static constexpr int POOL_SIZE = 2048;
  static constexpr int NAME_SPACE_SIZE = 256;
  // The pause of the trace and of the page end; see above for the default.
  using PauseSource = std::function<void()>;

  // The model name is kept to at most 50 characters; the monitor flag (m > 0) makes a level-2
  // trace pause at each page. The display stream is standard output unless a host gives
  // another (tests do); the output stream starts as the display stream.
  CSmplKernel(int m, const char* pszModelName, std::FILE* pDisplay = stdout);
  ~CSmplKernel();
  CSmplKernel(const CSmplKernel&) = delete;
  CSmplKernel& operator=(const CSmplKernel&) = delete;

  // A facility of n servers, named (cut to 17 characters with one server, 14 otherwise);
  // returns its index f. Facilities are defined before the first event or queue entry.
  int DefineFacility(const char* pszName, int n);

  // The event ev of the token, due at Now() + te; te < 0 is error 4.
  void Schedule(int32_t ev, SimTime te, SimToken tkn);
  // Takes the first event of the list and moves the clock to its time; false (clock and
  // everything else unchanged) when the list is empty.
  bool Cause(int32_t& rEvent, SimToken& rToken);
  // The first event with that number: its token, or -1 when there is none.
  SimToken Cancel(int32_t ev);
  // The first event with that number and token: 1, or -1 when there is none.
  int CancelEventOfToken(int32_t ev, SimToken tkn);
  // The first event of the token: its event number, or -1 when there is none.
  int32_t CancelToken(SimToken tkn);
  // 1 when an event with that number and token is due at Now() + te, else 0.
  int IsScheduled(int32_t ev, SimTime te, SimToken tkn) const;
  // Unlinks the first event of the token without freeing its element and returns the
  // element; error 6 when the token has none.
  int Suspend(SimToken tkn);

  // A server for the token at that priority: 0 reserved, 1 queued.
  int Request(int f, SimToken tkn, int64_t pri);
  // As Request, but a token of lower priority in service is interrupted and queued with
  // the time it still had to serve (1 when it was due now): 0 reserved, 1 queued.
  int Preempt(int f, SimToken tkn, int64_t pri);
  // Frees the token's server and hands it to the head of the queue; error 7 when the token
  // holds no server of f.
  void Release(int f, SimToken tkn);

  int FacilityBusy(int f) const;  // 1 when every server is busy
  int QueueLength(int f) const;
  // Writes the queued tokens in queue order to pOut[1] .. pOut[count] (pOut holds at least
  // QueueLength(f) + 1 entries) and returns the count.
  int QueueContents(int f, SimToken* pOut) const;
  SimTime Now() const { return miClock; }

  // Starts a new measurement interval at the current time.
  void ResetMeasures();
  // Busy time summed over the servers / interval (2.0 for two servers always busy).
  double Utilization(int f) const;
  double MeanBusyPeriod(int f) const;
  double MeanQueueLength(int f) const;

  // 0 off; 1, 2, 3 on (2 pauses at each page when monitoring, 3 at every line); 4 ends the
  // current line; other values do nothing.
  void SetTrace(int n);
  // The facility report on the output stream.
  void Report();
  // A non-null stream becomes the output stream; returns the output stream now in use.
  std::FILE* SendTo(std::FILE* pStream);
  // Writes the error lines (see above) and throws CSimulationError. n = 0 writes only the
  // caller's text.
  [[noreturn]] void SimError(int n, const char* pszText);

  const char* ModelName() const;
  const char* FacilityName(int f) const;
  // "%u:%u " (token, event number) for each pending event, in list order, on the display
  // stream.
  void ListEvents();

  // The kernel's own generator.
  CRandomVariates& Random() { return mRandom; }
  // Replaces the pause (an empty function restores the default).
  void SetPauseSource(PauseSource pause);

 private:
  struct SPool;

  int TakeBlock(int n);
  int TakeElement();
  void FreeElement(int i);
  int SaveName(const char* pszName, int iMaxLength);

  // The event list: the pool-linked list in time order, with an index over it.
  int NewHeight();
  void DropHeight(int iHeight);
  void InsertEvent(int x);
  void InsertEventAtHead(int x);
  void UnlinkEvent(int x);
  int FirstEventOf(SimToken tkn) const;

  void Enqueue(int f, SimToken tkn, int32_t ev, SimTime te, int64_t pri);

  void Trace(int n, SimToken tkn, const char* pszText, intmax_t q1 = 0, intmax_t q2 = 0) {
    if (muTraceLevel != 0) TraceLine(n, tkn, pszText, q1, q2);
  }
  void TraceLine(int n, SimToken tkn, const char* pszText, intmax_t q1, intmax_t q2);
  void EndLine();
  void NewPage();
  void EndPage();
  void Pause();
  void Write(std::FILE* pStream, const std::string& strText);

  std::unique_ptr<SPool> mpPool;
  std::FILE* mpDisplay;
  std::FILE* mpOutput;
  int32_t miEvent = 0;
  SimToken mToken = 0;
  int32_t miNextBlock = 1;
  int32_t miFreeList = -1;
  int32_t miIndexTop = 0;  // highest level of the index in use
  int32_t miPending = 0;   // events in the list
  int32_t miFacilities = 0;
  int32_t miNameSpaceUsed = 0;
  uint32_t muTraceLevel = 0;
  uint32_t muMonitor = 0;
  int32_t miLinesLeft = 23;
  SimTime miClock = 0;
  SimTime miStart = 0;
  SimTime miLastStamp = 0;
  uint32_t muIndexState;  // heights of the event-list index
  PauseSource mPause;
  CRandomVariates mRandom;
};

}  // namespace tarve
