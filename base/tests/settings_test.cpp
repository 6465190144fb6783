/*
 * Exercises CSettings on real files in a temporary folder, and the free functions around it on
 * plain strings. The fixture gives each of its tests an empty folder and a path to a file that
 * does not exist yet. A test writes raw text when it needs some, reads and changes entries through
 * CSettings, then compares the bytes on disk or the stated problem. The settings object is built
 * after the text is written, since the tests expect it to see what the file held by then.
 */
#include "base/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tarve {
namespace {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name keeps the tests of one run in separate folders.
    mDir = std::filesystem::temp_directory_path() /
           ("tarve_settings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a run that ended before TearDown may have left, so that the missing-file test
    // really starts without a file.
    std::filesystem::remove_all(mDir);
    std::filesystem::create_directories(mDir);
    mPath = (mDir / "TARVE.ini").string();
  }
  void TearDown() override { std::filesystem::remove_all(mDir); }
  // Binary mode keeps "\r\n" as given. The temporary stream closes at the end of the statement, so
  // the text is complete for the next reader.
  void Write(const std::string& text) { std::ofstream(mPath, std::ios::binary) << text; }
  std::string Read() {
    std::ifstream in(mPath, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::filesystem::path mDir;
  std::string mPath;
};

TEST_F(SettingsTest, MissingFileGivesDefaultsAndFirstWriteCreatesIt) {
  CSettings settings(mPath);
  EXPECT_EQ(settings.GetInt("Network", "BW1", 0), 0);
  EXPECT_EQ(settings.GetString("Network", "CTOT", "0.0"), "0.0");
  ASSERT_TRUE(settings.WriteString("Network", "CTOT", "24000"));
  EXPECT_EQ(Read(), "[Network]\nCTOT=24000\n");
}

TEST_F(SettingsTest, NamesIgnoreCaseValuesAsWrittenAndGarbageKept) {
  Write("; my comment\r\n[network]\r\nbw1 = 10000000 \r\n   garbage line\r\nM=\"12000\"\r\n[INTERNET]\r\nBrowser=firefox \"%s\"\r\n");
  CSettings settings(mPath);
  // The blanks around "bw1 = 10000000 " belong neither to the name nor to the value.
  EXPECT_EQ(settings.GetInt("Network", "BW1", 0), 10000000);
  // Quotes around the whole value are dropped, while those inside the Browser value stay.
  EXPECT_EQ(settings.GetString("NETWORK", "m", ""), "12000");
  EXPECT_EQ(settings.GetInt("Network", "M", 0), 12000);
  EXPECT_EQ(settings.GetString("Internet", "BROWSER", ""), "firefox \"%s\"");
  EXPECT_EQ(settings.GetInt("Network", "HOPS", 3), 3);
  ASSERT_TRUE(settings.WriteInt("Network", "HOPS", 2));
  ASSERT_TRUE(settings.WriteInt("Network", "BW1", 20));
  ASSERT_TRUE(settings.WriteString("IntServEq", "D", "0.1"));
  // A write turns "\r\n" into "\n" and keeps the file's spelling of the name (bw1). A new entry
  // goes to the end of its section, a new section to the end of the file.
  EXPECT_EQ(Read(),
            "; my comment\n[network]\nbw1=20\n   garbage line\nM=\"12000\"\nHOPS=2\n[INTERNET]\nBrowser=firefox "
            "\"%s\"\n[IntServEq]\nD=0.1\n");
}

TEST_F(SettingsTest, UnwritableFileLosesTheValueQuietly) {
  CSettings settings((mDir / "missing-folder" / "TARVE.ini").string());
  EXPECT_FALSE(settings.WriteString("Network", "M", "1"));
  // The refused value is not kept in memory either.
  EXPECT_EQ(settings.GetString("Network", "M", "0"), "0");
}

TEST_F(SettingsTest, FilesTooLargeOrNotRegularAreRefusedAndKept) {
  const std::string strEntry = "[Network]\nM=12000\n";
  const std::string strFolder = (mDir / "folder").string();
  std::filesystem::create_directories(strFolder);
  const std::string strLarge = (mDir / "large.ini").string();
  // The entry takes 18 bytes and the filler the rest, one byte over the limit. Its valid start
  // shows that nothing of a refused file is used.
  std::ofstream(strLarge, std::ios::binary) << strEntry << std::string(MAX_SETTINGS_BYTES + 1 - strEntry.size(), ';');
  struct {
    std::string strPath;
    std::string strProblem;
  } cases[] = {
      {"/dev/zero", "it is not a regular file"},
      {strFolder, "it is a directory"},
      {strLarge, "the file is larger than 1048576 bytes"},
  };
  for (const auto& c : cases) {
    CSettings settings(c.strPath);
    EXPECT_EQ(settings.Problem(), c.strProblem) << c.strPath;
    EXPECT_EQ(settings.GetString("Network", "M", "0"), "0") << c.strPath;
    EXPECT_FALSE(settings.WriteString("Network", "M", "1")) << c.strPath;
  }
  // A write after a refused read would otherwise replace the large file with one entry.
  EXPECT_EQ(std::filesystem::file_size(strLarge), MAX_SETTINGS_BYTES + 1);
}

TEST_F(SettingsTest, FileOfTheLimitIsReadAndAbsentOrEmptyAreNoProblem) {
  EXPECT_EQ(CSettings(mPath).Problem(), "");  // absent: the defaults apply
  Write("");
  EXPECT_EQ(CSettings(mPath).Problem(), "");
  const std::string strEntry = "[Network]\nM=12000\n";
  // Exactly the limit, so the comparison with it must be strict.
  Write(strEntry + std::string(MAX_SETTINGS_BYTES - strEntry.size(), ';'));
  CSettings settings(mPath);
  EXPECT_EQ(settings.Problem(), "");
  EXPECT_EQ(settings.GetString("Network", "M", "0"), "12000");
}

TEST(SettingsKeys, TableAndPaths) {
  EXPECT_EQ(CSettings::DefaultOf("network", "dtot"), "0.0");
  EXPECT_EQ(CSettings::DefaultOf("INTERNET", "Browser"), "xdg-open \"%s\"");
  EXPECT_EQ(CSettings::DefaultOf("Network", "BW10"), "0");
  EXPECT_EQ(CSettings::DefaultOf("NetSimulation", "Seed"), "");
  // The sum is 36, and a key added to or dropped from the table must change it.
  EXPECT_EQ(SettingKeys().size(), 20u + 5u + 5u + 3u + 2u + 1u);
  EXPECT_EQ(SettingsPathForExecutable("/opt/a/tarve"), "/opt/a/TARVE.ini");
  EXPECT_EQ(DefaultManualUrl("/opt/a"), "file:///opt/a/");
}

}  // namespace
}  // namespace tarve
