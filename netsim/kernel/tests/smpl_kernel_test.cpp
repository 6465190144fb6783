/*
 * Drives a CSmplKernel through its public calls and checks return values, the clock and the exact
 * text written to in-memory streams. Events go in with Schedule and come out with Cause, which
 * also moves the clock; tokens that Request or Preempt leaves waiting return through that same
 * event list after a Release. Fixture tests share one kernel within a test, while the tables of
 * errors, reports and trace pages build a new kernel per case, because clock, pool and page
 * position carry over between calls. Facilities have to be defined before anything is scheduled or
 * queued, or the kernel raises error 3.
 */
#include "netsim/kernel/smpl_kernel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "netsim/kernel/memory_stream.h"

namespace tarve {
namespace {

// A kernel whose display stream is in memory and whose pauses are counted.
class KernelTest : public ::testing::Test {
 protected:
  // The constructor body runs after the members are initialized, so miPauses is already 0 when the
  // handler is installed, although it is declared after mKernel.
  KernelTest() { mKernel.SetPauseSource([this] { ++miPauses; }); }

  // Moves the clock to t with an event of its own (number 999, token 999).
  void AdvanceTo(SimTime t) {
    // The delay is the distance from the present clock, so t may not lie in the past: a negative
    // delay is error 4. From 40, AdvanceTo(50) schedules a delay of 10.
    mKernel.Schedule(999, t - mKernel.Now(), 999);
    int32_t iEvent = 0;
    SimToken token = 0;
    ASSERT_TRUE(mKernel.Cause(iEvent, token));
    // Fails if another event was due at or before t, since that one would be caused first. A
    // failed ASSERT returns from this helper alone; the calling test goes on.
    ASSERT_EQ(iEvent, 999);
    ASSERT_EQ(mKernel.Now(), t);
  }

  // The (event, token) pairs of the whole event list, caused in order.
  std::vector<std::pair<int32_t, SimToken>> CauseAll() {
    // Draining consumes the events: afterwards the list is empty and the clock stands at the time
    // of the last one caused, which later checks of Now() rely on.
    std::vector<std::pair<int32_t, SimToken>> caused;
    int32_t iEvent = 0;
    SimToken token = 0;
    while (mKernel.Cause(iEvent, token)) caused.emplace_back(iEvent, token);
    return caused;
  }

  std::vector<SimToken> Queue(int f) {
    // QueueContents fills the array from index 1, so it needs one slot more than the queue length.
    // For 4 waiting tokens the array has 5 slots, of which 1 to 4 are returned; the extra slot
    // also gives an empty queue a valid array.
    std::vector<SimToken> tokens(static_cast<size_t>(mKernel.QueueLength(f)) + 1);
    const int n = mKernel.QueueContents(f, tokens.data());
    return std::vector<SimToken>(tokens.begin() + 1, tokens.begin() + 1 + n);
  }

  // Declared before mKernel because the kernel is constructed with its FILE pointer; members are
  // destroyed in reverse, so the stream also outlives the kernel.
  CMemoryStream mDisplay;
  CSmplKernel mKernel{0, "model", mDisplay.File()};
  int miPauses = 0;
};

using Pairs = std::vector<std::pair<int32_t, SimToken>>;

// ---- Event list ----

TEST_F(KernelTest, EventsComeInTimeOrderAndSameTimeEventsInTheOrderScheduled) {
  // The clock is 0, so the delays are also the due times. Two events tie at 3 and three at 5,
  // interleaved, and the last one scheduled is due first: neither insertion order nor event number
  // alone would give the expected list.
  mKernel.Schedule(1, 5, 10);
  mKernel.Schedule(2, 3, 11);
  mKernel.Schedule(3, 5, 12);
  mKernel.Schedule(4, 3, 13);
  mKernel.Schedule(5, 5, 14);
  mKernel.Schedule(6, 0, 15);
  std::vector<SimTime> times;
  int32_t iEvent = 0;
  SimToken token = 0;
  Pairs caused;
  while (mKernel.Cause(iEvent, token)) {
    caused.emplace_back(iEvent, token);
    times.push_back(mKernel.Now());
  }
  EXPECT_EQ(caused, (Pairs{{6, 15}, {2, 11}, {4, 13}, {1, 10}, {3, 12}, {5, 14}}));
  EXPECT_EQ(times, (std::vector<SimTime>{0, 3, 3, 5, 5, 5}));
}

TEST_F(KernelTest, CauseOnAnEmptyListFindsNothingAndLeavesTheClock) {
  // A clock that is not 0 lets the test tell an unchanged clock from one that was reset.
  AdvanceTo(70);
  int32_t iEvent = 0;
  SimToken token = 0;
  EXPECT_FALSE(mKernel.Cause(iEvent, token));
  EXPECT_EQ(mKernel.Now(), 70);
  // Running out of events is reported by the false return alone, with no error text.
  EXPECT_EQ(mDisplay.Text(), "");
}

TEST_F(KernelTest, DelayZeroIsDueNow) {
  AdvanceTo(5);
  mKernel.Schedule(1, 0, 9);
  // IsScheduled takes event, delay from now and token. The three calls after this one each change
  // a single argument, so each field is shown to count in the match.
  EXPECT_EQ(mKernel.IsScheduled(1, 0, 9), 1);
  EXPECT_EQ(mKernel.IsScheduled(1, 1, 9), 0);
  EXPECT_EQ(mKernel.IsScheduled(2, 0, 9), 0);
  EXPECT_EQ(mKernel.IsScheduled(1, 0, 8), 0);
  EXPECT_EQ(CauseAll(), (Pairs{{1, 9}}));
  EXPECT_EQ(mKernel.Now(), 5);
}

TEST_F(KernelTest, CancelsTakeTheFirstMatchingEventInListOrder) {
  mKernel.Schedule(1, 10, 100);
  mKernel.Schedule(2, 5, 200);
  mKernel.Schedule(1, 7, 300);
  mKernel.Schedule(3, 7, 200);
  mKernel.Schedule(2, 20, 100);
  // List order: (2,200)@5 (1,300)@7 (3,200)@7 (1,100)@10 (2,100)@20
  EXPECT_EQ(mKernel.Cancel(1), 300);
  EXPECT_EQ(mKernel.Cancel(7), -1);
  // The three cancels answer differently: Cancel gives the token, CancelToken the event number,
  // CancelEventOfToken 1, and each gives -1 when nothing matches. Token 200 is in the list twice
  // here, and the event due at 5 goes before the one due at 7.
  EXPECT_EQ(mKernel.CancelToken(200), 2);
  EXPECT_EQ(mKernel.CancelToken(999), -1);
  // Event 2 and token 200 are both still in the list, but no longer in the same event, so the pair
  // does not match.
  EXPECT_EQ(mKernel.CancelEventOfToken(2, 200), -1);
  EXPECT_EQ(mKernel.CancelEventOfToken(2, 100), 1);
  EXPECT_EQ(CauseAll(), (Pairs{{3, 200}, {1, 100}}));
}

TEST_F(KernelTest, ListEventsWritesTokenAndEventInListOrder) {
  mKernel.Schedule(1, 10, 5);
  // A token of -1 is listed as its unsigned 32-bit value, 4294967295. This event is scheduled
  // second but listed first, because it is due at 0 and the others at 10.
  mKernel.Schedule(2, 0, -1);
  mKernel.Schedule(37, 10, 4000000000LL);
  mKernel.ListEvents();
  EXPECT_EQ(mDisplay.Text(), "4294967295:2 5:1 4000000000:37 ");
}

// The event list against a plain list kept by the definition: each new event goes after
// every event due at or before its time, a re-issued request goes to the head, and every
// search takes the first match from the head. Random schedules (many at equal times),
// causes, cancels and re-issued requests with up to ~2000 pending events.
TEST_F(KernelTest, EventListMatchesAPlainListUnderRandomOperations) {
  struct SEvent {
    SimTime t;
    int32_t ev;
    SimToken tkn;
  };
  std::vector<SEvent> plain;
  std::deque<std::pair<SimToken, int32_t>> blocked;  // queue of the facility, FIFO
  // This token keeps the only server between steps, so that each random request blocks. Its value
  // is apart from the event tokens (below 65000) and the blocked ones (from 2000000), so a cancel
  // by token cannot confuse them.
  const SimToken HOLDER = 1000000;
  const int f = mKernel.DefineFacility("gate", 1);
  ASSERT_EQ(mKernel.Request(f, HOLDER, 0), 0);
  int32_t iCurrentEvent = 0;
  // The fixed seed makes the run repeatable: a failure reported at some step comes back at the
  // same step.
  std::mt19937 random(12345);
  auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  auto listText = [&plain] {
    std::string strText;
    for (const SEvent& e : plain)
      strText += std::to_string(e.tkn) + ":" + std::to_string(e.ev) + " ";
    return strText;
  };
  // Gives the index of the first match from the head, or -1, also for an empty list. The cancels
  // and IsScheduled are checked against this one search.
  auto findFirst = [&plain](const std::function<bool(const SEvent&)>& match) {
    for (size_t i = 0; i < plain.size(); ++i)
      if (match(plain[i])) return static_cast<int>(i);
    return -1;
  };

  // A pending event's token (any place of the list) or a small one.
  auto TokenToCancel = [&] {
    // The emptiness test comes first because pick(0) would divide by zero. About a third of the
    // tokens are small ones that may match nothing or several events, so failed and ambiguous
    // searches are covered too.
    if (plain.empty() || pick(3) == 0) return SimToken(pick(50));
    return plain[static_cast<size_t>(pick(static_cast<int>(plain.size())))].tkn;
  };
  auto EventOf = [&plain](SimToken tkn) {
    // Takes the first event of the token, so a cancel of that pair has a match. The -1 for an
    // unknown token is no scheduled event number (those are 0 to 29), so that cancel must find
    // nothing.
    for (const SEvent& e : plain)
      if (e.tkn == tkn) return e.ev;
    return int32_t(-1);
  };

  size_t uMostPending = 0;
  size_t uListed = 0;
  int iReissued = 0;
  // Weights of schedule, cause, the three cancels, IsScheduled, a blocked request and a
  // re-issue, by phase: fill towards ~2000 pending events, churn, drain, then hover between
  // 40 and 80 pending events (where the upper levels of an index are sparse); four times over.
  const int WEIGHTS[3][8] = {
      {80, 8, 2, 2, 2, 2, 2, 2}, {40, 30, 6, 6, 6, 2, 5, 5}, {10, 40, 15, 15, 10, 2, 3, 5}};
  for (int iStep = 0; iStep < 64000; ++iStep) {
    const int iPhase = (iStep / 4000) % 4;
    const int* pWeights = iPhase < 3 ? WEIGHTS[iPhase]
                          : plain.size() < 40 ? WEIGHTS[0]
                          : plain.size() > 80 ? WEIGHTS[2] : WEIGHTS[1];
    // Each row of weights adds up to 100, so a pick of 0 to 99 stops at one of the eight
    // operations and never runs past the row. With the first row, 85 is not below 80, becomes 5,
    // and 5 is below 8: operation 1, a cause.
    int iPick = pick(100), iOp = 0;
    while (iPick >= pWeights[iOp]) iPick -= pWeights[iOp++];
    // Pending events and blocked requests are counted together against the cap of 2040. The
    // facility's block takes 3 of the pool's 2047 elements and leaves 2044, so the run stays clear
    // of error 1, which would end the test by an exception.
    const size_t uInUse = plain.size() + blocked.size();
    if (iOp == 0) {
      if (uInUse >= 2040) continue;
      // Three delays in four are one of 20 multiples of 10, which produces many equal times; the
      // rest spread over 0 to 99999 and reach deep into the list.
      const SimTime te = pick(4) == 0 ? pick(100000) : 10 * pick(20);
      const int32_t ev = pick(30);
      // Most tokens are the event's own, so that a cancel can reach any place of the list.
      const SimToken tkn = pick(4) == 0 ? pick(50) : 1000 + iStep;
      mKernel.Schedule(ev, te, tkn);
      // The plain list keeps absolute times, so the delay is added to the clock. The scan then
      // passes equal times as well: into 3, 5, 5 a new 5 goes at index 3, behind its equals.
      const SimTime t = mKernel.Now() + te;
      size_t i = 0;
      while (i < plain.size() && plain[i].t <= t) ++i;
      plain.insert(plain.begin() + static_cast<long>(i), SEvent{t, ev, tkn});
    } else if (iOp == 1) {
      int32_t iEvent = -5;
      SimToken token = -5;
      const bool bFound = mKernel.Cause(iEvent, token);
      ASSERT_EQ(bFound, !plain.empty());
      // A failed cause leaves iCurrentEvent alone, since no new event became current.
      if (!bFound) continue;
      ASSERT_EQ(iEvent, plain.front().ev);
      ASSERT_EQ(token, plain.front().tkn);
      ASSERT_EQ(mKernel.Now(), plain.front().t);
      // A request blocked from here on is re-issued with this event number, so the model has to
      // remember it just as the kernel does.
      iCurrentEvent = iEvent;
      plain.erase(plain.begin());
    } else if (iOp == 2) {
      const int32_t ev = pick(30);
      const int i = findFirst([ev](const SEvent& e) { return e.ev == ev; });
      // The expected token is read from the plain entry before that entry is erased; the erase
      // after the check keeps both lists in step.
      ASSERT_EQ(mKernel.Cancel(ev), i < 0 ? -1 : plain[static_cast<size_t>(i)].tkn);
      if (i >= 0) plain.erase(plain.begin() + i);
    } else if (iOp == 3) {
      const SimToken tkn = TokenToCancel();
      const int i = findFirst([tkn](const SEvent& e) { return e.tkn == tkn; });
      ASSERT_EQ(mKernel.CancelToken(tkn), i < 0 ? -1 : plain[static_cast<size_t>(i)].ev);
      if (i >= 0) plain.erase(plain.begin() + i);
    } else if (iOp == 4) {
      const SimToken tkn = TokenToCancel();
      // Two times in three the event belongs to the chosen token; otherwise it is random, so that
      // a match on the token alone would be noticed.
      const int32_t ev = pick(3) == 0 ? pick(30) : EventOf(tkn);
      const int i = findFirst([=](const SEvent& e) { return e.ev == ev && e.tkn == tkn; });
      ASSERT_EQ(mKernel.CancelEventOfToken(ev, tkn), i < 0 ? -1 : 1);
      if (i >= 0) plain.erase(plain.begin() + i);
    } else if (iOp == 5) {
      const int32_t ev = pick(30);
      const SimToken tkn = pick(50);
      const SimTime te = 10 * pick(20);
      // The kernel is asked with a delay while the model holds due times, hence the clock is added
      // before comparing.
      const int i = findFirst([&](const SEvent& e) {
        return e.ev == ev && e.tkn == tkn && e.t == mKernel.Now() + te;
      });
      ASSERT_EQ(mKernel.IsScheduled(ev, te, tkn), i < 0 ? 0 : 1);
    } else if (iOp == 6) {
      if (uInUse >= 2040) continue;
      const SimToken tkn = 2000000 + iStep;
      // The result is 1 because the holder has the server. With all priorities 0 the kernel's
      // queue is first come, first served, which a plain deque reproduces.
      ASSERT_EQ(mKernel.Request(f, tkn, 0), 1);
      blocked.emplace_back(tkn, iCurrentEvent);
    } else if (!blocked.empty()) {
      // The holder lets the first blocked token ask again now, then takes the server back.
      mKernel.Release(f, HOLDER);
      // Release frees the server and only lets the blocked token ask again, so the holder gets it
      // back at once. Without this the next random request would be granted instead of queued.
      ASSERT_EQ(mKernel.Request(f, HOLDER, 0), 0);
      // Goes to the very front, even before events already due now. The list stays in time order,
      // because no pending event is earlier than the clock.
      plain.insert(plain.begin(), SEvent{mKernel.Now(), blocked.front().second, blocked.front().first});
      blocked.pop_front();
      ++iReissued;
    }
    uMostPending = std::max(uMostPending, plain.size());
    // The listings pile up in the one display text, so uListed marks where the new one begins. As
    // 997 does not divide the phase length of 4000, the checks fall at varying places within the
    // phases.
    if (iStep % 997 == 0) {
      mKernel.ListEvents();
      const std::string strAll = mDisplay.Text();
      ASSERT_EQ(strAll.substr(uListed), listText()) << "step " << iStep;
      uListed = strAll.size();
    }
  }
  // These two checks guard the test itself: changed weights or another seed that no longer fills
  // the list or re-issues requests would fail here rather than quietly test less.
  EXPECT_GT(uMostPending, 1900u);
  EXPECT_GT(iReissued, 100);
  Pairs expected;
  for (const SEvent& e : plain) expected.emplace_back(e.ev, e.tkn);
  // The list is drained at the end, so whatever is still pending must come out in the model's
  // order too.
  EXPECT_EQ(CauseAll(), expected);
}

// ---- Facilities ----

TEST_F(KernelTest, AReleasedBlockedRequestIsCausedFirstAtTheCurrentTimeWithItsEventNumber) {
  const int f = mKernel.DefineFacility("disk", 1);
  // Token 2 asks for the disk while event 8 is the current one. That number, not the one current
  // at the release, is what comes back with the token.
  mKernel.Schedule(7, 0, 1);
  mKernel.Schedule(8, 0, 2);
  int32_t iEvent = 0;
  SimToken token = 0;
  ASSERT_TRUE(mKernel.Cause(iEvent, token));
  EXPECT_EQ(mKernel.Request(f, 1, 0), 0);
  ASSERT_TRUE(mKernel.Cause(iEvent, token));
  EXPECT_EQ(mKernel.Request(f, 2, 0), 1);
  EXPECT_EQ(mKernel.QueueLength(f), 1);
  mKernel.Schedule(9, 10, 1);
  // These two are due at 10 and were scheduled long before the release at 10, yet the re-issued
  // event 8 must come ahead of them.
  mKernel.Schedule(3, 10, 30);
  mKernel.Schedule(4, 10, 40);
  ASSERT_TRUE(mKernel.Cause(iEvent, token));
  ASSERT_EQ(iEvent, 9);
  mKernel.Release(f, 1);
  EXPECT_EQ(mKernel.QueueLength(f), 0);
  EXPECT_EQ(mKernel.FacilityBusy(f), 0);  // the token asks again; it holds nothing yet
  EXPECT_EQ(CauseAll(), (Pairs{{8, 2}, {3, 30}, {4, 40}}));
  EXPECT_EQ(mKernel.Now(), 10);
}

TEST_F(KernelTest, QueuesAreInDescendingPriorityAndFirstComeWithinAPriority) {
  const int f = mKernel.DefineFacility("disk", 1);
  EXPECT_EQ(mKernel.Request(f, 1, 0), 0);
  EXPECT_EQ(mKernel.FacilityBusy(f), 1);
  // Token 1 holds the server. Then 2 waits with priority 1, 3 goes before it with 5, 4 follows 2
  // with an equal 1, and 5 goes last with 0, giving 3, 2, 4, 5.
  EXPECT_EQ(mKernel.Request(f, 2, 1), 1);
  EXPECT_EQ(mKernel.Request(f, 3, 5), 1);
  EXPECT_EQ(mKernel.Request(f, 4, 1), 1);
  EXPECT_EQ(mKernel.Request(f, 5, 0), 1);
  EXPECT_EQ(mKernel.QueueLength(f), 4);
  EXPECT_EQ(Queue(f), (std::vector<SimToken>{3, 2, 4, 5}));
}

TEST_F(KernelTest, PreemptInterruptsALowerPriorityUserThatLaterResumesItsRemainingTime) {
  const int f = mKernel.DefineFacility("cpu", 1);
  EXPECT_EQ(mKernel.Preempt(f, 1, 1), 0);  // a free server
  mKernel.Schedule(5, 100, 1);            // the user's end of service at 100
  EXPECT_EQ(mKernel.Request(f, 3, 1), 1);
  EXPECT_EQ(mKernel.Request(f, 4, 2), 1);
  EXPECT_EQ(mKernel.Request(f, 6, 0), 1);
  AdvanceTo(40);
  // The user's priority is as high as the requester's: the requester waits.
  EXPECT_EQ(mKernel.Preempt(f, 2, 1), 1);
  EXPECT_EQ(Queue(f), (std::vector<SimToken>{4, 3, 2, 6}));
  // A higher priority interrupts: the user goes ahead of the others of its priority.
  EXPECT_EQ(mKernel.Preempt(f, 7, 5), 0);
  EXPECT_EQ(Queue(f), (std::vector<SimToken>{4, 1, 3, 2, 6}));
  // The interrupted user's event has left the list with 100 - 40 = 60 still to run. While
  // suspended it cannot come due, so the clock can move on without it.
  EXPECT_EQ(mKernel.IsScheduled(5, 60, 1), 0);
  AdvanceTo(50);
  mKernel.Release(f, 7);  // token 4 (blocked) asks again
  int32_t iEvent = 0;
  SimToken token = 0;
  ASSERT_TRUE(mKernel.Cause(iEvent, token));
  EXPECT_EQ(token, 4);
  // Token 4 was merely blocked, so the release gave it no server; it has to request again before
  // it can hold and release one.
  EXPECT_EQ(mKernel.Request(f, 4, 2), 0);
  mKernel.Release(f, 4);  // the interrupted user resumes with the 60 it had left
  EXPECT_EQ(Queue(f), (std::vector<SimToken>{3, 2, 6}));
  // The interrupted user is handled otherwise than a blocked one: the release hands it the server
  // directly and schedules its event anew, at 50 + 60 = 110. No further Request is made.
  EXPECT_EQ(mKernel.IsScheduled(5, 60, 1), 1);
  EXPECT_EQ(mKernel.FacilityBusy(f), 1);
  EXPECT_EQ(CauseAll(), (Pairs{{5, 1}}));
  EXPECT_EQ(mKernel.Now(), 110);
  mKernel.Release(f, 1);  // it holds the server
  EXPECT_EQ(mKernel.FacilityBusy(f), 0);
}

TEST_F(KernelTest, AUserInterruptedWhenItsEventIsDueNowResumesWithOneTimeUnit) {
  const int f = mKernel.DefineFacility("cpu", 1);
  // Scheduling order decides the tie at 40: token 2 is caused first and so interrupts while token
  // 1's event is still pending.
  mKernel.Schedule(1, 40, 2);  // the preemptor's event, before the user's at the same time
  EXPECT_EQ(mKernel.Request(f, 1, 0), 0);
  mKernel.Schedule(5, 40, 1);
  int32_t iEvent = 0;
  SimToken token = 0;
  ASSERT_TRUE(mKernel.Cause(iEvent, token));
  ASSERT_EQ(token, 2);
  EXPECT_EQ(mKernel.Preempt(f, 2, 1), 0);
  EXPECT_EQ(Queue(f), (std::vector<SimToken>{1}));
  mKernel.Release(f, 2);
  // The time left was 40 - 40 = 0, but the event returns with a delay of 1, so it is due at 41 and
  // not at 40.
  EXPECT_EQ(mKernel.IsScheduled(5, 1, 1), 1);
  EXPECT_EQ(CauseAll(), (Pairs{{5, 1}}));
  EXPECT_EQ(mKernel.Now(), 41);
  mKernel.Release(f, 1);
}

TEST_F(KernelTest, MeasuresOfTwoServersBusyAllTheTime) {
  const int f = mKernel.DefineFacility("cpu", 2);
  EXPECT_EQ(mKernel.Request(f, 1, 0), 0);
  EXPECT_EQ(mKernel.Request(f, 2, 0), 0);
  // With both servers taken the answer is 1, not 2: it tells whether the facility is full, not how
  // many servers are in use.
  EXPECT_EQ(mKernel.FacilityBusy(f), 1);
  EXPECT_EQ(mKernel.Request(f, 3, 0), 1);
  EXPECT_EQ(mKernel.Utilization(f), 0.0);  // no time has passed
  AdvanceTo(100);
  // Busy time is credited when a server is released, so the measures are read after both releases.
  mKernel.Release(f, 1);
  mKernel.Release(f, 2);
  // Utilization is summed over the servers: 2 x 100 busy units over an interval of 100 give 2.0.
  // The mean busy period divides the same 200 by the 2 releases, giving 100.
  EXPECT_EQ(mKernel.Utilization(f), 2.0);
  EXPECT_EQ(mKernel.MeanBusyPeriod(f), 100.0);
  EXPECT_EQ(mKernel.MeanQueueLength(f), 1.0);  // token 3 waited the whole 100
  // The measuring interval starts again at 100. Right after it has length 0, and the measures are
  // 0 rather than the result of a division by zero.
  mKernel.ResetMeasures();
  EXPECT_EQ(mKernel.Utilization(f), 0.0);
  EXPECT_EQ(mKernel.MeanBusyPeriod(f), 0.0);
  EXPECT_EQ(mKernel.MeanQueueLength(f), 0.0);
  // The event number is 0 because token 3 made its request before any event had been caused.
  EXPECT_EQ(CauseAll(), (Pairs{{0, 3}}));  // token 3 asks again
  AdvanceTo(150);
  EXPECT_EQ(mKernel.Utilization(f), 0.0);  // nothing released since
}

// ---- Names ----

TEST(KernelNames, NamesAreCutToTheirLengths) {
  const std::string strLong = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  CSmplKernel kernel(0, strLong.c_str());
  EXPECT_EQ(std::string(kernel.ModelName()), strLong.substr(0, 50));
  const int f1 = kernel.DefineFacility(strLong.c_str(), 1);
  const int f2 = kernel.DefineFacility(strLong.c_str(), 3);
  const int f3 = kernel.DefineFacility("link", 2);
  EXPECT_EQ(std::string(kernel.FacilityName(f1)), strLong.substr(0, 17));
  // A facility with several servers keeps 3 characters fewer, 14 instead of 17, which leaves room
  // for the "[3]" the report adds to the name.
  EXPECT_EQ(std::string(kernel.FacilityName(f2)), strLong.substr(0, 14));
  EXPECT_EQ(std::string(kernel.FacilityName(f3)), "link");
  // Read again after the facilities were named, to show that their names did not overwrite the
  // model's.
  EXPECT_EQ(std::string(kernel.ModelName()), strLong.substr(0, 50));
  // Blocks of n + 2 elements, one after the other.
  EXPECT_EQ(f1, 1);
  // The first block starts at 1 and takes 1 + 2 = 3 elements, so the second starts at 4; that one
  // takes 3 + 2 = 5, so the third starts at 9.
  EXPECT_EQ(f2, 4);
  EXPECT_EQ(f3, 9);
}

// A name takes its length plus one character of the 256, a cut name one more; a name whose
// (cut) length does not fit in what is left is error 2.
TEST(KernelNames, TheNameSpaceHolds256Characters) {
  struct SCase {
    std::string strModel;
    std::string strName;  // one-server facilities
    int iFit;
  };
  const SCase cases[] = {
      {"M", std::string(17, 'f'), 14},            // 2 + 14 x 18 = 254; 254 + 17 > 256
      {std::string(60, 'm'), std::string(17, 'f'), 11},  // 52 + 11 x 18 = 250
      {std::string(60, 'm'), std::string(20, 'f'), 10},  // 52 + 10 x 19 = 242
      {std::string(50, 'm'), std::string(1, 'f'), 103},  // 51 + 102 x 2 = 255; 1 + 255 fits
  };
  for (const SCase& c : cases) {
    CMemoryStream display;
    CSmplKernel kernel(0, c.strModel.c_str(), display.File());
    int iDefined = 0;
    try {
      // The count goes up only after a definition returns, so the exception leaves it at the
      // number of names that fitted. The bound of 200 lies above each expected count, and 200
      // blocks of 3 elements stay well within the pool, so it is the name space that runs out.
      for (; iDefined < 200; ++iDefined) kernel.DefineFacility(c.strName.c_str(), 1);
    } catch (const CSimulationError& error) {
      EXPECT_EQ(error.Number(), 2);
    }
    EXPECT_EQ(iDefined, c.iFit) << c.strModel.size() << " " << c.strName.size();
  }
}

// ---- Errors ----

struct SErrorCase {
  const char* pszName;
  // Runs on a new kernel and has to end in an error; a normal return is reported as a failure.
  std::function<void(CSmplKernel&)> cause;
  SimTime iTime;  // clock at the error
  int iNumber;
  const char* pszMessage;
};

TEST(KernelErrors, EachErrorWritesItsLinesAndEndsTheRunWithAFailure) {
  auto advanceTo = [](CSmplKernel& k, SimTime t) {
    // Meant for an empty event list: the event caused is then the one just scheduled, and the
    // clock lands on t.
    int32_t iEvent;
    SimToken token;
    k.Schedule(1, t - k.Now(), 1);
    k.Cause(iEvent, token);
  };
  // The pool cases turn on 2047 elements, one for each pending event and n + 2 for a facility. So
  // the 2048th event fails, a facility of 2046 servers would need 2048, and one of 2045 takes all
  // 2047 and leaves nothing for an event.
  const SErrorCase cases[] = {
      {"negative delay", [&](CSmplKernel& k) { advanceTo(k, 12); k.Schedule(1, -1, 5); }, 12, 4,
       "Negative Event s_time"},
      {"pool", [](CSmplKernel& k) { for (int i = 0; i <= 2047; ++i) k.Schedule(1, i, i); }, 0, 1,
       "Empty Element Pool"},
      {"pool after a facility",
       [](CSmplKernel& k) {
         // The block takes 3 elements and leaves 2044, so the 2045th event is the one that fails.
         k.DefineFacility("f", 1);
         for (int i = 0; i <= 2044; ++i) k.Schedule(1, i, i);
       },
       0, 1, "Empty Element Pool"},
      {"block beyond the pool", [](CSmplKernel& k) { k.DefineFacility("f", 2046); }, 0, 1,
       "Empty Element Pool"},
      {"pool taken by a facility",
       [](CSmplKernel& k) { k.DefineFacility("f", 2045); k.Schedule(1, 0, 1); }, 0, 1,
       "Empty Element Pool"},
      {"facility after schedule",
       [](CSmplKernel& k) { k.Schedule(1, 0, 1); k.DefineFacility("f", 1); }, 0, 3,
       "Facility Defined After Queue/Schedule"},
      {"facility after a queued request",
       [](CSmplKernel& k) {
         const int f = k.DefineFacility("f", 1);
         k.Request(f, 1, 0);
         // Token 1 has the only server, so this request is queued, and from then on no facility
         // may be defined.
         k.Request(f, 2, 0);
         k.DefineFacility("g", 1);
       },
       0, 3, "Facility Defined After Queue/Schedule"},
      {"interrupted user without an event",
       [](CSmplKernel& k) {
         const int f = k.DefineFacility("f", 1);
         // Token 1 takes the server but never schedules an event, so the preemption finds nothing
         // to suspend.
         k.Request(f, 1, 0);
         k.Preempt(f, 2, 1);
       },
       0, 6, "Preempted Token Not in Event List"},
      {"suspend", [](CSmplKernel& k) { k.Schedule(1, 0, 1); k.Suspend(2); }, 0, 6,
       "Preempted Token Not in Event List"},
      {"release by another token",
       [&](CSmplKernel& k) {
         // One of the two servers is idle and the other belongs to token 1; a release by token 2
         // is refused either way.
         const int f = k.DefineFacility("f", 2);
         k.Request(f, 1, 0);
         advanceTo(k, 2500);
         k.Release(f, 2);
       },
       2500, 7, "Release of Idle/Unowned Facility"},
      {"release of an idle facility",
       [](CSmplKernel& k) { k.Release(k.DefineFacility("f", 1), 1); }, 0, 7,
       "Release of Idle/Unowned Facility"},
      {"number 5", [](CSmplKernel& k) { k.SimError(5, nullptr); }, 0, 5, "Empty Event List"},
  };
  for (const SErrorCase& c : cases) {
    CMemoryStream display;
    CSmplKernel kernel(0, "model", display.File());
    int iPauses = 0;
    kernel.SetPauseSource([&iPauses] { ++iPauses; });
    const std::string strTime = std::to_string(c.iTime) + ".000";
    try {
      c.cause(kernel);
      ADD_FAILURE() << c.pszName << ": no error";
    } catch (const CSimulationError& error) {
      EXPECT_EQ(error.Number(), c.iNumber) << c.pszName;
      // The exception carries the same wording as the stream, but without the asterisks, the
      // indentation and the final line end.
      EXPECT_EQ(std::string(error.what()),
                "Simulation error at s_time " + strTime + "\n" + c.pszMessage)
          << c.pszName;
    }
    EXPECT_EQ(display.Text(), "\n**** Simulation error at s_time " + strTime + "\n     " +
                                  c.pszMessage + "\n")
        << c.pszName;
    EXPECT_EQ(iPauses, 0) << c.pszName;
  }
}

TEST(KernelErrors, TheCallersTextFollowsTheMessage) {
  CMemoryStream display;
  CSmplKernel kernel(0, "model", display.File());
  try {
    // Number 0 has no text of its own, so the caller's text stands alone; with number 7 below it
    // follows the standard message on a line of its own.
    kernel.SimError(0, "random argument error: i > n");
    ADD_FAILURE() << "no error";
  } catch (const CSimulationError& error) {
    EXPECT_EQ(error.Number(), 0);
    EXPECT_EQ(std::string(error.what()),
              "Simulation error at s_time 0.000\nrandom argument error: i > n");
  }
  try {
    kernel.SimError(7, "while closing");
    ADD_FAILURE() << "no error";
  } catch (const CSimulationError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Simulation error at s_time 0.000\nRelease of Idle/Unowned Facility\nwhile closing");
  }
  // Both errors came from the same kernel, so the display holds the two blocks one after the
  // other.
  EXPECT_EQ(display.Text(),
            "\n**** Simulation error at s_time 0.000\n     random argument error: i > n\n"
            "\n**** Simulation error at s_time 0.000\n     Release of Idle/Unowned Facility\n"
            "     while closing\n");
}

// With the output sent elsewhere, the lines go to both streams and the report follows them
// on the output stream.
TEST(KernelErrors, WithAnOutputFileTheReportFollowsTheLines) {
  CMemoryStream display, output;
  CSmplKernel kernel(0, "error model", display.File());
  kernel.SetPauseSource([] { ADD_FAILURE() << "a pause"; });
  const int f = kernel.DefineFacility("disk", 1);
  // SendTo returns the stream now in use. A null argument changes nothing and merely asks for it,
  // as the next line shows.
  EXPECT_EQ(kernel.SendTo(output.File()), output.File());
  EXPECT_EQ(kernel.SendTo(nullptr), output.File());
  EXPECT_THROW(kernel.Release(f, 3), CSimulationError);
  const std::string strLines =
      "\n**** Simulation error at s_time 0.000\n     Release of Idle/Unowned Facility\n";
  EXPECT_EQ(display.Text(), strLines);
  // No time has passed, so the interval is 0 and the measures print as zeros.
  EXPECT_EQ(output.Text(),
            strLines +
                "\n                             smpl SIMULATION REPORT\n\n\n"
                " MODEL:error model                                           s_time:       0.000\n"
                "                                                          INTERVAL:       0.000\n\n"
                "                           MEAN BUSY     MEAN QUEUE        OPERATION COUNTS\n"
                " FACILITY          UTIL.     PERIOD        LENGTH     RELEASE   PREEMPT   QUEUE\n"
                " disk             0.0000      0.000         0.000           0         0       0\n"
                "\f");
}

// ---- Report ----

TEST_F(KernelTest, ReportLayout) {
  CMemoryStream output;
  CSmplKernel kernel(0, "disk model", mDisplay.File());
  const int disk = kernel.DefineFacility("disk", 1);
  const int cpu = kernel.DefineFacility("cpu", 2);
  int32_t iEvent = 0;
  SimToken token = 0;
  auto advanceTo = [&](SimTime t) {
    kernel.Schedule(50, t - kernel.Now(), 100);
    ASSERT_TRUE(kernel.Cause(iEvent, token));
    ASSERT_EQ(token, 100);
  };
  // disk: token 1 from 0 to 400, token 2 waits 0..400 and serves 400..1000.
  // cpu: token 3 from 0 to 1000; token 4 from 0, interrupted by token 5 from 200 to 700,
  // then back until 1000.
  EXPECT_EQ(kernel.Request(disk, 1, 0), 0);
  EXPECT_EQ(kernel.Request(disk, 2, 0), 1);
  EXPECT_EQ(kernel.Request(cpu, 3, 2), 0);
  EXPECT_EQ(kernel.Request(cpu, 4, 0), 0);
  // Token 4 would finish at 500. Interrupted at 200 it has 300 left, and resumed at 700 it
  // finishes at 1000.
  kernel.Schedule(9, 500, 4);
  advanceTo(200);
  // Both servers are taken by priorities 2 and 0. The request of priority 1 displaces token 4, the
  // lower of the two, and not token 3.
  EXPECT_EQ(kernel.Preempt(cpu, 5, 1), 0);
  advanceTo(400);
  kernel.Release(disk, 1);
  ASSERT_TRUE(kernel.Cause(iEvent, token));
  ASSERT_EQ(token, 2);
  EXPECT_EQ(kernel.Request(disk, 2, 0), 0);
  advanceTo(700);
  // Token 4 gets its server back within this call, so the next cause is already its end of service
  // at 1000.
  kernel.Release(cpu, 5);
  ASSERT_TRUE(kernel.Cause(iEvent, token));
  ASSERT_EQ(token, 4);
  ASSERT_EQ(kernel.Now(), 1000);
  // The three remaining users are released before the report so that their busy time enters the
  // measures.
  kernel.Release(cpu, 4);
  kernel.Release(cpu, 3);
  kernel.Release(disk, 2);

  kernel.SendTo(output.File());
  kernel.Report();
  // The disk was busy 400 + 600 = 1000, over 2 releases 500, with 400 / 1000 = 0.4 waiting. The
  // cpu was busy 1000 for token 3, 200 + 300 for token 4 and 500 for token 5, in all 2000. The
  // interruption counts as a release, so 4 releases give 500, and token 4's wait of 500 gives 0.5.
  EXPECT_EQ(output.Text(),
            "\n                             smpl SIMULATION REPORT\n\n\n"
            " MODEL:disk model                                            s_time:    1000.000\n"
            "                                                          INTERVAL:    1000.000\n\n"
            "                           MEAN BUSY     MEAN QUEUE        OPERATION COUNTS\n"
            " FACILITY          UTIL.     PERIOD        LENGTH     RELEASE   PREEMPT   QUEUE\n"
            " disk             1.0000    500.000         0.400           2         0       1\n"
            " cpu[2]           2.0000    500.000         0.500           4         1       1\n"
            "\f");
  EXPECT_EQ(mDisplay.Text(), "");
}

TEST(KernelReport, WithoutFacilitiesTheReportIsAbandoned) {
  CMemoryStream display, output;
  CSmplKernel kernel(0, "m", display.File());
  kernel.SendTo(output.File());
  kernel.Report();
  EXPECT_EQ(output.Text(), "\nno facilities defined:  report abandoned\n");
}

std::string FacilityNumbered(int i) {
  std::string strName = "f";
  strName += std::to_string(i);
  return strName;
}

// 15 facility lines fit a display page (23 lines less 8 of heading), 50 a page of a file.
TEST(KernelReport, ManyFacilitiesTakeSeveralPages) {
  const std::string strHeading =
      "\n                             smpl SIMULATION REPORT\n\n\n"
      " MODEL:m                                                     s_time:       0.000\n"
      "                                                          INTERVAL:       0.000\n\n"
      "                           MEAN BUSY     MEAN QUEUE        OPERATION COUNTS\n"
      " FACILITY          UTIL.     PERIOD        LENGTH     RELEASE   PREEMPT   QUEUE\n";
  auto line = [](int i) {
    std::string strName = FacilityNumbered(i);
    // The name is padded to 17 characters so that the columns line up; the figures are those of a
    // facility never used at time 0.
    strName.resize(17, ' ');
    return " " + strName + "0.0000      0.000         0.000           0         0       0\n";
  };
  const std::string strPrompt = "\n[ENTER] to continue:";
  struct SCase {
    bool bDisplay;
    int iFacilities;
    int iPauses;
    std::string strExpected;
  };
  std::string strDisplay = strHeading;
  for (int i = 1; i <= 15; ++i) strDisplay += line(i);
  // The last display page is filled up: 1 facility line and 14 empty ones make the 15 of a full
  // page before the prompt. There is one pause per page, hence 2.
  strDisplay += strPrompt + "\n\n" + strHeading + line(16) + std::string(14, '\n') + strPrompt + "\n\n";
  std::string strFile = strHeading;
  for (int i = 1; i <= 50; ++i) strFile += line(i);
  // A file page ends in a form feed, without filling and without a pause, also when it holds a
  // single line.
  strFile += "\f" + strHeading + line(51) + "\f";
  const SCase cases[] = {{true, 16, 2, strDisplay}, {false, 51, 0, strFile}};
  for (const SCase& c : cases) {
    CMemoryStream display, output;
    CSmplKernel kernel(0, "m", display.File());
    int iPauses = 0;
    kernel.SetPauseSource([&iPauses] { ++iPauses; });
    for (int i = 1; i <= c.iFacilities; ++i) kernel.DefineFacility(FacilityNumbered(i).c_str(), 1);
    if (!c.bDisplay) kernel.SendTo(output.File());
    kernel.Report();
    EXPECT_EQ(c.bDisplay ? display.Text() : output.Text(), c.strExpected) << c.bDisplay;
    EXPECT_EQ(iPauses, c.iPauses) << c.bDisplay;
  }
}

// ---- Trace ----

TEST_F(KernelTest, TraceLines) {
  CMemoryStream output;
  mKernel.SendTo(output.File());
  CSmplKernel& k = mKernel;
  // Switched on before the facility is defined, so that the definition is traced as well.
  k.SetTrace(1);
  const int f = k.DefineFacility("disk", 1);
  int32_t iEvent = 0;
  SimToken token = 0;
  k.Schedule(1, 0, 5);
  k.Schedule(2, 0, 7);
  k.Cause(iEvent, token);
  k.Request(f, 5, 0);
  k.Schedule(3, 250, 5);
  k.Cause(iEvent, token);
  k.Request(f, 7, 0);
  k.Cause(iEvent, token);  // 250
  k.Release(f, 5);
  // Removes the re-issued request of token 7. The server is therefore still free when token 123456
  // asks for it.
  k.Cancel(2);
  k.Schedule(4, 100, 123456);
  k.Request(f, 123456, 1);
  // Priority 3 beats the 1 of token 123456, whose event 4 is suspended with its 100 left. The
  // preemption by token 10 after it has priority 0 and has to queue.
  k.Preempt(f, 9, 3);
  k.Preempt(f, 10, 0);
  k.Release(f, 9);
  k.Schedule(6, 0, -1);
  // The time is written only on the first line and when it has changed; other lines have this many
  // spaces in its place.
  const std::string strBlank(21, ' ');
  EXPECT_EQ(output.Text(),
            " s_time 0.000        --            --FACILITY  disk: f = 1\n" +
            strBlank + "-- token 5    --SCHEDULE EVENT 1\n" +
            strBlank + "-- token 7    --SCHEDULE EVENT 2\n" +
            strBlank + "-- token 5    --CAUSE EVENT 1\n" +
            strBlank + "-- token 5    --REQUEST disk: RESERVED\n" +
            strBlank + "-- token 5    --SCHEDULE EVENT 3\n" +
            strBlank + "-- token 7    --CAUSE EVENT 2\n" +
            strBlank + "-- token 7    --REQUEST disk: QUEUED (inq = 1)\n" +
            " s_time 250.000      -- token 5    --CAUSE EVENT 3\n" +
            strBlank + "-- token 5    -- RELEASE disk\n" +
            strBlank + "--            -- DEQUEUE  token 7 (inq =0)\n" +
            strBlank + "--            -- RESCHEDULE EVENT 2\n" +
            strBlank + "-- token 7    --CANCEL EVENT 2\n" +
            strBlank + "-- token 123456 --SCHEDULE EVENT 4\n" +
            strBlank + "-- token 123456 --REQUEST disk: RESERVED\n" +
            strBlank + "-- token 9    --PREEMPT disk: INTERRUPT\n" +
            strBlank + "--            -- SUSPEND EVENT 4\n" +
            strBlank + "--            -- QUEUE  token 123456 (inq =1)\n" +
            strBlank + "--            --RESERVE disk for token 9\n" +
            strBlank + "-- token 10   --PREEMPT disk: QUEUED (inq = 2)\n" +
            strBlank + "-- token 9    -- RELEASE disk\n" +
            strBlank + "--            -- DEQUEUE  token 123456 (inq =1)\n" +
            strBlank + "--            --RESERVE disk for token 123456\n" +
            strBlank + "--            -- RESUME EVENT 4\n" +
            strBlank + "--            --SCHEDULE EVENT 6\n");
  EXPECT_EQ(mDisplay.Text(), "");
  EXPECT_EQ(miPauses, 0);
  // Off: nothing more.
  k.SetTrace(0);
  const size_t uBefore = output.Text().size();
  k.Schedule(7, 0, 1);
  EXPECT_EQ(output.Text().size(), uBefore);
}

// Pages of the trace: 23 lines on the display, 58 on another stream, and what each level
// does when a page is full.
TEST(KernelTrace, PagesAndPauses) {
  struct SCase {
    int iLevel;
    int m;
    bool bDisplay;
    int iLines;
    int iPauses;
    int iPageLines;     // lines between the page breaks, 0 for none
    std::string strBreak;  // written at each page break
  };
  const std::string strPrompt = "\n[ENTER] to continue:\n\n";
  const SCase cases[] = {
      {1, 0, true, 50, 0, 0, ""},
      {1, 1, true, 50, 0, 0, ""},
      {2, 1, true, 50, 2, 23, "\n"},
      {2, 0, true, 50, 2, 23, strPrompt},
      {3, 0, true, 50, 50, 0, ""},
      {1, 0, false, 120, 0, 58, "\f"},
      {2, 0, false, 120, 0, 58, "\f"},
      {3, 1, false, 120, 120, 0, ""},
  };
  for (const SCase& c : cases) {
    CMemoryStream display, output;
    CSmplKernel kernel(c.m, "m", display.File());
    int iPauses = 0;
    kernel.SetPauseSource([&iPauses] { ++iPauses; });
    if (!c.bDisplay) kernel.SendTo(output.File());
    kernel.SetTrace(c.iLevel);
    std::string strExpected;
    for (int i = 1; i <= c.iLines; ++i) {
      kernel.Schedule(i, 0, 1);
      // The clock stays at 0 for the whole case, so the first line alone shows the time.
      strExpected += (i == 1 ? std::string(" s_time 0.000        ") : std::string(21, ' ')) +
                     "-- token 1    --SCHEDULE EVENT " + std::to_string(i) + "\n";
      if (c.iPageLines != 0 && i % c.iPageLines == 0) strExpected += c.strBreak;
    }
    EXPECT_EQ(c.bDisplay ? display.Text() : output.Text(), strExpected)
        << c.iLevel << " " << c.m << " " << c.bDisplay;
    EXPECT_EQ(iPauses, c.iPauses) << c.iLevel << " " << c.m << " " << c.bDisplay;
  }
}

// Standard input that is not a terminal is never read: a character waiting in a pipe is still
// there after level-3 trace lines (a pause each), a page end on the display and an error.
TEST(KernelTrace, WithoutATerminalTheDefaultPauseReadsNothing) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  ASSERT_EQ(write(pipeFds[1], "x", 1), 1);
  close(pipeFds[1]);  // a read would take the x, then find the end
  // Keeps a handle on the real standard input before it is replaced, so that later tests get it
  // back.
  const int iSavedInput = dup(STDIN_FILENO);
  ASSERT_GE(iSavedInput, 0);
  ASSERT_EQ(dup2(pipeFds[0], STDIN_FILENO), STDIN_FILENO);
  {
    // No pause source is set here, so the kernel's own default is what runs. The checks inside
    // this block do not return early, so the restore below is reached.
    CMemoryStream display;
    CSmplKernel kernel(1, "m", display.File());
    kernel.SetTrace(3);
    for (int i = 0; i < 3; ++i) kernel.Schedule(1, 0, 1);
    kernel.SetTrace(2);
    // As many lines as a display page holds, so that at least one page end is reached at level 2.
    for (int i = 0; i < 23; ++i) kernel.Schedule(1, 0, 1);
    EXPECT_THROW(kernel.Schedule(1, -1, 1), CSimulationError);
  }
  ASSERT_EQ(dup2(iSavedInput, STDIN_FILENO), STDIN_FILENO);
  close(iSavedInput);
  // Clears an end-of-file or error mark that reading the pipe would have left on the shared stdin
  // stream.
  clearerr(stdin);
  char c = 0;
  // Reads the descriptor directly, past the buffer of stdin. Had a pause consumed the character,
  // this would return 0, since the writing end is closed.
  EXPECT_EQ(read(pipeFds[0], &c, 1), 1);
  EXPECT_EQ(c, 'x');
  close(pipeFds[0]);
}

// Two kernels side by side share nothing.
TEST(KernelInstances, TwoKernelsAreIndependent) {
  CMemoryStream displayA, displayB;
  CSmplKernel a(0, "a", displayA.File());
  CSmplKernel b(0, "b", displayB.File());
  a.Schedule(1, 10, 1);
  b.Schedule(2, 20, 2);
  int32_t iEvent = 0;
  SimToken token = 0;
  ASSERT_TRUE(b.Cause(iEvent, token));
  EXPECT_EQ(iEvent, 2);
  EXPECT_EQ(b.Now(), 20);
  // The clock of a stays at 0 although b has moved to 20, and b finds no event afterwards although
  // a had one.
  EXPECT_EQ(a.Now(), 0);
  ASSERT_TRUE(a.Cause(iEvent, token));
  EXPECT_EQ(iEvent, 1);
  EXPECT_FALSE(b.Cause(iEvent, token));
  a.Random().Seed(0);
  b.Random().Seed(0);
  EXPECT_EQ(a.Random().ranf(), 38 / 32767.0);
  EXPECT_EQ(a.Random().ranf(), 7719 / 32767.0);
  // After two draws from a, b still gives the first value of the seed. With a shared source it
  // would be at the third, 21238.
  EXPECT_EQ(b.Random().ranf(), 38 / 32767.0);
}

}  // namespace
}  // namespace tarve
