// F1 in a window: opens its Manual topic with the "Browser" command of TARVE.ini.
#pragma once

#include <QWidget>
#include <string>

#include "base/prompts.h"

namespace tarve {

// Looks the window title up in the help table; "There is no help for this topic" when it has
// none, otherwise starts the browser command (a program and its arguments, never a shell).
// A command that cannot be started is reported with the command and the manual's location
// (HelpNotStartedMessage); what the browser does once started is not verified.
void ShowHelpTopic(QWidget* pWindow, const std::string& strWindowTitle);
// The same, with the messages shown through the given prompts.
void ShowHelpTopic(CPrompts& prompts, const std::string& strWindowTitle);

// Makes F1 in the window (and its children) show the topic of the given title.
void InstallHelpKey(QWidget* pWindow, const std::string& strWindowTitle);

}  // namespace tarve
