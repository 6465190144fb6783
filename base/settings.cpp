/*
 * Reads and rewrites an INI-style settings file and keeps the table of its known keys. No contents
 * are cached: a lookup reads the file anew and scans its lines, and a write reads the lines,
 * changes or adds one entry and puts the whole file back. Both go through Problem first, so a
 * refused file gives no lines and is not rewritten. The path of the program's own file is
 * process-wide state behind a mutex, which covers the path and not the file's contents.
 */
#include "base/settings.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>

#include "base/file_problem.h"
#include "base/format.h"
#include "base/numbers.h"

namespace tarve {
namespace {

// Text made of blanks alone gives an empty string; '\n' is not in the set because ReadLines has
// already split on it.
std::string Trim(const std::string& str) {
  size_t uBegin = str.find_first_not_of(" \t\r");
  if (uBegin == std::string::npos) return {};
  size_t uEnd = str.find_last_not_of(" \t\r");
  return str.substr(uBegin, uEnd - uBegin + 1);
}

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The section name of a "[name]" line.
std::optional<std::string> SectionOf(const std::string& strLine) {
  std::string str = Trim(strLine);
  // A line that fails here, such as a lone "[", is treated by the callers as an ordinary line of
  // the current section.
  if (str.size() < 2 || str.front() != '[') return std::nullopt;
  size_t uClose = str.find(']');
  if (uClose == std::string::npos) return std::nullopt;
  // Text after the bracket is ignored: "[ Network ] x" gives "Network".
  return Trim(str.substr(1, uClose - 1));
}

// The key of a "key=value" line (comments ";" and lines without '=' have none).
std::optional<std::string> KeyOf(const std::string& strLine) {
  std::string str = Trim(strLine);
  if (str.empty() || str[0] == ';' || str[0] == '#') return std::nullopt;
  size_t uEq = str.find('=');
  if (uEq == std::string::npos) return std::nullopt;
  return Trim(str.substr(0, uEq));
}

// Needs a line that KeyOf accepted, so that an '=' is present. The first '=' splits, so further
// ones stay in the value: key="a=b" gives a=b.
std::string ValueOf(const std::string& strLine) {
  std::string str = Trim(strLine.substr(strLine.find('=') + 1));
  // One matching pair of quotes is removed, after trimming, so blanks inside the quotes survive.
  // The size test keeps a lone quote from counting as both ends.
  if (str.size() >= 2 && (str.front() == '"' || str.front() == '\'') && str.back() == str.front())
    str = str.substr(1, str.size() - 2);
  return str;
}

}  // namespace

CSettings::CSettings(std::string strPath) : mstrPath(std::move(strPath)) {}

std::string CSettings::Problem() const {
  std::error_code error;
  const auto status = std::filesystem::status(mstrPath, error);
  // Tested before the other types, because a missing file is no problem: reads give the defaults
  // and a write creates it.
  if (status.type() == std::filesystem::file_type::not_found) return {};
  if (status.type() == std::filesystem::file_type::directory) return "it is a directory";
  if (status.type() != std::filesystem::file_type::regular) {
    // A path whose folder cannot be searched has no type to tell; opening it says why.
    std::string strOpen = FileProblem(mstrPath);
    return strOpen.empty() || strOpen == "the file is empty" ? "it is not a regular file" : strOpen;
  }
  const auto uSize = std::filesystem::file_size(mstrPath, error);
  // A file of exactly 1048576 bytes still passes. If the size cannot be measured, the attempt to
  // open below decides.
  if (!error && uSize > MAX_SETTINGS_BYTES) return Format("the file is larger than %llu bytes", static_cast<unsigned long long>(MAX_SETTINGS_BYTES));
  std::string strOpen = FileProblem(mstrPath);
  // An empty file is usable: it holds no entries and may be written.
  return strOpen == "the file is empty" ? std::string() : strOpen;
}

std::vector<std::string> CSettings::ReadLines() const {
  std::vector<std::string> lines;
  if (!Problem().empty()) return lines;
  std::ifstream in(mstrPath, std::ios::binary);
  // The file may have grown since it was measured: no more than the limit is read.
  std::string strText;
  char acBlock[65536];
  // The last block is usually short, which makes read fail although it delivered bytes; gcount
  // keeps that tail. A file of 70000 bytes comes as 65536, then 4464, then nothing.
  while (in.read(acBlock, sizeof acBlock) || in.gcount() > 0) {
    strText.append(acBlock, static_cast<size_t>(in.gcount()));
    // No line has been split off yet, so the result is empty, not a truncated list.
    if (strText.size() > MAX_SETTINGS_BYTES) return lines;
  }
  size_t uBegin = 0;
  // A newline at the end of the file adds no empty last line: "a\nb\n" gives two lines, as does
  // "a\nb".
  while (uBegin < strText.size()) {
    size_t uEnd = strText.find('\n', uBegin);
    if (uEnd == std::string::npos) uEnd = strText.size();
    std::string strLine = strText.substr(uBegin, uEnd - uBegin);
    if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
    lines.push_back(std::move(strLine));
    uBegin = uEnd + 1;
  }
  return lines;
}

std::string CSettings::GetString(const std::string& strSection, const std::string& strKey,
                                 const std::string& strDefault) const {
  bool bInSection = false;
  for (const auto& strLine : ReadLines()) {
    if (auto section = SectionOf(strLine)) {
      // Set again at each heading, so a section that appears twice is searched in both places; the
      // first matching key wins.
      bInSection = SameName(*section, strSection);
      continue;
    }
    if (!bInSection) continue;
    auto key = KeyOf(strLine);
    if (key && SameName(*key, strKey)) return ValueOf(strLine);
  }
  return strDefault;
}

int32_t CSettings::GetInt(const std::string& strSection, const std::string& strKey, int32_t iDefault) const {
  // A marker passed as the default tells an absent key from one with an empty value, which still
  // goes to LeadingInteger.
  const std::string strMissing = "\x01";
  std::string strValue = GetString(strSection, strKey, strMissing);
  if (strValue == strMissing) return iDefault;
  return LeadingInteger(strValue.c_str());
}

bool CSettings::WriteString(const std::string& strSection, const std::string& strKey, const std::string& strValue) {
  // A refused file is left as it is: rewriting it from the entries read would lose its text.
  if (!Problem().empty()) return false;
  // The lines must be in memory before the file is opened for writing below, since opening
  // truncates it.
  std::vector<std::string> lines = ReadLines();
  std::string strEntry = strKey + "=" + strValue;
  std::optional<size_t> sectionLine;
  size_t uSectionEnd = 0;  // one past the last non-blank line of the section
  bool bInSection = false, bDone = false;
  for (size_t i = 0; i < lines.size() && !bDone; ++i) {
    if (auto section = SectionOf(lines[i])) {
      // The search ends with the first section of that name. An entry added there comes before any
      // in a later section of the same name, so GetString finds the new one.
      if (bInSection) break;
      bInSection = SameName(*section, strSection);
      if (bInSection) {
        sectionLine = i;
        uSectionEnd = i + 1;
      }
      continue;
    }
    if (!bInSection) continue;
    // Blank lines at the end of a section stay behind a new entry. With "[A]", "x=1", "", "[B]"
    // this ends at 2, so the entry goes in right after "x=1" and the blank line still separates
    // the sections.
    if (!Trim(lines[i]).empty()) uSectionEnd = i + 1;
    auto key = KeyOf(lines[i]);
    if (key && SameName(*key, strKey)) {
      // The key keeps the spelling it has in the file, even if the caller wrote it in another
      // case.
      lines[i] = *key + "=" + strValue;
      bDone = true;
    }
  }
  if (!bDone) {
    if (sectionLine) {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(uSectionEnd), strEntry);
    } else {
      lines.push_back("[" + strSection + "]");
      lines.push_back(strEntry);
    }
  }
  std::ofstream out(mstrPath, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  for (const auto& strLine : lines) out << strLine << '\n';
  // Flushing here brings out errors of writes that were still buffered, so that they reach the
  // result.
  return static_cast<bool>(out.flush());
}

bool CSettings::WriteInt(const std::string& strSection, const std::string& strKey, int64_t iValue) {
  return WriteString(strSection, strKey, std::to_string(iValue));
}

const std::vector<SSettingKey>& SettingKeys() {
  // Filled on the first call and shared afterwards. The entries point to string literals, which
  // live as long as the program.
  static const std::vector<SSettingKey> keys = [] {
    std::vector<SSettingKey> k;
    static const char* const kBW[] = {"BW1", "BW2", "BW3", "BW4", "BW5", "BW6", "BW7", "BW8", "BW9", "BW10"};
    static const char* const kMTU[] = {"MTU1", "MTU2", "MTU3", "MTU4", "MTU5", "MTU6", "MTU7", "MTU8", "MTU9", "MTU10"};
    for (const char* psz : kBW) k.push_back({"Network", psz, "0"});
    for (const char* psz : kMTU) k.push_back({"Network", psz, "0"});
    k.push_back({"Network", "M", "0"});
    k.push_back({"Network", "HOPS", "0"});
    k.push_back({"Network", "CTOT", "0.0"});
    k.push_back({"Network", "DTOT", "0.0"});
    k.push_back({"Network", "ETOT", "0.0"});
    // "R" and "D" occur again under "DiffServEq", so a key is known only together with its
    // section.
    for (const char* psz : {"SIGMA", "RHO", "PEAK", "R"}) k.push_back({"IntServEq", psz, "0"});
    k.push_back({"IntServEq", "D", "0.0"});
    k.push_back({"DiffServEq", "R", "0"});
    k.push_back({"DiffServEq", "B", "0"});
    k.push_back({"DiffServEq", "D", "0.0"});
    k.push_back({"INTERNET", "URLhtml", ""});  // depends on where the program lives: DefaultManualUrl
    k.push_back({"INTERNET", "Browser", DEFAULT_BROWSER});
    // A fixed seed for the network simulator's generators; absent, each run takes the clock.
    k.push_back({"NetSimulation", "Seed", ""});
    return k;
  }();
  return keys;
}

// An empty result does not tell an unknown key from a known one whose default is empty, such as
// "Seed".
std::string CSettings::DefaultOf(const std::string& strSection, const std::string& strKey) {
  for (const auto& key : SettingKeys())
    if (SameName(key.pszSection, strSection) && SameName(key.pszKey, strKey)) return key.pszDefault;
  return {};
}

std::string DefaultManualUrl(const std::string& strExeFolder) {
  // A relative folder is resolved against the current directory and ".." is removed by text alone:
  // "/opt/tarve/bin/.." becomes "/opt/tarve/". That form already ends in a slash, hence the test
  // before adding one.
  std::string strFolder = std::filesystem::absolute(strExeFolder).lexically_normal().string();
  if (strFolder.empty() || strFolder.back() != '/') strFolder += '/';
  return "file://" + strFolder;
}

namespace {
std::mutex gAppSettingsMutex;
// Until SetAppSettingsPath is called, this names a file in the current directory.
std::string gAppSettingsPath = "TARVE.ini";
}  // namespace

void SetAppSettingsPath(const std::string& strPath) {
  std::lock_guard lock(gAppSettingsMutex);
  gAppSettingsPath = strPath;
}

// The object returned holds its own copy of the path, so a later SetAppSettingsPath does not
// redirect it.
CSettings AppSettings() {
  std::lock_guard lock(gAppSettingsMutex);
  return CSettings(gAppSettingsPath);
}

std::string SettingsPathForExecutable(const std::string& strExePath) {
  // A bare program name has an empty parent path, which leaves the relative "TARVE.ini".
  return (std::filesystem::path(strExePath).parent_path() / "TARVE.ini").string();
}

}  // namespace tarve
