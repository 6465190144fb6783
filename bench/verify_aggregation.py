#!/usr/bin/python3
"""Independent check of tarve-cli aggregate and tarve-cli synthetic.

Builds aggregate definitions (.agd), bandwidth shapes (.wsh) and short traces from the real
traces of the traces folder in a scratch folder, runs

  tarve-cli --no-time aggregate static|dynamic|shaped FILE.agd ... --out FILE.wrk
  tarve-cli --no-time synthetic sinusoid ... --out FILE.wrk
  tarve-cli --no-time synthetic shape FILE.wsh ... --out FILE.wrk

over a table of parameter sets, computes what each run should print and write with
bench/aggregation_model.py and compares stdout, stderr, the exit status and the .wrk bytes.
One line per case, then "N of M agree"; for a case that differs, the first differing line of
each output with both sides.

Where the text of a message or a log line is the command's own choice, the check is looser:
- a run that refuses an aggregate whose traces have a mean rate of 0 passes with any message
  on stderr, exit status 1 and no file;
- the line that reports how many synthetic samples were clipped to 0: a run passes when it
  prints the model's lines plus one line, after the synthetic title line, that holds the
  model's count as a whole word (with a count of 0 the line may be left out);
- the exit status of a run that shows a message and still writes its file is not compared.
Every run that writes a file is repeated with --csv, and the rates of the chart numbers' first
section are compared with the model's aggregate as doubles, bit for bit (the .wrk file's "%.0f"
hides the order of a sum).
Besides, a few properties of tarve-cli's own files are checked without the model.

usage: verify_aggregation.py [TARVE-CLI] [--traces DIR] [--samples DIR] [--self-test] [--keep]
                             [--only TEXT]
       (defaults: build/release/bin/tarve-cli, ../shared/traces and samples, relative to the
       repository root, the parent of this script's folder; the sample list composite.agd and
       shape day.wsh give four more cases when the samples folder has them)
--self-test also runs five deliberately broken copies of the model against the same
outputs and shows which cases catch each break; it fails when a break goes unnoticed.
Exit status 1 on any difference.
"""
import argparse
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import aggregation_model as model  # noqa: E402


# --------------------------------------------------------------------------------------------
# inputs


def read_lines(path):
    with open(path, 'r', encoding='latin-1') as f:
        return f.read().split('\n')[:-1]


def write_text(path, text):
    os.makedirs(os.path.dirname(path) or '.', exist_ok=True)
    with open(path, 'w', encoding='latin-1', newline='') as f:
        f.write(text)


def make_inputs(work, traces):
    talk = read_lines(os.path.join(traces, 'talk_mpeg4.wrt'))
    news = read_lines(os.path.join(traces, 'news_mpeg2.wrt'))
    lecture = read_lines(os.path.join(traces, 'lecture_h264.wrb'))
    write_text(os.path.join(work, 'talk.wrt'), '\n'.join(talk) + '\n')
    write_text(os.path.join(work, 'news.wrt'), '\n'.join(news) + '\n')
    write_text(os.path.join(work, 'lecture.wrb'), '\n'.join(lecture) + '\n')
    # an upper-case extension, with a comment header
    write_text(os.path.join(work, 'LECT.WRB'),
               '# lecture, first 2000 frames, bytes\n' + '\n'.join(lecture[:2000]) + '\n')
    # 250 frames (10 s) after a comment line
    write_text(os.path.join(work, 'short.wrt'), '# talk, first 250 frames\n'
               + '\n'.join(talk[:250]) + '\n')
    # bandwidth with fractions, a comment and one empty line (a sample of 0)
    rate = ['%.3f' % (float(v) * 25 / 7) for v in news[:3000]]
    rate[100] = ''
    write_text(os.path.join(work, 'rate.wrk'), '# news / 7 as b/s\n' + '\n'.join(rate) + '\n')
    # a day of offered bandwidth, one value per hour
    day = [1.2e6, 0.9e6, 0.7e6, 0.6e6, 0.6e6, 0.8e6, 1.5e6, 3.0e6, 5.5e6, 7.0e6, 7.5e6, 7.2e6,
           6.8e6, 7.1e6, 7.4e6, 7.0e6, 6.5e6, 6.0e6, 5.8e6, 6.2e6, 5.0e6, 3.5e6, 2.4e6, 1.6e6]
    write_text(os.path.join(work, 'day.wsh'), '# offered bandwidth (b/s) of each hour\n'
               + ''.join('%.0f\n' % v for v in day))
    write_text(os.path.join(work, 'odd.wsh'), '2500000\n4000000.5\n# a remark\n1200000\n'
               '6000000\n800000\n3300000\n5100000\n')
    write_text(os.path.join(work, 'neg.wsh'), '# values below 0 are clipped\n2000.5\n-300\n'
               '150000\n-0.25\n40000\n0.3\n')
    # CR LF line ends, and a last line without a line end
    write_text(os.path.join(work, 'crlf.wrt'), '# CR LF\r\n' + '\r\n'.join(news[:400]) + '\r\n')
    write_text(os.path.join(work, 'nolf.wrk'), '\n'.join(lecture[:300]))
    write_text(os.path.join(work, 'crlf.wsh'), '# CR LF\r\n1500000\r\n2500000.75\r\n900000\r\n')
    # a trace of zeros: no number of its flows offers a bandwidth
    write_text(os.path.join(work, 'zero.wrk'), '0\n0\n0\n0\n')
    # odd whole b/s, so that averages of two or four slots end in exact halves
    write_text(os.path.join(work, 'bytes.wrk'), '\n'.join(lecture[:4000]) + '\n')
    # not the talk.wrt of the scratch folder: a name is taken from the .agd file's folder
    write_text(os.path.join(work, 'sub', 'talk.wrt'), '\n'.join(news[:1000]) + '\n')


# (name, N, duration, start, exponential)
AGD = {
    'double.agd': [('short.wrt', 2, 10.0, 0.0, 0)],
    'starts.agd': [('talk.wrt', 1, 20.0, 0.0, 0), ('lecture.wrb', 1, 10.0, 30.0, 0)],
    'overlap.agd': [('news.wrt', 1, 20.0, 5.5, 0), ('lecture.wrb', 0, 100.0, 0.0, 0),
                    ('talk.wrt', 2, 12.0, 0.0, 0)],
    'long.agd': [('short.wrt', 1, 25.0, 2.0, 0), ('talk.wrt', 1, 5.0, 0.0, 0)],
    'exp.agd': [('talk.wrt', 3, 8.0, 4.0, 1), ('LECT.WRB', 2, 6.0, 0.0, 1),
                ('short.wrt', 1, 3.0, 1.0, 0)],
    'expcap.agd': [('short.wrt', 4, 100.0, 2.0, 1)],
    'dyn.agd': [('news.wrt', 1, 100.0, 0.0, 0), ('short.wrt', 0, 100.0, 0.0, 0),
                ('talk.wrt', 1, 100.0, 0.0, 0), ('lecture.wrb', 3, 100.0, 0.0, 1)],
    'dynshort.agd': [('short.wrt', 1, 10.0, 0.0, 0)],
    'dense.agd': [('LECT.WRB', 1, 80.0, 0.0, 0), ('short.wrt', 2, 10.0, 0.0, 0)],
    'bytes.agd': [('bytes.wrk', 1, 100.0, 0.0, 0), ('short.wrt', 1, 10.0, 0.0, 0)],
    'ends.agd': [('crlf.wrt', 1, 16.0, 0.0, 0), ('nolf.wrk', 2, 12.0, 2.0, 0)],
    'manyexp.agd': [('rate.wrk', 20, 30.0, 5.0, 1), ('nolf.wrk', 7, 4.0, 10.0, 1)],
    'zero.agd': [('zero.wrk', 1, 10.0, 0.0, 0)],
    'missing.agd': [('missing.wrt', 1, 10.0, 0.0, 0), ('talk.wrt', 1, 10.0, 1.0, 0)],
    'sub/sub.agd': [('talk.wrt', 1, 30.0, 0.5, 0)],
    'max.agd': [('short.wrt', 1, 1.0, 0.5 * i, 0) for i in range(51)],
}

# Written by hand, not by "Save List": times the single-precision reading changes.
AGD_TEXT = {
    'single.agd': 'rate.wrk 3 7.77 12.34 0\nLECT.WRB 1 33.333 0.1 0\n',
    'fraction.agd': 'rate.wrk\t1\t90.0\t0.0\t0\nLECT.WRB\t1\t80.0\t0.0\t0\n',
}


def copy_samples(work, samples):
    """The sample list and day shape of the repository, when it has them, with the traces the
    list names; returns whether they are there."""
    agd = os.path.join(samples, 'composite.agd')
    day = os.path.join(samples, 'day.wsh')
    if not (os.path.exists(agd) and os.path.exists(day)):
        return False
    os.makedirs(os.path.join(work, 'samples'))
    shutil.copy(day, os.path.join(work, 'samples', 'day.wsh'))
    shutil.copy(agd, os.path.join(work, 'sample.agd'))
    for name, _n, _duration, _start, _flag in model.read_agd(agd):
        shutil.copy(os.path.join(samples, name), os.path.join(work, name))
    return True


def sample_cases():
    a = aggregate_case
    return [
        a('sample list, static', 'static', 'sample.agd', 'smp_static.wrk'),
        a('sample list, dynamic', 'dynamic', 'sample.agd', 'smp_dynamic.wrk', '20', '1e6', '300',
          '2'),
        a('sample list, shaped by the sample day', 'shaped', 'sample.agd', 'smp_shaped.wrk', '20',
          oversampling='-2', shape='samples/day.wsh', period='10'),
        shape_case('sample day, synthetic', 'smp_day.wrk', 'samples/day.wsh', '3600',
                   oversampling='4', noise=('-20000', '20000')),
    ]


def make_agd(work):
    for name, entries in AGD.items():
        write_text(os.path.join(work, name), model.agd_text(entries))
    for name, text in AGD_TEXT.items():
        write_text(os.path.join(work, name), text)


# --------------------------------------------------------------------------------------------
# cases: (label, tarve-cli arguments after --no-time, the model's outcome); the runs and
# the model both work in the scratch folder


class Case:
    def __init__(self, label, args, expect, out, stderr_exact=True):
        self.label = label
        self.args = args
        self.expect = expect        # function () -> model.Outcome
        self.out = out
        self.stderr_exact = stderr_exact


def aggregate_case(label, kind, agd, out, mean_duration=None, offered=None, total=None,
                   oversampling=None, shape=None, period=None, folder=None, stderr_exact=True):
    args = ['aggregate', kind, agd]
    kw = {}
    if mean_duration is not None:
        args += ['--mean-duration', mean_duration]
        kw['mean_duration'] = float(mean_duration)
    if offered is not None:
        args += ['--offered', offered]
        kw['offered'] = float(offered)
    if total is not None:
        args += ['--total', total]
        kw['total'] = float(total)
    if oversampling is not None:
        args += ['--oversampling=' + oversampling]
        kw['oversampling'] = int(oversampling)
    if shape is not None:
        args += ['--shape', shape, '--period', period]
        kw['shape'] = shape
        kw['period'] = float(period)
    args += ['--out', out]
    return Case(label, args,
                lambda: model.run_aggregate(kind, agd, out, folder=folder, **kw), out, stderr_exact)


def sinusoid_case(label, out, mean, amplitude, period, duration, phase=None, noise=None,
                  interval=None):
    args = ['synthetic', 'sinusoid', '--mean', mean, '--amplitude', amplitude, '--period', period]
    kw = {}
    if phase is not None:
        args += ['--phase', phase]
        kw['phase'] = float(phase)
    if noise is not None:
        args += ['--noise', noise[0], noise[1]]
        kw['u0'], kw['u1'] = float(noise[0]), float(noise[1])
    args += ['--duration', duration]
    if interval is not None:
        args += ['--interval', interval]
        kw['interval'] = float(interval)
    args += ['--out', out]
    return Case(label, args, lambda: model.run_sinusoid(float(mean), float(amplitude), float(period),
                                                        float(duration), out, **kw), out)


def shape_case(label, out, shape, period, oversampling=None, noise=None):
    args = ['synthetic', 'shape', shape, '--period', period]
    kw = {}
    if oversampling is not None:
        args += ['--oversampling', oversampling]
        kw['oversampling'] = int(oversampling)
    if noise is not None:
        args += ['--noise', noise[0], noise[1]]
        kw['u0'], kw['u1'] = float(noise[0]), float(noise[1])
    args += ['--out', out]
    return Case(label, args, lambda: model.run_shape(shape, float(period), out, **kw), out)


def cases(work):
    abs_day = os.path.join(work, 'day.wsh')
    a = aggregate_case
    return [
        # static
        a('static N=2 doubles every sample', 'static', 'double.agd', 'st_double.wrk'),
        a('static later start: zeros between the flows', 'static', 'starts.agd', 'st_starts.wrk'),
        a('static overlap, an N=0 trace left out', 'static', 'overlap.agd', 'st_overlap.wrk'),
        a('static flow longer than its trace', 'static', 'long.agd', 'st_long.wrk'),
        a('static exponential flows', 'static', 'exp.agd', 'st_exp.wrk'),
        a('static exponential holding times capped', 'static', 'expcap.agd', 'st_expcap.wrk'),
        a('static single-precision times, .wrk and .WRB', 'static', 'single.agd', 'st_single.wrk'),
        a('static twenty exponential fractional flows', 'static', 'manyexp.agd', 'st_many.wrk'),
        a('static names resolved in the .agd folder', 'static', 'sub/sub.agd', 'st_sub.wrk'),
        a('static CR LF lines and a last line without LF', 'static', 'ends.agd', 'st_ends.wrk'),
        a('static a missing trace is not added', 'static', 'missing.agd', 'st_missing.wrk'),
        a('static 51 entries, the last refused', 'static', 'max.agd', 'st_max.wrk',
          stderr_exact=False),
        # dynamic
        a('dynamic oversampling 0', 'dynamic', 'dyn.agd', 'dy_base.wrk', '20', '2e7', '120'),
        a('dynamic oversampling 1', 'dynamic', 'dyn.agd', 'dy_os1.wrk', '20', '2e7', '120', '1'),
        a('dynamic oversampling -1', 'dynamic', 'dyn.agd', 'dy_osm1.wrk', '20', '2e7', '120', '-1'),
        a('dynamic oversampling 2', 'dynamic', 'dyn.agd', 'dy_os2.wrk', '6', '2e7', '60', '2'),
        a('dynamic oversampling 3', 'dynamic', 'dyn.agd', 'dy_os3.wrk', '4', '2e7', '45', '3'),
        a('dynamic oversampling -4', 'dynamic', 'dyn.agd', 'dy_osm4.wrk', '20', '2e7', '120', '-4'),
        a('dynamic oversampling -4 of a slot count not divisible by 4', 'dynamic', 'dyn.agd',
          'dy_osm4b.wrk', '7', '2e7', '61', '-4'),
        a('dynamic total cut to whole seconds', 'dynamic', 'dyn.agd', 'dy_cut.wrk', '5', '2e7',
          '60.9'),
        a('dynamic flows end before the next arrival', 'dynamic', 'dyn.agd', 'dy_sparse.wrk',
          '0.5', '1e5', '120'),
        a('dynamic flows longer than their trace', 'dynamic', 'dynshort.agd', 'dy_long.wrk', '50',
          '5e5', '100', '2'),
        a('dynamic one arrival per slot', 'dynamic', 'dense.agd', 'dy_dense.wrk', '2', '1e10',
          '20'),
        a('dynamic fractional samples, oversampling -3', 'dynamic', 'fraction.agd',
          'dy_frac.wrk', '15', '3e6', '90', '-3'),
        a('dynamic averages ending in halves, oversampling -2', 'dynamic', 'bytes.agd',
          'dy_halves.wrk', '6', '2e5', '80', '-2'),
        a('dynamic of a trace whose mean is 0 is refused', 'dynamic', 'zero.agd', 'dy_zero.wrk',
          '5', '1e6', '10', stderr_exact=False),
        a('shaped of a trace whose mean is 0 is refused', 'shaped', 'zero.agd', 'sh_zero.wrk',
          '5', shape='day.wsh', period='1', stderr_exact=False),
        a('dynamic, fifty fractional flows at a time, oversampling 4', 'dynamic', 'fraction.agd',
          'dy_many.wrk', '20', '1.7e7', '300', '4'),
        a('dynamic, 400000 slots of fractional flows, oversampling 8', 'dynamic', 'fraction.agd',
          'dy_large.wrk', '20', '7e6', '2000', '8'),
        a('shaped, 300000 slots, oversampling 5', 'shaped', 'dyn.agd', 'sh_large.wrk', '15',
          oversampling='5', shape='day.wsh', period='100'),
        a('dynamic without an offered bandwidth', 'dynamic', 'dyn.agd', 'dy_missing.wrk', '20',
          None, '120'),
        # shaped
        a('shaped day shape, period 5 s', 'shaped', 'dyn.agd', 'sh_day.wrk', '3', shape='day.wsh',
          period='5'),
        a('shaped oversampling 2', 'shaped', 'dyn.agd', 'sh_os2.wrk', '3', oversampling='2',
          shape='day.wsh', period='2.5'),
        a('shaped oversampling -4', 'shaped', 'dyn.agd', 'sh_osm4.wrk', '3', oversampling='-4',
          shape='day.wsh', period='5'),
        a('shaped averages ending in halves, oversampling -4', 'shaped', 'bytes.agd',
          'sh_halves.wrk', '5', oversampling='-4', shape='odd.wsh', period='1.25'),
        a('shaped total not cut to whole seconds', 'shaped', 'fraction.agd', 'sh_odd.wrk', '4',
          oversampling='3', shape='odd.wsh', period='3.3'),
        a('shaped default mean duration, shape by full path', 'shaped', 'dyn.agd', 'sh_abs.wrk',
          shape=abs_day, period='6'),
        # synthetic sinusoid
        sinusoid_case('sinusoid', 'sy_base.wrk', '1e6', '4e5', '10', '60'),
        sinusoid_case('sinusoid amplitude 0 is constant', 'sy_const.wrk', '123456.7', '0', '5', '10'),
        sinusoid_case('sinusoid 1 s at 0.04 s', 'sy_25.wrk', '5e5', '1e5', '0.4', '1', interval='0.04'),
        sinusoid_case('sinusoid phase 1.57 with noise', 'sy_phase.wrk', '2e6', '1e6', '20', '30',
                      phase='1.57', noise=('-50000', '50000')),
        sinusoid_case('sinusoid below 0 clipped', 'sy_clip.wrk', '1e5', '3e5', '8', '40',
                      noise=('0', '1000')),
        sinusoid_case('sinusoid halves in the title line', 'sy_halves.wrk', '777777.5', '12345.5',
                      '7.0625', '30.555', phase='3.14159', noise=('0.125', '-0.125'),
                      interval='0.1'),
        sinusoid_case('sinusoid without a mean', 'sy_missing.wrk', '0', '1e5', '10', '60'),
        # synthetic shape
        shape_case('shape', 'sz_day.wrk', 'day.wsh', '3600'),
        shape_case('shape oversampling 3', 'sz_os3.wrk', 'day.wsh', '0.04', oversampling='3'),
        shape_case('shape oversampling 3 with noise', 'sz_os3n.wrk', 'day.wsh', '1.5',
                   oversampling='3', noise=('-1000', '1000')),
        shape_case('shape below 0 clipped', 'sz_neg.wrk', 'neg.wsh', '1', oversampling='2',
                   noise=('-0.5', '0.5')),
        shape_case('shape with CR LF lines', 'sz_crlf.wrk', 'crlf.wsh', '2', oversampling='4',
                   noise=('-10', '10')),
        shape_case('shape by full path', 'sz_abs.wrk', abs_day, '60', oversampling='5',
                   noise=('0', '12345.678')),
        shape_case('shape without a period', 'sz_missing.wrk', 'day.wsh', '0'),
    ]


# --------------------------------------------------------------------------------------------
# comparison


def first_difference(expected, actual):
    """(line number, expected line, actual line) of the first differing line, or None."""
    el, al = expected.split('\n'), actual.split('\n')
    for i in range(max(len(el), len(al))):
        e = el[i] if i < len(el) else '<end>'
        a = al[i] if i < len(al) else '<end>'
        if e != a:
            return i + 1, e, a
    return None


def clipped_line_ok(expected_lines, actual_lines, clipped):
    """The actual log is the expected one plus one line with the count, after the title."""
    if actual_lines == expected_lines and clipped == 0:
        return True
    if len(actual_lines) != len(expected_lines) + 1:
        return False
    for i in range(1, len(actual_lines)):
        if actual_lines[:i] + actual_lines[i + 1:] == expected_lines:
            if re.search(r'(?<![\d.])%d(?![\d.])' % clipped, actual_lines[i]):
                return True
    return False


class Run:
    def __init__(self, status, stdout, stderr, wrk):
        self.status = status
        self.stdout = stdout
        self.stderr = stderr
        self.wrk = wrk


def run_cli(cli, work, case):
    path = os.path.join(work, case.out)
    if os.path.exists(path):
        os.remove(path)
    try:
        p = subprocess.run([cli, '--no-time'] + case.args, cwd=work, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, timeout=300)
        status, stdout, stderr = p.returncode, p.stdout.decode('latin-1'), p.stderr.decode('latin-1')
    except subprocess.TimeoutExpired:
        status, stdout, stderr = 'timeout', '', ''
    wrk = None
    if os.path.exists(path):
        with open(path, 'rb') as f:
            wrk = f.read()
    return Run(status, stdout, stderr, wrk)


def compare(case, expected, run):
    """The differences of one case as text lines (empty when it agrees)."""
    diffs = []
    if expected.status is None:
        pass
    elif run.status != expected.status:
        diffs.append('exit status: model %s, tarve-cli %s' % (expected.status, run.status))
    exp_out = expected.stdout()
    if expected.clipped is not None:
        if not clipped_line_ok(exp_out.split('\n'), run.stdout.split('\n'), expected.clipped):
            d = first_difference(exp_out, run.stdout)
            diffs.append('stdout (%d samples clipped) first differs at line %s:\n'
                         '      model:     %r\n      tarve-cli: %r'
                         % ((expected.clipped,) + (d if d else ('-', '', ''))))
    elif run.stdout != exp_out:
        d = first_difference(exp_out, run.stdout)
        diffs.append('stdout first differs at line %d:\n      model:     %r\n      tarve-cli: %r' % d)
    exp_err = expected.stderr()
    if case.stderr_exact:
        if run.stderr != exp_err:
            d = first_difference(exp_err, run.stderr)
            diffs.append('stderr first differs at line %d:\n      model:     %r\n      tarve-cli: %r' % d)
    else:
        for message in expected.messages:
            text = message.replace('tarve-cli: ', '')
            if text not in run.stderr:
                diffs.append('stderr lacks %r: %r' % (text, run.stderr))
        if expected.unknown_message and not run.stderr.strip():
            diffs.append('stderr: no message (the model expects one of the command\'s choosing)')
    if expected.wrk is None:
        if run.wrk is not None:
            diffs.append('.wrk: the model writes none, tarve-cli wrote %d bytes' % len(run.wrk))
    elif run.wrk is None:
        diffs.append('.wrk: not written (model: %d bytes)' % len(expected.wrk))
    elif run.wrk != expected.wrk:
        e, a = expected.wrk.decode('latin-1'), run.wrk.decode('latin-1')
        el, al = e.split('\n'), a.split('\n')
        ndiff = sum(1 for x, y in zip(el, al) if x != y) + abs(len(el) - len(al))
        d = first_difference(e, a)
        diffs.append('.wrk: model %d lines / %d bytes, tarve-cli %d lines / %d bytes, %d lines '
                     'differ, first at line %d:\n      model:     %r\n      tarve-cli: %r'
                     % ((len(el) - 1, len(expected.wrk), len(al) - 1, len(run.wrk), ndiff) + d))
    return diffs


def expectation(case):
    try:
        return case.expect(), None
    except model.ModelUndefined as e:
        return None, str(e)


# --------------------------------------------------------------------------------------------
# the aggregate's values bit for bit, through the chart numbers of --csv: its first section,
# "# Aggregate" and a header line, has one "time,rate" row per slot; the rates are printed so
# that they read back as the same doubles


def csv_rates(path):
    try:
        with open(path, 'r', encoding='latin-1') as f:
            lines = f.read().split('\n')
    except OSError:
        return None
    if len(lines) < 2 or lines[0] != '# Aggregate':
        return None
    rates = []
    for line in lines[2:]:
        if not line or line.startswith('#'):
            break
        rates.append(float(line.split(',')[1]))
    return rates


def run_csv(cli, work, case):
    """The rates of the case's run with --csv, None when there are none."""
    csv = os.path.join(work, 'exact.csv')
    if os.path.exists(csv):
        os.remove(csv)
    run_cli(cli, work, Case(case.label, case.args + ['--csv', 'exact.csv'], case.expect, case.out))
    return csv_rates(csv)


def compare_exact(rates, expected):
    """None when the --csv rates are the model's doubles, else the difference as text."""
    if rates is None:
        return 'no "# Aggregate" section in the --csv file'
    if len(rates) != len(expected.values):
        return '%d rates, model %d' % (len(rates), len(expected.values))
    bad = [i for i, (e, a) in enumerate(zip(expected.values, rates)) if e != a]
    if bad:
        i = bad[0]
        return '%d of %d rates differ, first in slot %d: model %r, tarve-cli %r' % (
            len(bad), len(rates), i, expected.values[i], rates[i])
    return None


# --------------------------------------------------------------------------------------------
# properties of tarve-cli's own files, checked without the model


def wrk_values(run):
    return [float(v) for v in run.wrk.decode('ascii').split('\n')[:-1]] if run.wrk else None


def frame_rates(path):
    """b/s of a frame-size file in bits, one frame per 0.04 s, comment lines left out."""
    return [float(int(float(v) / 0.04)) for v in read_lines(path) if not v.startswith('#')]


def properties(work, by_out, rerun):
    """(label, holds, detail) of each property whose runs are in by_out (output name -> Run)."""
    results = []

    def check(label, outs, test):
        runs = [by_out.get(o) for o in outs]
        if any(r is None for r in runs):
            return
        if any(r.wrk is None for r in runs):
            results.append((label, False, 'a file is missing'))
            return
        detail = test(*[wrk_values(r) for r in runs])
        results.append((label, detail is None, detail))

    def first_bad(pairs):
        for i, (e, a) in enumerate(pairs):
            if e != a:
                return 'line %d: expected %r, tarve-cli %r' % (i + 1, e, a)
        return None

    short = frame_rates(os.path.join(work, 'short.wrt'))
    check('static N=2 is twice the trace', ['st_double.wrk'],
          lambda v: 'length %d, trace %d' % (len(v), len(short)) if len(v) != len(short)
          else first_bad(zip([2 * x for x in short], v)))
    check('static later start: slots 500 to 749 are 0, the others not', ['st_starts.wrk'],
          lambda v: 'length %d' % len(v) if len(v) != 1000
          else first_bad((x == 0, 500 <= i < 750) for i, x in enumerate(v)))
    check('dynamic oversampling 0, 1 and -1 write the same file',
          ['dy_base.wrk', 'dy_os1.wrk', 'dy_osm1.wrk'],
          lambda a, b, c: first_bad(zip(a, b)) or first_bad(zip(a, c))
          or (None if len(a) == len(b) == len(c) else 'lengths differ'))
    check('dynamic oversampling -4 averages four slots of oversampling 0',
          ['dy_base.wrk', 'dy_osm4.wrk'],
          lambda a, b: 'lengths %d and %d' % (len(a), len(b)) if len(b) != len(a) // 4
          else first_bad(zip([float(model.cformat('%.0f', sum(a[4 * j:4 * j + 4]) / 4))
                              for j in range(len(b))], b)))
    check('sinusoid of 1 s at 0.04 s has 25 samples', ['sy_25.wrk'],
          lambda v: None if len(v) == 25 else '%d samples' % len(v))
    check('sinusoid of amplitude 0 is trunc(mean)', ['sy_const.wrk'],
          lambda v: 'length %d' % len(v) if len(v) != 250 else first_bad(zip([123456.0] * 250, v)))
    day = [float(x) for x in read_lines(os.path.join(work, 'day.wsh')) if not x.startswith('#')]
    check('shape oversampling 3 repeats every value three times', ['sz_os3.wrk'],
          lambda v: first_bad(zip([x for x in day for _ in range(3)], v))
          or (None if len(v) == 72 else 'length %d' % len(v)))
    if 'dy_base.wrk' in by_out and by_out['dy_base.wrk'].wrk is not None:
        again = rerun('dy_base.wrk')
        same = again.wrk == by_out['dy_base.wrk'].wrk and again.stdout == by_out['dy_base.wrk'].stdout
        results.append(('dynamic: a second run writes the same file and log', same,
                        None if same else 'the second run differs'))
    return results


# --------------------------------------------------------------------------------------------
# deliberately broken models


class Broken:
    """A change to the model for the duration of a with block."""

    def __init__(self, label, target, name, replacement):
        self.label = label
        self.target = target
        self.name = name
        self.replacement = replacement

    def __enter__(self):
        self.saved = getattr(self.target, self.name)
        setattr(self.target, self.name, self.replacement(self.saved))

    def __exit__(self, *exc):
        setattr(self.target, self.name, self.saved)


def _halves_to_even(_saved):
    def fixed(x, prec, plus=False, space=False):
        if not math.isfinite(x):
            return _saved(x, prec, plus, space)
        return '%.*f' % (prec, x)      # the C library's rounding of exact halves
    return fixed


def _seed_one(saved):
    def seed(self, value):
        saved(self, 1 if value == 0 else value)
    return seed


def _no_repeat(_saved):
    def sample_index(position, _g):
        return position         # a new trace sample in every refined slot
    return sample_index


def _start_first(saved):
    def read_agd(path):
        # the start read before the duration
        return [(name, n, start, duration, flag) for name, n, duration, start, flag in saved(path)]
    return read_agd


def _reversed_sum(_saved):
    def slot_sum(active, g):
        s = 0.0
        past = 0
        for flow in reversed(active):     # the flows that end last first
            index = model._sample_index(flow.position, g)
            if index < flow.count:
                s = s + flow.samples[index]
            else:
                past += 1
            flow.position += 1
        return s, past
    return slot_sum


BREAKS = [
    Broken('an .agd line read as name, N, start, duration, flag', model, 'read_agd', _start_first),
    Broken('fixed decimals round exact halves to even', model, '_fixed', _halves_to_even),
    Broken('the dynamic and shaped aggregates seed the source with 1', model.Random15, 'seed',
           _seed_one),
    Broken('oversampling K > 1 sends a new trace sample in every slot instead of each one K times',
           model, '_sample_index', _no_repeat),
    Broken('a slot sums its active flows from the last to end to the first', model, '_slot_sum',
           _reversed_sum),
]


# --------------------------------------------------------------------------------------------


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('cli', nargs='?', default=os.path.join(root, 'build/release/bin/tarve-cli'))
    parser.add_argument('--traces', default=os.path.join(root, '../shared/traces'))
    parser.add_argument('--samples', default=os.path.join(root, 'samples'),
                        help='folder of the sample list composite.agd and shape day.wsh')
    parser.add_argument('--self-test', action='store_true')
    parser.add_argument('--keep', action='store_true', help='keep the scratch folder')
    parser.add_argument('--only', help='run only the cases whose label holds this text')
    options = parser.parse_args()
    cli = os.path.abspath(options.cli)
    if not os.access(cli, os.X_OK):
        print('cannot run %s' % cli)
        return 1

    work = tempfile.mkdtemp(prefix='verify_aggregation.')
    make_inputs(work, os.path.abspath(options.traces))
    make_agd(work)
    os.chdir(work)
    table = cases(work)
    if copy_samples(work, os.path.abspath(options.samples)):
        table += sample_cases()
    else:
        print('(no composite.agd and day.wsh in %s: the sample cases are left out)' % options.samples)
    table = [c for c in table if not options.only or options.only in c.label]

    total = agree = 0
    runs = []
    agreeing = set()
    for case in table:
        run = run_cli(cli, work, case)
        runs.append(run)
        expected, undefined = expectation(case)
        total += 1
        if expected is None:
            print('UNDEF  %s: the model cannot tell (%s)' % (case.label, undefined))
            continue
        diffs = compare(case, expected, run)
        size = '%d bytes' % len(run.wrk) if run.wrk is not None else 'no file'
        notes = ' [model: %s]' % '; '.join(expected.notes) if expected.notes else ''
        if not diffs:
            agree += 1
            agreeing.add(case.label)
            print('agree  %s (%d log lines, %s)%s' % (case.label, len(expected.log), size, notes))
        else:
            print('DIFFER %s%s' % (case.label, notes))
            print('    tarve-cli ' + ' '.join(case.args))
            for d in diffs:
                print('    ' + d)
    print('%d of %d agree' % (agree, total))
    ok = agree == total

    exact_total = exact_agree = 0
    exact_rates = {}
    for case in table:
        expected, _undefined = expectation(case)
        if expected is None or expected.values is None:
            continue
        exact_total += 1
        exact_rates[case.label] = run_csv(cli, work, case)
        detail = compare_exact(exact_rates[case.label], expected)
        if detail is None:
            exact_agree += 1
        else:
            agreeing.discard(case.label)
            print('DIFFER %s, bit for bit through --csv: %s' % (case.label, detail))
    print('%d of %d aggregates agree bit for bit through --csv' % (exact_agree, exact_total))
    ok = ok and exact_agree == exact_total

    by_out = {case.out: run for case, run in zip(table, runs)}
    by_case = {case.out: case for case in table}
    held = 0
    results = properties(work, by_out, lambda out: run_cli(cli, work, by_case[out]))
    for label, holds, detail in results:
        held += holds
        print('%s %s%s' % ('holds ' if holds else 'FAILS ', label, '' if holds else ': ' + detail))
    print('%d of %d properties hold' % (held, len(results)))
    ok = ok and held == len(results)

    if options.self_test:
        for broken in BREAKS:
            # only the cases that agree with the model as it is (also bit for bit, where
            # compared) can show a break
            caught = []
            with broken:
                for case, run in zip(table, runs):
                    if case.label not in agreeing:
                        continue
                    expected, _undefined = expectation(case)
                    if (expected is None or compare(case, expected, run)
                            or (case.label in exact_rates and (expected.values is None or compare_exact(
                                exact_rates[case.label], expected)))):
                        caught.append(case.label)
            print('self-test: %s: %d of the %d agreeing cases disagree%s'
                  % (broken.label, len(caught), len(agreeing),
                     ' (' + '; '.join(caught[:6]) + (', ...' if len(caught) > 6 else '') + ')'
                     if caught else ''))
            if not caught:
                ok = False

    if options.keep or not ok:
        print('(files kept in %s)' % work)
    else:
        shutil.rmtree(work, ignore_errors=True)
    return 0 if ok else 1


if __name__ == '__main__':
    sys.exit(main())
