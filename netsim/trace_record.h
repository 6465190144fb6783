// A trace line kept as its parts: the format and the values, copied when the line is made and
// turned into text only when someone reads it. Most lines of a run are never read (the
// window shows one in 1002, a batch run none), so a line costs a few copies, not a printf.
//
// The formats use only %u (uint32_t), %I64d (int64_t) and %s (a text of at most 15
// characters: object names, labels, or an address kept as its number), each with an optional
// width. Rendering gives exactly what Format gives for the same format and values.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace tarve {

// An address shown as AddressText of the number.
struct STraceAddress {
  uint32_t uAddress = 0;
};

class CTraceText {
 public:
  static constexpr size_t MAX_ARGS = 4;
  // Room for an object name (15 characters) and its terminator.
  static constexpr size_t TEXT_SIZE = 16;

  CTraceText() = default;
  template <class... TArgs>
  explicit CTraceText(const char* pszFormat, const TArgs&... args) : mpszFormat(pszFormat) {
    static_assert(sizeof...(TArgs) <= MAX_ARGS, "a trace text has at most four values");
    (Add(args), ...);
  }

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
    EKind eKind = EKind::Unsigned;
    int64_t iValue = 0;
    std::array<char, TEXT_SIZE> szText{};
  };

  void Add(uint32_t u) { Next(EKind::Unsigned).iValue = u; }
  void Add(int64_t i) { Next(EKind::Signed64).iValue = i; }
  void Add(STraceAddress address) { Next(EKind::Address).iValue = address.uAddress; }
  void Add(const char* psz) {
    SArg& arg = Next(EKind::Text);
    const size_t uLength = std::strlen(psz);
    std::memcpy(arg.szText.data(), psz, uLength < TEXT_SIZE ? uLength : TEXT_SIZE - 1);
  }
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
  std::array<SArg, MAX_ARGS> mArgs{};
};

// One trace line: its tag (an object name, or "SIMOBJ"), and its text as a head and a body,
// the line being the head followed by the body.
struct STraceRecord {
  std::array<char, CTraceText::TEXT_SIZE> szTag{};
  CTraceText head, body;

  void SetTag(const char* pszTag) {
    szTag.fill('\0');
    const size_t uLength = std::strlen(pszTag);
    std::memcpy(szTag.data(), pszTag, uLength < szTag.size() ? uLength : szTag.size() - 1);
  }
  std::string Tag() const { return std::string(szTag.data()); }
  std::string Line() const {
    std::string str = head.Render();
    body.AppendTo(str);
    return str;
  }
};

// Where a simulator's trace lines go. Line is called on the thread that runs the simulation;
// the record lives only during the call.
class CTraceOutput {
 public:
  virtual ~CTraceOutput() = default;
  virtual void Line(const STraceRecord& record) = 0;
};

}  // namespace tarve
