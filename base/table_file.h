// The files a tool writes and then names to the user. Every tool tells the outcome the same
// way: a file written whole is named in the log ("  The filename is: <path>") and then in an
// information box ("The filename is: <path>"); a file that did not open, or whose writing or
// closing failed, is a "File error" box (error icon) and then "  File error: <path>" in the log.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "base/prompts.h"

namespace tarve {

// What follows a sound write.
enum class EWritten {
  FileName,       // the log line, then the box
  FileNameBlank,  // the same, with a blank after the path in the log line
  Nothing,        // the tool confirms in its own words, or not at all
};

void ReportFileError(CPrompts& prompts, const std::string& strPath);
void ReportFileWritten(CPrompts& prompts, const std::string& strPath, EWritten eWritten = EWritten::FileName);

// The outcome of a file written in one go (a number file, an envelope points file): the file
// error when bWritten is false, otherwise what eWritten says. Returns bWritten.
bool ReportFileWrite(CPrompts& prompts, const std::string& strPath, bool bWritten,
                     EWritten eWritten = EWritten::FileName);

// A text file written piece by piece. The constructor opens it for writing and reports a file
// that does not open at once; the writes after a failed one are skipped; Close reports the
// whole outcome. A file left open is closed, without a report, when the object ends.
class CTableFile {
 public:
  CTableFile(CPrompts& prompts, std::string strPath);
  ~CTableFile();
  CTableFile(const CTableFile&) = delete;
  CTableFile& operator=(const CTableFile&) = delete;

  bool IsOpen() const { return mpFile != nullptr; }
  const std::string& Path() const { return mstrPath; }
  void Write(std::string_view strText);
  // Hands what was written so far to the system, so that a long table grows while it is made.
  void Flush();
  // Closes the file. True when it opened and every write and the close succeeded; false after
  // the file error (reported once: a file that did not open was reported when it was opened).
  bool Close(EWritten eWritten = EWritten::FileName);

 private:
  CPrompts& mPrompts;
  std::string mstrPath;
  std::FILE* mpFile = nullptr;
  bool mbWritten = false;
};

}  // namespace tarve
