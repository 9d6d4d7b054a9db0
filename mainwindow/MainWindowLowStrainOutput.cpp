// SPDX-License-Identifier: GPL-3.0-or-later
// The pile page printed or exported to PDF: the current pile, or every pile of the folder, one to
// a page (lowstrain/VynReportPage).
#include "mainwindow/MainWindow.h"

#include "lowstrain/VynReportPdf.h"
#include "lowstrain/ui/ShowVynDataWidget.h"
#include "mainwindow/UserMessage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>

// Prints the low-strain piles or exports them to PDF. Both commands collect their traces through
// vynOutputPiles, ask for a printer or a path, and draw only once that is settled, so a cancelled
// dialog ends the command with nothing output. Piles that cannot be read do not stop the others:
// their reasons travel in a list and are shown after the output has succeeded.
QString MainWindow::askSaveFileName(const QString& title, const QString& proposed, const QString& filter)
{
    return QFileDialog::getSaveFileName(this, title, proposed, filter);
}

bool MainWindow::askPrinter(QPrinter* printer)
{
    QPrintDialog dialog(printer, this);
    return dialog.exec() == QDialog::Accepted;
}

namespace {

// What an output that left piles out says.
QString leftOutText(const QStringList& problems)
{
    return QCoreApplication::translate("MainWindow", "以下桩无法读取，未输出：\n%1")
        .arg(problems.join(QLatin1Char('\n')));
}

} // namespace

// An empty result means the user has already been told why, so callers just return. The problems
// pointer must not be null, since the loop writes through it.
QVector<VynPileTrace> MainWindow::vynOutputPiles(bool allPiles, QStringList* problems)
{
    QVector<VynPileTrace> piles;
    if (!allPiles && m_vynSession.hasCurrentFile())
        piles << m_vynSession.currentTrace();
    // For a single pile this runs over an empty list, so the current trace taken above is not
    // added twice.
    for (const QString& name : allPiles ? m_vynSession.fileNames() : QStringList()) {
        FileResult r;
        const VynPileTrace t = m_vynSession.traceOf(name, &r);
        if (r)
            piles << t;
        else
            *problems << tr("%1：%2").arg(name, r.message());
    }
    // With no pile left the callers never reach reportVynLeftOut, so the reasons have to be shown
    // here.
    if (piles.isEmpty())
        UserMessage::warning(
            this, problems->isEmpty() ? tr("没有打开的桩，没有输出任何内容。") : leftOutText(*problems));
    return piles;
}

void MainWindow::reportVynLeftOut(const QStringList& problems)
{
    if (!problems.isEmpty())
        UserMessage::warning(this, leftOutText(problems));
}

void MainWindow::onVynPrint(bool allPiles)
{
    QStringList problems;
    const QVector<VynPileTrace> piles = vynOutputPiles(allPiles, &problems);
    if (piles.isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    // Page size, margins and name are set before the dialog, which works on this same printer
    // object.
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    printer.setDocName(tr("基桩低应变检测记录"));
    if (!askPrinter(&printer))
        return;
    QPainter painter;
    if (!painter.begin(&printer)) {
        UserMessage::critical(this, tr("无法开始打印，没有打印任何内容。"));
        return;
    }
    const bool whole = VynReportPdf::drawPages(printer, painter, piles);
    // Ends the print job before a message box can hold up the function.
    painter.end();
    if (!whole) {
        UserMessage::critical(this, tr("打印未完成：打印机不接受新的一页。"));
        return;
    }
    statusBar()->showMessage(tr("已打印 %1 页").arg(piles.size()), 5000);
    reportVynLeftOut(problems);
}

void MainWindow::onVynExportPdf(bool allPiles)
{
    QStringList problems;
    const QVector<VynPileTrace> piles = vynOutputPiles(allPiles, &problems);
    if (piles.isEmpty())
        return;
    const QString folder = m_vynSession.folder();
    // All piles of a folder named SiteA propose SiteA-低应变.pdf; the single pile P1.vyn proposes
    // P1.pdf.
    const QString base = allPiles ? QDir(folder).dirName() + tr("-低应变")
                                  : QFileInfo(m_vynSession.currentFile()).completeBaseName();
    QString path = askSaveFileName(
        tr("导出PDF"), folder + QLatin1Char('/') + base + QStringLiteral(".pdf"), tr("PDF文件(*.pdf)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    // Checked after the suffix is added, so the test sees the very path that write receives.
    const QString unsafe = m_vynSession.outputProblem(path);
    if (!unsafe.isEmpty()) {
        UserMessage::critical(this, unsafe);
        return;
    }
    QString error;
    if (!VynReportPdf::write(piles, path, &error)) {
        UserMessage::critical(
            this, tr("PDF导出失败：%1\n没有写入任何文件，原有的同名文件保持不变。").arg(error));
        return;
    }
    statusBar()->showMessage(
        tr("已导出 %1 页：%2").arg(piles.size()).arg(QDir::toNativeSeparators(path)), 8000);
    reportVynLeftOut(problems);
}
