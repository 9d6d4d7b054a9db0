// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Documents checked as the client's office suite reads them: LibreOffice converts them headless
// (its own profile folder per run, or parallel runs fail silently), poppler counts PDF pages, and
// the zip parts are read back directly.

#include <KArchive>
#include <KArchiveDirectory>
#include <KArchiveFile>
#include <KZip>

#include "PdfText.h"
#include "report/XlsxReader.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>
#include <QXmlStreamReader>

namespace officecheck {

inline bool haveLibreOffice()
{
    return !QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty();
}

// Converts every file into outDir with one LibreOffice run ("pdf", or the CSV filter below).
// False when LibreOffice does not finish within two minutes or reports failure.
inline bool convert(const QStringList& files, const QString& to, const QString& outDir)
{
    QTemporaryDir profile;
    QProcess p;
    QStringList args{QStringLiteral("--headless"),
        QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
        QStringLiteral("--convert-to"), to, QStringLiteral("--outdir"), outDir};
    p.start(QStringLiteral("soffice"), args + files);
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// UTF-8 CSV (76) with Chinese intact (plain "csv" writes "??"), cells as shown (token 9: the
// number formats applied), the first sheet into <name>.csv (a trailing sheet token of -1 writes
// "<name>-<sheet> -1.csv" instead).
inline QString csvFilter()
{
    return QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false");
}

using pdftext::pdfPages;

// A CSV file as rows of cells (quoted cells may hold commas, doubled quotes and line feeds).
inline QVector<QStringList> readCsv(const QString& path)
{
    QFile f(path);
    QVector<QStringList> rows;
    if (!f.open(QIODevice::ReadOnly))
        return rows;
    const QString text = QString::fromUtf8(f.readAll());
    QStringList row;
    QString cell;
    bool quoted = false, any = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                cell += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = any = true;
        } else if (c == QLatin1Char(',')) {
            row << cell;
            cell.clear();
        } else if (c == QLatin1Char('\n')) {
            row << cell;
            rows << row;
            row.clear();
            cell.clear();
        } else if (c != QLatin1Char('\r')) {
            cell += c;
            any = true;
        }
    }
    if (!cell.isEmpty() || !row.isEmpty())
        rows << (row << cell);
    Q_UNUSED(any);
    return rows;
}

// The cells of the first sheet of a flat ODF spreadsheet (LibreOffice's "fods", what it made of a
// workbook) as rows of the properties of each cell's style ("style:vertical-align" -> "middle",
// "fo:text-align" -> "start", "fo:margin-left" -> "0.1457in", ...), repeated cells expanded.
inline QVector<QVector<QMap<QString, QString>>> fodsCellStyles(const QString& path)
{
    QFile f(path);
    QVector<QVector<QMap<QString, QString>>> rows;
    if (!f.open(QIODevice::ReadOnly))
        return rows;
    QXmlStreamReader xml(&f);
    QMap<QString, QMap<QString, QString>> styles;
    QString style;
    bool inTable = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString name = xml.qualifiedName().toString();
            if (name == QLatin1String("style:style")) {
                style = xml.attributes().value(QLatin1String("style:name")).toString();
            } else if (name.startsWith(QLatin1String("style:")) && name.endsWith(QLatin1String("-properties"))
                && !style.isEmpty()) {
                for (const QXmlStreamAttribute& a : xml.attributes())
                    styles[style].insert(a.qualifiedName().toString(), a.value().toString());
            } else if (name == QLatin1String("table:table")) {
                if (inTable)
                    break; // the first sheet only
                inTable = true;
            } else if (name == QLatin1String("table:table-row")) {
                rows.append(QVector<QMap<QString, QString>>());
            } else if (name == QLatin1String("table:table-cell") && !rows.isEmpty()) {
                const QXmlStreamAttributes a = xml.attributes();
                const int repeat
                    = std::max(1, a.value(QLatin1String("table:number-columns-repeated")).toInt());
                const QMap<QString, QString> props
                    = styles.value(a.value(QLatin1String("table:style-name")).toString());
                for (int i = 0; i < repeat && rows.last().size() < 64; ++i)
                    rows.last().append(props);
            }
        } else if (xml.isEndElement() && xml.qualifiedName() == QLatin1String("style:style")) {
            style.clear();
        }
    }
    return rows;
}

// The parts of a zip: name -> bytes.
inline QMap<QString, QByteArray> zipParts(const QByteArray& bytes)
{
    QMap<QString, QByteArray> parts;
    QBuffer buffer;
    buffer.setData(bytes);
    KZip zip(&buffer);
    if (!zip.open(QIODevice::ReadOnly))
        return parts;
    QList<QPair<QString, const KArchiveDirectory*>> dirs{{QString(), zip.directory()}};
    while (!dirs.isEmpty()) {
        const auto d = dirs.takeFirst();
        for (const QString& name : d.second->entries()) {
            const KArchiveEntry* e = d.second->entry(name);
            const QString path = d.first.isEmpty() ? name : d.first + QLatin1Char('/') + name;
            if (e->isDirectory())
                dirs.append({path, static_cast<const KArchiveDirectory*>(e)});
            else
                parts.insert(path, static_cast<const KArchiveFile*>(e)->data());
        }
    }
    return parts;
}

// What keeps the document at path (by its suffix: .pdf, .docx/.doc, .xlsx, .png) from opening, as
// a reader of that kind sees it; empty when it opens whole with `pages` pages (a workbook: data
// rows; -1: any number). A PDF is read by poppler, a document's pictures and a workbook's sheet
// are read back, every XML part must parse.
inline QString documentProblem(const QString& path, int pages = -1)
{
    QFileInfo info(path);
    if (!info.isFile() || info.isSymLink())
        return QStringLiteral("not a regular file");
    const QString suffix = info.suffix().toLower();
    if (suffix == QLatin1String("pdf")) {
        const int n = pdfPages(path);
        return n > 0 && (pages < 0 || n == pages) ? QString()
                                                  : QStringLiteral("pdfinfo reads %1 pages").arg(n);
    }
    if (suffix == QLatin1String("png")) {
        const QImage image(path);
        return image.isNull() ? QStringLiteral("not an image") : QString();
    }
    QFile f(path);
    const QMap<QString, QByteArray> parts
        = f.open(QIODevice::ReadOnly) ? zipParts(f.readAll()) : QMap<QString, QByteArray>();
    int count = 0;
    for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
        if (it.key().endsWith(QLatin1String(".xml")) || it.key().endsWith(QLatin1String(".rels"))) {
            QXmlStreamReader xml(it.value());
            while (!xml.atEnd())
                xml.readNext();
            if (xml.hasError())
                return it.key() + QStringLiteral(": ") + xml.errorString();
        } else if (it.key().endsWith(QLatin1String(".png"))) {
            if (QImage::fromData(it.value(), "PNG").isNull())
                return it.key() + QStringLiteral(": not an image");
            ++count;
        }
    }
    if (suffix == QLatin1String("xlsx")) {
        XlsxReader book;
        if (!book.read(path))
            return book.error();
        count = book.rowCount() - 1;
    } else if (!parts.contains(QStringLiteral("word/document.xml"))) {
        return QStringLiteral("no word/document.xml");
    }
    return pages < 0 || count == pages ? QString() : QStringLiteral("%1 pages or rows").arg(count);
}

} // namespace officecheck
