/*
 * Turns a window title into a manual address and starts the configured browser on it as a detached
 * process. InstallHelpKey ties F1 to the window overload of ShowHelpTopic, which wraps the window
 * in CQtPrompts and passes on to the overload that does the work.
 */
#include "base/ui/help_launcher.h"

#include <QCoreApplication>
#include <QProcess>
#include <QShortcut>

#include "base/help.h"
#include "base/settings.h"
#include "base/ui/qt_prompts.h"

namespace tarve {

void ShowHelpTopic(QWidget* pWindow, const std::string& strWindowTitle) {
  CQtPrompts prompts(pWindow);
  ShowHelpTopic(prompts, strWindowTitle);
}

void ShowHelpTopic(CPrompts& prompts, const std::string& strWindowTitle) {
  auto anchor = HelpAnchor(strWindowTitle);
  if (!anchor) {
    prompts.MessageBox(NO_HELP_MESSAGE, EIcon::None);
    return;
  }
  CSettings settings = AppSettings();
  std::string strUrl = settings.GetString(
      "INTERNET", "URLhtml", DefaultManualUrl(QCoreApplication::applicationDirPath().toStdString()));
  std::string strBrowser = settings.GetString("INTERNET", "Browser", DEFAULT_BROWSER);
  // Address and anchor are joined with no separator, so the anchor must bring its own.
  std::vector<std::string> args = HelpCommandArgs(strBrowser, strUrl + *anchor);
  bool bStarted = false;
  // An empty command leaves bStarted false and is reported like a program that fails to start.
  if (!args.empty()) {
    QStringList qArgs;
    // Element 0 is the program, so the arguments begin at 1.
    for (size_t i = 1; i < args.size(); ++i) qArgs << QString::fromStdString(args[i]);
    bStarted = QProcess::startDetached(QString::fromStdString(args[0]), qArgs);
  }
  if (!bStarted)
    prompts.MessageBox(HelpNotStartedMessage(HelpCommandLine(strBrowser, strUrl + *anchor), strUrl), EIcon::Error);
}

void InstallHelpKey(QWidget* pWindow, const std::string& strWindowTitle) {
  auto* pShortcut = new QShortcut(QKeySequence(Qt::Key_F1), pWindow);
  pShortcut->setContext(Qt::WindowShortcut);
  // With pWindow as context the connection ends with the window, so the captured pointer is not
  // used after it; the title is captured by value.
  QObject::connect(pShortcut, &QShortcut::activated, pWindow,
                   [pWindow, strWindowTitle] { ShowHelpTopic(pWindow, strWindowTitle); });
}

}  // namespace tarve
