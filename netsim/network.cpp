/*
 * Builds the simulation objects of one run in a single pass over the description's order list,
 * registers them with the simulator and joins them by pointer, then starts them and collects the
 * link counters for the report. The vectors own the objects, while the maps hold plain pointers by
 * link number or address. Starting and reporting go through the maps, so they reach just the
 * objects still listed there.
 */
#include "netsim/network.h"

#include "netsim/sim_terminal.h"

namespace tarve {

CNetwork::CNetwork(const SNetDescription& description, CSimulator& simulator, CChannelTable& channels) {
  // The objects by their record: a node's or terminal's link is the record it named then.
  std::vector<CSimLink*> linkOf(description.vLinks.size(), nullptr);
  // A link's record must come before those of the nodes and terminals that name it: linkOf is
  // filled as the links are built, and an entry not yet filled is still null.
  for (const SNetObjectRef& ref : description.vOrder) {
    switch (ref.eKind) {
      case ENetObject::Link: {
        const SNetLinkDesc& d = description.vLinks[ref.uIndex];
        auto pLink = std::make_unique<CSimLink>(d.ObjectName(), d.uBandwidth, d.uDelay, d.uMtu, d.uSizeFlag,
                                                d.uNumber, d.uLoad, d.strDiscipline);
        linkOf[ref.uIndex] = pLink.get();
        // A repeated number replaces the earlier link here but not in linkOf: with two links
        // numbered 5, each node still joins the record it named, while Start and LinkReports visit
        // the second.
        mLinkMap[d.uNumber] = pLink.get();
        simulator.PonObjeto(*pLink);
        mLinks.push_back(std::move(pLink));
        break;
      }
      case ENetObject::Node: {
        const SNetNodeDesc& d = description.vNodes[ref.uIndex];
        auto pNode = std::make_unique<CSimNode>(d.strName, d.uAddress);
        for (size_t uLink : d.vuLinks) pNode->AddLink(linkOf[uLink]);
        mNodeMap[d.uAddress] = pNode.get();
        simulator.PonObjeto(*pNode);
        for (const SNetRouteDesc& route : d.vRoutes) pNode->AddRoute(route.strPattern, route.uLinkNumber);
        mNodes.push_back(std::move(pNode));
        break;
      }
      case ENetObject::Terminal: {
        const SNetTerminalDesc& d = description.vTerminals[ref.uIndex];
        auto pTerminal = std::make_unique<CSimTerminal>(d.strName, d.uAddress, d.bLeakyBucket);
        pTerminal->AttachLink(linkOf[d.uLink]);
        mTerminalMap[d.uAddress] = pTerminal.get();
        simulator.PonObjeto(*pTerminal);
        for (const SNetChannelDesc& channel : d.vChannels) pTerminal->AddChannel(channel, channels);
        mTerminals.push_back(std::move(pTerminal));
        break;
      }
    }
  }
}

// Defined here because destroying the terminals needs the full CSimTerminal type, which the header
// merely forward-declares.
CNetwork::~CNetwork() = default;

void CNetwork::Start() {
  for (auto& [uAddress, pTerminal] : mTerminalMap) pTerminal->StartChannels();
  for (auto& [uNumber, pLink] : mLinkMap) pLink->StartBackground();
}

std::vector<SLinkReportInput> CNetwork::LinkReports() const {
  std::vector<SLinkReportInput> reports;
  for (const auto& [uNumber, pLink] : mLinkMap) reports.push_back(LinkReportInput(*pLink));
  return reports;
}

SLinkReportInput LinkReportInput(const CSimLink& link) {
  SLinkReportInput input;
  input.strName = link.Name();
  input.uBandwidth = link.Bandwidth();
  input.uPackets = static_cast<uint32_t>(link.Packets());
  input.uBits = link.Bits();
  for (const auto& [uChannel, record] : link.ChannelRecords()) {
    SLinkChannelReport& report = input.channels[uChannel];
    report.uCount = record.muCount;
    report.dMeanDelay = record.mdMeanDelay;
    report.dMaxDelay = record.mdMaxDelay;
    report.dMinDelay = record.mdMinDelay;
    report.uMaxQueuedPackets = record.muMaxQueuedPackets;
    report.uMaxQueuedBits = record.muMaxQueuedBits;
  }
  return input;
}

}  // namespace tarve
