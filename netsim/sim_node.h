// A node of the simulated network: it forwards every message it receives to the outgoing
// link its route table chooses for the message's destination address.
//
// Events (the token is the message):
//   0  a message arrives: it asks for the node's facility with its priority; once it has it
//      (at once, or when the kernel re-issues the request on a release) it is routed now;
//   1  MSJ_PLANIFICADO: the facility is released, the node becomes the message's last
//      sender and hands it to the chosen link as that link's event 0.
// The facility only serialises the messages; routing takes no simulated time. A node
// without links drops what it receives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "netsim/simulator.h"

namespace tarve {

class CSimLink;

// True when the text agrees with the pattern up to the end of the text (equal texts, and a
// text that is a beginning of the pattern), or up to a "*" of the pattern: "10.*" matches
// "10.0.0.2", "*" matches everything, "10.0.0.25" matches "10.0.0.2", "10.0.0.3" does not.
bool PatternMatches(const std::string& strPattern, const std::string& strText);

class CSimNode : public CSimObject {
 public:
  static constexpr size_t MAX_LINKS = 20;
  static constexpr size_t MAX_ROUTES = 20;
  enum : int32_t { MESSAGE_ARRIVES = 0, MSJ_PLANIFICADO = 1 };

  struct SRoute {
    uint32_t muLink = 0;
    std::string strPattern;
  };

  // strName is the node's name in the network file; the object is named "N[" + name + "]".
  CSimNode(const std::string& strName, uint32_t uAddress);

  // Attaches the node to a free end of the link and keeps the link: its index, -1 when the
  // node has its 20 links already, -2 when the link has no free end.
  int AddLink(CSimLink* pLink);
  // Entries after the 20th are ignored.
  void AddRoute(const std::string& strPattern, uint32_t uLinkNumber);
  // The link of the first route whose pattern matches the destination's dotted text (link
  // number 0 when none matches); the node's first link when it has no link of that number;
  // none when it has no links.
  CSimLink* RouteLink(uint32_t uDestination) const;
  void HandleEvent(int32_t iEvent, SSimToken* pToken) override;

  uint32_t Address() const { return muAddress; }
  const std::vector<CSimLink*>& Links() const { return mLinks; }
  const std::vector<SRoute>& Routes() const { return mRoutes; }

 private:
  uint32_t muAddress;
  std::vector<CSimLink*> mLinks;  // in the order they were added; owned by the network
  std::vector<SRoute> mRoutes;
};

}  // namespace tarve
