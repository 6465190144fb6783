/*
 * Tells the user and the log how writing a file ended, and wraps a C file whose errors are
 * gathered until it is closed. A failed open is reported by the constructor, later failures by
 * Close through ReportFileWrite.
 */
#include "base/table_file.h"

#include <utility>

#include "base/log.h"

namespace tarve {

void ReportFileError(CPrompts& prompts, const std::string& strPath) {
  prompts.MessageBox("File error", EIcon::Error);
  LogMessage("  File error: %s", strPath.c_str());
}

void ReportFileWritten(CPrompts& prompts, const std::string& strPath, EWritten eWritten) {
  if (eWritten == EWritten::Nothing) return;
  LogMessage(eWritten == EWritten::FileNameBlank ? "  The filename is: %s " : "  The filename is: %s",
             strPath.c_str());
  prompts.MessageBox("The filename is: " + strPath, EIcon::Information);
}

bool ReportFileWrite(CPrompts& prompts, const std::string& strPath, bool bWritten, EWritten eWritten) {
  if (bWritten)
    ReportFileWritten(prompts, strPath, eWritten);
  else
    ReportFileError(prompts, strPath);
  return bWritten;
}

// The path member is declared before the file pointer, so it is already set when fopen uses it.
CTableFile::CTableFile(CPrompts& prompts, std::string strPath)
    : mPrompts(prompts), mstrPath(std::move(strPath)), mpFile(std::fopen(mstrPath.c_str(), "w")),
      mbWritten(mpFile != nullptr) {
  if (!mpFile) ReportFileError(mPrompts, mstrPath);
}

CTableFile::~CTableFile() {
  if (mpFile) std::fclose(mpFile);
}

void CTableFile::Write(std::string_view strText) {
  // Once false, the flag stays false, so a later good write cannot hide a gap.
  if (mpFile && mbWritten) mbWritten = std::fwrite(strText.data(), 1, strText.size(), mpFile) == strText.size();
}

void CTableFile::Flush() {
  if (mpFile) std::fflush(mpFile);
}

bool CTableFile::Close(EWritten eWritten) {
  if (!mpFile) return false;
  // Closing writes out what is still buffered, so a full disk may show up first here.
  const bool bClosed = std::fclose(mpFile) == 0;
  // Keeps the destructor from closing the file again.
  mpFile = nullptr;
  // A table cut short by a write error is reported like a file that did not open.
  return ReportFileWrite(mPrompts, mstrPath, mbWritten && bClosed, eWritten);
}

}  // namespace tarve
