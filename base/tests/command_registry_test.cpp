/*
 * Runs a command registry through Add, Find and Commands, and checks the order of the list, the
 * flags an entry ends up with and the outcome of adding the same id twice. Each test fills a
 * registry of its own, so no entry carries over. A handler counts here only by being set or left
 * empty, as no test calls one.
 */
#include "base/command_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarve {
namespace {

void Ignore(SRunState&) {}
bool Off(const SRunState&) { return false; }

std::vector<ECommand> Ids(const CCommandRegistry& registry) {
  std::vector<ECommand> ids;
  for (const SCommand& command : registry.Commands()) ids.push_back(command.eId);
  return ids;
}

TEST(CommandRegistry, ListsCommandsInMenuOrderWhicheverRoomAddsFirst) {
  using C = ECommand;
  CCommandRegistry registry;
  // PlotArrivals goes in first and must come out fifth; FileSave goes in third and must come out
  // last. A list kept in order of arrival would fail.
  for (C eId : {C::PlotArrivals, C::ReadTraffic, C::FileSave, C::FilePrint, C::SigmaRhoUtilities, C::EditCut})
    EXPECT_TRUE(registry.Add({.eId = eId, .eMenu = EMenu::Traffic, .pszText = "x", .handler = Ignore}));
  EXPECT_EQ(Ids(registry), (std::vector<C>{C::FilePrint, C::EditCut, C::ReadTraffic, C::SigmaRhoUtilities,
                                           C::PlotArrivals, C::FileSave}));
  // The assertion ends the test on null, before the next line reads through the pointer.
  ASSERT_NE(registry.Find(C::SigmaRhoUtilities), nullptr);
  EXPECT_EQ(registry.Find(C::SigmaRhoUtilities)->eId, C::SigmaRhoUtilities);
  EXPECT_EQ(registry.Find(C::ReduceTraffic), nullptr);
}

TEST(CommandRegistry, AHandlerWiresACommandAndACheckMarkMakesItCheckable) {
  using C = ECommand;
  CCommandRegistry registry;
  // Both flags are set by hand, but without a handler or isChecked. The first case below expects
  // them false, so Add has to derive them from the callbacks and not keep what the caller wrote.
  registry.Add({.eId = C::WorkloadDefinition, .eMenu = EMenu::Schedulability, .pszText = "w", .bWired = true,
                .bCheckable = true});
  registry.Add({.eId = C::ReadTraffic, .eMenu = EMenu::Traffic, .pszText = "r", .handler = Ignore});
  registry.Add({.eId = C::WriteInOneLine, .eMenu = EMenu::Traffic, .pszText = "o", .handler = Ignore, .isChecked = Off});
  struct SCase {
    ECommand eId;
    bool bWired, bCheckable;
  };
  const SCase cases[] = {{C::WorkloadDefinition, false, false}, {C::ReadTraffic, true, false}, {C::WriteInOneLine, true, true}};
  for (const SCase& c : cases) {
    const SCommand* pCommand = registry.Find(c.eId);
    ASSERT_NE(pCommand, nullptr) << int(c.eId);
    EXPECT_EQ(pCommand->bWired, c.bWired) << pCommand->pszText;
    EXPECT_EQ(pCommand->bCheckable, c.bCheckable) << pCommand->pszText;
  }
}

// The room that builds a placeholder's tool takes its place; no command is registered twice.
TEST(CommandRegistry, ARoomReplacesOnlyAPlaceholder) {
  struct SCase {
    const char* pszName;
    bool bFirstWired, bSecondWired;
    bool bSecondAdded;
    const char* pszKept;
  };
  const SCase cases[] = {
      {"room after its placeholder", false, true, true, "second"},
      {"placeholder after its room", true, false, false, "first"},
      {"room twice", true, true, false, "first"},
      {"placeholder twice", false, false, false, "first"},
  };
  for (const SCase& c : cases) {
    CCommandRegistry registry;
    SCommand first{.eId = ECommand::NetSimulation, .eMenu = EMenu::NetSimulation, .pszText = "first"};
    // Both commands share one id and differ in text, so the text shows which of the two was kept.
    SCommand second{.eId = ECommand::NetSimulation, .eMenu = EMenu::NetSimulation, .pszText = "second"};
    if (c.bFirstWired) first.handler = Ignore;
    if (c.bSecondWired) second.handler = Ignore;
    ASSERT_TRUE(registry.Add(first)) << c.pszName;
    EXPECT_EQ(registry.Add(second), c.bSecondAdded) << c.pszName;
    ASSERT_EQ(registry.Commands().size(), size_t(1)) << c.pszName;
    EXPECT_EQ(std::string(registry.Commands().front().pszText), c.pszKept) << c.pszName;
    // Holds in all four cases: a wired command is kept whether it came first or second, and only
    // two placeholders leave the entry unwired.
    EXPECT_EQ(registry.Commands().front().bWired, c.bFirstWired || c.bSecondWired) << c.pszName;
  }
}

}  // namespace
}  // namespace tarve
