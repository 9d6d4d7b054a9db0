// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The report of the site whose every text is as long as its field takes (samplegen's
// longTextsSite), and what a page of it must show whole.

#include "base/Gb18030.h"
#include "report/ReportData.h"
#include "report/ReportModelLoader.h"
#include "samplegen/SampleSite.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>

namespace longtexts {

// The site written under dir and its four models read back as a report (waves included).
inline ReportData report(const QString& dir, bool latin)
{
    const samplegen::SampleSite site = samplegen::SampleSite::longTextsSite(latin);
    if (!site.write(dir))
        qFatal("cannot write the long-texts site");
    const QString project
        = dir + QLatin1Char('/') + site.name + QLatin1Char('/') + site.name + QStringLiteral(".abp");
    ReportData data;
    QStringList names;
    ReportModelLoader::loadFile(project, {}, false, data, nullptr, &names);
    ReportModelLoader::loadFile(project, names, true, data);
    if (data.count() != 4)
        qFatal("the long-texts site has %d models", data.count());
    return data;
}

// Without spaces and line feeds: a wrapped text, read back, is the same characters.
inline QString squeezed(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// The texts a page with models first .. first + count - 1 must show whole: the twelve project
// fields, and each model's test number, position and description.
inline QStringList pageTexts(const ReportData& data, int first, int count)
{
    QStringList texts;
    for (int slot = ProjectInfoBlock::ProjectName; slot <= ProjectInfoBlock::Checker; ++slot)
        texts << data.block.text(ProjectInfoBlock::Slot(slot));
    for (int k = first; k < first + count && k < data.count(); ++k) {
        const ModelRecord& r = data.records[k];
        texts << fromGb18030(r.szTestNo, sizeof r.szTestNo) << fromGb18030(r.szTestPos, sizeof r.szTestPos)
              << fromGb18030(r.szResultDesc, sizeof r.szResultDesc);
    }
    return texts;
}

} // namespace longtexts
