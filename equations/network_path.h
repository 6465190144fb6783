// The path a flow crosses, as the tools compute with it: the error terms Ctot (bits) and Dtot
// (s) of the IETF Guaranteed Service, the error term Etot (s) of DiffServ Expedited
// Forwarding, the maximum packet size M (bits, a whole number) and the number of hops. The
// network parameters produce it (CNetworkParamsDlg::Path); each tool copies it when it runs.
#pragma once

#include <cstdint>

namespace tarve {

struct SNetworkPath {
  double dCtot = 0.0, dDtot = 0.0, dEtot = 0.0;
  uint32_t uM = 0;
  uint32_t uHops = 0;
};

}  // namespace tarve
