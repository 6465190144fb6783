#include "cli/option_rules.h"

#include <cmath>
#include <cstdlib>

#include "base/format.h"

namespace tarve::cli {

namespace {

// What a refusal says the user typed: the value itself, cut when it is very long.
std::string Typed(const std::string& strValue) {
  constexpr size_t MAX_SHOWN = 40;
  return strValue.size() <= MAX_SHOWN ? strValue : strValue.substr(0, MAX_SHOWN) + "...";
}

// The whole text as a number; false when it holds anything else. Overflow reads as an
// infinity, as the option's own conversion would make it.
bool ParseNumber(const std::string& strValue, double& dValue) {
  if (strValue.empty()) return false;
  char* pszEnd = nullptr;
  dValue = std::strtod(strValue.c_str(), &pszEnd);
  return pszEnd == strValue.c_str() + strValue.size();
}

std::string NumberText(double dLow) { return Format("%.15g", dLow); }

}  // namespace

std::string NotFiniteText(const std::string& strValue) { return "must be a finite number, not " + Typed(strValue); }

std::string RangeText(uint64_t uLow, uint64_t uHigh) {
  return Format("must be a whole number from %llu to %llu", static_cast<unsigned long long>(uLow),
                static_cast<unsigned long long>(uHigh));
}

CLI::Option* FiniteNumber(CLI::Option* pOption) {
  return pOption->check(CLI::Validator(
      [](std::string& strValue) -> std::string {
        double dValue = 0.0;
        if (!ParseNumber(strValue, dValue) || !std::isfinite(dValue)) return NotFiniteText(strValue);
        return {};
      },
      ""));
}

CLI::Option* NumberAtLeast(CLI::Option* pOption, double dLow) {
  return pOption->check(CLI::Validator(
      [dLow](std::string& strValue) -> std::string {
        double dValue = 0.0;
        if (!ParseNumber(strValue, dValue) || !std::isfinite(dValue) || dValue < dLow)
          return "must be a finite number of at least " + NumberText(dLow) + ", not " + Typed(strValue);
        return {};
      },
      ""));
}

CLI::Option* WholeNumber(CLI::Option* pOption, uint64_t uLow, uint64_t uHigh) {
  // A transform: the option converts the digits the rule writes back.
  return pOption->transform(CLI::Validator(
      [uLow, uHigh](std::string& strValue) -> std::string {
        double dValue = 0.0;
        if (!ParseNumber(strValue, dValue) || !std::isfinite(dValue) || dValue != std::floor(dValue) ||
            dValue < static_cast<double>(uLow) || dValue > static_cast<double>(uHigh))
          return RangeText(uLow, uHigh) + ", not " + Typed(strValue);
        // The option converts decimal digits only: "1e6" and "0x10" reach it as such.
        strValue = Format("%.0f", dValue + 0.0);  // "-0" as "0"
        return {};
      },
      ""));
}

std::string UsageErrorText(const CLI::App* pApp, const CLI::Error& error) {
  std::string strText = error.what();
  // A rule's refusal reads as one sentence, "--m must be ...", not "--m: must be ...".
  if (dynamic_cast<const CLI::ValidationError*>(&error)) {
    const size_t uColon = strText.find(": must be ");
    if (uColon != std::string::npos && strText.find(' ') > uColon) strText.erase(uColon, 1);
  }
  strText += "\n";
  if (pApp->get_help_ptr()) strText += "Run with " + pApp->get_help_ptr()->get_name() + " for more information.\n";
  return strText;
}

}  // namespace tarve::cli
