// The objects of one run of a network file: built from the reader's description, attached to
// the run's simulator in the order of the file, started, and reported.
//
// The network owns every object it builds for the run, also those a repeated link number or
// address has taken out of the maps (objects joined to them keep using them). The maps are
// visited in ascending key order: terminals by address when the run starts, links by number
// when it starts and in the report.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "netsim/channel_stats.h"
#include "netsim/net_description.h"
#include "netsim/reports.h"
#include "netsim/sim_link.h"
#include "netsim/sim_node.h"
#include "netsim/simulator.h"

namespace tarve {

class CSimTerminal;

class CNetwork {
 public:
  // Creates every object of the description (PonObjeto right after each creation) and joins
  // them: a node's links in the order written with its routes, a terminal's link and its
  // channels, each channel's statistics stored in the run's channel table. The description
  // has been checked by the reader, so building it does not fail.
  CNetwork(const SNetDescription& description, CSimulator& simulator, CChannelTable& channels);
  ~CNetwork();
  CNetwork(const CNetwork&) = delete;
  CNetwork& operator=(const CNetwork&) = delete;

  // The start of a run: every terminal (ascending address) schedules the start of each of its
  // channels now; then every link (ascending number) starts its background traffic.
  void Start();

  // What the report of each link prints, in ascending link number.
  std::vector<SLinkReportInput> LinkReports() const;

  const std::map<uint32_t, CSimLink*>& Links() const { return mLinkMap; }
  const std::map<uint32_t, CSimNode*>& Nodes() const { return mNodeMap; }
  const std::map<uint32_t, CSimTerminal*>& Terminals() const { return mTerminalMap; }

 private:
  std::vector<std::unique_ptr<CSimLink>> mLinks;
  std::vector<std::unique_ptr<CSimNode>> mNodes;
  std::vector<std::unique_ptr<CSimTerminal>> mTerminals;
  std::map<uint32_t, CSimLink*> mLinkMap;
  std::map<uint32_t, CSimNode*> mNodeMap;
  std::map<uint32_t, CSimTerminal*> mTerminalMap;
};

// The report input of one link from its counters (its packet count kept in 32 bits).
SLinkReportInput LinkReportInput(const CSimLink& link);

}  // namespace tarve
