// The log as a document of lines: each line keeps the line end it came with, so that a
// loaded file, the logged lines and the user's typing are saved back byte for byte.
#pragma once

#include <string>
#include <vector>

namespace tarve {

enum class ELineEnd { None, CrLf, Lf, Cr };

struct SDocumentLine {
  std::string strText;
  ELineEnd eEnd = ELineEnd::None;
  bool operator==(const SDocumentLine&) const = default;
};

// Splits bytes at "\r\n", "\n" and a lone "\r". The last line carries ELineEnd::None and is
// empty when the bytes end with a line end, so joining the lines gives the bytes back.
std::vector<SDocumentLine> SplitDocumentLines(const std::string& strBytes);

const char* LineEndBytes(ELineEnd eEnd);

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values
// above U+10FFFF).
bool IsValidUtf8(const std::string& strBytes);

}  // namespace tarve
