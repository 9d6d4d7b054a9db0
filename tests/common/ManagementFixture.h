// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small project and data files built by code for the management tests and the benchmark.

#include "TestFiles.h"
#include "base/Gb18030.h"
#include "datafiles/ModelRecord.h"
#include "datafiles/ProjectFile.h"
#include "datafiles/TestPointEntry.h"
#include "datafiles/WaveBlock.h"

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QVector>

#include <cstring>

namespace fixture {

constexpr qint64 kModels = 21530;
constexpr int kDefaultCount = -0x7fffffff;

inline QByteArray projectHeader(const char* kind = "AABP")
{
    QByteArray h = QByteArray("quorvane123456789") + kind + ' ';
    h.resize(22);
    return h;
}

// One model as the project holds it: the record and its N + 2 values.
struct Model {
    QString name;
    ModelRecord record;
    QVector<std::int32_t> values; // N samples, 0, sampling frequency
};

// Samples that walk through negative and positive values, different for every seed.
inline Model makeModel(const QString& name, int n, int seed)
{
    Model m;
    std::memset(&m.record, 0, sizeof m.record);
    m.record.nSampleNum = std::uint32_t(n);
    m.record.nWaveNum = 6;
    m.record.nSampleRate = 500000;
    m.record.dStretch = 1.0;
    toGb18030(name, m.record.szTestNo, 31);
    m.name = name;
    m.values.resize(n + 2);
    for (int i = 0; i < n; ++i)
        m.values[i] = std::int32_t(((i * 7919 + seed * 104729) % 3999) - 1999);
    m.values[n] = 0;
    m.values[n + 1] = 500000;
    return m;
}

inline WaveBlock waveOf(const Model& m)
{
    WaveBlock b;
    std::memset(&b, 0, sizeof b);
    std::memcpy(b.values, m.values.constData(), size_t(m.values.size()) * 4);
    return b;
}

inline QByteArray blockBytes(const Model& m)
{
    const int n = m.values.size() - 2;
    QByteArray b(680 + 8 * (n + 2), '\0');
    std::memcpy(b.data(), &m.record, 680);
    std::memcpy(b.data() + 680, m.values.constData(), size_t(n + 2) * 4);
    return b;
}

inline TestPointEntry entry(const QString& name, bool hasModel = false, std::int32_t offset = 0)
{
    TestPointEntry e;
    std::memset(&e, 0, sizeof e);
    e.bHasModel = hasModel ? 1 : 0;
    toGb18030(name, e.szName, 32);
    e.nModelOffset = offset;
    return e;
}

// A project with the given test points; the models (named like some of them) are appended in the
// order given, and their entries point at them.
inline QByteArray projectBytes(const QStringList& names, const QVector<Model>& models = {},
    const QByteArray& header = projectHeader(), int count = kDefaultCount)
{
    QByteArray f(int(kModels), '\0');
    std::memcpy(f.data(), header.constData(), size_t(qMin(22, header.size())));
    for (int i = 0; i < 1024; ++i)
        f[22 + i] = char(i % 251);
    const le_int32 c = count == kDefaultCount ? names.size() : count;
    std::memcpy(f.data() + 1046, &c, 4);
    QVector<TestPointEntry> entries;
    for (const QString& n : names)
        entries.append(entry(n));
    for (const Model& m : models) {
        for (TestPointEntry& e : entries) {
            if (fromGb18030(e.szName, 35) == m.name) {
                e.bHasModel = 1;
                e.nModelOffset = f.size();
            }
        }
        f.append(blockBytes(m));
    }
    std::memcpy(f.data() + 1050, entries.constData(), size_t(entries.size()) * 40);
    return f;
}

using testfiles::readFile;
using testfiles::writeFile;

// A test data file of `waves` waves of n samples; the test number text at 72 in either layout.
inline QByteArray dataFileBytes(const QString& testNo, bool newLayout, int waves = 2, int n = 64)
{
    QByteArray f(512, '\0');
    const QByteArray header
        = newLayout ? QByteArray("QUORVANE 20240826 V5.0A") : QByteArray("QUORVANE ABD   V5.0A");
    std::memcpy(f.data(), header.constData(), size_t(qMin(22, header.size())));
    char no[101] = {};
    toGb18030(testNo, no, newLayout ? 100 : 10);
    std::memcpy(f.data() + 72, no, newLayout ? 100 : 10);
    const int words = newLayout ? 236 : 145;
    auto word = [&](int i, std::uint16_t v) {
        f[words + 2 * i] = char(v & 0xff);
        f[words + 2 * i + 1] = char(v >> 8);
    };
    word(0, std::uint16_t(waves - 1));
    word(5, 0);
    word(20, 4000);
    word(21, 5180);
    word(22, 4700);
    word(28, std::uint16_t(n));
    for (int w = 0; w < waves; ++w) {
        for (int i = 0; i < n; ++i) {
            const std::int16_t v = std::int16_t(((i * 37 + w * 11) % 2000 - 1000) * 16);
            f.append(char(v & 0xff));
            f.append(char((v >> 8) & 0xff));
        }
    }
    return f;
}

// The models a project file holds, read as the reader does: by the used entries whose flag is set.
// Empty map and ok false when the file or one of its blocks cannot be read.
struct Contents {
    bool ok = false;
    int count = 0;
    QVector<TestPointEntry> entries;
    QMap<QString, Model> models;
    QMap<QString, qint64> offsets;
};

inline Contents contents(const QString& path)
{
    Contents c;
    const QByteArray f = readFile(path);
    if (f.size() < kModels || f.left(8).toLower() != "quorvane")
        return c;
    le_int32 count;
    std::memcpy(&count, f.constData() + 1046, 4);
    c.count = count;
    if (c.count < 0 || c.count > 512)
        return c;
    for (int i = 0; i < c.count; ++i) {
        TestPointEntry e;
        std::memcpy(&e, f.constData() + 1050 + 40 * i, 40);
        c.entries.append(e);
        if (!e.bHasModel)
            continue;
        const qint64 off = e.nModelOffset;
        if (off < kModels || off + 680 > f.size())
            return c;
        Model m;
        m.name = fromGb18030(e.szName, 35);
        std::memcpy(&m.record, f.constData() + off, 680);
        const qint64 n = m.record.nSampleNum;
        if (n > 8192 || off + 680 + 8 * (n + 2) > f.size())
            return c;
        m.values.resize(int(n + 2));
        std::memcpy(m.values.data(), f.constData() + off + 680, size_t(n + 2) * 4);
        for (qint64 k = 0; k < 4 * (n + 2); ++k) {
            if (f[int(off + 680 + 4 * (n + 2) + k)] != 0)
                return c; // the reserved part must be zero
        }
        c.models.insert(m.name, m);
        c.offsets.insert(m.name, off);
    }
    c.ok = true;
    return c;
}

inline bool sameModel(const Model& a, const Model& b)
{
    return std::memcmp(&a.record, &b.record, 680) == 0 && a.values == b.values;
}

// The project reader of File > Open takes the file and every model in it.
inline bool readerTakesIt(const QString& path)
{
    ProjectFile p;
    if (!p.read(path) || !p.isValid())
        return false;
    for (const QString& name : p.modelNames()) {
        ProjectFile::ModelBlock b;
        if (!p.readModel(name, b))
            return false;
    }
    return true;
}

// Every file, folder and link under root, hidden ones too, with its bytes (a link as its target,
// never followed): to see that an operation changed nothing, inside a site or beside it.
inline QMap<QString, QByteArray> tree(const QString& root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QFileInfo info(f);
        files.insert(f,
            info.isSymLink()   ? "-> " + QFile::encodeName(info.symLinkTarget())
                : info.isDir() ? QByteArray("/")
                               : readFile(f));
    }
    return files;
}

// What the reference reading of tests/cli/reference (Python, independent of our reader) makes of
// a project: the JSON of `halvix-cli project` as it works it out; empty when it refuses the file.
inline QJsonObject referenceProject(const QString& path)
{
    QProcess py;
    py.start(QStringLiteral("python3"),
        {"-c",
            "import sys, json; sys.path.insert(0, sys.argv[1]); import halvix_ref; "
            "d = open(sys.argv[2], 'rb').read(); rc, out, loose = halvix_ref.project(sys.argv[2], d); "
            "print(json.dumps(out if rc == 0 else {}))",
            qEnvironmentVariable("HALVIX_SOURCE_DIR") + "/tests/cli/reference", path});
    if (!py.waitForFinished(30000) || py.exitCode() != 0)
        return QJsonObject();
    return QJsonDocument::fromJson(py.readAllStandardOutput()).object();
}

// Both readers take the project as its bytes say: ours reads it and every model, and the
// reference reading lists the same entries and models with the same samples. Empty when they
// do, else what is wrong.
inline QString readersDisagree(const QString& path)
{
    const Contents c = contents(path);
    if (!c.ok)
        return QStringLiteral("the bytes are no readable project");
    if (!readerTakesIt(path))
        return QStringLiteral("our reader refuses it");
    const QJsonObject ref = referenceProject(path);
    if (ref.value("valid").toBool() != true)
        return QStringLiteral("the reference reader refuses it");
    const QJsonArray entries = ref.value("entries").toArray();
    if (entries.size() != c.count)
        return QStringLiteral("the reference reader lists %1 entries, not %2")
            .arg(entries.size())
            .arg(c.count);
    for (int i = 0; i < c.count; ++i)
        if (entries[i].toObject().value("name").toString() != fromGb18030(c.entries[i].szName, 35))
            return QStringLiteral("entry %1 differs").arg(i);
    const QJsonArray models = ref.value("models").toArray();
    if (models.size() != c.models.size())
        return QStringLiteral("the reference reader lists %1 models, not %2")
            .arg(models.size())
            .arg(c.models.size());
    for (const QJsonValue& v : models) {
        const QJsonObject m = v.toObject();
        const QString name = m.value("name").toString();
        if (m.contains("error") || !c.models.contains(name))
            return QStringLiteral("model %1 cannot be read").arg(name);
        const QVector<std::int32_t>& ours = c.models.value(name).values;
        const QJsonArray samples = m.value("samples").toArray();
        if (samples.size() != ours.size() - 2)
            return QStringLiteral("model %1 has another sample count").arg(name);
        for (int i = 0; i < samples.size(); ++i)
            if (samples[i].toInt() != ours[i])
                return QStringLiteral("model %1 differs at sample %2").arg(name).arg(i);
    }
    return QString();
}

} // namespace fixture
