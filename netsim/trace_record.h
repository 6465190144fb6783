// A trace line kept as its parts: the format and the values, written where the line is made
// and turned into text only when someone reads it. Most lines of a run are never read (the
// window shows one in 1002, a batch run none), so a line costs a few stores, not a printf.
//
// The formats use only %u (uint32_t), %I64d (int64_t) and %s, each with an optional width.
// A %s value is kept by its address, so it must outlive the record's reading: the texts of a
// simulation's lines are literals and the names of the run's objects, which live as long as
// the run's network (a reader renders the last line before the network goes), or an address
// kept as its number. Rendering gives exactly what Format gives for the same format and values.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tarve {

// An address shown as AddressText of the number.
struct STraceAddress {
  uint32_t uAddress = 0;
};

class CTraceText {
 public:
  static constexpr size_t MAX_ARGS = 4;

  CTraceText() = default;
  template <class... TArgs>
  explicit CTraceText(const char* pszFormat, const TArgs&... args) {
    Set(pszFormat, args...);
  }
  // The text becomes the format with these values.
  template <class... TArgs>
  void Set(const char* pszFormat, const TArgs&... args) {
    static_assert(sizeof...(TArgs) <= MAX_ARGS, "a trace text has at most four values");
    mpszFormat = pszFormat;
    muCount = 0;
    (Add(args), ...);
  }
  void Clear() { mpszFormat = nullptr; }

  bool Empty() const { return mpszFormat == nullptr; }
  void AppendTo(std::string& strOut) const;
  std::string Render() const {
    std::string str;
    AppendTo(str);
    return str;
  }

 private:
  enum class EKind : uint8_t { Unsigned, Signed64, Text, Address };
  struct SArg {
    EKind eKind;
    union {
      int64_t iValue;
      const char* pszText;
    };
  };

  void Add(uint32_t u) { Next(EKind::Unsigned).iValue = u; }
  void Add(int64_t i) { Next(EKind::Signed64).iValue = i; }
  void Add(STraceAddress address) { Next(EKind::Address).iValue = address.uAddress; }
  void Add(const char* psz) { Next(EKind::Text).pszText = psz; }
  // Only the types above: a value of another type does not compile rather than print wrong.
  template <class T>
  void Add(const T&) = delete;
  SArg& Next(EKind eKind) {
    SArg& arg = mArgs[muCount++];
    arg.eKind = eKind;
    return arg;
  }

  const char* mpszFormat = nullptr;  // a literal: it outlives every record
  uint8_t muCount = 0;
  std::array<SArg, MAX_ARGS> mArgs;  // the first muCount are set
};

// One trace line: its tag (an object name, or "SIMOBJ"), and its text as a head and a body,
// the line being the head followed by the body.
struct STraceRecord {
  const char* pszTag = "";
  CTraceText head, body;

  std::string Tag() const { return std::string(pszTag); }
  std::string Line() const {
    std::string str = head.Render();
    body.AppendTo(str);
    return str;
  }
};

// Which lines a simulator hands to its output: every line (no count), or only the lines a
// sampled trace takes - one when more than uGap lines came since the last one taken, counted
// on *puCount (the count goes on from one simulator to the next when they share it).
struct STraceFilter {
  uint32_t* puCount = nullptr;
  uint32_t uGap = 0;

  // True when the line just made is handed over.
  bool Take() const {
    if (puCount == nullptr) return true;
    const bool bTake = *puCount > uGap;
    *puCount = bTake ? 0 : *puCount + 1;
    return bTake;
  }
};

// Where a simulator's trace lines go. Line is called on the thread that runs the simulation,
// with the simulator's record of its latest line (rewritten by the next line).
class CTraceOutput {
 public:
  virtual ~CTraceOutput() = default;
  virtual void Line(const STraceRecord& record) = 0;
};

}  // namespace tarve
