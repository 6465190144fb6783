#!/usr/bin/python3
"""Independent check of `tarve-cli reserve`.

Reads a .vpd record (20032 bytes, little-endian: 1000 window lengths, 1000 rates, 1000
envelope values, the point count, 4 padding bytes, interval, peak and mean), recomputes the
optimal reservation with the EP method and the interpolation method, in the IETF and the
Parekh-Gallager forms, for several delays, and compares the result line of each run of
`tarve-cli --no-time reserve` ("R = rho = ... Sigma|b = ... Iterations = ...") with its own.

usage: verify_reservation.py TARVE-CLI FILE.vpd [--ctot C] [--dtot D] [--m M] [--delays d,d,...]
Exit status 0 when every line agrees.
"""
import argparse
import math
import os
import struct
import subprocess
import sys
import tempfile

MAX_POINTS = 1000


def read_vpd(path):
    data = open(path, 'rb').read()
    if len(data) != 20032:
        sys.exit('%s: not a .vpd record (%d bytes)' % (path, len(data)))
    intervals = struct.unpack_from('<1000I', data, 0)
    rho = struct.unpack_from('<1000d', data, 4000)
    e = struct.unpack_from('<1000d', data, 12000)
    n, _pad, interval, peak, mean = struct.unpack_from('<IIddd', data, 20000)
    return dict(n=min(n, MAX_POINTS), T=[i * interval for i in intervals], rho=rho, E=e, peak=peak, mean=mean)


def sigma_prime(ep, r):
    """The bucket at rate r: E_i - T_i r at the first point whose rate is not above r."""
    r = max(r, 0.0)
    i = 0
    while i + 1 < ep['n'] and not ep['rho'][i] <= r:
        i += 1
    return ep['E'][i] - ep['T'][i] * r


def ietf_rate(D, b, p, r, C, Dt, M):
    R = (M + C) / (D - Dt)
    if R < 0 or math.isnan(R):
        return 0.0
    if b > 0 and R < p:
        R = ((b - M) * p + (M + C) * (p - r)) / ((D - Dt) * (p - r) + b - M)
    if R < r or math.isnan(R):
        return 0.0
    return R


def required_rate(D, b, r, M, p, C, Dt, pg):
    if pg:
        return (b + C) / (D - Dt) if b > 0 else 0.0
    return ietf_rate(D, b, p, r, C, Dt, M)


def feasible(D, C, Dt, p):
    if D < Dt:
        return False
    try:
        return C / (D - Dt) <= p
    except ZeroDivisionError:
        return False


def ep_method(ep, D, C, Dt, M, pg):
    if not feasible(D, C, Dt, ep['peak']):
        return None
    n = ep['n']
    lo, hi, it = 0, n, 0
    while True:
        mid = (lo + hi) // 2
        r = ep['rho'][mid]
        R = required_rate(D, sigma_prime(ep, r), r, M, ep['peak'], C, Dt, pg)
        if R < r:
            lo = mid
        if R > r:
            hi = mid
        it += 1
        if it > 1000 or hi - lo <= 1:
            break
    k = min(hi, n - 1)
    R = (ep['E'][k] + C) / (D - Dt + ep['T'][k])
    return R, ep['E'][k] - R * ep['T'][k], it


def interpolation(ep, D, C, Dt, M, pg):
    if not feasible(D, C, Dt, ep['peak']):
        return None
    lo, hi, it = 0.0, ep['peak'], 0
    while True:
        r = (lo + hi) / 2
        s = sigma_prime(ep, r)
        R = required_rate(D, s, r, M, ep['peak'], C, Dt, pg)
        if R < r:
            hi = r
        if R > r:
            lo = r
        it += 1
        if it > 1000 or math.trunc(R) == math.trunc(r):
            break
    return R, s, it


def expected_line(result, ep_label):
    if result is None:
        return '  NO SOLUTION: The reservation is greater than the peak rate'
    R, s, it = result
    return '  R = rho = %10.2f %s = %10.0f  Iterations = %u ' % (math.ceil(R), ep_label, math.ceil(s), it)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('cli')
    parser.add_argument('vpd')
    parser.add_argument('--ctot', type=float, default=24000.0)
    parser.add_argument('--dtot', type=float, default=0.0024)
    parser.add_argument('--m', type=float, default=12000.0)
    parser.add_argument('--delays', default='0.005,0.01,0.02,0.05,0.1,0.2,0.5,1,2')
    args = parser.parse_args()
    ep = read_vpd(args.vpd)
    M = float(math.trunc(args.m))  # M is a whole number of bits
    failures = checks = 0
    with tempfile.TemporaryDirectory() as folder:
        settings = os.path.join(folder, 'TARVE.ini')
        open(settings, 'w').close()
        for D in [float(x) for x in args.delays.split(',')]:
            for method, function, label in (('ep', ep_method, 'Sigma'), ('interp', interpolation, 'b')):
                for pg in (False, True):
                    command = [args.cli, '--no-time', 'reserve', args.vpd, '--delay', repr(D), '--method', method,
                               '--settings', settings, '--ctot', repr(args.ctot), '--dtot', repr(args.dtot),
                               '--m', repr(args.m)] + (['--pg'] if pg else [])
                    out = subprocess.run(command, capture_output=True, text=True).stdout.splitlines()
                    got = out[-1] if out else '<no output>'
                    want = expected_line(function(ep, D, args.ctot, args.dtot, M, pg), label)
                    checks += 1
                    status = 'ok  ' if got == want else 'DIFF'
                    failures += got != want
                    print('%s D=%-6g %-6s %-4s %s' % (status, D, method, 'P&G' if pg else 'IETF', got.strip()))
                    if got != want:
                        print('     expected: %s' % want.strip())
    print('%d of %d results agree (%s, %d points, peak %.0f b/s)' % (checks - failures, checks, args.vpd, ep['n'],
                                                                      ep['peak']))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
