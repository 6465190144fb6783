#!/usr/bin/python3
"""An independent check of the envelope points of a trace.

Loads a trace as the workbench does (frame bits / interval, integer part; bytes x 8 first
for --bytes), computes the empirical envelope by its definition on whole arrays
(A += w[(s+k) mod N] for k = 1, 2, ..., E(k) = max(0, max A)), builds the upper concave hull
and writes the 20032-byte .vpd image, then compares it byte for byte with the .vpd that
tarve-cli writes ("tarve-cli envelope points TRACE --out BASE" writes BASE + "vpd"), or with
a .vpd given with --vpd.

  verify_envelope.py TRACE [--bytes | --bandwidth] [--fps 25] [--cli PATH | --vpd FILE]

Exit status 0 when the images are identical, 1 when they differ, 2 when no comparison
could be made. Needs numpy (Debian: python3-numpy) for traces beyond a few thousand samples.
"""
import argparse
import math
import os
import re
import struct
import subprocess
import sys
import tempfile

try:
    import numpy
except ImportError:  # plain Python: fine for short traces only
    numpy = None

MAX_POINTS = 1000
VPD_SIZE = 20032
TOLERANCE = 1e-7
NUMBER = re.compile(r"[ \t\n\v\f\r]*([+-]?(?:(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?|inf(?:inity)?|nan))", re.I)


def leading_number(line):
    match = NUMBER.match(line)
    return float(match.group(1)) if match else 0.0


def trunc_u32(value):
    if math.isnan(value):
        return 0.0
    value = math.trunc(value) if math.isfinite(value) else value
    return float(min(max(value, 0), 4294967295))


def load(path, fps, as_bytes, as_bandwidth):
    with open(path, "rb") as handle:
        lines = handle.read().decode("latin-1").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    values = [leading_number(line.rstrip("\r")) for line in lines if not line.startswith("#")]
    interval = 1.0 / fps
    if as_bytes:
        values = [trunc_u32(v * 8.0) for v in values]
    if not as_bandwidth:
        values = [trunc_u32(v / interval) for v in values]
    values = [v if math.isfinite(v) else 0.0 for v in values]
    return values, interval


def statistics(values):
    peak, mean, n = 0.0, 0.0, float(len(values))
    for v in values:
        if v > peak:
            peak = v
        mean += v / n
    return peak, mean


def empirical_envelope(values, interval):
    n = len(values)
    envelope = [0.0] * n
    if numpy is not None:
        w = numpy.array(values, dtype=numpy.float64) * interval
        w2 = numpy.concatenate([w, w])
        a = numpy.zeros(n, dtype=numpy.float64)
        for k in range(1, n):
            a += w2[k:k + n]
            m = float(a.max())
            envelope[k] = m if m > 0.0 else 0.0
    else:
        w = [v * interval for v in values]
        a = [0.0] * n
        for k in range(1, n):
            m = 0.0
            for s in range(n):
                a[s] = a[s] + w[(s + k) % n]
                if a[s] > m:
                    m = a[s]
            envelope[k] = m
    return envelope


def hull(envelope, n, interval):
    windows, values, rates = [0, 1], [envelope[0], envelope[1]], [(envelope[1] - envelope[0]) / interval]
    for k in range(2, n):
        h = (envelope[k] - values[-1]) / ((k - windows[-1]) * interval)
        while len(windows) > 2 and h >= rates[len(windows) - 2] + TOLERANCE:
            windows.pop()
            values.pop()
            rates.pop()
            h = (envelope[k] - values[-1]) / ((k - windows[-1]) * interval)
        if h <= rates[len(windows) - 2] - TOLERANCE:
            windows.append(k)
            values.append(envelope[k])
            rates.append(h)
    # rates[j] is the slope from point j to point j+1; the closing point spans the trace.
    rates = rates[:len(windows) - 1] + [0.0]
    windows[-1] = n
    return windows, rates, values


def vpd_image(windows, rates, values, interval, peak, mean):
    count = len(windows)
    pad = MAX_POINTS - count
    image = struct.pack("<%dI" % MAX_POINTS, *(windows + [0] * pad))
    image += struct.pack("<%dd" % MAX_POINTS, *(rates + [0.0] * pad))
    image += struct.pack("<%dd" % MAX_POINTS, *(values + [0.0] * pad))
    image += struct.pack("<I4x3d", count, interval, peak, mean)
    assert len(image) == VPD_SIZE
    return image


def field_at(offset):
    for start, name, size in ((0, "muIntervals", 4), (4000, "mdRho", 8), (12000, "mdE", 8)):
        if offset < start + size * MAX_POINTS:
            return "%s[%d]" % (name, (offset - start) // size)
    for start, name in ((20000, "muNumPoints"), (20004, "padding"), (20008, "mdInterval"), (20016, "mdPeak"),
                        (20024, "mdMean")):
        if offset < start + (4 if start < 20008 else 8):
            return name
    return "?"


def run_cli(tool, args):
    with tempfile.TemporaryDirectory(prefix="verify_envelope_") as folder:
        base = os.path.join(folder, "check.")
        command = [tool, "--no-time", "envelope", "points", args.trace, "--fps", str(args.fps), "--out", base,
                   "--bytes" if args.bytes else "--bandwidth" if args.bandwidth else "--frames"]
        result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if result.returncode != 0:
            print("%s failed (%d): %s" % (" ".join(command), result.returncode, result.stderr.strip()))
            return None
        with open(base + "vpd", "rb") as handle:
            return handle.read()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("trace")
    unit = parser.add_mutually_exclusive_group()
    unit.add_argument("--bytes", action="store_true", help="frame sizes in bytes")
    unit.add_argument("--bandwidth", action="store_true", help="samples in b/s (no conversion)")
    parser.add_argument("--fps", type=int, default=25)
    source = parser.add_mutually_exclusive_group()
    source.add_argument("--cli", help="tarve-cli to run (default: build/release/bin/tarve-cli)")
    source.add_argument("--vpd", help="compare with this .vpd instead of running tarve-cli")
    parser.add_argument("--keep", help="also write the independent image to this file")
    args = parser.parse_args()

    values, interval = load(args.trace, args.fps, args.bytes, args.bandwidth)
    n = len(values)
    if n < 2:
        print("%s: %d samples, no envelope points" % (args.trace, n))
        return 2
    if numpy is None and n > 3000:
        print("numpy is missing: plain Python would take too long for %d samples" % n)
        return 2
    peak, mean = statistics(values)
    windows, rates, env_values = hull(empirical_envelope(values, interval), n, interval)
    print("%s: %d samples, %d points, peak %.0f b/s, mean %.6f b/s" % (args.trace, n, len(windows), peak, mean))
    if len(windows) > MAX_POINTS:
        print("the hull has %d vertices, more than a record holds" % len(windows))
        return 1
    image = vpd_image(windows, rates, env_values, interval, peak, mean)
    if args.keep:
        with open(args.keep, "wb") as handle:
            handle.write(image)

    if args.vpd:
        name = args.vpd
        with open(args.vpd, "rb") as handle:
            other = handle.read()
    else:
        tool = args.cli or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build", "release", "bin",
                                        "tarve-cli")
        name = "the .vpd of " + tool
        other = run_cli(tool, args)
        if other is None:
            return 2
    if other == image:
        print("identical: %s matches the independent image byte for byte" % name)
        return 0
    if len(other) != VPD_SIZE:
        print("DIFFERENT: %s has %d bytes, not %d" % (name, len(other), VPD_SIZE))
        return 1
    first = next(i for i in range(VPD_SIZE) if other[i] != image[i])
    print("DIFFERENT: %s differs from byte %d on (%s)" % (name, first, field_at(first)))
    return 1


if __name__ == "__main__":
    sys.exit(main())
