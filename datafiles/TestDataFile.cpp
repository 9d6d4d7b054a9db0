// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafiles/TestDataFile.h"

#include "base/Gb18030.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

const TestDataFile::Layout TestDataFile::kOldLayout = {72, 10, 82, 95, 145, 241};
const TestDataFile::Layout TestDataFile::kNewLayout = {72, 100, 172, 185, 236, 332};

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("TestDataFile", text);
}

std::uint16_t wordAt(const unsigned char* p)
{
    return std::uint16_t(p[0] | (p[1] << 8));
}

// The longest prefix of a gb18030 text of at most maxBytes bytes that ends on a character
// boundary, so that a cut text never ends in half a character.
int gb18030Prefix(const QByteArray& text, int maxBytes)
{
    int i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int len = 1;
        if (c >= 0x81 && c <= 0xFE && i + 1 < text.size()) {
            const auto c2 = static_cast<unsigned char>(text[i + 1]);
            len = (c2 >= 0x30 && c2 <= 0x39) ? 4 : 2;
        }
        if (i + len > maxBytes)
            break;
        i += len;
    }
    return std::min(i, int(text.size()));
}

// A field of the file up to its first NUL, cut to fit a record field of dstSize bytes with its NUL.
void copyText(const unsigned char* field, int fieldSize, char* dst, int dstSize)
{
    const QByteArray text = fieldBytes(reinterpret_cast<const char*>(field), fieldSize);
    const int n = gb18030Prefix(text, dstSize - 1);
    std::memset(dst, 0, size_t(dstSize));
    std::memcpy(dst, text.constData(), size_t(n));
}

std::int16_t toInt16(std::int32_t v)
{
    return std::int16_t(std::clamp<std::int32_t>(
        v, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

// double -> int32 truncating toward zero, saturating instead of the undefined behaviour of an
// out-of-range conversion; NaN gives fallback.
std::int32_t truncToInt32(double v, std::int32_t fallback)
{
    if (std::isnan(v))
        return fallback;
    if (v >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(v);
}

} // namespace

TestDataFile::TestDataFile()
{
    std::memset(&m_record, 0, sizeof m_record);
    initData();
}

TestDataFile::~TestDataFile()
{
    freeWaves();
}

void TestDataFile::initData()
{
    m_acq.reset();
    resetModelRecord(m_record, m_acq.nDesignLen);
    freeWaves();
    m_blocks.clear();
    m_autoMarks.clear();
    m_nMissingSamples = 0;
}

bool TestDataFile::allocWaves(int waveCount, int valuesPerWave)
{
    freeWaves();
    if (waveCount <= 0 || valuesPerWave < 0)
        return waveCount == 0;
    m_ppWaves = new (std::nothrow) std::int32_t*[size_t(waveCount)]();
    if (!m_ppWaves)
        return false;
    m_nWaveCount = waveCount;
    for (int i = 0; i < waveCount; ++i) {
        m_ppWaves[i] = new (std::nothrow) std::int32_t[size_t(valuesPerWave)]();
        if (!m_ppWaves[i]) {
            freeWaves();
            return false;
        }
    }
    return true;
}

void TestDataFile::freeWaves()
{
    if (m_ppWaves) {
        for (int i = 0; i < m_nWaveCount; ++i)
            delete[] m_ppWaves[i];
        delete[] m_ppWaves;
    }
    m_ppWaves = nullptr;
    m_nWaveCount = 0;
}

QString TestDataFile::headerText() const
{
    return fromGb18030(m_header.constData(), int(m_header.size()));
}

bool TestDataFile::isNewLayout(const QByteArray& header)
{
    return fieldBytes(header.constData(), int(std::min<qsizetype>(header.size(), kHeaderSize)))
        .contains(kNewLayoutMarker);
}

bool TestDataFile::passesVersionCheck(const QString& text)
{
    // The version sits at the end of the header ("... V5.0A"); compared as text, so "V4.9" passes
    // on its 'V' and "4.3A" fails.
    if (QString::compare(text.right(4), QLatin1String("5.0A"), Qt::CaseInsensitive) >= 0)
        return true;
    return QString::compare(text.right(3), QLatin1String("5.0"), Qt::CaseInsensitive) >= 0;
}

std::uint32_t TestDataFile::sampleRateFromCode(std::uint16_t code)
{
    switch (code) {
    case 0:
        return 500000;
    case 1:
        return 200000;
    case 2:
        return 100000;
    default:
        return 333333;
    }
}

std::int32_t TestDataFile::convertSample(std::int16_t raw)
{
    // Truncation toward zero after adding 0.5: negative values round toward zero (-5.6 -> -5).
    return std::int32_t(raw * 2000.0 / 32767.0 + 0.5);
}

TestDataFile::HeadMarks TestDataFile::findHead(
    const std::int32_t* wave, int n, const AcqParams& acq, std::int32_t head)
{
    auto absOf = [](std::int32_t v) { return std::llabs(static_cast<long long>(v)); };
    long long peak = 0;
    if (n > 0) {
        peak = absOf(wave[0]);
        for (int i = 1; i < n; ++i)
            peak = std::max(peak, absOf(wave[i]));
    }
    // The threshold is kept in 16 bits, as the instrument's software did.
    const std::int16_t threshold = toInt16(truncToInt32(double(peak) * 0.1 + 0.5, 0));

    int first = -1;
    for (int i = 0; i < n; ++i) {
        if (absOf(wave[i]) >= threshold) {
            first = i;
            break;
        }
    }
    if (first >= 0) {
        // Walk back from the first strong sample to where the pulse starts to rise.
        int j = first - 1;
        while (j >= 1) {
            const std::int32_t a = wave[j], b = wave[j + 1], p = wave[j - 1];
            const bool back = (a <= 0 && b < 0) || (a > 0 && a >= b)
                || (a > 0 && a < b && static_cast<long long>(a) - p >= 1);
            if (!back)
                break;
            --j;
        }
        head = std::max(j, 0);
    }

    HeadMarks marks;
    marks.head = head;
    marks.free = head;
    // Two-way travel time over the design length, in samples. Without a velocity there is no
    // travel time: the tail stays on the head rather than dividing by zero.
    double travel = 0.0;
    if (acq.nWaveVelocity != 0 && acq.nSampleRate != 0)
        travel
            = double(acq.nDesignLen) * (-0.002) / double(acq.nWaveVelocity) / (1.0 / double(acq.nSampleRate));
    marks.tail = truncToInt32(double(head) - travel, head);
    return marks;
}

FileResult TestDataFile::read(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened changes nothing: the previous test point stays loaded.
    if (!file.open(QIODevice::ReadOnly))
        return FileResult::failure(FileResult::OpenFailed, tr("文件打开失败！"));
    const FileResult result = read(file);
    m_strDataFile = result.ok() ? path : QString();
    return result;
}

FileResult TestDataFile::readTestPoint(const QString& projectFile, int projectKind, const QString& name)
{
    // A name from the project table must not lead outside the project's folder.
    if (!isSafeName(name))
        return FileResult::failure(
            FileResult::UnsafeName, tr("测点名称“%1”不能用作文件名，无法打开！").arg(name));
    return read(locate(projectFile, projectKind, name));
}

FileResult TestDataFile::read(QIODevice& device)
{
    initData();
    m_strDataFile.clear();
    m_bNewDataFormat = false;
    const FileResult result = readHeaderAndWaves(device);
    if (!result.ok()) {
        // Nothing of the file stays: the record is back at its reset values.
        initData();
    }
    return result;
}

FileResult TestDataFile::readHeaderAndWaves(QIODevice& device)
{
    // The first 512 bytes hold every field of both layouts; what a short file lacks stays 0.
    unsigned char head[kSamplesOffset] = {};
    device.seek(0);
    const qint64 got = device.read(reinterpret_cast<char*>(head), kSamplesOffset);
    m_header = QByteArray(reinterpret_cast<const char*>(head), kHeaderSize);
    m_bNewDataFormat = isNewLayout(m_header);

    if (!passesVersionCheck(headerText())) {
        // A file that ends before its header text was never written whole: it has no version.
        if (got <= 0)
            return FileResult::failure(FileResult::FileIncomplete, tr("无法打开该文件，文件是空的！"));
        if (got < kHeaderSize)
            return FileResult::failure(
                FileResult::FileIncomplete, tr("无法打开该文件，文件不完整，连文件头都不全！"));
        return FileResult::failure(FileResult::VersionTooLow, tr("无法打开该文件，版本号太低了！"));
    }

    const Layout& layout = m_bNewDataFormat ? kNewLayout : kOldLayout;
    std::uint16_t words[kHeaderWords];
    for (int i = 0; i < kHeaderWords; ++i)
        words[i] = wordAt(head + layout.wordsOffset + 2 * i);

    const int waveCount = words[0] + 1;
    const int sampleNum = words[28];
    if (waveCount > kMaxWaves)
        return FileResult::failure(FileResult::TooManyWaves,
            tr("无法打开该文件，波形数%1超过了%2道！").arg(waveCount).arg(kMaxWaves));
    if (sampleNum > kMaxSamples)
        return FileResult::failure(FileResult::TooManySamples,
            tr("无法打开该文件，每道采样点数%1超过了%2！").arg(sampleNum).arg(kMaxSamples));

    m_acq.nSampleRate = sampleRateFromCode(words[5]);
    m_acq.nSampleNum = std::uint32_t(sampleNum);
    m_acq.nFreqHigh = words[7];
    m_acq.nFreqLow = words[8];
    m_acq.nDesignLen = words[20];
    m_acq.nFreeSegVFile = words[21];
    m_acq.nWaveVelocity = words[22];

    ModelRecord& rec = m_record;
    rec.nSampleNum = std::uint32_t(sampleNum);
    rec.nWaveNum = std::uint32_t(waveCount);
    rec.nHeaderWord27 = words[27];
    rec.nDesignLen = words[20];
    rec.nSampleRate = m_acq.nSampleRate;
    rec.nHeadPos = words[24];
    rec.nTubePos = std::int16_t(words[25]);
    rec.nFreePos = std::int16_t(words[25]);
    rec.nTailPos = words[26];
    le_float64 storedParam;
    std::memcpy(&storedParam, head + layout.paramOffset, sizeof storedParam);
    const double param = storedParam;
    // Nothing uses this value; one outside the unsigned range is taken as 0.
    rec.nFileParam = (param >= 0.0 && param < 4294967296.0) ? std::uint32_t(param) : 0u;
    rec.fCompactness = 90.0f;
    rec.nQualityGrade = 0;
    rec.nRockGrade = 0;
    rec.nBoltType = 0;
    rec.nReserved639 = 0;

    // The new layout's test number passes through a 32-byte buffer: at most 31 bytes survive.
    copyText(head + layout.testNoOffset, layout.testNoSize, rec.szTestNo, sizeof rec.szTestNo);
    copyText(head + layout.testDateOffset, kTestDateSize, rec.szTestDate, sizeof rec.szTestDate);
    copyText(head + layout.testPosOffset, kTestPosSize, rec.szTestPos, sizeof rec.szTestPos);

    if (!allocWaves(waveCount, sampleNum + 4))
        return FileResult(); // as the window does: no wave loaded, no message

    QByteArray raw(2 * waveCount * sampleNum, '\0');
    // A short file leaves the rest of the samples 0.
    qint64 gotSamples = 0;
    if (got == kSamplesOffset && device.seek(kSamplesOffset))
        gotSamples = qMax<qint64>(0, device.read(raw.data(), raw.size()));
    // A sample cut in half by the end of the file is missing too.
    m_nMissingSamples = int((raw.size() - gotSamples + 1) / 2);
    const auto* bytes = reinterpret_cast<const unsigned char*>(raw.constData());

    m_blocks.reserve(waveCount);
    m_autoMarks.resize(waveCount);
    std::int32_t lastHead = 0;
    for (int w = 0; w < waveCount; ++w) {
        SharedWaveBlock block = makeWaveBlock();
        std::int32_t* values = block->data();
        std::int32_t* wave = m_ppWaves[w];
        const unsigned char* src = bytes + 2 * w * sampleNum;
        for (int i = 0; i < sampleNum; ++i) {
            const std::int32_t v = convertSample(std::int16_t(wordAt(src + 2 * i)));
            values[i] = v;
            wave[i] = v;
        }
        values[sampleNum] = 0;
        values[sampleNum + 1] = std::int32_t(m_acq.nSampleRate);

        const HeadMarks marks = findHead(wave, sampleNum, m_acq, lastHead);
        lastHead = marks.head;
        m_autoMarks[w] = {toInt16(marks.head), toInt16(marks.free), toInt16(marks.tail)};
        rec.nHeadPos = marks.head;
        rec.nFreePos = marks.free;
        rec.nTailPos = marks.tail;
        rec.nSampleRate = m_acq.nSampleRate;
        m_blocks.append(block);
    }
    return FileResult();
}

bool TestDataFile::isSafeName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1String("..")) && !name.contains(QChar(0))
        && !name.startsWith(QLatin1Char('.'));
}

QString TestDataFile::locate(const QString& projectFile, int projectKind, const QString& name)
{
    if (!isSafeName(name))
        return QString();
    static const char* const projectSuffixes[] = {".abp", ".acp", ".agp"};
    static const char* const dataSuffixes[] = {".abd", ".acd", ".agd"};
    const int kind = (projectKind >= 0 && projectKind <= 2) ? projectKind : 0;

    const QString dir = QFileInfo(projectFile).absolutePath();
    QString last = QFileInfo(dir).fileName();
    const int cut = last.indexOf(QLatin1String(projectSuffixes[kind]));
    if (cut >= 0)
        last.truncate(cut);
    const QString file = name + QLatin1String(dataSuffixes[kind]);
    const QString inSub = QStringLiteral("%1/%2/%3").arg(dir, last, file);
    if (QFileInfo::exists(inSub))
        return inSub;
    return QStringLiteral("%1/%2").arg(dir, file);
}
