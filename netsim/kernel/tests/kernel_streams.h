// A stream in memory for the kernel tests: the kernel writes to File(), the test reads Text().
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tarve {

class CMemoryStream {
 public:
  CMemoryStream() : mpFile(open_memstream(&mpBuffer, &muSize)) {}
  ~CMemoryStream() {
    std::fclose(mpFile);
    std::free(mpBuffer);
  }
  CMemoryStream(const CMemoryStream&) = delete;
  CMemoryStream& operator=(const CMemoryStream&) = delete;

  std::FILE* File() { return mpFile; }
  // Everything written so far.
  std::string Text() {
    std::fflush(mpFile);
    return std::string(mpBuffer, muSize);
  }

 private:
  char* mpBuffer = nullptr;
  size_t muSize = 0;
  std::FILE* mpFile;
};

}  // namespace tarve
