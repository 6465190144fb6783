// The layout of tarve-cli's --help: CLI11's sections, with every description wrapped at word
// boundaries so that no line is wider than HELP_COLUMNS.
#pragma once

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

namespace tarve::cli {

constexpr size_t HELP_COLUMNS = 100;

// Wraps each line of strText at blanks so that it fits uWidth columns after uIndent blanks;
// the first line starts at uFirst (the text before it is the caller's). A word longer than the
// room keeps its own line. Ends with a line feed.
std::string WrapText(const std::string& strText, size_t uFirst, size_t uIndent, size_t uWidth);

class CHelpFormatter : public CLI::Formatter {
 public:
  std::string make_subcommand(const CLI::App* pSub) const override;
  std::string make_option(const CLI::Option* pOption, bool bPositional) const override;
  std::string make_description(const CLI::App* pApp) const override;
  std::string make_footer(const CLI::App* pApp) const override;

 private:
  std::string Entry(const std::string& strName, const std::string& strDescription) const;
};

// Installs the formatter on the app (before its subcommands are added: they inherit it).
inline void UseHelpFormatter(CLI::App& app) { app.formatter(std::make_shared<CHelpFormatter>()); }

}  // namespace tarve::cli
