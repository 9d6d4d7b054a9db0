// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>

class QIODevice;

// A small reader of one worksheet (the first unless told) of an .xlsx workbook: the values of its cells, a
// text (shared, inline or formula string) as a QString, a number as a double, a boolean as 0 or 1, anything
// else (errors, empty cells) as a null QVariant. Formats, styles, formulas and the other sheets are not read.
//
// Workbooks come from anywhere, so every size is bounded: a part may unpack to at most 32 MB, a
// sheet may reach at most 100 000 rows and 256 columns; anything past that, a broken zip or
// broken XML is refused with a message and no cells.
//
// The parts it reads:
//   xl/workbook.xml               the first <sheet r:id="..."> in document order (or the one named)
//   xl/_rels/workbook.xml.rels    that id's Target (relative to xl/, or absolute from the root)
//   xl/sharedStrings.xml          <si> items: the <t> texts of each, phonetic runs left out
//   the sheet                     <row><c r="B2" t="s|inlineStr|str|b|e|n"><v>|<is><t>
class XlsxReader {
public:
    static constexpr qint64 kMaxPartSize = 32 * 1024 * 1024;
    static constexpr int kMaxRows = 100000;
    static constexpr int kMaxColumns = 256;

    // The sheet of that name is read instead of the first one (empty: the first again).
    void setSheet(const QString& name) { m_strWantedSheet = name; }

    bool read(const QString& path);
    bool read(QIODevice& device); // the whole device, from the start
    bool readBytes(const QByteArray& bytes);

    QString error() const { return m_strError; }
    QString sheetName() const { return m_strSheetName; }
    int rowCount() const { return m_rows.size(); }
    // 0-based; a null QVariant outside the cells read.
    QVariant cell(int row, int column) const;
    // The cell as text: a number in its shortest round-trip form, a text as it stands.
    QString text(int row, int column) const;
    int columnCount(int row) const { return row >= 0 && row < m_rows.size() ? m_rows[row].size() : 0; }

    // "B12" as 0-based column and row; false when it is not a cell reference within the limits.
    static bool parseCellRef(const QString& ref, int* column, int* row);

private:
    bool fail(const QString& message);

    QString m_strError;
    QString m_strWantedSheet;
    QString m_strSheetName;
    QVector<QVector<QVariant>> m_rows;
};
