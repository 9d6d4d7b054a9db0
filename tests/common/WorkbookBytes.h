// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Workbooks made in memory for the workbook reader's tests and benchmarks: a zip of named parts,
// the smallest workbook part and relationships that name one sheet (xl/worksheets/s.xml), and the
// sheet of one cell in column IV of each row.

#include <KArchive>
#include <KZip>

#include <QBuffer>
#include <QByteArray>
#include <QMap>
#include <QString>

namespace workbookbytes {

inline QByteArray zipOf(const QMap<QString, QByteArray>& parts)
{
    QBuffer buffer;
    KZip zip(&buffer);
    zip.open(QIODevice::WriteOnly);
    for (auto it = parts.cbegin(); it != parts.cend(); ++it)
        zip.writeFile(it.key(), it.value());
    zip.close();
    return buffer.data();
}

const char* const kWorkbook
    = "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
      "<sheets><sheet name=\"表\" sheetId=\"1\" r:id=\"rId7\"/></sheets></workbook>";
const char* const kRels
    = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId7\" Type=\"x\" Target=\"/xl/worksheets/s.xml\"/></Relationships>";

// A workbook of that one sheet.
inline QByteArray withSheet(const QByteArray& sheet)
{
    return zipOf({{QStringLiteral("xl/workbook.xml"), kWorkbook},
        {QStringLiteral("xl/_rels/workbook.xml.rels"), kRels},
        {QStringLiteral("xl/worksheets/s.xml"), sheet}});
}

// Row r (from 1) holds the number r in column IV, the 256th, and nothing else: as dense rows this
// would be 256 cells a row.
inline QByteArray columnIvWorkbook(int rows)
{
    QByteArray sheet = "<worksheet><sheetData>";
    for (int r = 1; r <= rows; ++r)
        sheet += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"IV" + QByteArray::number(r) + "\"><v>"
            + QByteArray::number(r) + "</v></c></row>";
    return withSheet(sheet + "</sheetData></worksheet>");
}

} // namespace workbookbytes
