// The log: every result of the workbench is one time-stamped text line.
//
// A line is "[HH:MM:SS.mmm] " + text + "\r\n", built from one reading of the local time.
// The lines go to the installed sink: the workbench's appends them to the log view on the
// user-interface thread, the command line's prints them on stdout.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tarve {

// A formatted message holds at most this many characters; longer ones are cut.
constexpr size_t LOG_MAX_MESSAGE = 1023;

struct SLogTime {
  int iHour = 0, iMinute = 0, iSecond = 0;
  unsigned uMilliseconds = 0;
};

struct SLogEntry {
  std::string strPrefix;  // "[HH:MM:SS.mmm] "
  std::string strText;    // the message, without line end
  std::string Line() const { return strPrefix + strText + "\r\n"; }
};

using LogSink = std::function<void(const SLogEntry&)>;
using LogClock = std::function<SLogTime()>;

// printf-style (the system's printf); returns nonzero.
int LogMessage(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
// Plain text, percent signs untouched; an empty text logs the prefix alone. Returns nonzero.
int LogLine(const std::string& strText);

// Installs the sink (the previous one is returned). With no sink lines are dropped.
LogSink SetLogSink(LogSink sink);
// Replaces the clock (tests); an empty function restores the local time of day.
void SetLogClock(LogClock clock);

// "[%s.%03u] " with "%H:%M:%S".
std::string LogPrefix(const SLogTime& time);
SLogTime LocalLogTime();

// Captures every line logged while it lives (tests and tools that collect a block).
class CLogCapture {
 public:
  CLogCapture();
  ~CLogCapture();
  CLogCapture(const CLogCapture&) = delete;
  CLogCapture& operator=(const CLogCapture&) = delete;
  // The texts of the captured lines, without prefix.
  const std::vector<std::string>& Texts() const { return mTexts; }
  // The captured lines joined with "\n" after each, without prefix.
  std::string Joined() const;
  void Clear() { mTexts.clear(); }

 private:
  std::vector<std::string> mTexts;
  LogSink mPrevious;
};

}  // namespace tarve
