// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ExcelEngineNew.h"

#include "project/ProjectIo.h"
#include "report/OfficeFile.h"

#include <xlsxwriter.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

#if !defined(LXW_VERSION_ID) || LXW_VERSION_ID < 114
#error "libxlsxwriter 1.1.4 or later is needed"
#endif

namespace {

// One line of text in a row as Excel and LibreOffice draw the default font, in points.
constexpr double kLineHeight = 16.0;
// In the character units of displayWidth(); a longer line still sits whole in its cell, but its
// column grows no further than this.
constexpr double kMaxColumnWidth = 100.0;

// Takes whole code points, not UTF-16 units: the range from 0x20000 on could not match a single
// QChar. U+303F is left out because it is a half-width space inside an otherwise wide block.
bool isWide(uint ucs)
{
    // East Asian wide and fullwidth ranges: what a spreadsheet draws two digits wide.
    return (ucs >= 0x1100 && ucs <= 0x115f) || (ucs >= 0x2e80 && ucs <= 0xa4cf && ucs != 0x303f)
        || (ucs >= 0xac00 && ucs <= 0xd7a3) || (ucs >= 0xf900 && ucs <= 0xfaff)
        || (ucs >= 0xfe30 && ucs <= 0xfe4f) || (ucs >= 0xff00 && ucs <= 0xff60)
        || (ucs >= 0xffe0 && ucs <= 0xffe6) || (ucs >= 0x20000 && ucs <= 0x3fffd)
        || (ucs >= 0x2160 && ucs <= 0x217f); // the Roman numerals of "Ⅰ类"
}

// Goes by the stored type, not by the content: a QString "12" is a text, and so is a bool. Width
// fitting and writing both ask here, so a cell is measured as the kind it is later written as.
bool isNumber(const QVariant& v)
{
    switch (v.userType()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// Counts the characters after the first dot: "0.000" has its dot at 1 and size 5, giving 5 - 1 - 1
// = 3; "0" has no dot and gives 0. This fits formats that end in their decimals.
int decimalsOf(const QString& format)
{
    const int dot = format.indexOf(QLatin1Char('.'));
    return dot < 0 ? 0 : format.size() - dot - 1;
}

} // namespace

ExcelEngineNew::ExcelEngineNew(QObject* parent)
    : QObject(parent)
{
}

ExcelEngineNew::~ExcelEngineNew()
{
    // Nothing is saved on destruction; a workbook that should be kept needs saveExcel() or
    // closeExcel(true) before.
    closeExcel(false);
}

QString ExcelEngineNew::columnName(int n)
{
    QString name;
    while (n > 0) {
        // There is no zero digit, so a remainder of 0 stands for 26 (Z). The lowest letter comes
        // out first, hence prepend: 28 gives B, then (28 - 2) / 26 = 1 gives A, so "AB"; 703 gives
        // A three times, "AAA".
        const int c = n % 26 == 0 ? 26 : n % 26;
        name.prepend(QChar(64 + c));
        n = (n - c) / 26;
    }
    return name;
}

int ExcelEngineNew::displayWidth(const QString& text)
{
    int width = 0;
    // toUcs4() joins surrogate pairs, so an ideograph beyond the BMP counts once as 2, not once
    // for each half. "Ⅰ类3" is 2 + 2 + 1 = 5.
    for (const uint ucs : text.toUcs4())
        width += isWide(ucs) ? 2 : 1;
    return width;
}

bool ExcelEngineNew::openExcel()
{
    if (m_strFileName.isEmpty()) {
        qDebug() << "createNewExcel,m_strFileName.isEmpty";
        return false;
    }
    // Assigning a fresh list drops whatever an earlier workbook held. The disk is not touched
    // before saveExcel().
    m_sheets = {Sheet()};
    m_sheets.first().name = QStringLiteral("Sheet1");
    m_nCurrent = 0;
    m_strError.clear();
    m_bNewFile = true;
    return true;
}

ExcelEngineNew::Sheet& ExcelEngineNew::sheet()
{
    // With no valid selection the callers still get a sheet to write to. It is emptied on each
    // such call, so nothing written there shows up in a later one. The reference to a real sheet
    // holds only until m_sheets is changed, as by addSheet().
    static Sheet none;
    if (m_nCurrent < 0 || m_nCurrent >= m_sheets.size()) {
        none = Sheet();
        return none;
    }
    return m_sheets[m_nCurrent];
}

const ExcelEngineNew::Sheet& ExcelEngineNew::sheet() const
{
    static const Sheet none;
    // After closeExcel() the index is 0 and the list is empty, so the getters of the header return
    // empty values and not an out-of-range element.
    return m_nCurrent >= 0 && m_nCurrent < m_sheets.size() ? m_sheets[m_nCurrent] : none;
}

bool ExcelEngineNew::selectSheet(int i)
{
    // A refused index leaves the earlier selection in place.
    if (!m_bNewFile || i < 1 || i > m_sheets.size()) {
        qDebug() << "pSheets 为空" << i;
        return false;
    }
    m_nCurrent = i - 1;
    return true;
}

int ExcelEngineNew::addSheet()
{
    if (!m_bNewFile)
        return 0;
    Sheet added;
    // Counting starts one past the number of sheets and goes on past names already taken: with a
    // single sheet renamed to "Sheet2", n = 2 is taken and the new sheet becomes "Sheet3".
    for (int n = m_sheets.size() + 1; added.name.isEmpty(); ++n) {
        const QString name = QStringLiteral("Sheet%1").arg(n);
        if (std::none_of(m_sheets.cbegin(), m_sheets.cend(), [&](const Sheet& x) { return x.name == name; }))
            added.name = name;
    }
    m_sheets.append(added);
    m_nCurrent = m_sheets.size() - 1;
    return m_sheets.size();
}

bool ExcelEngineNew::setSheetName(const QString& name)
{
    // Excel's own rules for a sheet name: 1..31 characters, none of []:*?/\ .
    static const QString kForbidden = QStringLiteral("[]:*?/\\");
    // The size is in UTF-16 units, so a character beyond the BMP uses two of the 31. The lambda
    // needs no capture because kForbidden is static.
    bool valid = !name.isEmpty() && name.size() <= 31
        && std::none_of(name.cbegin(), name.cend(), [](QChar c) { return kForbidden.contains(c); });
    // Names are unique within a workbook, without regard to case.
    for (int i = 0; i < m_sheets.size(); ++i)
        valid = valid && (i == m_nCurrent || m_sheets[i].name.compare(name, Qt::CaseInsensitive) != 0);
    // The loop above skips the selected sheet itself, so changing just the case of its own name is
    // accepted. On refusal the old name stays.
    if (!m_bNewFile || !valid) {
        qDebug() << "pCurSheet is null, setSheetName" << name;
        return false;
    }
    sheet().name = name;
    return true;
}

bool ExcelEngineNew::writeSheetHeader(const QStringList& titles)
{
    if (!m_bNewFile) {
        qDebug() << "pCurSheet is null, writeSheetHeader";
        return false;
    }
    // The header is kept apart from the rows, so it can be set before or after writeRows(). Widths
    // already fitted are not updated.
    sheet().header = titles;
    return true;
}

bool ExcelEngineNew::writeRows(const QVector<Row>& rows)
{
    // An empty list is refused before anything is assigned, so rows written earlier stay.
    if (rows.isEmpty()) {
        qDebug() << "cell.size error";
        return false;
    }
    if (!m_bNewFile) {
        qDebug() << "pCurSheet is null";
        return false;
    }
    sheet().rows = rows;
    return true;
}

void ExcelEngineNew::setColumnNumberFormat(int column, const QString& format)
{
    // The column is 0-based, unlike the sheet index of selectSheet().
    if (column < 0 || !m_bNewFile)
        return;
    QVector<QString>& formats = sheet().numberFormats;
    // Columns skipped by the resize get an empty string, which means no format: setting column 4
    // first leaves 0 to 3 empty.
    if (formats.size() <= column)
        formats.resize(column + 1);
    formats[column] = format;
}

QString ExcelEngineNew::cellText(const Sheet& sheet, int column, const QVariant& value)
{
    if (isNumber(value)) {
        // value() gives an empty string for a column past the end of the list, so columns that
        // never had a format need no entry.
        const QString format = sheet.numberFormats.value(column);
        // An estimate of the shown text, used for its width: with "0.000", 2.5 becomes "2.500",
        // five characters. Without a format, QString::number keeps six significant digits.
        return format.isEmpty() ? QString::number(value.toDouble())
                                : QString::number(value.toDouble(), 'f', decimalsOf(format));
    }
    return value.toString();
}

// Call it after the header, the rows and the number formats are set: all three enter the widths,
// and later changes to them do not refit the columns.
bool ExcelEngineNew::setColumnWidthAutoFit()
{
    if (!m_bNewFile) {
        qDebug() << "setColumnWidthAutoFit, pCurSheet is null";
        return false;
    }
    Sheet& sh = sheet();
    int columns = sh.header.size();
    // Rows may be longer than the header or differ in length; the longest decides how many widths
    // there are, which keeps the index in fit() in range.
    for (const Row& r : sh.rows)
        columns = std::max(columns, int(r.size()));
    // fill() both resizes the list and clears it, so widths from an earlier fit cannot hold a
    // column wide.
    sh.widths.fill(0.0, columns);
    // Takes the widest single line, not the whole text, since line feeds wrap in the cell. The
    // header "设计长度(m)" measures 8 + 3 = 11, and with 3 extra its column is at least 14 wide.
    const auto fit = [&](int c, const QString& text, int extra) {
        for (const QString& line : text.split(QLatin1Char('\n')))
            sh.widths[c] = std::max(sh.widths[c], double(displayWidth(line) + extra));
    };
    for (int c = 0; c < sh.header.size(); ++c)
        fit(c, sh.header[c], 3); // bold is wider
    for (const Row& r : sh.rows)
        for (int c = 0; c < r.size(); ++c)
            fit(c, cellText(sh, c, r[c]), isNumber(r[c]) ? 2 : 3); // texts are indented
    for (double& w : sh.widths)
        w = std::min(w, kMaxColumnWidth);
    return true;
}

bool ExcelEngineNew::saveExcel()
{
    // Needs both an open workbook and a name; closeExcel() clears both, so a save after it ends
    // here.
    if (!m_bNewFile || m_strFileName.isEmpty()) {
        m_strError = tr("没有可保存的工作簿。");
        return false;
    }
    qDebug() << "saveExcel" << QDir::toNativeSeparators(m_strFileName);
    // The draft goes through the ProjectIo given by setIo(), or the system one when none was
    // given.
    officefile::Draft draft(m_strFileName, m_pIo ? *m_pIo : ProjectIo::system());
    // Whichever step fails has set m_strError or been handed it. Returning here skips commit(),
    // the step that gives the draft its final name.
    if (!draft.begin(&m_strError) || !writeWorkbook(draft.path()))
        return false;
    // libxlsxwriter does not look at its own writes of the parts: read the package back.
    return draft.commit(&m_strError, [](const QString& path) {
        // The first worksheet can be required by name because openExcel() starts each workbook
        // with one sheet.
        return officefile::packageProblem(path,
            {QStringLiteral("[Content_Types].xml"), QStringLiteral("xl/workbook.xml"),
                QStringLiteral("xl/worksheets/sheet1.xml")});
    });
}

// Builds the library's workbook from m_sheets in one pass. A failed allocation returns at once;
// write errors are gathered in err and reported after the close. Each return after the workbook
// exists goes through workbook_close(), which is what frees it.
bool ExcelEngineNew::writeWorkbook(const QString& path)
{
    const QByteArray encodedPath = QFile::encodeName(path);
    // The parts go to temporary files beside the workbook, in its private folder, instead of the
    // system's temporary folder: a full or shared /tmp has no say, and a full disk fails here.
    QByteArray tmpdir = QFile::encodeName(QFileInfo(path).absolutePath());
    // The library keeps the pointer to tmpdir and uses it when the close assembles the package, so
    // the byte array has to outlive workbook_close().
    lxw_workbook_options options = {};
    options.tmpdir = tmpdir.data();
    lxw_workbook* book = workbook_new_opt(encodedPath.constData(), &options);
    if (!book) {
        m_strError = tr("无法创建Excel工作簿。");
        return false;
    }
    lxw_error err = LXW_NO_ERROR;
    // Keeps the first error, which is nearest the cause; later ones may only follow from it.
    const auto check = [&](lxw_error e) {
        if (err == LXW_NO_ERROR && e != LXW_NO_ERROR)
            err = e;
    };
    // Every cell of a row centred vertically, so that a wrapped defect list and the cells beside
    // it read as one row; texts one indent from their left border and numbers centred, so that
    // no text runs into the number of the column before it.
    lxw_format* bold = workbook_add_format(book);
    lxw_format* textFormat = workbook_add_format(book);
    lxw_format* wrap = workbook_add_format(book);
    // The three formats are shared by all sheets and belong to the workbook, so closing it
    // releases them too.
    if (!bold || !textFormat || !wrap) {
        workbook_close(book);
        m_strError = tr("无法创建Excel工作表。");
        return false;
    }
    format_set_bold(bold);
    format_set_align(bold, LXW_ALIGN_CENTER);
    format_set_align(bold, LXW_ALIGN_VERTICAL_CENTER);
    // Horizontal and vertical alignment are separate properties of a format, so the second align
    // call does not undo the first.
    for (lxw_format* f : {textFormat, wrap}) {
        format_set_align(f, LXW_ALIGN_LEFT);
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        format_set_indent(f, 1);
    }
    format_set_text_wrap(wrap);
    for (const Sheet& sh : qAsConst(m_sheets)) {
        const QByteArray sheetName = sh.name.toUtf8();
        lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName.constData());
        if (!sheet) {
            workbook_close(book);
            m_strError = tr("无法创建Excel工作表。");
            return false;
        }
        // Runs parallel to the sheet's own list; a null entry marks a column without a format and
        // sends its numbers to the fallback below.
        QVector<lxw_format*> numberFormats(sh.numberFormats.size(), nullptr);
        for (int c = 0; c < sh.numberFormats.size(); ++c) {
            if (sh.numberFormats[c].isEmpty())
                continue;
            numberFormats[c] = workbook_add_format(book);
            if (!numberFormats[c]) {
                workbook_close(book);
                m_strError = tr("无法创建Excel单元格格式。");
                return false;
            }
            format_set_num_format(numberFormats[c], sh.numberFormats[c].toUtf8().constData());
            format_set_align(numberFormats[c], LXW_ALIGN_CENTER);
            format_set_align(numberFormats[c], LXW_ALIGN_VERTICAL_CENTER);
        }
        lxw_format* number = workbook_add_format(book); // a number of a column without a format
        if (!number) {
            workbook_close(book);
            m_strError = tr("无法创建Excel单元格格式。");
            return false;
        }
        format_set_align(number, LXW_ALIGN_CENTER);
        format_set_align(number, LXW_ALIGN_VERTICAL_CENTER);

        for (int c = 0; c < sh.header.size(); ++c)
            check(worksheet_write_string(sheet, 0, lxw_col_t(c), sh.header[c].toUtf8().constData(), bold));
        // Printed as the client will: A4 landscape, the columns on one page across, the header row
        // on every page.
        worksheet_set_paper(sheet, 9);
        worksheet_set_landscape(sheet);
        // One page across, and 0 leaves the number of pages down open, so a long table is not
        // squeezed onto one sheet of paper.
        worksheet_fit_to_pages(sheet, 1, 0);
        // Without a header there is no row to freeze or repeat, but the data still start in the
        // second row.
        if (!sh.header.isEmpty()) {
            worksheet_freeze_panes(sheet, 1, 0);
            check(worksheet_repeat_rows(sheet, 0, 0));
        }
        // Stops at the first error, as the workbook will be refused anyway.
        for (int r = 0; r < sh.rows.size() && err == LXW_NO_ERROR; ++r) {
            const lxw_row_t row = lxw_row_t(r + 1);
            int lines = 1;
            for (int c = 0; c < sh.rows[r].size(); ++c) {
                const QVariant& v = sh.rows[r][c];
                const lxw_col_t col = lxw_col_t(c);
                if (isNumber(v)) {
                    const double d = v.toDouble();
                    // A number that is not finite has no cell form: the cell stays empty.
                    if (std::isfinite(d)) {
                        // value() gives null both for an empty format and for a column past the
                        // end of the list.
                        lxw_format* f = numberFormats.value(c);
                        check(worksheet_write_number(sheet, row, col, d, f ? f : number));
                    }
                } else if (!v.isNull()) {
                    // The cell with the most lines sets the height of its row: "a", "b", "c" on
                    // three lines make 16 * 3 = 48 points. Only texts with a line feed get the
                    // wrapping format, without which the feeds would not show as lines.
                    const QString text = v.toString();
                    const int n = text.count(QLatin1Char('\n')) + 1;
                    lines = std::max(lines, n);
                    check(worksheet_write_string(
                        sheet, row, col, text.toUtf8().constData(), n > 1 ? wrap : textFormat));
                }
            }
            // Rows of one line keep the default height.
            if (lines > 1)
                check(worksheet_set_row(sheet, row, kLineHeight * lines, nullptr));
        }
        // The list is empty unless setColumnWidthAutoFit() was called; the columns then keep the
        // default width.
        for (int c = 0; c < sh.widths.size(); ++c)
            check(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), sh.widths[c], nullptr));
    }

    const lxw_error closed = workbook_close(book); // frees the workbook whatever it returns
    // The package is put together during the close, so a full disk may show up only here. An
    // earlier cell error still takes precedence in the message.
    check(closed);
    if (err != LXW_NO_ERROR) {
        m_strError = tr("写入Excel工作簿失败（%1）。").arg(QString::fromUtf8(lxw_strerror(err)));
        return false;
    }
    return true;
}

bool ExcelEngineNew::closeExcel(bool save)
{
    // The save comes first because it needs the name and the sheets cleared below. They are
    // cleared even when it fails, while m_strError is kept, so lastError() still gives the reason.
    const bool ok = !save || saveExcel();
    m_bNewFile = false;
    m_strFileName.clear();
    m_sheets.clear();
    m_nCurrent = 0;
    return ok;
}
