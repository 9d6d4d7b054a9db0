// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class KArchiveDirectory;
class QIODevice;

// A small reader of one worksheet (the first unless told) of an .xlsx workbook: the values of its cells, a
// text (shared, inline or formula string) as a QString, a number as a double, a boolean as 0 or 1, anything
// else (errors, empty cells) as a null QVariant. Formats, styles, formulas and the other sheets are not read.
//
// Workbooks come from anywhere, so what one may cost is bounded: the file at most 64 MB, a part
// may unpack to at most 32 MB, a sheet may reach at most 100 000 rows and 256 columns and hold at
// most 1 000 000 cells with a value, and only cells with a value are kept (a sheet of one cell in
// column IV of each of 100 000 rows costs 100 000 cells, not 25.6 million); anything past that,
// a broken zip or broken XML is refused with a message and no cells.
//
// The parts it reads:
//   xl/workbook.xml               the first <sheet r:id="..."> in document order (or the one named)
//   xl/_rels/workbook.xml.rels    that id's Target (relative to xl/, or absolute from the root)
//   xl/sharedStrings.xml          <si> items: the <t> texts of each, phonetic runs left out
//   the sheet                     <row><c r="B2" t="s|inlineStr|str|b|e|n"><v>|<is><t>
class XlsxReader {
public:
    static constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;
    static constexpr qint64 kMaxPartSize = 32 * 1024 * 1024;
    static constexpr int kMaxRows = 100000;
    static constexpr int kMaxColumns = 256;
    static constexpr int kMaxCells = 1000000;

    // The sheet of that name is read instead of the first one (empty: the first again).
    void setSheet(const QString& name) { m_strWantedSheet = name; }

    // A regular file of at most kMaxFileSize (a FIFO or a device is refused without blocking).
    bool read(const QString& path);
    bool read(QIODevice& device); // the whole device, from the start
    bool readBytes(const QByteArray& bytes);

    QString error() const { return m_strError; }
    QString sheetName() const { return m_strSheetName; }
    // One past the last row that holds a value.
    int rowCount() const { return m_nRows; }
    // 0-based; a null QVariant where no value was read.
    QVariant cell(int row, int column) const;
    // The cell as text: a number in its shortest round-trip form, a text as it stands.
    QString text(int row, int column) const;
    // One past the last column of the row that holds a value.
    int columnCount(int row) const;
    // Cells with a value; never more than kMaxCells.
    int cellCount() const { return m_cells.size(); }

    // "B12" as 0-based column and row; false when it is not a cell reference within the limits.
    static bool parseCellRef(const QString& ref, int* column, int* row);

private:
    struct Cell {
        int row;
        int column;
        QVariant value;
    };

    bool fail(const QString& message);
    // The steps of read(), each false (after fail()) when the workbook is refused.
    bool readFirstSheet(const KArchiveDirectory* root, QString* sheetPath);
    bool readSharedStrings(const KArchiveDirectory* root, QStringList* shared);
    bool readSheet(const QByteArray& sheet, const QStringList& shared);
    void finishCells();
    // The first cell at or after (row, column) in the sorted cells.
    QVector<Cell>::const_iterator lowerBound(int row, int column) const;

    QString m_strError;
    QString m_strWantedSheet;
    QString m_strSheetName;
    QVector<Cell> m_cells; // sorted by row, then column, once read() has succeeded
    int m_nRows = 0;
};
