/*
 * Checks how a node picks the outgoing link for a destination: pattern matching on the address
 * text, the ordered route table with its fallbacks, and the limits on links and routes. These
 * tests call the node directly with no event running. The last one registers links, node and
 * recorders with the harness simulator, plays a path message across them, and reads the result
 * from the far recorder and the trace lines.
 */
#include "netsim/sim_node.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/format.h"
#include "netsim/address.h"
#include "netsim/sim_link.h"
#include "netsim/sim_message.h"
#include "netsim/tests/sim_harness.h"

namespace tarve {
namespace {

// One number serves as both the link's name and the number a route refers to, so AddRoute(..., 2)
// means E2. The caller owns the link; a node is handed the raw pointer only.
std::unique_ptr<CSimLink> MakeLink(uint32_t uNumber, uint32_t uBandwidth = 1000000) {
  return std::make_unique<CSimLink>(Format("E%u", uNumber), uBandwidth, 0, 12000, 0, uNumber, 0, "WFQ");
}

TEST(RoutePattern, MatchesUpToTheEndOfTheTextOrAStar) {
  const struct {
    const char* pszPattern;
    const char* pszText;
    bool bMatches;
  } cases[] = {
      {"10.0.0.2", "10.0.0.2", true},
      {"10.*", "10.0.0.2", true},
      {"*", "10.0.0.2", true},
      {"*", "7", true},
      {"10.0.0.25", "10.0.0.2", true},  // the text is a beginning of the pattern
      {"10.0.0.3", "10.0.0.2", false},
      {"10.0.0", "10.0.0.2", false},  // the pattern ends first
      {"1*", "10.0.0.2", true},
      {"10.0.0.2*", "10.0.0.2", true},
      {"10.1.*", "10.0.0.2", false},
      {"", "10.0.0.2", false},
      {"10.0.*.2", "10.0.5.2", true},  // everything after the star is ignored
  };
  for (const auto& c : cases) EXPECT_EQ(PatternMatches(c.pszPattern, c.pszText), c.bMatches) << c.pszPattern << " ~ " << c.pszText;
}

TEST(NodeRoutes, FirstMatchingEntryThenLinkZeroThenTheFirstLink) {
  auto e1 = MakeLink(1), e2 = MakeLink(2), e3 = MakeLink(3), e0 = MakeLink(0);
  CSimNode node("1", 1);
  node.AddLink(e1.get());
  node.AddLink(e2.get());
  // Both this entry and the next match 10.0.0.2. The narrow one has to be added first, or the wide
  // one would send that address to E1.
  node.AddRoute("10.0.0.2", 2);
  node.AddRoute("10.*", 1);
  node.AddRoute("11.*", 9);  // a link the node does not have
  const struct {
    const char* pszDestination;
    CSimLink* pLink;
  } cases[] = {
      {"10.0.0.2", e2.get()},
      {"10.0.0.7", e1.get()},
      {"11.0.0.1", e1.get()},  // link 9 is not there: the first link
      {"12.0.0.1", e1.get()},  // no match and no link 0: the first link
  };
  for (const auto& c : cases) EXPECT_EQ(node.RouteLink(NameToAddress(c.pszDestination)), c.pLink) << c.pszDestination;

  // Without a matching entry the link numbered 0 wins over the first link.
  CSimNode other("2", 2);
  other.AddLink(e3.get());
  // Link 0 is added second on purpose: were it also the first link, the two fallbacks could not be
  // told apart.
  other.AddLink(e0.get());
  other.AddRoute("10.*", 3);
  EXPECT_EQ(other.RouteLink(NameToAddress("10.0.0.1")), e3.get());
  EXPECT_EQ(other.RouteLink(NameToAddress("192.168.1.1")), e0.get());

  CSimNode lonely("3", 3);
  EXPECT_EQ(lonely.RouteLink(5), nullptr);
}

TEST(NodeRoutes, TwentyLinksAndTwentyRoutesAtMost) {
  std::vector<std::unique_ptr<CSimLink>> links;
  CSimNode node("1", 1);
  for (uint32_t i = 1; i <= 20; ++i) {
    links.push_back(MakeLink(i));
    // AddLink returns the zero-based position of the link in the node, so link 1 gives 0 and link
    // 20 gives 19.
    EXPECT_EQ(node.AddLink(links.back().get()), static_cast<int>(i) - 1);
  }
  links.push_back(MakeLink(21));
  EXPECT_EQ(node.AddLink(links.back().get()), -1);
  // A refusal by a full node leaves the link untouched, with its first end still free.
  EXPECT_EQ(links.back()->EndA(), nullptr);

  // A link with both ends taken refuses the node.
  CSimNode a("2", 2), b("3", 3), c("4", 4);
  auto shared = MakeLink(30);
  EXPECT_EQ(a.AddLink(shared.get()), 0);
  EXPECT_EQ(b.AddLink(shared.get()), 0);
  // The two refusals have their own codes: -1 for a full node, -2 for a link without a free end.
  EXPECT_EQ(c.AddLink(shared.get()), -2);
  EXPECT_TRUE(c.Links().empty());
  EXPECT_EQ(shared->EndA(), &a);
  EXPECT_EQ(shared->EndB(), &b);

  for (uint32_t i = 0; i < 20; ++i) node.AddRoute("9.9.9." + std::to_string(i), 2);
  node.AddRoute("*", 3);  // the 21st entry is dropped
  EXPECT_EQ(node.Routes().size(), 20u);
  // No 9.9.9.x entry matches and there is no link 0, so the first link is the answer. Had the star
  // entry been kept, this would be links[2].
  EXPECT_EQ(node.RouteLink(NameToAddress("10.0.0.1")), links[0].get());
}

class NodeTest : public ::testing::Test, protected CSimHarness {};

TEST_F(NodeTest, APathCrossesTwoLinksAndANodeCollectingEachLinksTerms) {
  // A --E1 (1 Mb/s)-- N[1] --E2 (10 Mb/s)-- B
  auto e1 = MakeLink(1), e2 = MakeLink(2, 10000000);
  CSimNode node("1", 1);
  CRecorder a("A"), b("B");
  for (CSimObject* p : std::initializer_list<CSimObject*>{e1.get(), e2.get(), &node, &a, &b}) mSimulator.PonObjeto(*p);
  e1->AttachEnd(&a);
  node.AddLink(e1.get());
  node.AddLink(e2.get());
  e2->AttachEnd(&b);
  node.AddRoute("10.0.0.2", 2);
  node.AddRoute("*", 1);
  CSimMessage* pPath = Send(*e1, &a, MSG_PATH, 7, SIGNALLING_SIZE);
  // The address and maximum size can still be filled in after Send, because the message is not
  // handled until Play runs the events.
  pPath->muDestinationAddress = NameToAddress("10.0.0.2");
  pPath->mTraffic.muMaxSize = 8000;
  Play();
  ASSERT_EQ(b.Got().size(), 1u);
  EXPECT_EQ(b.Got()[0].pLastSender, &node);
  // Each link adds the flow's maximum size of 8000 bits, hence 2 x 8000. Dtot gains 12000 bits
  // over the bandwidth per link: 0.012 s + 0.0012 s.
  EXPECT_EQ(b.Got()[0].path.mdCtot, 16000.0);
  EXPECT_DOUBLE_EQ(b.Got()[0].path.mdDtot, 12000.0 / 1e6 + 12000.0 / 1e7);
  // 50 us on E1, then 5 us on E2.
  EXPECT_EQ(b.Got()[0].iTime, 55000);
  const auto routed = LinesWith("MSJ_PLANIFICADO");
  ASSERT_EQ(routed.size(), 1u);
  // Routing takes no simulated time: the node's line carries the arrival time from E1, and the 5
  // us up to 55000 are all spent on E2.
  EXPECT_EQ(routed[0], std::string(9, ' ') + "50000" + std::string(7, ' ') +
                           "N[1] Dispatch MSJ_PLANIFICADO Canal = 7 TamMsj = 50 Destino = Ter[10.0.0.2] EnlaceSal = E2");
}

}  // namespace
}  // namespace tarve
