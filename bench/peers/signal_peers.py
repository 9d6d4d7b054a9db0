#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Peer figures for bench/bench_signal.cpp: numpy's rfft power spectrum and scipy's order-1
# Butterworth band pass (Debian's python3-numpy and python3-scipy) on the same 8192-sample wave,
# doing the same work as our routine on each row: the band pass designed and run, run with the
# design done once, and the design alone. Both sides run pinned to the same CPU, one after the
# other, each repeated; each figure is the median of the repeats with their range:
#
#   /usr/bin/python3 bench/peers/signal_peers.py --ours build/bench/bench/bench_signal
#
# (scripts/bench peers). --peer-only prints the peer's repeats as JSON (the pinned child).
import argparse
import json
import os
import subprocess
import sys
import timeit

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import benchlib  # noqa: E402

M = 8192
FS = 500000.0

# (what, peer's name, our benchmark, peer's key, goal)
ROWS = [
    ("power spectrum, m = 8192", "numpy rfft", "BM_PowerSpectrum", "spectrum", "≥ 3×, < 30 µs"),
    ("band pass 2500-6000 Hz, order 1, design + run", "scipy butter + lfilter", "BM_Filter/0",
     "bandpass", "≥ 3×, < 75 µs"),
    ("the same band pass run, designed once", "scipy lfilter", "BM_BandPassRun", "bandpass_run", ""),
    ("the same band pass designed", "scipy butter", "BM_BandPassDesign", "bandpass_design", ""),
]


def bolt_wave(np):
    # The wave of bench_signal.cpp's boltWave(): a decaying 6 kHz shot from sample 60, an echo
    # from sample 3000, a 60 kHz ripple, truncated to integers.
    i = np.arange(M)
    x = 25.0 * np.sin(2.0 * np.pi * 60000.0 * i / FS)
    for start, amp in ((60, 1500.0), (3000, 400.0)):
        t = (i[start:] - start) / FS
        x[start:] += amp * np.sin(2.0 * np.pi * 6000.0 * t) * np.exp(-t / 0.0006)
    return np.trunc(x)


def peer_repeats(repeats):
    import numpy as np
    from scipy import signal

    x = bolt_wave(np)

    def power_spectrum():
        n = len(x)
        s = np.abs(np.fft.rfft(x)) ** 2 / (n * n)
        s[1:] *= 2.0
        return s[: n // 2]

    def design():
        return signal.butter(1, [2500.0, 6000.0], btype="bandpass", fs=FS)

    b, a = design()
    work = {
        "spectrum": power_spectrum,
        "bandpass": lambda: signal.lfilter(*design(), x),
        "bandpass_run": lambda: signal.lfilter(b, a, x),
        "bandpass_design": design,
    }
    out = {}
    for key, fn in work.items():
        timer = timeit.Timer(fn)
        number, _ = timer.autorange()  # about 0.2 s per repeat
        out[key] = [t / number * 1e6 for t in timer.repeat(repeat=repeats, number=number)]
    return out


def our_repeats(path, cpu, repeats):
    names = "|".join(row[2] for row in ROWS)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    cmd = benchlib.pinned(cpu, [path, "--benchmark_format=json", f"--benchmark_filter=^({names})$",
                                f"--benchmark_repetitions={repeats}"])
    out = subprocess.run(cmd, check=True, capture_output=True, text=True, env=env).stdout
    times = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[b["time_unit"]]
        times.setdefault(b["run_name"], []).append(b["real_time"] * scale)
    return times


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--ours", help="path of bench_signal (Release build)")
    ap.add_argument("--repeats", type=int, default=9)
    ap.add_argument("--peer-only", action="store_true")
    args = ap.parse_args()
    if args.peer_only:
        print(json.dumps(peer_repeats(args.repeats)))
        return
    cpu = benchlib.cpus(1)
    print(f"Signal routines against numpy and scipy: {benchlib.machine_line(cpu)}; median of "
          f"{args.repeats} repeats (range)")
    peer_cmd = benchlib.pinned(cpu, [sys.executable, os.path.abspath(__file__), "--peer-only",
                                     f"--repeats={args.repeats}"])
    peer = json.loads(subprocess.run(peer_cmd, check=True, capture_output=True, text=True).stdout)
    mine = our_repeats(args.ours, cpu, args.repeats) if args.ours else {}
    print()
    print("| routine | peer | peer (µs) | ours (µs) | peer / ours | goal |")
    print("|---|---|---|---|---|---|")
    for what, name, ours_name, key, goal in ROWS:
        p = peer[key]
        o = mine.get(ours_name)
        ours_cell = benchlib.spread(o) if o else ""
        ratio = f"{benchlib.median(p) / benchlib.median(o):.1f}×" if o else ""
        print(f"| {what} | {name} | {benchlib.spread(p)} | {ours_cell} | {ratio} | {goal} |")


if __name__ == "__main__":
    main()
