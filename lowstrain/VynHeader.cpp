// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowstrain/VynHeader.h"

#include "base/Gb18030.h"

#include <QObject>

#include <cstdint>
#include <cstring>

// Keeps the header as raw bytes and decodes a field each time its getter is called, so no value is
// checked up front. Both constructors leave the buffer exactly kSize bytes long, and the getters
// rely on that for their fixed offsets. Integers go through int16At and most texts through text,
// while the date and the float read their bytes directly.
VynHeader::VynHeader()
    : m_bytes(kSize, '\0')
{
}

VynHeader::VynHeader(const QByteArray& bytes)
    : m_bytes(bytes.left(kSize))
{
    // Padding keeps every field offset readable. With 300 bytes of input the sample interval at
    // 298 is still real, while the record index at 302 reads as 0.
    if (m_bytes.size() < kSize)
        m_bytes.append(QByteArray(kSize - m_bytes.size(), '\0'));
}

int VynHeader::int16At(int offset) const
{
    // The last offset accepted is 1022. A 0 from here looks the same as a stored 0.
    if (offset < 0 || offset + 2 > kSize)
        return 0;
    const auto* p = reinterpret_cast<const std::uint8_t*>(m_bytes.constData() + offset);
    // The low byte comes first whatever the host's byte order, and the last cast restores the
    // sign: FF FF becomes 65535, then -1.
    return std::int16_t(std::uint16_t(p[0] | (p[1] << 8)));
}

QString VynHeader::text(int offset, int size) const
{
    // Offset and size are not checked here, so they must describe a field inside the 1024 bytes,
    // as the callers' constants do.
    return fromGb18030(m_bytes.constData() + offset, size);
}

QString VynHeader::projectName() const
{
    return text(kProjectNameOffset, kProjectNameSize);
}
QString VynHeader::pileNo() const
{
    return text(kPileNoOffset, kPileNoSize);
}
int VynHeader::waveVelocity() const
{
    return int16At(kWaveVelocityOffset);
}
int VynHeader::concreteGrade() const
{
    return int16At(kConcreteGradeOffset);
}

QString VynHeader::testDate() const
{
    // Latin-1 maps each byte to one character, so a byte outside ASCII cannot make the decoding
    // fail.
    return QString::fromLatin1(fieldBytes(m_bytes.constData() + kTestDateOffset, kTestDateSize));
}

int VynHeader::pileShape() const
{
    return int16At(kPileShapeOffset);
}
int VynHeader::pileDiameter() const
{
    return int16At(kPileDiameterOffset);
}
int VynHeader::pileLength() const
{
    return int16At(kPileLengthOffset);
}
int VynHeader::pointSourceDistance() const
{
    return int16At(kPointSourceOffset);
}
int VynHeader::pileClass() const
{
    return int16At(kPileClassOffset);
}
QString VynHeader::resultDesc() const
{
    return text(kResultDescOffset, kResultDescSize);
}
QString VynHeader::remarks() const
{
    return text(kRemarksOffset, kRemarksSize);
}
int VynHeader::sampleNum() const
{
    return int16At(kSampleNumOffset);
}
int VynHeader::sampleInterval() const
{
    return int16At(kSampleIntervalOffset);
}
int VynHeader::recordIndex() const
{
    return int16At(kRecordIndexOffset);
}
int VynHeader::triggerLevel() const
{
    return int16At(kTriggerLevelOffset);
}
int VynHeader::lowPass() const
{
    return int16At(kLowPassOffset);
}
int VynHeader::highPass() const
{
    return int16At(kHighPassOffset);
}
int VynHeader::expAmplification() const
{
    return int16At(kExpAmplificationOffset);
}
int VynHeader::ampPosition() const
{
    return int16At(kAmpPositionOffset);
}
int VynHeader::sensorType() const
{
    return int16At(kSensorTypeOffset);
}

float VynHeader::sensitivity() const
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(m_bytes.constData() + kSensitivityOffset);
    // Each byte is widened before its shift, because a set top bit shifted by 24 would not fit a
    // signed int.
    const std::uint32_t bits = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
        | (std::uint32_t(p[3]) << 24);
    float v;
    // Copying the bits avoids an aliasing violation: 00 00 80 3F gives 0x3F800000, which is 1.0.
    // The result may also be NaN or infinite.
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

QStringList VynHeader::concreteGradeNames()
{
    // The position in the list is the index stored in files, so inserting or reordering entries
    // would rename the grades of existing files.
    return {QStringLiteral("C15"), QStringLiteral("C20"), QStringLiteral("C25"), QStringLiteral("C30"),
        QStringLiteral("C35"), QStringLiteral("C40-C80")};
}

QStringList VynHeader::pileShapeNames()
{
    return {QObject::tr("圆形"), QObject::tr("方形")};
}

QStringList VynHeader::pileClassNames()
{
    return {QStringLiteral("Ⅰ"), QStringLiteral("Ⅱ"), QStringLiteral("Ⅲ"), QStringLiteral("Ⅳ")};
}

QStringList VynHeader::sensorTypeNames()
{
    return {QObject::tr("速度计"), QObject::tr("加速度计")};
}

QString VynHeader::nameOf(const QStringList& names, int index)
{
    return index >= 0 && index < names.size() ? names.at(index) : QString();
}
