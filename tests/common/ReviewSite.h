// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A generated site with a test point of every kind a review meets, and a scripted reading that
// proposes for each what the review must make of it. The reading itself is tested on its own:
// here the proposals are fixed, so that the order, the states and the saves are what is checked.
//
//   P01 whole, Ⅰ类, sure          P06 the engineer's model saved (Ⅱ类); the reading says Ⅰ类
//   P02 short bolt                 P07 a proposal saved earlier; the reading says the same
//   P03 Ⅰ类 but unsure             P08 a model saved, never evaluated; the reading says Ⅱ类
//   P04 no clear bottom echo       P09 its data file is gone
//   P05 Ⅳ类 (strong bottom echo)   P10 whole, Ⅰ类, fairly sure

#include "base/Gb18030.h"
#include "datafiles/EvaluationState.h"
#include "datafiles/TestDataFile.h"
#include "project/ModelManager.h"
#include "project/ProposedModel.h"
#include "samplegen/SampleSite.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QString>

#include <cmath>
#include <limits>

namespace reviewsite {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

struct Script {
    double ratio; // NaN: no bottom
    double bottomAt; // the bottom mark as a share of the true bottom's sample
    double confidence;
    const char* reason;
};

inline const QHash<QString, Script>& scripts()
{
    static const QHash<QString, Script> s = {
        {"P01", {0.10, 1.0, 0.90, "底端反射清晰"}},
        {"P02", {0.20, 0.6, 0.85, "底端反射早于设计长度"}},
        {"P03", {0.12, 1.0, 0.35, "底端反射较弱"}},
        {"P04", {kNone, 0, 0.20, "底端反射不清晰"}},
        {"P05", {0.90, 1.0, 0.80, "底端反射强烈"}},
        {"P06", {0.10, 1.0, 0.90, "底端反射清晰"}},
        {"P07", {0.10, 1.0, 0.95, "底端反射清晰"}},
        {"P08", {0.30, 1.0, 0.70, "底端反射清晰"}},
        {"P09", {0.10, 1.0, 0.90, ""}},
        {"P10", {0.10, 1.0, 0.80, "底端反射清晰"}},
    };
    return s;
}

inline samplegen::SampleSite site()
{
    samplegen::SampleSite s;
    s.name = QStringLiteral("review");
    for (int i = 1; i <= 10; ++i) {
        samplegen::SamplePoint p;
        p.data.testNo = QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'));
        p.data.testPos = QStringLiteral("K1+%1 边坡").arg(100 + 20 * i);
        p.data.designLen = 3000;
        p.data.freeLen = 500;
        p.data.pulseHz = 10000.0;
        p.data.seed = std::uint32_t(i);
        s.points.append(p);
    }
    s.points[5].modelled = true; // P06: saved with a ratio, no state tag: the engineer's
    s.points[5].ampRatio = 0.24;
    s.points[5].compactness = 88.0f;
    s.points[5].qualityGrade = 1;
    s.points[7].modelled = true; // P08: saved without a ratio: never evaluated
    return s;
}

// The proposal the script gives for the point of that test number.
inline ReadingProposal propose(const TestDataFile& data)
{
    const QString no = fromGb18030(data.record().szTestNo, int(sizeof data.record().szTestNo));
    const Script s = scripts().value(no, {kNone, 0, 0.0, "?"});
    samplegen::SamplePoint shape = site().points.value(0);
    ReadingProposal p;
    p.status = ReadingStatus::NoClearEcho;
    p.wave = 0;
    p.head = shape.data.headIndex;
    p.free = shape.data.freeEchoIndex();
    p.designLength = double(std::uint32_t(data.record().nDesignLen)) / 1000.0;
    p.v1 = data.record().nFreeSegV;
    p.v2 = data.record().nConcreteSegV;
    p.confidence = s.confidence;
    p.reason = QString::fromUtf8(s.reason);
    if (std::isfinite(s.ratio)) {
        p.status = ReadingStatus::Read;
        p.bottom = int(shape.data.bottomEchoIndex() * s.bottomAt);
        p.ratio = s.ratio;
    }
    return p;
}

// Writes the site into parentDir and makes P07's proposal a saved one and P09's file go. The
// project's path, empty on failure.
inline QString write(const QString& parentDir)
{
    const samplegen::SampleSite s = site();
    if (!s.write(parentDir))
        return QString();
    const QString dir = parentDir + QStringLiteral("/review");
    const QString project = dir + QStringLiteral("/review.abp");
    TestDataFile data;
    if (!data.read(dir + QStringLiteral("/P07.abd")))
        return QString();
    ProposedModel m;
    if (!makeProposedModel(data, propose(data), s.block, m))
        return QString();
    if (!ModelManager(project).saveModelBlock(QStringLiteral("P07"), m.record, m.wave.get()).status.ok())
        return QString();
    if (!QFile::remove(dir + QStringLiteral("/P09.abd")))
        return QString();
    return project;
}

} // namespace reviewsite
