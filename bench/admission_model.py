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
  flow tests   AdmissionTest (the table of flows in arrival order and the statistics) and the ten
               tests with their add, admit and remove hooks, TEST_SET in column order
  simulation   Random15 (the 15-bit source), EventList (integer microseconds, same-time events
               in insertion order), Simulation (one run, FlowsTest.log), simulate (the log lines
               of "Simulate" for one point, a load sweep or a hop sweep)

A rejected slack-curve flow leaves the curve exactly as it was, and a flow is admitted only when
every slack of the curve stays at or above 0 once it is added (also on an empty curve).
Python only; no module outside the standard library.
"""

import heapq
import math
import os
import struct
import sys
from decimal import ROUND_HALF_UP, Context, Decimal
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


def bisect_points(n, compare):
    """The bisection over the envelope points the searches share: compare(mid) gives (a, b);
    a < b moves the low end up to mid, a > b the high end down; it stops after 1000 steps or
    when the ends meet, and gives the high end."""
    lo, hi, it = 0, n, 0
    while True:
        mid = (lo + hi) // 2
        a, b = compare(mid)
        if a < b:
            lo = mid
        if a > b:
            hi = mid
        it += 1
        if it > 1000 or hi - lo <= 1:
            return hi


def rho_from_points(ep, sigma):
    """The rate, rounded up, whose bucket is sigma; -1 when even rate 0 needs less."""
    if sigma_prime(ep, 0.0) < sigma:
        return -1.0
    n = ep['n']
    hi = bisect_points(n, lambda mid: (sigma_prime(ep, ep['rho'][mid]), sigma))
    if hi == n:
        hi = n - 1
    return float(math.ceil(div(ep['E'][hi] - sigma, ep['T'][hi])))


def optimal_reservation_ep(ep, D, ctot, dtot, M):
    """EP method, Parekh-Gallager form: (R, sigma), or None when no rate below the peak meets D."""
    if D < dtot or div(ctot, D - dtot) > ep['peak']:
        return None
    def compare(mid):
        rho = ep['rho'][mid]
        return pg_rate(D, sigma_prime(ep, rho), ctot, dtot), rho
    hi = bisect_points(ep['n'], compare)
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
    def compare(mid):
        rho, T, E = ep['rho'][mid], ep['T'][mid], ep['E'][mid]
        return div(M + ctot + E - rho * T, rho) + dtot, D
    hi = bisect_points(ep['n'], compare)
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


# --------------------------------------------------------------------------------------------
# the tests flow by flow, as the admission-test simulation drives them

MAX_FLOWS = 2000
EDF_DEMAND_SIZE = 1000
SEGMENT_COUNT = 4          # segments a slack-curve test copies from each load


class TestParameters:
    """The link and load data shared by the tests of one run."""

    def __init__(self, C, M, mtu, flows, loads):
        self.C, self.M, self.mtu, self.flows, self.loads = C, M, mtu, flows, loads
        self.trace_sigma = 0.0
        self.trace_rho = 0.0
        self.trace_peak = 0.0      # kept from one run to the next


class FlowEntry:
    def __init__(self, flow, load, hops, mean, duration, start):
        self.flow, self.load, self.hops, self.mean = flow, load, hops, mean
        self.duration, self.start = duration, start
        self.D = 0.0
        self.sigma = self.rho = None
        self.nseg = 0
        self.reserved = 0


class AdmissionTest:
    """The table of flows in arrival order, the statistics and the calls of a run.

    A flow that finds the table full is not entered and is refused as a failure."""

    name = code = None

    def __init__(self, params):
        self.p = params
        self.failures = 0
        self.bw_area = self.mean_bw = self.current_bw = self.peak_bw = 0.0
        self.fail_ratio = 0.0
        self.table = []

    def reset(self):
        self.failures = 0
        self.bw_area = self.current_bw = self.peak_bw = 0.0
        self.table = []
        self.on_reset()

    def add_flow(self, flow, load, hops, delay, duration, start):
        if len(self.table) >= MAX_FLOWS:
            return
        entry = FlowEntry(flow, load, hops, self.p.loads[load].ep['mean'], duration, start)
        self.table.append(entry)
        self.on_add_flow(entry, self.p.loads[load], delay)

    def _position(self, flow):
        return next((i for i, e in enumerate(self.table) if e.flow == flow), None)

    def test_flow(self, flow):
        i = self._position(flow)
        ok = i is not None and self.admit(self.table[i])
        if ok:
            self.current_bw += self.table[i].mean
        else:
            self.failures += 1
            self.remove_flow(flow, False)
        return ok

    def remove_flow(self, flow, release):
        i = self._position(flow)
        if i is None:
            return False
        if release:
            self.current_bw -= self.table[i].mean
            self.on_remove_flow(self.table[i])
        del self.table[i]
        return True

    def finish(self):
        self.fail_ratio = self.failures / self.p.flows

    def update_statistics(self, now, elapsed):
        if self.current_bw > self.peak_bw:
            self.peak_bw = self.current_bw
        if elapsed > 0:
            self.bw_area += self.current_bw * elapsed
            self.mean_bw = self.bw_area / now

    def local_deadline(self, entry, D):
        """D / H - (H x M) / C."""
        p = self.p
        return D / entry.hops - float(entry.hops) * float(p.M) / float(p.C)


class CBRTest(AdmissionTest):
    def on_reset(self):
        self.total = 0

    def on_add_flow(self, entry, load, D):
        pass

    def admit(self, entry):
        r = u32(trunc(self.rate(entry)))
        if not u32(self.total + r) <= self.p.C:
            return False
        self.total = u32(self.total + r)
        entry.reserved = r
        return True

    def on_remove_flow(self, entry):
        self.total = u32(self.total - entry.reserved)


class CBRPeakTest(CBRTest):
    name, code = 'CBR(Peak)  ', 'P'

    def rate(self, entry):
        return self.p.loads[entry.load].ep['peak']


class CBRMeanTest(CBRTest):
    name, code = 'CBR(Mean)  ', 'M'

    def rate(self, entry):
        return entry.mean


class GPSTest(CBRTest):
    def on_add_flow(self, entry, load, D):
        entry.D = D

    def admit(self, entry):
        p = self.p
        ctot, dtot = hop_error_terms(entry.hops, p.M, p.mtu, p.C)
        R = trunc(self.reservation(p.loads[entry.load].ep, entry.D, ctot, dtot, float(p.M)))
        # -1 is no rate below the peak. A delay below the path's Dtot leaves the burst-free
        # fallback at 0: no rate meets it, and the workbench rejects the flow rather than
        # admit it with nothing reserved.
        if R <= 0 or not u32(self.total + R) <= p.C:
            return False
        self.total = u32(self.total + R)
        entry.reserved = u32(R)
        return True


class GPSOptimTest(GPSTest):
    name, code = 'GPS(Optim) ', 'G'

    def reservation(self, ep, D, ctot, dtot, M):
        return optimal_reservation(ep, D, ctot, dtot, M)[0]


class GPSSubOptTest(GPSTest):
    name, code = 'GPS(S.Opt) ', 'S'

    def reservation(self, ep, D, ctot, dtot, M):
        R, sigma = optimal_shaper(ep, D, ctot, dtot, M)
        self.p.trace_sigma, self.p.trace_rho, self.p.trace_peak = sigma, R, ep['peak']
        return R


class EDFExactTest(AdmissionTest):
    name, code = 'EDF(Exact) ', 'E'

    def on_reset(self):
        self.demand = DemandCurve(EDF_DEMAND_SIZE)

    def on_add_flow(self, entry, load, D):
        entry.D = self.local_deadline(entry, D)

    def admit(self, entry):
        # A local deadline made negative by the path's packet term is used as it is while its
        # sample offset stays 0; from -dt on, the long-run term would read sample n of a flow
        # that has samples 0 .. n - 1 only, and the flow is rejected.
        if len(self.p.loads[entry.load].env) < EDF_DEMAND_SIZE or trunc(entry.D / STEP) < 0:
            return False
        return self.demand.test(self.p.loads[entry.load].env, EDF_DEMAND_SIZE, entry.D, STEP,
                                self.p.C, self.p.M)

    def on_remove_flow(self, entry):
        self.demand.release(self.p.loads[entry.load].env, EDF_DEMAND_SIZE, entry.D, STEP)


class SlackTest(AdmissionTest):
    """The five tests that keep the link's spare service as a slack curve."""

    def on_reset(self):
        self.curve = SlackCurve()

    def admit(self, entry):
        if entry.sigma is None or not entry.D > 0.0:
            return False
        p = self.p
        return rc_edf_admit(self.curve, entry.sigma, entry.rho, entry.nseg, entry.D, p.C, p.M, HORIZON)

    def on_remove_flow(self, entry):
        p = self.p
        rc_edf_release(self.curve, entry.sigma, entry.rho, entry.nseg, entry.D, p.C, p.M, HORIZON)


class ShapedTest(SlackTest):
    def on_add_flow(self, entry, load, D):
        sigma, rho = load.tse
        if len(sigma) < SEGMENT_COUNT:
            return
        entry.sigma, entry.rho = list(sigma[:SEGMENT_COUNT]), list(rho[:SEGMENT_COUNT])
        ds, entry.nseg = shape_envelope(entry.rho, entry.sigma, SEGMENT_COUNT, D, self.divisor(entry))
        entry.D = (D - ds) / entry.hops


class RCEDFSTSTest(ShapedTest):
    name, code = 'RC-EDF(STS)', 'T'

    def divisor(self, entry):
        return 1000.0


class RCEDFSHSTest(ShapedTest):
    name, code = 'RC-EDF(SHS)', 'H'

    def divisor(self, entry):
        return float(entry.hops)


class EDFFixedBurstTest(SlackTest):
    name, code = 'EDF(F.Burs)', 'F'

    def on_add_flow(self, entry, load, D):
        entry.sigma, entry.rho, entry.nseg = fixed_burst_envelope(load.ep, float(self.p.M))
        entry.D = self.local_deadline(entry, D)


class EDFConcaveHullTest(SlackTest):
    name, code = 'EDF(C.Hull)', 'C'

    def on_add_flow(self, entry, load, D):
        entry.sigma, entry.rho, entry.nseg = hull_envelope(load.ep, SEGMENT_COUNT)
        entry.D = self.local_deadline(entry, D)


class RCEDFLBTest(SlackTest):
    name, code = 'RC-EDF(LB) ', 'L'

    def on_add_flow(self, entry, load, D):
        entry.D = D

    def admit(self, entry):
        p = self.p
        ctot, dtot = hop_error_terms(entry.hops, p.M, p.mtu, p.C, div(float(p.M), float(p.C)))
        R = optimal_reservation(p.loads[entry.load].ep, entry.D, ctot, dtot, float(p.M))[0]
        if not R > 0:
            return False
        entry.rho, entry.sigma, entry.nseg = [R], [0.0], 1
        entry.D = float(p.M) / R + float(p.M) / float(p.C)
        return SlackTest.admit(self, entry)


# the test set in its column order, with the names --tests gives them; the last two always run
TEST_SET = [('edf-exact', EDFExactTest), ('edf-fixed', EDFFixedBurstTest), ('edf-hull', EDFConcaveHullTest),
            ('gps', GPSOptimTest), ('gps-sh', GPSSubOptTest), ('rc-edf-sts', RCEDFSTSTest),
            ('rc-edf-shs', RCEDFSHSTest), ('rc-edf-lb', RCEDFLBTest),
            (None, CBRPeakTest), (None, CBRMeanTest)]


# --------------------------------------------------------------------------------------------
# the simulation


class Random15:
    """The system's 15-bit source."""

    def __init__(self, seed=0):
        self.state = seed % U32

    def value(self):
        self.state = (self.state * 214013 + 2531011) % U32
        return (self.state >> 16) & 32767

    def ranf(self):
        return self.value() / 32767.0

    def uniform(self, a, b):
        if a > b:
            raise ValueError('uniform Argument Error: a > b')
        return a + (b - a) * self.ranf()

    def expntl(self, x):
        u = self.ranf()
        if u == 0:
            u = 1e-10
        return -x * math.log(u)


ARRIVAL, DEPARTURE = 1, 2


class EventList:
    """Events in ascending integer time; same-time events are caused in insertion order."""

    def __init__(self):
        self._heap = []
        self._seq = 0
        self.clock = 0

    def schedule(self, event, delay, token):
        assert delay >= 0
        self._seq += 1
        heapq.heappush(self._heap, (self.clock + delay, self._seq, event, token))

    def cause(self):
        self.clock, _, event, token = heapq.heappop(self._heap)
        return event, token


def fmt_f(x, width=0, prec=6):
    """"%W.Pf" of the exact binary value with halves away from zero."""
    if not math.isfinite(x):
        return ('%*.*f' % (width, prec, x))
    q = Decimal(x).quantize(Decimal(1).scaleb(-prec), rounding=ROUND_HALF_UP, context=Context(prec=1000))
    return format(q, 'f').rjust(width)


class SimulationSettings:
    def __init__(self, load=100.0, flows=10000, delay=(0.1, 1.5), duration=100.0, hops=1,
                 hops_dist=None, tests=None, C=155000000, mtu=428, M=428):
        self.load, self.flows, self.delay, self.duration = load, flows, delay, duration
        self.hops, self.hops_dist = hops, hops_dist
        self.tests = tests            # None: every test
        self.C, self.mtu, self.M = C, mtu, M


def usable_loads(workload):
    count = 0
    for load in workload.loads:
        if load.n == 0:
            break
        count += 1
    return count


class Simulation:
    """The test set of one "Simulate" command and its runs."""

    def __init__(self, workload, settings):
        self.w = workload
        self.s = settings
        self.params = TestParameters(settings.C, settings.M, settings.mtu, settings.flows, workload.loads)
        self.tests = [cls(self.params) for key, cls in TEST_SET
                      if key is None or settings.tests is None or key in settings.tests]
        self.L = usable_loads(workload)

    def run(self, load, hops, hops_dist, trace=None):
        """One run; trace, when given, is a list that receives the text of FlowsTest.log."""
        s, p = self.s, self.params
        rng = Random15(0)
        events = EventList()
        for test in self.tests:
            test.reset()
        p.trace_sigma = p.trace_rho = 0.0
        if trace is not None:
            trace.append('Traffic trace\n\n')
            trace.append('Load  Deadline(s)   Duration(s)     StartTime(s)   Hops Sigma(bits)     Rho(b/s)'
                         '  Peak(b/s)  ' + ''.join(t.code for t in self.tests) + '\n')
            trace.append('-' * 109 + '\n')
        interarrival = s.duration / load
        events.schedule(ARRIVAL, 0, 1)
        last_flow = 1
        last_time = 0
        while last_flow < s.flows:
            kind, k = events.cause()
            last_flow = k
            t = events.clock
            elapsed = 0
            if t > last_time:
                elapsed = t - last_time
                last_time = t
            for test in self.tests:
                test.update_statistics(float(t), float(elapsed))
            if kind == ARRIVAL:
                uload = trunc(rng.uniform(0.0, self.L - 0.00001))
                delay = rng.uniform(s.delay[0], s.delay[1])
                duration = rng.expntl(s.duration)
                nxt = rng.expntl(interarrival)
                if hops_dist is not None:
                    h = trunc(rng.uniform(float(hops_dist[0]), hops_dist[1] + 0.99999))
                else:
                    h = hops
                if trace is not None:
                    trace.append('%2u  %s  %s  %s  %5u' % (uload, fmt_f(delay, 13, 6), fmt_f(duration, 12, 6),
                                                          fmt_f(t / 1000000, 15, 6), h))
                for test in self.tests:
                    test.add_flow(k, uload, h, delay, duration, t / 1000000)
                events.schedule(DEPARTURE, trunc(duration * 1000000), k)
                verdict = ''.join('.' if test.test_flow(k) else 'X' for test in self.tests)
                if trace is not None:
                    trace.append('%s %s %s  %s\n' % (fmt_f(p.trace_sigma, 12, 0), fmt_f(p.trace_rho, 12, 0),
                                                     fmt_f(p.trace_peak, 10, 0), verdict))
                events.schedule(ARRIVAL, trunc(nxt * 1000000), k + 1)
            else:
                for test in self.tests:
                    test.remove_flow(k, True)
        for test in self.tests:
            test.finish()

    # result rows

    def names_row(self, label):
        return '%12s ' % label + ''.join('%12s ' % t.name for t in self.tests)

    def rows(self, label):
        """The five result rows of the last run: failure ratio, utilisation, mean, peak, test time."""
        C = self.s.C
        head = '%12s ' % label
        return [head + ''.join(fmt_f(t.fail_ratio, 12, 6) + ' ' for t in self.tests),
                head + ''.join(fmt_f(t.mean_bw * 100 / C, 12, 5) + ' ' for t in self.tests),
                head + ''.join(fmt_f(t.mean_bw, 12, 0) + ' ' for t in self.tests),
                head + ''.join(fmt_f(t.peak_bw, 12, 0) + ' ' for t in self.tests),
                head + ''.join(fmt_f(0.0, 12, 3) + ' ' for t in self.tests)]


SWEEP_TITLES = ['***Call acceptance prob.***', '***Mean utilisation***', '***Mean Bandwidth***',
                '***Peak Bandwidth***', '***Peak Test time***']


def simulate(workload, settings, sweep=None, trace=None):
    """The log lines of "Simulate": sweep None, or ('load'|'hops', from, to, inc)."""
    s = settings
    sim = Simulation(workload, s)
    log = ['', '=' * 84,
           'Simulations of Schedulabilty  Link capacity = %u Flows = %u Delay = %s,%ss  Duration = %s'
           % (s.C, s.flows, fmt_f(s.delay[0]), fmt_f(s.delay[1]), fmt_f(s.duration))]
    if sweep is None:
        if s.hops_dist is not None:
            log.append(' Load %s Hops %u - %u ' % (fmt_f(s.load, 0, 2), s.hops_dist[0], s.hops_dist[1]))
        else:
            log.append(' Load %s Hops %u' % (fmt_f(s.load, 0, 2), s.hops))
        sim.run(s.load, s.hops, s.hops_dist, trace)
        log.append(sim.names_row(''))
        labels = ['CALL ACCEP.', 'MEAN UTIL.', 'MEAN BW.', 'PEAK BW.', 'TEST TI.']
        log += [sim.rows(label)[i] for i, label in enumerate(labels)]
    else:
        mode, first, last, inc = sweep
        if mode == 'load':
            if s.hops_dist is not None:
                log.append('->LOAD ITERATION   Hops distr. fixed %u - %u ' % s.hops_dist)
            else:
                log.append('->LOAD ITERATION   Hops fixed %u' % s.hops)
            label = 'Load'
        else:
            log.append('->HOPS ITERATION  Load fixed: %s' % fmt_f(s.load, 0, 2))
            label = 'Hops'
        log.append(SWEEP_TITLES[0])
        log.append(sim.names_row(label))
        kept = [[] for _ in range(4)]
        x = first
        while x <= last:
            if mode == 'load':
                sim.run(float(x), s.hops, s.hops_dist)
            else:
                sim.run(s.load, x, None)
            rows = sim.rows('%5u' % x)
            log.append(rows[0])
            for block, row in zip(kept, rows[1:]):
                block.append(row)
            x = u32(x + inc)
            if inc == 0:
                break
        for title, block in zip(SWEEP_TITLES[1:], kept):
            log.append(title)
            log.append(sim.names_row(label))
            log += block
    log.append('=' * 84)
    return log
