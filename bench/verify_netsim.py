#!/usr/bin/env python3
"""Checks `tarve-cli netsim` against the independent model of bench/netsim_model.py.

Each case is a network file run by both with the same --seed in a folder of its own; the
standard output, the standard error and the output file named by FILEOUT must agree byte for
byte. A case may bring files of its own (sample files) that are written next to the network file.

usage: bench/verify_netsim.py TARVE-CLI [--seed S] [--keep DIR]
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import netsim_model  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))

# Small networks the program has not been shown before.
CASES = {
    # Two terminals on one WFQ link each side of a node; two C channels of different rates.
    "two_c_channels": """/ two constant channels through one node
@ DURATION = 60000
@ FILEOUT = out.txt
@ DELAY = 5000
L ( 1 ) , ( 2000000 50 8000 0 F WFQ ) ;
L ( 2 ) , ( 1500000 20 8000 0 F ) ;
N ( 1 ) , ( 1 2 ) { 10.0.0.2 : 2 ; 10.0.0.1 : 1 }
T ( 10.0.0.1 ) , ( 1 ) { 10.0.0.2 : 0 5000 EF1 C 600000 0 500 4000 2000 50000 ,
  10.0.0.2 : 3 8000 C 300000 0 1000 1000 5000 40000 }
T ( 10.0.0.2 ) , ( 2 )
""",
    # A signalled V channel (R = 0) whose RESV reserves its rate hop by hop, and background load.
    "signalled_v": """/ a V channel with PATH and RESV over two nodes
@ DURATION = 50000
@ FILEOUT = v.txt
@ PDF_CLASSES = 8
L ( 1 ) , ( 10000000 100 12000 0 F ) , ( 30 )
L ( 2 ) , ( 4000000 200 12000 1 F WFQ ) , ( 40 )
L ( 3 ) , ( 10000000 100 12000 0 F ) ;
N ( 1 ) , ( 1 2 ) { 1.0.0.2 : 2 ; * : 1 }
N ( 2 ) , ( 2 3 ) { 1.0.0.2 : 3 ; * : 2 }
T ( 1.0.0.1 ) , ( 1 ) { 1.0.0.2 : 2 20000 V 0 20000 1000 8000 2000000 800000
  5000 6 ( 900000 1500000 2000000 600000 1200000 1800000 ) }
T ( 1.0.0.2 ) , ( 3 )
""",
    # A PQ link with classed channels and background; one channel with its reservation given.
    "pq_classes": """/ priority queueing with classes and background
@ DURATION = 40000
@ FILEOUT = "pq out.txt"
@ SIM_INFO = C
L ( 1 ) , ( 3000000 10 12000 0 F PQ ) , ( 50 )
L ( 2 ) , ( 3000000 10 12000 0 F pq ) , ( 20 )
N ( 7 ) , ( 1 2 ) { 2 : 2 ; 1 : 1 }
T ( 1 ) , ( 1 ) { 2 : 1 3000 AF2 C 500000 0 2000 6000 4000 30000 ;
  2 : 2 3000 Ef1 C 400000 0 1000 3000 3000 30000 ;
  2 : 4 6000 C 200000 0 4000 4000 8000 30000 ;
  2 : 5 4000 V 700000 9000 1500 3000 1000000 500000 4000 5 ( 700000 1000000 500000 900000 800000 ) }
T ( 2 ) , ( 2 )
""",
    # A sweep of two variables; the second varies fastest; a link number from a variable.
    "sweep_two": """/ a sweep of two variables
@ DURATION = 30000
@ FILEOUT = sweep.txt
@ LK = 4
# LOAD = ( 20 60 )
# DELAY = ( 3000 9000 12000 )
L ( @ LK ) , ( 5000000 100 10000 1 F WFQ ) , ( @ LOAD )
L ( 5 ) , ( 5000000 100 10000 0 F ) ;
N ( 1 ) , ( 4 5 ) { 10.0.0.2 : 5 ; 10.* : 4 }
T ( 10.0.0.1 ) , ( 4 ) { 10.0.0.2 : 0 @ DELAY C 1000000 0 1000 8000 1500 25000 ,
  10.0.0.2 : 1 @ DELAY V 0 8000 1000 6000 1500000 700000 3000 4 ( 800000 1400000 1000000 600000 ) }
T ( 10.0.0.2 ) , ( 5 )
""",
    # Routes by "*" patterns through two nodes, channels in both directions, leaky-bucket pacing.
    "star_routes": """/ star patterns and traffic both ways
@ DURATION = 45000
@ FILEOUT = star.txt
@ LEAKYBUCKET = 1
L ( 1 ) , ( 8000000 30 12000 0 F ) ;
L ( 2 ) , ( 2000000 500 12000 0 F ) , ( 25 )
L ( 3 ) , ( 8000000 30 12000 0 F ) ;
L ( 4 ) , ( 8000000 30 12000 0 F ) ;
N ( 192.168.1.1 ) , ( 1 2 ) { 192.168.2.* : 2 ; * : 1 }
N ( 192.168.2.1 ) , ( 2 3 4 ) { 192.168.2.5 : 3 ; 192.168.2.6 : 4 ; * : 2 }
T ( 192.168.1.5 ) , ( 1 ) { 192.168.2.5 : 0 15000 V 0 12000 1000 4000 1200000 400000
  2000 8 ( 300000 800000 1200000 500000 1000000 400000 900000 700000 ) ,
  192.168.2.6 : 1 10000 C 250000 0 800 2400 3000 40000 }
T ( 192.168.2.5 ) , ( 3 ) { 192.168.1.5 : 2 10000 AF3 C 300000 0 1500 1500 4000 40000 }
T ( 192.168.2.6 ) , ( 4 )
""",
    # A three-value sweep of a delay bound with saturated background (load above 100).
    "saturated_sweep": """/ one iteration variable, a saturated link
@ DURATION = 20000
@ FILEOUT = sat.txt
# D = ( 2000 4000 16000 )
L ( 1 ) , ( 10000000 10 4000 0 F ) , ( 150 )
L ( 2 ) , ( 10000000 10 4000 0 F ) ;
N ( 3 ) , ( 1 2 )
T ( 1 ) , ( 1 ) { 2 : 0 @ D C 2000000 0 500 3000 1000 15000 }
T ( 2 ) , ( 2 )
""",
    # Two sources whose messages reach the node at the same instant, so that one waits for the
    # node and goes on first when it is freed; a sample list shorter than its count.
    "node_contention": """/ simultaneous arrivals at one node
@ DURATION = 25000
@ FILEOUT = nc.txt
@ SIM_INFO = P
L ( 1 ) , ( 4000000 40 8000 0 F ) ;
L ( 2 ) , ( 4000000 40 8000 0 F ) ;
L ( 3 ) , ( 3000000 40 8000 0 F ) , ( 10 )
N ( 9 ) , ( 1 2 3 ) { 3 : 3 }
T ( 1 ) , ( 1 ) { 3 : 0 9000 C 900000 0 2000 2000 1000 20000 ;
  3 : 2 9000 V 800000 6000 1000 4000 1600000 600000 2000 5 ( 900000 1500000 700000 ) }
T ( 2 ) , ( 2 ) { 3 : 1 9000 C 800000 0 2000 2000 1000 20000 }
T ( 3 ) , ( 3 )
""",
        # A P channel with its samples in a list: the reservation comes from the trace and sets
    # the token rate that shapes the message sizes; a second one whose delay bound is too short
    # for any rate below the peak falls back to the burst-free rate.
    "p_channel_list": """/ reservation from the trace, samples in a list
@ DURATION = 60000
@ FILEOUT = p.txt
L ( 1 ) , ( 10000000 50 12000 0 F ) ;
L ( 2 ) , ( 6000000 100 12000 0 F WFQ ) , ( 30 )
L ( 3 ) , ( 10000000 50 12000 0 F ) ;
N ( 1 ) , ( 1 2 ) { 5.0.0.2 : 2 ; * : 1 }
N ( 2 ) , ( 2 3 ) { 5.0.0.2 : 3 ; * : 2 }
T ( 5.0.0.1 ) , ( 1 ) { 5.0.0.2 : 0 30000 P 1000 6000 4000 10 ( 900000 2500000 1200000 400000
  3000000 800000 1600000 2200000 700000 1400000 ) ,
  5.0.0.2 : 1 9000 AF1 P 500 4000 3000 6 ( 600000 1800000 0 2400000 900000 1500000 ) }
T ( 5.0.0.2 ) , ( 3 )
""",
    # A P channel and a V channel reading the same sample file ("$./" and "$.\\"), one with a
    # label, the file's lines ending in CR LF and then LF; leaky-bucket pacing at the token
    # rate the reservation set.
    "p_channel_file": ("""/ samples from a file next to the network file
@ DURATION = 70000
@ FILEOUT = pf.txt
@ LEAKYBUCKET = 1
@ PDF_CLASSES = 16
L ( 1 ) , ( 8000000 20 10000 0 F ) ;
L ( 2 ) , ( 5000000 300 10000 1 F ) , ( 20 )
N ( 3.1 ) , ( 1 2 ) { 3.2 : 2 ; * : 1 }
T ( 3.3 ) , ( 1 ) { 3.2 : 4 40000 EF1 P 800 5000 5000 12 $./rates.txt $trace-P ;
  3.2 : 6 25000 V 0 30000 800 5000 2600000 1200000 5000 12 $.\\rates.txt }
T ( 3.2 ) , ( 2 )
""", {"rates.txt": "1200000\r\n2600000\r\n800000\r\n1500000\r\n0\r\n2100000\r\n"
      "1900000\n600000\n2400000\n1000000\n1700000\n1300000\n"}),
    # Sample rates so small that an interval allows less than one bit: one message of the
    # minimum size, then the next interval.
    "v_zero_quota": """/ rates below one bit per interval
@ DURATION = 20000
@ FILEOUT = zq.txt
L ( 1 ) , ( 2000000 10 8000 0 F ) ;
L ( 2 ) , ( 2000000 10 8000 0 F ) ;
N ( 1 ) , ( 1 2 ) { 2 : 2 ; 1 : 1 }
T ( 1 ) , ( 1 ) { 2 : 3 5000 V 900000 4000 200 1000 1000000 500000 1000 9 ( 400 800000 999 0
  1000000 1 300000 650 700000 ) ,
  2 : 4 5000 V 0 4000 300 1200 1000000 400000 2000 5 ( 450 600000 1 900000 499 ) }
T ( 2 ) , ( 2 )
""",
    # A node receives a message while it is busy with another that arrived at the same instant,
    # and a third arrives later in that instant (a one-bit message that crosses its link in no
    # time): the waiting request is served before the later arrival.
    "node_head_order": """/ a released node serves its waiting request first
@ DURATION = 30000
@ FILEOUT = ho.txt
L ( 1 ) , ( 2000000000 0 8000 0 F ) ;
L ( 2 ) , ( 2000000000 0 8000 0 F ) ;
L ( 3 ) , ( 2000000000 0 8000 0 F ) ;
L ( 4 ) , ( 3000000 20 8000 0 F ) ;
N ( 9 ) , ( 1 2 3 4 ) { 4 : 4 }
T ( 1 ) , ( 1 ) { 4 : 0 9000 C 0 0 2000 2000 5000 25000 }
T ( 2 ) , ( 2 ) { 4 : 1 9000 C 0 0 2000 2000 5000 25000 }
T ( 3 ) , ( 3 ) { 4 : 2 9000 C 0 0 2000 2000 5000 25000 ;
  4 : 3 9000 C 0 0 1 1 5000 25000 }
T ( 4 ) , ( 4 )
""",
    # A sample file shorter than its count: the reader stops with its code and line.
    "short_sample_file": ("""/ three lines where five are announced
@ DURATION = 10000
L ( 1 ) , ( 1000000 10 1000 0 F ) ;
L ( 2 ) , ( 1000000 10 1000 0 F ) ;
N ( 1 ) , ( 1 2 )
T ( 1 ) , ( 1 ) { 2 : 0 5000 P 100 900
  1000 5 $./few.txt }
T ( 2 ) , ( 2 )
""", {"few.txt": "100000\r\n200000\r\n300000\r\n"}),
    # A link used by three objects: the run fails with the reader's code and line.
    "link_three_ends": """/ a link shared by three objects
@ DURATION = 1000
L ( 1 ) , ( 1000000 10 1000 0 F ) ;
N ( 1 ) , ( 1 )
T ( 2 ) , ( 1 )
T ( 3 ) ,
  ( 1 )
""",
    # A third iteration variable: the first pass refuses the file.
    "three_sweeps": """# A = ( 1 2 )
# B = ( 1 )
/ the third one
# C = ( 5 )
""",
}


def run_program(cli, path, seed, workdir):
    p = subprocess.run([cli, "--no-time", "netsim", os.path.basename(path), "--seed", str(seed)],
                       cwd=workdir, capture_output=True, timeout=600)
    return p.returncode, p.stdout.decode("latin-1"), p.stderr.decode("latin-1")


def output_files(folder, inputs):
    files = {}
    for name in sorted(os.listdir(folder)):
        if name not in inputs:
            with open(os.path.join(folder, name), "rb") as f:
                files[name] = f.read().decode("latin-1")
    return files


def first_difference(a, b):
    la, lb = a.split("\n"), b.split("\n")
    for i in range(max(len(la), len(lb))):
        x = la[i] if i < len(la) else "<end>"
        y = lb[i] if i < len(lb) else "<end>"
        if x != y:
            return "line %d: program %r / model %r" % (i + 1, x, y)
    return "same lines"


def check(cli, name, case, seed, root):
    text, extra = case if isinstance(case, tuple) else (case, {})
    prog_dir = os.path.join(root, name, "program")
    model_dir = os.path.join(root, name, "model")
    for d in (prog_dir, model_dir):
        os.makedirs(d)
        with open(os.path.join(d, name + ".net"), "w", newline="") as f:
            f.write(text)
        for fname, content in extra.items():
            with open(os.path.join(d, fname), "w", newline="") as f:
                f.write(content)
    rc, out, err = run_program(cli, os.path.join(prog_dir, name + ".net"), seed, prog_dir)
    log, model_err = netsim_model.simulate(os.path.join(model_dir, name + ".net"), seed,
                                           model_dir)
    model_out = "".join(line + "\n" for line in log)
    model_errs = "".join(line + "\n" for line in model_err)
    failed = not model_err or model_err[-1].startswith(("Network file", "Error reading"))
    if failed:
        # The program names itself before the text of a failure.
        model_errs = "".join("tarve-cli: " + line + "\n" for line in model_err)
    if (rc != 0) != failed:
        return "exit status %d: %s" % (rc, err.strip())
    if out != model_out:
        return "stdout " + first_difference(out, model_out)
    if err != model_errs:
        return "stderr " + first_difference(err, model_errs)
    inputs = {name + ".net"} | set(extra)
    pf, mf = output_files(prog_dir, inputs), output_files(model_dir, inputs)
    if sorted(pf) != sorted(mf):
        return "files: program %s / model %s" % (sorted(pf), sorted(mf))
    if not pf and not failed:
        return "no output file"
    for fname in pf:
        if pf[fname] != mf[fname]:
            return "%s %s" % (fname, first_difference(pf[fname], mf[fname]))
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("cli")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--keep", help="folder for the runs (kept)")
    args = ap.parse_args()
    cases = dict(CASES)
    with open(os.path.join(HERE, "..", "samples", "one_node.net")) as f:
        cases["one_node"] = f.read()
    root = args.keep or tempfile.mkdtemp(prefix="verify_netsim_")
    if args.keep and os.path.exists(root):
        shutil.rmtree(root)
    agree = 0
    for name, text in cases.items():
        problem = check(os.path.abspath(args.cli), name, text, args.seed, root)
        if problem is None:
            agree += 1
            print("agree   %s" % name)
        else:
            print("DIFFER  %s: %s" % (name, problem))
    if not args.keep:
        shutil.rmtree(root)
    print("%d of %d agree" % (agree, len(cases)))
    return 0 if agree == len(cases) else 1


if __name__ == "__main__":
    sys.exit(main())
