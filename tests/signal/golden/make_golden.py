#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the reference vectors of tests/signal/tst_SignalGolden.cpp. Run once with Debian's
# python3-numpy and python3-scipy (`/usr/bin/python3 make_golden.py` in this folder); the CSV files
# are committed. Filters: scipy.signal.butter + lfilter (zero initial state). Spectrum: numpy's
# rfft, scaled as our powerSpectrum documents. Phase and reflection extraction: written here
# straight from their step lists, independently of the C++ code.
import math

import numpy as np
from scipy import signal

FS = 100000.0
N = 400


def write_csv(name, columns, header=None):
    rows = max(len(c) for c in columns)
    with open(name, "w") as f:
        if header:
            f.write("# " + header + "\n")
        for i in range(rows):
            f.write(",".join(repr(float(c[i])) if i < len(c) else "" for c in columns) + "\n")


def test_wave():
    rng = np.random.default_rng(20240826)
    t = np.arange(N) / FS
    x = (800 * np.sin(2 * np.pi * 1000 * t) + 300 * np.sin(2 * np.pi * 4000 * t + 0.3)
         + 150 * np.sin(2 * np.pi * 15000 * t) + rng.normal(0, 50, N))
    return np.trunc(x)  # integer samples, as the wave block holds them


def power_spectrum(x):
    n = len(x)
    s = np.abs(np.fft.rfft(x)) ** 2 / (n * n)
    s[1:] *= 2.0
    return s[: max(n // 2, 1)]


# name, order, kind, cut-off(s) in Hz; the test keeps the same table.
FILTERS = [
    ("lp1", 1, "lowpass", 6000.0),
    ("hp1", 1, "highpass", 2500.0),
    ("bp1", 1, "bandpass", [2500.0, 6000.0]),
    ("bs1", 1, "bandstop", [2500.0, 6000.0]),
    ("bp106", 1, "bandpass", [500.0, 10000.0]),
    ("lp4", 4, "lowpass", 6000.0),
    ("hp3", 3, "highpass", 2500.0),
    ("bp2", 2, "bandpass", [2500.0, 6000.0]),
    ("bs3", 3, "bandstop", [2500.0, 6000.0]),
]


def phase(x, fs):
    m = len(x)
    power = power_spectrum(x)
    kp, best = 0, 0.0
    for k in range(m // 2):
        if power[k] > best:
            kp, best = k, power[k]
    dt = 1.0 / fs
    w = kp * fs / m * 6.2831852 * dt
    g = max([0.0] + list(x))
    a = [v / g for v in x]
    s = math.sin(12 * w) / (12 * math.sin(w))
    c = (1 - s) / (1 + s)
    out = [0.0] * m
    for o in range(m - 12):
        u = sum(math.cos((k - 5) * w) * a[o + k] for k in range(12))
        v = sum(math.sin((k - 5) * w) * a[o + k] for k in range(12))
        out[o] = 1000 * math.atan2(c * u, v)
    return out


def reflection_ratio(lag, count, x):
    out = [0.0] * count
    L = count - lag
    if L <= 0:
        return out
    xs = lambda j: x[j] if 0 <= j < count else 0.0
    P = [xs(i + lag - 1) for i in range(L)] + [0.0]
    Q = [xs(i + lag) for i in range(L)] + [0.0]
    if lag == 0:
        P[0] = 0.0
    for i in range(L):
        num = P[i] * xs(i + 1) - P[i + 1] * x[i]
        den = Q[i] * xs(i + 1) - Q[i + 1] * x[i]
        out[i] = num / den if den != 0 else 0.0
    mean = 0.0
    for i in range(L):
        mean += out[i]
    mean /= L
    for i in range(lag, count):
        out[i] -= mean
    return out


def find_onset(v):
    M = max(abs(a) for a in v)
    thr = 0.1 * M
    i0 = next(i for i, a in enumerate(v) if abs(a) >= thr)
    k = i0 - 1
    while k > 0:
        p, q, r = v[k], v[k + 1], v[k - 1]
        if p <= 0 and q < 0:
            k -= 1
        elif p <= 0:
            break
        elif p < q and p - r < 5.0:
            break
        else:
            k -= 1
    return k


def reflection_step(lag, count, x):
    w = reflection_ratio(lag, count, x)
    k = find_onset(x[:count])
    for i in range(count):
        if i < k or i >= 900:
            w[i] = 0.0
    M = max(abs(min(0.0, min(w))), abs(max(0.0, max(w))))
    cap = M * 0.25
    rng = range(max(k, 0), min(900, count))
    for i in rng:
        w[i] = min(max(w[i], -cap), cap)
    if cap > 1.0:
        for i in rng:
            w[i] *= 100 / cap
        cap = 100.0
    else:
        for i in rng:
            w[i] *= 0
    if k >= 0:
        w[k] = cap
    return w, int(math.floor(cap))


def extract_reflection(x, start_lag):
    m = len(x)
    lag = start_lag
    w, peak = reflection_step(lag, m, x)
    while not (peak != 0 or m <= lag):
        lag += 1
        w, peak = reflection_step(lag, m, x)
    found = lag
    traces = []
    for b in range(3):
        traces.append(list(w))
        lag += 1
        w, peak = reflection_step(lag, m, x)
    return found, traces


def bolt_wave():
    # 1200 samples at 500 kHz: quiet lead-in, a decaying 6 kHz shot from sample 60 and a weaker echo
    # from sample 520, noise on top, integer samples.
    rng = np.random.default_rng(7)
    n, fs = 1200, 500000.0
    t = np.arange(n) / fs
    x = rng.normal(0, 3, n)
    for start, amp in ((60, 1500.0), (520, 400.0)):
        tt = t[start:] - t[start]
        x[start:] += amp * np.sin(2 * np.pi * 6000 * tt) * np.exp(-tt / 0.0006)
    return [float(v) for v in np.trunc(x)]


def main():
    x = test_wave()
    write_csv("spectrum_400.csv", [x, power_spectrum(x)])
    write_csv("spectrum_399.csv", [x[:399], power_spectrum(x[:399])])
    cols = [x]
    for name, order, kind, wn in FILTERS:
        b, a = signal.butter(order, wn, btype=kind, fs=FS)
        cols.append(signal.lfilter(b, a, x))
    write_csv("filters.csv", cols, "input," + ",".join(f[0] for f in FILTERS))
    write_csv("phase.csv", [x, phase(list(x), FS)])
    wave = bolt_wave()
    for start in (0, 3):
        found, traces = extract_reflection(wave, start)
        write_csv("reflect_lag%d.csv" % start, [wave] + traces, "found_lag=%d" % found)


if __name__ == "__main__":
    main()
