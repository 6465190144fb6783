#include "netsim/link_schedulers.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "netsim/sim_message.h"

namespace tarve {
namespace {

// Messages for a scheduler, kept in one place so their addresses stay put.
class SchedulerTest : public ::testing::Test {
 protected:
  CSimMessage* Message(uint32_t uChannel, uint32_t uSize, uint32_t uType = MSG_DATA, uint32_t uClass = 0,
                       uint32_t uReservation = 0) {
    CSimMessage& message = mMessages.emplace_back();
    message.muChannel = uChannel;
    message.muSize = uSize;
    message.muType = uType;
    message.muClass = uClass;
    message.muReservation = uReservation;
    return &message;
  }
  void Enqueue(CLinkScheduler& scheduler, CSimMessage* pMessage, SimTime iNow) {
    uint32_t uPackets = 0, uBits = 0;
    ASSERT_TRUE(scheduler.EnqueueData(pMessage, iNow, uPackets, uBits));
  }
  // Everything the scheduler gives, in order, until it has nothing.
  std::vector<CSimMessage*> Drain(CLinkScheduler& scheduler) {
    std::vector<CSimMessage*> out;
    SimTime iTransmission = 0;
    while (CSimMessage* pMessage = scheduler.NextToSend(iTransmission)) out.push_back(pMessage);
    return out;
  }

  std::deque<CSimMessage> mMessages;
};

TEST_F(SchedulerTest, WfqOrdersByFinishTagWithTiesInArrivalOrderAndZeroRateLast) {
  CWfqScheduler wfq(10000000, 12000, 0, 0);
  wfq.Reserve(1, 2000000, 0);  // weight 0.2
  wfq.Reserve(2, 1000000, 0);  // weight 0.1
  wfq.Reserve(3, 0, 0);        // weight 0
  // At 0 the queue is empty: V = 0, F = 1000 / 1e6 = 0.001.
  CSimMessage* a = Message(2, 1000);
  Enqueue(wfq, a, 0);
  // V += 0 / (0.1 + 0.2); F = 1000 / 2e6 = 0.0005.
  CSimMessage* b = Message(1, 1000);
  Enqueue(wfq, b, 0);
  CSimMessage* c = Message(3, 1000);  // R = 0: infinite tag
  Enqueue(wfq, c, 0);
  // At 300 us the waiting flows weigh 0.3 (flow 3 adds 0): V = 0.0003 / 0.3 = 0.001,
  // F = 0.001 + 0.0005 = 0.0015, twice (1000 bits at 2 Mb/s, 500 bits at 1 Mb/s).
  CSimMessage* d = Message(1, 1000);
  Enqueue(wfq, d, 300000);
  EXPECT_DOUBLE_EQ(wfq.VirtualTime(), 0.001);
  CSimMessage* e = Message(2, 500);
  Enqueue(wfq, e, 300000);
  EXPECT_EQ(Drain(wfq), (std::vector<CSimMessage*>{b, a, d, e, c}));

  // An arrival at an empty queue restarts the virtual time.
  Enqueue(wfq, Message(1, 1000), 5000000);
  EXPECT_EQ(wfq.VirtualTime(), 0.0);
}

TEST_F(SchedulerTest, WfqIdleArrivalsOfTwoRatesAndMessagesOfOneFlowArrivingTogether) {
  CWfqScheduler wfq(10000000, 12000, 0, 0);
  wfq.Reserve(1, 1000000, 0);
  wfq.Reserve(2, 2000000, 0);
  CSimMessage* slow = Message(1, 1000);
  CSimMessage* fast = Message(2, 1000);
  Enqueue(wfq, slow, 0);
  Enqueue(wfq, fast, 0);
  EXPECT_EQ(Drain(wfq), (std::vector<CSimMessage*>{fast, slow}));

  // Three messages of flow 1 that arrive together share one tag, as does flow 2's
  // 2000-bit message at twice the rate: all four leave in arrival order.
  std::vector<CSimMessage*> together = {Message(1, 1000), Message(1, 1000), Message(1, 1000), Message(2, 2000)};
  for (CSimMessage* p : together) Enqueue(wfq, p, 7000000);
  EXPECT_EQ(Drain(wfq), together);
}

TEST_F(SchedulerTest, PqServesLevelsInOrderAndBackgroundLast) {
  const struct {
    uint32_t uClass, uLevel;
  } levels[] = {{1, 1}, {2, 2}, {4, 4}, {6, 6}, {7, 6}, {9998, 6}, {0, 6}, {9999, 7}, {10001, 9}, {10003, 11}};
  for (const auto& l : levels) EXPECT_EQ(CPqScheduler::LevelOfClass(l.uClass), l.uLevel) << l.uClass;

  CPqScheduler pq(10000000, 12000, 0, 0);
  pq.Reserve(1, 100000, 1);
  pq.Reserve(2, 100000, 2);
  pq.Reserve(5, 100000, 0);
  pq.CreateBackgroundFlows();
  CSimMessage* bg = Message(9999, 12000, MSG_BACKGROUND, 9999);
  CSimMessage* c2 = Message(2, 1000);
  CSimMessage* c0 = Message(5, 1000);
  CSimMessage* c1a = Message(1, 1000);
  CSimMessage* c1b = Message(1, 1000);
  for (CSimMessage* p : {bg, c2, c0, c1a, c1b}) Enqueue(pq, p, 0);
  EXPECT_EQ(Drain(pq), (std::vector<CSimMessage*>{c1a, c1b, c2, c0, bg}));
}

TEST_F(SchedulerTest, ControlMessagesLeaveBeforeWaitingData) {
  for (const char* pszDiscipline : {"WFQ", "pq"}) {
    auto scheduler = MakeLinkScheduler(pszDiscipline, 1000000, 12000, 0, 0);
    scheduler->Reserve(1, 100000, 1);
    scheduler->SetBusy();
    CSimMessage* data1 = Message(1, 1000);
    CSimMessage* data2 = Message(1, 1000);
    Enqueue(*scheduler, data1, 0);
    Enqueue(*scheduler, data2, 0);
    CSimMessage* path = Message(1, SIGNALLING_SIZE, MSG_PATH);
    CSimMessage* resv = Message(2, SIGNALLING_SIZE, MSG_RESV);
    scheduler->EnqueueControl(path);
    scheduler->EnqueueControl(resv);
    SimTime iTransmission = -1;
    EXPECT_EQ(scheduler->NextToSend(iTransmission), path) << pszDiscipline;
    EXPECT_EQ(iTransmission, 50000);
    EXPECT_EQ(path->muBitsTransmitted, SIGNALLING_SIZE);
    EXPECT_EQ(Drain(*scheduler), (std::vector<CSimMessage*>{resv, data1, data2})) << pszDiscipline;
    EXPECT_FALSE(scheduler->Busy());
  }
}

TEST_F(SchedulerTest, DisciplineNamesPqInAnyCaseElseWfq) {
  EXPECT_NE(dynamic_cast<CPqScheduler*>(MakeLinkScheduler("PQ", 1, 1, 0, 0).get()), nullptr);
  EXPECT_NE(dynamic_cast<CPqScheduler*>(MakeLinkScheduler("Pq", 1, 1, 0, 0).get()), nullptr);
  for (const char* pszOther : {"WFQ", "FIFO", "PQ2", "", "P"})
    EXPECT_NE(dynamic_cast<CWfqScheduler*>(MakeLinkScheduler(pszOther, 1, 1, 0, 0).get()), nullptr) << pszOther;
}

TEST_F(SchedulerTest, TransmissionTimesInSixtyFourBits) {
  const struct {
    uint32_t uSize, uBandwidth;
    SimTime iExpected;
  } cases[] = {
      {1000, 1000000, 1000000},
      {4294967295u, 4294967295u, 1000000000},  // the product needs 62 bits
      {1000, 7, 142857142857},                 // integer division
      {1, 2000000000, 0},
  };
  for (const auto& c : cases) {
    CWfqScheduler wfq(c.uBandwidth, 12000, 0, 0);
    CSimMessage* pMessage = Message(1, c.uSize);
    Enqueue(wfq, pMessage, 0);
    SimTime iTransmission = -1;
    EXPECT_EQ(wfq.NextToSend(iTransmission), pMessage);
    EXPECT_EQ(iTransmission, c.iExpected) << c.uSize << " bits at " << c.uBandwidth;
  }
}

TEST_F(SchedulerTest, ReservationsThatDoNotFitAreIgnoredAndTheirDataRefused) {
  CWfqScheduler wfq(1000000, 12000, 0, 0);
  wfq.Reserve(1, 800000, 0);
  wfq.Reserve(2, 400000, 0);
  EXPECT_EQ(wfq.Reserved(), 800000u);
  EXPECT_EQ(wfq.Flow(2), nullptr);
  uint32_t uPackets = 0, uBits = 0;
  EXPECT_FALSE(wfq.EnqueueData(Message(2, 1000, MSG_DATA, 0, 400000), 0, uPackets, uBits));
  EXPECT_EQ(wfq.Queued(), 0u);
  // A channel's first data message reserves its own R when that fits.
  ASSERT_TRUE(wfq.EnqueueData(Message(2, 1000, MSG_DATA, 0, 200000), 0, uPackets, uBits));
  ASSERT_TRUE(wfq.EnqueueData(Message(2, 3000, MSG_DATA, 0, 200000), 0, uPackets, uBits));
  EXPECT_EQ(uPackets, 2u);
  EXPECT_EQ(uBits, 4000u);
  EXPECT_EQ(wfq.Reserved(), 1000000u);
  ASSERT_NE(wfq.Flow(2), nullptr);
  EXPECT_EQ(wfq.Flow(2)->muRate, 200000u);
}

TEST_F(SchedulerTest, ANewReservationKeepsTheFlowsWaitingMessages) {
  CPqScheduler pq(10000000, 12000, 0, 0);
  pq.Reserve(1, 100000, 2);
  Enqueue(pq, Message(1, 1000), 0);
  Enqueue(pq, Message(1, 1000), 0);
  pq.Reserve(1, 300000, 1);
  EXPECT_EQ(pq.Flow(1)->muRate, 300000u);
  EXPECT_EQ(pq.Flow(1)->muLevel, 1u);
  EXPECT_EQ(pq.Flow(1)->muPackets, 2u);
  EXPECT_EQ(Drain(pq).size(), 2u);
  EXPECT_EQ(pq.Flow(1)->muPackets, 0u);
  EXPECT_EQ(pq.Flow(1)->muBits, 0u);
}

TEST_F(SchedulerTest, BackgroundRatesFollowTheUnreservedBandwidth) {
  CWfqScheduler wfq(10000000, 12000, 0, 50);
  wfq.CreateBackgroundFlows();
  for (uint32_t uFlow = 9999; uFlow <= 10003; ++uFlow) {
    ASSERT_NE(wfq.Flow(uFlow), nullptr);
    EXPECT_EQ(wfq.Flow(uFlow)->muRate, 1000000u);
    EXPECT_DOUBLE_EQ(wfq.Flow(uFlow)->mdWeight, 0.1);
  }
  EXPECT_EQ(wfq.Reserved(), 0u);
  wfq.Reserve(1, 4000000, 0);
  // trunc(6e6 x 50 / 100) / 5
  for (uint32_t uFlow = 9999; uFlow <= 10003; ++uFlow) {
    EXPECT_EQ(wfq.Flow(uFlow)->muRate, 600000u);
    EXPECT_DOUBLE_EQ(wfq.Flow(uFlow)->mdWeight, 0.06);
  }
  EXPECT_EQ(wfq.Reserved(), 4000000u);

  CPqScheduler pq(10000000, 12000, 0, 50);
  pq.CreateBackgroundFlows();
  for (uint32_t k = 0; k < 5; ++k) EXPECT_EQ(pq.Flow(9999 + k)->muLevel, 7 + k);
}

TEST_F(SchedulerTest, BackgroundPacketSizesAndSpacing) {
  const struct {
    uint32_t uMtu, uSizeFlag, uLoad;
    uint32_t uSize;
    SimTime iGap;
    bool bSaturated;
  } cases[] = {
      // 12000 bits take 1.2 ms at 10 Mb/s; a flow of 1 Mb/s sends one every 12 ms.
      {12000, 0, 50, 12000, 12000000, false},
      // MTU x 50 / 100 = 6000 bits: 0.6 ms, at 1 Mb/s one every 6 ms.
      {12000, 1, 50, 6000, 6000000, false},
      // 1000 x 33 / 100 = 330 bits: 33 us; Rbg = trunc(3.3e6) / 5 = 660000: 33000 / 0.066.
      {1000, 1, 33, 330, 500000, false},
      // A load above 100 counts as 100: each flow sends at line rate, packets of MTU bits.
      {12000, 1, 150, 12000, 1200000, true},
      {12000, 0, 150, 12000, 1200000, true},
  };
  for (const auto& c : cases) {
    CWfqScheduler wfq(10000000, c.uMtu, c.uSizeFlag, c.uLoad);
    wfq.CreateBackgroundFlows();
    EXPECT_EQ(wfq.Saturated(), c.bSaturated);
    EXPECT_EQ(wfq.BackgroundSize(), c.uSize) << c.uMtu << " " << c.uSizeFlag << " " << c.uLoad;
    EXPECT_EQ(wfq.BackgroundInterarrival(*wfq.Flow(10000)), c.iGap) << c.uMtu << " " << c.uSizeFlag << " " << c.uLoad;
  }
  // A fully reserved link leaves its background flows at 0 b/s: they send no more.
  CWfqScheduler full(1000000, 12000, 0, 50);
  full.Reserve(1, 1000000, 0);
  full.CreateBackgroundFlows();
  EXPECT_EQ(full.Flow(9999)->muRate, 0u);
  EXPECT_EQ(full.BackgroundInterarrival(*full.Flow(9999)), -1);
}

}  // namespace
}  // namespace tarve
