/*
 * Passes messages on in two steps: an arrival asks for the node's facility, then the planned step
 * releases it, picks a link by route and hands the message over. Routes are tried in the order
 * added, so specific patterns must come before general ones.
 */
#include "netsim/sim_node.h"

#include "base/format.h"
#include "netsim/address.h"
#include "netsim/sim_link.h"
#include "netsim/sim_message.h"

namespace tarve {

bool PatternMatches(const std::string& strPattern, const std::string& strText) {
  size_t i = 0;
  while (i < strText.size() && i < strPattern.size() && strPattern[i] == strText[i]) ++i;
  return i == strText.size() || (i < strPattern.size() && strPattern[i] == '*');
}

CSimNode::CSimNode(const std::string& strName, uint32_t uAddress)
    : CSimObject("N[" + strName + "]"), muAddress(uAddress) {}

int CSimNode::AddLink(CSimLink* pLink) {
  if (mLinks.size() >= MAX_LINKS) return -1;
  if (!pLink->AttachEnd(this)) return -2;
  mLinks.push_back(pLink);
  return static_cast<int>(mLinks.size()) - 1;
}

void CSimNode::AddRoute(const std::string& strPattern, uint32_t uLinkNumber) {
  if (mRoutes.size() >= MAX_ROUTES) return;
  mRoutes.push_back({uLinkNumber, strPattern});
}

CSimLink* CSimNode::RouteLink(uint32_t uDestination) const {
  const std::string strText = AddressText(uDestination);
  uint32_t uNumber = 0;
  for (const SRoute& route : mRoutes) {
    if (PatternMatches(route.strPattern, strText)) {
      uNumber = route.muLink;
      break;
    }
  }
  // The 0 left by a failed search can still name a real link; the first link is used only when no
  // attached link has the number.
  for (CSimLink* pLink : mLinks)
    if (pLink->Number() == uNumber) return pLink;
  return mLinks.empty() ? nullptr : mLinks.front();
}

void CSimNode::HandleEvent(int32_t iEvent, SSimToken* pToken) {
  CSimMessage* pMessage = static_cast<CSimMessage*>(pToken);
  if (iEvent == MESSAGE_ARRIVES) {
    if (Request(pMessage, pMessage->miPriority) == 0) Schedule(MSJ_PLANIFICADO, 0, pMessage, this);
  } else if (iEvent == MSJ_PLANIFICADO) {
    Release(pMessage);
    // The link delivers to the end opposite the last sender, so this must be set before the
    // hand-over.
    pMessage->mpLastSender = this;
    CSimLink* pLink = RouteLink(pMessage->muDestinationAddress);
    Trace("Dispatch", "MSJ_PLANIFICADO Canal = %u TamMsj = %u Destino = Ter[%s] EnlaceSal = %s",
                             pMessage->muChannel, pMessage->muSize,
                             STraceAddress{pMessage->muDestinationAddress},
                             pLink != nullptr ? pLink->Name() : "");
    if (pLink == nullptr) {
      Simulator()->DestroyMessage(pMessage);
      return;
    }
    Schedule(0, 0, pMessage, pLink);
  }
}

}  // namespace tarve
