// The reader of a network description file (.net): links, nodes with their route tables,
// terminals with their channels, named variables and up to two iteration variables.
//
// A simulation command reads the file once with FirstPass, which collects the iteration
// variables into the command's SIterationState and counts the runs. Each run then creates a
// new reader, gives it the run's iteration values with NextIteration and reads the whole file
// with BuildDescription, which makes the records of net_description.h in statement order.
// The run logic turns those records into the run's objects (the builder), starts them
// (every channel of every terminal in the terminal map, then the background traffic of every
// link in the link map, both in ascending key order) and asks the reader for the special
// variables and the variables section of the report; the links section ("*****Links*****\n"
// and each link's report, in ascending link number) is written from the built links.
//
// The file. Tokens are separated by blanks, tabs and line ends; each of the characters
// , ( ) : > ; { } @ # " and a carriage return is a token of its own, and a double quote starts a
// quoted token that runs to the next double quote (its first character is always taken). A
// token starting with "/" begins a comment: at most 255 more characters are skipped, up to and
// including the line end, and the line is counted. A carriage return followed by a line feed
// is one line end. A token holds at most 99 characters: a longer word or quoted token is the
// token error (code 2) on its line. A word cut by the end of the file is no token.
//
// Numbers are decimal integers (the leading digits of the token, with an optional sign), or
// "@" followed by a variable's name for the integer of its text; every number is kept as an
// unsigned 32-bit field, a negative or larger value modulo 2^32 as a C int stored in such a
// field would be.
//
// The first error sets the error code and stops the pass; ErrorText gives its text with the
// line the reading had reached.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "netsim/iteration_state.h"
#include "netsim/net_description.h"

namespace tarve {

class CNetReader {
 public:
  static constexpr size_t MAX_TOKEN = 99;
  static constexpr size_t MAX_NODE_LINKS = 20;
  static constexpr size_t MAX_ROUTES = 20;
  static constexpr size_t MAX_SAMPLE_LINE = 79;
  static constexpr uint32_t MAX_CHANNEL_NUMBER = 19;
  // A channel keeps a statistics record per sample interval and a counter per delay class:
  // more than these is refused as a workload definition error rather than exhausting memory.
  static constexpr uint32_t MAX_SAMPLES = 1000000;
  static constexpr uint32_t MAX_PDF_CLASSES = 10000;

  // Error codes. 4 and 10 have texts but no statement produces them; 5 and 12 have no text.
  static constexpr uint32_t ERROR_FILE = 1;
  static constexpr uint32_t ERROR_TOKEN = 2;
  static constexpr uint32_t ERROR_SYNTAX = 3;
  static constexpr uint32_t ERROR_TERMINAL = 4;
  static constexpr uint32_t ERROR_NO_LINK = 6;
  static constexpr uint32_t ERROR_NODE_LINKS = 7;
  static constexpr uint32_t ERROR_LINK = 8;
  static constexpr uint32_t ERROR_CHANNEL = 9;
  static constexpr uint32_t ERROR_ROUTES = 10;
  static constexpr uint32_t ERROR_NO_VARIABLE = 11;
  static constexpr uint32_t ERROR_NO_ITERATION = 12;
  static constexpr uint32_t ERROR_ITERATIONS = 13;
  static constexpr uint32_t ERROR_SAMPLE_FILE = 14;

  // The reader of one pass over the file at strPath, for the command whose iteration
  // variables are rState (which must outlive the reader).
  CNetReader(std::string strPath, SIterationState& rState);

  // Clears the iteration variables, then reads every "#" declaration of the file into them.
  // Returns 12 when none was declared (whatever else happened), else the error code (0 when
  // the file read well). uRuns is the product of the value counts (1 without variables).
  uint32_t FirstPass(uint32_t& uRuns);

  // The next combination of iteration values, set in this reader's variables, the second
  // variable varying fastest; strText is "%s=%s" or "%s=%s, %s=%s". False when the sweep is
  // over. Either way a run is counted.
  bool NextIteration(std::string& strText);

  // Reads the whole file and builds its description. Returns the error code (0 = success);
  // after an error the records already made stay in Description().
  uint32_t BuildDescription();
  const SNetDescription& Description() const { return mDescription; }

  uint32_t ErrorCode() const { return muError; }
  uint32_t Line() const { return muLine; }
  // The text of the error code with its line (the path for code 1), formatted into the
  // reader's error buffer; codes without a text leave the buffer as it was.
  const std::string& ErrorText();

  const std::string& Path() const { return mstrPath; }
  // The path up to its last "/" or "\"; "." when it has none.
  const std::string& Folder() const { return mstrFolder; }

  // The variables, read at the moment of each call.
  const std::map<std::string, std::string>& Variables() const { return mVariables; }
  void SetVariable(const std::string& strName, const std::string& strValue) { mVariables[strName] = strValue; }
  int64_t Duration() const;                  // DURATION, us; 0 when absent
  std::optional<std::string> FileOut() const;  // FILEOUT
  uint32_t Delay() const;                    // DELAY; 0 when absent
  uint32_t Load() const;                     // LOAD; 0 when absent
  uint32_t PdfClasses() const;               // PDF_CLASSES; 10 when absent
  std::string SimInfo() const;               // SIM_INFO; "" when absent
  bool LeakyBucket() const;                  // LEAKYBUCKET > 0
  // The variables section of the report: "@%s = %s\n" for each, in ascending name order.
  std::string VariablesReport() const;

  // The integer of a number's text, as every number of the file is read.
  static uint32_t NumberValue(const std::string& strText);

 private:
  // File and tokens.
  bool OpenFile();
  int PeekChar();
  int GetChar();
  bool Take(std::string& strToken);
  bool TakeOrFail(std::string& strToken);
  void GiveBack(const std::string& strToken) { mstrPushed = strToken; }
  bool Expect(char c);
  bool ReadNumber(uint32_t& uValue);
  void Fail(uint32_t uCode) {
    if (muError == 0) muError = uCode;
  }
  const std::string* Variable(const char* pszName) const;

  // Statements.
  void ReadStatement(const std::string& strFirst);
  void ReadIterationDeclaration(bool bFirstPass);
  void ReadAssignment();
  void ReadLink(uint32_t uLine);
  void ReadNode(uint32_t uLine);
  void ReadTerminal(uint32_t uLine);
  void ReadChannel(size_t uTerminal);
  bool ReadSamples(SNetChannelDesc& channel);
  bool ReadSampleFile(const std::string& strToken, SNetChannelDesc& channel);
  // Joins one more end to the link record in the map under uNumber: error 6 when there is
  // none, 8 when it has two ends already. Gives its index.
  bool JoinLink(uint32_t uNumber, size_t& uIndex);

  SIterationState& mState;
  std::string mstrPath;
  std::string mstrFolder;
  std::string mstrText;      // the file's bytes during a pass
  size_t muAt = 0;           // next byte to read
  bool mbFailed = false;     // the stream has met the end of the file
  std::string mstrPushed;    // empty when no token was given back
  uint32_t muError = 0;
  uint32_t muLine = 1;
  std::map<std::string, std::string> mVariables;  // names are case-sensitive
  SNetDescription mDescription;
  std::vector<uint32_t> mvuLinkEnds;  // ends joined to each link record
  std::string mstrErrorText;
};

}  // namespace tarve
