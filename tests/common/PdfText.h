// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a PDF says, through poppler-utils (pdfinfo, pdftotext): its page count and the text of a
// page, as a user copying from it gets it.

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace pdftext {

inline bool available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

inline QString run(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// -1 when the file is not a PDF pdfinfo reads.
inline int pages(const QString& pdf)
{
    for (const QString& line : run(QStringLiteral("pdfinfo"), {pdf}).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// The text of page (from 1), or of every page with page 0.
inline QString text(const QString& pdf, int page = 0)
{
    QStringList args;
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
             << QString::number(page);
    return run(QStringLiteral("pdftotext"), args << pdf << QStringLiteral("-"));
}

} // namespace pdftext
