"""An independent model of the traffic aggregation tools, for the checks of bench/.

Written from the definitions alone, in IEEE doubles with the order of operations the
definitions give, so that its log lines and .wrk files can be compared byte for byte with
what tarve-cli prints and writes:

  source       Random15, the 15-bit generator (state * 214013 + 2531011, value
               (state >> 16) & 32767); one process-wide instance starts as if seeded with 1
  draws        rand_uniform, rand_exponential, sample_mean, average_downsample
  files        count_trace_lines, read_trace_samples, read_trace (unit by extension),
               read_agd (times in single precision), write_numbers_column
  printf       cformat: %s %u %d %c %f with flags, width and precision; fixed decimals round
               an exact half away from zero
  composite    static_aggregate, dynamic_aggregate, shaped_aggregate and CompositeAggregation,
               which gives the log lines of "Load List", "Traffic shape", the three aggregation
               buttons and "Generate File"
  synthetic    sinusoid_aggregate, shaped_synthetic_aggregate and SyntheticAggregation

Python only; no module outside the standard library.
"""

import math
import os
import re
import struct
from decimal import ROUND_HALF_UP, Context, Decimal
from fractions import Fraction

STEP = 0.04                 # sample step of the aggregates (25 samples per second)
MAX_AGGREGATE_LOADS = 50
U32 = 1 << 32
TWO_PI = 6.283185307179586


class ModelUndefined(Exception):
    """The inputs reach a case the definitions leave undefined (the checker avoids them)."""


class NoFlows(Exception):
    """The mean rate of the traces is 0: no number of flows offers the bandwidth. The command
    refuses with a message of its own choosing."""


# --------------------------------------------------------------------------------------------
# the 15-bit source


class Random15:
    def __init__(self, seed=1):
        self.state = seed % U32

    def seed(self, seed):
        self.state = seed % U32

    def next(self):
        self.state = (self.state * 214013 + 2531011) % U32
        return (self.state >> 16) & 32767


def rand_uniform(rng, a, b):
    r = rng.next()
    return a + ((b - a) * r) / 32767


def rand_exponential(rng, x):
    r = rng.next()
    return -x * math.log(r / 32767 + 1e-10)


def sample_mean(values, n):
    total = 0.0
    for i in range(n):
        total = total + values[i] / n
    return total


def average_downsample(values, n, k):
    groups = n // k
    out = []
    for j in range(groups):
        s = 0.0
        for i in range(j * k, j * k + k):
            s = s + values[i] / k
        out.append(s)
    return out


# --------------------------------------------------------------------------------------------
# numbers


def trunc_u32(x):
    """Integer part as an unsigned 32-bit integer; the model refuses what does not fit."""
    if not math.isfinite(x) or x <= -1.0 or x >= U32:
        raise ModelUndefined('integer part of %r does not fit 32 bits unsigned' % x)
    return int(math.trunc(x))


def trunc_int(x):
    return int(math.trunc(x))


def float32(text):
    """The single-precision number nearest to the decimal text, as scanf's %f stores it
    (ties to the even one)."""
    exact = Fraction(text)
    x = struct.unpack('<f', struct.pack('<f', float(text)))[0]
    bits = struct.unpack('<I', struct.pack('<f', x))[0]
    candidates = []
    for b in (bits - 1, bits, bits + 1):
        y = struct.unpack('<f', struct.pack('<I', b % U32))[0]
        if math.isfinite(y):
            candidates.append((abs(Fraction(y) - exact), b % 2, y))
    return min(candidates)[2]


_NUMBER = re.compile(r'[ \t\n\v\f\r]*([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)')


def leading_number(text):
    """The leading number of a line as strtod reads it; 0 for a line without one."""
    m = _NUMBER.match(text)
    return float(m.group(1)) if m else 0.0


# --------------------------------------------------------------------------------------------
# printf


_CTX = Context(prec=2000)
_SPEC = re.compile(r'%([-+ 0#]*)(\d*)(?:\.(\d*))?(l|ll|I64)?([sucdfx%])')


def _fixed(x, prec, plus=False, space=False):
    if math.isnan(x):
        text = '-nan' if math.copysign(1.0, x) < 0 else 'nan'
    elif math.isinf(x):
        text = '-inf' if x < 0 else 'inf'
    else:
        q = Decimal(x).quantize(Decimal(1).scaleb(-prec), rounding=ROUND_HALF_UP, context=_CTX)
        text = format(q, 'f')
        if math.copysign(1.0, x) < 0 and not text.startswith('-'):
            text = '-' + text
    if not text.startswith('-'):
        if plus:
            text = '+' + text
        elif space:
            text = ' ' + text
    return text


def cformat(fmt, *args):
    """printf of the system: halves of fixed-decimal conversions go away from zero."""
    out = []
    pos = 0
    arg = 0
    for m in _SPEC.finditer(fmt):
        out.append(fmt[pos:m.start()])
        pos = m.end()
        flags, width, prec, _length, conv = m.groups()
        if conv == '%':
            out.append('%')
            continue
        value = args[arg]
        arg += 1
        width = int(width) if width else 0
        if conv == 's':
            text = str(value)
            if prec is not None and prec != '':
                text = text[:int(prec)]
        elif conv == 'c':
            text = value
        elif conv == 'u':
            if not isinstance(value, int) or not 0 <= value < U32:
                raise ModelUndefined('%%u of %r' % (value,))
            text = '%d' % value
        elif conv == 'd':
            if not isinstance(value, int):
                raise ModelUndefined('%%d of %r' % (value,))
            text = '%d' % value
        elif conv == 'x':
            text = '%x' % value
        else:
            text = _fixed(float(value), int(prec) if prec not in (None, '') else 6,
                          '+' in flags, ' ' in flags)
        if len(text) < width:
            if '-' in flags:
                text = text + ' ' * (width - len(text))
            elif '0' in flags and conv in 'udfx' and math.isfinite(float(value)):
                sign = text[0] if text[0] in '+- ' else ''
                text = sign + '0' * (width - len(text)) + text[len(sign):]
            else:
                text = ' ' * (width - len(text)) + text
        out.append(text)
    out.append(fmt[pos:])
    if arg != len(args):
        raise ValueError('format %r takes %d arguments, %d given' % (fmt, arg, len(args)))
    return ''.join(out)


# --------------------------------------------------------------------------------------------
# number files


def _lines(path):
    """The lines of a text file without their line ends; None when it cannot be opened."""
    try:
        with open(path, 'rb') as f:
            data = f.read()
    except OSError:
        return None
    text = data.decode('latin-1')
    lines = text.split('\n')
    if lines and lines[-1] == '':
        lines.pop()
    return [line[:-1] if line.endswith('\r') else line for line in lines]


def count_trace_lines(path):
    lines = _lines(path)
    if lines is None:
        return 0
    return sum(1 for line in lines if not line.startswith('#'))


def read_trace_samples(path, n):
    """(success, values): up to n sample lines; the slots the file does not fill stay 0."""
    lines = _lines(path)
    if lines is None:
        return False, None
    values = []
    for line in lines:
        if len(values) >= n:
            break
        if line.startswith('#'):
            continue
        values.append(leading_number(line))
    values.extend([0.0] * (n - len(values)))
    return True, values


def bytes_to_bits(values):
    return [float(trunc_u32(v * 8)) for v in values]


def frames_to_bandwidth(values, interval):
    return [float(trunc_u32(v / interval)) for v in values]


def trace_statistics(values):
    """(peak, mean) as TraceStatistics gives them."""
    n = len(values)
    peak = 0.0
    mean = 0.0
    for v in values:
        if v > peak:
            peak = v
        mean = mean + v / n
    return peak, mean


def write_numbers_column(values):
    return ''.join(cformat('%.0f\n', v) for v in values).encode('ascii')


def extension(path):
    base = os.path.basename(path)
    return base.rsplit('.', 1)[1] if '.' in base else ''


# --------------------------------------------------------------------------------------------
# the trace list


class Load:
    def __init__(self, name, n, start, duration, exponential, samples):
        self.name = name
        self.n = n
        self.start = start
        self.duration = duration
        self.exponential = exponential
        self.samples = samples
        self.count = len(samples)
        peak, mean = trace_statistics(samples)
        self.peak = trunc_u32(peak)
        self.mean = trunc_u32(mean)


def read_aggregate_trace(path, shown, log):
    """ReadAggregateTrace: the samples in b/s, or None when nothing could be read; shown is
    the path as the log shows it."""
    n = count_trace_lines(path)
    if n == 0:
        return None
    ok, values = read_trace_samples(path, n)
    if not ok:
        return None
    log.append(cformat('  The filename is: %s ', shown))
    ext = extension(path).lower()
    if ext == 'wrb':
        values = frames_to_bandwidth(bytes_to_bits(values), STEP)
    elif ext == 'wrt':
        values = frames_to_bandwidth(values, STEP)
    return values


def read_agd(path):
    """The (name, N, duration, start, exponential) entries of an aggregate definition file,
    read as "%s %u %f %f %u" reads them, the two times in single precision."""
    with open(path, 'r', encoding='latin-1') as f:
        tokens = f.read().split()
    entries = []
    for i in range(0, len(tokens) - len(tokens) % 5, 5):
        name, n, duration, start, flag = tokens[i:i + 5]
        if not (n.isdigit() and flag.isdigit()):
            raise ModelUndefined('%s: entry %r is not "name N duration start flag"' % (path, tokens[i:i + 5]))
        entries.append((name, int(n), float32(duration), float32(start), int(flag)))
    if len(tokens) % 5:
        raise ModelUndefined('%s: a last entry that is not whole' % path)
    return entries


def agd_text(entries):
    """Lines of an aggregate definition as "Save List" writes them."""
    return ''.join(cformat('%s\t%u\t%f\t%f\t%u\n', name, n, duration, start, flag)
                   for name, n, duration, start, flag in entries)


# --------------------------------------------------------------------------------------------
# the composite aggregates


def static_aggregate(loads, rng, step=STEP):
    out = []
    for load in loads:
        for _ in range(load.n):
            if load.exponential:
                d = min(rand_exponential(rng, load.duration), load.count * step)
                s = rand_exponential(rng, load.start)
            else:
                d = load.duration
                s = load.start
            a = trunc_int(s / step)
            e = a + trunc_int(d / step)
            if a < 0:
                raise ModelUndefined('a flow that starts before 0')
            if e > len(out):
                out.extend([0.0] * (e - len(out)))
            for k in range(a, e):
                i = k - a
                # past the end of its trace a flow adds nothing
                if i < load.count:
                    out[k] = out[k] + load.samples[i]
    return out


def _sample_index(position, g):
    """The trace sample a flow sends in its slot number position, g slots per sample."""
    return position // g


def _slot_sum(active, g):
    """The slot's sum over the active flows in list order, each flow moved on by one slot;
    with the number of flows past the end of their trace, which add 0."""
    s = 0.0
    past = 0
    for flow in active:
        index = _sample_index(flow.position, g)
        if index < flow.count:
            s = s + flow.samples[index]
        else:
            past += 1
        flow.position += 1
    return s, past


class _Flow:
    __slots__ = ('samples', 'count', 'end', 'position')

    def __init__(self, samples, count, end):
        self.samples = samples
        self.count = count
        self.end = end
        self.position = 0


def _flow_aggregate(loads, mean_duration, total, step, oversampling, rng, offered_at, notes):
    """The slot walk of the dynamic and shaped aggregates; offered_at(t) is the bandwidth
    offered in the slot that starts at t."""
    traces = [load for load in loads if load.n > 0]
    count_l = len(traces)
    if count_l == 0:
        raise ModelUndefined('no trace with N > 0')
    m = 0.0
    for load in traces:
        m = m + sample_mean(load.samples, load.count)
    m = m / count_l
    if m == 0:
        raise NoFlows()
    rng.seed(0)
    active = []         # ordered by end
    t = 0.0
    next_arrival = 0.0
    g = oversampling if oversampling > 1 else 1
    w = step / g
    slots = trunc_int(total / w)
    out = []
    k = 0
    beyond = 0
    while t < total:
        offered = offered_at(t)
        if t >= next_arrival:
            nf = offered / m
            interarrival = mean_duration / nf
            j = trunc_int(rand_uniform(rng, 0, count_l - 0.00001))
            load = traces[j]
            d = rand_exponential(rng, mean_duration)
            if load.count * step <= d:
                d = (load.count - 1) * step
            flow = _Flow(load.samples, load.count, t + d)
            next_arrival = t + rand_exponential(rng, interarrival)
            i = 0
            while i < len(active) and active[i].end < flow.end:
                i += 1
            active.insert(i, flow)
        while active and active[0].end <= t:
            active.pop(0)
        s, past = _slot_sum(active, g)
        beyond += past
        if k < slots:
            out.append(s)
        k += 1
        t = t + w
    if beyond:
        notes.append('%d reads past the end of a trace taken as 0' % beyond)
    if len(out) < slots:
        raise ModelUndefined('the slot walk ended after %d of %d slots' % (len(out), slots))
    if oversampling < -1:
        return average_downsample(out, slots, -oversampling)
    return out


def dynamic_aggregate(loads, mean_duration, offered, total_seconds, rng, oversampling,
                      step=STEP, notes=None):
    return _flow_aggregate(loads, mean_duration, float(total_seconds), step, oversampling, rng,
                           lambda t: offered, notes if notes is not None else [])


def shaped_aggregate(loads, mean_duration, shape, shape_period, rng, oversampling, step=STEP,
                     notes=None):
    total = len(shape) * shape_period

    def offered_at(t):
        index = trunc_int(t / shape_period)
        if not 0 <= index < len(shape):
            raise ModelUndefined('shape period %d of %d' % (index, len(shape)))
        return shape[index]

    return _flow_aggregate(loads, mean_duration, total, step, oversampling, rng, offered_at,
                           notes if notes is not None else [])


def aggregate_results(values):
    """The "Aggregate Peak=..." line of an aggregate."""
    peak, mean = trace_statistics(values)
    peak_u, mean_u = trunc_u32(peak), trunc_u32(mean)
    if mean_u == 0:
        raise ModelUndefined('an aggregate whose mean is below 1 b/s has no ratio')
    ratio = peak_u / mean_u
    return cformat('Aggregate Peak=%u b/s  Mean=%u b/s  Ratio=%8.6f', peak_u, mean_u, ratio)


class Outcome:
    """What a run prints and writes: stdout lines, stderr messages, the .wrk bytes (None when
    no file is written) and the exit status (None for a run that shows a message and goes on
    to write its file: whether that is a failure is the command line's own choice)."""

    def __init__(self):
        self.log = []
        self.messages = []
        self.wrk = None
        self.values = None              # the aggregate the .wrk file is written from
        self.status = 0
        self.notes = []
        self.clipped = None
        self.unknown_message = False    # a message whose text the model does not know

    def message(self, text, icon):
        self.messages.append(('tarve-cli: ' if icon in ('error', 'warning') else '') + text)
        if self.status == 0:
            self.status = None

    def stderr(self):
        return ''.join(m + '\n' for m in self.messages)

    def stdout(self):
        return ''.join(line + '\n' for line in self.log)


def read_shape(path, out):
    """"Traffic shape": the shape values, or None when nothing could be read."""
    out.log.append(cformat('Reading workload period %s...', path))
    n = count_trace_lines(path)
    out.log.append(cformat('Samples %u...', n))
    ok, values = read_trace_samples(path, n)
    if not ok or n == 0:
        out.message('File error reading workload', 'error')
        out.log.append(cformat('  File error: %s', path))
        return None
    return values


def write_aggregate(values, path, out):
    """"Generate File"."""
    if not values:
        out.message('There is not aggregate to write', 'warning')
        out.status = 1
        return
    out.values = list(values)
    out.wrk = write_numbers_column(values)
    out.log.append(cformat('Writing aggregate workload %s...', path))


class CompositeAggregation:
    """The composite aggregation window driven as tarve-cli aggregate drives it."""

    def __init__(self, rng):
        self.rng = rng
        self.loads = []
        self.aggregate = []

    def load_list(self, agd, folder, out):
        """"Load List" of agd; names are resolved against folder."""
        self.loads = []
        try:
            entries = read_agd(agd)
        except OSError:
            out.log.append(cformat('Error Reading Aggregate definition %s...', agd))
            out.status = 1
            return False
        for name, n, duration, start, flag in entries:
            if len(self.loads) >= MAX_AGGREGATE_LOADS:
                out.message('Maximal number of loads exceeded', None)
                continue
            out.log.append(cformat('Reading workload %u...', len(self.loads)))
            path = os.path.join(folder, name)
            # the log shows the name as the file gives it
            samples = read_aggregate_trace(path, name, out.log)
            if samples is None:
                out.message('File error reading workload', 'error')
                out.log.append(cformat('  File error: %s', name))
                continue
            self.loads.append(Load(name, n, start, duration, flag == 1, samples))
        out.log.append(cformat('Aggregate definition %s readed...', agd))
        return True

    def log_information(self, out):
        out.log.append('')
        out.log.append('Aggregate information...')
        out.log.append('                 LoadName   Loads   Start(s) Duration(s)  Exp?')
        for load in self.loads:
            if load.n > 0:
                out.log.append(cformat('%25s %7u %10.2f  %10.2f   %c', load.name, load.n,
                                       load.start, load.duration,
                                       'E' if load.exponential else ' '))

    def finish(self, out):
        self.log_information(out)
        out.log.append(aggregate_results(self.aggregate))

    def static(self, out):
        self.aggregate = static_aggregate(self.loads, self.rng)
        self.finish(out)

    def dynamic(self, mean_duration, offered, total, oversampling, out):
        if mean_duration == 0 or offered == 0 or total == 0:
            out.message('Please, introduce parameters for dynamic aggregation', 'warning')
            out.status = 1
            return False
        try:
            self.aggregate = dynamic_aggregate(self.loads, mean_duration, offered,
                                               trunc_int(total), self.rng, oversampling,
                                               notes=out.notes)
        except NoFlows:
            out.unknown_message = True
            out.status = 1
            return False
        self.finish(out)
        return True

    def shaped(self, mean_duration, shape, shape_period, oversampling, out):
        try:
            self.aggregate = shaped_aggregate(self.loads, mean_duration, shape, shape_period,
                                              self.rng, oversampling, notes=out.notes)
        except NoFlows:
            out.unknown_message = True
            out.status = 1
            return False
        self.finish(out)
        return True


def run_aggregate(kind, agd, out_path, folder=None, mean_duration=100.0, offered=0.0, total=0.0,
                  oversampling=0, shape=None, period=0.0, rng=None):
    """tarve-cli aggregate static|dynamic|shaped: the Outcome the model expects."""
    out = Outcome()
    window = CompositeAggregation(rng if rng is not None else Random15(1))
    if folder is None:
        folder = os.path.dirname(agd)
    if not window.load_list(agd, folder, out):
        return out
    if kind == 'static':
        window.static(out)
    elif kind == 'dynamic':
        if not window.dynamic(mean_duration, offered, total, oversampling, out):
            return out
    else:
        values = read_shape(shape, out)
        if values is None:
            out.status = 1
            return out
        if not window.shaped(mean_duration, values, period, oversampling, out):
            return out
    write_aggregate(window.aggregate, out_path, out)
    return out


# --------------------------------------------------------------------------------------------
# the synthetic aggregates


def _clip(x, counter):
    if x < 0:
        counter[0] += 1
        return 0.0
    return float(trunc_u32(x))


def sinusoid_aggregate(mean, amplitude, period, phase, u0, u1, duration, traffic_period, rng):
    """(values, number of samples clipped to 0)."""
    n = trunc_int(duration / traffic_period)
    clipped = [0]
    out = []
    for i in range(n):
        v = amplitude * math.cos((TWO_PI / period) * i * traffic_period + phase) + mean
        out.append(_clip(rand_uniform(rng, u0, u1) + v, clipped))
    return out, clipped[0]


def shaped_synthetic_aggregate(shape, u0, u1, oversampling, rng):
    n = len(shape) * oversampling
    clipped = [0]
    out = []
    for i in range(n):
        out.append(_clip(rand_uniform(rng, u0, u1) + shape[i // oversampling], clipped))
    return out, clipped[0]


SYNTHETIC_MISSING = 'Please, introduce parameters for Synthetic Sinuoidal aggregation'


def run_sinusoid(mean, amplitude, period, duration, out_path, phase=0.0, u0=0.0, u1=0.0,
                 interval=0.04, rng=None):
    """tarve-cli synthetic sinusoid: the Outcome the model expects; out.clipped is the number
    of samples clipped to 0, which the log reports on a line of its own."""
    out = Outcome()
    rng = rng if rng is not None else Random15(1)
    if not (duration > 0 and interval > 0 and mean > 0):
        out.message(SYNTHETIC_MISSING, 'warning')
        out.status = 1
        return out
    out.log.append(cformat('Synthetic traffic aggregation Mean =%.0f b/s  Amplitude =%.0f b/s  '
                           'Period =%.3f s Phase = %.0f White Noise = [%.2f,%.2f] Duration = %.2f '
                           'Traffic Period = %f ', mean, amplitude, period, phase, u0, u1,
                           duration, interval))
    values, out.clipped = sinusoid_aggregate(mean, amplitude, period, phase, u0, u1, duration,
                                             interval, rng)
    out.log.append(aggregate_results(values))
    write_aggregate(values, out_path, out)
    return out


def run_shape(shape_path, period, out_path, oversampling=1, u0=0.0, u1=0.0, rng=None):
    """tarve-cli synthetic shape: the Outcome the model expects."""
    out = Outcome()
    rng = rng if rng is not None else Random15(1)
    values = read_shape(shape_path, out)
    if values is None:
        out.status = 1
        return out
    if not (len(values) > 0 and period > 0):
        out.message(SYNTHETIC_MISSING, 'warning')
        out.status = 1
        return out
    out.log.append(cformat('Synthetic shaped traffic aggregation Traffic =%s Shape Period =%f '
                           'sWhite Noise = [%.2f,%.2f] Oversampling = %u ',
                           os.path.basename(shape_path), period, u0, u1, oversampling))
    aggregate, out.clipped = shaped_synthetic_aggregate(values, u0, u1, oversampling, rng)
    out.log.append(aggregate_results(aggregate))
    write_aggregate(aggregate, out_path, out)
    return out
