/*
 * Reads envelope points from a named file, either through the prompting reader, with the path
 * queued on the prompts beforehand, or directly, with a failure shown as an error message.
 */
#include "cli/command_kit.h"

namespace tarve::cli {

bool ReadPointsAsMenu(CCliPrompts& prompts, const std::string& strFile, CEnvelopePoints& ep, std::string& strBase) {
  prompts.QueueFile(strFile);
  return ReadEnvelopePoints(prompts, ep, strBase);
}

bool ReadPointsSilently(CCliPrompts& prompts, const std::string& strFile, CEnvelopePoints& ep) {
  const EVpdRead eRead = ReadEnvelopePointsFile(strFile, ep);
  if (eRead == EVpdRead::Ok) return true;
  prompts.MessageBox(VpdReadError(eRead, strFile), EIcon::Error);
  return false;
}

}  // namespace tarve::cli
