// How window logic speaks to the user: message boxes, file choosers and the wait cursor.
// The workbench implements it with Qt dialogs, tests with CRecordingPrompts, tarve-cli with
// messages on stderr and file names taken from its command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tarve {

enum class EIcon { Error, Warning, Information, None };

const char* IconName(EIcon eIcon);  // "error", "warning", "information", "none"

class CPrompts {
 public:
  virtual ~CPrompts() = default;

  // A message box with an OK button.
  virtual void MessageBox(const std::string& strText, EIcon eIcon) = 0;
  // A question with Yes and No; true for Yes.
  virtual bool AskYesNo(const std::string& strText, EIcon eIcon) = 0;
  // A file to open. pszFilter uses the "Text|pattern;pattern|...||" filter strings of the
  // windows (ConvertFilter turns them into Qt's syntax). nullopt when cancelled.
  virtual std::optional<std::string> OpenFile(const std::string& strFilter,
                                              const std::string& strTitle = {}) = 0;
  // A file to save, with a proposed name and extension (without dot). nullopt when cancelled.
  virtual std::optional<std::string> SaveFile(const std::string& strFilter,
                                              const std::string& strProposed = {},
                                              const std::string& strDefaultExt = {}) = 0;
  virtual void BeginWaitCursor() = 0;
  virtual void EndWaitCursor() = 0;
};

// Shows the wait cursor while it lives.
class CWaitCursor {
 public:
  explicit CWaitCursor(CPrompts& prompts) : mPrompts(prompts) { mPrompts.BeginWaitCursor(); }
  ~CWaitCursor() { mPrompts.EndWaitCursor(); }
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;

 private:
  CPrompts& mPrompts;
};

// "Workload files (*.wrt;*.wrk;*.wrb)|*.wrt;*.wrk;*.wrb|All Files (*.*)|*.*||" becomes
// "Workload files (*.wrt *.wrk *.wrb);;All Files (*)": each description carries its own
// patterns, separated by blanks, and "*.*" matches every file as it does on Windows.
std::string ConvertFilter(const std::string& strFilter);

// What a prompts object was asked, in order, for tests and for tarve-cli's stderr.
struct SPromptRecord {
  enum class EKind { Message, Question, Open, Save } eKind;
  std::string strText;  // message text, or the filter of a file chooser
  EIcon eIcon = EIcon::None;
};

// Records every prompt; answers file choosers and questions from queues given in advance
// (an empty queue answers "cancel" and "No").
class CRecordingPrompts : public CPrompts {
 public:
  void MessageBox(const std::string& strText, EIcon eIcon) override;
  bool AskYesNo(const std::string& strText, EIcon eIcon) override;
  std::optional<std::string> OpenFile(const std::string& strFilter, const std::string& strTitle = {}) override;
  std::optional<std::string> SaveFile(const std::string& strFilter, const std::string& strProposed = {},
                                      const std::string& strDefaultExt = {}) override;
  void BeginWaitCursor() override { ++miWaitDepth; ++miWaitCount; }
  void EndWaitCursor() override { --miWaitDepth; }

  void QueueFile(std::optional<std::string> file) { mFiles.push_back(std::move(file)); }
  void QueueAnswer(bool bYes) { mAnswers.push_back(bYes); }

  const std::vector<SPromptRecord>& Records() const { return mRecords; }
  // The texts of the message boxes only, in order.
  std::vector<std::string> Messages() const;
  int WaitDepth() const { return miWaitDepth; }
  int WaitCount() const { return miWaitCount; }
  void Clear() { mRecords.clear(); }

 private:
  std::optional<std::string> NextFile();
  std::vector<SPromptRecord> mRecords;
  std::vector<std::optional<std::string>> mFiles;
  std::vector<bool> mAnswers;
  size_t muNextFile = 0, muNextAnswer = 0;
  int miWaitDepth = 0, miWaitCount = 0;
};

}  // namespace tarve
