// A stream that keeps in memory what is written to it: a kernel writes to File(), its owner
// reads Text(). File() is null when the stream could not be made.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tarve {

class CMemoryStream {
 public:
  CMemoryStream() : mpFile(open_memstream(&mpBuffer, &muSize)) {}
  ~CMemoryStream() {
    if (mpFile != nullptr) std::fclose(mpFile);
    std::free(mpBuffer);
  }
  CMemoryStream(const CMemoryStream&) = delete;
  CMemoryStream& operator=(const CMemoryStream&) = delete;

  std::FILE* File() const { return mpFile; }
  // Everything written so far.
  std::string Text() {
    if (mpFile == nullptr) return std::string();
    std::fflush(mpFile);
    return std::string(mpBuffer, muSize);
  }

 private:
  char* mpBuffer = nullptr;
  size_t muSize = 0;
  std::FILE* mpFile;
};

}  // namespace tarve
