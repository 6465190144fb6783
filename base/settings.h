// TARVE.ini: the private settings file beside the executable.
//
// Private-profile semantics: "[section]" headings and "key=value" lines; section and key
// names are compared without regard to case; values are taken as written (blanks around
// them dropped, surrounding quotes dropped on reading); a missing file or key gives the
// default; every write rewrites the file, keeping the other entries, comments and unknown
// lines, and creates the file if needed. Garbage lines are kept and otherwise ignored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarve {

// The largest settings file that is read; a larger one, or one that is not a regular file,
// is refused: it reads as if it held no entry and is never written over.
constexpr uintmax_t MAX_SETTINGS_BYTES = 1048576;

class CSettings {
 public:
  explicit CSettings(std::string strPath);

  const std::string& Path() const { return mstrPath; }

  // Why the file is refused, in words ("it is a directory", "it is not a regular file", "the
  // file is larger than 1048576 bytes", "the file cannot be read (...)"); empty when it can
  // be used or does not exist (the defaults then apply).
  std::string Problem() const;

  std::string GetString(const std::string& strSection, const std::string& strKey,
                        const std::string& strDefault) const;
  // The leading integer of the value (LeadingInteger), or the default when the key is absent.
  int32_t GetInt(const std::string& strSection, const std::string& strKey, int32_t iDefault) const;
  // Returns false when the file cannot be written (the value is then lost).
  bool WriteString(const std::string& strSection, const std::string& strKey, const std::string& strValue);
  bool WriteInt(const std::string& strSection, const std::string& strKey, int64_t iValue);

  // The default of a known key (the table below); empty text for an unknown key.
  static std::string DefaultOf(const std::string& strSection, const std::string& strKey);

 private:
  std::vector<std::string> ReadLines() const;
  std::string mstrPath;
};

// Every section and key the system keeps, with its default.
struct SSettingKey {
  const char* pszSection;
  const char* pszKey;
  const char* pszDefault;
};
const std::vector<SSettingKey>& SettingKeys();

// Defaults of the "INTERNET" keys.
constexpr const char* DEFAULT_BROWSER = "xdg-open \"%s\"";
// The file URL (ending in a slash) of the folder that holds Manual.htm, given the folder of
// the executable: the Manual installed beside it, or the source tree's docs/ in a build tree.
std::string DefaultManualUrl(const std::string& strExeFolder);

// The run's settings file, formed once at start-up from the executable's path: the one
// process-wide setting of the program (every window reads its section from it).
void SetAppSettingsPath(const std::string& strPath);
CSettings AppSettings();

// "TARVE.ini" in the folder of the given executable path.
std::string SettingsPathForExecutable(const std::string& strExePath);

}  // namespace tarve
