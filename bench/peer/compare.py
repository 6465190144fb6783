#!/usr/bin/env python3
"""The network simulator against ns-3 on the same network, in the same run on one core.

The network: terminals T1 and T2 joined through one node by two point-to-point links of
10 Mb/s (100 us propagation each), and FLOWS constant-rate flows from T1 to T2, each a packet of
the same size every INTERVAL us. Ours is a .net file written here (C channels whose size is the
packet's whole size on the link); ns-3's is bench/peer/ns3_peer.cpp (UdpClient flows to
UdpServer ports over PointToPointNetDevices). Header sizes: ns-3 puts 8 bytes of UDP, 20 of
IPv4 and 2 of PPP around each payload, so the payload it is given is the message size less
those 30 bytes, and both links carry the same bits per packet.

A C channel stops at END us, kept in 32 bits of nanoseconds, so one run of ours lasts at most
4.29 s: ours simulates RUNS runs of DURATION s (a sweep over a variable that changes nothing,
what tarve-cli netsim runs), ns-3 one run of RUNS x DURATION s.

Printed per simulator: simulated time, wall time, delivered messages, delivered messages per
wall-clock second and kernel events per second; then the ratio against ns-3 and the checks
(delivered against duration / interval per flow, ours against ns-3, sizes and rates). Ours is
timed twice: as the batch command (tarve_peer_netsim --mode command, what tarve-cli netsim
runs) and as its run loop (--mode loop, which counts the handled events; both runs handle the
same events). Our wall time covers reading the file and building each run's network; ns-3's
covers Simulator::Run only. Its events are Simulator::GetEventCount().

Set-up: bench/peer/setup installs Debian's libns3-dev and configures the release build, which
then builds tarve_peer_ns3 beside tarve_peer_netsim.

usage: bench/peer/compare.py [--build build/release] [--flows 10] [--bytes 100]
                             [--interval 1000] [--duration 4] [--runs 30] [--repeat 1] [--cpu N]
"""

import argparse
import math
import os
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
HEADER_BYTES = 8 + 20 + 2  # UDP, IPv4, PPP
RATE = 10_000_000  # b/s, each link
DELAY_US = 100
MAX_END_US = (2**32 - 1) // 1000  # END x 1000 is kept in 32 bits


def network_file(flows, message_bits, interval_us, duration_us, runs):
    """The .net text of the network: link 1 T1-N, link 2 N-T2, FLOWS C channels on T1."""
    rate = message_bits * 1_000_000 // interval_us
    lines = ["/ two terminals, one node, constant-rate flows from 10.0.0.1 to 10.0.0.2",
             f"@ DURATION = {duration_us}"]
    if runs > 1:
        values = " ".join(str(k) for k in range(1, runs + 1))
        lines.append(f"# RUN = ( {values} )")
    lines += [f"L ( 1 ) , ( {RATE} {DELAY_US} 12000 0 F ) ;",
              f"L ( 2 ) , ( {RATE} {DELAY_US} 12000 0 F ) ;",
              "N ( 1 ) , ( 1 2 ) { 10.0.0.2 : 2 ; 10.* : 1 }"]
    channels = [f"  10.0.0.2 : {c} 20000 C {rate} 0 {message_bits} {message_bits} {interval_us} {duration_us}"
                for c in range(flows)]
    lines.append("T ( 10.0.0.1 ) , ( 1 ) {")
    lines.append(" ;\n".join(channels))
    lines.append("}")
    lines.append("T ( 10.0.0.2 ) , ( 2 )")
    return "\n".join(lines) + "\n"


def run(command):
    """Runs one program and reads its "key value" and "channel" lines."""
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"{' '.join(command)} failed ({done.returncode}):\n{done.stderr}")
    figures = {"channels": {}}
    for line in done.stdout.splitlines():
        parts = line.split()
        if not parts:
            continue
        if parts[0] == "channel":
            figures["channels"][int(parts[1])] = (int(parts[3]), int(parts[5]))
        elif parts[0] == "mode":
            figures["mode"] = parts[1]
        else:
            figures[parts[0]] = float(parts[1])
    return figures


def median_run(command, repeat):
    """The run of median wall time among REPEAT runs (the counts do not change between them)."""
    runs = sorted((run(command) for _ in range(repeat)), key=lambda f: f["wall_s"])
    return runs[len(runs) // 2], [f["wall_s"] for f in runs]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    parser.add_argument("--flows", type=int, default=10, help="flows (at most 10 channels per terminal)")
    parser.add_argument("--bytes", type=int, default=100, help="packet size on the link, bytes, headers included")
    parser.add_argument("--interval", type=int, default=1000, help="us between two packets of a flow")
    parser.add_argument("--duration", type=float, default=4.0, help="simulated s per run of ours (at most 4.29)")
    parser.add_argument("--runs", type=int, default=30, help="runs of ours (at most 100); ns-3 runs them as one")
    parser.add_argument("--repeat", type=int, default=1, help="times each program runs; the median is shown")
    parser.add_argument("--cpu", type=int, help="pin every program to this core (taskset)")
    parser.add_argument("--keep", help="write the .net file here instead of a temporary folder")
    args = parser.parse_args()

    duration_us = int(round(args.duration * 1e6))
    if not 1 <= args.flows <= 10 or duration_us > MAX_END_US or not 1 <= args.runs <= 100:
        sys.exit("at most 10 flows, 4.29 s per run and 100 runs")
    if args.bytes < HEADER_BYTES + 12:
        sys.exit(f"a packet holds {HEADER_BYTES} bytes of headers and the client's 12-byte sequence header")
    message_bits = 8 * args.bytes
    payload = args.bytes - HEADER_BYTES

    ours = os.path.join(args.build, "bench", "peer", "tarve_peer_netsim")
    peer = os.path.join(args.build, "bench", "peer", "tarve_peer_ns3")
    if not os.path.exists(ours):
        sys.exit(f"{ours} is missing: build the release preset")
    if not os.path.exists(peer):
        sys.exit(f"{peer} is missing: run bench/peer/setup first (it installs ns-3 and configures the build)")

    folder = args.keep or tempfile.mkdtemp(prefix="tarve_peer_")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "peer.net")
    with open(path, "w") as f:
        f.write(network_file(args.flows, message_bits, args.interval, duration_us, args.runs))

    total_s = args.runs * duration_us / 1e6
    pin = ["taskset", "-c", str(args.cpu)] if args.cpu is not None else []
    command, command_walls = median_run(pin + [ours, path, "--mode", "command"], args.repeat)
    loop, loop_walls = median_run(pin + [ours, path, "--mode", "loop"], args.repeat)
    ns3, ns3_walls = median_run(pin + [peer, f"--flows={args.flows}", f"--payload={payload}",
                                 f"--interval={args.interval}", f"--duration={total_s:.6f}",
                                 f"--delay={DELAY_US}", f"--rate={RATE // 1_000_000}Mbps"], args.repeat)
    if command["delivered"] != loop["delivered"]:
        sys.exit("the command and the run loop delivered different counts")
    # The command and the loop run the same events (same file, same seed, same counts).
    command["events"] = loop["events"]

    load = args.flows * message_bits * 1e6 / args.interval / RATE
    print(f"network: {args.flows} flows T1 -> N -> T2, {args.bytes} bytes ({message_bits} bits) every "
          f"{args.interval} us each, {load * 100:.1f} % of the 10 Mb/s links; ns-3 payload {payload} bytes "
          f"+ {HEADER_BYTES} bytes of UDP/IPv4/PPP headers")
    print(f"ours: {args.runs} runs of {args.duration:g} s; ns-3: one run of {total_s:g} s; "
          f"wall times of {args.repeat} repeat(s), median shown" + (f", pinned to core {args.cpu}" if pin else ""))
    print()
    header = f"{'simulator':<24}{'sim s':>9}{'wall s':>10}{'delivered':>12}{'deliv/s':>14}{'events':>12}{'events/s':>14}"
    print(header)
    print("-" * len(header))
    rows = [("TARVE netsim (batch)", command), ("TARVE netsim (run loop)", loop), ("ns-3 3.37", ns3)]
    for name, f in rows:
        print(f"{name:<24}{f['simulated_s']:>9.1f}{f['wall_s']:>10.3f}{int(f['delivered']):>12}"
              f"{f['delivered'] / f['wall_s']:>14,.0f}{int(f['events']):>12}{f['events'] / f['wall_s']:>14,.0f}")
    print()
    rate_ns3 = ns3["delivered"] / ns3["wall_s"]
    for name, f in rows[:2]:
        print(f"{name}: {f['delivered'] / f['wall_s'] / rate_ns3:.2f} x ns-3's delivered messages per second, "
              f"{f['events'] / f['wall_s'] / (ns3['events'] / ns3['wall_s']):.2f} x its events per second")
    for name, walls in (("batch", command_walls), ("run loop", loop_walls), ("ns-3", ns3_walls)):
        if len(walls) > 1:
            print(f"wall times {name}: " + " ".join(f"{w:.3f}" for w in walls))
    print(f"events per delivered message: ours {loop['events'] / loop['delivered']:.2f}, "
          f"ns-3 {ns3['events'] / ns3['delivered']:.2f}")

    # Checks: each flow generates a message at 0, INTERVAL, ... before the end of each run.
    print()
    faults = []
    per_run = math.ceil(duration_us / args.interval)
    expected_ours = per_run * args.runs
    expected_ns3 = math.ceil(total_s * 1e6 / args.interval)
    for name, f, expected in (("ours", command, expected_ours), ("ns-3", ns3, expected_ns3)):
        received = [r for _, (_, r) in sorted(f["channels"].items())]
        worst = max(abs(r - expected) for r in received)
        print(f"{name}: per flow {min(received)} to {max(received)} delivered of {expected} = duration / interval "
              f"(at most {worst} short, {worst / expected * 100:.4f} %)")
        # Only the messages still on their way at the end of a run may be missing.
        if len(received) != args.flows or any(r > expected or expected - r > args.flows * args.runs for r in received):
            faults.append(f"{name} delivered per flow {received}, expected {expected} less those in flight")
    difference = int(abs(command["delivered"] - ns3["delivered"]))
    print(f"delivered: ours {int(command['delivered'])}, ns-3 {int(ns3['delivered'])} "
          f"(differ by {difference}, {difference / ns3['delivered'] * 100:.4f} %)")
    print(f"sizes: ours {message_bits} bits per message at {message_bits * 1_000_000 // args.interval} b/s per flow; "
          f"ns-3 {payload} + {HEADER_BYTES} = {args.bytes} bytes per packet on the link at "
          f"{args.bytes * 8 * 1e6 / args.interval:.0f} b/s per flow")
    print(f"network file: {path}")
    if difference > args.flows * args.runs:
        faults.append(f"ours and ns-3 delivered {difference} messages apart")
    if faults:
        sys.exit("\n".join(faults))


if __name__ == "__main__":
    main()
