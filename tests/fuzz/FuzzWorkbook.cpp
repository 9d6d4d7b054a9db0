// SPDX-License-Identifier: GPL-3.0-or-later
// The workbook entry of the fuzz targets (FuzzEntries.h): workbooks come from anywhere.
#include "FuzzEntries.h"

#include "report/ExcelResultTable.h"
#include "report/XlsxReader.h"

#include <QByteArray>
#include <QtGlobal>

namespace fuzz {

int workbook(const std::uint8_t* data, std::size_t size)
{
    // KArchive and QBuffer warn about every broken offset; at fuzzing speed that is all it does.
    static const bool quiet = [] {
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
            if (type == QtFatalMsg)
                qt_message_output(type, QMessageLogContext(), msg);
        });
        return true;
    }();
    Q_UNUSED(quiet);
    XlsxReader book;
    if (!book.readBytes(QByteArray(reinterpret_cast<const char*>(data), int(size))))
        return 0;
    // What one workbook may cost: only cells with a value are kept, and no more than the bound.
    if (book.cellCount() > XlsxReader::kMaxCells || book.rowCount() > XlsxReader::kMaxRows)
        __builtin_trap();
    // What the import reads of every row: the key, the three cells as text and number.
    QString sink;
    for (int row = 0; row < book.rowCount(); ++row) {
        if (book.columnCount(row) > XlsxReader::kMaxColumns)
            __builtin_trap();
        for (int c = 0; c < excelresult::ColumnCount; ++c)
            sink = book.text(row, c);
        book.cell(row, excelresult::ColDiameter).toDouble();
    }
    return 0;
}

} // namespace fuzz
