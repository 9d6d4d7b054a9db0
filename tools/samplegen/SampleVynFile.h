// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVector>

#include <cstdint>

namespace samplegen {

// Writes a low-strain pile data file (.vyn) as the instrument leaves it: the 1024-byte header at
// its offsets, zero bytes up to 1024 + 32768 * (k + 1), then k + 1 wave records of 32816 bytes,
// each holding its samples as little-endian int32 from its start. Every field can be set, and raw
// bytes put anywhere, so a test can build the edge case it needs:
//
//   samplegen::SampleVynFile f;          // P01, 3800 m/s, C30, 800 mm, 12 m, 3 records
//   f.recordIndex = 32767;               // promises far more records than it holds
//   f.recordsWritten = 1;
//   f.write(dir.filePath("P01.vyn"));
//
// The waves are synthesised velocity traces: the hammer pulse (a half sine of kPulseWidth) rising at
// kPulseStart, the echo of the pile toe (same polarity) rising at the two-way time over the pile
// length and, with defectDepth set, an echo from that depth; a little deterministic noise (seed;
// each blow differs a bit). The echoes have the width of the pulse, so that the toe sits at its
// length whether it is read onset to onset or peak to peak. The waves travel at trueVelocity when
// it is set: the header then holds the nominal velocity and the toe echo is off the pile length
// until the velocity is calibrated on it.
struct SampleVynFile {
    QString projectName = QStringLiteral("滨江大道桥梁桩基检测");
    QString pileNo = QStringLiteral("P01");
    int waveVelocity = 3800;
    int concreteGrade = 3; // C30
    QByteArray testDate = "2026-12-28";
    int pileShape = 0; // 圆形
    int pileDiameter = 800;
    int pileLength = 12;
    int pointSource = 200;
    int pileClass = 0; // Ⅰ
    QString resultDesc = QStringLiteral("桩身完整");
    QString remarks = QStringLiteral("钻孔灌注桩");
    int sampleNum = 1024;
    int sampleInterval = 20; // µs
    int recordIndex = 2; // k: k + 1 records
    int triggerLevel = 5;
    int lowPass = 2000;
    int highPass = 10;
    int expAmplification = 3;
    int ampPosition = 300;
    int sensorType = 1; // 加速度计
    float sensitivity = 100.0f;
    QMap<int, QByteArray> bytesAt; // raw header bytes put last, over everything above

    static constexpr double kPulseStart = 1e-3; // s, the rise of the hammer pulse
    static constexpr double kPulseWidth = 1.2e-3; // s

    double trueVelocity = -1.0; // m/s the waves travel at; 0 or below: waveVelocity
    double defectDepth = -1.0; // m; below 0 none
    double defectEcho = 0.3; // relative to the hammer pulse; negative for a widening
    double noise = 60.0;
    std::uint32_t seed = 1;
    int deviatingBlow = -1; // this blow is struck badly: a weaker, wider pulse and a second hit
    int recordsWritten = -1; // records in the file (-1: k + 1)
    QVector<QVector<int>> records; // given samples instead of synthesised ones
    int truncateTo = -1; // cut the file to this many bytes (-1: whole)

    QByteArray header() const;
    QVector<int> synthesiseWave(int index) const;
    // The velocity the waves travel at, and the two-way time of the toe after the rise (s).
    double travelVelocity() const;
    double toeTime() const;
    QByteArray toBytes() const;
    // Writes toBytes() to path, creating missing folders. False (and *error) when it cannot.
    bool write(const QString& path, QString* error = nullptr) const;

    // The committed example: four piles of one site, in examples/lowstrain.
    static QVector<SampleVynFile> lowStrainExample();
    // Writes them as parentDir/lowstrain/<pileNo>.vyn.
    static bool writeLowStrainExample(const QString& parentDir, QString* error = nullptr);
};

} // namespace samplegen
