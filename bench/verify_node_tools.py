#!/usr/bin/python3
"""Independent check of the trace-based reservation tools of tarve-cli.

Recomputes, on real traces, what these commands log and write and compares them:
  ef, ef-file (BASE + "rfd"), ef-seq (BASE + "seq")      DiffServ EF aggregate reservation
  shaper-opt                                              raw against leaky-bucket shaped trace
  reduce-for-delay                                        share of the peaks to clip for a delay
  buffer-opt ("BufferOpt.obn" and its log lines)          buffer optimisation in the nodes

Every number is computed here from the documented algorithms with IEEE doubles in the order
the algorithms give; "%f"-style fields round exact halves away from zero and print values that
are not finite as "-" right-aligned in the field.

usage: verify_node_tools.py [--cli PATH] [--traces DIR] [--work DIR] [--quick]
Prints one line per comparison and "N of M agree"; exit status 1 on any difference.
"""
import argparse
import decimal
import math
import os
import re
import shutil
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_equations import div, ietf_rate, pg_rate, required_rate  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_CLI = os.path.join(HERE, '..', 'build', 'release', 'bin', 'tarve-cli')

# --------------------------------------------------------------------------------------------
# printf-style formatting with halves rounded away from zero


def _fixed(x, prec):
    q = decimal.Decimal(1).scaleb(-prec)
    s = str(decimal.Decimal(x).quantize(q, rounding=decimal.ROUND_HALF_UP))
    if s.startswith('-') and decimal.Decimal(s) == 0 and not (x < 0 or math.copysign(1, x) < 0):
        s = s[1:]
    return s


_SPEC = re.compile(r'%([-+ 0#]*)(\d*)(?:\.(\d+))?([dufs%])')


def cfmt(fmt, *args):
    out = []
    pos = 0
    ai = 0
    for m in _SPEC.finditer(fmt):
        out.append(fmt[pos:m.start()])
        pos = m.end()
        flags, width, prec, conv = m.group(1), m.group(2), m.group(3), m.group(4)
        if conv == '%':
            out.append('%')
            continue
        a = args[ai]
        ai += 1
        if conv == 'f':
            a = float(a)
            if not math.isfinite(a):
                s = '-'
                flags = flags.replace('-', '')
            else:
                s = _fixed(a, 6 if prec is None else int(prec))
        elif conv in 'du':
            if isinstance(a, float):
                raise ValueError('integer conversion of a float: %r' % a)
            if conv == 'u':
                a %= 1 << 32
            s = str(a)
        else:
            s = str(a)
        w = int(width) if width else 0
        s = s.ljust(w) if '-' in flags else s.rjust(w)
        out.append(s)
    out.append(fmt[pos:])
    if ai != len(args):
        raise ValueError('argument count for %r' % fmt)
    return ''.join(out)


def trunc(x):
    """Integer part, toward zero (the callers keep it in unsigned 32-bit range)."""
    return int(math.trunc(x))


def round_half_away(x):
    return int(decimal.Decimal(x).quantize(decimal.Decimal(1), rounding=decimal.ROUND_HALF_UP))


# --------------------------------------------------------------------------------------------
# traces

_NUM = re.compile(r'\s*([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)')


def read_trace(path, nbytes):
    values = []
    with open(path, 'r', errors='replace') as f:
        for line in f:
            if line.startswith('#'):
                continue
            m = _NUM.match(line)
            values.append(float(m.group(1)) if m else 0.0)
    interval = 1.0 / 25
    if nbytes:
        values = [float(trunc(v * 8)) for v in values]
    values = [float(trunc(v / interval)) for v in values]
    return values, interval


def trace_statistics(v):
    n = len(v)
    peak = 0.0
    mean = 0.0
    for x in v:
        if x > peak:
            peak = x
        mean = mean + x / n
    return peak, mean


def load_lines(path, v, d):
    peak, mean = trace_statistics(v)
    return [
        'Traffic load...',
        cfmt('  File=[%s] %s', path, 'As Frame Size'),
        cfmt('  Frames = %u Frames/s= %u Period = %-6.4f', len(v), 25, d),
        cfmt('  Peak rate= %u bps  Mean Rate= %u bps    Max.Frame = %u bits  Mean Frame = %u bits',
             trunc(peak), trunc(mean), round_half_away(peak * d), round_half_away(mean * d)),
    ]


# --------------------------------------------------------------------------------------------
# backlog and reservations


def max_backlog(a, d, rho):
    """a[i] = v[i] * d already; the queue drains rho * d per interval."""
    c = rho * d
    q = 0.0
    m = 0.0
    for x in a:
        x = (x + q) - c
        q = x if x >= 0 else 0.0
        if q >= m:
            m = q
    return m


def ef_rate(D, B, Etot, H):
    return div(H * B, D - Etot) if D > Etot else 0.0


def optimal_ef(v, d, D, p, Etot, H, a=None):
    if D < Etot or div(H, D - Etot) > p:
        return None
    if a is None:
        a = [x * d for x in v]
    lo, hi, it = 0.0, p, 0
    while True:
        rho = (lo + hi) / 2
        B = max_backlog(a, d, rho)
        R = ef_rate(D, B, Etot, H)
        if R < rho:
            hi = rho
        if R > rho:
            lo = rho
        it += 1
        if it > 1000 or trunc(R) == trunc(rho):
            break
    return R, B, it


def ietf_delay(R, b, p, r, C, Dt, M):
    if p > R:
        return div((b - M) * (p - R), (p - r) * R) + div(M + C, R) + Dt
    return div(M + C, R) + Dt


def pg_delay(R, sigma, C, Dt, M, p):
    if p > R:
        return div(sigma + C, R) + Dt
    return div(M + C, R) + Dt


def delay_bound(R, b, r, M, p, C, Dt, pg):
    return pg_delay(R, b, C, Dt, M, p) if pg else ietf_delay(R, b, p, r, C, Dt, M)


def optimal_trace(v, d, D, p, M, C, Dt, pg, a=None):
    if D < Dt or div(C, D - Dt) > p:
        return None
    if a is None:
        a = [x * d for x in v]
    lo, hi, it = 0.0, p, 0
    while True:
        rho = (lo + hi) / 2
        sigma = max_backlog(a, d, rho)
        R = required_rate(D, sigma, rho, M, p, C, Dt, pg)
        if R < rho:
            hi = rho
        if R > rho:
            lo = rho
        it += 1
        if it > 1000 or trunc(R) == trunc(rho):
            break
    return R, sigma, it


# --------------------------------------------------------------------------------------------
# EF tools


def ef_find(path, v, d, D, Etot, H):
    peak, _ = trace_statistics(v)
    lines = load_lines(path, v, d)
    lines.append('Aggregate EF Diffserv reservation optimisation (ITERATIVE METHOD) ')
    lines.append(cfmt('  D = %10.4fs  Etot = %10.6f ...', D, Etot))
    res = optimal_ef(v, d, D, peak, Etot, H)
    if res is None:
        lines.append('  NO SOLUTION: The reservation is greater than the peak rate')
    else:
        R, B, it = res
        lines.append(cfmt('  R = %u b = %u  Iterations = %u ', trunc(R), trunc(B), it))
    return lines


def sweep(d0, d1, inc):
    d = d0
    out = []
    if d1 > d0:
        while d <= d1:
            out.append(d)
            d += inc
    else:
        while d >= d1 + inc:
            out.append(d)
            d += inc
    return out


def ef_file(path, v, d, d0, d1, inc, line, Etot, H):
    peak, mean = trace_statistics(v)
    a = [x * d for x in v]
    rfd = path[:-3] + 'rfd'
    lines = load_lines(path, v, d)
    lines.append('Optimal reservation file generation ' + ('in line format' if line else 'in column format'))
    lines.append(cfmt('  D0 = %10.8f  D1 = %10.8f  IncD = %10.8f ', d0, d1, inc))
    lines.append('  The filename is: ' + rfd)
    text = cfmt('Network parameters : Etot = %f Hops = %u \n', Etot, H)
    text += cfmt('Traffic MeanRate = %12.2f  PeakRate = %10.0f\n', mean, peak)
    rows = []
    for D in sweep(d0, d1, inc):
        res = optimal_ef(v, d, D, peak, Etot, H, a)
        if res is None:
            raise RuntimeError('choose delays with a solution (d = %r)' % D)
        R, B, _ = res
        rows.append((D, B, R, div(mean, R) * 100))
    if not line:
        text += '       D(s) |     B(bits)|       R(b/s) |  U(%)  \n'
        text += '------------|------------|--------------|--------\n'
        for r in rows:
            text += cfmt('%10.4f %12.0f %14.0f %8.2f\n', *r)
    else:
        text += '\nD(s):' + ''.join(cfmt(' %10.4f ', r[0]) for r in rows)
        text += '\nb(bits):' + ''.join(cfmt(' %12.0f', r[1]) for r in rows)
        text += '\nR(b/s):' + ''.join(cfmt(' %14.0f', r[2]) for r in rows)
        text += '\nU(%):' + ''.join(cfmt(' %5.2f', r[3]) for r in rows)
        text += '\n'
    return lines, rfd, text


def ef_seq(path, v, d, Ds, S, Etot, H):
    peak, mean = trace_statistics(v)
    seq = path[:-3] + 'seq'
    N = len(v)
    lines = load_lines(path, v, d)
    lines.append('Optimal reservation sequence file generation ')
    lines.append(cfmt('Delay = %6.4f  Segments = %u', Ds, S))
    lines.append('  The filename is: ' + seq)
    text = cfmt('Network parameters : Etot = %f Hops = %u \n', Etot, H)
    text += cfmt('Traffic MeanRate = %12.2f  PeakRate = %10.0f\n', mean, peak)
    text += cfmt('Delay = %6.4f  Segments = %u\n', Ds, S)
    L = N // S
    text += '   Start(s) |     B(bits)|       R(b/s) |  U(%)  \n'
    text += '------------|------------|--------------|--------\n'
    mB = mR = mU = 0.0
    start = 0
    while start < N:
        piece = v[start:start + L]
        piece = piece + [0.0] * (L - len(piece))
        ppeak, _ = trace_statistics(piece)
        res = optimal_ef(piece, d, Ds, ppeak, Etot, H)
        if res is None:
            raise RuntimeError('choose a sequence where every piece has a solution')
        R, B, _ = res
        text += cfmt('%10.2f %12.0f %14.0f %8.2f\n', start * d, B, R, div(mean, R) * 100)
        mB += B / S
        mR += R / S
        mU += div(mean, R) / S
        start += L
    text += '------------|------------|--------------|--------\n'
    text += cfmt('      Mean %12.0f %14.0f %8.2f\n', mB, mR, mU * 100)
    return lines, seq, text


# --------------------------------------------------------------------------------------------
# shaper and reduction


def shape_leaky_bucket(frames, rho, d):
    cap = trunc(rho * d)
    backlog = 0
    largest = 0
    out = []
    for f in frames:
        fi = trunc(f)
        if backlog == 0 and fi <= cap:
            out.append(f)
        else:
            backlog += fi
            o = backlog if backlog < cap else cap
            out.append(float(o))
            backlog -= o
            largest = max(largest, backlog)
    while backlog > 0:
        o = cap if backlog > cap else backlog
        out.append(float(o))
        backlog -= o
    return largest, out


def shaper_opt(path, v, d, D, srho, C, Dt, M):
    peak, _ = trace_statistics(v)
    lines = load_lines(path, v, d)
    frames = [float(trunc(x * d)) for x in v]
    largest, shaped = shape_leaky_bucket(frames, srho, d)
    sigma_s = trunc(largest)
    Ds = sigma_s / srho
    lines.append(cfmt('  Sigma = %u Delay = %f', sigma_s, Ds))
    Dn = D - Ds
    lines.append('Bandwidth reservation optimisation (ITERATIVE METHOD) using Parekh and Galaguer equation')
    lines.append(cfmt('  D = %10.4fs  Ctot = %10.0f Dtot = %4.8f M = %ubits ...', Dn, C, Dt, trunc(M)))
    res = optimal_trace(v, d, D, peak, float(trunc(M)), C, Dt, True)
    if res is None:
        raise RuntimeError('choose a delay at which the raw trace has a reservation')
    R, b, it = trunc(res[0]), trunc(res[1]), res[2]
    if Dn < 0:
        lines.append('  NO SOLUTION: nThe Network delay is less than 0.0')
        return lines
    lines.append(cfmt('  No Smoothing results R = %10u b = %10u  Iterations = %u ', R, b, it))
    shaped_bw = [float(trunc(x / d)) for x in shaped]
    res = optimal_trace(shaped_bw, d, Dn, float(srho), float(trunc(M)), C, Dt, True)
    if res is None:
        lines.append('  NO SOLUTION: The reservation is greater than the peak rate')
    else:
        lines.append(cfmt('  R = %10u b = %10u  Iterations = %u ', trunc(res[0]), trunc(res[1]), res[2]))
    return lines


def reduce_trace(v, fraction):
    """The k largest samples (ties in index order) all become the k-th largest value."""
    n = len(v)
    k = trunc(n * fraction)
    out = list(v)
    if k <= 0:
        return out
    order = sorted((i for i in range(n) if v[i] > 0), key=lambda i: (-v[i], i))
    taken = order[:k]
    last = v[taken[-1]] if len(order) >= k else 0.0
    for i in taken:
        out[i] = last
    return out


def reduce_for_delay(path, v, d, D0, D1, pg, C, Dt, M):
    peak, _ = trace_statistics(v)
    M = float(trunc(M))
    lines = load_lines(path, v, d)
    lines.append('Reduce traffic for delay')
    lines.append(cfmt('  Optimal bandwidth reservation for initial delay %10.8fs...', D0))
    res = optimal_trace(v, d, D0, peak, M, C, Dt, pg)
    R0 = -1.0 if res is None else res[0]
    lines.append(cfmt('  Reduce for delay %10.8f...', D1))
    N = len(v)
    lo, hi, prev, it = 0.0, 1.0, 0.0, 0
    while True:
        x = (lo + hi) / 2
        clipped = reduce_trace(v, x)
        pp, _ = trace_statistics(clipped)
        r = optimal_trace(clipped, d, D1, pp, M, C, Dt, pg)
        Dp = 0.0 if r is None else delay_bound(R0, r[1], r[0], M, pp, C, Dt, pg)
        if Dp <= D1:
            hi = x
        else:
            lo = x
        it += 1
        if it > 100 or x * N == prev * N or abs(Dp - D1) / D1 <= 0.01:
            break
        prev = x
    lines.append(cfmt('  Reduction = %6.4f%% Obtained delay = %10.8f Optimal bandwidth = %10.0fbps Iteration = %u',
                      x * 100, Dp, R0, it))
    return lines


# --------------------------------------------------------------------------------------------
# buffer optimisation in the nodes


def read_vpd(path):
    data = open(path, 'rb').read()
    if len(data) != 20032:
        raise RuntimeError('%s: not a .vpd record' % path)
    n, _pad, interval, peak, mean = struct.unpack_from('<IIddd', data, 20000)
    return dict(iv=struct.unpack_from('<1000I', data, 0), rho=struct.unpack_from('<1000d', data, 4000),
                E=struct.unpack_from('<1000d', data, 12000), n=n, d=interval, peak=peak, mean=mean)


def sigma_ep(ep, rho):
    i = 0
    while not ep['rho'][i] <= rho:
        i += 1
    return ep['E'][i] - (ep['iv'][i] * ep['d']) * rho


def optimal_ep(ep, D, C, Dt, M):
    """EP method, Parekh-Gallager form."""
    p = ep['peak']
    if D < Dt or div(C, D - Dt) > p:
        return None
    lo, hi, it = 0, ep['n'], 0
    while True:
        mid = (lo + hi) // 2
        rho = ep['rho'][mid]
        R = required_rate(D, sigma_ep(ep, rho), rho, M, p, C, Dt, True)
        if R < rho:
            lo = mid
        if R > rho:
            hi = mid
        it += 1
        if it > 1000 or hi - lo <= 1:
            break
    Tk = ep['iv'][hi] * ep['d']
    Ek = ep['E'][hi]
    R = (Ek + C) / (D - Dt + Tk)
    return R, Ek - R * Tk, it


def node_terms(bw, mtu, m, nodes):
    C = 0.0
    Dt = 0.0
    for _ in range(nodes):
        Dt = Dt + mtu / bw
        C = C + m
    return C, Dt


def type_reservations(types, D, C, Dt, M):
    for t in types:
        t['peakj'] = trunc(t['ep']['peak'])
        t['sigma'] = t['R'] = 0
        t['ton'] = 0.0
        if t['N'] > 0:
            res = optimal_ep(t['ep'], D, C, Dt, float(M))
            if res is None:
                raise RuntimeError('a type without reservation')
            t['R'] = trunc(res[0])
            t['sigma'] = trunc(res[1])
            t['ton'] = t['sigma'] / ((t['peakj'] - t['R']) % (1 << 32))


def alloc_ep(types, Ccap):
    flows = []
    for t in types:
        for _ in range(t['N']):
            ep = t['ep']
            k = 0
            while not t['R'] >= trunc(ep['rho'][k]):
                k += 1
            flows.append(dict(ep=ep, rate=t['R'], k=k))
    spare = Ccap - sum(f['rate'] for f in flows)
    assert spare >= 0
    while spare > 0:
        best = None
        bestT = None
        for f in flows:
            if f['rate'] < f['ep']['peak'] and f['k'] != 0:
                T = f['ep']['iv'][f['k']] * f['ep']['d']
                if best is None or T > bestT:
                    best, bestT = f, T
        if best is None:
            break
        c = trunc(best['ep']['rho'][best['k'] - 1])
        inc = c - best['rate']
        if inc > spare:
            best['rate'] += spare
            spare = 0
        else:
            best['rate'] = c
            spare -= inc
            best['k'] -= 1
    total = sum(trunc(sigma_ep(f['ep'], f['rate'])) for f in flows)
    return total % (1 << 32), [f['rate'] for f in flows]


def alloc_presti(types, Ccap, amount_truncated=True):
    ts = [dict(N=t['N'], peak=t['peakj'], R=t['R'], sigma=t['sigma'], rate=t['R'],
               ton=t['sigma'] / (t['peakj'] - t['R'])) for t in types if t['N'] > 0]
    order = sorted(range(len(ts)), key=lambda i: -ts[i]['ton'])  # stable
    o = [ts[i] for i in order]
    K = len(o)

    def cap(i):
        return sum(x['N'] * (x['peak'] if p < i else x['R']) for p, x in enumerate(o))
    b = 0
    while b < K and not (cap(b) <= Ccap <= cap(b + 1)):
        b += 1
    for p in range(min(b, K)):
        o[p]['rate'] = o[p]['peak']
        o[p]['sigma'] = 0
    if b < K:
        others = sum(x['N'] * (x['peak'] if p < b else x['R']) for p, x in enumerate(o) if p != b)
        c = (Ccap - others) // o[b]['N']
        o[b]['rate'] = c
        y = o[b]['ton'] * (c - o[b]['R'])
        o[b]['sigma'] = o[b]['sigma'] - trunc(y) if amount_truncated else trunc(o[b]['sigma'] - y)
    return sum(x['N'] * x['sigma'] for x in ts) % (1 << 32)


def lindley(a, d, rate):
    c = rate * d
    q = 0.0
    out = []
    for x in a:
        q = (q + x) - c
        if q < 0:
            q = 0.0
        out.append(q)
    return out


def simulate(types, traces, rates, iters, d=0.04):
    import numpy as np
    flows = []
    for t in types:
        for _ in range(t['N']):
            flows.append(t['name'])
    cache = {}
    series = []
    for name, rate in zip(flows, rates):
        key = (name, rate)
        if key not in cache:
            cache[key] = np.array(lindley([x * d for x in traces[name]], d, float(rate)))
        series.append(cache[key])
    mx = 0.0
    mean = 0.0
    for r in range(iters):
        offs = [r * 5 * i for i in range(len(flows))]
        end = max(o + len(s) for o, s in zip(offs, series))
        tot = np.zeros(end)
        for o, s in zip(offs, series):
            tot[o:o + len(s)] = tot[o:o + len(s)] + s
        b = max(0.0, float(tot.max()))
        if b > mx:
            mx = b
        mean = mean + b / iters
    return mx, mean


def buffer_opt(files, Ns, D, bw, mtu, M, nodes, c=None, c0=None, c1=None, inc=None, line=False,
               recalc=False, incl_sim=False, sim=False, iters=10, presti_truncated=True):
    lines = []
    types = []
    for i, f in enumerate(files):
        lines.append(cfmt('Reading Envelope Points %u...', i))
        lines.append(cfmt('  The filename is: %s ', f))
        types.append(dict(name=f, ep=read_vpd(f), N=Ns[i]))
    C, Dt = node_terms(bw, mtu, M, nodes)
    type_reservations(types, D, C, Dt, M)
    lines.append('Calculate b,r,Ton values...')
    hdr = [('      Traffic name  |  N |     b(bits)|      R(bps)|   Peak(bps)|     Ton(s) '),
           '--------------------|----|------------|------------|------------|------------']
    lines += hdr
    rowfmt = '%20s %4u %12u %12u %12u %12.10f'
    for t in types:
        if t['N'] > 0:
            lines.append(cfmt(rowfmt, t['name'], t['N'], t['sigma'], t['R'], t['peakj'], t['ton']))
    totR = sum(t['N'] * t['R'] for t in types)
    totP = sum(t['N'] * t['peakj'] for t in types)
    if c is not None:
        lines.append(cfmt('Optimise buffer nodes for C = %u...', c))
        lines.append('  Envelope Points method...')
        lines.append(cfmt('    B = %u', alloc_ep(types, c)[0]))
        lines.append('  Presti method...')
        lines.append(cfmt('    B = %u', alloc_presti(types, c, presti_truncated)))
        if c0 is None:
            c0 = totR
        if c1 is None:
            c1 = totP
    traces = {}

    def read_traces():
        lines.append('Read traffic traces...')
        for t in types:
            if t['N'] > 0:
                w = t['name'][:t['name'].rfind('.') + 1] + 'wrt'
                traces[t['name']] = read_trace(w, False)[0]
                lines.append(cfmt('  Traffic traces %s loaded', w))
    text = None
    if inc is not None:
        if incl_sim:
            read_traces()
        lines.append('Generating B=f(C) function %s...' % ('in file format' if line else 'in column format'))
        lines.append(cfmt(' C0 = %u  C1 = %u IncC = %u', c0 or 0, c1 or 0, inc))
        text = 'Network parameters\n\n'
        text += cfmt('Bandwidth = %u bps  MTU = %u bits  M = %u bits  Nodes = %u bits\n', bw, mtu, M, nodes)
        text += cfmt('Ctot = %f Dtot = %f \n', C, Dt)
        text += cfmt('***D = %f \n', D)
        text += 'Loads\n'
        text += '      Traffic name  |  N | sigma(bits)|  rho=R(bps)|   Peak(bps)|     Ton(s) \n'
        text += '--------------------|----|------------|------------|------------|------------\n'
        for t in types:
            if t['N'] > 0:
                text += cfmt(rowfmt + '\n', t['name'], t['N'], t['sigma'], t['R'], t['peakj'], t['ton'])
        text += '\n\n'
        rows = []
        cc = c0
        while cc < c1:
            if recalc:
                C2, Dt2 = node_terms(cc, mtu, M, nodes)
                type_reservations(types, D, C2, Dt2, M)
            bep, rates = alloc_ep(types, cc)
            bp = alloc_presti(types, cc, presti_truncated)
            S = 100 - div(bep, bp) * 100
            row = [cc, sum(t['N'] * t['sigma'] for t in types), bep, bp]
            if incl_sim:
                mx, mn = simulate(types, traces, rates, iters)
                row += [trunc(mx), trunc(mn)]
            rows.append(row + [S])
            cc += inc
        if not line:
            text += 'Buffer reservation\n'
            if incl_sim:
                text += '     C(b/s) | sigma(bits)|    EP      |   Presti   |  Max.Buf.  | Mean Buf.  |      %\n'
                text += '------------|------------|------------|------------|------------|------------|--------\n'
                for r in rows:
                    text += cfmt('%12u %12u %12u %12u %12u %12u %8.2f\n', *r)
            else:
                text += '     C(b/s) | sigma(bits)|    EP      |   Presti   |      %\n'
                text += '------------|------------|------------|------------|--------\n'
                for r in rows:
                    text += cfmt('%12u %12u %12u %12u %8.2f\n', *r)
        else:
            labels = ['\nC(s):', '\nb:', '\nEP:', '\nPresti:'] + (['\nMax.Buf:', '\nMean Buf:'] if incl_sim else [])
            for j, lab in enumerate(labels):
                text += lab + ''.join(cfmt(' %12u', r[j]) for r in rows)
            text += '\n%:' + ''.join(cfmt(' %8.2f', r[-1]) for r in rows)
        lines.append('  The filename is: BufferOpt.obn ')
    if sim:
        if recalc and inc is not None:
            C, Dt = node_terms(bw, mtu, M, nodes)
        type_reservations(types, D, C, Dt, M)
        read_traces()
        lines.append(cfmt('Simulations of Buffer utilisation in nodes, %u iterations', iters))
        rates = [t['R'] for t in types for _ in range(t['N'])]
        mx, mn = simulate(types, traces, rates, iters)
        lines.append(cfmt(' Max. Buffer %u bits    Mean %u bits', trunc(mx), trunc(mn)))
    return lines, text


# --------------------------------------------------------------------------------------------
# driver

RESULTS = []


def first_difference(a, b):
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return i
    return min(len(a), len(b))


def compare(label, expected, got):
    """expected: log lines (compared with the whole stdout, each line ended by a line feed) or file text."""
    if isinstance(expected, list):
        expected = ''.join(x + '\n' for x in expected)
    ok = expected == got
    RESULTS.append(ok)
    if ok:
        print('agree     %s' % label)
        return
    print('DIFFERENT %s' % label)
    el, gl = expected.split('\n'), got.split('\n')
    i = first_difference(el, gl)
    print('    line %d expected:  %r' % (i + 1, el[i] if i < len(el) else '<none>'))
    print('    line %d tarve-cli: %r' % (i + 1, gl[i] if i < len(gl) else '<none>'))


def run(cli, work, args):
    p = subprocess.run([cli, '--no-time'] + args, cwd=work, capture_output=True)
    return p.stdout.decode('latin-1'), p


def read_text(path):
    with open(path, 'rb') as f:
        return f.read().decode('latin-1')


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--cli', default=DEFAULT_CLI)
    ap.add_argument('--traces', default=os.path.join(HERE, '..', '..', 'shared', 'traces'))
    ap.add_argument('--work', default='/tmp/vn')
    ap.add_argument('--quick', action='store_true', help='leave out reduce-for-delay on the longest trace')
    ap.add_argument('--only', default='ef,shaper,reduce,buffer')
    opt = ap.parse_args()
    cli = os.path.abspath(opt.cli)
    work = opt.work
    os.makedirs(work, exist_ok=True)
    traces = [('talk_mpeg4.wrt', False), ('news_mpeg2.wrt', False), ('lecture_h264.wrb', True)]
    for name, _ in traces:
        dst = os.path.join(work, name)
        if os.path.exists(dst):
            os.chmod(dst, 0o644)
        shutil.copyfile(os.path.join(opt.traces, name), dst)
    ini = os.path.join(work, 'empty.ini')
    open(ini, 'w').close()
    only = opt.only.split(',')
    loaded = {}
    for name, nb in traces:
        loaded[name] = read_trace(os.path.join(work, name), nb)

    def unit(nb):
        return ['--bytes'] if nb else []

    # two parameter sets: (Ctot, Dtot, Etot, M, hops)
    netsets = [(24000.0, 0.0024, 0.0024, 12000.0, 2), (50000.0, 0.005, 0.0015, 10000.0, 5)]

    def netargs(ns):
        C, Dt, Et, M, H = ns
        return ['--settings', ini, '--ctot', repr(C), '--dtot', repr(Dt), '--etot', repr(Et),
                '--m', repr(M), '--hops', str(H)]

    if 'ef' in only:
        for ns in netsets:
            Et, H = ns[2], ns[4]
            for name, nb in traces:
                v, d = loaded[name]
                for D in (0.001, 0.04, 0.1, 0.5):
                    got, _ = run(cli, work, ['ef', name, '--delay', repr(D)] + unit(nb) + netargs(ns))
                    compare('ef %s --delay %g Etot=%g H=%u' % (name, D, Et, H), ef_find(name, v, d, D, Et, H), got)
                for (d0, d1, inc, line) in ((0.02, 0.2, 0.02, False), (0.3, 0.1, -0.05, True)):
                    args = ['ef-file', name, '--d0', repr(d0), '--d1', repr(d1), '--inc=' + repr(inc)]
                    args += (['--line'] if line else []) + unit(nb) + netargs(ns)
                    got, _ = run(cli, work, args)
                    lines, rfd, text = ef_file(name, v, d, d0, d1, inc, line, Et, H)
                    lbl = 'ef-file %s %g..%g by %g%s Etot=%g H=%u' % (name, d0, d1, inc, ' line' if line else '', Et, H)
                    compare(lbl + ' (log)', lines, got)
                    compare(lbl + ' (rfd file)', text, read_text(os.path.join(work, rfd)))
                for (Ds, S) in ((0.1, 7), (0.25, 20)):
                    got, _ = run(cli, work, ['ef-seq', name, '--delay', repr(Ds), '--segments', str(S)]
                                 + unit(nb) + netargs(ns))
                    lines, seq, text = ef_seq(name, v, d, Ds, S, Et, H)
                    lbl = 'ef-seq %s --delay %g --segments %u Etot=%g H=%u' % (name, Ds, S, Et, H)
                    compare(lbl + ' (log)', lines, got)
                    compare(lbl + ' (seq file)', text, read_text(os.path.join(work, seq)))

    if 'shaper' in only:
        for ns in netsets:
            C, Dt, _, M, _ = ns
            for name, nb in traces:
                v, d = loaded[name]
                peak, _ = trace_statistics(v)
                for D, frac in ((0.2, 0.6), (0.5, 0.8), (1.0, 0.95), (0.1, 0.3)):
                    srho = trunc(peak * frac)
                    got, _ = run(cli, work, ['shaper-opt', name, '--delay', repr(D), '--srho', str(srho)]
                                 + unit(nb) + netargs(ns))
                    compare('shaper-opt %s --delay %g --srho %u Ctot=%g Dtot=%g M=%g' % (name, D, srho, C, Dt, M),
                            shaper_opt(name, v, d, D, srho, C, Dt, M), got)

    if 'reduce' in only:
        for ns in netsets:
            C, Dt, _, M, _ = ns
            for name, nb in traces:
                if opt.quick and name.startswith('news'):
                    continue
                v, d = loaded[name]
                for D0, D1, pg in ((0.2, 0.1, False), (0.3, 0.08, True)):
                    got, _ = run(cli, work, ['reduce-for-delay', name, '--d0', repr(D0), '--d1', repr(D1)]
                                 + (['--pg'] if pg else []) + unit(nb) + netargs(ns))
                    compare('reduce-for-delay %s --d0 %g --d1 %g%s Ctot=%g Dtot=%g M=%g'
                            % (name, D0, D1, ' --pg' if pg else '', C, Dt, M),
                            reduce_for_delay(name, v, d, D0, D1, pg, C, Dt, M), got)

    if 'buffer' in only:
        vpds = []
        for name, nb in traces:
            base = name[:name.rfind('.') + 1]
            p = subprocess.run([cli, '--no-time', 'envelope', 'points', name, '--out', os.path.join(work, base)]
                               + unit(nb), cwd=work, capture_output=True, text=True)
            if p.returncode != 0:
                sys.exit('envelope points %s failed: %s' % (name, p.stderr))
            vpds.append(base + 'vpd')
            if nb:
                # the simulation reads frame sizes in bits from BASE + "wrt"
                with open(os.path.join(work, name)) as src, open(os.path.join(work, base + 'wrt'), 'w') as f:
                    for ln in src:
                        if not ln.startswith('#'):
                            m = _NUM.match(ln)
                            f.write('%d\n' % trunc((float(m.group(1)) if m else 0.0) * 8))
        cwd = os.getcwd()
        os.chdir(work)
        try:
            cases = [
                dict(Ns=[5, 5, 5], D=0.1, bw=10000000, mtu=10000, M=10000, nodes=1, c=100000000, inc=5000000,
                     sim=True, incl_sim=True, iters=4),
                dict(Ns=[3, 2, 4], D=0.05, bw=10000000, mtu=12000, M=12000, nodes=3, c0=44000000, c1=80000000,
                     inc=7000000, line=True, recalc=True),
                dict(Ns=[2, 4, 0], D=0.2, bw=100000000, mtu=10000, M=8000, nodes=2, c=75000000, inc=3000000,
                     line=False),
                dict(Ns=[4, 1, 6], D=0.08, bw=10000000, mtu=10000, M=10000, nodes=1, c=40000000),
            ]
            for cs in cases:
                args = ['buffer-opt'] + vpds + ['--n'] + [str(x) for x in cs['Ns']]
                args += ['--d', repr(cs['D']), '--bandwidth', str(cs['bw']), '--mtu', str(cs['mtu']),
                         '--m', str(cs['M']), '--nodes', str(cs['nodes'])]
                for k in ('c', 'c0', 'c1', 'inc', 'iters'):
                    if k in cs:
                        args += ['--iterations' if k == 'iters' else '--' + k, str(cs[k])]
                for k, flag in (('line', '--line'), ('recalc', '--recalculate'),
                                ('incl_sim', '--include-simulation'), ('sim', '--simulate')):
                    if cs.get(k):
                        args.append(flag)
                if os.path.exists('BufferOpt.obn'):
                    os.remove('BufferOpt.obn')
                got, p = run(cli, work, args)
                kw = dict(c=cs.get('c'), c0=cs.get('c0'), c1=cs.get('c1'), inc=cs.get('inc'),
                          line=cs.get('line', False), recalc=cs.get('recalc', False),
                          incl_sim=cs.get('incl_sim', False), sim=cs.get('sim', False), iters=cs.get('iters', 10))
                lines, text = buffer_opt(vpds, cs['Ns'], cs['D'], cs['bw'], cs['mtu'], cs['M'], cs['nodes'], **kw)
                lbl = 'buffer-opt ' + ' '.join(args[4:])
                compare(lbl + ' (log)', lines, got)
                if ''.join(x + '\n' for x in lines) != got:
                    alt, _ = buffer_opt(vpds, cs['Ns'], cs['D'], cs['bw'], cs['mtu'], cs['M'], cs['nodes'],
                                        presti_truncated=False, **kw)
                    if ''.join(x + '\n' for x in alt) == got:
                        print('    (tarve-cli agrees when the Presti bucket is truncated after the subtraction)')
                if text is not None:
                    got_text = read_text('BufferOpt.obn') if os.path.exists('BufferOpt.obn') else '<no file>'
                    compare(lbl + ' (BufferOpt.obn)', text, got_text)
        finally:
            os.chdir(cwd)

    good = sum(RESULTS)
    print('%d of %d agree' % (good, len(RESULTS)))
    return 0 if good == len(RESULTS) else 1


if __name__ == '__main__':
    sys.exit(main())
