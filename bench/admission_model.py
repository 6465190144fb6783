"""An independent model of the admission tests, for the checks of bench/.

Written from the definitions of the tests, with IEEE doubles in the order of their operations,
so that its decisions can be compared with the workbench's, flow by flow or for a whole
workload:

  files        read_vpd, read_env, read_tse, read_wde, Workload (the loads with their files)
  reservation  sigma_prime, rho_from_points, optimal_reservation_ep, optimal_reservation,
               optimal_shaper_ep, optimal_shaper, hop_error_terms
  envelopes    eval_envelope, hull_envelope, fixed_burst_envelope, shape_envelope
  slack curve  SlackCurve (add, remove, minimum shift), rc_edf_admit, rc_edf_release
  demand       DemandCurve (the incremental test of one flow), edf_utilisation_condition,
               edf_demand_condition, edf_exact_schedulable, edf_envelope_schedulable
  evaluation   EVALUATORS: one function per button of "Evaluate Tests", giving its log lines

A rejected slack-curve flow leaves the curve exactly as it was, and a flow is admitted only when
every slack of the curve stays at or above 0 once it is added (also on an empty curve).
Python only; no module outside the standard library.
"""

import math
import os
import struct
import sys
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_equations import div, pg_rate  # noqa: E402

MAX_POINTS = 1000
MAX_LOADS = 20
STEP = 0.04                # sample step of the envelope samples
HORIZON = 1600.0           # common last breakpoint of every slack-curve flow
U32 = 1 << 32
DEFAULT_N = 1              # the workload window's "Nº" and "Delay (s)" fields at first
DEFAULT_DELAY = 0.2


def u32(x):
    """Unsigned 32-bit wrap of an integer."""
    return int(x) % U32


def trunc(x):
    return int(math.trunc(x))


# --------------------------------------------------------------------------------------------
# files


def read_vpd(path):
    """The 20032-byte envelope points record; all 1000 slots of each array are kept."""
    with open(path, 'rb') as f:
        data = f.read()
    if len(data) != 20032:
        raise ValueError('%s: not an envelope points record (%d bytes)' % (path, len(data)))
    intervals = struct.unpack_from('<1000I', data, 0)
    rho = struct.unpack_from('<1000d', data, 4000)
    e = struct.unpack_from('<1000d', data, 12000)
    n, _pad, interval, peak, mean = struct.unpack_from('<IIddd', data, 20000)
    if n > MAX_POINTS:
        raise ValueError('%s: %u points' % (path, n))
    return dict(n=n, intervals=intervals, T=[float(i) * interval for i in intervals], rho=rho, E=e,
                interval=interval, peak=peak, mean=mean)


def _data_lines(path):
    with open(path, 'r', errors='replace') as f:
        return [line for line in f if not line.startswith('#')]


def _leading_number(text):
    """The number at the start of text, as atof reads it (0 when there is none)."""
    text = text.lstrip()
    best = 0.0
    for end in range(len(text), 0, -1):
        try:
            best = float(text[:end])
            break
        except ValueError:
            continue
    return best


def read_env(path):
    """Empirical envelope samples in bits, one per line; None when the file is missing or empty."""
    try:
        lines = _data_lines(path)
    except OSError:
        return None
    if not lines:
        return None
    return [_leading_number(line) for line in lines]


def read_tse(path):
    """Segments (sigma list, rho list), one "sigma rho" pair per line; None when missing or empty."""
    try:
        lines = _data_lines(path)
    except OSError:
        return None
    if not lines:
        return None
    sigma, rho = [], []
    for line in lines:
        fields = line.split()
        sigma.append(float(fields[0]))
        rho.append(float(fields[1]) if len(fields) > 1 else 0.0)
    return sigma, rho


def float32(text):
    """The single-precision number nearest to the decimal text (as "%f" reads it), as a double."""
    exact = Fraction(text)
    x = struct.unpack('<f', struct.pack('<f', float(text)))[0]
    bits = struct.unpack('<I', struct.pack('<f', x))[0]
    best = x
    for b in (bits - 1, bits + 1):
        y = struct.unpack('<f', struct.pack('<I', b % U32))[0]
        if math.isfinite(y):
            dy, db = abs(Fraction(y) - exact), abs(Fraction(best) - exact)
            if dy < db or (dy == db and b % 2 == 0):
                best = y
    return best


def read_wde(path):
    """(name, N, delay) per line of a workload definition; the delay in single precision."""
    loads = []
    with open(path, 'r') as f:
        for line in f:
            fields = line.split()
            if len(fields) != 3:
                raise ValueError('%s: line %r is not "name N delay"' % (path, line))
            loads.append((fields[0], int(fields[1]), float32(fields[2])))
    return loads


class Load:
    def __init__(self, name, n, delay, ep, env, tse):
        self.name = name
        self.n = n
        self.delay = delay
        self.ep = ep
        self.env = env
        self.tse = tse
        self.peak = u32(trunc(ep['peak']))
        self.mean = u32(trunc(ep['mean']))
        self.r = 0
        self.b = 0


class Workload:
    """The loads of a .wde file with their files, and the log lines "Load List" writes."""

    def __init__(self, wde):
        self.path = wde
        self.loads = []
        self.log = []
        folder = os.path.dirname(wde)
        for name, n, delay in read_wde(wde):
            index = len(self.loads)
            base = os.path.join(folder, name)
            vpd = base + '.VPD' if '.' not in name else base
            self.log.append('Reading Envelope Points %u...' % index)
            ep = read_vpd(vpd)
            self.log.append('  The filename is: %s ' % vpd)
            stem = os.path.join(folder, name.rsplit('.', 1)[0] if '.' in name else name)
            self.log.append('Reading Empirical Envelope %u...' % index)
            env = read_env(stem + '.env')
            self.log.append('  The filename is: %s ' % (stem + '.env'))
            self.log.append('Reading Segments envelope file %u...' % index)
            tse = read_tse(stem + '.tse')
            self.log.append('  The filename is: %s ' % (stem + '.tse'))
            if env is None or tse is None:
                raise ValueError('%s: the load %s lacks its .env or .tse file' % (wde, name))
            # a line's N of 0 or delay of 0 takes the window's defaults
            self.loads.append(Load(os.path.basename(stem), n if n != 0 else DEFAULT_N,
                                   delay if delay > 0 else DEFAULT_DELAY, ep, env, tse))
        self.log.append('Workload definition %s readed...' % wde)


# --------------------------------------------------------------------------------------------
# sigma(rho), reservations, hop terms


def sigma_prime(ep, rho):
    """E_i - T_i rho at the first point whose rate is not above rho."""
    i = 0
    while not ep['rho'][i] <= rho:
        i += 1
    return ep['E'][i] - ep['T'][i] * rho


def rho_from_points(ep, sigma):
    """The rate, rounded up, whose bucket is sigma; -1 when even rate 0 needs less."""
    if sigma_prime(ep, 0.0) < sigma:
        return -1.0
    n = ep['n']
    lo, hi, it = 0, n, 0
    while True:
        mid = (lo + hi) // 2
        s = sigma_prime(ep, ep['rho'][mid])
        if s < sigma:
            lo = mid
        if s > sigma:
            hi = mid
        it += 1
        if it > 1000 or hi - lo <= 1:
            break
    if hi == n:
        hi = n - 1
    return float(math.ceil(div(ep['E'][hi] - sigma, ep['T'][hi])))


def optimal_reservation_ep(ep, D, ctot, dtot, M):
    """EP method, Parekh-Gallager form: (R, sigma), or None when no rate below the peak meets D."""
    if D < dtot or div(ctot, D - dtot) > ep['peak']:
        return None
    n = ep['n']
    lo, hi, it = 0, n, 0
    while True:
        mid = (lo + hi) // 2
        rho = ep['rho'][mid]
        R = pg_rate(D, sigma_prime(ep, rho), ctot, dtot)
        if R < rho:
            lo = mid
        if R > rho:
            hi = mid
        it += 1
        if it > 1000 or hi - lo <= 1:
            break
    T, E = ep['T'][hi], ep['E'][hi]
    R = div(E + ctot, D - dtot + T)
    return R, E - R * T


def burst_free_rate(D, ctot, dtot, M):
    R = div(M + ctot, D - dtot)
    return 0.0 if R < 0 else R


def optimal_reservation(ep, D, ctot, dtot, M):
    """The EP method with the burst-free fallback when it fails or its bucket is below M."""
    x = optimal_reservation_ep(ep, D, ctot, dtot, M)
    if x is not None and x[1] >= M:
        return x
    return burst_free_rate(D, ctot, dtot, M), 0.0


def optimal_shaper_ep(ep, D, ctot, dtot, M):
    """Optimal shaper reservation (network bucket 0): (R, sigma_s), or None."""
    if D < dtot or div(M + ctot, ep['peak']) + dtot > D:
        return None
    n = ep['n']
    lo, hi, it = 0, n, 0
    while True:
        mid = (lo + hi) // 2
        rho, T, E = ep['rho'][mid], ep['T'][mid], ep['E'][mid]
        d_mid = div(M + ctot + E - rho * T, rho) + dtot
        if d_mid < D:
            lo = mid
        if d_mid > D:
            hi = mid
        it += 1
        if it > 1000 or hi - lo <= 1:
            break
    T, E = ep['T'][hi], ep['E'][hi]
    R = div(E + ctot + M, D - dtot + T)
    return R, E - R * T


def optimal_shaper(ep, D, ctot, dtot, M):
    x = optimal_shaper_ep(ep, D, ctot, dtot, M)
    if x is not None and x[1] >= M:
        return x
    return burst_free_rate(D, ctot, dtot, M), 0.0


def hop_error_terms(hops, M, mtu, C, per_hop_delay=None):
    """Ctot and Dtot of `hops` equal hops; per hop Ctot += M, Dtot += MTU / C (or the given term)."""
    step = div(float(mtu), float(C)) if per_hop_delay is None else per_hop_delay
    ctot = dtot = 0.0
    for _ in range(hops):
        dtot = dtot + step
        ctot = ctot + float(M)
    return ctot, dtot


# --------------------------------------------------------------------------------------------
# piecewise linear envelopes


def eval_envelope(rho, sigma, n, t):
    value = rho[0] * t + sigma[0]
    for i in range(1, n):
        v = rho[i] * t + sigma[i]
        if not v > value:
            value = v
    return value


def hull_envelope(ep, count):
    """The first count tangents of the envelope points (count n becomes n - 1)."""
    if count == ep['n']:
        count = ep['n'] - 1
    rho = [ep['rho'][i] for i in range(count)]
    sigma = [ep['E'][i] - ep['rho'][i] * float(ep['intervals'][i]) * ep['interval'] for i in range(count)]
    return sigma, rho, count


def fixed_burst_envelope(ep, x):
    """Peak rate from 0, then the rate that holds a burst of 1000 x bits."""
    sigma1 = 1000.0 * x
    return [0.0, sigma1], [ep['peak'], rho_from_points(ep, sigma1)], 2


def shape_envelope(rho, sigma, n, D, divisor):
    """Reshapes (rho, sigma) in place for a shaper that spends (1 - 1/divisor) D; (ds, new n)."""
    assert D > 0.0, 'ppdDelay > 0.0'
    ds = (1.0 - 1.0 / divisor) * D
    last = div(sigma[n - 1], rho[n - 1])
    if last <= ds:
        rho[0] = rho[n - 1]
        sigma[0] = 0.0
        return last, 1
    if ds == 0:
        return 0.0, n
    x = [0.0] + [div(sigma[k] - sigma[k - 1], rho[k - 1] - rho[k]) for k in range(1, n)]
    j = 0
    while j < n - 1 and not eval_envelope(rho, sigma, n, x[j]) - (x[j] + ds) * rho[j] >= 0:
        j += 1
    r0 = float(math.ceil(div(eval_envelope(rho, sigma, n, x[j]), x[j] + ds)))
    rho[0] = r0
    sigma[0] = 0.0
    k = j
    while k < n and math.floor(rho[k]) == r0:
        k += 1
    for i in range(k, n):
        sigma[i - k + 1] = float(math.ceil(sigma[i] - ds * rho[i]))
        rho[i - k + 1] = rho[i]
    return ds, n - k + 1


# --------------------------------------------------------------------------------------------
# slack curve


def breakpoints(sigma, rho, n, horizon):
    """x_0 .. x_n of the envelope, extending sigma and rho (copies) to n + 1 entries."""
    sigma = list(sigma[:n]) + [sigma[n - 1]]
    rho = list(rho[:n]) + [rho[n - 1]]
    x = [div(-sigma[0], rho[0])]
    for k in range(1, n):
        x.append(div(sigma[k] - sigma[k - 1], rho[k - 1] - rho[k]))
    x.append(horizon)
    return sigma, rho, x


class SlackCurve:
    """Points [time, slack, refs] in strictly ascending time."""

    def __init__(self):
        self.points = []

    def copy(self):
        other = SlackCurve()
        other.points = [list(p) for p in self.points]
        return other

    def insert(self, t, value):
        """True when a point at t already existed (it gains a reference)."""
        lo, hi = 0, len(self.points)
        while lo < hi:
            mid = (lo + hi) // 2
            if self.points[mid][0] < t:
                lo = mid + 1
            else:
                hi = mid
        if lo < len(self.points) and self.points[lo][0] == t:
            self.points[lo][2] += 1
            return True
        self.points.insert(lo, [t, value, 1])
        return False

    def add_flow(self, sigma, rho, n, D, horizon, C):
        """Subtracts the envelope delayed by D; True when every slack stays at or above 0."""
        s = [sigma[k] - rho[k] * D for k in range(n)]
        s, r, x = breakpoints(s, rho, n, horizon)
        C = float(C)
        if not self.points:
            for k in range(n + 1):
                self.insert(x[k], C * x[k] - eval_envelope(r, s, n, x[k]))
            return True
        t_first, t_last = self.points[0][0], self.points[-1][0]
        for k in range(n + 1):
            self.insert(x[k], -1.0)
        ok = True
        pts = self.points
        t_prev, s_prev = pts[0][0], pts[0][1]
        for i, p in enumerate(pts):
            e = eval_envelope(r, s, n, p[0])
            if p[1] == -1.0:
                if p[0] < t_first or p[0] > t_last:
                    p[1] = C * p[0] - e
                else:
                    q = next(q for q in pts[i + 1:] if q[1] != -1.0)
                    p[1] = s_prev + div((p[0] - t_prev) * (q[1] - s_prev), q[0] - t_prev) - e
            else:
                t_prev, s_prev = p[0], p[1]
                if x[0] <= p[0] <= x[n]:
                    p[1] -= e
            if p[1] < 0:
                ok = False
        return ok

    def remove_flow(self, sigma, rho, n, D, horizon):
        s = [sigma[k] - rho[k] * D for k in range(n)]
        s, r, x = breakpoints(s, rho, n, horizon)
        k = 0
        i = 0
        while i < len(self.points):
            p = self.points[i]
            if x[0] <= p[0] <= x[n]:
                p[1] += eval_envelope(r, s, n, p[0])
            last = False
            if k <= n and p[0] == x[k]:
                last = k == n
                k += 1
                p[2] -= 1
                if p[2] == 0:
                    del self.points[i]
                    i -= 1
            i += 1
            if last:
                break

    def min_shift(self, sigma, rho, n, horizon):
        """The smallest delay that puts the envelope under the curve at every breakpoint."""
        s, r, x = breakpoints(sigma, rho, n, horizon)
        f = [r[k] * x[k] + s[k] for k in range(n + 1)]
        e1 = 0.0
        for tp, sp, _ in self.points:
            for k in range(n):
                if f[k] <= sp < f[k + 1]:
                    tau = x[k] + div((sp - f[k]) * (x[k + 1] - x[k]), f[k + 1] - f[k])
                    if tp - tau > e1:
                        e1 = tp - tau
        e2 = 0.0
        pts = self.points
        for k in range(n + 1):
            for a, b in zip(pts, pts[1:]):
                if a[1] <= f[k] < b[1]:
                    tau = a[0] + div((f[k] - a[1]) * (b[0] - a[0]), b[1] - a[1])
                    if tau - x[k] > e2:
                        e2 = tau - x[k]
        return max(e1, e2)


def _scheduler_deadline(delay, C, M):
    D = delay
    if M > 0:
        D -= div(float(M), float(C))
    return D


def rc_edf_admit(curve, sigma, rho, n, delay, C, M, horizon=HORIZON):
    """The decision for one flow; on admission the flow is added to the curve, else it is untouched.

    A non-positive adjusted deadline is a rejection."""
    D = _scheduler_deadline(delay, C, M)
    if not D > 0.0:
        return False
    if curve.points and not curve.min_shift(sigma, rho, n, horizon) <= D:
        return False
    trial = curve.copy()
    trial.add_flow(sigma, rho, n, D, horizon, C)
    if any(p[1] < 0 for p in trial.points):
        return False
    curve.points = trial.points
    return True


def rc_edf_release(curve, sigma, rho, n, delay, C, M, horizon=HORIZON):
    curve.remove_flow(sigma, rho, n, _scheduler_deadline(delay, C, M), horizon)


# --------------------------------------------------------------------------------------------
# demand-curve conditions; flows come as (value, multiplicity) groups of identical flows in
# order, and every flow is still added one by one


def _offset(D, dt):
    k0 = trunc(D / dt)
    f = (D - k0 * dt) / dt
    if f == 0:
        f = 1.0
    return k0, f


class DemandCurve:
    """Accumulated demand of the admitted flows at t x dt, t = 0 .. size - 1, and in the long run."""

    def __init__(self, size=1000):
        self.demand = [0.0] * size
        self.total = 0.0

    def _terms(self, E, n, D, dt):
        k0, f = _offset(D, dt)
        for t in range(1, len(self.demand)):
            k = t - k0
            if k < 1:
                continue
            k = min(k, n - 1)
            yield t, f * E[k] + (1 - f) * E[k - 1]

    def admit(self, E, n, D, dt, C, M):
        """Adds the flow; True when no instant and not the long run exceed the link."""
        ok = True
        cdt = float(C) * dt
        for t, v in self._terms(E, n, D, dt):
            self.demand[t] += v
            if cdt * t < self.demand[t] + M:
                ok = False
        self.total += E[n - 1 - trunc(D / dt)]
        return ok and self.total / (cdt * len(self.demand)) <= 1

    def release(self, E, n, D, dt):
        for t, v in self._terms(E, n, D, dt):
            self.demand[t] -= v
        self.total -= E[n - 1 - trunc(D / dt)]

    def test(self, E, n, D, dt, C, M):
        """The decision of one flow; a rejected flow is taken out again."""
        if self.admit(E, n, D, dt, C, M):
            return True
        self.release(E, n, D, dt)
        return False


def edf_utilisation_condition(groups, dt, C):
    """groups: [(samples E, deadline D, count)]."""
    if not groups:
        return True
    N = max(len(E) for E, _, _ in groups)
    total = 0.0
    for E, D, count in groups:
        v = E[len(E) - 1 - trunc(D / dt)]
        for _ in range(count):
            total += v
    return total / (float(C) * dt * N) <= 1


def edf_demand_condition(groups, dt, C, M):
    if not groups:
        return True
    N = max(len(E) for E, _, _ in groups)
    prepared = []
    for E, D, count in groups:
        k0, f = _offset(D, dt)
        prepared.append((E, len(E), k0, f, 1.0 - f, count))
    cdt = float(C) * dt
    for t in range(1, N):
        total = 0.0
        for E, n, k0, f, g, count in prepared:
            k = t - k0
            if k < 1:
                continue
            if k > n - 1:
                k = n - 1
            v = f * E[k] + g * E[k - 1]
            for _ in range(count):
                total += v
        if cdt * t < total + M:
            return False
    return True


def edf_exact_schedulable(groups, dt, C, M):
    return edf_utilisation_condition(groups, dt, C) and edf_demand_condition(groups, dt, C, M)


def edf_envelope_schedulable(groups, dt, C, M, horizon=HORIZON):
    """groups: [(sigma, rho, n, deadline D, count)]."""
    steps = trunc(horizon / dt)
    total = 0.0
    for sigma, rho, n, D, count in groups:
        v = eval_envelope(rho, sigma, n, horizon)
        for _ in range(count):
            total += v
    if total / (float(C) * horizon) > 1:
        return False
    cdt = float(C) * dt
    for t in range(1, steps):
        x = t * dt
        total = 0.0
        for sigma, rho, n, D, count in groups:
            if x - D > 0:
                v = eval_envelope(rho, sigma, n, x - D)
                for _ in range(count):
                    total += v
        if total + M > cdt * t:
            return False
    return True


# --------------------------------------------------------------------------------------------
# the evaluation of a whole workload ("Evaluate Tests")


class Fields:
    def __init__(self, bw=155000000, mtu=428, m=428, hops=1, segments=4):
        self.C, self.mtu, self.M, self.H, self.segments = bw, mtu, m, hops, segments


class Evaluation:
    """Log lines (stdout) and message texts (stderr) of the buttons pressed on one workload."""

    def __init__(self, workload, fields):
        self.w = workload
        self.f = fields
        self.log = []
        self.messages = []

    def _no_reservation(self, j):
        text = 'Reservation is greatest than peak rate for load %u.\n There is no optimal bandwidth ' % (j + 1)
        self.log.extend(text.split('\n'))
        self.messages.append(text)

    def hop_terms(self):
        f = self.f
        if f.M == 0 or f.C == 0 or f.mtu == 0:
            self.messages.append('Please, introduce network parameters')
            return None
        return hop_error_terms(f.H, f.M, f.mtu, f.C)

    def load_reservations(self, ctot, dtot):
        """Fills r and b of every load; False at the first load without a reservation."""
        for j, load in enumerate(self.w.loads):
            r = b = 0
            if load.n > 0:
                x = optimal_reservation_ep(load.ep, load.delay, ctot, dtot, float(self.f.M))
                if x is None:
                    self._no_reservation(j)
                    return False
                r, b = trunc(x[0]), trunc(x[1])
            load.r, load.b = u32(r), u32(b)
        return True

    def reservations(self):
        terms = self.hop_terms()
        return terms is not None and self.load_reservations(*terms)

    def table(self):
        self.log.append('      Traffic name  |  N | sigma(bits)|  rho=R(bps)|   Peak(bps)')
        self.log.append('--------------------|----|------------|------------|------------')
        for load in self.w.loads:
            if load.n > 0:
                self.log.append('%20s %4u %12u %12u %12u ' % (load.name, load.n, load.b, load.r, load.peak))

    def verdict(self, ok):
        self.log.append('Test %s' % ('OK' if ok else 'FAIL'))
        return ok

    def flows(self):
        return [load for load in self.w.loads if load.n > 0]

    # the buttons

    def gps(self):
        self.log.append('WFQ Schedulability Test...')
        ok = False
        terms = self.hop_terms()
        if terms is not None and self.load_reservations(*terms):
            total = 0
            for load in self.w.loads:
                total = u32(total + load.r * load.n)
            ok = total < self.f.C
        self.table()
        return self.verdict(ok)

    def gps_sh(self):
        self.log.append('WFQ(SH) Schedulability Test...')
        ok = False
        terms = self.hop_terms()
        if terms is not None:
            ok = True
            total = 0
            for j, load in enumerate(self.w.loads):
                if load.n == 0:
                    continue
                x = optimal_shaper_ep(load.ep, load.delay, terms[0], terms[1], float(self.f.M))
                if x is None:
                    self._no_reservation(j)
                    ok = False
                    break
                total = u32(total + load.n * trunc(x[0]))
            ok = ok and total < self.f.C
        self.table()
        return self.verdict(ok)

    def edf_exact(self):
        f = self.f
        self.log.append('EDF Schedulability Test...')
        groups = [(load.env, load.delay / f.H, load.n) for load in self.flows()]
        ok = edf_exact_schedulable(groups, STEP, f.C, f.M)
        self.log.append('Number of nodes %u' % f.H)
        self.log.append('      Traffic name  |  N |   Peak(bps)')
        self.log.append('--------------------|----|------------')
        for load in self.flows():
            self.log.append('%20s %4u %12u ' % (load.name, load.n, load.peak))
        return self.verdict(ok)

    def _envelope_test(self, header, envelope):
        f = self.f
        self.log.append(header)
        have = self.reservations()
        groups = []
        for load in self.flows():
            sigma, rho, n = envelope(load)
            groups.append((sigma, rho, n, load.delay / f.H, load.n))
        return have, edf_envelope_schedulable(groups, STEP, f.C, f.M)

    def rc_edf_lb(self):
        have, ok = self._envelope_test(
            'EDF LB Schedulability Test...',
            lambda load: ([0.0, float(load.b)], [float(load.peak), float(load.r)], 2))
        self.table()
        return self.verdict(have and ok)

    def edf_fixed(self):
        _, ok = self._envelope_test('EDF(Fixed Burst)Schedulability Test   ...',
                                    lambda load: fixed_burst_envelope(load.ep, float(self.f.M)))
        self.table()
        return self.verdict(ok)

    def _slack_test(self, header, envelope, M):
        f = self.f
        self.log.append(header)
        self.reservations()
        curve = SlackCurve()
        ok = True
        for load in self.flows():
            sigma, rho, n, D = envelope(load)
            for _ in range(load.n):
                if not rc_edf_admit(curve, sigma, rho, n, D, f.C, M):
                    ok = False
                    break
            if not ok:
                break
        self.table()
        return self.verdict(ok)

    def _shaped(self, divisor):
        def envelope(load):
            sigma, rho = list(load.tse[0]), list(load.tse[1])
            ds, n = shape_envelope(rho, sigma, len(rho), load.delay, divisor)
            return sigma, rho, n, (load.delay - ds) / self.f.H
        return envelope

    def rc_edf_sts(self):
        return self._slack_test('RCEDF(STS)Schedulability Test...', self._shaped(1000.0), 0)

    def rc_edf_shs(self):
        return self._slack_test('RCEDF(SHS)Schedulability Test...', self._shaped(float(self.f.H)), 0)

    def edf_hull(self):
        def envelope(load):
            sigma, rho, n = hull_envelope(load.ep, self.f.segments)
            return sigma, rho, n, load.delay / self.f.H
        return self._slack_test('EDF(Concave Hull)Schedulability Test   Segments = %u...' % self.f.segments,
                                envelope, self.f.M)

    def run(self, test):
        for name in (ALL if test == 'all' else [test]):
            getattr(self, name.replace('-', '_'))()
        return self.log


ALL = ['gps', 'gps-sh', 'edf-exact', 'rc-edf-lb', 'rc-edf-shs', 'rc-edf-sts', 'edf-hull', 'edf-fixed']
EVALUATORS = ALL + ['all']
