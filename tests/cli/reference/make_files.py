# SPDX-License-Identifier: GPL-3.0-or-later
"""Test data files and project files written byte by byte from the layouts, with edge values."""
import math
import os
import struct

OLD_HEADER = b"QUORVANE V5.0A   AABD "
NEW_HEADER = b"QUORVANE 20240826V5.0A"


def data_file(header=OLD_HEADER, new=None, words=None, test_no=b"T1", date=b"2026-01-02",
              pos=b"pos", fparam=12.75, waves=None, truncate=None):
    """A test data file; `words` overrides header words, `waves` lists the int16 samples."""
    new = b"20240826" in header.split(b"\0")[0] if new is None else new
    waves = waves if waves is not None else [[(i * 37) % 200 - 100 for i in range(64)]] * 2
    w = [0] * 48
    w[0], w[5], w[7], w[8], w[20], w[21], w[22], w[28] = len(waves) - 1, 0, 6500, 2000, 3000, 5100, 4700, len(waves[0])
    for k, v in (words or {}).items():
        w[k] = v & 0xFFFF
    b = bytearray(512)
    b[0:22] = header.ljust(22, b"\0")[:22]
    b[22:72] = b"unused text".ljust(50, b"\0")
    if new:
        b[72:172] = test_no.ljust(100, b"\0")[:100]
        b[172:185] = date.ljust(13, b"\0")[:13]
        b[185:235] = pos.ljust(50, b"\0")[:50]
        struct.pack_into("<48H", b, 236, *w)
        struct.pack_into("<3d", b, 332, fparam, 1.5, 2.5)
    else:
        b[72:82] = test_no.ljust(10, b"\0")[:10]
        b[82:95] = date.ljust(13, b"\0")[:13]
        b[95:145] = pos.ljust(50, b"\0")[:50]
        struct.pack_into("<48H", b, 145, *w)
        struct.pack_into("<3d", b, 241, fparam, 1.5, 2.5)
    for wave in waves:
        b += struct.pack("<%dh" % len(wave), *wave)
    return bytes(b[:truncate] if truncate is not None else b)


def record(**fields):
    """A 680-byte model record with a few plausible values and the given fields."""
    import halvix_ref as ref
    rec = bytearray(680)
    base = dict(nSampleNum=16, nWaveNum=6, nDesignLen=3000, nHeadPos=2, nTailPos=12, nFreePos=5,
                nFreeSegV=5180, nSampleRate=500000, nConcreteSegV=4700, szTestNo=b"T1",
                fCompactness=77.0, nQualityGrade=2, fYScale=1.25, dStretch=1.0, dAmpRatio=0.1,
                szResultDesc="密实度 77%".encode("gb18030"), fExposedLen=0.1)
    base.update(fields)
    flaws = base.pop("flaws", [])
    for k, v in base.items():
        ref.put(rec, k, v)
    for i, fl in enumerate(flaws):
        struct.pack_into("<4i", rec, 52 + 16 * i, *fl)
    return bytes(rec)


def project_file(header=b"QUORVANE V5.0A   AABP ", entries=(), models=(), count=None, block=None):
    """entries: (hasModel byte, name bytes); models: (entry index, record bytes, samples or None).
    Model blocks go behind the table; an entry's offset is its model's, else 0."""
    b = bytearray(21530)
    b[0:22] = header.ljust(22, b"\0")[:22]
    blk = block or [("工程%d" % i).encode("gb18030") for i in range(12)]
    for i, t in enumerate(blk):
        b[22 + 40 * i:62 + 40 * i] = t.ljust(40, b"\0")[:40]
    struct.pack_into("<i", b, 1046, len(entries) if count is None else count)
    offsets = {}
    for idx, rec, samples in models:
        offsets[idx] = len(b)
        n = struct.unpack_from("<I", rec)[0]
        samples = samples if samples is not None else [(i * 13) % 50 - 20 for i in range(n)] + [0, 500000]
        b += rec + struct.pack("<%di" % len(samples), *samples) + b"\0" * (4 * (n + 2))
    for i, (has, name) in enumerate(entries):
        e = 1050 + 40 * i
        b[e] = has
        b[e + 1:e + 36] = name.ljust(35, b"\0")[:35]
        struct.pack_into("<i", b, e + 36, offsets.get(i, 0))
    return bytes(b)


GB_POS = "K12+120 左侧边坡 第一排 锚杆检测位置说明文字很长很长".encode("gb18030")  # over 39 bytes

DATA = {
    "old.abd": dict(),
    "new.abd": dict(header=NEW_HEADER, test_no=b"A" * 40),
    "newmid.abd": dict(header=b"X20240826Y QUORV V5.1B"),
    "lower.abd": dict(header=b"quorvane v5.0a   aabd "),
    "v49.abd": dict(header=b"QUORVANE V4.9"),
    "v43.abd": dict(header=b"QUORVANE V4.3A   AABD "),
    "v43end.abd": dict(header=b"QUORVANE V4.3A"),
    "short3.abd": dict(header=b"5.1"),
    "short2.abd": dict(header=b"9."),
    "empty_header.abd": dict(header=b""),
    "unterminated.abd": dict(header=b"QUORVANE V5.0AABCDEFG9", test_no=b"0123456789",
                             date=b"2026-01-02-03", pos=b"p" * 50),
    "gbtexts.abd": dict(test_no="测点一".encode("gb18030"), pos="左侧边坡".encode("gb18030"),
                        date="二〇二六".encode("gb18030")),
    "gbheader.abd": dict(header="工程 V5.0A".encode("gb18030")),
    "gblongpos.abd": dict(pos=GB_POS),
    "gbnewno.abd": dict(header=NEW_HEADER, test_no=("测" * 20).encode("gb18030")),
    "extremes.abd": dict(waves=[[0, 1, -1, 100, -100, 32767, -32768, -32767, 16384, -16384] * 4]),
    "negative.abd": dict(waves=[[-(i * 91 % 3000) - 1 for i in range(50)], [-5, -10, -700, 3, 9, -2, 0, 1]
                                * 6 + [0, 0]]),
    "zeros.abd": dict(waves=[[0] * 30, [0] * 30]),
    "firsthead.abd": dict(waves=[[1000] + [5] * 20]),
    "word22zero.abd": dict(words={22: 0}),
    "word22zero_d0.abd": dict(words={22: 0, 20: 0}),
    "rates.abd": dict(words={5: 3}),
    "rate1.abd": dict(words={5: 1, 20: 4000, 22: 4700}),
    "rate2.abd": dict(words={5: 2}),
    "word25neg.abd": dict(words={25: 0x8000, 24: 7, 26: 9, 27: 0xFFFF}),
    "bigtail.abd": dict(words={20: 65535, 22: 1}),
    "onewave.abd": dict(waves=[[10, 20, 300, -400, 50] * 10]),
    "sixwaves.abd": dict(waves=[[((i * k) % 400) - 200 for i in range(40)] for k in range(1, 7)]),
    "sevenwaves.abd": dict(waves=[[i % 7 for i in range(20)]] * 7),
    "max8192.abd": dict(waves=[[(i % 300) - 150 for i in range(8192)]]),
    "over8192.abd": dict(waves=[[1] * 8193]),
    "nosamples.abd": dict(waves=[[]]),
    "fparam_neg.abd": dict(fparam=-0.75),
    "fparam_big.abd": dict(fparam=4294967295.5),
    "fparam_nan.abd": dict(fparam=math.nan),
    "short_in_words.abd": dict(truncate=180),
    "short_odd.abd": dict(truncate=181),
    "short_header.abd": dict(truncate=10),
    "short_samples.abd": dict(truncate=560),
    "zero_bytes.abd": dict(truncate=0),
    "new_short.abd": dict(header=NEW_HEADER, truncate=300),
    "marker_after_nul.abd": dict(header=b"QUORVANE V5.0A\x0020240826"),
    "marker_after_lead.abd": dict(header=b"QUORV \x8120240826 V5.0A"),
    "nonbmp_version.abd": dict(header=b"QUORVANE x.3" + "\U00010000".encode("gb18030")),
    "nonbmp_after_50.abd": dict(header=b"QUORVANE 5.0" + "\U00010000".encode("gb18030")),
    "half_word.abd": dict(truncate=146),
    "samples_0x8000.abd": dict(words={28: 0x8000}),
    "waves_0xffff.abd": dict(words={0: 0xFFFF}),
}

FLAWS = [(100, 300, 1, 3), (300, 100, 1, 3), (6, 8, 1, 2), (10, 11, 0, 3)]

def tagged(rec, state, layout=1, tag=b"HXEV"):
    """rec with an evaluation state tag in its unused bytes at 311."""
    b = bytearray(rec)
    b[311:317] = tag + bytes([layout, state])
    return bytes(b)


PROJECTS = {
    "plain.abp": dict(entries=[(0, b"A1"), (1, b"A2"), (0, "测点三".encode("gb18030"))],
                      models=[(1, record(), None)]),
    "caps.ABP": dict(header=b"quorvane V5.0A   aabp ", entries=[(1, b"M")], models=[(0, record(), None)]),
    "agp.agp": dict(header=b"QUORVANE V5.0A   AAGP ", entries=[(0, b"G")]),
    "acp.acp": dict(header=b"QuorVane V5.0A   AACP ", entries=[(1, b"C"), (1, b"D")],
                    models=[(0, record(flaws=FLAWS, nFlawNum=4, nFreePos=200, nTailPos=250, nHeadPos=20,
                                       nSampleNum=300), None),
                            (1, record(nFlawNum=12, flaws=FLAWS * 3, nQualityGrade=7), None)]),
    "badmagic.abp": dict(header=b"QUORVANX V5.0A   AABP ", entries=[(1, b"X")]),
    "badkind.abp": dict(header=b"QUORVANE V5.0A   AABD ", entries=[(1, b"X")]),
    "nospace.abp": dict(header=b"QUORVANE V5.0A   AAABP", entries=[(0, b"X")]),
    "shortheader.abp": dict(header=b"QUORVANE ABP ", entries=[(0, b"S")]),
    "count0.abp": dict(entries=[]),
    "fullslots.abp": dict(entries=[(0, b"A")], block=["满".encode("gb18030") * 20] * 6 + [b"x" * 40] * 6),
    "count512.abp": dict(entries=[(0, b"E%d" % i) for i in range(512)]),
    "countneg.abp": dict(entries=[(0, b"A")], count=-1),
    "count513.abp": dict(entries=[(0, b"A")], count=513),
    "hidden.abp": dict(entries=[(0, b"A"), (1, b"B")], count=1, models=[(1, record(), None)]),
    "flagtwo.abp": dict(entries=[(2, b"F")], models=[(0, record(), None)]),
    "nooffset.abp": dict(entries=[(1, b"Z")]),
    "longname.abp": dict(entries=[(0, b"N" * 40)]),
    "nonfinite.abp": dict(entries=[(1, b"I"), (1, b"J")],
                          models=[(0, record(dAmpRatio=math.inf, fCompactness=math.nan,
                                             fExposedLen=-math.inf, dStretch=1e308 * 10), None),
                                  (1, record(nSampleRate=0, fCompactness=95.83333587646484,
                                             dAmpRatio=0.1), None)]),
    "awkward.abp": dict(entries=[(1, b"W"), (1, b"V")],
                        models=[(0, record(dAmpRatio=1 / 3, dStretch=5e-324, fCompactness=1e-45,
                                           fExposedLen=3.4028234663852886e38, fReserved299=0.1,
                                           fYScale=16777217.0), None),
                                (1, record(dAmpRatio=1.7976931348623157e308, dStretch=123456789012345678.0,
                                           fCompactness=-1.5e-40, fExposedLen=1e-7), None)]),
    "states.abp": dict(entries=[(1, b"E0"), (1, b"N3"), (1, b"A"), (1, b"L2"), (1, b"F"), (1, b"U")],
                       models=[(0, tagged(record(dAmpRatio=0.0), 1), None),
                               (1, tagged(record(dAmpRatio=0.3), 0), None),
                               (2, tagged(record(), 2), None),
                               (3, tagged(record(dAmpRatio=0.0), 1, layout=2), None),
                               (4, tagged(record(), 1, tag=b"HXEW"), None),
                               (5, tagged(record(), 9), None)]),
    "negzero.abp": dict(entries=[(1, b"Z")], models=[(0, record(dAmpRatio=-0.0, fCompactness=-0.0), None)]),
    "bigsamples.abp": dict(entries=[(1, b"B")], models=[(0, record(nSampleNum=8193), [0] * 8195)]),
    "negflaws.abp": dict(entries=[(1, b"N")], models=[(0, record(nFlawNum=-3, flaws=FLAWS), None)]),
    "negmarks.abp": dict(entries=[(1, b"N")], models=[(0, record(nHeadPos=-5, nFreePos=-2, nTailPos=-9,
                                                                 nTubePos=-3, nFlawNum=1,
                                                                 flaws=[(-10, 40000, 1, 3)]), None)]),
}


def patched(name, data):
    """Projects whose model offsets are bent after writing."""
    b = bytearray(data)
    if name == "pastend.abp":
        struct.pack_into("<i", b, 1050 + 36, len(b) - 100)
    if name == "negoffset.abp":
        struct.pack_into("<i", b, 1050 + 36, -4)
    if name == "cutblock.abp":  # the last sample value missing
        del b[-4 * 18 - 4:]
    if name == "exactblock.abp":  # the block without its reserved zeros
        del b[-4 * 18:]
    if name == "intable.abp":  # a block that overlaps the table
        struct.pack_into("<i", b, 1050 + 36, 1050)
    if name == "shortfile.abp":
        del b[5000:]
    return bytes(b)


for n in ("intable.abp", "pastend.abp", "negoffset.abp", "cutblock.abp", "exactblock.abp", "shortfile.abp"):
    PROJECTS[n] = dict(entries=[(1, b"P"), (0, b"Q")], models=[(0, record(), None)])

EVALUATIONS = [
    ("0.5", "3.5", "3.5"), ("0.5", "8.5", "8.5"), ("0.1", "2.5", "2.5"), ("0.1", "1.5", "1.5"),
    ("0.1", "1.5", "2"), ("0.3", "10", "10"), ("0.3", "3", "3"), ("0.3", "10.000001", "10"),
    ("0.2", "3.2", "3.2"), ("0.4", "4.5", "4.5"), ("0.6", "5.5", "5.5"), ("0", "6.5", "6.5"),
    ("-0.5", "7.5", "7.5"), ("5", "9.5", "9.5"), ("0.19999", "3.5", "3.5"), ("0.2000001", "2.2", "2.2"),
    ("0.1", "0.95", "1"), ("0.1", "0.9499999", "1"), ("0.1", "3", "0"), ("0.1", "0", "0"),
    ("inf", "3.5", "3.5"), ("nan", "3.5", "3.5"), ("1e-30", "1e30", "1"), ("0.33", "7.123456789", "7.5"),
    ("0.2", "4", "4.2105263"), ("0.18", "3.8", "4"), ("-1e300", "3.5", "3.5"), ("1e39", "3.5", "3.5"),
    ("-1e-45", "2.0000001", "2.1"), ("0.5", "-3", "-3"), ("0.5", "3", "-inf"),
]


def write_all(folder):
    os.makedirs(folder, exist_ok=True)
    data = []
    for name, kw in DATA.items():
        path = os.path.join(folder, name)
        open(path, "wb").write(data_file(**kw))
        data.append(path)
    projects = []
    for name, kw in PROJECTS.items():
        path = os.path.join(folder, name)
        open(path, "wb").write(patched(name, project_file(**kw)))
        projects.append(path)
    return data, projects
