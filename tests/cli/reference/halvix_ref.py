# SPDX-License-Identifier: GPL-3.0-or-later
"""What halvix-cli info, project and evaluate must print, worked out from the file layouts alone.

Deliberately plain: a second, independent reading of the bytes, used only to check the real program.
Where the layouts leave a choice open, the result carries a note in `loose` naming the keys that the
checker must not hold the program to (or "refuse" when refusing the whole file is also fine).
"""
import codecs
import math
import struct

codecs.register_error("halvix-replace", lambda e: ("\ufffd", e.start + 1))

F32 = "f32"  # marks a value that is stored as float32
F64 = "f64"

GRADE_NAMES = ["Ⅰ类", "Ⅱ类", "Ⅲ类", "Ⅳ类"]
VERSION_TOO_LOW = "无法打开该文件，版本号太低了！"
FILE_EMPTY = "无法打开该文件，文件是空的！"
HEADER_CUT = "无法打开该文件，文件不完整，连文件头都不全！"
OPEN_FAILED = "文件打开失败！"
PROJECT_OPEN_FAILED = "打开文件失败，请重试！"


def f32(x):
    """Round a double to float32 (inf on overflow, as a C cast does)."""
    try:
        return struct.unpack("<f", struct.pack("<f", x))[0]
    except OverflowError:
        return math.copysign(math.inf, x)


def text(raw):
    """gb18030 text up to the first NUL."""
    raw = raw.split(b"\0", 1)[0]
    # A sequence cut off by the end gives nothing, as with Qt's codec: a lead byte, or lead and
    # digit, or lead, digit and a valid third byte as the last bytes of the text.
    i, n = 0, len(raw)
    while i < n:
        if not 0x81 <= raw[i] <= 0xFE:
            i += 1
        elif i + 1 == n or (0x30 <= raw[i + 1] <= 0x39 and (i + 2 == n or (0x81 <= raw[i + 2] <= 0xFE
                                                                        and i + 3 == n))):
            raw = raw[:i]
            break
        elif 0x30 <= raw[i + 1] <= 0x39:
            i += 4 if 0x81 <= raw[i + 2] <= 0xFE else 1
        else:
            i += 2
    # A bad byte becomes U+FFFD and decoding goes on at the next byte (Python's own "replace" would
    # swallow the digits after a lone lead byte). How many U+FFFD Qt gives differs; the checker knows.
    return raw.decode("gb18030", errors="halvix-replace")


def units(s):
    """UTF-16 code units, folded to lower case, for Qt's case-insensitive comparisons."""
    b = s.lower().encode("utf-16-le")
    return [b[i] | b[i + 1] << 8 for i in range(0, len(b), 2)]


def cut(raw, n):
    """Bytes up to the first NUL, at most n of them."""
    return raw.split(b"\0", 1)[0][:n]


# The 680-byte record: (name, offset, struct format or text size).
RECORD = [
    ("nSampleNum", 0, "I"), ("nWaveNum", 4, "I"), ("nHeaderWord27", 8, "i"), ("nDesignLen", 12, "I"),
    ("nDesignDiameter", 16, "I"), ("nHeadPos", 20, "i"), ("nTailPos", 24, "i"), ("nFreePos", 28, "i"),
    ("nFileParam", 32, "I"), ("nFreeSegV", 36, "I"), ("nSampleRate", 40, "I"), ("nReserved44", 44, "i"),
    ("nFlawNum", 48, "i"), ("szTestNo", 212, 32), ("szInstallDate", 244, 16), ("szTestDate", 260, 16),
    ("dAmpRatio", 280, "d"), ("fCompactness", 288, "f"), ("nQualityGrade", 292, "B"),
    ("nRockGrade", 293, "B"), ("nBoltType", 294, "B"), ("fExposedLen", 295, "f"),
    ("fReserved299", 299, "f"), ("bCustomLen", 303, "B"), ("fYScale", 307, "f"),
    ("szResultDesc", 335, 240), ("szTestPos", 576, 40), ("nConcreteSegV", 616, "I"),
    ("szBoltTypeName", 620, 19), ("nReserved639", 639, "B"), ("nFreqHigh", 640, "I"),
    ("nFreqLow", 644, "I"), ("nReserved648", 648, "B"), ("nReserved649", 649, "B"),
    ("nTubePos", 650, "h"), ("dStretch", 656, "d"),
]
FORMAT = {name: fmt for name, _, fmt in RECORD}


def decode_record(rec):
    out = {}
    for name, off, fmt in RECORD:
        if isinstance(fmt, int):
            out[name] = text(rec[off:off + fmt])
        else:
            v = struct.unpack_from("<" + fmt, rec, off)[0]
            out[name] = (F32, v) if fmt == "f" else (F64, v) if fmt == "d" else v
    n = max(0, min(out["nFlawNum"], 10))
    out["flaws"] = [dict(zip(("start", "end", "type", "level"), struct.unpack_from("<4i", rec, 52 + 16 * i)))
                    for i in range(n)]
    return out


def put(rec, name, value):
    off = next(o for n, o, _ in RECORD if n == name)
    fmt = FORMAT[name]
    if isinstance(fmt, int):
        rec[off:off + fmt] = value.ljust(fmt, b"\0")[:fmt]
    else:
        struct.pack_into("<" + fmt, rec, off, value)


# ---------------------------------------------------------------- info

def sample_value(v):
    return int(v * 2000.0 / 32767.0 + 0.5)


def find_head(wave, head_in, design_len, velocity, rate):
    """Automatic head, free end and tail; returns (head, free, tail or None when undefined)."""
    a = max((abs(x) for x in wave), default=0)
    threshold = int(a * 0.1 + 0.5)
    threshold = (threshold + 0x8000) % 0x10000 - 0x8000
    first = next((i for i, x in enumerate(wave) if abs(x) >= threshold), None)
    head = head_in
    if first is not None:
        j = first - 1
        while j >= 1:
            a, b, p = wave[j], wave[j + 1], wave[j - 1]
            if (a <= 0 and b < 0) or (a > 0 and a >= b) or (a > 0 and a < b and a - p >= 1):
                j -= 1
            else:
                break
        head = max(j, 0)
    if velocity == 0 or rate == 0:
        return head, head, None
    d = design_len * (-0.002) / velocity / (1.0 / rate)
    return head, head, head - int(d)


def wrap16(v):
    return (v + 0x8000) % 0x10000 - 0x8000


def info(path, data):
    """Expected (exit code, JSON object or error text, loose keys) of `info path`."""
    loose = set()
    header = text(data[:22])
    new = "20240826" in header
    tail4 = units(header)[-4:]
    tail3 = units(header)[-3:]
    if not (tail4 >= units("5.0A") or tail3 >= units("5.0")):
        if not data:
            return 1, FILE_EMPTY, loose
        return 1, HEADER_CUT if len(data) < 22 else VERSION_TOO_LOW, loose
    base = 236 if new else 145
    padded = data + b"\0" * 600
    words = list(struct.unpack_from("<48H", padded, base))
    if len(data) < base + 96 and len(data) % 2:
        loose.add("words")  # a word cut in half by the end of the file
    fparam = struct.unpack_from("<d", padded, 332 if new else 241)[0]
    if new:
        test_no, test_date, test_pos = cut(padded[72:172], 31), cut(padded[172:185], 13), padded[185:235]
    else:
        test_no, test_date, test_pos = cut(padded[72:82], 10), cut(padded[82:95], 13), padded[95:145]
    test_pos = cut(test_pos, 50)
    if len(test_pos) > 39:
        loose.add("refuse")  # cutting or refusing a long position text is open
        test_pos = test_pos[:39]

    rates = {0: 500000, 1: 200000, 2: 100000}
    acq = {"nSampleRate": rates.get(words[5], 333333), "nSampleNum": words[28], "nFreqHigh": words[7],
           "nFreqLow": words[8], "nDesignLen": words[20], "nFreeSegVFile": words[21],
           "nWaveVelocity": words[22]}
    nwaves, nsamples = words[0] + 1, words[28]
    if nsamples > 8192 or nwaves > 6:
        loose.add("refuse")
        return 0, None, loose | {"refuse-or-anything"}
    if nsamples == 0:
        loose.add("refuse")
        loose.add("marks")

    rec = bytearray(680)
    for name, value in [("nSampleNum", nsamples), ("nWaveNum", nwaves), ("nHeaderWord27", words[27]),
                        ("nDesignLen", words[20]), ("nFreeSegV", 5180), ("nSampleRate", acq["nSampleRate"]),
                        ("szTestNo", test_no), ("szTestDate", test_date), ("szTestPos", test_pos),
                        ("fCompactness", 90.0), ("fYScale", 1.0), ("nConcreteSegV", 4700),
                        ("nFreqHigh", 6000), ("nFreqLow", 2500), ("nTubePos", wrap16(words[25])),
                        ("dStretch", 1.0)]:
        put(rec, name, value)
    if math.isfinite(fparam) and 0 <= math.trunc(fparam) < 2 ** 32:
        put(rec, "nFileParam", math.trunc(fparam))
    else:
        loose.add("record.nFileParam")  # out of range for uint32: the conversion is not defined

    waves, head = [], 0
    need = 512 + 2 * nwaves * nsamples
    if len(data) < need:
        loose.add("samples")  # samples past the end of the file are open
    for i in range(nwaves):
        start = 512 + 2 * i * nsamples
        raw = padded[start:start + 2 * nsamples].ljust(2 * nsamples, b"\0")
        wave = [sample_value(v) for v in struct.unpack("<%dh" % nsamples, raw)]
        head, free, tail = find_head(wave, head, words[20], words[22], acq["nSampleRate"])
        if tail is None:
            loose.add("tail")
            tail = 0
        elif not -0x8000 <= tail < 0x8000:
            loose.add("waves.tail")  # wrapped or saturated in the 16-bit table: not said
        waves.append({"index": i, "head": wrap16(head), "free": wrap16(free), "tail": wrap16(tail),
                      "min": min(wave, default=None), "max": max(wave, default=None), "samples": wave})
        put(rec, "nHeadPos", head)
        put(rec, "nFreePos", free)
        put(rec, "nTailPos", max(min(tail, 2 ** 31 - 1), -2 ** 31))
    out = {"file": path, "layout": "new" if new else "old", "header": header, "acq": acq,
           "record": decode_record(rec), "waves": waves}
    if len(data) < need and nwaves * nsamples > 0:
        out["truncated"] = True  # samples the header promises are not in the file
    return 0, out, loose


# ---------------------------------------------------------------- project

BLOCK_KEYS = ["projectName", "itemName", "unitName", "instrument", "standard", "constructor",
              "supervisor", "testingOrg", "reportNo", "tester", "interpreter", "checker"]


def segment_lengths(r, flaws):
    rate = r["nSampleRate"]
    dt = 1.0 / rate if rate else 0.0  # a rate of 0 makes the lengths 0
    k1 = r["nFreeSegV"] * dt * 0.5
    k2 = r["nConcreteSegV"] * dt * 0.5
    head, tail, free = r["nHeadPos"], r["nTailPos"], r["nFreePos"]
    voids = 0
    for fl in flaws:
        if fl["type"] == 1 and fl["level"] == 3:
            lo, hi = min(fl["start"], fl["end"]), max(fl["start"], fl["end"])
            voids += max(0, min(hi, tail) - max(lo, free))
    exposed = f32((free - head) * k1)
    measured = f32((tail - free) * k2 + exposed + (k1 - k2) * voids)
    return {"exposed": (F32, exposed), "measured": (F32, measured),
            "anchored": (F32, f32(measured - exposed)), "voids": voids}


def project(path, data):
    """Expected (exit code, JSON object or error text, loose keys) of `project path`."""
    loose = set()
    if len(data) < 21530:
        loose.add("refuse")  # a file shorter than its table is outside the format
    padded = data.ljust(21530, b"\0")
    header = text(padded[:22])
    u = units(header)
    valid = u[:8] == units("quorvane") and u[-4:] in (units("ABP "), units("ACP "), units("AGP "))
    suffix = path.rsplit(".", 1)[-1].lower()
    out = {"file": path, "header": header, "valid": valid, "entries": [], "models": []}
    if suffix in ("abp", "acp", "agp"):
        out["kind"] = suffix
    if not valid:
        loose.update({"nTestedNum", "block"})
        return 0, out, loose
    n = struct.unpack_from("<i", padded, 1046)[0]
    if n < 0 or n > 512:
        return 1, None, loose
    out["nTestedNum"] = n
    out["block"] = {k: text(padded[22 + 40 * i:22 + 40 * i + 40]) for i, k in enumerate(BLOCK_KEYS)}
    for i in range(n):
        e = padded[1050 + 40 * i:1090 + 40 * i]
        out["entries"].append({"index": i, "name": text(e[1:36]), "hasModel": e[0] != 0,
                               "modelOffset": struct.unpack_from("<i", e, 36)[0]})
    for e in out["entries"]:
        if not e["hasModel"]:
            continue
        off = e["modelOffset"]
        m = {"name": e["name"], "offset": off}
        n_samples = struct.unpack_from("<I", data, off)[0] if 0 < off and off + 680 <= len(data) else None
        if n_samples is None or n_samples > 8192 or off + 680 + 4 * (n_samples + 2) > len(data):
            m["error"] = True
        else:
            rec = decode_record(data[off:off + 680])
            m["record"] = rec
            m["lengths"] = segment_lengths(rec, rec["flaws"])
            g = rec["nQualityGrade"]
            m["grade"] = GRADE_NAMES[g] if 0 <= g < 4 else ""
            m["evaluation"] = evaluation_state(data[off:off + 680])
            m["samples"] = list(struct.unpack_from("<%di" % n_samples, data, off + 680))
        out["models"].append(m)
    return 0, out, loose


# The evaluation state: "HXEV", layout 1, then the state in the record's unused bytes at 311;
# without that tag, evaluated by the engineer when a ratio is stored.
def evaluation_state(rec_bytes):
    if rec_bytes[311:315] == b"HXEV" and rec_bytes[315] == 1:
        return {1: "engineer", 2: "automatic"}.get(rec_bytes[316], "none")
    return "engineer" if struct.unpack_from("<d", rec_bytes, 280)[0] != 0.0 else "none"


# ---------------------------------------------------------------- evaluate

def div(a, b):
    if b == 0:
        if a == 0 or math.isnan(a):
            return math.nan
        return math.copysign(math.inf, a) * math.copysign(1.0, b)
    return a / b


def evaluate(ratio, measured, design):
    r, length = f32(ratio), f32(measured)
    length_ok = not (div(length, design) < 0.95)
    for limit, f in [(10, 0.3), (9, 0.4), (8, 0.5), (7, 0.6), (6, 0.7), (5, 0.8), (4, 0.9), (3, 1.0), (2, 1.2)]:
        if length > limit:
            break
    else:
        f = 1.5
    rc = r / f
    if rc >= 0.4:
        cp = 75 - (rc - 0.6) * 25
    elif rc >= 0.2:
        cp = 80 - (rc - 0.4) * 50
    else:
        cp = 90 - (rc - 0.2) * 50  # also NaN
    comp = f32(cp)  # Cp is kept as float32; the class is taken from that value
    if not length_ok or math.isnan(comp):
        grade = 3
    else:
        grade = 0 if comp >= 90 else 1 if comp >= 80 else 2 if comp >= 75 else 3
    shown = f32(math.floor(comp)) if math.isfinite(comp) else comp
    return {"rc": (F64, rc), "compactness": (F32, comp), "shown": (F32, shown), "grade": grade,
            "gradeName": GRADE_NAMES[grade], "lengthOk": length_ok}


# ---------------------------------------------------------------- open

def reset_block():
    """The project information block after the main window's reset, in a fresh process."""
    b = bytearray(1024)
    for lo, hi, v in [(568, 577, 1), (584, 588, 1), (594, 596, 1), (599, 599, 1)]:
        b[lo:hi + 1] = bytes([v]) * (hi - lo + 1)
    b[578], b[580], b[582] = 90, 80, 75
    return bytes(b)


def created_project(data_header, kind_tag, names):
    """Bytes of the project that `open` creates from a data directory with these data file names
    (in listing order), for a data file whose first 22 bytes are data_header (ASCII)."""
    head = data_header.split(b"\0", 1)[0][:17] + kind_tag + b" "  # the reader wants "ABP " at the end
    if len(head) < 22:
        head += b"\0"
    header = head + data_header[len(head):22]
    b = bytearray(header[:22].ljust(22, b"\0") + reset_block() + struct.pack("<i", len(names)) + bytes(20480))
    for i, name in enumerate(names):
        raw = name.split(".", 1)[0].encode("gb18030")[:32]  # toGb18030 cuts at 32 bytes, even mid-character
        b[1050 + 40 * i + 1:1050 + 40 * i + 1 + len(raw)] = raw
    return bytes(b)
