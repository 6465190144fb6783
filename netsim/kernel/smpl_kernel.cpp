#include "netsim/kernel/smpl_kernel.h"

#include <unistd.h>

#include <cassert>
#include <cstring>
#include <iterator>
#include <utility>

#include "base/format.h"

namespace tarve {

namespace {

// Levels of the index over the event list; level 0 is the list itself.
constexpr int INDEX_LEVELS = 8;
// Up to this many pending events a new one is placed by a walk of the list alone.
constexpr int SHORT_LIST = 32;

constexpr int DISPLAY_PAGE = 23;
constexpr int OTHER_PAGE = 58;

const char* const ERROR_MESSAGES[] = {
    "",
    "Empty Element Pool",
    "Empty Name space",
    "Facility Defined After Queue/Schedule",
    "Negative Event s_time",
    "Empty Event List",
    "Preempted Token Not in Event List",
    "Release of Idle/Unowned Facility",
};

const char* const TRACE_WORDS[] = {
    "",         "SCHEDULE", "CAUSE",   "CANCEL", " RESCHEDULE", " RESUME",   " SUSPEND",
    "REQUEST",  "PREEMPT",  " RELEASE", " QUEUE", " DEQUEUE",    "RESERVE",  "FACILITY ",
};

// What "%u" prints of a token: the 32-bit reading of a value that fits 32 bits, signed or
// unsigned; the whole unsigned value of a wider one.
std::string UnsignedText(intmax_t iValue) {
  if (iValue >= INT32_MIN && iValue <= static_cast<intmax_t>(UINT32_MAX))
    return Format("%u", static_cast<unsigned>(static_cast<uint32_t>(iValue)));
  return Format("%ju", static_cast<uintmax_t>(iValue));
}

void TerminalPause() {
  if (isatty(STDIN_FILENO)) std::fgetc(stdin);
}

}  // namespace

// Element fields by use. Element 0 is never handed out and means "none" in every link; its
// L1 and its index row head the event list and its index.
//              L1               L2             L3            L4               L5
//   event      next             token          event number  0                time
//   queue      next             token          event number  remaining time   priority
//   f          servers n        busy servers   queue length  queue exits      last change
//   f+1        queue head       next facility  name offset   preemptions      queue integral
//   server     token in service priority       releases      busy time        service start
// L1 and L2 are as wide as a token. The index rows up[x] give the next element at levels
// 1 .. INDEX_LEVELS-1 for an element of the event list taller than the level.
struct CSmplKernel::SPool {
  SimToken l1[POOL_SIZE];
  SimToken l2[POOL_SIZE];
  int32_t l3[POOL_SIZE];
  int64_t l4[POOL_SIZE];
  int64_t l5[POOL_SIZE];
  int32_t up[POOL_SIZE][INDEX_LEVELS - 1];
  uint8_t height[POOL_SIZE];
  int32_t levelCount[INDEX_LEVELS];  // events in each level of the index
  int32_t tail[INDEX_LEVELS];        // last event of each level (0: the level is empty)
  // The terminator of a name that ends at the last character, and the extra character a cut
  // name takes, may lie just past the 256 characters.
  char names[NAME_SPACE_SIZE + 2];
};

CSmplKernel::CSmplKernel(int m, const char* pszModelName, std::FILE* pDisplay)
    : mpPool(std::make_unique<SPool>()),
      mpDisplay(pDisplay),
      mpOutput(pDisplay),
      muMonitor(m > 0 ? 1 : 0),
      muIndexState(0x9E3779B9u),
      mPause(TerminalPause),
      mRandom(*this) {
  SaveName(pszModelName ? pszModelName : "", 50);
}

CSmplKernel::~CSmplKernel() = default;

void CSmplKernel::SetPauseSource(PauseSource pause) {
  mPause = pause ? std::move(pause) : PauseSource(TerminalPause);
}

// ---- Pool and name space ----

int CSmplKernel::TakeBlock(int n) {
  if (miNextBlock == 0) SimError(3, nullptr);
  const int f = miNextBlock;
  miNextBlock += n + 2;
  if (miNextBlock > POOL_SIZE) SimError(1, nullptr);
  return f;
}

int CSmplKernel::TakeElement() {
  SPool& p = *mpPool;
  if (miFreeList == 0) SimError(1, nullptr);
  if (miFreeList == -1) {
    // First use: the unallocated end of the pool becomes the free list.
    for (int i = miNextBlock; i < POOL_SIZE - 1; ++i) p.l1[i] = i + 1;
    miFreeList = miNextBlock < POOL_SIZE ? miNextBlock : 0;
    miNextBlock = 0;
    if (miFreeList == 0) SimError(1, nullptr);
  }
  const int i = miFreeList;
  miFreeList = static_cast<int32_t>(p.l1[i]);
  return i;
}

void CSmplKernel::FreeElement(int i) {
  mpPool->l1[i] = miFreeList;
  miFreeList = i;
}

int CSmplKernel::SaveName(const char* pszName, int iMaxLength) {
  const size_t uLength = std::strlen(pszName);
  const bool bCut = uLength > static_cast<size_t>(iMaxLength);
  const int iLength = bCut ? iMaxLength : static_cast<int>(uLength);
  if (iLength + miNameSpaceUsed > NAME_SPACE_SIZE) SimError(2, nullptr);
  const int iOffset = miNameSpaceUsed;
  std::memcpy(mpPool->names + iOffset, pszName, static_cast<size_t>(iLength));
  mpPool->names[iOffset + iLength] = '\0';
  miNameSpaceUsed += iLength + 1 + (bCut ? 1 : 0);
  return iOffset;
}

const char* CSmplKernel::ModelName() const { return mpPool->names; }

const char* CSmplKernel::FacilityName(int f) const { return mpPool->names + mpPool->l3[f + 1]; }

// ---- Facilities ----

int CSmplKernel::DefineFacility(const char* pszName, int n) {
  assert(n >= 1 && "n >= 1");
  SPool& p = *mpPool;
  const int f = TakeBlock(n);
  p.l1[f] = n;
  p.l3[f + 1] = SaveName(pszName ? pszName : "", n == 1 ? 17 : 14);
  if (miFacilities == 0) {
    miFacilities = f;
  } else {
    int g = miFacilities;
    while (p.l2[g + 1] != 0) g = static_cast<int>(p.l2[g + 1]);
    p.l2[g + 1] = f;
  }
  p.l2[f + 1] = 0;
  Trace(13, -1, FacilityName(f), f);
  return f;
}

// ---- Event list ----
//
// The pool-linked list (L1) is the truth: it holds every pending event in time order, and
// the cancel searches and ListEvents walk it. Element 0, never handed out, heads it: L1[0] is
// the first event (0 when the list is empty). Over the list lies an index of sparser lists,
// level l holding the events whose height exceeds l (row up[0] heads them), so an insertion
// finds its place without walking every earlier event, and the last element of each level is
// kept, so an event due after all others is appended at once. The place is exactly the one a
// walk of the list finds.

int CSmplKernel::NewHeight() {
  // 1 + k with probability 3/4^(k+1): an element is in level l with chance 4^-l.
  muIndexState ^= muIndexState << 13;
  muIndexState ^= muIndexState >> 17;
  muIndexState ^= muIndexState << 5;
  int iHeight = 1;
  for (uint32_t r = muIndexState; iHeight < INDEX_LEVELS && (r & 3u) == 0; r >>= 2) ++iHeight;
  SPool& p = *mpPool;
  for (int iLevel = 1; iLevel < iHeight; ++iLevel) ++p.levelCount[iLevel];
  if (iHeight - 1 > miIndexTop) miIndexTop = iHeight - 1;
  return iHeight;
}

void CSmplKernel::DropHeight(int iHeight) {
  SPool& p = *mpPool;
  for (int iLevel = 1; iLevel < iHeight; ++iLevel) --p.levelCount[iLevel];
  while (miIndexTop > 0 && p.levelCount[miIndexTop] == 0) --miIndexTop;
}

void CSmplKernel::InsertEvent(int x) {
  SPool& p = *mpPool;
  const int64_t t = p.l5[x];
  ++miPending;
  // A short list is walked; a longer one goes down the index.
  const bool bShort = miPending <= SHORT_LIST;
  const int iHeight = bShort ? 1 : NewHeight();
  p.height[x] = static_cast<uint8_t>(iHeight);
  const int iLast = p.tail[0];
  if (iLast == 0 || p.l5[iLast] <= t) {
    // Due at or after every pending event: the end of each of its levels.
    for (int iLevel = 1; iLevel < iHeight; ++iLevel) {
      p.up[p.tail[iLevel]][iLevel - 1] = x;
      p.up[x][iLevel - 1] = 0;
      p.tail[iLevel] = x;
    }
    p.l1[iLast] = x;
    p.l1[x] = 0;
    p.tail[0] = x;
    return;
  }
  // After every event due at or before the new one's time.
  int iPrev = 0;
  for (int iLevel = bShort ? 0 : miIndexTop; iLevel >= 1; --iLevel) {
    for (int n; (n = p.up[iPrev][iLevel - 1]) != 0 && p.l5[n] <= t;) iPrev = n;
    if (iLevel < iHeight) {
      p.up[x][iLevel - 1] = p.up[iPrev][iLevel - 1];
      p.up[iPrev][iLevel - 1] = x;
      if (p.up[x][iLevel - 1] == 0) p.tail[iLevel] = x;
    }
  }
  for (int n; (n = static_cast<int>(p.l1[iPrev])) != 0 && p.l5[n] <= t;) iPrev = n;
  p.l1[x] = p.l1[iPrev];
  p.l1[iPrev] = x;
}

void CSmplKernel::InsertEventAtHead(int x) {
  // Every pending event is due at the clock or later, so the head keeps the time order.
  SPool& p = *mpPool;
  ++miPending;
  const int iHeight = miPending <= SHORT_LIST ? 1 : NewHeight();
  p.height[x] = static_cast<uint8_t>(iHeight);
  for (int iLevel = 1; iLevel < iHeight; ++iLevel) {
    if (p.up[0][iLevel - 1] == 0) p.tail[iLevel] = x;
    p.up[x][iLevel - 1] = p.up[0][iLevel - 1];
    p.up[0][iLevel - 1] = x;
  }
  if (p.l1[0] == 0) p.tail[0] = x;
  p.l1[x] = p.l1[0];
  p.l1[0] = x;
}

void CSmplKernel::UnlinkEvent(int x) {
  SPool& p = *mpPool;
  const int64_t t = p.l5[x];
  const int iHeight = p.height[x];
  int iPrev = 0;
  for (int iLevel = miIndexTop; iLevel >= 1; --iLevel) {
    for (int n; (n = p.up[iPrev][iLevel - 1]) != 0 && p.l5[n] < t;) iPrev = n;
    if (iLevel >= iHeight) continue;
    for (int n; (n = p.up[iPrev][iLevel - 1]) != x;) {
      assert(n != 0 && "the element is in the event list");
      iPrev = n;
    }
    p.up[iPrev][iLevel - 1] = p.up[x][iLevel - 1];
    if (p.up[x][iLevel - 1] == 0) p.tail[iLevel] = iPrev;
  }
  for (int n; (n = static_cast<int>(p.l1[iPrev])) != 0 && p.l5[n] < t;) iPrev = n;
  for (int n; (n = static_cast<int>(p.l1[iPrev])) != x;) {
    assert(n != 0 && "the element is in the event list");
    iPrev = n;
  }
  p.l1[iPrev] = p.l1[x];
  if (p.l1[x] == 0) p.tail[0] = iPrev;
  DropHeight(iHeight);
  --miPending;
}

int CSmplKernel::FirstEventOf(SimToken tkn) const {
  const SPool& p = *mpPool;
  int i = static_cast<int>(p.l1[0]);
  while (i != 0 && p.l2[i] != tkn) i = static_cast<int>(p.l1[i]);
  return i;
}

void CSmplKernel::Schedule(int32_t ev, SimTime te, SimToken tkn) {
  if (te < 0) SimError(4, nullptr);
  const int i = TakeElement();
  SPool& p = *mpPool;
  p.l2[i] = tkn;
  p.l3[i] = ev;
  p.l4[i] = 0;
  p.l5[i] = miClock + te;
  InsertEvent(i);
  Trace(1, tkn, "", ev);
}

bool CSmplKernel::Cause(int32_t& rEvent, SimToken& rToken) {
  SPool& p = *mpPool;
  const int i = static_cast<int>(p.l1[0]);
  if (i == 0) return false;
  // The head is the first element of every level it is in.
  for (int iLevel = 1; iLevel < p.height[i]; ++iLevel) {
    p.up[0][iLevel - 1] = p.up[i][iLevel - 1];
    if (p.up[i][iLevel - 1] == 0) p.tail[iLevel] = 0;
  }
  p.l1[0] = p.l1[i];
  if (p.l1[i] == 0) p.tail[0] = 0;
  DropHeight(p.height[i]);
  --miPending;
  mToken = p.l2[i];
  miEvent = p.l3[i];
  miClock = p.l5[i];
  FreeElement(i);
  Trace(2, mToken, "", miEvent);
  rEvent = miEvent;
  rToken = mToken;
  return true;
}

SimToken CSmplKernel::Cancel(int32_t ev) {
  SPool& p = *mpPool;
  int i = static_cast<int>(p.l1[0]);
  while (i != 0 && p.l3[i] != ev) i = static_cast<int>(p.l1[i]);
  if (i == 0) return -1;
  const SimToken tkn = p.l2[i];
  Trace(3, tkn, "", ev);
  UnlinkEvent(i);
  FreeElement(i);
  return tkn;
}

int CSmplKernel::CancelEventOfToken(int32_t ev, SimToken tkn) {
  SPool& p = *mpPool;
  int i = static_cast<int>(p.l1[0]);
  while (i != 0 && (p.l3[i] != ev || p.l2[i] != tkn)) i = static_cast<int>(p.l1[i]);
  if (i == 0) return -1;
  Trace(3, tkn, "", ev);
  UnlinkEvent(i);
  FreeElement(i);
  return 1;
}

int32_t CSmplKernel::CancelToken(SimToken tkn) {
  const int i = FirstEventOf(tkn);
  if (i == 0) return -1;
  const int32_t ev = mpPool->l3[i];
  Trace(3, tkn, "", ev);
  UnlinkEvent(i);
  FreeElement(i);
  return ev;
}

int CSmplKernel::IsScheduled(int32_t ev, SimTime te, SimToken tkn) const {
  const SPool& p = *mpPool;
  const int64_t t = miClock + te;
  for (int i = static_cast<int>(p.l1[0]); i != 0 && p.l5[i] <= t; i = static_cast<int>(p.l1[i]))
    if (p.l3[i] == ev && p.l2[i] == tkn && p.l5[i] == t) return 1;
  return 0;
}

int CSmplKernel::Suspend(SimToken tkn) {
  const int i = FirstEventOf(tkn);
  if (i == 0) SimError(6, nullptr);
  Trace(6, -1, "", mpPool->l3[i]);
  UnlinkEvent(i);
  return i;
}

void CSmplKernel::ListEvents() {
  const SPool& p = *mpPool;
  std::string strText;
  for (int i = static_cast<int>(p.l1[0]); i != 0; i = static_cast<int>(p.l1[i]))
    strText += UnsignedText(p.l2[i]) + Format(":%u ", static_cast<unsigned>(p.l3[i]));
  Write(mpDisplay, strText);
}

// ---- Requests, preemption, release ----

void CSmplKernel::Enqueue(int f, SimToken tkn, int32_t ev, SimTime te, int64_t pri) {
  SPool& p = *mpPool;
  p.l5[f + 1] += p.l3[f] * (miClock - p.l5[f]);
  p.l3[f] += 1;
  p.l5[f] = miClock;
  const int i = TakeElement();
  p.l2[i] = tkn;
  p.l3[i] = ev;
  p.l4[i] = te;
  p.l5[i] = pri;
  // Descending priority; a preempted token goes before the others of its priority, any
  // other token after them.
  int iPrev = 0;
  int s = static_cast<int>(p.l1[f + 1]);
  while (s != 0 && !(p.l5[s] < pri || (p.l5[s] == pri && te > 0))) {
    iPrev = s;
    s = static_cast<int>(p.l1[s]);
  }
  p.l1[i] = s;
  if (iPrev != 0) p.l1[iPrev] = i;
  else p.l1[f + 1] = i;
}

int CSmplKernel::Request(int f, SimToken tkn, int64_t pri) {
  SPool& p = *mpPool;
  int iResult;
  if (p.l2[f] < p.l1[f]) {
    int j = f + 2;
    while (p.l1[j] != 0) ++j;
    p.l1[j] = tkn;
    p.l2[j] = pri;
    p.l5[j] = miClock;
    p.l2[f] += 1;
    iResult = 0;
  } else {
    Enqueue(f, tkn, miEvent, 0, pri);
    iResult = 1;
  }
  Trace(7, tkn, FacilityName(f), iResult, p.l3[f]);
  return iResult;
}

int CSmplKernel::Preempt(int f, SimToken tkn, int64_t pri) {
  SPool& p = *mpPool;
  const int n = static_cast<int>(p.l1[f]);
  int k;
  if (p.l2[f] < n) {
    k = f + 2;
    while (p.l1[k] != 0) ++k;
    Trace(8, tkn, FacilityName(f), 0, 0);
  } else {
    k = f + 2;
    for (int j = f + 3; j <= f + n + 1; ++j)
      if (p.l2[j] < p.l2[k]) k = j;
    if (p.l2[k] >= pri) {
      Enqueue(f, tkn, miEvent, 0, pri);
      Trace(8, tkn, FacilityName(f), 1, p.l3[f]);
      return 1;
    }
    Trace(8, tkn, FacilityName(f), 2, 0);
    const SimToken u = p.l1[k];
    const int e = Suspend(u);
    const int32_t ev = p.l3[e];
    SimTime te = p.l5[e] - miClock;
    if (te == 0) te = 1;
    FreeElement(e);
    Enqueue(f, u, ev, te, p.l2[k]);
    Trace(10, -1, "", u, p.l3[f]);
    Trace(12, -1, FacilityName(f), tkn);
    p.l3[k] += 1;
    p.l4[k] += miClock - p.l5[k];
    p.l2[f] -= 1;
    p.l4[f + 1] += 1;
  }
  p.l1[k] = tkn;
  p.l2[k] = pri;
  p.l5[k] = miClock;
  p.l2[f] += 1;
  return 0;
}

void CSmplKernel::Release(int f, SimToken tkn) {
  SPool& p = *mpPool;
  const int n = static_cast<int>(p.l1[f]);
  int j = f + 2;
  while (j <= f + n + 1 && p.l1[j] != tkn) ++j;
  if (j > f + n + 1) SimError(7, nullptr);
  p.l1[j] = 0;
  p.l3[j] += 1;
  p.l4[j] += miClock - p.l5[j];
  p.l2[f] -= 1;
  Trace(9, tkn, FacilityName(f), 0, 0);
  const int k = static_cast<int>(p.l1[f + 1]);
  if (k == 0) return;
  p.l1[f + 1] = p.l1[k];
  const SimTime te = p.l4[k];
  p.l5[f + 1] += p.l3[f] * (miClock - p.l5[f]);
  p.l3[f] -= 1;
  p.l4[f] += 1;
  p.l5[f] = miClock;
  Trace(11, -1, "", p.l2[k], p.l3[f]);
  if (te == 0) {
    // A blocked request: the token asks again before anything else due now.
    p.l5[k] = miClock;
    InsertEventAtHead(k);
    Trace(4, -1, "", p.l3[k]);
  } else {
    // A preempted token gets the server back and resumes its remaining time.
    p.l1[j] = p.l2[k];
    p.l2[j] = p.l5[k];
    p.l5[j] = miClock;
    p.l2[f] += 1;
    Trace(12, -1, FacilityName(f), p.l2[k]);
    p.l5[k] = miClock + te;
    InsertEvent(k);
    Trace(5, -1, "", p.l3[k]);
  }
}

int CSmplKernel::FacilityBusy(int f) const { return mpPool->l2[f] == mpPool->l1[f] ? 1 : 0; }

int CSmplKernel::QueueLength(int f) const { return mpPool->l3[f]; }

int CSmplKernel::QueueContents(int f, SimToken* pOut) const {
  const SPool& p = *mpPool;
  int iCount = 0;
  for (int i = static_cast<int>(p.l1[f + 1]); i != 0; i = static_cast<int>(p.l1[i]))
    pOut[++iCount] = p.l2[i];
  return iCount;
}

// ---- Measures ----

void CSmplKernel::ResetMeasures() {
  SPool& p = *mpPool;
  for (int f = miFacilities; f != 0; f = static_cast<int>(p.l2[f + 1])) {
    p.l5[f + 1] = 0;
    p.l4[f + 1] = 0;
    p.l4[f] = 0;
    for (int j = f + 2; j <= f + p.l1[f] + 1; ++j) {
      p.l3[j] = 0;
      p.l4[j] = 0;
    }
  }
  miStart = miClock;
}

double CSmplKernel::Utilization(int f) const {
  const SPool& p = *mpPool;
  const SimTime t = miClock - miStart;
  if (t <= 0) return 0.0;
  int64_t iBusy = 0;
  for (int j = f + 2; j <= f + p.l1[f] + 1; ++j) iBusy += p.l4[j];
  return static_cast<double>(iBusy) / static_cast<double>(t);
}

double CSmplKernel::MeanBusyPeriod(int f) const {
  const SPool& p = *mpPool;
  int64_t iBusy = 0, iReleases = 0;
  for (int j = f + 2; j <= f + p.l1[f] + 1; ++j) {
    iBusy += p.l4[j];
    iReleases += p.l3[j];
  }
  if (iReleases == 0) return 0.0;
  return static_cast<double>(iBusy) / static_cast<double>(iReleases);
}

double CSmplKernel::MeanQueueLength(int f) const {
  const SimTime t = miClock - miStart;
  if (t <= 0) return 0.0;
  return static_cast<double>(mpPool->l5[f + 1]) / static_cast<double>(t);
}

// ---- Trace, pages and report ----

void CSmplKernel::Write(std::FILE* pStream, const std::string& strText) {
  std::fwrite(strText.data(), 1, strText.size(), pStream);
}

void CSmplKernel::Pause() {
  std::fflush(mpOutput);
  std::fflush(mpDisplay);
  mPause();
}

void CSmplKernel::SetTrace(int n) {
  switch (n) {
    case 0:
      muTraceLevel = 0;
      break;
    case 1:
    case 2:
    case 3:
      muTraceLevel = static_cast<uint32_t>(n);
      miLastStamp = -1;
      NewPage();
      break;
    case 4:
      EndLine();
      break;
    default:
      break;
  }
}

void CSmplKernel::TraceLine(int n, SimToken tkn, const char* pszText, intmax_t q1, intmax_t q2) {
  std::string strLine;
  if (miClock > miLastStamp) {
    miLastStamp = miClock;
    strLine = Format(" s_time %-12.3f ", static_cast<double>(miClock));
  } else {
    strLine = Format("%21s", "");
  }
  if (tkn >= 0) strLine += Format("-- token %-4jd --", static_cast<intmax_t>(tkn));
  else strLine += "--            --";
  strLine += Format("%s %s", TRACE_WORDS[n], pszText);
  switch (n) {
    case 7:
    case 8:
      if (q1 == 0) strLine += ": RESERVED";
      else if (q1 == 1) strLine += Format(": QUEUED (inq = %jd)", q2);
      else strLine += ": INTERRUPT";
      break;
    case 9:
      break;
    case 10:
    case 11:
      strLine += Format(" token %jd (inq =%jd)", q1, q2);
      break;
    case 12:
      strLine += Format(" for token %jd", q1);
      break;
    case 13:
      strLine += Format(": f = %jd", q1);
      break;
    default:
      strLine += Format("EVENT %jd", q1);
      break;
  }
  strLine += "\n";
  Write(mpOutput, strLine);
  EndLine();
}

void CSmplKernel::EndLine() {
  if (--miLinesLeft == 0) {
    switch (muTraceLevel) {
      case 1:
        if (mpOutput == mpDisplay) miLinesLeft = DISPLAY_PAGE;
        else EndPage();
        break;
      case 2:
        if (muMonitor) {
          Write(mpOutput, "\n");
          miLinesLeft = DISPLAY_PAGE;
          Pause();
        } else {
          EndPage();
        }
        break;
      case 3:
        miLinesLeft = DISPLAY_PAGE;
        break;
      default:
        break;
    }
  }
  if (muTraceLevel == 3) Pause();
}

void CSmplKernel::NewPage() { miLinesLeft = mpOutput == mpDisplay ? DISPLAY_PAGE : OTHER_PAGE; }

void CSmplKernel::EndPage() {
  if (mpOutput == mpDisplay) {
    std::string strFill;
    for (; miLinesLeft > 0; --miLinesLeft) strFill += "\n";
    Write(mpDisplay, strFill + "\n[ENTER] to continue:");
    Pause();
    Write(mpDisplay, "\n\n");
  } else if (miLinesLeft < OTHER_PAGE) {
    Write(mpOutput, "\f");
  }
  NewPage();
}

void CSmplKernel::Report() {
  SPool& p = *mpPool;
  NewPage();
  if (miFacilities == 0) {
    Write(mpOutput, "\nno facilities defined:  report abandoned\n");
  } else {
    int f = miFacilities;
    while (f != 0) {
      std::string strPage = Format("\n%51s\n\n\n", "smpl SIMULATION REPORT");
      strPage += Format("%-s%-54s%-s%11.3f\n", " MODEL:", ModelName(), "s_time: ",
                        static_cast<double>(miClock));
      strPage += Format("%68s%11.3f\n\n", "INTERVAL: ", static_cast<double>(miClock - miStart));
      strPage += Format("%75s\n", "MEAN BUSY     MEAN QUEUE        OPERATION COUNTS");
      strPage += Format("%s%s\n", " FACILITY          UTIL.    ",
                        " PERIOD        LENGTH     RELEASE   PREEMPT   QUEUE");
      miLinesLeft -= 8;
      for (; f != 0 && miLinesLeft > 0; f = static_cast<int>(p.l2[f + 1])) {
        const intmax_t n = p.l1[f];
        const std::string strName =
            n == 1 ? std::string(FacilityName(f)) : Format("%s[%jd]", FacilityName(f), n);
        intmax_t iReleases = 0;
        for (int j = f + 2; j <= f + n + 1; ++j) iReleases += p.l3[j];
        strPage += Format(" %-17s%6.4f %10.3f %13.3f %11jd %9jd %7jd\n", strName.c_str(),
                          Utilization(f), MeanBusyPeriod(f), MeanQueueLength(f), iReleases,
                          static_cast<intmax_t>(p.l4[f + 1]), static_cast<intmax_t>(p.l4[f]));
        --miLinesLeft;
      }
      Write(mpOutput, strPage);
      if (f != 0) EndPage();
    }
  }
  EndPage();
}

std::FILE* CSmplKernel::SendTo(std::FILE* pStream) {
  if (pStream != nullptr) mpOutput = pStream;
  return mpOutput;
}

void CSmplKernel::SimError(int n, const char* pszText) {
  const std::string strTime = Format("%s%.3f", "Simulation error at s_time ",
                                     static_cast<double>(miClock));
  std::string strLines = "\n**** " + strTime + "\n";
  std::string strWhat = strTime;
  if (n > 0 && n < static_cast<int>(std::size(ERROR_MESSAGES))) {
    strLines += Format("     %s\n", ERROR_MESSAGES[n]);
    strWhat += std::string("\n") + ERROR_MESSAGES[n];
  }
  if (pszText != nullptr) {
    strLines += Format("     %s\n", pszText);
    strWhat += std::string("\n") + pszText;
  }
  Write(mpOutput, strLines);
  if (mpOutput != mpDisplay) {
    Write(mpDisplay, strLines);
    Report();
  }
  std::fflush(mpOutput);
  std::fflush(mpDisplay);
  throw CSimulationError(n, strWhat);
}

}  // namespace tarve
