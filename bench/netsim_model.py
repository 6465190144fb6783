"""An independent model of the network simulator, in plain Python 3.

It reads a network description file, builds the links, nodes and terminals, runs the event
list in integer nanoseconds with the draws of the 15-bit source, and writes the report of
each run, the output file with its REDUCED INFO table and the log lines of the command, so
that `bench/verify_netsim.py` can compare them with `tarve-cli netsim`.

Channels of kind C, V and P are modelled, with their samples written in a "(" list or read
from a "$" file; the reservation of a P channel is the trace reservation of
`bench/verify_node_tools.py` (Parekh-Gallager bound) with the burst-free fallback.
"""

import decimal
import heapq
import math
import os
import re

from check_equations import div, ietf_rate
from verify_node_tools import optimal_trace

DELIMITERS = ',() :>;{}@#\n\t\r"'
U32 = 0xFFFFFFFF


CONVERSION = re.compile(r"%([-+ 0#]*)(\d*)(?:\.(\d+))?([a-zA-Z%])")


def cfmt(fmt, *args):
    """printf formatting in which every fixed-decimal conversion rounds halves away from zero."""
    out = []
    pos = 0
    it = iter(args)
    for m in CONVERSION.finditer(fmt):
        out.append(fmt[pos:m.start()])
        pos = m.end()
        flags, width, prec, conv = m.groups()
        if conv == "%":
            out.append("%")
            continue
        value = next(it)
        if conv == "f":
            value = float(value)
            if math.isfinite(value):
                q = decimal.Decimal(value).quantize(decimal.Decimal(1).scaleb(-int(prec or 6)),
                                                     rounding=decimal.ROUND_HALF_UP)
                text = "%s" % q
                if q.is_zero() and math.copysign(1.0, value) < 0:
                    text = "-" + text.lstrip("-")
            else:
                text = "%f" % value
            out.append(("%" + flags.replace("0", "") + width + "s") % text)
        else:
            out.append(("%" + flags + width + ("." + prec if prec else "") + conv) % value)
    out.append(fmt[pos:])
    return "".join(out)


class NetError(Exception):
    def __init__(self, code):
        super().__init__(code)
        self.code = code


ERROR_TEXTS = {
    2: "%u:Token error in line %u",
    3: "%u:Sintax error in line %u",
    4: "%u:Cannot create a terminal in line %u",
    6: "%u:Link does not exist in line %u",
    7: "%u:Maximal number of link for a node exceeded in line %u",
    8: "%u:Link error in line %u",
    9: "%u:Workload definition error in line %u",
    10: "%u:The table of routes cannot be generated in line %u",
    11: "%u:Variable does not exits in line %u",
    13: "%u:Only two iterative variables can be declared. Line %u",
    14: "%u:Cannot read the workload file in line %u",
}


def c_atoi(text):
    """Leading decimal digits of a text (an optional sign first), 0 when there are none."""
    i = 0
    sign = 1
    if i < len(text) and text[i] in "+-":
        sign = -1 if text[i] == "-" else 1
        i += 1
    j = i
    while j < len(text) and text[j].isdigit():
        j += 1
    return sign * int(text[i:j]) if j > i else 0


def address_of(name):
    a = 0
    part = ""
    for ch in name + ".":
        if ch in ". ":
            a = (a * 256 + c_atoi(part)) & U32
            part = ""
        else:
            part += ch
    return a


def address_text(a):
    b = [(a >> 24) & 255, (a >> 16) & 255, (a >> 8) & 255, a & 255]
    if a >= 1 << 24:
        return "%u.%u.%u.%u" % tuple(b)
    if b[1] != 0:
        return "%u.%u.%u" % tuple(b[1:])
    if b[2] != 0:
        return "%u.%u" % tuple(b[2:])
    return "%u" % b[3]


def pattern_matches(pattern, text):
    i = 0
    while i < len(text) and i < len(pattern) and pattern[i] == text[i]:
        i += 1
    return i == len(text) or (i < len(pattern) and pattern[i] == "*")


def fmt_us(ns):
    return cfmt("%.2f", ns / 1000.0)


# ---------------------------------------------------------------- random numbers

class Source15:
    def __init__(self, seed):
        self.state = seed & U32

    def value(self):
        self.state = (self.state * 214013 + 2531011) & U32
        return (self.state >> 16) & 32767

    def ranf(self):
        return self.value() / 32767.0

    def random(self, i, n):
        return i + int((n - i + 1) * self.ranf())


# ---------------------------------------------------------------- event list

class EventList:
    """Ascending time; equal times in insertion order; a re-issued request goes to the head."""

    def __init__(self):
        self.heap = []
        self.seq = 0
        self.head_seq = 0
        self.clock = 0

    def schedule(self, delay, ev, token, dest):
        self.seq += 1
        heapq.heappush(self.heap, (self.clock + delay, self.seq, ev, token, dest))

    def schedule_head(self, ev, token, dest):
        self.head_seq -= 1
        heapq.heappush(self.heap, (self.clock, self.head_seq, ev, token, dest))

    def cause(self):
        if not self.heap:
            return None
        t, _, ev, token, dest = heapq.heappop(self.heap)
        self.clock = t
        return ev, token, dest


class Facility:
    """One server with a FIFO queue of blocked requests (all of priority 0)."""

    def __init__(self):
        self.holder = None
        self.queue = []

    def request(self, token):
        if self.holder is None:
            self.holder = token
            return 0
        self.queue.append(token)
        return 1

    def release(self, sim, token, owner):
        assert self.holder is token
        self.holder = None
        if self.queue:
            sim.events.schedule_head(0, self.queue.pop(0), owner)


class Message:
    def __init__(self, **kw):
        self.size = 0
        self.src = 0
        self.dst = 0
        self.channel = 0
        self.R = 0
        self.b = 0
        self.type = 0
        self.delay_bound = 0
        self.cls = 0
        self.created = 0
        self.last_sender = None
        self.link_arrival = 0
        self.bits_tx = 0
        self.ctot = 0.0
        self.dtot = 0.0
        self.result = 0
        self.max_size = 0
        self.entry = None
        self.__dict__.update(kw)


# ---------------------------------------------------------------- statistics

class IntervalRecord:
    def __init__(self):
        self.gen = self.sent = self.rcv = 0
        self.max = self.mean = 0.0
        self.min = 1e20
        self.bits_rcv = self.bits_sent = self.bits_gen = self.bits_allowed = 0


class ChannelStats:
    def __init__(self, channel, cls, R, b, p, r, T, D, classes, n_samples, records):
        self.channel, self.cls, self.R, self.b, self.p, self.r = channel, cls, R, b, p, r
        self.T, self.D, self.classes = T, D, classes
        self.sent = self.rcv = 0
        self.max = self.mean = self.min = 0.0
        self.start = 0
        self.last_interval = 0
        self.records = [IntervalRecord() for _ in range(n_samples + 10)] if records else None
        self.dist = [0] * classes

    def record_of(self, t):
        if self.records is None:
            return None
        idx = ((t - self.start) // 1000) // self.T
        return self.records[idx] if 0 <= idx < len(self.records) else None

    def generated(self, t, size):
        rec = self.record_of(t)
        if rec:
            rec.gen += 1
            rec.bits_gen += size

    def sent_msg(self, t, size):
        self.sent += 1
        rec = self.record_of(t)
        if rec:
            rec.sent += 1
            rec.bits_sent += size

    def received(self, d, t, size):
        self.rcv += 1
        if self.max == 0:
            self.max = d
        if self.min == 0:
            self.min = d
        self.max = max(self.max, d)
        self.min = min(self.min, d)
        self.mean = ((self.rcv - 1) * self.mean + d) / self.rcv
        if self.records is not None:
            idx = ((t - self.start) // 1000) // self.T
            self.last_interval = idx
            if idx < len(self.records):
                rec = self.records[idx]
                rec.rcv += 1
                rec.max = max(rec.max, d)
                rec.min = min(rec.min, d)
                rec.mean = ((rec.rcv - 1) * rec.mean + d) / rec.rcv
                rec.bits_rcv += size
        k = int(d / 1000 / self.D * self.classes)
        self.dist[min(k, self.classes - 1)] += 1

    def report(self, sim_info):
        out = ["Channel = %u  Pkt Snd = %u Rcv = %u Tmean = %sus Tmax = %sus Tmin = %sus\n" % (
            self.channel, self.sent, self.rcv, fmt_us(self.mean), fmt_us(self.max),
            fmt_us(self.min))]
        if self.start > 0:
            out.append("    Set-up time = %sus BW Reservation(R)= %u(b/s)\n" % (
                fmt_us(self.start), self.R))
        if self.last_interval != 0 and self.records is not None:
            out.append("                Time Interval(us) Pkt: Snd  Rcv        Tmean         Tmax"
                       "         Tmin    BitsInt.    BitGen.   BitsSnd.   BitsRcv.\n")
            base = self.start // 1000
            for i in range(self.last_interval + 1):
                lo, hi = (i * self.T + base) & U32, ((i + 1) * self.T + base) & U32
                rec = self.records[i]
                if rec.rcv:
                    out.append(cfmt("          [%10u,%10u]     %4u %4u %10.2fus %10.2fus %10.2fus  %10u"
                               " %10u %10u %10u \n",
                                   lo, hi, rec.sent, rec.rcv, rec.mean / 1000, rec.max / 1000,
                                   rec.min / 1000, rec.bits_allowed, rec.bits_gen,
                                   rec.bits_sent, rec.bits_rcv))
                else:
                    out.append("          [%10u,%10u]     %4u %4u\n" % (lo, hi, 0, 0))
        if self.rcv != 0 and "P" not in sim_info:
            out.append("    Packet delay distribution  \n")
            out.append("                    Interval (us)        Pkt           %     %Cum.\n")
            w = self.D // self.classes
            cum = 0.0
            for i, count in enumerate(self.dist):
                pct = 100.0 * count / self.rcv
                cum += pct
                out.append(cfmt("          [%10u,%10u] %10u     %7.4f   %7.4f\n",
                    w * i, w * (i + 1), count, pct, cum))
        return "".join(out)

    def summary(self):
        n = self.classes
        cols = []
        for k in ((3 * n) // 4 - 1, n // 2 - 1, n // 4 - 1, n // 8 - 1, n // 16 - 1):
            if k < 0 or self.rcv == 0:
                cols.append(0.0)
            else:
                cols.append(sum(self.dist[:k + 1]) / self.rcv * 100)
        return cfmt("%2u %10u %10u %10.2f %10.2f %10.2f %10u %9.6f %9.6f %9.6f %9.6f %9.6f", *(
            (self.channel, self.sent, self.rcv, self.mean / 1000, self.max / 1000,
             self.min / 1000, self.R) + tuple(cols)))


# ---------------------------------------------------------------- links

class Flow:
    def __init__(self, R, cls, bandwidth):
        self.R = R
        self.cls = cls
        self.packets = 0
        self.bits = 0
        self.last_arrival = 0
        self.weight = R / bandwidth
        self.level = cls - 9992 if cls >= 9999 else (min(cls, 6) if cls != 0 else 6)


class Link:
    def __init__(self, sim, number, bandwidth, delay, mtu, size_flag, load, discipline):
        self.sim = sim
        self.name = ("E%u" % number)[:15]
        self.number = number
        self.bandwidth, self.delay, self.mtu, self.size_flag = bandwidth, delay, mtu, size_flag
        self.load = load
        self.pq = discipline.upper() == "PQ"
        self.sched_load = min(load, 100)
        self.saturated = load > 100
        self.ends = []
        self.flows = {}
        self.control = []
        self.queued = 0
        self.busy = False
        self.reserved = 0
        self.pq_lists = [[] for _ in range(11)]
        self.wfq = []  # (finish, seq, message)
        self.wfq_seq = 0
        self.V = 0.0
        self.last_update = 0
        self.packets = 0
        self.bits = 0
        self.records = {}
        self.timer = object()

    def attach_end(self, obj):
        if len(self.ends) >= 2:
            return False
        self.ends.append(obj)
        return True

    def rbg(self):
        return int((self.bandwidth - self.reserved) * self.sched_load / 100) // 5

    def reserve(self, channel, R, cls):
        if self.reserved + R <= self.bandwidth:
            self.reserved += R
            if self.load != 0:
                rate = self.rbg()
                for k in range(5):
                    f = self.flows.get(9999 + k)
                    if f is not None:
                        f.R = rate
                        f.weight = rate / self.bandwidth
            self.flows[channel] = Flow(R, cls, self.bandwidth)

    def enqueue_data(self, msg, now):
        if msg.channel not in self.flows:
            self.reserve(msg.channel, msg.R, msg.cls)
        f = self.flows.get(msg.channel)
        if f is None:
            return None
        if self.pq:
            if not 1 <= f.level <= 11:
                raise ValueError("PQ level")
            self.pq_lists[f.level - 1].append(msg)
        else:
            if self.queued == 0:
                self.V = 0.0
            else:
                s = 0.0
                for ch in sorted(self.flows):
                    g = self.flows[ch]
                    if g.packets > 0:
                        s += g.weight
                if f.packets == 0:
                    s += f.weight
                if s != 0:  # nothing finite to add when the waiting weights sum to 0
                    self.V += ((now - self.last_update) / 1e9) / s
            self.last_update = now
            finish = self.V + msg.size / f.R if f.R != 0 else math.inf
            self.wfq_seq += 1
            pos = len(self.wfq)
            for i, (fin, _, _) in enumerate(self.wfq):
                if fin > finish:
                    pos = i
                    break
            self.wfq.insert(pos, (finish, self.wfq_seq, msg))
        self.queued += 1
        f.packets += 1
        f.bits += msg.size
        f.last_arrival = now
        return f.packets, f.bits

    def next_to_send(self):
        if self.control:
            m = self.control.pop(0)
        elif self.queued == 0:
            self.busy = False
            return None, 0
        else:
            if self.pq:
                m = next(lst for lst in self.pq_lists if lst).pop(0)
            else:
                m = self.wfq.pop(0)[2]
            self.queued -= 1
            f = self.flows[m.channel]
            f.packets -= 1
            f.bits -= m.size
        m.bits_tx = m.size
        return m, (m.size * 1000000000) // self.bandwidth

    def start_background(self):
        if self.load == 0:
            return
        rate = self.rbg()
        for k in range(5):
            self.flows[9999 + k] = Flow(rate, 9999 + k, self.bandwidth)
        for k in range(5):
            self.sim.schedule(3, 0, ("bg", 9999 + k), self)

    def bg_size(self):
        if self.size_flag != 0:
            return int(self.mtu * self.sched_load / 100)
        return self.mtu

    def handle(self, ev, token):
        sim = self.sim
        now = sim.now()
        if ev == 0:
            msg = token
            msg.link_arrival = now
            if msg.type in (0, 3):
                res = self.enqueue_data(msg, now)
                if res is None:
                    return
                rec = self.records.setdefault(msg.channel, [0.0, 1e20, 0.0, 0, 0, 0])
                rec[4] = max(rec[4], res[1])
                rec[5] = max(rec[5], res[0])
            elif msg.type == 1:
                msg.dtot += self.mtu / self.bandwidth
                msg.ctot += msg.max_size
            elif msg.type == 2:
                self.reserve(msg.channel, msg.result, msg.cls)
            if msg.type not in (0, 3):
                self.control.append(msg)
            if not self.busy:
                self.busy = True
                sim.schedule(2, 0, self.timer, self)
        elif ev == 1:
            msg = token
            if msg.type in (0, 3):
                d = now - msg.link_arrival
                rec = self.records.setdefault(msg.channel, [0.0, 1e20, 0.0, 0, 0, 0])
                rec[3] += 1
                rec[0] = max(rec[0], d)
                rec[1] = min(rec[1], d)
                rec[2] = ((rec[3] - 1) * rec[2] + d) / rec[3]
                self.packets += 1
                self.bits += msg.bits_tx
            if msg.type == 3:
                return
            end_a = self.ends[0]
            end_b = self.ends[1] if len(self.ends) > 1 else None
            target = end_b if msg.last_sender is end_a else end_a
            sim.schedule(0, 0, msg, target)
        elif ev == 2:
            m, tx = self.next_to_send()
            if m is not None:
                sim.schedule(1, self.delay * 1000 + tx, m, self)
                sim.schedule(2, tx, self.timer, self)
        elif ev == 3:
            number = token[1]
            f = self.flows[number]
            size = self.bg_size()
            msg = Message(size=size, channel=number, cls=number, R=f.R, type=3)
            sim.schedule(0, 0, msg, self)
            t = int(size * 1e9 / self.bandwidth)
            if not self.saturated:
                t = int(t / (f.R / self.bandwidth))
            sim.schedule(3, t, token, self)

    def report(self, clock, sim_info):
        if self.packets == 0:
            return ""
        utl = 100.0 * self.bits / (self.bandwidth * (clock / 1e9))
        out = [cfmt("Link %s   Pkt = %u   Bits = %u  Utl = %.2f\n",
            self.name, self.packets, self.bits, utl)]
        if "C" not in sim_info:
            for ch in sorted(self.records):
                mx, mn, mean, count, qbits, qpkts = self.records[ch]
                out.append(cfmt("    Channel %5u   Pkt = %6u Tmean = %8.2fus Tmax = %8.2fus Tmin = "
                           "%8.2fus MaxPktQueued = %5u MaxBitsQueued = %10u\n",
                               ch, count, mean / 1000, mx / 1000, mn / 1000, qpkts, qbits))
        return "".join(out)


# ---------------------------------------------------------------- nodes and terminals

class Node:
    def __init__(self, sim, name, address):
        self.sim = sim
        self.name = ("N[" + name + "]")[:15]
        self.address = address
        self.links = []
        self.routes = []
        self.facility = Facility()

    def route_link(self, dst):
        text = address_text(dst)
        number = 0
        for pattern, num in self.routes:
            if pattern_matches(pattern, text):
                number = num
                break
        for link in self.links:
            if link.number == number:
                return link
        return self.links[0]

    def handle(self, ev, msg):
        if ev == 0:
            if self.facility.request(msg) == 0:
                self.sim.schedule(1, 0, msg, self)
        elif ev == 1:
            self.facility.release(self.sim, msg, self)
            msg.last_sender = self
            self.sim.schedule(0, 0, msg, self.route_link(msg.dst))


class Channel:
    def __init__(self, kind, dst, number, cls, D, mn, mx, stats):
        self.kind, self.dst, self.number, self.cls, self.D = kind, dst, number, cls, D
        self.min, self.max = mn, mx
        self.stats = stats
        self.period = self.end = 0
        self.T = 0
        self.samples = []
        self.current = -1
        self.bits_in = 0
        self.pacer_started = False
        self.pacer_next = 0


class Terminal:
    def __init__(self, sim, name, address, leaky):
        self.sim = sim
        self.name = ("T[" + name + "]")[:15]
        self.address = address
        self.link = None
        self.channels = []
        self.leaky = leaky
        self.sender = Sender(self)

    def handle(self, ev, token):
        sim = self.sim
        now = sim.now()
        if ev == 2:
            ch = token
            if ch.kind == "C" or ch.stats.R != 0:
                sim.schedule(1, 0, ch, self)
                return
            st = ch.stats
            msg = Message(size=50, type=1, dst=ch.dst, channel=ch.number, src=self.address,
                          cls=ch.cls, delay_bound=ch.D, created=now, last_sender=self,
                          max_size=ch.max, entry=ch)
            msg.tdesc = (st.p, st.b, st.r, ch.min, ch.max)
            st.sent_msg(now, 50)
            sim.schedule(0, 0, msg, self.link)
        elif ev == 1:
            ch = token
            if ch.kind == "C":
                msg, delay = self.gen_constant(ch, now)
            else:
                msg, delay = self.gen_samples(ch, now)
            if msg is not None:
                ch.stats.generated(now, msg.size)
                sim.schedule(0, 0, msg, self.sender)
            if delay > 0:
                sim.schedule(1, delay, ch, self)
        elif ev == 0:
            msg = token
            if msg.type == 0:
                d = now - msg.created
                msg.entry.stats.received(float(d), now, msg.size)
            elif msg.type == 1:
                ch = msg.entry
                p, b, r, _, M = msg.tdesc
                D = msg.delay_bound / 1e6
                if ch.kind == "P":
                    R = self.trace_reservation(ch, D, msg.ctot, msg.dtot, M)
                else:
                    R = ietf_rate(D, b, p, r, msg.ctot, msg.dtot, M)
                msg.result = int(R) & U32
                msg.type = 2
                msg.dst = msg.src
                msg.last_sender = self
                sim.schedule(0, 0, msg, self.link)
            elif msg.type == 2:
                ch = msg.entry
                ch.stats.start = now
                ch.stats.R = msg.result
                sim.schedule(1, 0, ch, self)

    @staticmethod
    def trace_reservation(ch, D, ctot, dtot, M):
        """A P channel: the optimal reservation of its samples, or the burst-free rate."""
        st = ch.stats
        v = [float(x) for x in ch.samples]
        peak = max(v) if v else 0.0
        found = optimal_trace(v, ch.T / 1e6, D, peak, float(M), ctot, dtot, True)
        if found is None:
            R = div(M + ctot, D - dtot)
            if R < 0:
                R = 0.0
            st.r = int(peak) & U32
        else:
            R = found[0]
            st.r = int(R) & U32
        st.p = int(peak) & U32
        return R

    def data_message(self, ch, size, now):
        return Message(type=0, size=size, src=self.address, dst=ch.dst, channel=ch.number,
                       R=ch.stats.R, b=ch.stats.b, cls=ch.cls, created=now, last_sender=self,
                       entry=ch, max_size=ch.max)

    def gen_constant(self, ch, now):
        if now < (ch.end * 1000) & U32:
            size = self.sim.rng.random(ch.min, ch.max)
            return self.data_message(ch, size, now), (ch.period * 1000) & U32
        return None, 0

    def gen_samples(self, ch, now):
        st = ch.stats
        start = st.start
        e = (now - start) // 1000
        T, N = ch.T, len(ch.samples)
        if e >= (T * N) & U32:
            return None, 0
        idx = e // T
        if idx != ch.current:
            ch.current = idx
            ch.bits_in = 0
        rate = ch.samples[idx]
        quota = int(rate / (1e6 / T))
        if st.records is not None and idx < len(st.records):
            st.records[idx].bits_allowed = quota
        if rate == 0:
            return None, T * (idx + 1) * 1000 - (now - start)
        if quota == 0:
            # a positive rate below one bit per interval: one message of the minimum size,
            # then the channel waits for the next interval
            ch.bits_in += ch.min
            return self.data_message(ch, ch.min, now), T * (idx + 1) * 1000 - (now - start)
        if rate > st.r and ch.min < ch.max:
            size = ch.min + int((ch.max - ch.min) / (st.p - st.r) * (rate - st.r))
        else:
            size = ch.max
        if ch.bits_in + size > quota:
            size = max(ch.min, max(quota - ch.bits_in, 0))
        ch.bits_in += size
        delay = int(size / quota * 1000 * T)
        return self.data_message(ch, size, now), delay


class Sender:
    def __init__(self, terminal):
        self.terminal = terminal

    def handle(self, ev, msg):
        term = self.terminal
        sim = term.sim
        now = sim.now()
        ch = msg.entry
        if ev == 0:
            rate = ch.stats.r if term.leaky else ch.stats.p
            if not ch.pacer_started:
                ch.pacer_started = True
                ch.pacer_next = 0
            delay = 0
            if rate != 0:
                delay = ch.pacer_next - now if ch.pacer_next > now else 0
                ch.pacer_next = max(ch.pacer_next, now) + int(msg.size * 1e9 / rate)
            sim.schedule(1, delay, msg, self)
        elif ev == 1:
            ch.stats.sent_msg(now, msg.size)
            sim.schedule(0, 0, msg, term.link)


# ---------------------------------------------------------------- the network file

class Simulator:
    def __init__(self, seed):
        self.events = EventList()
        self.rng = Source15(seed)

    def now(self):
        return self.events.clock

    def schedule(self, ev, delay, token, dest):
        assert delay >= 0
        self.events.schedule(delay, ev, token, dest)


class Reader:
    def __init__(self, path, command):
        self.path = path
        self.folder = os.path.dirname(path)
        self.cmd = command  # iteration variables and the channel table of the command
        self.line = 1
        self.pushed = None
        self.variables = {}
        self.links = {}
        self.nodes = {}
        self.terminals = {}
        self.sim = None

    # tokenizer
    def open(self):
        with open(self.path, "rb") as f:
            data = f.read().decode("latin-1")
        self.text = data.replace("\r\n", "\n")
        self.pos = 0
        self.pushed = None
        self.line = 1

    def getc(self):
        if self.pos >= len(self.text):
            return None
        c = self.text[self.pos]
        self.pos += 1
        return c

    def token(self):
        if self.pushed is not None:
            t, self.pushed = self.pushed, None
            return t
        while True:
            c = self.getc()
            if c is None:
                return None
            if c in " \t\n":
                if c == "\n":
                    self.line += 1
                continue
            if c == "/":
                n = 0
                while n < 255:
                    c = self.getc()
                    n += 1
                    if c is None or c == "\n":
                        break
                self.line += 1
                continue
            break
        if c == '"':
            out = self.getc()
            if out is None:
                return None
            while True:
                c = self.getc()
                if c is None:
                    return None
                if c == '"':
                    break
                out += c
            if len(out) > 99:
                raise NetError(2)
            return out
        if c in DELIMITERS:
            return c
        out = c
        while True:
            c = self.getc()
            if c is None:
                return None
            if c in DELIMITERS:
                self.pos -= 1
                break
            out += c
        if len(out) > 99:
            raise NetError(2)
        return out

    def need(self):
        t = self.token()
        if t is None:
            raise NetError(3)
        return t

    def expect(self, c):
        if not self.need().startswith(c):
            raise NetError(3)

    def number(self):
        t = self.need()
        if t.startswith("@"):
            name = self.need()
            if name not in self.variables:
                raise NetError(11)
            return c_atoi(self.variables[name]) & U32
        return c_atoi(t) & U32

    def var_int(self, name, default=0):
        return c_atoi(self.variables[name]) if name in self.variables else default

    # statements
    def declaration(self, first):
        if first and self.cmd.iter_count == 2:
            raise NetError(13)
        name = self.need()
        self.need()
        self.need()
        t = self.need()
        values = []
        while True:
            values.append(t)
            t = self.need()
            if t == ")" or len(values) == 100:
                break
        if first:
            self.cmd.iter_names.append(name)
            self.cmd.iter_values.append(values)
            self.cmd.iter_count += 1

    def first_pass(self):
        cmd = self.cmd
        cmd.iter_count = 0
        cmd.iter_names, cmd.iter_values = [], []
        cmd.positions = [0, 0]
        self.open()
        code = 0
        try:
            while True:
                t = self.token()
                if t is None:
                    break
                if t.startswith("#"):
                    self.declaration(True)
        except NetError as e:
            code = e.code
        if cmd.iter_count == 0:
            return 12, 0
        runs = len(cmd.iter_values[0])
        if cmd.iter_count == 2:
            runs *= len(cmd.iter_values[1])
        return code, runs

    def build(self, sim):
        self.sim = sim
        self.open()
        try:
            while True:
                t = self.token()
                if t is None:
                    break
                c = t[0]
                if c == "#":
                    self.declaration(False)
                elif c == "@":
                    name = self.need()
                    self.need()
                    self.variables[name] = self.need()
                elif c == "L":
                    self.link_statement()
                elif c == "N":
                    self.node_statement()
                elif c == "T":
                    self.terminal_statement()
                else:
                    raise NetError(3)
        except NetError as e:
            return e.code
        return 0

    def link_statement(self):
        self.expect("(")
        number = self.number()
        self.expect(")")
        self.expect(",")
        self.expect("(")
        bw, delay, mtu, flag = self.number(), self.number(), self.number(), self.number()
        self.need()
        t = self.need()
        disc = "WFQ"
        if t != ")":
            disc = t[:4]
            self.expect(")")
        load = 0
        t = self.token()
        if t == ",":
            self.expect("(")
            load = self.number()
            self.expect(")")
        self.links[number] = Link(self.sim, number, bw, delay, mtu, flag, load, disc)

    def node_statement(self):
        self.expect("(")
        name = self.need()
        self.expect(")")
        self.expect(",")
        self.expect("(")
        numbers = []
        while True:
            t = self.need()
            if t == ")":
                break
            if len(numbers) == 20:
                raise NetError(7)
            numbers.append(c_atoi(t) & U32)
        node = Node(self.sim, name, address_of(name))
        for n in numbers:
            if n not in self.links:
                raise NetError(6)
            if not self.links[n].attach_end(node):
                raise NetError(8)
            node.links.append(self.links[n])
        self.nodes[node.address] = node
        t = self.token()
        if t == "{":
            while True:
                pattern = self.need()
                self.expect(":")
                num = c_atoi(self.need()) & U32
                if len(node.routes) < 20:
                    node.routes.append((pattern, num))
                if self.need() == "}":
                    break
        elif t is not None:
            self.pushed = t

    def terminal_statement(self):
        self.expect("(")
        name = self.need()
        self.expect(")")
        self.expect(",")
        self.expect("(")
        number = self.number()
        self.expect(")")
        if number not in self.links:
            raise NetError(6)
        term = Terminal(self.sim, name, address_of(name), self.var_int("LEAKYBUCKET") > 0)
        if not self.links[number].attach_end(term):
            raise NetError(8)
        term.link = self.links[number]
        self.terminals[term.address] = term
        t = self.token()
        if t != "{":
            if t is not None:
                self.pushed = t
            return
        while True:
            self.channel(term)
            if self.need() == "}":
                break

    def channel(self, term):
        dst = address_of(self.need())
        self.expect(":")
        number = self.number()
        D = self.number()
        t = self.need()
        cls = 0
        if t[0] in "AE":
            cls = {"EF1": 1, "AF1": 1, "EF2": 2, "AF2": 2, "AF3": 3, "AF4": 4}.get(t.upper(), 0)
            t = self.need()
        kind = t[0]
        sim_info = self.variables.get("SIM_INFO", "")
        classes = self.var_int("PDF_CLASSES", 10)
        if kind == "C":
            R, b, mn, mx, period, end = [self.number() for _ in range(6)]
            p = r = 0
        elif kind == "V":
            R, b, mn, mx, p, r = [self.number() for _ in range(6)]
        elif kind == "P":
            mn, mx = self.number(), self.number()
            R = b = p = r = 0
        else:
            raise NetError(3)
        samples = []
        T = 0
        if kind != "C":
            T = self.number()
            N = self.number()
            t = self.need()
            if t.startswith("$"):
                samples = self.sample_file(t, N)
                label = self.token()
                if label is not None and not label.startswith("$"):
                    self.pushed = label
            elif t == "(":
                while True:
                    t = self.need()
                    if t == ")":
                        break
                    samples.append(c_atoi(t) & U32)
            else:
                raise ValueError("a sample token that is neither a list nor a file")
            if len(samples) > N:
                raise NetError(9)
            samples += [0] * (N - len(samples))
        if mx < mn or len(term.channels) == 10 or number > 19:
            raise NetError(9)
        stats = ChannelStats(number, cls, R, b, p, r, T, D, classes, len(samples),
                             kind != "C" and "T" not in sim_info)
        ch = Channel(kind, dst, number, cls, D, mn, mx, stats)
        ch.period, ch.end, ch.T, ch.samples = period if kind == "C" else 0, \
            end if kind == "C" else 0, T, samples
        term.channels.append(ch)
        self.cmd.table[number] = stats

    def sample_file(self, token, N):
        """N lines of one rate each; "$./name" is relative to the network file's folder."""
        if len(token) > 1 and token[1] == ".":
            path = self.folder + token[2:].replace("\\", "/")
        else:
            path = token[1:]
        try:
            with open(path, "rb") as f:
                lines = f.read().decode("latin-1").replace("\r\n", "\n").split("\n")
        except OSError:
            raise NetError(14)
        if lines and lines[-1] == "":
            lines.pop()
        if len(lines) < N or any(len(x) > 79 for x in lines[:N]):
            raise NetError(14)
        return [c_atoi(x.strip()) & U32 for x in lines[:N]]

    def start_network(self):
        for addr in sorted(self.terminals):
            term = self.terminals[addr]
            for ch in term.channels:
                self.sim.schedule(2, 0, ch, term)
        for num in sorted(self.links):
            self.links[num].start_background()

    def next_iteration(self):
        cmd = self.cmd
        v0 = cmd.iter_values[0]
        if cmd.positions[0] >= len(v0):
            return None
        if cmd.iter_count == 1:
            name, val = cmd.iter_names[0], v0[cmd.positions[0]]
            self.variables[name] = val
            cmd.positions[0] += 1
            return "%s=%s" % (name, val)
        v1 = cmd.iter_values[1]
        a, b = v0[cmd.positions[0]], v1[cmd.positions[1]]
        self.variables[cmd.iter_names[0]] = a
        self.variables[cmd.iter_names[1]] = b
        cmd.positions[1] += 1
        if cmd.positions[1] >= len(v1):
            cmd.positions[1] = 0
            cmd.positions[0] += 1
        return "%s=%s, %s=%s" % (cmd.iter_names[0], a, cmd.iter_names[1], b)

    def error_text(self, code):
        return ERROR_TEXTS[code] % (code, self.line)

    def report(self, clock):
        sim_info = self.variables.get("SIM_INFO", "")
        out = [cfmt("Total simulation Time = %.3f\n\n", clock / 1000.0), "*****Vars*****\n"]
        for name in sorted(self.variables):
            out.append("@%s = %s\n" % (name, self.variables[name]))
        out.append("\n*****Channels*****\n")
        for i in range(20):
            if self.cmd.table[i] is not None:
                out.append(self.cmd.table[i].report(sim_info))
        out.append("\n*****Links*****\n")
        for num in sorted(self.links):
            out.append(self.links[num].report(clock, sim_info))
        return "".join(out)


class Command:
    def __init__(self):
        self.iter_count = 0
        self.iter_names = []
        self.iter_values = []
        self.positions = [0, 0]
        self.table = [None] * 20


def run_once(reader, sim):
    code = reader.build(sim)
    if code != 0:
        return "Network file description error: %s" % reader.error_text(code)
    reader.start_network()
    duration = reader.var_int("DURATION")
    end = duration * 1000 if duration > 0 else None
    while True:
        item = sim.events.cause()
        if item is None:
            break
        if end is not None and sim.now() >= end:
            break
        ev, token, dest = item
        dest.handle(ev, token)
    return None


REDUCED_HEAD = ("     D(us)    U  n    PktSnd.    PktRec.     Tmean.      Tmax.      Tmin.    BW.Resv"
                "        3/4        1/2        1/4       1/8      1/16")


def simulate(path, seed, workdir):
    """Runs the file as `tarve-cli netsim` does; returns (log lines, stderr lines)."""
    log, err = [], []
    cmd = Command()
    first_reader = Reader(path, cmd)
    code, runs = first_reader.first_pass()
    reduced = []
    outfile = None

    def out_path(name):
        return os.path.join(workdir, name)

    def rows(reader):
        delay, load = reader.var_int("DELAY") & U32, reader.var_int("LOAD") & U32
        for st in cmd.table:
            if st is not None:
                reduced.append("%10u %4u %s\n" % (delay, load, st.summary()))

    def reduced_info(reader, name):
        if name is None or "R" in reader.variables.get("SIM_INFO", ""):
            return
        with open(out_path(name), "a", newline="") as f:
            f.write("\n********* REDUCED INFO *************\n" + REDUCED_HEAD + "\n"
                    + "".join(reduced) + "\n")

    if code not in (0, 12):
        text = "Error reading network: %s" % first_reader.error_text(code)
        return [text], [text]
    if code == 12:
        cmd.table = [None] * 20
        reader = Reader(path, cmd)
        sim = Simulator(seed)
        failure = run_once(reader, sim)
        if failure:
            return log, [failure]
        err.append("The simulation is completed")
        log.append("Simulation is completed")
        name = reader.variables.get("FILEOUT")
        if name is not None:
            with open(out_path(name), "w", newline="") as f:
                f.write(reader.report(sim.now()) + "\n")
            log.append("%s file generated " % name)
        rows(reader)
        reduced_info(reader, name)
        return log, err
    first = True
    log.append("Number of iterations: %u" % runs)
    last_reader = None
    while True:
        cmd.table = [None] * 20
        reader = Reader(path, cmd)
        sim = Simulator(seed)
        text = reader.next_iteration()
        if text is None:
            break
        log.append("  Iteration data: %s" % text)
        failure = run_once(reader, sim)
        if failure:
            return log, err + [failure]
        name = reader.variables.get("FILEOUT")
        if name is not None:
            outfile = name
            with open(out_path(name), "w" if first else "a", newline="") as f:
                f.write(reader.report(sim.now()) + "\n")
        rows(reader)
        first = False
        last_reader = reader
    if last_reader is not None:
        reduced_info(last_reader, outfile)
    log.append("%s file generated " % outfile)
    log.append("End of Simulation")
    err.append("End of Simulation")
    return log, err
