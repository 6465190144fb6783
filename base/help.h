// Manual topics: which window opens which anchor of Manual.htm, and the browser command.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tarve {

// The anchor ("Manual.htm#NetPar") of a window title, searched in the table's order;
// nullopt for a window without help.
std::optional<std::string> HelpAnchor(const std::string& strWindowTitle);

// The command line made from the "Browser" template: its "%s" replaced by the address
// (a template without "%s" is run as it stands).
std::string HelpCommandLine(const std::string& strBrowserTemplate, const std::string& strAddress);

// The program and arguments to start for an address: the template is split into words first
// and "%s" is replaced inside the words, so an address never adds or splits arguments.
std::vector<std::string> HelpCommandArgs(const std::string& strBrowserTemplate, const std::string& strAddress);

// Splits a command line into program and arguments as a shell would split words (blanks
// separate, double and single quotes group, a backslash escapes the next character), without
// running any shell: no variables, globs or other commands.
std::vector<std::string> SplitCommandLine(const std::string& strCommandLine);

constexpr const char* NO_HELP_MESSAGE = "There is no help for this topic";

// The manual's location for a reader: "URLhtml" followed by "Manual.htm", as a local path
// when the address is a file URL ("file:///opt/t/" gives "/opt/t/Manual.htm").
std::string ManualLocation(const std::string& strUrlHtml);

// Shown when the browser command cannot be started: "The help browser could not be
// started:", the command line, and "The manual is " with the manual's location.
std::string HelpNotStartedMessage(const std::string& strCommandLine, const std::string& strUrlHtml);

}  // namespace tarve
