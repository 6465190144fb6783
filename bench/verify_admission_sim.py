#!/usr/bin/python3
"""Independent check of `tarve-cli admission-sim` on a workload.

Recomputes with admission_model.py, from the workload's files alone, every run of the
admission-test simulation (the 15-bit source seeded with 0, the event list in integer
microseconds, the ten tests flow by flow) and the log lines of "Simulate", and compares them
line by line with what `tarve-cli --no-time admission-sim` prints: single points under several
link, delay, hop and test-set options with their FlowsTest.log (byte for byte), a load sweep
and hop sweeps. The "TEST TI." cells are wall-clock measurements and are masked on both sides.

usage: verify_admission_sim.py TARVE-CLI [--workload FILE.wde] [--flows N] [--jobs J]
Prints "agree" or "DIFFER" per case (with the first differing line) and "N of M agree";
exit status 0 when every case agrees.
"""
import argparse
import multiprocessing
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import admission_model as am  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))

# (label, command-line options, flows or None for --flows, flows trace); the "coarse" cases
# hold flows for microseconds, so that many events fall on the same microsecond
SINGLE = [
    ('defaults', [], None, True),
    ('all-10000', [], 10000, True),
    ('tight', ['--bw', '40000000'], None, True),
    ('starved', ['--bw', '8000000', '--m', '1500', '--mtu', '12000'], None, True),
    ('loose', ['--bw', '622000000', '--load', '150'], None, True),
    ('hops4', ['--hops', '4'], None, True),
    ('hops-dist', ['--hops-dist', '1', '5'], None, True),
    ('hops-dist-tight', ['--hops-dist', '2', '8', '--bw', '60000000', '--m', '12000', '--mtu', '12000'], None,
     True),
    ('short-delays', ['--delay', '0.01', '0.05', '--duration', '30'], None, True),
    ('long-delays', ['--delay', '250', '350',
                     '--tests', 'edf-fixed,edf-hull,gps,gps-sh,rc-edf-sts,rc-edf-shs,rc-edf-lb'], None, True),
    ('below-path-delay', ['--delay', '0.01', '0.03', '--hops-dist', '5', '10', '--m', '12000', '--mtu', '12000',
                          '--bw', '60000000'], None, True),
    ('exact-negative', ['--tests', 'edf-exact,edf-fixed,edf-hull,rc-edf-shs', '--hops-dist', '8', '10',
                        '--m', '60000', '--bw', '12000000', '--delay', '0.01', '0.03'], None, True),
    ('gps-below-dtot', ['--tests', 'gps,gps-sh', '--hops-dist', '1', '10', '--m', '12000', '--mtu', '120000',
                        '--bw', '60000000', '--delay', '0.01', '0.03'], None, True),
    ('m0', ['--m', '0', '--bw', '80000000'], None, True),
    ('light', ['--load', '5', '--duration', '20'], None, True),
    ('exact-gps', ['--tests', 'edf-exact,gps'], None, True),
    ('lb-only', ['--tests', 'rc-edf-lb', '--bw', '50000000'], None, True),
    ('shaper-pair', ['--tests', 'gps-sh,rc-edf-shs', '--hops', '3'], None, True),
    ('fixed-only', ['--tests', 'edf-fixed', '--hops-dist', '1', '3'], None, True),
    ('cbr-10000', ['--tests', 'gps', '--load', '120', '--bw', '100000000'], 10000, True),
    ('coarse-clock', ['--duration', '0.000004', '--load', '1.5', '--bw', '30000000'], None, True),
    ('coarse-tight', ['--duration', '0.00001', '--load', '4', '--bw', '12000000', '--hops-dist', '1', '3'], None,
     True),
    ('one-flow', [], 1, True),
    ('two-flows', [], 2, True),
]

# (label, options, --sweep arguments)
SWEEPS = [
    ('load-sweep', [], ['load', '80', '120', '10']),
    ('load-sweep-dist', ['--hops-dist', '1', '4', '--bw', '100000000'], ['load', '50', '100', '25']),
    ('hops-sweep', [], ['hops', '1', '10', '3']),
    ('hops-sweep-tight', ['--load', '60', '--bw', '50000000', '--tests', 'edf-exact,rc-edf-shs,gps'],
     ['hops', '2', '6', '2']),
]

TIME_CELL = re.compile(r' *-?\d+\.\d{3} ')


def mask_times(lines):
    """Replaces every "%12.3f " cell of the test-time rows by a mark (they are wall-clock)."""
    out = []
    in_block = False
    for line in lines:
        if line.startswith('***'):
            in_block = line == '***Peak Test time***'
        elif line.startswith('='):
            in_block = False
        row = line.startswith('    TEST TI. ') or (in_block and re.match(r' {7}[ \d]{5} ', line))
        if row:
            cells = [line[i:i + 13] for i in range(13, len(line), 13)]
            if all(TIME_CELL.fullmatch(c) for c in cells):
                line = line[:13] + '%12s ' % '<time>' * len(cells)
        out.append(line)
    return out


def parse(options):
    """The model's settings and sweep for the command-line options of a case."""
    s = am.SimulationSettings()
    sweep = None
    i = 0
    while i < len(options):
        key = options[i]
        if key == '--bw':
            s.C = int(options[i + 1])
        elif key == '--m':
            s.M = int(options[i + 1])
        elif key == '--mtu':
            s.mtu = int(options[i + 1])
        elif key == '--load':
            s.load = float(options[i + 1])
        elif key == '--flows':
            s.flows = int(options[i + 1])
        elif key == '--duration':
            s.duration = float(options[i + 1])
        elif key == '--hops':
            s.hops = int(options[i + 1])
        elif key == '--tests':
            s.tests = options[i + 1].split(',')
        elif key == '--delay':
            s.delay = (float(options[i + 1]), float(options[i + 2]))
            i += 1
        elif key == '--hops-dist':
            s.hops_dist = (int(options[i + 1]), int(options[i + 2]))
            i += 1
        elif key == '--sweep':
            sweep = (options[i + 1],) + tuple(int(v) for v in options[i + 2:i + 5])
            i += 3
        else:
            raise ValueError('option %s' % key)
        i += 2
    return s, sweep


def expected(job):
    wde, options, trace = job
    workload = am.Workload(wde)
    settings, sweep = parse(options)
    lines = [] if trace else None
    log = am.simulate(workload, settings, sweep, lines)
    return workload.log + log, ''.join(lines) if trace else None


def first_difference(got, want):
    for i in range(max(len(got), len(want))):
        g = got[i] if i < len(got) else '<end>'
        w = want[i] if i < len(want) else '<end>'
        if g != w:
            return i + 1, g, w
    return None


def build_cases(flows):
    cases = []
    for label, options, n, trace in SINGLE:
        args = list(options) + ['--flows', str(n if n is not None else flows)]
        cases.append((label, args + (['--flows-trace'] if trace else []), trace))
    for label, options, sweep in SWEEPS:
        cases.append((label, list(options) + ['--flows', str(flows), '--sweep'] + sweep, False))
    return cases


def run_program(cli, wde, args, trace):
    with tempfile.TemporaryDirectory() as folder:
        run = subprocess.run([cli, '--no-time', 'admission-sim', wde] + args, capture_output=True, text=True,
                             cwd=folder)
        log = None
        if trace:
            path = os.path.join(folder, 'FlowsTest.log')
            if os.path.exists(path):
                with open(path, 'r', newline='') as f:
                    log = f.read()
    return run, log


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('cli')
    ap.add_argument('--workload', default=os.path.join(HERE, '..', 'samples', 'workload.wde'))
    ap.add_argument('--flows', type=int, default=2000, help='flows per run where a case does not fix them')
    ap.add_argument('--jobs', type=int, default=min(8, os.cpu_count() or 1), help='model runs at once')
    opt = ap.parse_args()
    cli = os.path.abspath(opt.cli)
    wde = os.path.abspath(opt.workload)
    cases = build_cases(opt.flows)
    jobs = [(wde, [a for a in args if a != '--flows-trace'], trace) for _, args, trace in cases]
    with multiprocessing.Pool(opt.jobs) as pool:
        models = pool.imap(expected, jobs)
        good = 0
        for (label, args, trace), (want_out, want_trace) in zip(cases, models):
            run, got_trace = run_program(cli, wde, args, trace)
            got_out = mask_times(run.stdout.splitlines())
            want_out = mask_times(want_out)
            difference = first_difference(got_out, want_out)
            case = '%-18s %s' % (label, ' '.join(args))
            if difference is not None:
                line, g, w = difference
                print('DIFFER  %s: stdout line %d' % (case, line))
                print('          tarve-cli: %r' % g)
                print('          expected:  %r' % w)
            elif run.returncode != 0:
                print('DIFFER  %s: status %d %s' % (case, run.returncode, run.stderr.strip()))
            elif trace and got_trace != want_trace:
                d = first_difference((got_trace or '').split('\n'), want_trace.split('\n'))
                print('DIFFER  %s: FlowsTest.log line %d' % (case, d[0]))
                print('          tarve-cli: %r' % d[1])
                print('          expected:  %r' % d[2])
            else:
                good += 1
                print('agree   %s%s' % (case, ' (and FlowsTest.log, %d lines)' % want_trace.count('\n')
                                        if trace else ''))
            sys.stdout.flush()
    print('%d of %d agree' % (good, len(cases)))
    return 0 if good == len(cases) else 1


if __name__ == '__main__':
    sys.exit(main())
