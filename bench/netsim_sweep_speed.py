#!/usr/bin/python3
"""Speed of a `tarve-cli netsim` sweep on several cores.

The 36-run sweep of bench/netsim_sweep.net (six loads by six delays, 12 s of simulated time
each) with a fixed seed, at --jobs 1 and at --jobs N (default: every core): the wall times,
their ratio, and whether both give the same log and the same output file, byte for byte.
Each run of the command works in a folder of its own. Each figure is the best of --repeat runs.

usage: netsim_sweep_speed.py TARVE-CLI [--net FILE.net] [--jobs N] [--repeat R] [--seed S]
Exit status 0 when the two sweeps give the same log and output file.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

RESULT = 'netsim_sweep_result.txt'  # FILEOUT of the benchmark's file


def run(cli, net, jobs, seed):
    with tempfile.TemporaryDirectory() as folder:
        start = time.perf_counter()
        out = subprocess.run([cli, '--no-time', 'netsim', net, '--seed', str(seed), '--jobs', str(jobs)], check=True,
                             capture_output=True, cwd=folder).stdout
        elapsed = time.perf_counter() - start
        with open(os.path.join(folder, RESULT), 'rb') as f:
            result = f.read()
    return elapsed, out, result


def best(cli, net, jobs, seed, repeat):
    runs = [run(cli, net, jobs, seed) for _ in range(repeat)]
    return min(t for t, _, _ in runs), runs[0][1], runs[0][2]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('cli')
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument('--net', default=os.path.join(here, 'netsim_sweep.net'))
    parser.add_argument('--jobs', type=int, default=os.cpu_count())
    parser.add_argument('--repeat', type=int, default=3)
    parser.add_argument('--seed', type=int, default=1)
    a = parser.parse_args()
    cli = os.path.abspath(a.cli)
    net = os.path.abspath(a.net)

    t1, out1, file1 = best(cli, net, 1, a.seed, a.repeat)
    tn, outn, filen = best(cli, net, a.jobs, a.seed, a.repeat)
    runs = next((line.split(':')[1].strip() for line in out1.decode().splitlines()
                 if line.startswith('Number of iterations:')), '?')
    same = out1 == outn and file1 == filen
    print('sweep of %s runs, --jobs 1: %.3f s' % (runs, t1))
    print('the same sweep, --jobs %d: %.3f s' % (a.jobs, tn))
    print('ratio: %.2f x (%.2f x the number of jobs)' % (t1 / tn, t1 / tn / a.jobs))
    print('log and %s: %s' % (RESULT, 'identical' if same else 'DIFFERENT'))
    return 0 if same else 1


if __name__ == '__main__':
    sys.exit(main())
