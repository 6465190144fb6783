#include "netsim/sim_terminal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "netsim/address.h"
#include "netsim/net_reader.h"
#include "netsim/network.h"
#include "netsim/sim_link.h"
#include "netsim/sim_message.h"
#include "netsim/sim_node.h"
#include "netsim/tests/sim_harness.h"

namespace tarve {
namespace {

const uint32_t A_ADDRESS = NameToAddress("10.0.0.1");
const uint32_t B_ADDRESS = NameToAddress("10.0.0.2");

// The clock field of a trace line.
SimTime Clock(const std::string& strLine) { return std::stoll(strLine.substr(0, 14)); }

SNetChannelDesc ConstantChannel(uint32_t uChannel, uint32_t uMin, uint32_t uMax, uint32_t uPeriod, uint32_t uEnd,
                                uint32_t uR = 1000000) {
  SNetChannelDesc c;
  c.cKind = 'C';
  c.uDestination = B_ADDRESS;
  c.uChannel = uChannel;
  c.uDelayBound = 20000;
  c.uR = uR;
  c.uMinSize = uMin;
  c.uMaxSize = uMax;
  c.uPeriod = uPeriod;
  c.uEnd = uEnd;
  return c;
}

SNetChannelDesc SampleChannel(char cKind, uint32_t uMin, uint32_t uMax, uint32_t uT, std::vector<uint32_t> vuSamples) {
  SNetChannelDesc c;
  c.cKind = cKind;
  c.uDestination = B_ADDRESS;
  c.uChannel = 1;
  c.uDelayBound = 20000;
  c.uMinSize = uMin;
  c.uMaxSize = uMax;
  c.uSamplePeriod = uT;
  c.uSampleCount = static_cast<uint32_t>(vuSamples.size());
  c.vuSamples = std::move(vuSamples);
  return c;
}

// Two terminals 10.0.0.1 (A) and 10.0.0.2 (B), joined by one link or through a node.
class TerminalTest : public ::testing::Test, protected CSimHarness {
 protected:
  void Direct(uint32_t uBandwidth, uint32_t uDelay, bool bLeakyBucket = false) {
    mpLink1 = std::make_unique<CSimLink>("E1", uBandwidth, uDelay, 12000, 0, 1, 0, "WFQ");
    mSimulator.PonObjeto(*mpLink1);
    MakeTerminals(*mpLink1, *mpLink1, bLeakyBucket);
  }
  void ThroughNode(uint32_t uBandwidth, uint32_t uDelay) {
    mpLink1 = std::make_unique<CSimLink>("E1", uBandwidth, uDelay, 12000, 0, 1, 0, "WFQ");
    mpLink2 = std::make_unique<CSimLink>("E2", uBandwidth, uDelay, 12000, 0, 2, 0, "WFQ");
    mSimulator.PonObjeto(*mpLink1);
    mSimulator.PonObjeto(*mpLink2);
    mpNode = std::make_unique<CSimNode>("1", 1);
    ASSERT_EQ(mpNode->AddLink(mpLink1.get()), 0);
    ASSERT_EQ(mpNode->AddLink(mpLink2.get()), 1);
    mSimulator.PonObjeto(*mpNode);
    mpNode->AddRoute("10.0.0.2", 2);
    mpNode->AddRoute("10.*", 1);
    MakeTerminals(*mpLink1, *mpLink2, false);
  }
  void MakeTerminals(CSimLink& linkA, CSimLink& linkB, bool bLeakyBucket) {
    mpA = std::make_unique<CSimTerminal>("10.0.0.1", A_ADDRESS, bLeakyBucket);
    ASSERT_TRUE(mpA->AttachLink(&linkA));
    mSimulator.PonObjeto(*mpA);
    mpB = std::make_unique<CSimTerminal>("10.0.0.2", B_ADDRESS, false);
    ASSERT_TRUE(mpB->AttachLink(&linkB));
    mSimulator.PonObjeto(*mpB);
  }
  CChannel& Add(const SNetChannelDesc& desc) {
    CChannel* pChannel = mpA->AddChannel(desc, mTable);
    EXPECT_NE(pChannel, nullptr);
    return *pChannel;
  }
  std::vector<SimTime> ClocksOf(const std::string& strPiece) const {
    std::vector<SimTime> clocks;
    for (const std::string& strLine : LinesWith(strPiece)) clocks.push_back(Clock(strLine));
    return clocks;
  }

  CChannelTable mTable;
  std::unique_ptr<CSimLink> mpLink1, mpLink2;
  std::unique_ptr<CSimNode> mpNode;
  std::unique_ptr<CSimTerminal> mpA, mpB;
};

TEST_F(TerminalTest, NamesAndTheSenderAttachedWithoutALineOfItsOwn) {
  CSimLink link("E1", 1000000, 0, 12000, 0, 1, 0, "WFQ");
  CSimTerminal terminal("192.168.100.200", NameToAddress("192.168.100.200"), false);
  ASSERT_TRUE(terminal.AttachLink(&link));
  mSimulator.PonObjeto(terminal);
  EXPECT_STREQ(terminal.Name(), "T[192.168.100.2");
  EXPECT_STREQ(terminal.Sender().Name(), "TS-T[192.168.10");
  EXPECT_EQ(terminal.Sender().Link(), &link);
  EXPECT_EQ(terminal.Sender().Simulator(), &mSimulator);
  EXPECT_GE(terminal.Sender().Facility(), 0);
  EXPECT_NE(terminal.Sender().Facility(), terminal.Facility());
  EXPECT_EQ(LinesWith("PonObjeto").size(), 1u);
  EXPECT_EQ(mLines.back().second, "             0 T[192.168.100.2 PonObjeto ");

  // A link takes two ends only.
  CSimTerminal second("2", 2, false), third("3", 3, false);
  EXPECT_TRUE(second.AttachLink(&link));
  EXPECT_FALSE(third.AttachLink(&link));
  EXPECT_EQ(third.Link(), nullptr);
}

TEST_F(TerminalTest, AddChannelFillsTheTableAndRefusesBadChannels) {
  Direct(10000000, 0);
  SNetChannelDesc v = SampleChannel('V', 1000, 5000, 1000, {1, 2, 3});
  v.uChannel = 7;
  v.uR = 500;
  v.uBucket = 600;
  v.uPeak = 700;
  v.uTokenRate = 800;
  v.uClass = 2;
  v.strLabel = "trace";
  CChannel& channel = Add(v);
  EXPECT_EQ(mTable.Entry(7), &channel.mStats);
  EXPECT_EQ(channel.mStats.muR, 500u);
  EXPECT_EQ(channel.mStats.muB, 600u);
  EXPECT_EQ(channel.mStats.muP, 700u);
  EXPECT_EQ(channel.mStats.muRho, 800u);
  EXPECT_EQ(channel.mStats.muClass, 2u);
  EXPECT_EQ(channel.mStats.muIntervalLength, 1000u);
  EXPECT_EQ(channel.mStats.mIntervals.size(), 13u);
  EXPECT_EQ(channel.mStats.mstrLabel, "trace");

  // A P channel gets no bucket figures from the file; a constant one no interval records.
  SNetChannelDesc p = v;
  p.cKind = 'P';
  p.uChannel = 8;
  const CChannel& pChannel = Add(p);
  EXPECT_EQ(pChannel.mStats.muR, 0u);
  EXPECT_EQ(pChannel.mStats.muP, 0u);
  EXPECT_EQ(pChannel.mStats.muRho, 0u);
  EXPECT_EQ(pChannel.mStats.muB, 0u);
  const CChannel& c = Add(ConstantChannel(9, 1000, 2000, 5, 6));
  EXPECT_FALSE(c.mStats.HasIntervalRecords());
  EXPECT_EQ(c.mStats.muR, 1000000u);
  EXPECT_EQ(c.muPeriodNs, 5000u);
  EXPECT_EQ(c.muEndNs, 6000u);

  // END x 1000 is a 32-bit product.
  const CChannel& wide = Add(ConstantChannel(10, 1, 1, 1, 4294968));
  EXPECT_EQ(wide.muEndNs, 4294968000u - 4294967296u);

  EXPECT_EQ(mpA->AddChannel(ConstantChannel(3, 2000, 1999, 1000, 5000), mTable), nullptr);
  EXPECT_EQ(mTable.Entry(3), nullptr);
  while (mpA->ChannelCount() < CSimTerminal::MAX_CHANNELS) Add(ConstantChannel(4, 1, 1, 1, 1));
  EXPECT_EQ(mpA->AddChannel(ConstantChannel(5, 1, 1, 1, 1), mTable), nullptr);
  EXPECT_EQ(mTable.Entry(5), nullptr);
}

TEST_F(TerminalTest, ConstantChannelGeneratesEveryPeriodUntilItsEnd) {
  Direct(100000000, 0);
  CChannel& channel = Add(ConstantChannel(0, 1000, 12000, 1000, 5000));
  mpA->StartChannels();
  Play();
  EXPECT_EQ(ClocksOf("GENERA_MENSAJE"), (std::vector<SimTime>{0, 1000000, 2000000, 3000000, 4000000}));
  EXPECT_TRUE(LinesWith("PATH").empty());

  // The sizes are the run generator's draws, in order.
  CSimHarness independent;
  std::vector<std::string> expected;
  for (int i = 0; i < 5; ++i)
    expected.push_back("GENERA_MENSAJE Canal = 0 TamMsj = " +
                       std::to_string(independent.mSimulator.Generator().random(1000, 12000)));
  const auto generated = LinesWith("GENERA_MENSAJE");
  ASSERT_EQ(generated.size(), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_NE(generated[i].find(expected[i]), std::string::npos) << generated[i];

  EXPECT_EQ(channel.mStats.muSent, 5u);
  EXPECT_EQ(channel.mStats.muReceived, 5u);
  EXPECT_EQ(mSimulator.MessagesInUse(), 0u);
}

TEST_F(TerminalTest, DataAtATerminalThatIsNotItsDestinationIsCountedThere) {
  Direct(100000000, 0);
  SNetChannelDesc desc = ConstantChannel(0, 1000, 1000, 1000, 1000);
  desc.uDestination = NameToAddress("10.0.0.9");
  CChannel& channel = Add(desc);
  mpA->StartChannels();
  Play();
  // 1000 bits at 100 Mb/s: 10 us on the link.
  const auto received = LinesWith("MSJ_RECIBIDO");
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], "         10000 T[10.0.0.2] Dispatch MSJ_RECIBIDO Canal = 0 TamMsj = 1000 Tiempo = 10000");
  EXPECT_EQ(channel.mStats.muReceived, 1u);
  EXPECT_EQ(channel.mStats.mdMaxDelay, 10000.0);
  EXPECT_NE(LinesWith("ENVIA_MENSAJE Canal = 0 TamMsj = 1000 Destino = Ter[10.0.0.9] EnlaceSal = E1").size(), 0u);
}

TEST_F(TerminalTest, GivenReservationStartsAtOnceWithoutSignalling) {
  Direct(100000000, 0);
  SNetChannelDesc v = SampleChannel('V', 1000, 5000, 10000, {2000000});
  v.uR = 2000000;
  v.uPeak = 3000000;
  v.uTokenRate = 1000000;
  Add(v);
  mpA->StartChannels();
  Play();
  EXPECT_TRUE(LinesWith("PATH").empty());
  const auto clocks = ClocksOf("GENERA_MENSAJE");
  ASSERT_FALSE(clocks.empty());
  EXPECT_EQ(clocks[0], 0);
}

TEST_F(TerminalTest, SignalledChannelWaitsForItsReservationAcrossALinkAndANode) {
  // Two links of 10 Mb/s, 100 us and 12000-bit MTU: the PATH collects Ctot = 2 x 5000 bits
  // and Dtot = 2 x 1.2 ms. With D = 12.4 ms, b = 16000, p = 3 Mb/s, r = 1 Mb/s the IETF
  // rate is (11000 x 3e6 + 15000 x 2e6) / (0.01 x 2e6 + 11000) = 2032258.06 b/s.
  ThroughNode(10000000, 100);
  SNetChannelDesc v = SampleChannel('V', 1000, 5000, 10000, {2000000, 1000000});
  v.uDelayBound = 12400;
  v.uBucket = 16000;
  v.uPeak = 3000000;
  v.uTokenRate = 1000000;
  CChannel& channel = Add(v);
  mpA->StartChannels();
  Play();

  // One PATH of 50 bits at 0: 5 us on each link plus 100 us of propagation, twice each way.
  const auto paths = LinesWith("INICIA_CANAL");
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths[0],
            "             0 T[10.0.0.1] Dispatch INICIA_CANAL Envia Msj PATH Canal = 1 TamMsj = 50 Destino = "
            "Ter[10.0.0.2] EnlaceSal = E1");
  const auto resv = LinesWith("Mensj PATH");
  ASSERT_EQ(resv.size(), 1u);
  EXPECT_EQ(resv[0],
            "        210000 T[10.0.0.2] Dispatch Mensj PATH Reserva R = 2032258 bits Envia Msj RESV Canal = 1 "
            "TamMsj = 50 EnlaceSal = E2");
  const auto back = LinesWith("Mensj RESV");
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0],
            "        420000 T[10.0.0.1] Dispatch Mensj RESV Reserva R = 2032258 bits Envia Msj RESV Canal = 1 "
            "TamMsj = 50 EnlaceSal = E1");
  // Both links hold the reservation.
  ASSERT_NE(mpLink1->Scheduler().Flow(1), nullptr);
  ASSERT_NE(mpLink2->Scheduler().Flow(1), nullptr);
  EXPECT_EQ(mpLink1->Scheduler().Flow(1)->muRate, 2032258u);
  EXPECT_EQ(mpLink2->Scheduler().Flow(1)->muRate, 2032258u);

  // No data before the RESV; the intervals count from its arrival.
  const auto generated = ClocksOf("GENERA_MENSAJE");
  ASSERT_FALSE(generated.empty());
  EXPECT_EQ(generated[0], 420000);
  EXPECT_EQ(channel.mStats.miStart, 420000);
  EXPECT_EQ(channel.mStats.muR, 2032258u);
  // Interval 0 (2 Mb/s, quota 20000): six of 3000 bits 1.5 ms apart, then 2000. Interval 1
  // (1 Mb/s, quota 10000): two of 5000 bits 5 ms apart.
  EXPECT_EQ(generated, (std::vector<SimTime>{420000, 1920000, 3420000, 4920000, 6420000, 7920000, 9420000,
                                             10420000, 15420000}));
  EXPECT_EQ(channel.mStats.mIntervals[0].muGenerated, 7u);
  EXPECT_EQ(channel.mStats.mIntervals[0].muBitsGenerated, 20000u);
  EXPECT_EQ(channel.mStats.mIntervals[0].muBitsAllowed, 20000u);
  EXPECT_EQ(channel.mStats.mIntervals[1].muBitsGenerated, 10000u);
  // The PATH counts as sent, with every data message.
  EXPECT_EQ(channel.mStats.muSent, 10u);
  EXPECT_EQ(channel.mStats.muReceived, 9u);
  EXPECT_EQ(mSimulator.MessagesInUse(), 0u);
}

TEST_F(TerminalTest, LostPathLeavesTheChannelIdle) {
  // A's link has no other end: the PATH is dropped there.
  mpLink1 = std::make_unique<CSimLink>("E1", 10000000, 0, 12000, 0, 1, 0, "WFQ");
  mSimulator.PonObjeto(*mpLink1);
  mpA = std::make_unique<CSimTerminal>("10.0.0.1", A_ADDRESS, false);
  ASSERT_TRUE(mpA->AttachLink(mpLink1.get()));
  mSimulator.PonObjeto(*mpA);
  CChannel& channel = Add(SampleChannel('V', 1000, 5000, 1000, {2000000}));
  mpA->StartChannels();
  Play();
  EXPECT_TRUE(LinesWith("GENERA_MENSAJE").empty());
  EXPECT_EQ(channel.mStats.muSent, 1u);
  EXPECT_EQ(channel.mStats.muReceived, 0u);
}

TEST_F(TerminalTest, TraceChannelSilentFirstIntervalResumesAtTheSecond) {
  // P, samples 0 and 2 Mb/s of 1 ms. The RESV is back after 2 x (0.5 + 100) us; the
  // reservation is the fixed point R = (sigma(R) + Ctot) / (D - Dtot) with sigma(R) = 2000 -
  // R x 0.001, Ctot = 1000 and D - Dtot = 0.02 - 0.00012: R = 3000 / 0.02088 = 143678.2.
  Direct(100000000, 100);
  SNetChannelDesc p = SampleChannel('P', 1000, 1000, 1000, {0, 2000000});
  CChannel& channel = Add(p);
  mpA->StartChannels();
  Play();
  const SimTime iStart = 201000;
  EXPECT_EQ(channel.mStats.miStart, iStart);
  EXPECT_NEAR(channel.mStats.muR, 143678.0, 2.0);
  EXPECT_EQ(channel.mStats.muRho, channel.mStats.muR);
  EXPECT_EQ(channel.mStats.muP, 2000000u);
  // Quota 2000 bits: two messages of 1000 bits, 0.5 ms apart; then the table ends.
  EXPECT_EQ(ClocksOf("GENERA_MENSAJE"), (std::vector<SimTime>{iStart + 1000000, iStart + 1500000}));
  EXPECT_EQ(channel.mStats.mIntervals[0].muBitsAllowed, 0u);
  EXPECT_EQ(channel.mStats.mIntervals[1].muBitsAllowed, 2000u);
}

TEST_F(TerminalTest, SenderPacesAtThePeakOrWithTheLeakyBucketAtTheTokenRate) {
  // 1000-bit messages generated every 0.1 ms (quota 100000 bits per 10 ms).
  struct SCase {
    bool bLeakyBucket;
    std::vector<SimTime> departures;
  };
  const SCase cases[] = {
      {false, {0, 1000000, 2000000, 3000000, 4000000}},
      {true, {0, 2000000, 4000000}},
  };
  for (const SCase& c : cases) {
    CSimHarness run;
    CSimLink link("E1", 100000000, 0, 12000, 0, 1, 0, "WFQ");
    run.mSimulator.PonObjeto(link);
    CSimTerminal a("10.0.0.1", A_ADDRESS, c.bLeakyBucket), b("10.0.0.2", B_ADDRESS, false);
    ASSERT_TRUE(a.AttachLink(&link));
    ASSERT_TRUE(b.AttachLink(&link));
    run.mSimulator.PonObjeto(a);
    run.mSimulator.PonObjeto(b);
    SNetChannelDesc v = SampleChannel('V', 1000, 1000, 10000, {10000000});
    v.uR = 1000000;
    v.uPeak = 1000000;
    v.uTokenRate = 500000;
    ASSERT_NE(a.AddChannel(v, mTable), nullptr);
    a.StartChannels();
    run.Play(4500000);
    std::vector<SimTime> departures;
    for (const std::string& strLine : run.LinesWith("ENVIA_MENSAJE")) departures.push_back(Clock(strLine));
    EXPECT_EQ(departures, c.departures) << "leaky bucket " << c.bLeakyBucket;
    EXPECT_EQ(run.LinesWith("MSJ_A_ENVIAR")[0], "             0 TS-T[10.0.0.1] Dispatch MSJ_A_ENVIAR Canal = 1 ");
  }
}

// The generator of sample-driven channels, call after call, each at the time the previous
// one asked for.
TEST(GenerateFromSamplesTest, SizesQuotaAndSpacing) {
  struct SCase {
    const char* pszName;
    uint32_t uMin, uMax, uP, uR, uT;
    std::vector<uint32_t> vuSamples;
    std::vector<uint32_t> sizes;   // messages, in order (0: no message)
    std::vector<int64_t> delays;
  };
  const SCase cases[] = {
      // rate above r: 1000 + 4000 / 2 Mb/s x 1 Mb/s = 3000 bits, spaced 3000 / 20000 x 10 ms.
      {"between", 1000, 5000, 3000000, 1000000, 10000, {2000000}, {3000, 3000}, {1500000, 1500000}},
      // rate at or below r: the maximum.
      {"at r", 1000, 5000, 3000000, 1000000, 10000, {1000000}, {5000, 5000}, {5000000, 5000000}},
      {"below r", 1000, 5000, 3000000, 1000000, 10000, {500000}, {5000}, {10000000}},
      // Quota 2500 bits of 1000-bit messages: the third keeps the minimum, not 500.
      {"minimum", 1000, 1000, 0, 0, 1000, {2500000, 2500000}, {1000, 1000, 1000, 1000}, {400000, 400000, 400000, 400000}},
      // The same with a minimum of 100: the third takes the 500 bits that remain.
      {"remaining", 100, 1000, 3000000, 3000000, 1000, {2500000}, {1000, 1000, 500}, {400000, 400000, 200000}},
      // A rate of 0: nothing until the next interval, then the rate of that one.
      {"silent", 1000, 1000, 0, 0, 1000, {0, 2000000}, {0, 1000, 1000}, {1000000, 500000, 500000}},
      // A positive rate with a quota of 0 bits: one message of the minimum, then the next interval.
      {"zero quota", 300, 800, 3000000, 0, 1000, {999, 999}, {300, 300}, {1000000, 1000000}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    SChannelStatsSetup setup;
    setup.uP = c.uP;
    setup.uRho = c.uR;
    setup.uIntervalLength = c.uT;
    setup.uSamples = static_cast<uint32_t>(c.vuSamples.size());
    setup.bIntervalRecords = true;
    CChannel channel(setup);
    channel.mcKind = 'V';
    channel.muMinSize = c.uMin;
    channel.muMaxSize = c.uMax;
    channel.muSamplePeriod = c.uT;
    channel.muSampleCount = setup.uSamples;
    channel.mvuSamples = c.vuSamples;
    int64_t iNow = 0;
    std::vector<uint32_t> sizes;
    std::vector<int64_t> delays;
    for (size_t i = 0; i < c.sizes.size(); ++i) {
      const SGeneration g = GenerateFromSamples(channel, iNow);
      sizes.push_back(g.bMessage ? g.uSize : 0);
      delays.push_back(g.iDelay);
      iNow += g.iDelay;
    }
    EXPECT_EQ(sizes, c.sizes);
    EXPECT_EQ(delays, c.delays);
    // Past the table's end: no message and no next generation.
    const SGeneration end = GenerateFromSamples(channel, int64_t{c.uT} * 1000 * setup.uSamples);
    EXPECT_FALSE(end.bMessage);
    EXPECT_EQ(end.iDelay, 0);
  }
}

TEST(GenerateFromSamplesTest, IntervalsCountFromTheStartTime) {
  SChannelStatsSetup setup;
  setup.uIntervalLength = 1000;
  setup.uSamples = 2;
  setup.bIntervalRecords = true;
  CChannel channel(setup);
  channel.mcKind = 'P';
  channel.muMinSize = channel.muMaxSize = 1000;
  channel.muSamplePeriod = 1000;
  channel.muSampleCount = 2;
  channel.mvuSamples = {0, 4000000};
  channel.mStats.SetReservation(300000, 1);
  // 0.3 ms after the start: interval 0 (silent) until 1.3 ms.
  EXPECT_EQ(GenerateFromSamples(channel, 600000).iDelay, 700000);
  const SGeneration g = GenerateFromSamples(channel, 1300000);
  EXPECT_TRUE(g.bMessage);
  EXPECT_EQ(g.iDelay, 250000);
  EXPECT_EQ(channel.mStats.mIntervals[1].muBitsAllowed, 4000u);
  EXPECT_FALSE(GenerateFromSamples(channel, 2300000).bMessage);
}

TEST(ComputeReservationTest, TraceReservationItsFallbackAndTheIetfRate) {
  auto path = [](uint32_t uD, double dCtot, double dDtot, uint32_t uM) {
    CSimMessage m;
    m.muType = MSG_PATH;
    m.muDelayBound = uD;
    m.mPath.mdCtot = dCtot;
    m.mPath.mdDtot = dDtot;
    m.mTraffic.muMaxSize = uM;
    return m;
  };
  SChannelStatsSetup setup;
  {
    // Peak 2000 b/s cannot carry Ctot / (D - Dtot) = 1000 / 0.25: the burst-free rate
    // (1000 + 1000) / 0.25 = 8000, with the peak as token rate.
    CChannel p(setup);
    p.mcKind = 'P';
    p.muSamplePeriod = 1000;
    p.muSampleCount = 2;
    p.mvuSamples = {0, 2000};
    EXPECT_EQ(ComputeReservation(p, path(750000, 1000.0, 0.5, 1000)), 8000u);
    EXPECT_EQ(p.mStats.muP, 2000u);
    EXPECT_EQ(p.mStats.muRho, 2000u);
  }
  {
    // Samples 0 and 2 Mb/s of 1 ms, D - Dtot = 0.25, Ctot = 1000: sigma(R) = 2000 - R / 1000 and
    // R = (3000 - R / 1000) / 0.25, so R = 3000 / 0.251 = 11952.2 b/s.
    CChannel p(setup);
    p.mcKind = 'P';
    p.muSamplePeriod = 1000;
    p.muSampleCount = 2;
    p.mvuSamples = {0, 2000000};
    const uint32_t uR = ComputeReservation(p, path(750000, 1000.0, 0.5, 1000));
    EXPECT_NEAR(uR, 11952.2, 1.5);
    EXPECT_EQ(p.mStats.muRho, uR);
    EXPECT_EQ(p.mStats.muP, 2000000u);
  }
  {
    // IETF: (M + Ctot) / (D - Dtot) = 40000 is below p, so R = ((b - M) p + (M + Ctot)(p - r)) /
    // ((D - Dtot)(p - r) + b - M) = (1e9 + 8e8) / (20000 + 10000) = 60000.
    SChannelStatsSetup v;
    v.uB = 15000;
    v.uP = 100000;
    v.uRho = 20000;
    CChannel channel(v);
    channel.mcKind = 'V';
    EXPECT_EQ(ComputeReservation(channel, path(750000, 5000.0, 0.5, 5000)), 60000u);
    EXPECT_EQ(channel.mStats.muP, 100000u);
    EXPECT_EQ(channel.mStats.muRho, 20000u);
  }
}

// The example network of the manual, first run (LOAD = 10), through the reader and CNetwork.
TEST(NetworkTerminalsTest, ExampleNetworkRunsThroughTheNode) {
  SIterationState state;
  uint32_t uRuns = 0;
  const std::string strPath = "../../samples/one_node.net";
  ASSERT_EQ(CNetReader(strPath, state).FirstPass(uRuns), 0u);
  CNetReader reader(strPath, state);
  std::string strIteration;
  ASSERT_TRUE(reader.NextIteration(strIteration));
  ASSERT_EQ(reader.BuildDescription(), 0u);

  CSimHarness harness;
  CChannelTable table;
  CNetwork network(reader.Description(), harness.mSimulator, table);
  std::vector<std::string> attached;
  for (const auto& [strTag, strLine] : harness.mLines)
    if (strLine.find("PonObjeto") != std::string::npos) attached.push_back(strTag);
  EXPECT_EQ(attached, (std::vector<std::string>{"E1", "E2", "N[1]", "T[10.0.0.1]", "T[10.0.0.2]"}));
  ASSERT_EQ(network.Terminals().size(), 2u);
  CSimTerminal& source = *network.Terminals().at(A_ADDRESS);
  ASSERT_EQ(source.ChannelCount(), 1u);
  EXPECT_EQ(table.Entry(0), &source.Channel(0).mStats);
  EXPECT_EQ(source.Link(), network.Links().at(1));

  network.Start();
  harness.Play(3000000);

  // The first message waits behind the first background packet at E1 (12000 bits at 10 Mb/s)
  // and then crosses both links: s / 10^7 s and 100 us each.
  const auto generated = harness.LinesWith("GENERA_MENSAJE");
  ASSERT_GE(generated.size(), 3u);
  const std::string strPrefix = "             0 T[10.0.0.1] Dispatch GENERA_MENSAJE Canal = 0 TamMsj = ";
  ASSERT_EQ(generated[0].substr(0, strPrefix.size()), strPrefix);
  const uint32_t uSize = static_cast<uint32_t>(std::stoul(generated[0].substr(strPrefix.size())));
  EXPECT_GE(uSize, 1000u);
  EXPECT_LE(uSize, 12000u);
  EXPECT_EQ(Clock(generated[1]), 1000000);
  // The second message reaches E1 at 1 ms, while the first still waits: with four background
  // packets and the channel backlogged the virtual time is then 0.001 / (0.1 + 4 x 0.018) s, so
  // the first leaves first when s / 10^6 is below that plus s2 / 10^6.
  const std::string strNext = "TamMsj = ";
  const uint32_t uSize2 = static_cast<uint32_t>(std::stoul(generated[1].substr(generated[1].find(strNext) + strNext.size())));
  ASSERT_LT(uSize / 1e6, 0.001 / 0.172 + uSize2 / 1e6);
  EXPECT_EQ(harness.LinesWith("ENVIA_MENSAJE")[0],
            "             0 TS-T[10.0.0.1] Dispatch ENVIA_MENSAJE Canal = 0 TamMsj = " + std::to_string(uSize) +
                " Destino = Ter[10.0.0.2] EnlaceSal = E1");
  const uint32_t uDelay = 1200000 + 2 * (uSize * 100 + 100000);
  const auto received = harness.LinesWith("MSJ_RECIBIDO");
  ASSERT_FALSE(received.empty());
  EXPECT_EQ(received[0], Format("%14u T[10.0.0.2] Dispatch MSJ_RECIBIDO Canal = 0 TamMsj = %u Tiempo = %u", uDelay,
                                uSize, uDelay));
  EXPECT_NE(harness.LinesWith("MSJ_PLANIFICADO")[0].find("Destino = Ter[10.0.0.2] EnlaceSal = E2"), std::string::npos);
  EXPECT_TRUE(harness.LinesWith("PATH").empty());
  EXPECT_EQ(source.Channel(0).mStats.muReceived, static_cast<uint32_t>(received.size()));
}

}  // namespace
}  // namespace tarve
