# SPDX-License-Identifier: GPL-3.0-or-later
# What the peer comparisons share: the CPUs both sides are pinned to, a pinned run of a whole
# process (wall time, peak memory), the median and spread of repeated figures, and the line that
# says when and on what the figures were taken.
import datetime
import os
import platform
import statistics
import subprocess
import tempfile
import time


def cpus(count):
    """The CPUs both sides run on: HALVIX_BENCH_CPUS (a taskset list) or the last `count` of
    those this process may use."""
    given = os.environ.get("HALVIX_BENCH_CPUS")
    if given:
        return given
    allowed = sorted(os.sched_getaffinity(0))
    return ",".join(str(c) for c in allowed[-count:])


def pinned(cpu_list, cmd):
    return ["taskset", "-c", cpu_list] + list(cmd)


def machine_line(cpu_list):
    model = "unknown processor"
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    distro = platform.system()
    try:
        with open("/etc/os-release", encoding="utf-8") as f:
            fields = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
        distro = fields.get("PRETTY_NAME", distro).strip('"')
    except OSError:
        pass
    load = os.getloadavg()[0]
    now = datetime.datetime.now().strftime("%Y-%m-%d %H:%M")
    return (f"{now}, {model}, {os.cpu_count()} CPUs ({len(os.sched_getaffinity(0))} usable), {distro}; "
            f"pinned to CPU {cpu_list}; load average {load:.1f} at the start")


def run(cmd, cpu_list, cwd=None, env=None):
    """Runs cmd pinned to cpu_list under /usr/bin/time; returns (wall seconds, peak resident
    MiB, completed process). Fails on a non-zero exit."""
    with tempfile.NamedTemporaryFile("r", suffix=".time") as t:
        full = pinned(cpu_list, ["/usr/bin/time", "-f", "%M", "-o", t.name] + list(cmd))
        start = time.perf_counter()
        done = subprocess.run(full, cwd=cwd, env=env, capture_output=True, text=True)
        wall = time.perf_counter() - start
        if done.returncode != 0:
            raise RuntimeError(f"{' '.join(cmd)} failed ({done.returncode}): {done.stderr.strip()}")
        kib = int(t.read().strip().splitlines()[-1])
    return wall, kib / 1024.0, done


def spread(values, unit="", digits=None):
    """median (min–max) of the values; two decimals below 10, one above."""
    med = statistics.median(values)
    if digits is None:
        digits = 2 if med < 10 else 1
    return f"{med:.{digits}f}{unit} ({min(values):.{digits}f}–{max(values):.{digits}f})"


def median(values):
    return statistics.median(values)
