// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class ProjectIo;

// A workbook of our own, written by saveExcel() through libxlsxwriter as an .xlsx that the common
// office suites open. A sheet holds a header row (bold, frozen, repeated on every printed page of
// A4 landscape, one page wide) and data rows;
// a cell is a number (a double or an integer QVariant, shown with its column's number format), a
// text (QString; a text with line feeds wraps and its row grows to show every line) or empty (a
// null QVariant).
//
// An application's new workbook has three sheets of which the export deletes all but one; ours
// has one from the start (selectSheet(1)); addSheet() appends another, and every call below works
// on the sheet selected last.
class ExcelEngineNew : public QObject {
    Q_OBJECT
public:
    using Row = QVector<QVariant>;

    explicit ExcelEngineNew(QObject* parent = nullptr);
    ~ExcelEngineNew() override;

    void setFileName(const QString& name) { m_strFileName = name; }
    QString fileName() const { return m_strFileName; }

    // A new workbook with one empty sheet: false without a file name.
    bool openExcel();
    bool selectSheet(int i); // 1-based
    // A new empty sheet after the others, selected; its 1-based index (0 with no workbook open).
    int addSheet();
    int sheetCount() const { return m_sheets.size(); }
    bool setSheetName(const QString& name);
    bool writeSheetHeader(const QStringList& titles);
    // Replaces the data rows (row 2 on); false for no rows or none open.
    bool writeRows(const QVector<Row>& rows);
    // Number format of a column's numeric cells ("0", "0.000"); General when none is set.
    void setColumnNumberFormat(int column, const QString& format);
    // Widths fitted to the longest line of each column (header included), a CJK character
    // counting as two.
    bool setColumnWidthAutoFit();
    // Writes the workbook under the file name through a draft (OfficeFile.h): libxlsxwriter writes
    // it and its temporary parts in a private folder beside the name. Every cell write, the format
    // set-up and libxlsxwriter's close are checked, and since libxlsxwriter does not check its own
    // writes of the parts, the package is read back before it gets the name; false with
    // lastError() when any fails, and then nothing new stands under the name.
    bool saveExcel();
    // With save, saveExcel() first; then forgets the workbook and the file name. False when the
    // save was asked for and failed.
    bool closeExcel(bool save);

    // Bijective base 26: 1 A, 26 Z, 27 AA, 52 AZ, 53 BA; empty for n < 1.
    static QString columnName(int n);
    // The width of a text in Excel's character units: CJK and other wide characters count two.
    static int displayWidth(const QString& text);

    QString sheetName() const { return sheet().name; }
    const QStringList& header() const { return sheet().header; }
    const QVector<Row>& rows() const { return sheet().rows; }
    const QVector<double>& columnWidths() const { return sheet().widths; }
    QString lastError() const { return m_strError; }

    void setIo(ProjectIo* io) { m_pIo = io; }

private:
    struct Sheet {
        QString name;
        QStringList header;
        QVector<Row> rows;
        QVector<QString> numberFormats;
        QVector<double> widths;
    };
    bool writeWorkbook(const QString& path);
    static QString cellText(const Sheet& sheet, int column, const QVariant& value);
    // The selected sheet (an empty one while no workbook is open).
    Sheet& sheet();
    const Sheet& sheet() const;

    QString m_strFileName;
    bool m_bNewFile = false;
    QVector<Sheet> m_sheets;
    int m_nCurrent = 0;
    QString m_strError;
    ProjectIo* m_pIo = nullptr;
};
