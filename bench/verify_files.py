#!/usr/bin/python3
"""Independent check of the reservation tables that tarve-cli writes.

Builds .vpd envelope points files from the sample traces with `tarve-cli envelope points`,
runs `tarve-cli reserve-file` (BASE + "rfd"), `tarve-cli shaper-file` (BASE + "sfd") and
`tarve-cli backup` (BASE + "rfb") over several network parameter sets and delay ranges,
recomputes each table here from the .vpd record alone and compares the files byte for byte.
When the bytes differ, the two files are also compared field by field and every field that
differs is reported with its line, its position and both texts.

usage: verify_files.py [TARVE-CLI] [TRACES-FOLDER]
       (defaults: build/release/bin/tarve-cli and ../shared/traces, relative to the
       repository root, the parent of this script's folder)
Prints one line per comparison, then "K of N files agree"; exit status 1 on any difference.
"""
import decimal
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_equations import div, ietf_rate, pg_rate, required_rate  # noqa: E402

RECORD_SIZE = 20032
MAX_POINTS = 1000


# ---------------------------------------------------------------------------------------------
# Arithmetic with the IEEE results for a zero divisor (Python raises instead).

# ---------------------------------------------------------------------------------------------
# printf-style conversions: "%W.Pf" with the exact binary value rounded half away from zero,
# a non-finite value as "-" right-aligned in the field width.

_CTX = decimal.Context(prec=1000)


def fmt_f(x, width=0, prec=6):
    if not math.isfinite(x):
        return '-'.rjust(width)
    q = decimal.Decimal(x).quantize(decimal.Decimal(1).scaleb(-prec),
                                    rounding=decimal.ROUND_HALF_UP, context=_CTX)
    return format(q, 'f').rjust(width)


def fmt_u(u, width=0):
    return ('%d' % u).rjust(width)


# ---------------------------------------------------------------------------------------------
# The envelope points record.

class EnvelopePoints:
    def __init__(self, path):
        with open(path, 'rb') as f:
            data = f.read()
        if len(data) != RECORD_SIZE:
            raise ValueError('%s: %d bytes, not a %d-byte record' % (path, len(data), RECORD_SIZE))
        self.intervals = struct.unpack_from('<1000I', data, 0)
        self.rho = struct.unpack_from('<1000d', data, 4000)
        self.e = struct.unpack_from('<1000d', data, 12000)
        (self.n,) = struct.unpack_from('<I', data, 20000)
        self.interval, self.peak, self.mean = struct.unpack_from('<3d', data, 20008)
        if not 0 < self.n <= MAX_POINTS:
            raise ValueError('%s: %d points' % (path, self.n))

    def t(self, i):
        return float(self.intervals[i]) * self.interval


def sigma_from_ep(ep, rho):
    # first point, from index 0 up, whose segment rate is not above rho
    i = 0
    while ep.rho[i] > rho:
        i += 1
        if i >= ep.n:
            raise ValueError('no envelope point with rate <= %r' % rho)
    return ep.e[i] - ep.t(i) * rho


# ---------------------------------------------------------------------------------------------
# Reservation equations.

def burst_free_rate(D, ctot, dtot, m):
    R = div(m + ctot, D - dtot)
    return 0.0 if R < 0 else R


def optimal_reservation_ep(ep, D, ctot, dtot, m, pg):
    """Returns (R, sigma), R = -1 when there is no solution."""
    if D < dtot or div(ctot, D - dtot) > ep.peak:
        return -1.0, None
    lo, hi, it = 0, ep.n, 0
    while True:
        mid = (lo + hi) // 2
        rho = ep.rho[mid]
        sigma = sigma_from_ep(ep, rho)
        R = required_rate(D, sigma, rho, m, ep.peak, ctot, dtot, pg)
        if R < rho:
            lo = mid
        if R > rho:
            hi = mid
        it += 1
        if it > 1000 or hi - lo <= 1:
            break
    k = hi
    tk, ek = ep.t(k), ep.e[k]
    R = div(ek + ctot, D - dtot + tk)
    sigma = ek - R * tk
    return R, sigma


def optimal_reservation(ep, D, ctot, dtot, m, pg):
    R, sigma = optimal_reservation_ep(ep, D, ctot, dtot, m, pg)
    if R != -1 and sigma >= m:
        return R, sigma
    return burst_free_rate(D, ctot, dtot, m), 0.0


def optimal_shaper_ep(ep, D, ctot, dtot, m):
    if D < dtot or div(m + ctot, ep.peak) + dtot > D:
        return -1.0, None
    lo, hi, it = 0, ep.n, 0
    while True:
        mid = (lo + hi) // 2
        rho, t, e = ep.rho[mid], ep.t(mid), ep.e[mid]
        dmid = div(m + ctot + e - rho * t, rho) + dtot
        if dmid < D:
            lo = mid
        if dmid > D:
            hi = mid
        it += 1
        if it > 1000 or hi - lo <= 1:
            break
    k = hi
    tk, ek = ep.t(k), ep.e[k]
    R = div(ek + ctot + m, D - dtot + tk)
    sigma = ek - R * tk
    return R, sigma


def optimal_shaper(ep, D, ctot, dtot, m):
    R, sigma = optimal_shaper_ep(ep, D, ctot, dtot, m)
    if R != -1 and sigma >= m:
        return R, sigma
    return burst_free_rate(D, ctot, dtot, m), 0.0


# ---------------------------------------------------------------------------------------------
# The tables.

def sweep_both_ways(d0, d1, inc):
    ds, d = [], d0
    if d1 > d0:
        while d <= d1:
            ds.append(d)
            d = d + inc
    else:
        while d >= d1 + inc:
            ds.append(d)
            d = d + inc
    return ds


def sweep_up(d0, d1, inc):
    ds, d = [], d0
    while d <= d1:
        ds.append(d)
        d = d + inc
    return ds


def header(ep, ctot, dtot, m):
    return ('Network parameters : Ctot = ' + fmt_f(ctot) + ' Dtot = ' + fmt_f(dtot)
            + ' M = ' + fmt_u(m) + '\n'
            + 'Traffic MeanRate = ' + fmt_f(ep.mean, 12, 2) + '  PeakRate = '
            + fmt_f(ep.peak, 10, 0) + '\n')


def has_reservation(d, dtot):
    # A delay that is not positive, or not above Dtot, has no reservation: its row is "-".
    return d > 0 and d > dtot


def delay_table(ep, ctot, dtot, m, d0, d1, inc, line, solve):
    out = header(ep, ctot, dtot, m)
    rows = []
    for d in sweep_both_ways(d0, d1, inc):
        if not has_reservation(d, dtot):
            rows.append((d, math.nan, math.nan, math.nan))
            continue
        R, sigma = solve(d)
        u = div(ep.mean, R) * 100
        rows.append((d, sigma, R, u))
    if line:
        out += '\nD(s):' + ''.join(' ' + fmt_f(r[0], 10, 4) + ' ' for r in rows)
        out += '\nb(bits):' + ''.join(' ' + fmt_f(r[1], 12, 0) for r in rows)
        out += '\nR(b/s):' + ''.join(' ' + fmt_f(r[2], 14, 0) for r in rows)
        out += '\nU(%):' + ''.join(' ' + fmt_f(r[3], 5, 2) for r in rows)
        out += '\n'
    else:
        out += '       D(s) | sigma(bits)|   rho=R(b/s) |  U(%)  \n'
        out += '------------|------------|--------------|--------\n'
        for d, sigma, R, u in rows:
            out += (fmt_f(d, 10, 4) + ' ' + fmt_f(sigma, 12, 0) + ' ' + fmt_f(R, 14, 0) + ' '
                    + fmt_f(u, 8, 2) + '\n')
    return out


def rfd_table(ep, ctot, dtot, m, d0, d1, inc, line, pg):
    return delay_table(ep, ctot, dtot, m, d0, d1, inc, line,
                       lambda d: optimal_reservation(ep, d, ctot, dtot, float(m), pg))


def sfd_table(ep, ctot, dtot, m, d0, d1, inc, line):
    return delay_table(ep, ctot, dtot, m, d0, d1, inc, line,
                       lambda d: optimal_shaper(ep, d, ctot, dtot, float(m)))


def rfb_table(ep, ctot, dtot, m, d0, d1, inc, reduction, phi):
    out = header(ep, ctot, dtot, m)
    out += 'Reduction = ' + fmt_f(reduction, 8, 6) + '  Phi = ' + fmt_f(phi, 8, 6) + '\n'
    out += ('       D(s) |       R(b/s) |      D\'(s) |      R\'(b/s) |    Total R   |'
            '  %Savings\n')
    out += ('------------|--------------|------------|--------------|--------------|'
            '-------------\n')
    for d in sweep_up(d0, d1, inc):
        R = optimal_reservation(ep, d, ctot, dtot, float(m), True)[0] if has_reservation(d, dtot) else math.nan
        d2 = d * reduction
        R2 = optimal_reservation(ep, d2, ctot, dtot, float(m), True)[0] if has_reservation(d2, dtot) else math.nan
        total = phi * R2 + R
        savings = math.nan if math.isnan(R2) or math.isnan(total) else div(R2 - total, R2) * 100
        out += (fmt_f(d, 10, 4) + ' ' + fmt_f(R, 14, 0) + '   ' + fmt_f(d2, 10, 4) + ' '
                + fmt_f(R2, 14, 0) + ' ' + fmt_f(total, 14, 0) + '     '
                + fmt_f(savings, 7, 4) + '\n')
    return out


# ---------------------------------------------------------------------------------------------
# Comparison.

def field_differences(expected, actual):
    """Field-by-field differences between two texts: list of (line, field, expected, actual)."""
    diffs = []
    el, al = expected.split('\n'), actual.split('\n')
    for i in range(max(len(el), len(al))):
        ef = el[i].split() if i < len(el) else []
        af = al[i].split() if i < len(al) else []
        for j in range(max(len(ef), len(af))):
            e = ef[j] if j < len(ef) else '<none>'
            a = af[j] if j < len(af) else '<none>'
            if e != a:
                diffs.append((i + 1, j + 1, e, a))
        if not diffs and i < len(el) and i < len(al) and el[i] != al[i]:
            diffs.append((i + 1, 0, repr(el[i]), repr(al[i])))
    return diffs


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    cli = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, 'build/release/bin/tarve-cli')
    traces = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, '../shared/traces')
    cli = os.path.abspath(cli)
    traces = os.path.abspath(traces)
    if not os.access(cli, os.X_OK):
        print('cannot run %s' % cli)
        return 1

    work = tempfile.mkdtemp(prefix='verify_files.')
    settings = os.path.join(work, 'empty.ini')
    open(settings, 'w').close()

    def run(args):
        p = subprocess.run([cli, '--no-time'] + args, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, universal_newlines=True)
        if p.returncode != 0:
            raise RuntimeError('%s exited %d: %s' % (' '.join(args), p.returncode,
                                                      p.stderr.strip()))

    sources = [('talk', 'talk_mpeg4.wrt', []), ('news', 'news_mpeg2.wrt', []),
               ('lecture', 'lecture_h264.wrb', ['--bytes'])]
    networks = [(24000.0, 0.0024, 12000), (0.0, 0.0, 1000), (60000.0, 0.01, 12000)]
    # (d0, d1, inc, options)
    rfd_cases = [(0.05, 0.5, 0.05, []), (0.05, 0.5, 0.05, ['--pg']),
                 (1.0, 0.25, -0.25, []), (1.0, 0.25, -0.25, ['--pg']),
                 (0.05, 0.5, 0.05, ['--pg', '--line']), (0.01, 2.0, 0.01, [])]
    sfd_cases = [(0.05, 0.5, 0.05, []), (1.0, 0.25, -0.25, []), (0.05, 0.5, 0.05, ['--line']),
                 (0.01, 2.0, 0.01, [])]
    # (d0, d1, inc, reduction, phi)
    rfb_cases = [(0.05, 0.5, 0.05, 0.5, 0.3), (0.05, 0.5, 0.05, 1.0, 0.0),
                 (0.01, 2.0, 0.01, 0.25, 1.0)]

    total = agree = 0

    def compare(label, path, expected):
        nonlocal total, agree
        total += 1
        try:
            with open(path, 'rb') as f:
                actual_bytes = f.read()
        except OSError as e:
            print('DIFFER %s: cannot read %s (%s)' % (label, path, e))
            return
        expected_bytes = expected.encode('ascii')
        if actual_bytes == expected_bytes:
            agree += 1
            print('agree  %s (%d bytes)' % (label, len(actual_bytes)))
            return
        actual = actual_bytes.decode('latin-1')
        diffs = field_differences(expected, actual)
        print('DIFFER %s: %d bytes expected, %d written, %d fields differ'
              % (label, len(expected_bytes), len(actual_bytes), len(diffs)))
        for line, field, e, a in diffs[:20]:
            print('         line %d field %d: expected %s, tarve-cli wrote %s' % (line, field, e, a))
        if len(diffs) > 20:
            print('         ... %d more' % (len(diffs) - 20))

    for name, trace, unit in sources:
        base = os.path.join(work, name + '.')
        run(['envelope', 'points', os.path.join(traces, trace), '--out', base] + unit)
        vpd = base + 'vpd'
        ep = EnvelopePoints(vpd)
        for ctot, dtot, m in networks:
            net = ['--settings', settings, '--ctot', repr(ctot), '--dtot', repr(dtot),
                   '--m', str(m)]
            netlabel = 'Ctot=%g Dtot=%g M=%d' % (ctot, dtot, m)
            for d0, d1, inc, opts in rfd_cases:
                run(['reserve-file', vpd, '--d0', repr(d0), '--d1', repr(d1),
                     '--inc', repr(inc)] + opts + net)
                expected = rfd_table(ep, ctot, dtot, m, d0, d1, inc, '--line' in opts,
                                     '--pg' in opts)
                compare('%s.rfd %s d=%g..%g/%g %s' % (name, netlabel, d0, d1, inc,
                                                       ' '.join(opts) or 'IETF'),
                        base + 'rfd', expected)
            for d0, d1, inc, opts in sfd_cases:
                run(['shaper-file', vpd, '--d0', repr(d0), '--d1', repr(d1),
                     '--inc', repr(inc)] + opts + net)
                expected = sfd_table(ep, ctot, dtot, m, d0, d1, inc, '--line' in opts)
                compare('%s.sfd %s d=%g..%g/%g %s' % (name, netlabel, d0, d1, inc,
                                                       ' '.join(opts) or 'column'),
                        base + 'sfd', expected)
            for d0, d1, inc, reduction, phi in rfb_cases:
                run(['backup', vpd, '--d0', repr(d0), '--d1', repr(d1), '--inc', repr(inc),
                     '--reduction', repr(reduction), '--phi', repr(phi)] + net)
                expected = rfb_table(ep, ctot, dtot, m, d0, d1, inc, reduction, phi)
                compare('%s.rfb %s d=%g..%g/%g reduction=%g phi=%g'
                        % (name, netlabel, d0, d1, inc, reduction, phi),
                        base + 'rfb', expected)

    print('%d of %d files agree' % (agree, total))
    if agree != total:
        print('(files kept in %s)' % work)
        return 1
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == '__main__':
    try:
        sys.exit(main())
    except (RuntimeError, ValueError, OSError) as e:
        print('error: %s' % e)
        sys.exit(1)
