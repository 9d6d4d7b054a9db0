#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs one shard of a QtTest executable: its test functions and data rows (as -datatags lists
them when the shard starts, so that new cases join a shard by themselves) dealt out in turn to N
shards, and those of shard K run in one process of the executable.

usage: run_shard.py TEST [QtTest options...] --shard K/N   (K from 1)
"""
import subprocess
import sys


def cases(test):
    listing = subprocess.run([test, "-datatags"], check=True, capture_output=True, text=True).stdout
    out = []
    for line in listing.splitlines():
        parts = line.split(" ", 2)  # class, function, data tag (which may hold spaces)
        if len(parts) >= 2 and parts[1] not in ("initTestCase", "cleanupTestCase"):
            out.append(parts[1] + (":" + parts[2] if len(parts) == 3 else ""))
    return out


def main():
    args = sys.argv[1:]
    if len(args) < 3 or args[-2] != "--shard":
        print(__doc__, file=sys.stderr)
        return 2
    index, count = (int(v) for v in args[-1].split("/"))
    test, options = args[0], args[1:-2]
    mine = cases(test)[index - 1::count]
    if not mine:
        print("shard %d of %d of %s: no cases" % (index, count, test))
        return 0
    return subprocess.run([test] + options + mine).returncode


if __name__ == "__main__":
    sys.exit(main())
