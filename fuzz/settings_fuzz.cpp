// TARVE.ini: whatever the file holds, writing one key keeps every other key's value (the
// keys of the system's table and those the file itself names, in the sections it names),
// and the key written reads back as written.
//
// Input: byte 0 picks the key of the table, byte 1 the length of the value (up to 31), the
// value's bytes follow (made printable, no quote or blank at its ends, so that it reads
// back unchanged), and the rest is the file.
#include <cctype>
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

std::string Trimmed(const std::string& str) {
  const size_t uBegin = str.find_first_not_of(" \t\r");
  if (uBegin == std::string::npos) return {};
  return str.substr(uBegin, str.find_last_not_of(" \t\r") - uBegin + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
  if (uSize < 2) return 0;
  const std::vector<SSettingKey>& keys = SettingKeys();
  const SSettingKey& written = keys[pData[0] % keys.size()];
  const size_t uValueSize = std::min<size_t>(pData[1] % 32, uSize - 2);
  std::string strValue(reinterpret_cast<const char*>(pData + 2), uValueSize);
  for (char& c : strValue)
    if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7e || c == '"' || c == '\'') c = '_';
  const std::string strText(reinterpret_cast<const char*>(pData + 2 + uValueSize), uSize - 2 - uValueSize);
  const std::string strPath = WriteScratchFile("TARVE.ini", strText);
  const std::string strStory = "writing [" + std::string(written.pszSection) + "] " + written.pszKey + "=" +
                               strValue + " into " + Quoted(strText, 400);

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

  CSettings settings(strPath);
  const std::string strAbsent = "\x01" "absent";
  std::vector<std::string> before;
  for (const auto& [strSection, strKey] : watched) before.push_back(settings.GetString(strSection, strKey, strAbsent));

  FUZZ_CHECK(settings.WriteString(written.pszSection, written.pszKey, strValue), strStory);
  FUZZ_CHECK(settings.GetString(written.pszSection, written.pszKey, strAbsent) == strValue, strStory);
  for (size_t i = 0; i < watched.size(); ++i) {
    const auto& [strSection, strKey] = watched[i];
    if (SameName(strSection, written.pszSection) && SameName(strKey, written.pszKey)) continue;
    FUZZ_CHECK(settings.GetString(strSection, strKey, strAbsent) == before[i],
               "[" + strSection + "] " + strKey + " changed, " + strStory);
  }
  return 0;
}
