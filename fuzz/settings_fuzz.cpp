// TARVE.ini: whatever the file holds, writing one key keeps every other key's value (the
// keys of the system's table and those the file itself names, in the sections it names),
// the key written reads back as written, and every other line of the file is kept in its
// order: the file after the write is the file before (its lines, carriage returns at their
// ends not counted, as the reader does not count them) with the key's line replaced, or
// its entry added to its section, or the section and the entry added at the end.
//
// Input: byte 0 picks the key (of the table below 0xc0, else a section and a key the file
// names), byte 1 the length of the value (up to 31), the value's bytes follow (made
// printable, no quote or blank at its ends, so that it reads back unchanged), and the rest
// is the file.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/settings.h"
#include "fuzz/fuzz_support.h"

using namespace tarve;
using namespace tarve::fuzz;

namespace {

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string FileText(const std::string& strPath) {
  std::ifstream in(strPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> LinesWithoutCr(const std::string& strText) {
  std::vector<std::string> lines = PlainLines(strText);
  for (std::string& strLine : lines)
    while (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
  return lines;
}

std::string Trimmed(const std::string& str) {
  const size_t uBegin = str.find_first_not_of(" \t\r");
  if (uBegin == std::string::npos) return {};
  return str.substr(uBegin, str.find_last_not_of(" \t\r") - uBegin + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
  if (uSize < 2) return 0;
  const std::vector<SSettingKey>& keys = SettingKeys();
  const SSettingKey& tableKey = keys[pData[0] % keys.size()];
  const size_t uValueSize = std::min<size_t>(pData[1] % 32, uSize - 2);
  std::string strValue(reinterpret_cast<const char*>(pData + 2), uValueSize);
  for (char& c : strValue)
    if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7e || c == '"' || c == '\'') c = '_';
  const std::string strText(reinterpret_cast<const char*>(pData + 2 + uValueSize), uSize - 2 - uValueSize);
  const std::string strPath = WriteScratchFile("TARVE.ini", strText);

  // Every key to watch: the table's, and each "name=" of the file under each section it names.
  std::vector<std::pair<std::string, std::string>> watched;
  for (const SSettingKey& key : keys) watched.emplace_back(key.pszSection, key.pszKey);
  std::vector<std::string> sections, names;
  for (const std::string& strLine : PlainLines(strText)) {
    const std::string strTrimmed = Trimmed(strLine);
    if (strTrimmed.size() >= 2 && strTrimmed[0] == '[' && strTrimmed.find(']') != std::string::npos) {
      if (sections.size() < 6) sections.push_back(Trimmed(strTrimmed.substr(1, strTrimmed.find(']') - 1)));
    } else if (strTrimmed.find('=') != std::string::npos && names.size() < 6) {
      names.push_back(Trimmed(strTrimmed.substr(0, strTrimmed.find('='))));
    }
  }
  for (const std::string& strSection : sections)
    for (const std::string& strName : names) watched.emplace_back(strSection, strName);

  // The key written. A name of the file is usable when it reads as itself: not empty, no
  // line end, no "]" in a section (its heading would end there) nor "=" in a key.
  std::string strWrittenSection = tableKey.pszSection, strWrittenKey = tableKey.pszKey;
  if (pData[0] >= 0xc0 && !sections.empty() && !names.empty()) {
    const std::string& strSection = sections[pData[0] % sections.size()];
    const std::string& strName = names[(pData[0] >> 3) % names.size()];
    auto Usable = [](const std::string& str, char cStop) {
      return !str.empty() && str.find_first_of(std::string("\r\n[;#") + cStop) == std::string::npos;
    };
    if (Usable(strSection, ']') && Usable(strName, '=')) {
      strWrittenSection = strSection;
      strWrittenKey = strName;
    }
  }
  const std::string strStory =
      "writing [" + strWrittenSection + "] " + strWrittenKey + "=" + strValue + " into " + Quoted(strText, 400);

  CSettings settings(strPath);
  const std::string strAbsent = "\x01" "absent";
  std::vector<std::string> before;
  for (const auto& [strSection, strKey] : watched) before.push_back(settings.GetString(strSection, strKey, strAbsent));

  FUZZ_CHECK(settings.WriteString(strWrittenSection, strWrittenKey, strValue), strStory);
  FUZZ_CHECK(settings.GetString(strWrittenSection, strWrittenKey, strAbsent) == strValue, strStory);
  for (size_t i = 0; i < watched.size(); ++i) {
    const auto& [strSection, strKey] = watched[i];
    if (SameName(strSection, strWrittenSection) && SameName(strKey, strWrittenKey)) continue;
    FUZZ_CHECK(settings.GetString(strSection, strKey, strAbsent) == before[i],
               "[" + strSection + "] " + strKey + " changed, " + strStory);
  }

  // The lines: all kept but one replaced, one inserted, or two appended.
  const std::vector<std::string> linesBefore = LinesWithoutCr(strText);
  const std::vector<std::string> linesAfter = LinesWithoutCr(FileText(strPath));
  FUZZ_CHECK(linesAfter.size() >= linesBefore.size() && linesAfter.size() <= linesBefore.size() + 2, strStory);
  size_t uSame = 0;  // the common beginning
  while (uSame < linesBefore.size() && linesBefore[uSame] == linesAfter[uSame]) ++uSame;
  const size_t uAdded = linesAfter.size() - linesBefore.size();
  if (uAdded == 0 && uSame == linesAfter.size()) return 0;  // the line was the entry already
  const std::string& strEntry = linesAfter[uSame + (uAdded == 2 ? 1 : 0)];
  FUZZ_CHECK(SameName(Trimmed(strEntry.substr(0, strEntry.find('='))), strWrittenKey) &&
                 strEntry.substr(strEntry.find('=') + 1) == strValue,
             "the entry written is " + Quoted(strEntry) + ", " + strStory);
  if (uAdded == 2) {
    FUZZ_CHECK(uSame == linesBefore.size() && linesAfter[uSame] == "[" + strWrittenSection + "]", strStory);
  } else {
    const size_t uResume = uSame + (uAdded == 0 ? 1 : 0);  // where the lines before go on
    FUZZ_CHECK(std::equal(linesBefore.begin() + static_cast<std::ptrdiff_t>(uResume), linesBefore.end(),
                          linesAfter.begin() + static_cast<std::ptrdiff_t>(uSame + 1)),
               "a line after the entry changed, " + strStory);
  }
  return 0;
}
