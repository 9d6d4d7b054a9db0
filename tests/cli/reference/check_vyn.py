# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks halvix-cli info and open of low-strain files (.vyn) against a reading of the layout here.

Files: the committed piles, files made by halvix-samplegen, edge files written here byte by byte
(short headers, record indexes that promise more than the file holds, negative ones) and random
mutations of them. Prints every disagreement; exit status 1 if there was any.
usage: check_vyn.py [--mutations N] [--seed S] [--prepare DIR | --files DIR [--shard K/N]]
       (HALVIX_CLI, HALVIX_TOOLS_DIR, HALVIX_SOURCE_DIR; the last options: shards.py)
"""
import glob
import json
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile

import halvix_ref as ref
import shards

CLI = os.environ["HALVIX_CLI"]
SAMPLEGEN = os.path.join(os.environ.get("HALVIX_TOOLS_DIR", ""), "halvix-samplegen")
SOURCE = os.environ.get("HALVIX_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "../../.."))
HEADER, RECORD, STRIDE = 1024, 32816, 32768
problems = []

TEXTS = {"projectName": (24, 50), "pileNo": (74, 38), "resultDesc": (168, 64), "remarks": (232, 64)}
INTS = {"waveVelocity": 112, "concreteGrade": 122, "pileShape": 156, "pileDiameter": 158, "pileLength": 160,
        "pointSourceDistance": 164, "pileClass": 166, "sampleNum": 296, "sampleInterval": 298,
        "recordIndex": 302, "triggerLevel": 304, "lowPass": 308, "highPass": 310, "expAmplification": 312,
        "ampPosition": 314, "sensorType": 318}
NAMES = {"concreteGradeName": ("concreteGrade", ["C15", "C20", "C25", "C30", "C35", "C40-C80"]),
         "pileShapeName": ("pileShape", ["圆形", "方形"]),
         "pileClassName": ("pileClass", ["Ⅰ", "Ⅱ", "Ⅲ", "Ⅳ"]),
         "sensorTypeName": ("sensorType", ["速度计", "加速度计"])}


def field(data, offset, size):
    raw = data[offset:offset + size]
    return raw.split(b"\0", 1)[0]


def expected(data):
    head = data[:HEADER].ljust(HEADER, b"\0")
    h = {k: ref.text(head[o:o + n]) for k, (o, n) in TEXTS.items()}
    h["testDate"] = field(head, 124, 32).decode("latin-1")
    for k, o in INTS.items():
        h[k] = struct.unpack_from("<h", head, o)[0]
    for k, (index, names) in NAMES.items():
        h[k] = names[h[index]] if 0 <= h[index] < len(names) else None
    (s,) = struct.unpack_from("<f", head, 320)
    h["sensitivity"] = s if s == s and abs(s) != float("inf") else None
    k = h["recordIndex"]
    first = HEADER + STRIDE * (k + 1)
    promised = k + 1 if k >= 0 else 0
    count = 0
    if len(data) >= HEADER and promised and len(data) > first:
        count = min(promised, (len(data) - first + RECORD - 1) // RECORD)
    n = max(0, min(h["sampleNum"], 8192))
    records = []
    for r in range(count):
        rec = data[first + r * RECORD:first + (r + 1) * RECORD].ljust(RECORD, b"\0")
        records.append({"index": r, "samples": n, "values": list(struct.unpack_from("<%di" % n, rec, 0))})
    return {"header": h, "headerComplete": len(data) >= HEADER, "fileSize": len(data),
            "promisedRecords": promised, "records": records}


def run(args, home):
    env = dict(os.environ, HOME=home, QT_QPA_PLATFORM="offscreen")
    env.pop("HALVIX_LOG", None)
    p = subprocess.run([CLI] + args, capture_output=True, env=env, timeout=120)
    return p.returncode, p.stdout.decode("utf-8", "replace"), p.stderr.decode("utf-8", "replace")


def check_info(path, home):
    data = open(path, "rb").read()
    code, out, err = run(["info", path, "--samples"], home)
    if code != 0 or err:
        problems.append("%s: exit %d, stderr %r" % (path, code, err))
        return
    got = json.loads(out)
    want = expected(data)
    want["file"] = path
    for key in want:
        if key == "header":
            for f, v in want["header"].items():
                g = got["header"].get(f, "<missing>")
                if isinstance(v, str) and isinstance(g, str):
                    # How many U+FFFD a bad byte gives differs between the decoders.
                    same = g.replace("\ufffd", "") == v.replace("\ufffd", "")
                elif isinstance(v, float):
                    same = isinstance(g, (int, float)) and float(g) == v
                else:
                    same = g == v
                if not same:
                    problems.append("%s: header.%s is %r, expected %r" % (path, f, g, v))
        elif got.get(key) != want[key]:
            problems.append("%s: %s differs" % (path, key))


def check_open(path, home):
    data = open(path, "rb").read()
    vyp = os.path.splitext(path)[0] + ".vyp"
    existed = os.path.exists(vyp)
    code, out, err = run(["open", path], home)
    if code != 0:
        problems.append("%s: open exit %d %r" % (path, code, err))
        return
    got = json.loads(out)
    if got != {"project": os.path.abspath(vyp), "created": not existed}:
        problems.append("%s: open printed %r" % (path, got))
    if open(vyp, "rb").read() != data[:74].ljust(74, b"\0")[:min(74, len(data))] + b"\0" * (1024 - min(74, len(data))):
        problems.append("%s: .vyp bytes differ" % path)


def edge_files(d):
    os.makedirs(d)
    out = []

    def write(name, data):
        p = os.path.join(d, name)
        open(p, "wb").write(data)
        out.append(p)

    def header(k, samples=16):
        h = bytearray(HEADER)
        struct.pack_into("<h", h, 302, k)
        struct.pack_into("<h", h, 296, samples)
        h[24:24 + 50] = b"x" * 50  # no NUL in its area
        h[74:80] = "桩".encode("gb18030") + b"P\0"
        return bytes(h)

    write("empty.vyn", b"")
    write("short-header.vyn", header(0)[:301])
    write("k0.vyn", header(0) + b"\1" * (STRIDE) + bytes(range(256)) * 130)
    write("k32767.vyn", header(32767) + b"\2" * 70000)
    write("k-1.vyn", header(-1) + b"\3" * 70000)
    write("k3-two-held.vyn", header(3, 8192) + b"\4" * (STRIDE * 4 + RECORD + 500))
    write("samples-neg.vyn", header(0, -7) + b"\5" * (STRIDE + RECORD))
    return out


def mutate(data, rnd):
    b = bytearray(data)
    for _ in range(rnd.randint(1, 6)):
        if b and rnd.random() < 0.7:
            i = rnd.randrange(min(len(b), 400))
            b[i] = rnd.randrange(256)
        else:
            del b[rnd.randrange(len(b) + 1):]
    return bytes(b)


def make_files_to_check(d, n_mut, rnd):
    files = sorted(glob.glob(SOURCE + "/examples/lowstrain/*.vyn"))
    if os.path.exists(SAMPLEGEN):
        for i, extra in enumerate([[], ["--index", "0", "--samples", "8192"], ["--truncate", "40000"],
                                   ["--index", "5", "--records", "2"], ["--interval", "0", "--samples", "3"]]):
            p = "%s/g%d.vyn" % (d, i)
            subprocess.run([SAMPLEGEN, "vyn", p] + extra, check=True, capture_output=True)
            files.append(p)
    files += edge_files(d + "/edge")
    sources = [f for f in files if os.path.getsize(f)]
    for i in range(n_mut):
        p = "%s/m%d.vyn" % (d, i)
        open(p, "wb").write(mutate(open(rnd.choice(sources), "rb").read(), rnd))
        files.append(p)
    return {"files": files}


def main():
    n_mut = int(sys.argv[sys.argv.index("--mutations") + 1]) if "--mutations" in sys.argv else 20
    rnd = random.Random(int(sys.argv[sys.argv.index("--seed") + 1]) if "--seed" in sys.argv else 1)
    prepare = shards.prepare_dir()
    if prepare:
        shards.save(prepare, make_files_to_check(prepare, n_mut, rnd))
        return 0
    tmp = tempfile.mkdtemp(prefix="halvix-vyn-")
    home = tmp + "/home"
    os.makedirs(home)
    files = (shards.load() or make_files_to_check(tmp, n_mut, rnd))["files"]
    work = tmp + "/open"
    os.makedirs(work)

    def committed():
        if not glob.glob(SOURCE + "/examples/lowstrain/*.vyn"):
            problems.append("no committed piles in examples/lowstrain")

    def check(f):
        check_info(f, home)
        copy = os.path.join(work, os.path.basename(f))
        shutil.copy(f, copy)
        check_open(copy, home)
        check_open(copy, home)  # the second time it exists

    mine, which = shards.mine([committed] + [lambda f=f: check(f) for f in files])
    for c in mine:
        c()
    shutil.rmtree(tmp)
    for p in problems:
        print(p)
    print("%d low-strain files; %s: %d of %d checks, %d disagreements"
          % (len(files), which, len(mine), len(files) + 1, len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
