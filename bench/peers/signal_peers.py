#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Peer figures for bench/bench_signal.cpp: numpy's rfft power spectrum and scipy's order-1
# Butterworth band pass (design + lfilter) on the same 8192-sample wave, with Debian's python3-numpy
# and python3-scipy. With --ours PATH it also runs that bench_signal binary on the same machine
# right after, and prints both figures and their ratio side by side:
#
#   /usr/bin/python3 bench/peers/signal_peers.py --ours build/release/bench/bench_signal
#
# Peer times are the best of several repeats (the kindest figure for the peer).
import argparse
import json
import os
import subprocess
import timeit

import numpy as np
from scipy import signal

M = 8192
FS = 500000.0


def bolt_wave():
    # The wave of bench_signal.cpp's boltWave(): a decaying 6 kHz shot from sample 60, an echo
    # from sample 3000, a 60 kHz ripple, truncated to integers.
    i = np.arange(M)
    x = 25.0 * np.sin(2.0 * np.pi * 60000.0 * i / FS)
    for start, amp in ((60, 1500.0), (3000, 400.0)):
        t = (i[start:] - start) / FS
        x[start:] += amp * np.sin(2.0 * np.pi * 6000.0 * t) * np.exp(-t / 0.0006)
    return np.trunc(x)


def power_spectrum(x):
    n = len(x)
    s = np.abs(np.fft.rfft(x)) ** 2 / (n * n)
    s[1:] *= 2.0
    return s[: n // 2]


def band_pass(x):
    b, a = signal.butter(1, [2500.0, 6000.0], btype="bandpass", fs=FS)
    return signal.lfilter(b, a, x)


def best_us(fn, x, number=500, repeat=15):
    fn(x)  # warm up
    return min(timeit.repeat(lambda: fn(x), number=number, repeat=repeat)) / number * 1e6


def ours(path):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    out = subprocess.run(
        [path, "--benchmark_format=json", "--benchmark_filter=BM_PowerSpectrum|BM_Filter/0"],
        check=True, capture_output=True, text=True, env=env).stdout
    times = {}
    for b in json.loads(out)["benchmarks"]:
        scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[b["time_unit"]]
        times[b["name"]] = b["real_time"] * scale
    return times["BM_PowerSpectrum"], times["BM_Filter/0"]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--ours", help="path of bench_signal (Release build)")
    args = ap.parse_args()
    x = bolt_wave()
    peer = [("power spectrum, m = 8192", "numpy rfft", best_us(power_spectrum, x)),
            ("order-1 band pass 2500-6000 Hz, design + run", "scipy butter + lfilter", best_us(band_pass, x))]
    mine = ours(args.ours) if args.ours else (None, None)
    print("| routine | peer | peer (µs) | ours (µs) | ratio |")
    print("|---|---|---|---|---|")
    for (what, name, t), o in zip(peer, mine):
        if o is None:
            print(f"| {what} | {name} | {t:.1f} | | |")
        else:
            print(f"| {what} | {name} | {t:.1f} | {o:.1f} | {t / o:.1f}× |")


if __name__ == "__main__":
    main()
