# SPDX-License-Identifier: GPL-3.0-or-later
"""Sharing a checker's work out. A checker makes its files once (--prepare DIR writes them and a
manifest of what to check into DIR), and then shards that run at the same time take every N-th
check from the K-th (--files DIR --shard K/N). Without --files a checker makes its files itself
and, without --shard, runs every check."""
import json
import os
import shutil
import sys


def option(name, argv=None):
    argv = sys.argv if argv is None else argv
    return argv[argv.index(name) + 1] if name in argv else None


def prepare_dir():
    """The folder to make the files in and then stop (--prepare), emptied first; or None."""
    d = option("--prepare")
    if d:
        shutil.rmtree(d, ignore_errors=True)
        os.makedirs(d)
    return d


def save(d, manifest):
    with open(os.path.join(d, "manifest.json"), "w", encoding="utf-8") as f:
        json.dump(manifest, f, ensure_ascii=False)


def load():
    """The manifest that --prepare wrote into the --files folder, or None without --files."""
    d = option("--files")
    if not d:
        return None
    with open(os.path.join(d, "manifest.json"), encoding="utf-8") as f:
        return json.load(f)


def mine(checks):
    """The checks of this shard (all without --shard) and a word for the summary line."""
    given = option("--shard")
    if not given:
        return list(checks), "all"
    k, n = (int(v) for v in given.split("/"))
    return list(checks)[k - 1::n], "shard %d/%d" % (k, n)
