// The network of bench/peer/compare.py in ns-3, as a researcher would write it with its
// public API: terminals T1 and T2 joined through node N by two point-to-point links, and
// constant-rate UDP flows from T1 to T2 (one UdpClient on T1 and one UdpServer port on T2 per
// flow). Simulator::Run is timed alone; the figures go to stdout as "key value" lines, in the
// same form as tarve_peer_netsim's.
//
// usage: tarve_peer_ns3 --flows=N --payload=BYTES --interval=US --duration=S [--rate=10Mbps]
//                       [--delay=US]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ns3/applications-module.h"
#include "ns3/core-module.h"
#include "ns3/internet-module.h"
#include "ns3/network-module.h"
#include "ns3/point-to-point-module.h"

int main(int argc, char** argv) {
  using namespace ns3;
  uint32_t uFlows = 10;
  uint32_t uPayload = 100;       // UDP payload, bytes (the client's sequence header included)
  double dIntervalUs = 1000.0;   // between two packets of a flow
  double dDurationS = 4.0;
  double dDelayUs = 100.0;       // propagation delay of each link
  std::string strRate = "10Mbps";
  CommandLine cmd;
  cmd.AddValue("flows", "constant-rate flows from T1 to T2", uFlows);
  cmd.AddValue("payload", "UDP payload of every packet, bytes", uPayload);
  cmd.AddValue("interval", "time between two packets of a flow, us", dIntervalUs);
  cmd.AddValue("duration", "simulated time, s", dDurationS);
  cmd.AddValue("delay", "propagation delay of each link, us", dDelayUs);
  cmd.AddValue("rate", "data rate of each link", strRate);
  cmd.Parse(argc, argv);

  NodeContainer nodes;
  nodes.Create(3);  // T1, N, T2
  PointToPointHelper link;
  link.SetDeviceAttribute("DataRate", StringValue(strRate));
  link.SetChannelAttribute("Delay", TimeValue(MicroSeconds(dDelayUs)));
  NetDeviceContainer first = link.Install(nodes.Get(0), nodes.Get(1));
  NetDeviceContainer second = link.Install(nodes.Get(1), nodes.Get(2));

  InternetStackHelper stack;
  stack.Install(nodes);
  Ipv4AddressHelper addresses;
  addresses.SetBase("10.0.1.0", "255.255.255.0");
  addresses.Assign(first);
  addresses.SetBase("10.0.2.0", "255.255.255.0");
  Ipv4InterfaceContainer toT2 = addresses.Assign(second);
  Ipv4GlobalRoutingHelper::PopulateRoutingTables();

  const auto uMaxPackets = static_cast<uint32_t>(dDurationS * 1e6 / dIntervalUs) + 2;
  std::vector<Ptr<UdpServer>> servers;
  std::vector<Ptr<UdpClient>> clients;
  for (uint32_t f = 0; f < uFlows; ++f) {
    const uint16_t uPort = static_cast<uint16_t>(5000 + f);
    UdpServerHelper server(uPort);
    server.Install(nodes.Get(2)).Start(Seconds(0.0));
    servers.push_back(server.GetServer());
    UdpClientHelper client(toT2.GetAddress(1), uPort);
    // Enough packets for the whole run (a count of 0 sends only one in this version).
    client.SetAttribute("MaxPackets", UintegerValue(uMaxPackets));
    client.SetAttribute("Interval", TimeValue(MicroSeconds(dIntervalUs)));
    client.SetAttribute("PacketSize", UintegerValue(uPayload));
    ApplicationContainer apps = client.Install(nodes.Get(0));
    apps.Start(Seconds(0.0));
    clients.push_back(DynamicCast<UdpClient>(apps.Get(0)));
  }

  Simulator::Stop(Seconds(dDurationS));
  const auto start = std::chrono::steady_clock::now();
  Simulator::Run();
  const double dWall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  uint64_t uSent = 0, uDelivered = 0;
  for (uint32_t f = 0; f < uFlows; ++f) {
    std::printf("channel %u sent %llu received %llu\n", f, static_cast<unsigned long long>(clients[f]->GetTotalTx() / uPayload),
                static_cast<unsigned long long>(servers[f]->GetReceived()));
    uSent += clients[f]->GetTotalTx() / uPayload;
    uDelivered += servers[f]->GetReceived();
  }
  std::printf("mode ns3\n");
  std::printf("runs 1\n");
  std::printf("simulated_s %.6f\n", Simulator::Now().GetSeconds());
  std::printf("wall_s %.6f\n", dWall);
  std::printf("sent %llu\n", static_cast<unsigned long long>(uSent));
  std::printf("delivered %llu\n", static_cast<unsigned long long>(uDelivered));
  std::printf("events %llu\n", static_cast<unsigned long long>(Simulator::GetEventCount()));
  Simulator::Destroy();
  return 0;
}
