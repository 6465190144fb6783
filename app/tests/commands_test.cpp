/*
 * Checks, without opening a window, the logic behind the commands and the document: which
 * conditions a state meets, that the command table is consistent, how prompts, lock masks and
 * lines are taken apart, and which bytes count as UTF-8. Apart from the check of the command
 * table, the tests loop over rows of input and expected result and print the input on failure, so
 * a new case is a new row.
 */
#include "app/commands.h"

#include <gtest/gtest.h>

#include <set>

#include "app/document_text.h"

namespace tarve {
namespace {

TEST(CommandConditions, EachConditionReadsItsState) {
  SCommandState none;
  SCommandState frames;
  frames.bTraceLoaded = true;
  frames.bNetworkParamsWindow = true;
  // Differs from frames in one flag, so the expected set merely swaps TraceAsFrames for
  // TraceAsBandwidth.
  SCommandState bandwidth = frames;
  bandwidth.bTraceAsBandwidth = true;
  SCommandState staleBandwidth;  // the flag alone, without a trace, enables nothing
  staleBandwidth.bTraceAsBandwidth = true;
  SCommandState traceWithoutParams;
  traceWithoutParams.bTraceLoaded = true;
  SCommandState points;
  points.bEnvelopePoints = true;
  SCommandState workload;
  workload.bWorkloadWindow = true;
  SCommandState edit;
  edit.bCanUndo = edit.bHasSelection = edit.bCanPaste = true;

  struct SCase {
    const char* pszName;
    SCommandState state;
    std::set<ECondition> met;
  };
  using K = ECondition;
  const SCase cases[] = {
      {"nothing", none, {K::Always}},
      {"frames", frames, {K::Always, K::TraceLoaded, K::TraceAsFrames, K::TraceAndNetworkParams}},
      {"bandwidth", bandwidth, {K::Always, K::TraceLoaded, K::TraceAsBandwidth, K::TraceAndNetworkParams}},
      {"flag without trace", staleBandwidth, {K::Always}},
      {"trace without window", traceWithoutParams, {K::Always, K::TraceLoaded, K::TraceAsFrames}},
      {"envelope points", points, {K::Always, K::EnvelopePoints}},
      {"workload", workload, {K::Always, K::WorkloadWindow}},
      {"edit", edit, {K::Always, K::CanUndo, K::HasSelection, K::CanPaste}},
  };
  // Each state is tried against this whole list, so a condition met by mistake fails too. A new
  // ECondition value has to be added here by hand or it goes unchecked.
  const K all[] = {K::Always, K::TraceLoaded, K::TraceAsBandwidth, K::TraceAsFrames, K::TraceAndNetworkParams,
                   K::EnvelopePoints, K::WorkloadWindow, K::CanUndo, K::HasSelection, K::CanPaste};
  for (const SCase& c : cases)
    for (K k : all) EXPECT_EQ(IsConditionMet(k, c.state), c.met.count(k) == 1) << c.pszName << " condition " << int(k);
}

TEST(CommandTable, EveryCommandHasOneRowAndAKnownMenu) {
  std::set<int> seen;
  // None is put in by hand, so that commands reached by accelerator only pass the menu check.
  std::set<EMenu> menus{EMenu::None};
  for (const SMenu& menu : Menus()) menus.insert(menu.eMenu);
  for (const SCommand& command : Commands()) {
    // insert reports false for an id already seen, which catches a duplicated row.
    EXPECT_TRUE(seen.insert(int(command.eId)).second) << command.pszText;
    EXPECT_TRUE(menus.count(command.eMenu)) << command.pszText;
  }
  // File 4, Edit 4, Network 3, Traffic 15, Envelope Points 10, Schedulability 3, Aggregation 2,
  // Network simulation 1, In beta 2, Window 3, Help 1 and 3 reached by accelerator only.
  EXPECT_EQ(seen.size(), 51u);
  for (const SToolbarEntry& entry : ToolbarEntries()) {
    if (entry.bSeparator) continue;
    EXPECT_STRNE(CommandOf(entry.eCommand).pszIconText, "") << int(entry.eCommand);
  }
}

TEST(CommandTable, PromptSplitsIntoStatusTextAndToolTip) {
  struct SCase {
    const char* pszPrompt;
    const char* pszStatus;
    const char* pszTip;
  };
  // Only the first line break separates: "a\nb\nc" gives the status text "a" and the tool tip
  // "b\nc". Without a break the tool tip is empty.
  const SCase cases[] = {
      {"Read a traffic trace file\nRead traffic", "Read a traffic trace file", "Read traffic"},
      {"Generates the output trace of a leaky bucket shaper", "Generates the output trace of a leaky bucket shaper", ""},
      {"\nAbout", "", "About"},
      {"", "", ""},
      {"a\nb\nc", "a", "b\nc"},
  };
  for (const SCase& c : cases) {
    SPromptParts parts = SplitPrompt(c.pszPrompt);
    EXPECT_EQ(parts.strStatus, c.pszStatus) << c.pszPrompt;
    EXPECT_EQ(parts.strToolTip, c.pszTip) << c.pszPrompt;
  }
}

TEST(LockState, ReadFromX11ModifierMask) {
  struct SCase {
    uint32_t uMask;
    bool bCaps, bNum;
  };
  // Bit 0x02 alone means Caps Lock and 0x10 alone Num Lock. Scroll Lock stays off even with every
  // bit set.
  const SCase cases[] = {{0x00, false, false}, {0x02, true, false}, {0x10, false, true},
                         {0x12, true, true},   {0x01, false, false}, {0xFFFFFFFF, true, true}};
  for (const SCase& c : cases) {
    SLockState state = LockStateFromX11Modifiers(c.uMask);
    EXPECT_EQ(state.bCapsLock, c.bCaps) << c.uMask;
    EXPECT_EQ(state.bNumLock, c.bNum) << c.uMask;
    EXPECT_FALSE(state.bScrollLock) << c.uMask;
  }
}

TEST(DocumentLines, EachLineKeepsItsLineEnd) {
  using E = ELineEnd;
  struct SCase {
    std::string strBytes;
    std::vector<SDocumentLine> lines;
  };
  // Text that ends in a line end yields one more, empty line with no end. A CR pairs only with an
  // LF right after it, so "\r\r\n" is a CR and then a CR LF, while "\n\r" is two ends. The row
  // with a NUL passes its length, 5, since the literal would otherwise stop at the NUL.
  const SCase cases[] = {
      {"", {{"", E::None}}},
      {"[09:00:00.007] \r\n", {{"[09:00:00.007] ", E::CrLf}, {"", E::None}}},
      {"a\r\nb\nc\rd", {{"a", E::CrLf}, {"b", E::Lf}, {"c", E::Cr}, {"d", E::None}}},
      {"\n\n", {{"", E::Lf}, {"", E::Lf}, {"", E::None}}},
      {"\r\r\n", {{"", E::Cr}, {"", E::CrLf}, {"", E::None}}},
      {"\n\r", {{"", E::Lf}, {"", E::Cr}, {"", E::None}}},
      {"x\r", {{"x", E::Cr}, {"", E::None}}},
      {std::string("a\0b\r\n", 5), {{std::string("a\0b", 3), E::CrLf}, {"", E::None}}},
  };
  for (const SCase& c : cases) {
    auto lines = SplitDocumentLines(c.strBytes);
    EXPECT_EQ(lines, c.lines) << c.strBytes;
    std::string strJoined;
    // Joining each text with its own end has to give the input back, which is what lets a document
    // be saved unchanged.
    for (const auto& line : lines) strJoined += line.strText + LineEndBytes(line.eEnd);
    EXPECT_EQ(strJoined, c.strBytes);
  }
}

TEST(DocumentLines, Utf8Validation) {
  struct SCase {
    const char* pszBytes;
    bool bValid;
  };
  // The invalid rows cover a lone lead or continuation byte, overlong forms (C0 AF, E0 80 AF), a
  // surrogate (ED A0 80) and a value above U+10FFFF (F4 90 80 80).
  const SCase cases[] = {
      {"plain ascii\r\n", true},      {"caf\xC3\xA9", true},       {"\xE2\x82\xAC", true},
      {"\xF0\x9F\x98\x80", true},     {"caf\xE9", false},          {"\xC3", false},
      {"\xC0\xAF", false},            {"\xE0\x80\xAF", false},     {"\xED\xA0\x80", false},
      {"\xF4\x90\x80\x80", false},    {"\xFF", false},             {"\x80", false},
  };
  for (const SCase& c : cases) EXPECT_EQ(IsValidUtf8(c.pszBytes), c.bValid) << c.pszBytes;
}

}  // namespace
}  // namespace tarve
