// F1 with a browser command that cannot be started: the user is told which command failed
// and where the manual is, instead of nothing.
#include <QApplication>
#include <QTest>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "base/prompts.h"
#include "base/settings.h"
#include "base/ui/help_launcher.h"

namespace tarve {

// Each test writes a settings file, points the application settings at it, asks for a help topic
// and looks at what CRecordingPrompts recorded. Qt Test calls init before and cleanup after every
// test slot.
class CHelpLauncherTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    // The process id keeps runs that go on at the same time from sharing a file.
    mPath = std::filesystem::temp_directory_path() / ("tarve_help_" + std::to_string(::getpid()) + ".ini");
  }
  void cleanup() {
    std::filesystem::remove(mPath);
    // The settings path outlives the test, so it must not go on naming the removed file.
    SetAppSettingsPath("TARVE.ini");
  }

  void aBrowserThatCannotStartIsReported() {
    struct {
      const char* pszBrowser;
      const char* pszCommand;
    } cases[] = {
        {"/nonexistent/tarve-browser \"%s\"", "/nonexistent/tarve-browser \"file:///opt/t/Manual.htm#NetPar\""},
        {"", ""},  // a template that names no program
    };
    for (const auto& c : cases) {
      // The temporary stream closes at the end of the statement, so the text is on file before the
      // path is set.
      std::ofstream(mPath) << "[INTERNET]\nURLhtml=file:///opt/t/\nBrowser=" << c.pszBrowser << "\n";
      SetAppSettingsPath(mPath.string());
      CRecordingPrompts prompts;
      ShowHelpTopic(prompts, "Network Parameters");
      QCOMPARE(prompts.Messages(), std::vector<std::string>{std::string("The help browser could not be started:\n") +
                                                            c.pszCommand + "\nThe manual is /opt/t/Manual.htm"});
      QCOMPARE(prompts.Records().back().eIcon, EIcon::Error);
    }
  }

  void aBrowserThatStartsSaysNothing() {
    // The command "true" starts, ignores its arguments and exits, so no window opens.
    std::ofstream(mPath) << "[INTERNET]\nURLhtml=file:///opt/t/\nBrowser=true \"%s\"\n";
    SetAppSettingsPath(mPath.string());
    CRecordingPrompts prompts;
    ShowHelpTopic(prompts, "Network Parameters");
    QVERIFY(prompts.Messages().empty());
    // This topic is reported although the browser command works; the list was empty until now, so
    // the message comes from this call.
    ShowHelpTopic(prompts, "About TARVE...");
    QCOMPARE(prompts.Messages(), std::vector<std::string>{"There is no help for this topic"});
  }

 private:
  std::filesystem::path mPath;
};

}  // namespace tarve

QTEST_MAIN(tarve::CHelpLauncherTest)
#include "help_launcher_qtest.moc"
