// SPDX-License-Identifier: GPL-3.0-or-later
#include "samplegen/SampleProject.h"

#include "base/Gb18030.h"
#include "datafiles/TestPointEntry.h"
#include "samplegen/SampleBytes.h"

#include <cstring>

namespace samplegen {

ProjectInfoBlock SampleProject::defaultBlock()
{
    ProjectInfoBlock b;
    // The whole struct is later copied into the file as raw bytes, so padding must be defined too.
    // It has to come before reset(), whose values it would otherwise wipe.
    std::memset(&b, 0, sizeof b);
    b.reset();
    b.setText(ProjectInfoBlock::ProjectName, QStringLiteral("示例边坡锚固工程"));
    b.setText(ProjectInfoBlock::Instrument, QStringLiteral("QV-5 声波反射仪"));
    b.setText(ProjectInfoBlock::Standard, QStringLiteral("JGJ/T 182-2009"));
    b.setText(ProjectInfoBlock::TestingOrg, QStringLiteral("示例检测中心"));
    return b;
}

SampleModel SampleProject::modelFromWave(
    const QString& name, const ModelRecord& rec, const std::int32_t* values)
{
    SampleModel m;
    m.name = name;
    m.record = rec;
    const int n = int(std::uint32_t(rec.nSampleNum));
    // Copies n + 2 values, so the caller's block must be at least that long for the count in rec.
    m.values = QVector<std::int32_t>(values, values + n + 2);
    return m;
}

QByteArray SampleProject::toBytes() const
{
    static const char* const tags[] = {"AABP", "AACP", "AAGP"};
    // 21530 is 1050 + 512 x 40: the room for the entry table, after which the models begin.
    QByteArray out(21530, '\0');
    QByteArray head = header;
    if (head.isEmpty())
        head = QByteArray("QUORVANE V5.0A   ") + tags[(kind >= 0 && kind <= 2) ? kind : 0] + ' ';
    // Replaces as many bytes as it inserts. A different length would shift every later offset.
    out.replace(0, qMin(22, int(head.size())), head.constData(), qMin(22, int(head.size())));
    out.replace(22, int(sizeof block), reinterpret_cast<const char*>(&block), int(sizeof block));
    putInt32(out, 1046, testedNumOverride != INT_MIN ? testedNumOverride : testPoints.size());

    QVector<std::int32_t> offsets(testPoints.size(), 0);
    QVector<bool> hasModel(testPoints.size(), false);
    for (const SampleModel& m : models) {
        const int offset = out.size();
        // Reserves eight bytes a value; the loop below fills the first four-byte run and the
        // second half stays zero.
        QByteArray blockBytes(680 + 8 * m.values.size(), '\0');
        std::memcpy(blockBytes.data(), &m.record, sizeof m.record);
        for (int i = 0; i < m.values.size(); ++i)
            putInt32(blockBytes, 680 + 4 * i, m.values[i]);
        out += blockBytes;
        // Finds the first entry of that name. If two models share a name, the later one's offset
        // stands.
        const int index = testPoints.indexOf(m.name);
        if (index >= 0)
            hasModel[index] = true;
        if (index >= 0)
            offsets[index] = m.offsetOverride != INT_MIN ? m.offsetOverride : offset;
    }
    // Names past kMaxTestPoints get no entry, though the count at 1046 still includes them.
    for (int i = 0; i < testPoints.size() && i < kMaxTestPoints; ++i) {
        TestPointEntry e;
        std::memset(&e, 0, sizeof e);
        e.bHasModel = hasModel[i] ? 1 : 0;
        toGb18030(testPoints[i], e.szName, 32);
        e.nModelOffset = offsets[i];
        out.replace(1050 + 40 * i, int(sizeof e), reinterpret_cast<const char*>(&e), int(sizeof e));
    }
    if (truncateTo >= 0 && truncateTo < out.size())
        out.truncate(truncateTo);
    return out;
}

bool SampleProject::write(const QString& path, QString* error) const
{
    return writeSampleFile(path, toBytes(), error);
}

} // namespace samplegen
