# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks halvix-cli info, project and evaluate against halvix_ref on many files.

Files: the committed examples, files made by halvix-samplegen, files written here byte by byte, and
random mutations of them. Also the output conventions: stdout only JSON, one error line, exit codes,
and that reading changes no file. Prints every disagreement; exit status 1 if there was any.
usage: check_cli.py [--mutations N] [--seed S] [--prepare DIR | --files DIR [--shard K/N]]
       (HALVIX_CLI, HALVIX_TOOLS_DIR, HALVIX_SOURCE_DIR; the last options: shards.py)
"""
import glob
import json
import math
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile

import halvix_ref as ref
import make_files
import shards

CLI = os.environ["HALVIX_CLI"]
SAMPLEGEN = os.path.join(os.environ.get("HALVIX_TOOLS_DIR", ""), "halvix-samplegen")
SOURCE = os.environ.get("HALVIX_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "../../.."))
problems = []


class Num:
    """A JSON number token that was written with a fraction or exponent."""

    def __init__(self, s):
        self.text, self.value = s, float(s)


def bad_constant(name):
    raise ValueError("non-JSON constant " + name)


def run(args, env_home):
    env = dict(os.environ, HOME=env_home, XDG_CONFIG_HOME=env_home + "/config",
               XDG_DATA_HOME=env_home + "/data", QT_QPA_PLATFORM="offscreen")
    env.pop("HALVIX_LOG", None)
    p = subprocess.run([CLI] + args, capture_output=True, env=env, timeout=120)
    return p.returncode, p.stdout.decode("utf-8", "replace"), p.stderr.decode("utf-8", "replace")


def problem(where, what):
    problems.append("%s: %s" % (where, what))


def same_float(want, got, kind):
    if not math.isfinite(want):
        return got is None
    if isinstance(got, bool) or not isinstance(got, (int, Num)):
        return False
    value = got.value if isinstance(got, Num) else float(got)
    if kind == ref.F32:
        value = ref.f32(value)
    if want == 0 and value == 0:
        return True  # Qt's JSON writer prints -0.0 as 0; the sign of a zero is not kept
    return struct.pack("<d", value) == struct.pack("<d", want)


def compare(where, want, got, loose, key=""):
    if key in loose:
        return
    if isinstance(want, tuple):
        if not same_float(want[1], got, want[0]):
            problem(where, "%s: want %r (%s), got %s" % (key, want[1], want[0],
                                                        got.text if isinstance(got, Num) else got))
    elif isinstance(want, dict):
        if not isinstance(got, dict):
            problem(where, "%s: want an object, got %r" % (key, got))
            return
        for k in sorted(set(want) | set(got)):
            sub = (key + "." + k).lstrip(".")
            if k not in got:
                problem(where, "missing key " + sub)
            elif k not in want:
                problem(where, "unexpected key %s = %r" % (sub, got[k]))
            else:
                compare(where, want[k], got[k], loose, sub)
    elif isinstance(want, list):
        if not isinstance(got, list) or len(got) != len(want):
            problem(where, "%s: want %d items, got %r" % (key, len(want), got if not isinstance(got, list)
                                                           else len(got)))
            return
        for w, g in zip(want, got):
            compare(where, w, g, loose, key)
    elif isinstance(want, str) and isinstance(got, str) and "\ufffd" in want + got:
        # Bad gb18030 bytes: Qt's codec and Python's differ in how many U+FFFD they give, and
        # whether a sequence cut off at the end gives one; the rest of the text must agree.
        if want.replace("\ufffd", "") != got.replace("\ufffd", ""):
            problem(where, "%s: want %r, got %r" % (key, want, got))
    elif type(want) is not type(got) or want != got:
        problem(where, "%s: want %r, got %r" % (key, want, got))


def parse(where, rc, out, err):
    """JSON object of a successful run, checking the conventions; None on failure."""
    if rc != 0:
        problem(where, "exit %d, stderr %r" % (rc, err))
        return None
    if err:
        problem(where, "stderr not empty on success: %r" % err[:200])
    try:
        return json.loads(out, parse_float=Num, parse_constant=bad_constant)
    except ValueError as e:
        problem(where, "stdout is not one JSON object: %s: %r" % (e, out[:200]))
        return None


def check_error(where, rc, out, err, message=None):
    if rc != 1:
        problem(where, "want exit 1, got %d (stderr %r)" % (rc, err[:200]))
        return
    if out:
        problem(where, "stdout not empty on error: %r" % out[:200])
    lines = err.splitlines()
    if len(lines) != 1 or not lines[0].startswith("halvix-cli: "):
        problem(where, "want one line 'halvix-cli: ...' on stderr, got %r" % err)
    elif message and message not in lines[0]:
        problem(where, "error line lacks %r: %r" % (message, lines[0]))


def snapshot(path):
    d = os.path.dirname(path)
    return {f: (open(f, "rb").read(), os.stat(f).st_mtime_ns) for f in glob.glob(d + "/*") if os.path.isfile(f)}


def check_info(path, home):
    data = open(path, "rb").read()
    rc0, want, loose = ref.info(path, data)
    before = snapshot(path)
    for samples in (False, True):
        where = "info %s%s" % (path, " --samples" if samples else "")
        rc, out, err = run(["info", path] + (["--samples"] if samples else []), home)
        if "refuse-or-anything" in loose:
            if rc != 0:
                check_error(where, rc, out, err)
            continue
        if rc0 == 1:
            check_error(where, rc, out, err, want)
            continue
        if rc == 1 and "refuse" in loose:
            check_error(where, rc, out, err)
            continue
        got = parse(where, rc, out, err)
        if got is None:
            continue
        w = dict(want, waves=[dict(x) for x in want["waves"]])
        for x in w["waves"]:
            if not samples:
                del x["samples"]
        lk = set(loose)
        if "tail" in loose:
            lk |= {"waves.tail", "record.nTailPos"}
        if "marks" in loose:
            lk |= {"waves.head", "waves.free", "waves.tail", "record.nHeadPos", "record.nFreePos",
                   "record.nTailPos"}
        if "samples" in loose:
            lk |= {"waves.samples", "waves.min", "waves.max", "waves.head", "waves.free", "waves.tail",
                   "record.nHeadPos", "record.nFreePos", "record.nTailPos"}
        if "words" in loose:
            lk |= {"acq", "record", "waves", "layout"}
        compare(where, w, got, lk)
    if snapshot(path) != before:
        problem("info " + path, "a file in its folder changed")


def check_project(path, home):
    data = open(path, "rb").read()
    rc0, want, loose = ref.project(path, data)
    before = snapshot(path)
    for samples in (False, True):
        where = "project %s%s" % (path, " --samples" if samples else "")
        rc, out, err = run(["project", path] + (["--samples"] if samples else []), home)
        if rc0 == 1 or (rc == 1 and "refuse" in loose):
            check_error(where, rc, out, err)
            continue
        got = parse(where, rc, out, err)
        if got is None:
            continue
        w = dict(want, models=[dict(m) for m in want["models"]])
        gm = got.get("models") if isinstance(got.get("models"), list) else []
        for m, g in zip(w["models"], gm):
            if not samples:
                m.pop("samples", None)
            if m.get("error") is True:
                if isinstance(g, dict) and isinstance(g.get("error"), str) and g["error"]:
                    m["error"] = g["error"]
        if "kind" not in w:
            loose = loose | {"kind"}
            got.pop("kind", None)
        for k in ("nTestedNum", "block"):
            if k in loose:
                got.pop(k, None)
        compare(where, w, got, loose)
    if snapshot(path) != before:
        problem("project " + path, "a file in its folder changed")
    if os.path.exists(home + "/config") and any(os.scandir(home + "/config")):
        problem("project " + path, "settings written: %s" % os.listdir(home + "/config"))


def check_evaluate(ratio, measured, design, home):
    where = "evaluate --ratio %s --measured %s --design %s" % (ratio, measured, design)
    rc, out, err = run(["evaluate", "--ratio", ratio, "--measured", measured, "--design", design], home)
    got = parse(where, rc, out, err)
    if got is not None:
        compare(where, ref.evaluate(float(ratio), float(measured), float(design)), got, set())


def check_usage(home, tmp):
    for args, code in [([], 2), (["frobnicate"], 2), (["info"], 2), (["project"], 2),
                       (["evaluate", "--ratio", "0.5"], 2), (["info", tmp + "/none.abd"], 1),
                       (["project", tmp + "/none.abp"], 1), (["--help"], 0), (["--version"], 0),
                       (["info", "--help"], 0), (["project", "--help"], 0), (["evaluate", "--help"], 0)]:
        where = "halvix-cli " + " ".join(args)
        rc, out, err = run(args, home)
        if rc != code:
            problem(where, "want exit %d, got %d (%r)" % (code, rc, err[:200]))
        elif code == 2 and (out or "usage" not in err.lower()):
            problem(where, "want usage on stderr only, got out %r err %r" % (out[:100], err[:100]))
        elif code == 1:
            message = ref.OPEN_FAILED if args[0] == "info" else ref.PROJECT_OPEN_FAILED
            check_error(where, rc, out, err, message)
        elif code == 0 and (not out or err):
            problem(where, "want text on stdout only, got out %r err %r" % (out[:100], err[:100]))


def check_analyze_reads_only(data_file, project_file, home):
    """analyze reads too: neither a data file nor a project with its models may change."""
    before = snapshot(data_file), snapshot(project_file)
    name = json.loads(run(["project", project_file], home)[1])["models"][0]["name"]
    for args in (["analyze", data_file, "--wave", "0", "--mode", "amplify", "--amp-type", "2"],
                 ["analyze", "--model", project_file, name, "--mode", "filter"]):
        rc, out, err = run(args, home)
        if rc != 0 or err or not out:
            problem(" ".join(args), "exit %d, stderr %r" % (rc, err[:200]))
    if (snapshot(data_file), snapshot(project_file)) != before:
        problem("analyze", "a file changed")


def check_open(tmp, home):
    """open of a data file in a folder without a project creates one from the folder; again, finds it."""
    site = tmp + "/opensite/site"
    os.makedirs(site + "/d.abd")  # a folder, not a data file
    names = ["a.abd", "b.abd", "x.y.abd", "测点.abd", "长" * 20 + ".abd", "a" + "长" * 20 + ".abd"]
    for n in names:
        open(os.path.join(site, n), "wb").write(make_files.data_file())
    open(site + "/notes.txt", "wb").write(b"not a data file")
    for created in (True, False):
        where = "open %s/a.abd (%s)" % (site, "creates" if created else "finds")
        before = snapshot(site + "/a.abd")
        got = parse(where, *run(["open", site + "/a.abd"], home))
        compare(where, {"project": site + "/site.abp", "created": created}, got, set())
        data = open(site + "/site.abp", "rb").read()
        want = ref.created_project(make_files.OLD_HEADER, b"AABP", names)
        # The listing order is the folder's; compare the table as a set of entries.
        table = lambda d: sorted(d[1050 + 40 * i:1090 + 40 * i] for i in range(512))
        if data[:1050] != want[:1050] or table(data) != table(want) or len(data) != len(want):
            first = next((i for i in range(min(len(data), len(want))) if data[i] != want[i]), None)
            problem(where, "project bytes differ (size %d, want %d; first at %s)" % (len(data), len(want), first))
        if not created:
            after = snapshot(site + "/a.abd")
            if after != before:
                problem(where, "finding the project changed a file")
    # The instrument's header has no space at byte 21: the project made from it
    # still reads, and says created only then.
    for i, header in enumerate([b"QuorvaneZEL-V5.1B\0\x01\x02\x03\x04", b"QUORVANE V5.0A\0XXXXXXX"]):
        site = "%s/openhead%d/site" % (tmp, i)
        os.makedirs(site)
        open(site + "/a.abd", "wb").write(make_files.data_file(header=header, new=False))
        where = "open %s/a.abd (header %r)" % (site, header)
        got = parse(where, *run(["open", site + "/a.abd"], home))
        compare(where, {"project": site + "/site.abp", "created": True}, got, set())
        data = open(site + "/site.abp", "rb").read()
        want = ref.created_project(header, b"AABP", ["a.abd"])
        if data != want:
            problem(where, "project bytes differ")
        rc, out, loose = ref.project(site + "/site.abp", data)
        if rc != 0 or not out["valid"]:
            problem(where, "the reference reader refuses the new project")
        got = parse(where, *run(["project", site + "/site.abp"], home))
        if not isinstance(got, dict) or got.get("valid") is not True:
            problem(where, "halvix-cli project refuses the new project")


def mutate(data, rnd):
    data = bytearray(data)
    for _ in range(rnd.randint(1, 6)):
        pos = rnd.randrange(min(len(data), 1100 if rnd.random() < 0.7 else len(data)))
        data[pos] = rnd.choice([0, 0xFF, 0x80, 0x30, 0x20, rnd.randrange(256)])
    if rnd.random() < 0.15:
        del data[rnd.randrange(len(data)):]
    return bytes(data)


def make_files_to_check(d, n_mut, rnd):
    """The data files, projects and evaluations to check, the files made in d."""
    data_files = sorted(glob.glob(SOURCE + "/examples/*/*.a?d"))
    projects = sorted(glob.glob(SOURCE + "/examples/*/*.a?p"))
    if os.path.exists(SAMPLEGEN):
        gen = d + "/gen"
        subprocess.run([SAMPLEGEN, "examples", gen], check=True, capture_output=True)
        for i, extra in enumerate([[], ["--new"], ["--new", "--rate-code", "3", "--word", "22=0"],
                                   ["--samples", "8192", "--waves", "1"], ["--truncate", "900"],
                                   ["--header", "QUORVANE V4.9"], ["--word", "25=65535", "--new"]]):
            out = "%s/g%d.abd" % (d, i)
            subprocess.run([SAMPLEGEN, "datafile", out] + extra, check=True, capture_output=True)
            data_files.append(out)
        data_files += sorted(glob.glob(gen + "/*/*.a?d"))
        projects += sorted(glob.glob(gen + "/*/*.a?p"))
    made_data, made_projects = make_files.write_all(d + "/made")
    data_files += made_data
    projects += made_projects
    mut_dir = d + "/mut"
    os.makedirs(mut_dir)
    # every kind of file: both layouts, all three kinds, odd models
    sources = [f for f in data_files + projects if os.path.getsize(f)]
    for i in range(n_mut):
        src = rnd.choice(sources)
        out = "%s/m%d%s" % (mut_dir, i, os.path.splitext(src)[1])
        open(out, "wb").write(mutate(open(src, "rb").read(), rnd))
        (projects if out.lower().endswith("p") else data_files).append(out)
    evaluations = make_files.EVALUATIONS + [
        (repr(rnd.uniform(-0.2, 1.5)), repr(rnd.choice([rnd.uniform(0, 12), float(rnd.randint(1, 11))])),
         repr(rnd.uniform(0.5, 12))) for _ in range(n_mut // 2)]
    return {"data_files": data_files, "projects": projects, "evaluations": evaluations}


def main():
    n_mut = int(sys.argv[sys.argv.index("--mutations") + 1]) if "--mutations" in sys.argv else 40
    seed = int(sys.argv[sys.argv.index("--seed") + 1]) if "--seed" in sys.argv else 1
    rnd = random.Random(seed)
    prepare = shards.prepare_dir()
    if prepare:
        shards.save(prepare, make_files_to_check(prepare, n_mut, rnd))
        return 0
    tmp = tempfile.mkdtemp(prefix="halvix-ref-")
    home = tmp + "/home"
    os.makedirs(home)
    todo = shards.load() or make_files_to_check(tmp, n_mut, rnd)
    data_files, projects, evaluations = todo["data_files"], todo["projects"], todo["evaluations"]
    examples = SOURCE + "/examples/anchor-bolt/"
    checks = [lambda f=f: check_info(f, home) for f in data_files]
    checks += [lambda f=f: check_project(f, home) for f in projects]
    checks += [lambda e=e: check_evaluate(*e, home) for e in evaluations]
    checks += [lambda: check_usage(home, tmp), lambda: check_open(tmp, home),
               lambda: check_analyze_reads_only(examples + "M01.abd", examples + "anchor-bolt.abp", home)]
    mine, which = shards.mine(checks)
    for check in mine:
        check()
    shutil.rmtree(tmp)
    for p in problems:
        print(p)
    print("%d data files, %d projects, %d evaluations; %s: %d of %d checks, %d disagreements"
          % (len(data_files), len(projects), len(evaluations), which, len(mine), len(checks), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
