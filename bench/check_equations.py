"""Arithmetic and IntServ equations shared by the independent checks of bench/.

Written from the definitions of the equations, in the order of their operations, so that
Python's IEEE doubles give the same bits as the workbench.
"""

import math


def div(a, b):
    """C double division: a nonzero quotient by zero is infinite, 0 / 0 is not a number."""
    if b == 0:
        if a == 0 or math.isnan(a):
            return math.nan
        return math.copysign(math.inf, a) * math.copysign(1.0, b)
    return a / b


def ietf_rate(D, b, p, r, ctot, dtot, m):
    R = div(m + ctot, D - dtot)
    if R < 0 or math.isnan(R):
        return 0.0
    if b > 0 and R < p:
        R = div((b - m) * p + (m + ctot) * (p - r), (D - dtot) * (p - r) + b - m)
    if R < r or math.isnan(R):
        return 0.0
    return R


def pg_rate(D, sigma, ctot, dtot):
    return div(sigma + ctot, D - dtot) if sigma > 0 else 0.0


def required_rate(D, b, r, m, p, ctot, dtot, pg):
    return pg_rate(D, b, ctot, dtot) if pg else ietf_rate(D, b, p, r, ctot, dtot, m)
