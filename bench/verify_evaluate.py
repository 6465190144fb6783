#!/usr/bin/python3
"""Independent check of `tarve-cli evaluate` on workloads built from real traces.

Prepares a load from each trace with `tarve-cli load prepare` (BASE.VPD, BASE.env, BASE.tse),
writes three workload definitions with two or three loads each, then recomputes with
admission_model.py, from the files alone, the log of every button of "Evaluate Tests" (gps,
gps-sh, edf-exact, edf-hull, edf-fixed, rc-edf-lb, rc-edf-sts, rc-edf-shs and "all", their
sequence) for several sets of link parameters, and compares it line by line with what
`tarve-cli --no-time evaluate FILE.wde --test X ...` prints, standard error included.

usage: verify_evaluate.py TARVE-CLI [--traces DIR] [--keep DIR] [--only TEST,...]
Prints "agree" or "DIFFER" per case (with the first differing line) and "N of M agree";
exit status 0 when every case agrees.
"""
import argparse
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import admission_model as am  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))

TRACES = [('news', 'news_mpeg2.wrt'), ('talk', 'talk_mpeg4.wrt'), ('lecture', 'lecture_h264.wrb')]

# name: [(load, N, delay)]
WORKLOADS = {
    'video3': [('news', 4, 0.1), ('talk', 10, 0.2), ('lecture', 20, 0.05)],
    'calls': [('talk', 30, 0.5), ('lecture', 60, 1.0)],
    'burst': [('news', 8, 0.03), ('lecture', 0, 0.2), ('talk', 5, 0.3)],   # N 0 takes the default 1
    'pair': [('news', 1, 0.05), ('lecture', 2, 0.5)],
}

# label: options of the evaluation window (BW, MTU, M, hops, segments)
PARAMETERS = {
    'defaults': dict(),
    'tight': dict(bw=60000000),
    'hops3': dict(bw=100000000, mtu=12000, m=12000, hops=3, segments=3),
    'loose': dict(bw=622000000, m=1500, segments=6),
    'narrow': dict(bw=20000000, hops=2, segments=2),
    'starved': dict(bw=5000000),
    'no-m': dict(m=0, bw=80000000),
    'hull33': dict(bw=100000000, segments=33),       # talk has 33 points: its hull gets 32
    'no-rate': dict(bw=1000000, mtu=12000, m=12000, hops=10),
}

# option sets under which every test is also run at the edge of its verdict: at the smallest
# capacity C* the model finds to pass, and at C* - 1
EDGE_PARAMETERS = {
    'edge': dict(),
    'edge-hops3': dict(mtu=12000, m=12000, hops=3, segments=3),
}


def expected(wde, test, options):
    workload = am.Workload(wde)
    evaluation = am.Evaluation(workload, am.Fields(**options))
    evaluation.run(test)
    out = workload.log + evaluation.log
    err = ('\n'.join('tarve-cli: %s' % text for text in evaluation.messages)).splitlines()
    return out, err


def model_passes(wde, test, options):
    evaluation = am.Evaluation(am.Workload(wde), am.Fields(**options))
    return evaluation.run(test)[-1] == 'Test OK'


def edge_capacity(wde, test, options, lo=1000, hi=4000000000):
    """C* with the model's verdict FAIL at C* - 1 and OK at C* (None when it never passes)."""
    if not model_passes(wde, test, dict(options, bw=hi)) or model_passes(wde, test, dict(options, bw=lo)):
        return None
    while hi - lo > 1:
        mid = (lo + hi) // 2
        if model_passes(wde, test, dict(options, bw=mid)):
            hi = mid
        else:
            lo = mid
    return hi


def first_difference(got, want):
    for i in range(max(len(got), len(want))):
        g = got[i] if i < len(got) else '<end>'
        w = want[i] if i < len(want) else '<end>'
        if g != w:
            return i + 1, g, w
    return None


def build_cases(tests):
    cases = []
    for name in WORKLOADS:
        for label, options in PARAMETERS.items():
            cases += [(name, label, test, options) for test in tests]
    for name in WORKLOADS:
        for label, options in EDGE_PARAMETERS.items():
            for test in (t for t in tests if t != 'all'):
                c = edge_capacity(name + '.wde', test, options)
                if c is not None:
                    cases.append((name, '%s C*=%u' % (label, c), test, dict(options, bw=c)))
                    cases.append((name, '%s C*-1' % label, test, dict(options, bw=c - 1)))
    return cases


def check(cli, cases):
    """Runs every case in the current folder; returns how many agree."""
    good = 0
    verdicts = {'OK': 0, 'FAIL': 0}
    for name, label, test, options in cases:
        wde = name + '.wde'
        args = []
        for key, value in options.items():
            args += ['--' + key, str(value)]
        run = subprocess.run([cli, '--no-time', 'evaluate', wde, '--test', test] + args,
                             capture_output=True, text=True)
        want_out, want_err = expected(wde, test, options)
        got_out, got_err = run.stdout.splitlines(), run.stderr.splitlines()
        difference = first_difference(got_out, want_out)
        where = 'stdout'
        if difference is None:
            difference = first_difference(got_err, want_err)
            where = 'stderr'
        said = [line[5:] for line in want_out if line.startswith('Test ')]
        for v in said:
            verdicts[v] += 1
        case = '%-7s %-22s %-10s' % (name, label, test)
        if difference is None and run.returncode == 0:
            good += 1
            print('agree   %s %s' % (case, ' '.join(said)))
        elif difference is None:
            print('DIFFER  %s status %d' % (case, run.returncode))
        else:
            line, g, w = difference
            print('DIFFER  %s %s line %d' % (case, where, line))
            print('          tarve-cli: %r' % g)
            print('          expected:  %r' % w)
    print('verdicts expected: %d "Test OK", %d "Test FAIL"' % (verdicts['OK'], verdicts['FAIL']))
    return good


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('cli')
    ap.add_argument('--traces', default=os.path.join(HERE, '..', '..', 'shared', 'traces'))
    ap.add_argument('--keep', help='folder to keep the prepared loads and workloads in')
    ap.add_argument('--only', default=','.join(am.EVALUATORS), help='tests to run, comma-separated')
    opt = ap.parse_args()
    cli = os.path.abspath(opt.cli)
    traces = os.path.abspath(opt.traces)
    tests = opt.only.split(',')
    home = os.getcwd()
    with tempfile.TemporaryDirectory() as scratch:
        folder = opt.keep or scratch
        os.makedirs(folder, exist_ok=True)
        os.chdir(folder)
        try:
            for base, trace in TRACES:
                run = subprocess.run([cli, '--no-time', 'load', 'prepare', os.path.join(traces, trace), '--out', base],
                                     capture_output=True, text=True)
                if run.returncode != 0:
                    sys.exit('load prepare %s failed: %s' % (trace, run.stderr.strip()))
            for name, loads in WORKLOADS.items():
                with open(name + '.wde', 'w') as f:
                    for load, n, delay in loads:
                        f.write('%s\t%u\t%f\n' % (load, n, delay))
            cases = build_cases(tests)
            good = check(cli, cases)
        finally:
            os.chdir(home)
    print('%d of %d agree' % (good, len(cases)))
    return 0 if good == len(cases) else 1


if __name__ == '__main__':
    sys.exit(main())
