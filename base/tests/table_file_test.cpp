/*
 * Checks how CTableFile writes a table to disk and how its outcome reaches the user through the
 * log and a message box. The fixture records both, so a test opens a file, writes, closes, and
 * compares the bytes, the log lines and the prompts. An open that fails is reported at once,
 * whereas a write that fails is reported at the close. The last test calls ReportFileWrite
 * directly, with prompts that also log, to fix the order of box and log line.
 */
#include "base/table_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/log.h"

namespace tarve {
namespace {

using Lines = std::vector<std::string>;

// A fresh file name in the temporary folder, removed at the end.
class TableFileTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The error_code overload keeps a failed removal from throwing out of the teardown.
    std::error_code ec;
    std::filesystem::remove(mstrPath, ec);
  }
  std::string Contents() const {
    std::ifstream in(mstrPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Kinds, icons and texts of the prompts, in order.
  Lines Prompts() const {
    Lines lines;
    for (const SPromptRecord& record : mPrompts.Records())
      lines.push_back(std::string(IconName(record.eIcon)) + ": " + record.strText);
    return lines;
  }
  // The process id keeps test programs running side by side apart. The tests within one program
  // share the name and rely on TearDown.
  const std::string mstrPath = (std::filesystem::temp_directory_path() /
                                ("tarve_table_file_" + std::to_string(getpid()) + ".txt"))
                                   .string();
  CRecordingPrompts mPrompts;
  CLogCapture mLog;
};

TEST_F(TableFileTest, AWrittenTableIsNamedInTheLogThenInABox) {
  struct SCase {
    EWritten eWritten;
    Lines log, prompts;
  };
  const std::string strPath = mstrPath;
  // FileNameBlank adds a trailing blank to the log line but not to the box.
  const SCase cases[] = {
      {EWritten::FileName, {"  The filename is: " + strPath}, {"information: The filename is: " + strPath}},
      {EWritten::FileNameBlank, {"  The filename is: " + strPath + " "}, {"information: The filename is: " + strPath}},
      {EWritten::Nothing, {}, {}},
  };
  for (const SCase& c : cases) {
    mPrompts.Clear();
    mLog.Clear();
    // The same path is opened again in each round. The check after Flush expects "a b\n" alone, so
    // opening must empty the file of the round before.
    CTableFile file(mPrompts, mstrPath);
    ASSERT_TRUE(file.IsOpen());
    file.Write("a b\n");
    file.Flush();
    EXPECT_EQ(Contents(), "a b\n");  // on disk before the close
    file.Write("");
    file.Write("1 2\n");
    // A successful table is not announced before Close.
    EXPECT_TRUE(mLog.Texts().empty());
    EXPECT_TRUE(file.Close(c.eWritten));
    EXPECT_EQ(Contents(), "a b\n1 2\n");
    EXPECT_EQ(mLog.Texts(), c.log);
    EXPECT_EQ(Prompts(), c.prompts);
  }
}

TEST_F(TableFileTest, AFileThatDoesNotOpenIsReportedOnceAtTheOpen) {
  const std::string strPath = "/nonexistent-folder/x.txt";
  CTableFile file(mPrompts, strPath);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(Prompts(), Lines{"error: File error"});
  EXPECT_EQ(mLog.Texts(), Lines{"  File error: /nonexistent-folder/x.txt"});
  // Writing to a file that did not open does nothing, and Close returns false without a second
  // report.
  file.Write("lost\n");
  EXPECT_FALSE(file.Close());
  EXPECT_EQ(Prompts(), Lines{"error: File error"});
  EXPECT_EQ(mLog.Texts(), Lines{"  File error: /nonexistent-folder/x.txt"});
}

// /dev/full opens but takes no byte: the table cut short is a file error, not a file name.
TEST_F(TableFileTest, AFailedWriteIsAFileErrorAtTheClose) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  CTableFile file(mPrompts, "/dev/full");
  ASSERT_TRUE(file.IsOpen());
  // These 65536 bytes exceed a usual stream buffer, so the device may refuse them before the
  // close. The report still has to wait for Close.
  file.Write(std::string(1 << 16, 'x'));
  file.Write("more\n");
  EXPECT_TRUE(mPrompts.Records().empty());
  EXPECT_FALSE(file.Close());
  EXPECT_EQ(Prompts(), Lines{"error: File error"});
  EXPECT_EQ(mLog.Texts(), Lines{"  File error: /dev/full"});
  EXPECT_FALSE(file.Close());  // closed once
  EXPECT_EQ(mLog.Texts().size(), 1u);
}

TEST_F(TableFileTest, AFileLeftOpenIsClosedWithoutAReport) {
  {
    // The inner block ends the object's life before the file is read back, so the destructor must
    // have put the text on disk.
    CTableFile file(mPrompts, mstrPath);
    file.Write("kept\n");
  }
  EXPECT_EQ(Contents(), "kept\n");
  EXPECT_TRUE(mPrompts.Records().empty());
  EXPECT_TRUE(mLog.Texts().empty());
}

// Logs each message box where it is shown, so that the log tells the order of both.
class COrderPrompts : public CRecordingPrompts {
 public:
  void MessageBox(const std::string& strText, EIcon eIcon) override {
    // Logged before the base class records the box, so the captured log holds boxes and log lines
    // in one sequence.
    LogLine(std::string("[") + IconName(eIcon) + " box] " + strText);
    CRecordingPrompts::MessageBox(strText, eIcon);
  }
};

TEST(ReportFileWrite, TheErrorBoxComesBeforeItsLogLineAndTheNameAfter) {
  COrderPrompts prompts;
  CLogCapture log;
  // The result repeats the success flag passed in, whatever is reported.
  EXPECT_FALSE(ReportFileWrite(prompts, "out.bfr", false));
  EXPECT_TRUE(ReportFileWrite(prompts, "out.bfr", true));
  EXPECT_TRUE(ReportFileWrite(prompts, "out.obn", true, EWritten::FileNameBlank));
  EXPECT_TRUE(ReportFileWrite(prompts, "out.PLE", true, EWritten::Nothing));
  // Four calls give six lines, because EWritten::Nothing adds none.
  EXPECT_EQ(log.Texts(), (Lines{"[error box] File error", "  File error: out.bfr", "  The filename is: out.bfr",
                                "[information box] The filename is: out.bfr", "  The filename is: out.obn ",
                                "[information box] The filename is: out.obn"}));
}

}  // namespace
}  // namespace tarve
