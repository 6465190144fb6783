// The one rule for every number on the command line: a finite number, in its range, or a
// refusal that names the option and says the range in words ("--m must be a whole number
// from 2 to 999", "--delay must be a finite number, not inf").
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>

namespace tarve::cli {

// A finite number ("inf", "nan" and numbers beyond the range of a double are refused).
CLI::Option* FiniteNumber(CLI::Option* pOption);
// A finite number of at least dLow.
CLI::Option* NumberAtLeast(CLI::Option* pOption, double dLow);

// A whole number from uLow to uHigh, written in any notation of a number ("1e6" is
// 1000000); the option receives its decimal digits. Every 32-bit unsigned option has one,
// so that "-1" or "4294967296" is refused by name rather than wrapped or left unconverted.
CLI::Option* WholeNumber(CLI::Option* pOption, uint64_t uLow = 0, uint64_t uHigh = UINT32_MAX);

// The refusal texts, without the option's name (the usage error puts the name first).
std::string NotFiniteText(const std::string& strValue);
std::string RangeText(uint64_t uLow, uint64_t uHigh);

// The usage error as tarve-cli prints it: "--m must be ..." for a number refused by its rule,
// CLI11's own text otherwise, then the pointer to --help.
std::string UsageErrorText(const CLI::App* pApp, const CLI::Error& error);

}  // namespace tarve::cli
