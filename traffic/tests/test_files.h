// Small files for the traffic tests, written into a fresh temporary folder per test.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tarve::test {

// Owns one folder from construction to destruction. Copying is deleted because two owners would
// both remove the same folder.
class TempDir {
 public:
  TempDir() {
    std::string strTemplate = (std::filesystem::temp_directory_path() / "tarve_traffic_XXXXXX").string();
    // mkdtemp fills in the X's inside strTemplate's own buffer, so the string holds the real path
    // afterwards. On failure mstrDir stays empty.
    mstrDir = mkdtemp(strTemplate.data()) ? strTemplate : std::string();
  }
  ~TempDir() {
    std::error_code ec;
    // An empty mstrDir means no folder was made. Removal errors go into ec, which nobody reads,
    // instead of being thrown from the destructor.
    if (!mstrDir.empty()) std::filesystem::remove_all(mstrDir, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string Path(const std::string& strName) const { return mstrDir + "/" + strName; }

 private:
  std::string mstrDir;
};

inline void WriteBytes(const std::string& strPath, const std::string& strContent) {
  std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
  out.write(strContent.data(), static_cast<std::streamsize>(strContent.size()));
}

inline std::string ReadBytes(const std::string& strPath) {
  std::ifstream in(strPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace tarve::test
