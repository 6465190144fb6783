/*
 * Pins down the simulator's event handling, its trace text, and the limits on names and message
 * records. Schedule queues an event with a delay; Cause takes the next one, moves the clock to it
 * and hands back event, token and destination, while Play runs the events for the tests that need
 * whole objects at work. The harness keeps each trace line in mLines with its tag, and tests clear
 * that list to look at the lines of one step. Objects are registered through PonObjeto before
 * events are scheduled for them.
 */
#include "netsim/simulator.h"

#include <gtest/gtest.h>

#include <string>

#include "netsim/sim_link.h"
#include "netsim/sim_message.h"
#include "netsim/sim_node.h"
#include "netsim/tests/sim_harness.h"

namespace tarve {
namespace {

// Pads the fixed-width trace fields. A clock of 1500 needs 10 blanks to fill its 14 columns.
std::string Blanks(size_t n) { return std::string(n, ' '); }

class SimulatorTest : public ::testing::Test, protected CSimHarness {};

TEST_F(SimulatorTest, FirstLineIsInicioAtClockZero) {
  ASSERT_FALSE(mLines.empty());
  EXPECT_EQ(mLines[0].first, "SIMOBJ");
  // 0 right-aligned in 14, a blank, SIMOBJ right-aligned in 10, a blank, the label, a blank.
  EXPECT_EQ(mLines[0].second, Blanks(13) + "0" + Blanks(5) + "SIMOBJ Inicio ");
}

TEST_F(SimulatorTest, ScheduleShowsTheDelayAndCauseTheDestination) {
  CRecorder clock("clock");
  CRecorder link("E1");
  mSimulator.PonObjeto(clock);
  mSimulator.PonObjeto(link);
  SSimToken tick, token;
  // Schedule alone does not move the clock; the Cause below does. Starting from 1500 lets the
  // lines that follow tell the current time apart from the delay.
  mSimulator.Schedule(7, 1500, &tick, &clock);
  int32_t iEvent = -1;
  SSimToken* pToken = nullptr;
  CSimObject* pDestination = nullptr;
  ASSERT_EQ(mSimulator.Cause(iEvent, pToken, pDestination), 0);
  ASSERT_EQ(mSimulator.Now(), 1500);
  mLines.clear();

  mSimulator.Schedule(2, 0, &token, &link);
  mSimulator.Schedule(2, 250, &token, &link);
  ASSERT_EQ(mLines.size(), 2u);
  EXPECT_EQ(mLines[0].first, "SIMOBJ");
  // The delay is right-aligned in 10 columns and is the figure passed in, not the due time: the
  // second line shows 250, not 1750.
  EXPECT_EQ(mLines[0].second, Blanks(10) + "1500     SIMOBJ Schedule Evento = 2 Tiempo = " + Blanks(9) +
                                  "0 Destino = E1");
  EXPECT_EQ(mLines[1].second, Blanks(10) + "1500     SIMOBJ Schedule Evento = 2 Tiempo = " + Blanks(7) +
                                  "250 Destino = E1");

  mLines.clear();
  // The event with delay 0 comes first and leaves the clock at 1500.
  ASSERT_EQ(mSimulator.Cause(iEvent, pToken, pDestination), 0);
  EXPECT_EQ(iEvent, 2);
  EXPECT_EQ(pToken, &token);
  EXPECT_EQ(pDestination, &link);
  ASSERT_EQ(mLines.size(), 1u);
  EXPECT_EQ(mLines[0].first, "SIMOBJ");
  EXPECT_EQ(mLines[0].second, Blanks(10) + "1500     SIMOBJ Cause Evento = 2 Destino = E1");

  ASSERT_EQ(mSimulator.Cause(iEvent, pToken, pDestination), 0);
  EXPECT_EQ(mSimulator.Now(), 1750);
  // With no event left, Cause returns -1 instead of 0.
  EXPECT_EQ(mSimulator.Cause(iEvent, pToken, pDestination), -1);
}

TEST_F(SimulatorTest, ObjectLinesCarryTheObjectNameAsTag) {
  CSimLink link("E1", 1000000, 0, 12000, 0, 1, 0, "WFQ");
  CRecorder a("A"), b("B");
  mSimulator.PonObjeto(a);
  mSimulator.PonObjeto(b);
  // The link is registered last so that its line is the last one; attaching the ends adds none.
  mSimulator.PonObjeto(link);
  link.AttachEnd(&a);
  link.AttachEnd(&b);
  EXPECT_EQ(mLines.back().first, "E1");
  EXPECT_EQ(mLines.back().second, Blanks(13) + "0" + Blanks(9) + "E1 PonObjeto ");

  mLines.clear();
  Send(link, &a, MSG_DATA, 3, 1000);
  Play();
  std::vector<std::string> dispatch;
  for (const auto& [strTag, strLine] : mLines) {
    const bool bKernelLine = strLine.find(" SIMOBJ Schedule ") != std::string::npos ||
                             strLine.find(" SIMOBJ Cause ") != std::string::npos;
    // The kernel's Schedule and Cause lines are tagged SIMOBJ even when the link's work brings
    // them about. What remains must be the link's own, as the recorders write nothing here.
    EXPECT_EQ(strTag, bKernelLine ? "SIMOBJ" : "E1") << strLine;
    if (!bKernelLine) dispatch.push_back(strLine);
  }
  ASSERT_EQ(dispatch.size(), 2u);
  EXPECT_EQ(dispatch[0], Blanks(13) + "0" + Blanks(9) + "E1 Dispatch MSJ_ENVIAR Canal = 3 TamMsj = 1000");
  // 1000 bits at 1 Mb/s take 1 ms, which is 1000000 on the nanosecond clock.
  EXPECT_EQ(dispatch[1], Blanks(7) + "1000000" + Blanks(9) +
                             "E1 Dispatch MSJ_RECIBIR Canal = 3 TamMsjTrans = 1000 Tiempo = 1000000");
}

TEST_F(SimulatorTest, NamesKeepTheirFirstFifteenCharacters) {
  const struct {
    std::string strGiven;
    const char* pszName;
  } cases[] = {
      {"T[192.168.100.200]", "T[192.168.100.2"},
      {"TS-T[10.0.0.1]", "TS-T[10.0.0.1]"},
      {"E4294967295", "E4294967295"},
      {"123456789012345", "123456789012345"},
  };
  for (const auto& c : cases) {
    CRecorder object(c.strGiven);
    mSimulator.PonObjeto(object);
    EXPECT_STREQ(object.Name(), c.pszName);
    EXPECT_STREQ(mSimulator.Kernel().FacilityName(object.Facility()), c.pszName);
    EXPECT_EQ(mLines.back().first, c.pszName);
  }
  CSimNode node("192.168.100.200", 0);
  // The N[ prefix counts towards the 15 characters, and the cut is already there before the node
  // is registered.
  EXPECT_STREQ(node.Name(), "N[192.168.100.2");
}

TEST_F(SimulatorTest, FourteenLongNamesFillTheNameSpace) {
  // 256 characters less the model name and its terminator leave room for fourteen names
  // of 15 characters and their terminators, not for a fifteenth.
  std::vector<std::unique_ptr<CRecorder>> objects;
  for (int i = 0; i < 14; ++i) {
    // These names have 16 characters, so each loses its closing bracket and takes 15 plus a
    // terminator: 14 x 16 = 224 of the 256. Owning pointers keep the recorders at fixed addresses
    // while the vector grows.
    objects.push_back(std::make_unique<CRecorder>("TS-T[10.0.0." + std::to_string(100 + i) + "]"));
    mSimulator.PonObjeto(*objects.back());
  }
  CRecorder last("TS-T[10.0.0.200]");
  EXPECT_THROW(mSimulator.PonObjeto(last), CSimulationError);
  EXPECT_NE(mDisplay.Text().find("Empty Name space"), std::string::npos);
}

TEST_F(SimulatorTest, NodeFacilityTakesWaitingMessagesInTurn) {
  // Two messages reach a node at one instant: the second waits for the facility, is
  // requested again when the first releases it, and both are routed at that instant.
  CSimLink in("E1", 1000000, 0, 12000, 0, 1, 0, "WFQ");
  CSimLink out("E2", 1000000, 0, 12000, 0, 2, 0, "WFQ");
  CSimNode node("1", 1);
  CRecorder source("src"), sink("dst");
  // The list type is spelled out because the pointers have different types and share only the base
  // class.
  for (CSimObject* p : std::initializer_list<CSimObject*>{&in, &out, &node, &source, &sink}) mSimulator.PonObjeto(*p);
  in.AttachEnd(&source);
  ASSERT_EQ(node.AddLink(&in), 0);
  ASSERT_EQ(node.AddLink(&out), 1);
  node.AddRoute("10.0.0.2", 2);
  out.AttachEnd(&sink);
  for (uint32_t uChannel : {1u, 2u}) {
    CSimMessage* pMessage = mSimulator.NewMessage();
    pMessage->muChannel = uChannel;
    pMessage->muSize = 1000;
    pMessage->muDestinationAddress = 167772162;  // 10.0.0.2
    // Both messages go straight to the node with delay 0, so they compete for its facility at
    // clock 0 without crossing the first link.
    mSimulator.Schedule(0, 0, pMessage, &node);
  }
  Play();
  const auto routed = LinesWith("MSJ_PLANIFICADO");
  ASSERT_EQ(routed.size(), 2u);
  EXPECT_EQ(routed[0], Blanks(13) + "0" + Blanks(7) + "N[1] Dispatch MSJ_PLANIFICADO Canal = 1 TamMsj = 1000 "
                                    "Destino = Ter[10.0.0.2] EnlaceSal = E2");
  EXPECT_NE(routed[1].find("Canal = 2"), std::string::npos);
  EXPECT_EQ(routed[1].substr(0, 14), Blanks(13) + "0");
  // Delivery keeps the order in which the messages were scheduled, and the waiting one is neither
  // lost nor routed twice.
  EXPECT_EQ(sink.Channels(), (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(sink.Got()[0].pLastSender, &node);
  EXPECT_EQ(mSimulator.MessagesInUse(), 0u);
}

TEST_F(SimulatorTest, ARecordHandedOutAgainStartsAfresh) {
  CSimMessage* pFirst = mSimulator.NewMessage();
  // Each value set here differs from that of a fresh record, so anything left over would show up
  // below.
  pFirst->muSize = 777;
  pFirst->mPath.mdCtot = 5.0;
  pFirst->muType = MSG_RESV;
  mSimulator.DestroyMessage(pFirst);
  CSimMessage* pAgain = mSimulator.NewMessage();
  EXPECT_EQ(pAgain->muSize, 0u);
  EXPECT_EQ(pAgain->muType, MSG_DATA);
  EXPECT_EQ(pAgain->mPath.mdCtot, 0.0);
  // The destroyed record is no longer counted; only the one handed out second is.
  EXPECT_EQ(mSimulator.MessagesInUse(), 1u);
}

}  // namespace
}  // namespace tarve
