/*
 * Checks the text of log lines: time prefix, message and CR LF. The fixture replaces the log's
 * clock and sink, so LogLine and LogMessage run with a fixed time and their lines land in mLines.
 * Both replacements are shared by the whole log and are undone after each test.
 */
#include "base/log.h"

#include <gtest/gtest.h>

#include <thread>

namespace tarve {
namespace {

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLogClock([this] { return mTime; });
    mPrevious = SetLogSink([this](const SLogEntry& entry) { mLines.push_back(entry.Line()); });
  }
  void TearDown() override {
    // The sink and the clock hold this fixture's address, so both have to go before it is
    // destroyed.
    SetLogSink(mPrevious);
    SetLogClock({});
  }
  SLogTime mTime{9, 0, 0, 7};
  std::vector<std::string> mLines;
  LogSink mPrevious;
};

TEST_F(LogTest, LinesCarryThePrefixAndCrLf) {
  LogLine("Traffic load...");
  LogLine("");
  // LogLine does not read its text as a format, so the percent sign stays.
  LogLine("100% sure");
  LogMessage("  Frames = %u Frames/s= %u Period = %-6.4f", 3u, 25u, 0.04);
  mTime = {23, 59, 59, 999};
  LogMessage("%d%%", 5);
  mTime = {0, 0, 0, 0};
  LogLine("midnight");
  ASSERT_EQ(mLines.size(), 6u);
  EXPECT_EQ(mLines[0], "[09:00:00.007] Traffic load...\r\n");
  EXPECT_EQ(mLines[1], "[09:00:00.007] \r\n");
  EXPECT_EQ(mLines[2], "[09:00:00.007] 100% sure\r\n");
  EXPECT_EQ(mLines[3], "[09:00:00.007]   Frames = 3 Frames/s= 25 Period = 0.0400\r\n");
  EXPECT_EQ(mLines[4], "[23:59:59.999] 5%\r\n");
  EXPECT_EQ(mLines[5], "[00:00:00.000] midnight\r\n");
}

TEST_F(LogTest, LongMessagesAreCutAt1023Characters) {
  std::string longText(2000, 'x');
  LogMessage("%s", longText.c_str());
  LogLine(longText);  // plain text is not a formatted message
  ASSERT_EQ(mLines.size(), 2u);
  // The prefix takes 15 characters and CR LF two, so the cut line has 1040; the limit counts the
  // message alone.
  EXPECT_EQ(mLines[0].size(), 15u + 1023u + 2u);
  EXPECT_EQ(mLines[1].size(), 15u + 2000u + 2u);
}

TEST_F(LogTest, WholeLinesFromManyThreads) {
  std::mutex mutex;
  std::vector<std::string> lines;
  // The fixture's sink appends without a lock, so this test installs one that takes a mutex.
  SetLogSink([&](const SLogEntry& entry) {
    std::lock_guard lock(mutex);
    lines.push_back(entry.strText);
  });
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 200; ++i) LogMessage("thread %d line %d", t, i);
    });
  // All threads must have ended before lines is read without the mutex.
  for (auto& thread : threads) thread.join();
  ASSERT_EQ(lines.size(), 800u);
  // Searching backwards from position 0 can match only at the start.
  for (const auto& line : lines) EXPECT_EQ(line.rfind("thread ", 0), 0u);
}

TEST(LogPrefix, LocalTimeIsWellFormed) {
  std::string prefix = LogPrefix(LocalLogTime());
  ASSERT_EQ(prefix.size(), 15u);
  EXPECT_EQ(prefix[0], '[');
  EXPECT_EQ(prefix[9], '.');
  EXPECT_EQ(prefix.substr(13), "] ");
}

}  // namespace
}  // namespace tarve
