#include "netsim/sim_link.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "netsim/sim_message.h"
#include "netsim/tests/sim_harness.h"

namespace tarve {
namespace {

// A link between two recording ends.
class LinkTest : public ::testing::Test, protected CSimHarness {
 protected:
  void Join(CSimLink& link) {
    mSimulator.PonObjeto(mA);
    mSimulator.PonObjeto(mB);
    mSimulator.PonObjeto(link);
    ASSERT_TRUE(link.AttachEnd(&mA));
    ASSERT_TRUE(link.AttachEnd(&mB));
  }
  CRecorder mA{"A"}, mB{"B"};
};

TEST_F(LinkTest, TransmissionThenPropagationAndTheNextTransmissionAfterTheFirst) {
  // 1000 bits at 1 Mb/s take 1 ms; the propagation delay adds 100 us.
  CSimLink link("E1", 1000000, 100, 12000, 0, 1, 0, "WFQ");
  Join(link);
  Send(link, &mA, MSG_DATA, 3, 1000);
  Send(link, &mA, MSG_DATA, 3, 1000);
  Play();
  ASSERT_EQ(mB.Got().size(), 2u);
  EXPECT_EQ(mB.Got()[0].iTime, 1100000);
  EXPECT_EQ(mB.Got()[1].iTime, 2100000);
  EXPECT_EQ(mB.Got()[0].iEvent, 0);
  EXPECT_TRUE(mA.Got().empty());
  // The second transmission starts at 1 ms, when the first has left the transmitter.
  const auto starts = LinesWith("Schedule Evento = 1 ");
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[1], std::string(7, ' ') + "1000000     SIMOBJ Schedule Evento = 1 Tiempo =    1100000 Destino = E1");
  const auto received = LinesWith("MSJ_RECIBIR");
  ASSERT_EQ(received.size(), 2u);
  EXPECT_NE(received[1].find("MSJ_RECIBIR Canal = 3 TamMsjTrans = 1000 Tiempo = 2100000"), std::string::npos);

  EXPECT_EQ(link.Packets(), 2u);
  EXPECT_EQ(link.Bits(), 2000u);
  const SLinkChannelRecord& record = link.ChannelRecords().at(3);
  EXPECT_EQ(record.muCount, 2u);
  EXPECT_EQ(record.mdMaxDelay, 2100000.0);
  EXPECT_EQ(record.mdMinDelay, 1100000.0);
  EXPECT_EQ(record.mdMeanDelay, 1600000.0);
  EXPECT_EQ(record.muMaxQueuedPackets, 2u);
  EXPECT_EQ(record.muMaxQueuedBits, 2000u);
}

TEST_F(LinkTest, MessagesGoOnToTheOtherEnd) {
  CSimLink link("E1", 1000000, 0, 12000, 0, 1, 0, "WFQ");
  Join(link);
  CRecorder stranger("X");
  mSimulator.PonObjeto(stranger);
  Send(link, &mA, MSG_DATA, 1, 100);
  Send(link, &mB, MSG_DATA, 2, 100);
  Send(link, &stranger, MSG_DATA, 3, 100);
  Send(link, nullptr, MSG_DATA, 4, 100);
  Play();
  EXPECT_EQ(mB.Channels(), (std::vector<uint32_t>{1}));
  EXPECT_EQ(mA.Channels(), (std::vector<uint32_t>{2, 3, 4}));
}

TEST_F(LinkTest, SignallingOvertakesWaitingDataAndCollectsThePathTerms) {
  CSimLink link("E1", 1000000, 0, 12000, 0, 1, 0, "WFQ");
  Join(link);
  Send(link, &mA, MSG_DATA, 1, 1000);
  Send(link, &mA, MSG_DATA, 1, 1000);
  CSimMessage* pPath = Send(link, &mA, MSG_PATH, 2, SIGNALLING_SIZE, 0, 0, 500000);
  pPath->mTraffic.muMaxSize = 8000;
  CSimMessage* pResv = Send(link, &mB, MSG_RESV, 4, SIGNALLING_SIZE, 0, 1, 600000);
  pResv->muReservationResult = 300000;
  Play();
  // The first data message is in transmission when the signalling arrives; the PATH and the
  // RESV (50 us each) go before the second.
  EXPECT_EQ(mB.Channels(), (std::vector<uint32_t>{1, 2, 1}));
  ASSERT_EQ(mB.Got().size(), 3u);
  EXPECT_EQ(mB.Got()[1].iTime, 1050000);
  EXPECT_EQ(mB.Got()[2].iTime, 2100000);
  EXPECT_EQ(mB.Got()[1].path.mdCtot, 8000.0);
  EXPECT_EQ(mB.Got()[1].path.mdDtot, 0.012);
  EXPECT_EQ(mA.Channels(), (std::vector<uint32_t>{4}));
  EXPECT_EQ(mA.Got()[0].iTime, 1100000);
  ASSERT_NE(link.Scheduler().Flow(4), nullptr);
  EXPECT_EQ(link.Scheduler().Flow(4)->muRate, 300000u);
  EXPECT_EQ(link.Scheduler().Reserved(), 300000u);
  // Signalling is not counted as delivered traffic.
  EXPECT_EQ(link.Packets(), 2u);
  EXPECT_EQ(link.ChannelRecords().count(2), 0u);
}

TEST_F(LinkTest, ZeroTransmissionTimesKeepTheTransmitterGoing) {
  CSimLink link("E1", 2000000000, 10, 12000, 0, 1, 0, "PQ");
  Join(link);
  for (uint32_t uChannel : {1u, 2u, 3u}) Send(link, &mA, MSG_DATA, uChannel, 1);
  Play();
  ASSERT_EQ(mB.Channels(), (std::vector<uint32_t>{1, 2, 3}));
  for (const auto& got : mB.Got()) EXPECT_EQ(got.iTime, 10000);
  EXPECT_FALSE(link.Scheduler().Busy());
}

TEST_F(LinkTest, RefusedMessagesEndAtTheLink) {
  CSimLink link("E1", 1000000, 0, 12000, 0, 1, 0, "WFQ");
  CSimLink dead("E2", 0, 0, 12000, 0, 2, 50, "WFQ");  // 0 b/s
  Join(link);
  mSimulator.PonObjeto(dead);
  dead.AttachEnd(&mA);
  dead.AttachEnd(&mB);
  CSimMessage* pResv = Send(link, &mB, MSG_RESV, 1, SIGNALLING_SIZE);
  pResv->muReservationResult = 900000;
  Send(link, &mA, MSG_DATA, 2, 1000, 200000, 0, 100);  // does not fit beside 900 kb/s
  Send(link, &mA, MSG_DATA, 1, 1000, 900000, 0, 100);
  dead.StartBackground();
  Send(dead, &mA, MSG_DATA, 1, 1000);
  Send(dead, &mA, MSG_PATH, 1, SIGNALLING_SIZE);
  Play();
  EXPECT_EQ(mB.Channels(), (std::vector<uint32_t>{1}));
  EXPECT_EQ(mA.Channels(), (std::vector<uint32_t>{1}));
  EXPECT_EQ(mSimulator.MessagesInUse(), 0u);
  EXPECT_EQ(dead.Packets(), 0u);
}

TEST_F(LinkTest, BackgroundLoadBelowAndAboveTheLine) {
  // 12000-bit packets take 1.2 ms at 10 Mb/s. At load 50 each of the five flows sends one
  // every 12 ms: five packets leave back to back and end, the next come at 12 ms. At 150
  // each flow sends one every 1.2 ms: the transmitter never rests and the rest waits.
  const struct {
    uint32_t uLoad;
    SimTime iEnd;
    uint64_t uPackets;
    size_t uInUse;
  } cases[] = {
      {50, 12000000, 5, 0},
      {150, 24000000, 19, 100 - 19},
  };
  for (const auto& c : cases) {
    CSimHarness harness;
    CSimLink link("E1", 10000000, 0, 12000, 0, 1, c.uLoad, "WFQ");
    CRecorder a("A"), b("B");
    for (CSimObject* p : std::initializer_list<CSimObject*>{&a, &b, &link}) harness.mSimulator.PonObjeto(*p);
    link.AttachEnd(&a);
    link.AttachEnd(&b);
    link.StartBackground();
    harness.Play(c.iEnd);
    EXPECT_EQ(link.Packets(), c.uPackets) << c.uLoad;
    EXPECT_EQ(link.Bits(), c.uPackets * 12000) << c.uLoad;
    EXPECT_EQ(harness.mSimulator.MessagesInUse(), c.uInUse) << c.uLoad;
    EXPECT_TRUE(a.Got().empty() && b.Got().empty());
    EXPECT_EQ(link.ChannelRecords().begin()->first, 9999u);
    EXPECT_EQ(link.ChannelRecords().rbegin()->first, 10003u);
  }
}

}  // namespace
}  // namespace tarve
