#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The report outputs as whole processes, as a user runs them, on a large generated site
# (halvix-samplegen site: 512 or 500 anchor bolts, every one modelled), pinned to two CPUs:
#
#   excel  `halvix-cli report --xlsx` of 512 models against xlsx_peer.py, a plain Python
#          xlsxwriter script writing the same cells; the two run in turns, the order swapped
#          every round, and the ratio is the median of the rounds' ratios
#   word   `halvix-cli report --docx` of 500 models: wall time, peak memory (/usr/bin/time), size
#   pdf    `halvix-cli report --pdf` of 500 models: wall time, size, and what pdfimages -list and
#          pdftotext find (vector waves: no images; the text layer)
#
#   /usr/bin/python3 bench/peers/export_peers.py --cli build/bench/cli/halvix-cli \
#       --samplegen build/bench/tools/halvix-samplegen [excel] [word] [pdf]
#
# (scripts/bench exports, or scripts/bench excel / word / pdf). Every figure is the median of the
# rounds with their range.
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile
from xml.etree import ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import benchlib  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
      "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
      "rel": "http://schemas.openxmlformats.org/package/2006/relationships"}
BORDERS = {"thin": 1, "medium": 2, "dashed": 3, "dotted": 4, "thick": 5, "double": 6, "hair": 7,
           "mediumDashed": 8, "dashDot": 9, "mediumDashDot": 10, "dashDotDot": 11,
           "mediumDashDotDot": 12, "slantDashDot": 13}


def cell_ref(ref):
    letters, digits = re.match(r"([A-Z]+)(\d+)", ref).groups()
    col = 0
    for ch in letters:
        col = col * 26 + ord(ch) - 64
    return int(digits) - 1, col - 1


def xlsx_formats(z):
    """xlsxwriter format properties for each cell format (xf) of the workbook."""
    st = ElementTree.fromstring(z.read("xl/styles.xml"))
    codes = {int(n.get("numFmtId")): n.get("formatCode") for n in st.findall("m:numFmts/m:numFmt", NS)}
    fonts = st.findall("m:fonts/m:font", NS)
    fills = st.findall("m:fills/m:fill", NS)
    borders = st.findall("m:borders/m:border", NS)
    out = []
    for xf in st.findall("m:cellXfs/m:xf", NS):
        p = {}
        num = int(xf.get("numFmtId", "0"))
        if num:
            p["num_format"] = codes.get(num, num)
        font = fonts[int(xf.get("fontId", "0"))]
        if font.find("m:b", NS) is not None:
            p["bold"] = True
        if font.find("m:i", NS) is not None:
            p["italic"] = True
        size = font.find("m:sz", NS)
        if size is not None and float(size.get("val")) != 11.0:
            p["font_size"] = float(size.get("val"))
        name = font.find("m:name", NS)
        if name is not None and name.get("val") != "Calibri":
            p["font_name"] = name.get("val")
        color = font.find("m:color", NS)
        if color is not None and color.get("rgb"):
            p["font_color"] = "#" + color.get("rgb")[-6:]
        pattern = fills[int(xf.get("fillId", "0"))].find("m:patternFill", NS)
        if pattern is not None and pattern.get("patternType") == "solid":
            fg = pattern.find("m:fgColor", NS)
            if fg is not None and fg.get("rgb"):
                p["bg_color"] = "#" + fg.get("rgb")[-6:]
        border = borders[int(xf.get("borderId", "0"))]
        for side in ("left", "right", "top", "bottom"):
            e = border.find(f"m:{side}", NS)
            if e is not None and e.get("style") in BORDERS:
                p[side] = BORDERS[e.get("style")]
        align = xf.find("m:alignment", NS)
        if align is not None:
            if align.get("horizontal"):
                p["align"] = align.get("horizontal")
            vertical = align.get("vertical")
            if vertical:
                p["valign"] = "vcenter" if vertical == "center" else vertical
            if align.get("wrapText") == "1":
                p["text_wrap"] = True
        out.append(p)
    return out


def xlsx_cells(path):
    """Everything xlsx_peer.py needs to write the same workbook."""
    with zipfile.ZipFile(path) as z:
        strings = []
        if "xl/sharedStrings.xml" in z.namelist():
            for si in ElementTree.fromstring(z.read("xl/sharedStrings.xml")).findall("m:si", NS):
                strings.append("".join(t.text or "" for t in si.iter(f"{{{NS['m']}}}t")))
        rels = {r.get("Id"): r.get("Target")
                for r in ElementTree.fromstring(z.read("xl/_rels/workbook.xml.rels")).findall("rel:Relationship", NS)}
        book = {"formats": xlsx_formats(z), "sheets": []}
        for s in ElementTree.fromstring(z.read("xl/workbook.xml")).findall("m:sheets/m:sheet", NS):
            target = rels[s.get(f"{{{NS['r']}}}id")].lstrip("/")
            ws = ElementTree.fromstring(z.read(target if target.startswith("xl/") else "xl/" + target))
            sheet = {"name": s.get("name"), "cols": [], "rows": [], "freeze": None, "fit": False,
                     "merges": [], "cells": []}
            for c in ws.findall("m:cols/m:col", NS):
                sheet["cols"].append([int(c.get("min")) - 1, int(c.get("max")) - 1, float(c.get("width")) - 0.7109375])
            pane = ws.find("m:sheetViews/m:sheetView/m:pane", NS)
            if pane is not None and pane.get("state") == "frozen":
                sheet["freeze"] = [int(float(pane.get("ySplit", "0"))), int(float(pane.get("xSplit", "0")))]
            fit = ws.find("m:sheetPr/m:pageSetUpPr", NS)
            sheet["fit"] = fit is not None and fit.get("fitToPage") == "1"
            values = {}
            for row in ws.findall("m:sheetData/m:row", NS):
                if row.get("customHeight") == "1":
                    sheet["rows"].append([int(row.get("r")) - 1, float(row.get("ht"))])
                for c in row.findall("m:c", NS):
                    r, col = cell_ref(c.get("r"))
                    t, v, xf = c.get("t", "n"), c.find("m:v", NS), int(c.get("s", "0"))
                    if t == "s":
                        values[(r, col)] = ["s", strings[int(v.text)], xf]
                    elif t == "inlineStr":
                        values[(r, col)] = ["s", "".join(x.text or "" for x in c.iter(f"{{{NS['m']}}}t")), xf]
                    elif t == "str":
                        values[(r, col)] = ["s", v.text or "", xf]
                    elif v is not None:
                        values[(r, col)] = ["n", float(v.text), xf]
                    else:
                        values[(r, col)] = ["b", None, xf]
            for m in ws.findall("m:mergeCells/m:mergeCell", NS):
                a, b = m.get("ref").split(":")
                (r0, c0), (r1, c1) = cell_ref(a), cell_ref(b)
                kind, value, xf = values.get((r0, c0), ["b", "", 0])
                sheet["merges"].append([r0, c0, r1, c1, "" if value is None else value, xf])
                for rr in range(r0, r1 + 1):
                    for cc in range(c0, c1 + 1):
                        values.pop((rr, cc), None)
            sheet["cells"] = [[r, c] + v for (r, c), v in sorted(values.items())]
            book["sheets"].append(sheet)
    return book


def make_site(samplegen, work, points):
    site = os.path.join(work, f"bolts-{points}", f"bolts-{points}.abp")
    if not os.path.exists(site):
        subprocess.run([samplegen, "site", work, "--points", str(points)], check=True)
    return site


def excel(args, cpu, work):
    site = make_site(args.samplegen, work, 512)
    ours = [args.cli, "report", site, "--xlsx", os.path.join(work, "ours.xlsx")]
    benchlib.run(ours, cpu)  # also warms the page cache
    cells = os.path.join(work, "cells.json")
    with open(cells, "w", encoding="utf-8") as f:
        json.dump(xlsx_cells(os.path.join(work, "ours.xlsx")), f, ensure_ascii=False)
    peer = [sys.executable, os.path.join(HERE, "xlsx_peer.py"), cells, os.path.join(work, "peer.xlsx")]
    benchlib.run(peer, cpu)
    t_ours, t_peer, ratios = [], [], []
    for i in range(args.rounds):
        pair = [(ours, t_ours), (peer, t_peer)]
        for cmd, times in pair if i % 2 == 0 else reversed(pair):
            times.append(benchlib.run(cmd, cpu)[0] * 1e3)
        ratios.append(t_ours[-1] / t_peer[-1])
    cells_n = sum(len(s["cells"]) + len(s["merges"]) for s in xlsx_cells(os.path.join(work, "peer.xlsx"))["sheets"])
    print(f"| Excel export, 512 models (`report --xlsx`) | {benchlib.spread(t_ours)} ms | "
          f"xlsxwriter script, the same {cells_n} cells: {benchlib.spread(t_peer)} ms | "
          f"{benchlib.spread(ratios, '×', 2)} | ≤ 0.5× the script |")


def word(args, cpu, work):
    site = make_site(args.samplegen, work, 500)
    out = os.path.join(work, "ours.docx")
    cmd = [args.cli, "report", site, "--docx", out]
    benchlib.run(cmd, cpu)
    walls, peaks = [], []
    for _ in range(args.rounds):
        wall, peak, _ = benchlib.run(cmd, cpu)
        walls.append(wall)
        peaks.append(peak)
    size = os.path.getsize(out) / 1e6
    print(f"| Word export, 500 models (`report --docx`) | {benchlib.spread(walls)} s | "
          f"peak {benchlib.spread(peaks)} MiB, {size:.1f} MB | | < 5 s, peak < 200 MiB |")


def pdf(args, cpu, work):
    site = make_site(args.samplegen, work, 500)
    out = os.path.join(work, "ours.pdf")
    cmd = [args.cli, "report", site, "--pdf", out]
    benchlib.run(cmd, cpu)
    walls = [benchlib.run(cmd, cpu)[0] for _ in range(args.rounds)]
    size = os.path.getsize(out) / 1e6
    images = subprocess.run(["pdfimages", "-list", out], check=True, capture_output=True, text=True).stdout
    n_images = max(0, len(images.strip().splitlines()) - 2)
    text = subprocess.run(["pdftotext", "-enc", "UTF-8", out, "-"], check=True, capture_output=True, text=True).stdout
    pages = text.count("\f")
    print(f"| PDF, 500 models (`report --pdf`) | {benchlib.spread(walls)} s | {size:.1f} MB, {pages} pages, "
          f"{n_images} images, {len(text)} characters of text | | < 1.5 s, < 10 MB |")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cli", required=True, help="halvix-cli (Release build)")
    ap.add_argument("--samplegen", required=True, help="halvix-samplegen")
    ap.add_argument("--work", help="folder for the sites and outputs (default: a temporary one)")
    ap.add_argument("--rounds", type=int, default=7)
    ap.add_argument("which", nargs="*", choices=["excel", "word", "pdf"], default=["excel", "word", "pdf"])
    args = ap.parse_args()
    cpu = benchlib.cpus(2)
    work = args.work or tempfile.mkdtemp(prefix="halvix-exports-")
    os.makedirs(work, exist_ok=True)
    try:
        print(f"Report outputs as whole processes: {benchlib.machine_line(cpu)}; median of {args.rounds} "
              f"runs (range)")
        print()
        print("| output | ours | peer or what it makes | ours / peer | goal |")
        print("|---|---|---|---|---|")
        for name in args.which:
            {"excel": excel, "word": word, "pdf": pdf}[name](args, cpu, work)
    finally:
        if not args.work:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
