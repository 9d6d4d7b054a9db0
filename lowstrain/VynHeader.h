// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The 1024-byte header of a low-strain pile data file (.vyn). Little-endian; texts are gb18030
// (the test date plain ASCII), each ended by a NUL inside its field or filling it. Offsets not
// listed are not read.
//
//   24   50  project name                    156  2  pile shape index (0 圆形, 1 方形)
//   74   38  pile number                     158  2  pile diameter, mm
//   112   2  wave velocity, m/s              160  2  pile length, m
//   122   2  concrete grade index            164  2  point-source distance, mm
//            (C15 C20 C25 C30 C35 C40-C80)   166  2  pile class index (Ⅰ Ⅱ Ⅲ Ⅳ)
//   124  32  test date, ASCII                168 64  result description
//   232  64  remarks                         296  2  samples per wave
//   298   2  sample interval, µs             302  2  record index k: the file holds k + 1 records
//   304   2  trigger level                   308  2  low-pass frequency, Hz
//   310   2  high-pass frequency, Hz         312  2  exponential amplification
//   314   2  amplification position          318  2  sensor type index (速度计, 加速度计)
//   320   4  sensitivity, mV/g, float32
//
// The integers are int16. Indexes come from the file as they stand: a name lookup outside its
// list gives an empty text, and the views show no current item.
//
// The bytes are held in one implicitly shared QByteArray of exactly 1024 bytes, so copies of a
// header (tabs, session, CLI) share one buffer.
class VynHeader {
public:
    static constexpr int kSize = 1024;

    static constexpr int kProjectNameOffset = 24;
    static constexpr int kProjectNameSize = 50;
    static constexpr int kPileNoOffset = 74;
    static constexpr int kPileNoSize = 38;
    static constexpr int kWaveVelocityOffset = 112;
    static constexpr int kConcreteGradeOffset = 122;
    static constexpr int kTestDateOffset = 124;
    static constexpr int kTestDateSize = 32;
    static constexpr int kPileShapeOffset = 156;
    static constexpr int kPileDiameterOffset = 158;
    static constexpr int kPileLengthOffset = 160;
    static constexpr int kPointSourceOffset = 164;
    static constexpr int kPileClassOffset = 166;
    static constexpr int kResultDescOffset = 168;
    static constexpr int kResultDescSize = 64;
    static constexpr int kRemarksOffset = 232;
    static constexpr int kRemarksSize = 64;
    static constexpr int kSampleNumOffset = 296;
    static constexpr int kSampleIntervalOffset = 298;
    static constexpr int kRecordIndexOffset = 302;
    static constexpr int kTriggerLevelOffset = 304;
    static constexpr int kLowPassOffset = 308;
    static constexpr int kHighPassOffset = 310;
    static constexpr int kExpAmplificationOffset = 312;
    static constexpr int kAmpPositionOffset = 314;
    static constexpr int kSensorTypeOffset = 318;
    static constexpr int kSensitivityOffset = 320;

    VynHeader(); // all zero
    // The first 1024 bytes of bytes; a shorter array is zero-filled.
    explicit VynHeader(const QByteArray& bytes);

    const QByteArray& bytes() const { return m_bytes; }

    QString projectName() const;
    QString pileNo() const;
    int waveVelocity() const;
    int concreteGrade() const;
    QString testDate() const;
    int pileShape() const;
    int pileDiameter() const;
    int pileLength() const;
    int pointSourceDistance() const;
    int pileClass() const;
    QString resultDesc() const;
    QString remarks() const;
    int sampleNum() const;
    int sampleInterval() const;
    int recordIndex() const;
    int triggerLevel() const;
    int lowPass() const;
    int highPass() const;
    int expAmplification() const;
    int ampPosition() const;
    int sensorType() const;
    float sensitivity() const;

    // The int16 at offset.
    int int16At(int offset) const;

    // The names of the index fields, in index order (the views' combo box items).
    static QStringList concreteGradeNames();
    static QStringList pileShapeNames();
    static QStringList pileClassNames();
    static QStringList sensorTypeNames();
    // names[index], or an empty text outside the list.
    static QString nameOf(const QStringList& names, int index);

private:
    QString text(int offset, int size) const;

    QByteArray m_bytes;
};
