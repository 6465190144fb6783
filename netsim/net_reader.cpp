/*
 * Turns a network description text into the records of SNetDescription, once per run of a sweep.
 * FirstPass collects only the iteration declarations; then, for each run, NextIteration puts that
 * run's values among the variables and BuildDescription reads the file again from the start,
 * statement by statement. The statement readers pull tokens through Take and its helpers, which
 * share one read position, line number, error code and a single given-back token. The first error
 * ends a pass, and records stored before it stay. Variables live in one map that outlasts a pass,
 * so their value depends on where in the file they are looked up.
 */
#include "netsim/net_reader.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

#include "base/format.h"
#include "base/numbers.h"
#include "netsim/address.h"

namespace tarve {

namespace {

// These end a word and, outside quotes, are tokens of their own, except blanks, tabs and line
// ends, which Take skips. "=" and "/" are missing: "A=5" is one word, and a slash inside a word
// belongs to it.
constexpr char DELIMITERS[] = ",() :>;{}@#\n\t\r\"";

// strchr also finds the terminating zero of the string, so without the first test a zero byte
// would count as a delimiter.
bool IsDelimiter(int c) { return c != 0 && std::strchr(DELIMITERS, c) != nullptr; }

// The whole content of a file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& strPath, std::string& strText) {
  strText.clear();
  // Binary mode keeps the carriage returns, which PeekChar and ReadSampleFile handle themselves.
  // The pointer closes the file on every return.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(strPath.c_str(), "rb"), &std::fclose);
  if (!file) return false;
  char buffer[65536];
  size_t uRead;
  while ((uRead = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) strText.append(buffer, uRead);
  // fread returns 0 at the end and on an error alike; only ferror tells them apart. After an error
  // strText may hold part of the file.
  return std::ferror(file.get()) == 0;
}

uint32_t ClassOfWord(const std::string& strWord) {
  std::string strUpper = strWord;
  // toupper is undefined for negative values, which a plain char above 127 can have, hence the
  // cast to unsigned char. "ef2" gives 2 like "EF2".
  for (char& c : strUpper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (strUpper == "EF1" || strUpper == "AF1") return 1;
  if (strUpper == "EF2" || strUpper == "AF2") return 2;
  if (strUpper == "AF3") return 3;
  if (strUpper == "AF4") return 4;
  return 0;
}

// The names of terminals and nodes: the object name keeps 20 characters, the address and a
// route pattern 23.
std::string NameText(const std::string& strToken) { return strToken.substr(0, 20); }
// Names that agree in their first 23 characters get the same address, and the later node or
// terminal then replaces the earlier one in its map.
uint32_t NameAddress(const std::string& strToken) { return NameToAddress(strToken.substr(0, 23)); }

}  // namespace

CNetReader::CNetReader(std::string strPath, SIterationState& rState) : mState(rState), mstrPath(std::move(strPath)) {
  // "nets/a.net" gives the folder "nets", a bare "a.net" gives ".". The separator is left off
  // because the "$./name" form of a sample file brings its own.
  const size_t uSlash = mstrPath.find_last_of("/\\");
  mstrFolder = uSlash == std::string::npos ? std::string(".") : mstrPath.substr(0, uSlash);
}

// The cast keeps the low 32 bits: -1 becomes 4294967295 and 4294967297 becomes 1. Duration and
// LeakyBucket avoid it by using the 64-bit value.
uint32_t CNetReader::NumberValue(const std::string& strText) {
  return static_cast<uint32_t>(LeadingInteger64(strText.c_str()));
}

// ---------------------------------------------------------------------------------------
// File and tokens

bool CNetReader::OpenFile() {
  muAt = 0;
  mbFailed = false;
  mstrPushed.clear();
  muLine = 1;
  if (!ReadWholeFile(mstrPath, mstrText)) {
    mstrText.clear();
    mbFailed = true;
    Fail(ERROR_FILE);
    return false;
  }
  return true;
}

// The next character without taking it, a carriage return before a line feed read as the
// line feed; EOF at the end.
int CNetReader::PeekChar() {
  if (muAt >= mstrText.size()) return EOF;
  // Without the unsigned conversion a byte 0xFF could come out as -1 and be mistaken for EOF.
  const unsigned char c = static_cast<unsigned char>(mstrText[muAt]);
  if (c == '\r' && muAt + 1 < mstrText.size() && mstrText[muAt + 1] == '\n') return '\n';
  return c;
}

// Takes the next character; at the end the stream fails and EOF comes back.
int CNetReader::GetChar() {
  const int c = PeekChar();
  if (c == EOF) {
    mbFailed = true;
    return EOF;
  }
  // PeekChar reports CR LF as a line feed while the position is still on the carriage return, so
  // both bytes are passed here; otherwise the line would be counted twice.
  muAt += (c == '\n' && mstrText[muAt] == '\r') ? 2 : 1;
  return c;
}

// Gives the next token, or false at the end of the text or after an error; muError tells the two
// apart. A token delivered here has at least one character, which is why callers test strToken[0]
// without checking the length.
bool CNetReader::Take(std::string& strToken) {
  strToken.clear();
  if (muError != 0 || mbFailed) return false;
  // An empty mstrPushed means that nothing was given back, so one token at most can wait here.
  if (!mstrPushed.empty()) {
    strToken.swap(mstrPushed);
    return true;
  }
  int c;
  for (;;) {
    c = GetChar();
    if (c == EOF) return false;
    if (c == ' ' || c == '\t') continue;
    if (c == '\n') {
      ++muLine;
      continue;
    }
    // One slash is enough to begin a comment, but only where a token could start.
    if (c == '/') {
      // A comment: the rest of the line, at most 255 characters with its line end.
      for (int i = 0; i < 255; ++i) {
        const int d = GetChar();
        if (d == EOF) return false;
        if (d == '\n') break;
      }
      ++muLine;
      continue;
    }
    break;
  }
  // Inside quotes blanks, delimiters and line ends are ordinary characters, so a file name with
  // blanks or a colon must be quoted. The quotes themselves are dropped.
  if (c == '"') {
    // The first character after the opening quote is always taken, even a quote.
    for (c = GetChar(); c != EOF; c = GetChar()) {
      // Tested before the length, so a quoted token of exactly MAX_TOKEN characters is still
      // accepted.
      if (c == '"' && !strToken.empty()) return true;
      if (c == '\n') ++muLine;
      if (strToken.size() == MAX_TOKEN) {
        Fail(ERROR_TOKEN);
        return false;
      }
      strToken.push_back(static_cast<char>(c));
    }
    // The text ended before the closing quote: the partial token is discarded and muError stays 0.
    // TakeOrFail turns this into a syntax error.
    strToken.clear();
    return false;
  }
  strToken.push_back(static_cast<char>(c));
  if (IsDelimiter(c)) return true;
  for (;;) {
    c = PeekChar();
    if (c == EOF) {
      // A word that touches the end of the text is not delivered; it needs a line end or another
      // delimiter after it. A closing "}" or ")" is a delimiter itself and may be the last byte.
      mbFailed = true;
      strToken.clear();
      return false;
    }
    // The delimiter is only peeked at, so it remains to be read as the next token: "A:" gives "A",
    // then ":".
    if (IsDelimiter(c)) return true;
    if (strToken.size() == MAX_TOKEN) {
      Fail(ERROR_TOKEN);
      strToken.clear();
      return false;
    }
    strToken.push_back(static_cast<char>(GetChar()));
  }
}

// For places inside a statement, where the end of the file is a syntax error. Between statements
// and before optional parts plain Take is used, because the file may end there.
bool CNetReader::TakeOrFail(std::string& strToken) {
  if (Take(strToken)) return true;
  Fail(ERROR_SYNTAX);
  return false;
}

bool CNetReader::Expect(char c) {
  std::string strToken;
  if (!TakeOrFail(strToken)) return false;
  if (strToken[0] == c) return true;
  Fail(ERROR_SYNTAX);
  return false;
}

// Reads a written number or "@" and a variable name. As "@" is a delimiter, "@BW" arrives as two
// tokens. The variable must have a value by this point of the file, from an earlier assignment or
// from NextIteration.
bool CNetReader::ReadNumber(uint32_t& uValue) {
  std::string strToken;
  if (!TakeOrFail(strToken)) return false;
  if (strToken[0] != '@') {
    uValue = NumberValue(strToken);
    return true;
  }
  if (!TakeOrFail(strToken)) return false;
  const auto it = mVariables.find(strToken);
  if (it == mVariables.end()) {
    Fail(ERROR_NO_VARIABLE);
    return false;
  }
  uValue = NumberValue(it->second);
  return true;
}

// ---------------------------------------------------------------------------------------
// Passes

uint32_t CNetReader::FirstPass(uint32_t& uRuns) {
  mState.Clear();
  muError = 0;
  std::string strToken;
  if (OpenFile()) {
    while (muError == 0 && Take(strToken))
      if (strToken[0] == '#') ReadIterationDeclaration(true);
  }
  mstrText.clear();
  // Only complete declarations are counted, so this also replaces the code of an error met before
  // the first one was complete.
  if (mState.uCount == 0) muError = ERROR_NO_ITERATION;
  uRuns = 1;
  // Each value of one variable is combined with each value of the other: 3 values and 4 values
  // give 12 runs.
  for (uint32_t i = 0; i < mState.uCount; ++i) uRuns *= mState.ValueCount(i);
  mState.uRunsStarted = 0;
  return muError;
}

// Call it before BuildDescription, which finds the run's values in mVariables. The second variable
// changes fastest: A = 1 2 and B = x y give A=1 B=x, A=1 B=y, A=2 B=x, A=2 B=y, then false.
bool CNetReader::NextIteration(std::string& strText) {
  SIterationState& s = mState;
  strText.clear();
  if (s.uCount == 0 || s.auPosition[0] >= s.ValueCount(0) || (s.uCount == 2 && s.ValueCount(1) == 0)) {
    ++s.uRunsStarted;
    return false;
  }
  const std::string& strFirst = s.avValues[0][s.auPosition[0]];
  mVariables[s.astrName[0]] = strFirst;
  if (s.uCount == 1) {
    ++s.auPosition[0];
    strText = Format("%s=%s", s.astrName[0].c_str(), strFirst.c_str());
  } else {
    const std::string& strSecond = s.avValues[1][s.auPosition[1]];
    mVariables[s.astrName[1]] = strSecond;
    strText = Format("%s=%s, %s=%s", s.astrName[0].c_str(), strFirst.c_str(), s.astrName[1].c_str(),
                     strSecond.c_str());
    // When the second variable has used its last value it starts again and the first moves on. The
    // first is never wrapped, and its reaching ValueCount(0) is what ends the sweep.
    if (++s.auPosition[1] >= s.ValueCount(1)) {
      s.auPosition[1] = 0;
      ++s.auPosition[0];
    }
  }
  ++s.uRunsStarted;
  return true;
}

// Starts from an empty description but keeps mVariables, where NextIteration has put the run's
// values. Running out of tokens with muError still 0 is the normal end.
uint32_t CNetReader::BuildDescription() {
  mDescription = SNetDescription();
  mvuLinkEnds.clear();
  muError = 0;
  std::string strToken;
  if (OpenFile()) {
    while (muError == 0 && Take(strToken)) ReadStatement(strToken);
  }
  mstrText.clear();
  return muError;
}

// ---------------------------------------------------------------------------------------
// Statements

void CNetReader::ReadStatement(const std::string& strFirst) {
  // Kept now because a statement can span several lines and muLine moves on while it is read.
  const uint32_t uLine = muLine;
  switch (strFirst[0]) {
    case '#': ReadIterationDeclaration(false); break;
    case '@': ReadAssignment(); break;
    case 'L': ReadLink(uLine); break;
    case 'N': ReadNode(uLine); break;
    case 'T': ReadTerminal(uLine); break;
    default: Fail(ERROR_SYNTAX); break;
  }
}

// The second pass only has to get past the declaration, since NextIteration supplies the values;
// with bFirstPass false nothing is stored.
void CNetReader::ReadIterationDeclaration(bool bFirstPass) {
  if (bFirstPass && mState.uCount >= SIterationState::MAX_VARIABLES) {
    Fail(ERROR_ITERATIONS);
    return;
  }
  std::string strName, strToken;
  // The second and third tokens are consumed without being checked. A blank must separate the name
  // from "=", or both would form one word.
  if (!TakeOrFail(strName) || !TakeOrFail(strToken) || !TakeOrFail(strToken)) return;  // name = (
  if (!TakeOrFail(strToken)) return;
  std::vector<std::string> vValues;
  uint32_t uTaken = 0;
  // Values are separated by blanks; a comma would be taken as a value. After MAX_VALUES values one
  // more token has been consumed, normally the ")".
  do {
    if (bFirstPass) vValues.push_back(strToken);
    ++uTaken;
    if (!TakeOrFail(strToken)) return;
  } while (strToken != ")" && uTaken < SIterationState::MAX_VALUES);
  if (bFirstPass) {
    // Stored only once the list has been read, so a declaration broken off by an error leaves
    // uCount unchanged.
    mState.astrName[mState.uCount] = strName;
    mState.avValues[mState.uCount] = std::move(vValues);
    ++mState.uCount;
  }
}

void CNetReader::ReadAssignment() {
  std::string strName, strEquals, strValue;
  if (!TakeOrFail(strName) || !TakeOrFail(strEquals) || !TakeOrFail(strValue)) return;
  // Replaces any earlier value, including the one NextIteration set for a swept variable;
  // statements further down see the new one.
  mVariables[strName] = strValue;
}

// Ends are counted per link record, not per number: a link number declared again starts with no
// ends, and later nodes and terminals join the new record.
bool CNetReader::JoinLink(uint32_t uNumber, size_t& uIndex) {
  const auto it = mDescription.mLinks.find(uNumber);
  if (it == mDescription.mLinks.end()) {
    Fail(ERROR_NO_LINK);
    return false;
  }
  if (mvuLinkEnds[it->second] >= 2) {
    Fail(ERROR_LINK);
    return false;
  }
  ++mvuLinkEnds[it->second];
  uIndex = it->second;
  return true;
}

void CNetReader::ReadLink(uint32_t uLine) {
  SNetLinkDesc link;
  link.uLine = uLine;
  if (!Expect('(') || !ReadNumber(link.uNumber) || !Expect(')') || !Expect(',') || !Expect('(')) return;
  if (!ReadNumber(link.uBandwidth) || !ReadNumber(link.uDelay) || !ReadNumber(link.uMtu) ||
      !ReadNumber(link.uSizeFlag))
    return;
  if (!TakeOrFail(link.strWord)) return;
  std::string strToken;
  if (!TakeOrFail(strToken)) return;
  // The discipline is optional. With ")" in its place the default "WFQ" stays and the group is
  // already closed.
  if (strToken != ")") {
    link.strDiscipline = strToken.substr(0, 4);
    if (!Expect(')')) return;
  }
  // A load group, or a token that is consumed and lost (by convention ";").
  if (Take(strToken)) {
    if (strToken == "," && (!Expect('(') || !ReadNumber(link.uLoad) || !Expect(')'))) return;
  } else if (muError != 0) {
    return;
  }
  const size_t uIndex = mDescription.vLinks.size();
  mDescription.mLinks[link.uNumber] = uIndex;
  mDescription.vLinks.push_back(std::move(link));
  // mvuLinkEnds runs parallel to vLinks and must grow with it, because JoinLink uses the same
  // index for both.
  mvuLinkEnds.push_back(0);
  mDescription.vOrder.push_back({ENetObject::Link, uIndex});
}

void CNetReader::ReadNode(uint32_t uLine) {
  SNetNodeDesc node;
  node.uLine = uLine;
  std::string strName, strToken;
  if (!Expect('(') || !TakeOrFail(strName) || !Expect(')') || !Expect(',') || !Expect('(')) return;
  node.strName = NameText(strName);
  node.uAddress = NameAddress(strName);
  for (;;) {
    if (!TakeOrFail(strToken)) return;
    if (strToken == ")") break;
    if (node.vuLinkNumbers.size() == MAX_NODE_LINKS) {
      Fail(ERROR_NODE_LINKS);
      return;
    }
    node.vuLinkNumbers.push_back(NumberValue(strToken));
  }
  // Links are joined only after the whole list is read, so the node is stored just when each of
  // its links exists and had a free end.
  for (const uint32_t uNumber : node.vuLinkNumbers) {
    size_t uLink;
    if (!JoinLink(uNumber, uLink)) return;
    node.vuLinks.push_back(uLink);
  }
  // Stored before the routes are read: an error among the routes keeps the node with the routes
  // read so far.
  const size_t uIndex = mDescription.vNodes.size();
  mDescription.mNodes[node.uAddress] = uIndex;
  mDescription.vNodes.push_back(std::move(node));
  mDescription.vOrder.push_back({ENetObject::Node, uIndex});

  if (!Take(strToken)) return;
  if (strToken != "{") {
    // The token belongs to the next statement, so it goes back for BuildDescription to read.
    GiveBack(strToken);
    return;
  }
  // The local node was moved from, so routes go into the stored record. The reference holds
  // because vNodes does not grow in this loop.
  std::vector<SNetRouteDesc>& vRoutes = mDescription.vNodes[uIndex].vRoutes;
  for (;;) {
    SNetRouteDesc route;
    if (!TakeOrFail(route.strPattern) || !Expect(':') || !TakeOrFail(strToken)) return;
    route.strPattern.resize(std::min<size_t>(route.strPattern.size(), 23));
    route.uLinkNumber = NumberValue(strToken);
    // Entries beyond MAX_ROUTES are still parsed, so the reader reaches the "}", but they are
    // dropped without an error.
    if (vRoutes.size() < MAX_ROUTES) vRoutes.push_back(std::move(route));
    if (!TakeOrFail(strToken)) return;
    // Any token other than "}" counts as the separator between two routes.
    if (strToken == "}") return;
  }
}

void CNetReader::ReadTerminal(uint32_t uLine) {
  SNetTerminalDesc terminal;
  terminal.uLine = uLine;
  std::string strName, strToken;
  if (!Expect('(') || !TakeOrFail(strName) || !Expect(')') || !Expect(',') || !Expect('(') ||
      !ReadNumber(terminal.uLinkNumber) || !Expect(')'))
    return;
  terminal.strName = NameText(strName);
  terminal.uAddress = NameAddress(strName);
  // Taken at this point of the file: a later assignment to LEAKYBUCKET affects only the terminals
  // after it.
  terminal.bLeakyBucket = LeakyBucket();
  if (!JoinLink(terminal.uLinkNumber, terminal.uLink)) return;
  const size_t uIndex = mDescription.vTerminals.size();
  mDescription.mTerminals[terminal.uAddress] = uIndex;
  mDescription.vTerminals.push_back(std::move(terminal));
  // The terminal is stored before its channels, which ReadChannel adds through the index; an error
  // in the third channel keeps the first two.
  mDescription.vOrder.push_back({ENetObject::Terminal, uIndex});

  if (!Take(strToken)) return;
  if (strToken != "{") {
    GiveBack(strToken);
    return;
  }
  for (;;) {
    ReadChannel(uIndex);
    // ReadChannel returns nothing, so muError is the only sign that it failed. The token read next
    // is "}" or a separator of any kind.
    if (muError != 0 || !TakeOrFail(strToken)) return;
    if (strToken == "}") return;
  }
}

void CNetReader::ReadChannel(size_t uTerminal) {
  SNetChannelDesc channel;
  std::string strToken;
  if (!TakeOrFail(channel.strDestination)) return;
  channel.uLine = muLine;
  channel.uDestination = NameAddress(channel.strDestination);
  if (!Expect(':') || !ReadNumber(channel.uChannel) || !ReadNumber(channel.uDelayBound)) return;
  if (!TakeOrFail(strToken)) return;
  // The class word is optional and can be told by its first letter because the kinds are C, V and
  // P. An unknown word such as "AF5" is accepted with class 0.
  if (strToken[0] == 'A' || strToken[0] == 'E') {
    channel.strClassWord = strToken;
    channel.uClass = ClassOfWord(strToken);
    if (!TakeOrFail(strToken)) return;
  }
  channel.cKind = strToken[0];
  switch (channel.cKind) {
    case 'C':
      if (!ReadNumber(channel.uR) || !ReadNumber(channel.uBucket) || !ReadNumber(channel.uMinSize) ||
          !ReadNumber(channel.uMaxSize) || !ReadNumber(channel.uPeriod) || !ReadNumber(channel.uEnd))
        return;
      break;
    case 'V':
      if (!ReadNumber(channel.uR) || !ReadNumber(channel.uBucket) || !ReadNumber(channel.uMinSize) ||
          !ReadNumber(channel.uMaxSize) || !ReadNumber(channel.uPeak) || !ReadNumber(channel.uTokenRate) ||
          !ReadSamples(channel))
        return;
      break;
    case 'P':
      if (!ReadNumber(channel.uMinSize) || !ReadNumber(channel.uMaxSize) || !ReadSamples(channel)) return;
      break;
    default:
      Fail(ERROR_SYNTAX);
      return;
  }
  channel.uPdfClasses = PdfClasses();
  channel.bSimInfoNoIntervals = SimInfo().find('T') != std::string::npos;
  SNetTerminalDesc& terminal = mDescription.vTerminals[uTerminal];
  // The channel table of a run has one entry per channel number 0 to 19.
  if (channel.uMaxSize < channel.uMinSize || terminal.vChannels.size() >= SNetTerminalDesc::MAX_CHANNELS ||
      channel.uChannel > MAX_CHANNEL_NUMBER || channel.uSampleCount > MAX_SAMPLES ||
      channel.uPdfClasses > MAX_PDF_CLASSES) {
    Fail(ERROR_CHANNEL);
    return;
  }
  terminal.vChannels.push_back(std::move(channel));
}

bool CNetReader::ReadSamples(SNetChannelDesc& channel) {
  std::string strToken;
  if (!ReadNumber(channel.uSamplePeriod) || !ReadNumber(channel.uSampleCount) || !TakeOrFail(strToken))
    return false;
  if (strToken == "(") {
    for (;;) {
      if (!TakeOrFail(strToken)) return false;
      if (strToken == ")") return true;
      // The ")" is tested first, so a count of 3 accepts three values and fails at a fourth; fewer
      // are accepted as they are.
      if (channel.vuSamples.size() >= channel.uSampleCount) {
        Fail(ERROR_CHANNEL);  // more values than the count
        return false;
      }
      channel.vuSamples.push_back(NumberValue(strToken));
    }
  }
  if (strToken[0] != '$') {
    Fail(ERROR_SYNTAX);
    return false;
  }
  if (!ReadSampleFile(strToken, channel)) return false;
  // A label may follow the file name. Any other token belongs to the caller, and the end of the
  // file here is no error.
  if (Take(strToken)) {
    if (strToken[0] == '$')
      channel.strLabel = strToken.substr(1);
    else
      GiveBack(strToken);
  }
  return muError == 0;
}

bool CNetReader::ReadSampleFile(const std::string& strToken, SNetChannelDesc& channel) {
  // "$.\name" and "$./name" are in the network file's folder; any other "$name" is the file
  // as written. Either separator is accepted.
  std::string strFile = strToken.size() >= 2 && strToken[1] == '.' ? strToken.substr(2) : strToken.substr(1);
  for (char& c : strFile)
    if (c == '\\') c = '/';
  // The folder goes in front after the separators were changed, so its own stay as written:
  // "$.\r.txt" in "nets/a.net" opens "nets/r.txt".
  if (strToken.size() >= 2 && strToken[1] == '.') strFile = mstrFolder + strFile;
  channel.strSampleFile = strFile;

  std::string strText;
  if (!ReadWholeFile(strFile, strText)) {
    Fail(ERROR_SAMPLE_FILE);
    return false;
  }
  // Exactly N lines of at most 79 characters each (a CR LF line end is one line end).
  size_t uAt = 0;
  for (uint32_t i = 0; i < channel.uSampleCount; ++i) {
    if (uAt >= strText.size()) {
      Fail(ERROR_SAMPLE_FILE);  // fewer lines than samples
      return false;
    }
    // With "100\r\n200" the first line ends at 4, cut to 3 for the carriage return, and the next
    // starts at 5. The second has no line end and runs to the size, 8. Lines after the last sample
    // are not looked at.
    size_t uEnd = strText.find('\n', uAt);
    const size_t uNext = uEnd == std::string::npos ? strText.size() : uEnd + 1;
    if (uEnd == std::string::npos) uEnd = strText.size();
    if (uEnd > uAt && strText[uEnd - 1] == '\r') --uEnd;
    if (uEnd - uAt > MAX_SAMPLE_LINE) {
      Fail(ERROR_SAMPLE_FILE);
      return false;
    }
    channel.vuSamples.push_back(NumberValue(strText.substr(uAt, uEnd - uAt)));
    uAt = uNext;
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// Errors and variables

const std::string& CNetReader::ErrorText() {
  // Indexed by error code, so a new code needs its entry at that position, taking the code and
  // then the line. Codes with nullptr leave the previous text in place.
  static constexpr const char* TEXTS[] = {
      nullptr,
      nullptr,  // 1 takes the path
      "%u:Token error in line %u",
      "%u:Sintax error in line %u",
      "%u:Cannot create a terminal in line %u",
      nullptr,
      "%u:Link does not exist in line %u",
      "%u:Maximal number of link for a node exceeded in line %u",
      "%u:Link error in line %u",
      "%u:Workload definition error in line %u",
      "%u:The table of routes cannot be generated in line %u",
      "%u:Variable does not exits in line %u",
      nullptr,
      "%u:Only two iterative variables can be declared. Line %u",
      "%u:Cannot read the workload file in line %u",
  };
  if (muError == ERROR_FILE) {
    mstrErrorText = Format("%u:I/O file error %s", muError, mstrPath.c_str());
  } else if (muError < std::size(TEXTS) && TEXTS[muError] != nullptr) {
    // muLine is where reading stopped, so ask for the text before another pass opens the file and
    // sets it back to 1.
    mstrErrorText = Format(TEXTS[muError], muError, muLine);
  }
  return mstrErrorText;
}

// Points into the map, so a later assignment to the same name changes the text behind the pointer;
// nullptr means not defined.
const std::string* CNetReader::Variable(const char* pszName) const {
  const auto it = mVariables.find(pszName);
  return it == mVariables.end() ? nullptr : &it->second;
}

int64_t CNetReader::Duration() const {
  const std::string* p = Variable("DURATION");
  return p ? LeadingInteger64(p->c_str()) : 0;
}

std::optional<std::string> CNetReader::FileOut() const {
  const std::string* p = Variable("FILEOUT");
  return p ? std::optional<std::string>(*p) : std::nullopt;
}

uint32_t CNetReader::Delay() const {
  const std::string* p = Variable("DELAY");
  return p ? NumberValue(*p) : 0;
}

uint32_t CNetReader::Load() const {
  const std::string* p = Variable("LOAD");
  return p ? NumberValue(*p) : 0;
}

// The default matches that of SNetChannelDesc::uPdfClasses. ReadChannel calls this per channel, so
// the classes can differ between channels.
uint32_t CNetReader::PdfClasses() const {
  const std::string* p = Variable("PDF_CLASSES");
  return p ? NumberValue(*p) : 10;
}

std::string CNetReader::SimInfo() const {
  const std::string* p = Variable("SIM_INFO");
  return p ? *p : std::string();
}

bool CNetReader::LeakyBucket() const {
  const std::string* p = Variable("LEAKYBUCKET");
  return p && LeadingInteger64(p->c_str()) > 0;
}

// The swept variables appear too, with the values of the current run, because NextIteration keeps
// them in the same map.
std::string CNetReader::VariablesReport() const {
  std::string strReport;
  for (const auto& [strName, strValue] : mVariables) strReport += Format("@%s = %s\n", strName.c_str(), strValue.c_str());
  return strReport;
}

}  // namespace tarve
