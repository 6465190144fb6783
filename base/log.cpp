#include "base/log.h"

#include <chrono>
#include <cstdarg>
#include <ctime>
#include <mutex>

#include "base/format.h"

namespace tarve {
namespace {

// The sink and the clock are process-wide: one log per run. They are swapped under a lock
// and copied out before a call, so a sink that blocks (the workbench waits for the view)
// never holds the lock.
std::mutex gMutex;
LogSink gSink;
LogClock gClock;

int Append(std::string strText) {
  LogSink sink;
  LogClock clock;
  {
    std::lock_guard lock(gMutex);
    sink = gSink;
    clock = gClock;
  }
  SLogEntry entry{LogPrefix(clock ? clock() : LocalLogTime()), std::move(strText)};
  if (sink) sink(entry);
  return 1;
}

}  // namespace

SLogTime LocalLogTime() {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&t, &local);
  return SLogTime{local.tm_hour, local.tm_min, local.tm_sec, static_cast<unsigned>(ms < 0 ? ms + 1000 : ms)};
}

std::string LogPrefix(const SLogTime& time) {
  std::string strClock = Format("%02d:%02d:%02d", time.iHour, time.iMinute, time.iSecond);
  return Format("[%s.%03u] ", strClock.c_str(), time.uMilliseconds);
}

int LogMessage(const char* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  std::string strText = FormatV(pszFormat, args);
  va_end(args);
  if (strText.size() > LOG_MAX_MESSAGE) strText.resize(LOG_MAX_MESSAGE);
  return Append(std::move(strText));
}

int LogLine(const std::string& strText) { return Append(strText); }

LogSink SetLogSink(LogSink sink) {
  std::lock_guard lock(gMutex);
  std::swap(gSink, sink);
  return sink;
}

void SetLogClock(LogClock clock) {
  std::lock_guard lock(gMutex);
  gClock = std::move(clock);
}

CLogCapture::CLogCapture() {
  mPrevious = SetLogSink([this](const SLogEntry& entry) { mTexts.push_back(entry.strText); });
}

CLogCapture::~CLogCapture() { SetLogSink(std::move(mPrevious)); }

std::string CLogCapture::Joined() const {
  std::string strOut;
  for (const auto& str : mTexts) strOut += str + "\n";
  return strOut;
}

}  // namespace tarve
