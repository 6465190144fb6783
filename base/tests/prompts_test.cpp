/*
 * Checks the dialog helpers and the help texts without opening a window or a browser.
 * CRecordingPrompts stands in for the user: it answers from queues filled beforehand and records
 * the messages it is given. The help tests compare plain strings, from topic to anchor, command
 * and failure message.
 */
#include "base/prompts.h"

#include <gtest/gtest.h>

#include "base/help.h"

namespace tarve {
namespace {

TEST(Prompts, FiltersBecomeQtSyntax) {
  // The input is pairs of label and patterns split by bars and closed by two bars. Semicolons
  // become blanks and "*.*" becomes "*".
  EXPECT_EQ(ConvertFilter("Workload files (*.wrt;*.wrk;*.wrb)|*.wrt;*.wrk;*.wrb|All Files (*.*)|*.*||"),
            "Workload files (*.wrt *.wrk *.wrb);;All Files (*)");
  EXPECT_EQ(ConvertFilter("Network definition (*.net)|*.net|All Files (*.*)|*.*||"),
            "Network definition (*.net);;All Files (*)");
  // This label has no brackets, so the pattern is added to it.
  EXPECT_EQ(ConvertFilter("Envelope points|*.vpd||"), "Envelope points (*.vpd)");
}

TEST(Prompts, RecordingAnswersFromItsQueues) {
  CRecordingPrompts prompts;
  prompts.QueueFile(std::string("a.wrt"));
  prompts.QueueAnswer(true);
  EXPECT_EQ(prompts.OpenFile("x|*.x||"), "a.wrt");
  // Only one file was queued. An empty queue acts as a cancelled dialog, and for AskYesNo below as
  // a no.
  EXPECT_EQ(prompts.OpenFile("x|*.x||"), std::nullopt);
  EXPECT_TRUE(prompts.AskYesNo("Overwrite?", EIcon::Warning));
  EXPECT_FALSE(prompts.AskYesNo("Again?", EIcon::Warning));
  {
    // The depth rises for as long as this object lives and falls at the closing brace.
    CWaitCursor wait(prompts);
    EXPECT_EQ(prompts.WaitDepth(), 1);
  }
  EXPECT_EQ(prompts.WaitDepth(), 0);
  prompts.MessageBox("File error reading the traffic", EIcon::Error);
  EXPECT_EQ(prompts.Messages(), std::vector<std::string>{"File error reading the traffic"});
  EXPECT_EQ(prompts.Records().back().eIcon, EIcon::Error);
}

TEST(Help, TopicsAndBrowserCommand) {
  EXPECT_EQ(HelpAnchor("Envelope Points"), "Manual.htm#ReaEnP");
  // The blank at the end belongs to the topic name; without it, as the next line shows, nothing is
  // found.
  EXPECT_EQ(HelpAnchor("Reduce Segments "), "Manual.htm#RedSeg");
  EXPECT_EQ(HelpAnchor("Reduce Segments"), std::nullopt);
  EXPECT_EQ(HelpAnchor("About TARVE..."), std::nullopt);
  EXPECT_EQ(HelpCommandLine("xdg-open \"%s\"", "file:///opt/t/Manual.htm#NetPar"),
            "xdg-open \"file:///opt/t/Manual.htm#NetPar\"");
  // The template is split before the address goes in, so the blank in "my docs" does not break the
  // argument.
  EXPECT_EQ(HelpCommandArgs("xdg-open \"%s\"", "file:///my docs/Manual.htm#NetPar"),
            (std::vector<std::string>{"xdg-open", "file:///my docs/Manual.htm#NetPar"}));
  // An address cannot add arguments or reach a shell.
  EXPECT_EQ(HelpCommandArgs("firefox %s", "x\" --evil; rm -rf ~"),
            (std::vector<std::string>{"firefox", "x\" --evil; rm -rf ~"}));
  // A template without "%s" runs as it stands.
  EXPECT_EQ(HelpCommandArgs("'my browser' --home", "ignored"), (std::vector<std::string>{"my browser", "--home"}));
}

TEST(Help, BrowserNotStartedNamesTheCommandAndTheManual) {
  const std::pair<const char*, const char*> locations[] = {
      {"file:///opt/t/", "/opt/t/Manual.htm"},
      {"file:///my docs/", "/my docs/Manual.htm"},
      {"https://example.org/tarve/", "https://example.org/tarve/Manual.htm"},
  };
  // A file address becomes a plain path, while a web address is kept whole.
  for (const auto& [pszUrl, pszLocation] : locations) EXPECT_EQ(ManualLocation(pszUrl), pszLocation) << pszUrl;
  EXPECT_EQ(HelpNotStartedMessage("xdg-open \"file:///opt/t/Manual.htm#NetPar\"", "file:///opt/t/"),
            "The help browser could not be started:\n"
            "xdg-open \"file:///opt/t/Manual.htm#NetPar\"\n"
            "The manual is /opt/t/Manual.htm");
}

}  // namespace
}  // namespace tarve
