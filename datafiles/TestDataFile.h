// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/AcqParams.h"
#include "datafiles/FileResult.h"
#include "datafiles/ModelRecord.h"
#include "datafiles/WaveBlock.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>

class QIODevice;

// A test data file (.abd anchor bolt, .acd anchor cable, .agd column): the waves the instrument
// recorded at one test point. Little-endian, texts gb18030 ended by a NUL inside their field.
//
//   0    22  header text; with "20240826" in it the file has the new layout, else the old one;
//            it ends in the instrument's version (5.0A or later is readable)
//   old layout                          new layout
//   22   50  text, not used             22   50  text, not used
//   72   10  test number                72  100  test number
//   82   13  test date                 172   13  test date
//   95   50  test position             185   50  test position
//                                       235    1  not used
//   145  96  48 header words (uint16)  236   96  48 header words
//   241   8  float64 -> nFileParam     332    8  float64 -> nFileParam
//   ...      not read up to 511         ...      not read up to 511
//   512      samples: nWaveNum waves one after the other, nSampleNum int16 each
//
// Header words used: 0 waves - 1, 5 sampling frequency code, 7/8 filter cut-offs, 20 design
// length (mm), 21 and 22 velocities (m/s), 24/25/26 the instrument's head, tube (int16) and tail
// marks, 27 carried along, 28 samples per wave.
//
// What happens to what a disk may hold:
// - a file shorter than its layout is read as far as it goes: header words and texts it does not
//   reach read as 0, samples it does not reach are 0;
// - a text that fills its field without a NUL is taken to the field's end; one longer than the
//   record's field is cut there, before a character that would not fit whole;
// - more than six waves or more than 8192 samples per wave is refused (TooManyWaves,
//   TooManySamples): no wave is loaded and the record stays reset, as after a failed version check;
// - a word 22 (velocity) of 0 puts the automatic tail on the head: there is no travel time to add
//   (the instrument's formula would divide by zero);
// - a first float64 that is negative, NaN or beyond 32 bits gives nFileParam 0 (nothing uses it).
//
// The object keeps what the main window keeps for the open data file: the acquisition parameters,
// the record, one array per wave (m_ppWaves), a shared block per wave for the views and the
// automatic marks. A file that cannot be opened changes nothing; once it is open the read resets
// them all first, so after any later failure nothing of an earlier file is left.
class TestDataFile {
public:
    static constexpr int kHeaderSize = 22;
    static constexpr int kSamplesOffset = 512;
    static constexpr int kHeaderWords = 48;
    static constexpr const char* kNewLayoutMarker = "20240826";

    // Where the fields of one layout lie.
    struct Layout {
        int testNoOffset;
        int testNoSize;
        int testDateOffset;
        int testPosOffset;
        int wordsOffset;
        int paramOffset;
    };
    static constexpr int kTestDateSize = 13;
    static constexpr int kTestPosSize = 50;
    static const Layout kOldLayout;
    static const Layout kNewLayout;

    // The automatic head, free-end and tail indexes of one wave, as the 16-bit table keeps them.
    struct AutoMarks {
        std::int16_t head = 0;
        std::int16_t free = 0;
        std::int16_t tail = 0;
    };
    // findHead's result before it goes into the 16-bit table.
    struct HeadMarks {
        std::int32_t head = 0;
        std::int32_t free = 0;
        std::int32_t tail = 0;
    };

    TestDataFile();
    ~TestDataFile();
    TestDataFile(const TestDataFile&) = delete;
    TestDataFile& operator=(const TestDataFile&) = delete;

    // Resets the acquisition parameters (keeping the design length) and the record, and drops the
    // waves, their blocks and marks. The main window resets its project information block beside
    // it (ProjectInfoBlock::reset()).
    void initData();

    // Releases the wave arrays, then allocates waveCount arrays of valuesPerWave zeroed values.
    // On failure releases what it got and returns false.
    bool allocWaves(int waveCount, int valuesPerWave);
    void freeWaves();

    // Reads a data file: reset, layout choice, version check, header words and texts, samples,
    // automatic marks. Failures: OpenFailed "文件打开失败！", VersionTooLow
    // "无法打开该文件，版本号太低了！", FileIncomplete (empty, or cut inside the header text: that
    // file has no version), TooManyWaves, TooManySamples.
    FileResult read(const QString& path);
    FileResult read(QIODevice& device); // the same from an open device, from its position 0
    // Picking test point `name` of a project: locate() and read(). An unsafe name is refused
    // (UnsafeName) without touching the disk; nothing changes then, as when the file cannot be
    // opened. (The window does nothing at all for an empty name; check before calling.)
    FileResult readTestPoint(const QString& projectFile, int projectKind, const QString& name);
    // The file of the last successful read (m_strDataFile), empty after a read from a device.
    QString path() const { return m_strDataFile; }

    const AcqParams& acq() const { return m_acq; }
    const ModelRecord& record() const { return m_record; }
    ModelRecord& record() { return m_record; }
    bool isNewDataFormat() const { return m_bNewDataFormat; }
    QByteArray header() const { return m_header; } // the 22 bytes as read (zero-filled if short)
    QString headerText() const; // up to its first NUL

    int waveCount() const { return m_nWaveCount; }
    int sampleCount() const { return int(m_acq.nSampleNum); }
    // Wave i's array: sampleCount() + 4 values, the samples first.
    const std::int32_t* wave(int i) const { return m_ppWaves[i]; }
    std::int32_t* const* waves() const { return m_ppWaves; }
    // The views' blocks, one per wave. The main window hands them on and then lets its own
    // references go (releaseBlocks()).
    const QVector<SharedWaveBlock>& blocks() const { return m_blocks; }
    void releaseBlocks() { m_blocks.clear(); }
    const QVector<AutoMarks>& autoMarks() const { return m_autoMarks; }
    // Samples the last read did not find in the file (a file shorter than its header promises);
    // they read as 0.
    int missingSamples() const { return m_nMissingSamples; }

    // The parts of the read, each usable alone.
    static bool isNewLayout(const QByteArray& header);
    static bool passesVersionCheck(const QString& headerText);
    static std::uint32_t sampleRateFromCode(std::uint16_t code); // 333333 for an unknown code
    static std::int32_t convertSample(std::int16_t raw);
    // The automatic marks of one wave of n values; head is the incoming head, kept when no sample
    // reaches the threshold.
    static HeadMarks findHead(const std::int32_t* wave, int n, const AcqParams& acq, std::int32_t head);

    // The data file of test point `name` of the project `projectFile` of kind 0 (.abp), 1 (.acp)
    // or 2 (.agp): "<dir>/<N>/<name><suffix>" if that exists, else "<dir>/<name><suffix>", where N
    // is the project's directory name (cut before the project suffix if it holds one). A name that
    // could leave that directory (see isSafeName) locates nothing: an empty path.
    static QString locate(const QString& projectFile, int projectKind, const QString& name);
    // A test point name that can name a file beside the project: not empty, no '/' or '\\', no
    // "..", no NUL, no leading dot. The one rule for names that go into paths (TestPointName
    // words its refusal). Other names are listed as they stand but never opened.
    static bool isSafeName(const QString& name);

private:
    FileResult readHeaderAndWaves(QIODevice& device);

    AcqParams m_acq;
    ModelRecord m_record;
    bool m_bNewDataFormat = false;
    QByteArray m_header;
    QString m_strDataFile;
    std::int32_t** m_ppWaves = nullptr;
    int m_nWaveCount = 0;
    int m_nMissingSamples = 0;
    QVector<SharedWaveBlock> m_blocks;
    QVector<AutoMarks> m_autoMarks;
};
