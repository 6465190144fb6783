/*
 * Cuts bytes into lines that remember their own line end, gives the bytes of each kind of end, and
 * checks UTF-8. Writing the text of each line followed by LineEndBytes of its end restores the
 * input exactly. Splitting decodes nothing, so bytes that are not UTF-8 survive it too.
 */
#include "app/document_text.h"

namespace tarve {

std::vector<SDocumentLine> SplitDocumentLines(const std::string& strBytes) {
  std::vector<SDocumentLine> lines;
  size_t uStart = 0;
  for (size_t i = 0; i < strBytes.size(); ++i) {
    char c = strBytes[i];
    if (c != '\r' && c != '\n') continue;
    ELineEnd eEnd = ELineEnd::Lf;
    size_t uNext = i + 1;
    if (c == '\r') {
      if (uNext < strBytes.size() && strBytes[uNext] == '\n') {
        eEnd = ELineEnd::CrLf;
        ++uNext;
      } else {
        eEnd = ELineEnd::Cr;
      }
    }
    lines.push_back({strBytes.substr(uStart, i - uStart), eEnd});
    uStart = uNext;
    // The loop's ++i follows, hence the minus one. In "a\r\nb" the "\r" at 1 sets uNext to 3, and
    // the scan resumes at 3, past the "\n".
    i = uNext - 1;
  }
  // Pushed even when empty, so even empty input gives one line.
  lines.push_back({strBytes.substr(uStart), ELineEnd::None});
  return lines;
}

const char* LineEndBytes(ELineEnd eEnd) {
  switch (eEnd) {
    case ELineEnd::CrLf: return "\r\n";
    case ELineEnd::Lf: return "\n";
    case ELineEnd::Cr: return "\r";
    case ELineEnd::None: break;
  }
  return "";
}

bool IsValidUtf8(const std::string& strBytes) {
  size_t i = 0, n = strBytes.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(strBytes[i]);
    size_t uLen;
    unsigned uMin;
    unsigned uCode;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      uLen = 2, uMin = 0x80, uCode = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      uLen = 3, uMin = 0x800, uCode = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      uLen = 4, uMin = 0x10000, uCode = c & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the bytes fails here, before the loop below could read past
    // them.
    if (i + uLen > n) return false;
    for (size_t k = 1; k < uLen; ++k) {
      unsigned char cc = static_cast<unsigned char>(strBytes[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      uCode = (uCode << 6) | (cc & 0x3F);
    }
    // C0 80 decodes to 0, under the two-byte minimum of 0x80, and is refused.
    if (uCode < uMin || uCode > 0x10FFFF || (uCode >= 0xD800 && uCode <= 0xDFFF)) return false;
    i += uLen;
  }
  return true;
}

}  // namespace tarve
