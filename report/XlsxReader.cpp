// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/XlsxReader.h"

#include <KArchive>
#include <KArchiveDirectory>
#include <KArchiveFile>
#include <KZip>

#include "report/InputFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QScopedPointer>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace {

// The helpers here are no members and have no tr() of their own; the context name keeps their
// messages together with those of the class.
QString tr(const char* text)
{
    return QCoreApplication::translate("XlsxReader", text);
}

// A part's bytes, never more than the limit whatever its header claims; a null array (and
// *tooBig) when it is missing or larger.
QByteArray partBytes(const KArchiveDirectory* root, const QString& name, bool* tooBig)
{
    *tooBig = false;
    // The name is a path from the root of the archive without a leading slash, the form that
    // resolveTarget() produces.
    const KArchiveEntry* entry = root->entry(name);
    if (!entry || !entry->isFile())
        return QByteArray();
    const auto* file = static_cast<const KArchiveFile*>(entry);
    // The declared size turns away a large part before anything is unpacked; the length actually
    // read is tested again below.
    if (file->size() > XlsxReader::kMaxPartSize) {
        *tooBig = true;
        return QByteArray();
    }
    // createDevice() hands over a new device that the caller must delete, hence the scoped
    // pointer.
    QScopedPointer<QIODevice> device(file->createDevice());
    if (!device || (!device->isOpen() && !device->open(QIODevice::ReadOnly)))
        return QByteArray();
    // One byte more than allowed is requested, so that a part of exactly the limit passes and a
    // longer one is noticed without reading it all.
    QByteArray bytes = device->read(XlsxReader::kMaxPartSize + 1);
    if (bytes.size() > XlsxReader::kMaxPartSize) {
        *tooBig = true;
        return QByteArray();
    }
    // Callers test isNull() for a missing part, so an empty one has to become an empty array that
    // is not null.
    if (bytes.isNull())
        bytes = QByteArray(""); // an empty part is there, not missing
    return bytes;
}

// The texts of <t> inside the current element (an <si> or an <is>), phonetic runs left out.
QString itemText(QXmlStreamReader& xml)
{
    // The name of the element the reader stands on is kept, because the same loop has to end at
    // </si> for shared strings and at </is> for inline ones.
    const QString end = xml.name().toString();
    QString text;
    // Rich text is split into runs: <r><t>ab</t></r><r><t>cd</t></r> is joined to "abcd". A <t>
    // inside <rPh> is a reading aid, and this depth keeps it out.
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.name() == QLatin1String("t") && phonetic == 0)
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            else if (xml.name() == end)
                break;
        }
        if (text.size() > XlsxReader::kMaxPartSize)
            break;
    }
    return text;
}

// Targets are relative to the folder of workbook.xml: "worksheets/sheet1.xml" becomes
// "xl/worksheets/sheet1.xml", and "/xl/a.xml" becomes "xl/a.xml".
QString resolveTarget(const QString& target)
{
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    QStringList parts = QStringLiteral("xl").split(QLatin1Char('/'));
    for (const QString& p : target.split(QLatin1Char('/'))) {
        // A ".." removes the last folder, so "../a.xml" becomes "a.xml"; at the root it has no
        // effect.
        if (p == QLatin1String(".."))
            parts.isEmpty() ? void() : parts.removeLast();
        else if (!p.isEmpty() && p != QLatin1String("."))
            parts << p;
    }
    return parts.join(QLatin1Char('/'));
}

// The value of the current <c> element of type `type`, read up to its end: null for an empty
// cell, an error value or an unknown type. False (with *error) for a shared string index that
// is not one.
bool cellValue(
    QXmlStreamReader& xml, const QString& type, const QStringList& shared, QVariant* value, QString* error)
{
    QString raw;
    bool hasRaw = false;
    // The loop ends on </c>, so readSheet() can go on with the next cell. The attributes of <c>
    // are out of reach after the first step, which is why the type is passed in.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("c"))
            break;
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("v")) {
            raw = xml.readElementText(QXmlStreamReader::SkipChildElements);
            hasRaw = true;
        } else if (xml.name() == QLatin1String("is")) {
            *value = itemText(xml);
        }
    }
    // Without a <v> the value is either the inline text already set or still null.
    if (!hasRaw)
        return true;
    bool ok = false;
    if (type == QLatin1String("s")) {
        // The index counts from 0 in the order of the shared list: with 5 strings, 4 is the last
        // valid one and 5 marks the workbook as damaged.
        const int k = raw.trimmed().toInt(&ok);
        if (!ok || k < 0 || k >= shared.size()) {
            *error = tr("工作簿已损坏（字符串编号 %1）。").arg(raw.left(20));
            return false;
        }
        *value = shared[k];
    } else if (type == QLatin1String("str") || type == QLatin1String("inlineStr")) {
        *value = raw;
    } else if (type == QLatin1String("b")) {
        *value = raw.trimmed() == QLatin1String("1") ? 1.0 : 0.0;
    } else if (type.isEmpty() || type == QLatin1String("n")) {
        // Text that is no number leaves the value null, so the cell counts as empty instead of
        // failing the whole sheet.
        const double d = raw.trimmed().toDouble(&ok);
        if (ok && std::isfinite(d))
            *value = d;
    } // "e" (an error) and unknown types stay empty
    return true;
}

} // namespace

// Returns false so that a caller can report and leave in one statement. The cells go as well, so a
// failed read never shows part of a sheet.
bool XlsxReader::fail(const QString& message)
{
    m_strError = message;
    m_cells.clear();
    m_nRows = 0;
    return false;
}

// Letters are digits in base 26 with A as 1: "AB12" gives 1 * 26 + 2 = 28 and row 12, returned
// from zero as column 27 and row 11. The outputs are written only on success.
bool XlsxReader::parseCellRef(const QString& ref, int* column, int* row)
{
    int i = 0, c = 0, r = 0;
    // isLetter() also accepts other scripts, for which the subtraction of 'A' would make no sense;
    // so only ASCII passes.
    for (; i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128; ++i) {
        c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        // Testing after every letter, and below after every digit, keeps a long reference from
        // overflowing the int.
        if (c > kMaxColumns)
            return false;
    }
    const int letters = i;
    for (; i < ref.size() && ref[i].isDigit() && ref[i].unicode() < 128; ++i) {
        r = r * 10 + (ref[i].unicode() - '0');
        if (r > kMaxRows)
            return false;
    }
    // Refuses a reference without letters or without digits, anything left over as in "A1:B2", and
    // row 0, since rows are counted from 1.
    if (letters == 0 || i == letters || i != ref.size() || r == 0)
        return false;
    *column = c - 1;
    *row = r - 1;
    return true;
}

// A binary search by row, then column. It relies on the order that finishCells() sets up, so it
// cannot be used while the sheet is still being read.
QVector<XlsxReader::Cell>::const_iterator XlsxReader::lowerBound(int row, int column) const
{
    return std::lower_bound(m_cells.cbegin(), m_cells.cend(), qMakePair(row, column),
        [](const Cell& c, const QPair<int, int>& key) { return qMakePair(c.row, c.column) < key; });
}

QVariant XlsxReader::cell(int row, int column) const
{
    const auto it = lowerBound(row, column);
    // The search returns the next cell when the wanted one is absent, so both coordinates are
    // compared before its value is used.
    return it != m_cells.cend() && it->row == row && it->column == column ? it->value : QVariant();
}

int XlsxReader::columnCount(int row) const
{
    // The first cell of the next row, and the one before it.
    const auto it = lowerBound(row + 1, 0);
    // Cells at columns 0 and 3 give 4, so gaps are counted; a row without cells gives 0. The test
    // against the beginning must come before stepping back.
    return it != m_cells.cbegin() && (it - 1)->row == row ? (it - 1)->column + 1 : 0;
}

QString XlsxReader::text(int row, int column) const
{
    const QVariant v = cell(row, column);
    // The shortest form that reads back to the same number is used, so 0.1 shows as "0.1" without
    // trailing digits. An absent cell gives an empty string.
    return v.userType() == QMetaType::Double
        ? QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest)
        : v.toString();
}

bool XlsxReader::read(const QString& path)
{
    QFile file;
    QString error;
    // The size limit for the whole file applies here; readBytes() and a device passed in directly
    // are bound only by the limits on parts and cells.
    if (!inputfile::open(path, kMaxFileSize, file, &error))
        return fail(error);
    return read(file);
}

bool XlsxReader::readBytes(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return read(buffer);
}

bool XlsxReader::read(QIODevice& device)
{
    // Everything from an earlier read is cleared first, so one reader can be used again. The
    // wanted sheet name is left as it is.
    m_cells.clear();
    m_nRows = 0;
    m_strSheetName.clear();
    m_strError.clear();
    KZip zip(&device);
    if (!zip.open(QIODevice::ReadOnly))
        return fail(tr("不是Excel工作簿（.xlsx）文件。"));
    const KArchiveDirectory* root = zip.directory();
    QString sheetPath;
    QStringList shared;
    // Shared strings must be loaded before the cells that refer to them. Both calls have already
    // set the error through fail(), so nothing is added here.
    if (!readFirstSheet(root, &sheetPath) || !readSharedStrings(root, &shared))
        return false;
    bool tooBig = false;
    const QByteArray sheet = partBytes(root, sheetPath, &tooBig);
    if (sheet.isNull())
        return fail(tooBig ? tr("工作簿过大。") : tr("工作簿中没有工作表。"));
    if (!readSheet(sheet, shared))
        return false;
    // Lookups and the row count depend on this step, so it must follow every successful
    // readSheet().
    finishCells();
    return true;
}

// The sheet is found in two steps: workbook.xml gives the relationship id for a name, and the
// relationships part gives the path for that id.
bool XlsxReader::readFirstSheet(const KArchiveDirectory* root, QString* sheetPath)
{
    bool tooBig = false;
    const QByteArray workbook = partBytes(root, QStringLiteral("xl/workbook.xml"), &tooBig);
    if (workbook.isNull())
        return fail(tooBig ? tr("工作簿过大。") : tr("不是Excel工作簿（.xlsx）文件。"));
    QString sheetId;
    QXmlStreamReader xml(workbook);
    while (!xml.atEnd() && sheetId.isEmpty()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("sheet")) {
            QString id, name;
            for (const QXmlStreamAttribute& a : xml.attributes()) {
                // The relationship id is the "id" attribute with a namespace prefix. Only the
                // presence of a namespace is tested, not which one it is.
                if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty())
                    id = a.value().toString();
                else if (a.name() == QLatin1String("name"))
                    name = a.value().toString();
            }
            // With no name wanted, the first sheet listed is taken; otherwise the name must match
            // exactly, including case.
            if (m_strWantedSheet.isEmpty() || name == m_strWantedSheet) {
                sheetId = id;
                m_strSheetName = name;
            }
        }
    }
    if (sheetId.isEmpty())
        return fail(m_strWantedSheet.isEmpty() ? tr("工作簿中没有工作表。")
                                               : tr("工作簿中没有工作表“%1”。").arg(m_strWantedSheet));
    // A missing relationships part needs no test of its own: no path is found in it, and the last
    // line reports that there is no sheet.
    const QByteArray rels = partBytes(root, QStringLiteral("xl/_rels/workbook.xml.rels"), &tooBig);
    QXmlStreamReader relsXml(rels);
    while (!relsXml.atEnd() && sheetPath->isEmpty()) {
        if (relsXml.readNext() == QXmlStreamReader::StartElement
            && relsXml.name() == QLatin1String("Relationship")
            && relsXml.attributes().value(QLatin1String("Id")) == sheetId)
            *sheetPath = resolveTarget(relsXml.attributes().value(QLatin1String("Target")).toString());
    }
    return !sheetPath->isEmpty() || fail(tr("工作簿中没有工作表。"));
}

bool XlsxReader::readSharedStrings(const KArchiveDirectory* root, QStringList* shared)
{
    bool tooBig = false;
    const QByteArray strings = partBytes(root, QStringLiteral("xl/sharedStrings.xml"), &tooBig);
    // Only an oversized part is an error. A workbook without text cells may have no such part, and
    // the list then stays empty.
    if (tooBig)
        return fail(tr("工作簿过大。"));
    QXmlStreamReader xml(strings);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si")) {
            // An item costs a string even when empty: as many as cells at most.
            if (shared->size() >= kMaxCells)
                return fail(tr("工作簿过大。"));
            // Empty items are appended too, because cells refer to strings by position and a
            // skipped one would shift all that follow.
            shared->append(itemText(xml));
        }
    }
    // Reading no data at all also ends in an XML error, which must not count when the part is
    // missing or empty.
    if (xml.hasError() && !strings.isEmpty())
        return fail(tr("工作簿已损坏（共享字符串）：%1").arg(xml.errorString()));
    return true;
}

bool XlsxReader::readSheet(const QByteArray& sheet, const QStringList& shared)
{
    QXmlStreamReader xml(sheet);
    // Both numbers are optional in the file, so the position is counted along: -1 means that no
    // row has begun yet.
    int row = -1, nextColumn = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            bool ok = false;
            const int r = xml.attributes().value(QLatin1String("r")).toInt(&ok);
            // r="5" gives index 4, and a row without a number follows the one before it. r="0"
            // gives -1 and is refused below.
            row = ok ? r - 1 : row + 1;
            if (row < 0 || row >= kMaxRows)
                return fail(tr("工作表的行数超出范围。"));
            nextColumn = 0;
            continue;
        }
        if (xml.name() != QLatin1String("c") || row < 0)
            continue;
        // The counted position holds unless the cell has a reference. Of that, only the column is
        // used for storing; the row comes from the enclosing <row>.
        int column = nextColumn, refRow = row;
        const QString ref = xml.attributes().value(QLatin1String("r")).toString();
        if (!ref.isEmpty() && !parseCellRef(ref, &column, &refRow))
            return fail(tr("工作表的单元格超出范围：%1").arg(ref.left(20)));
        // A reference has been checked by parseCellRef() already; this catches cells without one
        // that were counted past the limit.
        if (column >= kMaxColumns)
            return fail(tr("工作表的列数超出范围。"));
        // Must come before empty cells are skipped, since they take up a column as well: after an
        // empty B1, a cell without reference is C1.
        nextColumn = column + 1;
        const QString type = xml.attributes().value(QLatin1String("t")).toString();
        QVariant value;
        QString error;
        if (!cellValue(xml, type, shared, &value, &error))
            return fail(error);
        // Empty cells, often present only for their formatting, are not stored and do not count
        // towards the limit.
        if (value.isNull())
            continue;
        if (m_cells.size() >= kMaxCells)
            return fail(tr("工作表的单元格过多（最多%1个）。").arg(kMaxCells));
        m_cells.append(Cell{row, column, value});
    }
    // The loop also ends on malformed XML, so without this test a truncated sheet would pass as a
    // shorter one.
    if (xml.hasError())
        return fail(tr("工作簿已损坏：%1").arg(xml.errorString()));
    return true;
}

void XlsxReader::finishCells()
{
    // Rows and cells normally come in order; a cell given twice keeps its last value.
    const auto before
        = [](const Cell& a, const Cell& b) { return a.row != b.row ? a.row < b.row : a.column < b.column; };
    // The sort has to be stable: cells with the same position keep their file order, which is what
    // lets the last value win below.
    if (!std::is_sorted(m_cells.cbegin(), m_cells.cend(), before))
        std::stable_sort(m_cells.begin(), m_cells.end(), before);
    // The list is compacted in place: A1=1, A1=2, B1=3 becomes A1=2, B1=3 with kept at 2. kept
    // never passes i, so no unread cell is overwritten.
    int kept = 0;
    for (int i = 0; i < m_cells.size(); ++i) {
        if (kept > 0 && m_cells[kept - 1].row == m_cells[i].row
            && m_cells[kept - 1].column == m_cells[i].column)
            m_cells[kept - 1].value = m_cells[i].value;
        else
            m_cells[kept++] = m_cells[i];
    }
    m_cells.resize(kept);
    // The last cell has the highest row after sorting. Cells in rows 0 and 9 give 10 rows, the
    // empty ones between included; trailing rows without values are not counted.
    m_nRows = m_cells.isEmpty() ? 0 : m_cells.last().row + 1;
}
