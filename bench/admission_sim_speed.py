#!/usr/bin/python3
"""Speed of `tarve-cli admission-sim` on the sample workload.

1. One run of 10000 flows with all ten tests: its wall time and the per-test decision times
   (the "TEST TI." row, microseconds per offered flow).
2. The 11-point load sweep 100..150 step 5 at --jobs 1 and at --jobs N (default: every core):
   the wall times, their ratio, and whether both print the same lines (the TEST TI. cells,
   wall-clock measurements, left out).

Each figure is the best of --repeat runs.

usage: admission_sim_speed.py TARVE-CLI [--workload FILE.wde] [--jobs N] [--repeat R]
Exit status 0 when the two sweeps print the same lines.
"""
import argparse
import os
import re
import subprocess
import sys
import time


def run(cli, args):
    start = time.perf_counter()
    out = subprocess.run([cli, '--no-time', 'admission-sim'] + args, check=True, capture_output=True,
                         text=True).stdout
    return time.perf_counter() - start, out


def best(cli, args, repeat):
    runs = [run(cli, args) for _ in range(repeat)]
    return min(t for t, _ in runs), runs[0][1]


def without_times(out):
    # Every "%12.3f " cell is a TEST TI. cell: the other rows have 0, 5 or 6 decimals.
    return re.sub(r' +[0-9]+\.[0-9]{3} ', ' <t> ', out)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('cli')
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument('--workload', default=os.path.join(here, '..', 'samples', 'workload.wde'))
    parser.add_argument('--jobs', type=int, default=os.cpu_count())
    parser.add_argument('--repeat', type=int, default=3)
    a = parser.parse_args()

    t_single, out = best(a.cli, [a.workload, '--jobs', '1'], a.repeat)
    names = next(line for line in out.splitlines() if 'EDF(Exact)' in line)
    times = next(line for line in out.splitlines() if line.startswith('    TEST TI.'))
    print('one run, 10000 flows, ten tests, --jobs 1: %.3f s' % t_single)
    print(names)
    print(times)
    t_par_single, _ = best(a.cli, [a.workload, '--jobs', str(a.jobs)], a.repeat)
    print('the same run, --jobs %d (one task per test): %.3f s' % (a.jobs, t_par_single))

    sweep = [a.workload, '--sweep', 'load', '100', '150', '5']
    t1, out1 = best(a.cli, sweep + ['--jobs', '1'], a.repeat)
    tn, outn = best(a.cli, sweep + ['--jobs', str(a.jobs)], a.repeat)
    same = without_times(out1) == without_times(outn)
    print('11-point load sweep: --jobs 1 %.3f s, --jobs %d %.3f s, %.1fx; output %s' %
          (t1, a.jobs, tn, t1 / tn, 'identical' if same else 'DIFFERENT'))
    if not same:
        for x, y in zip(without_times(out1).splitlines(), without_times(outn).splitlines()):
            if x != y:
                print('first difference:\n  %s\n  %s' % (x, y))
                break
    return 0 if same else 1


if __name__ == '__main__':
    sys.exit(main())
