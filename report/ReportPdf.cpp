// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ReportPdf.h"

#include "report/ZelReportRenderer.h"

#include <QCoreApplication>
#include <QDir>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace ReportPdf {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("ReportPdf", text);
}

} // namespace

bool write(ZelReportRenderer& renderer, const QString& path, QString* error,
    const std::function<void(int)>& progress)
{
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    const int pages = renderer.pageCount();
    if (pages <= 0)
        return fail(tr("至少要有一个模型！"));
    const QString shown = QDir::toNativeSeparators(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(tr("无法写入PDF文件“%1”（%2）。").arg(shown, file.errorString()));
    {
        QPdfWriter pdf(&file);
        pdf.setResolution(kResolution);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
            QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        pdf.setCreator(QStringLiteral("Halvix"));
        pdf.setTitle(QStringLiteral("检测报告"));
        QPainter painter;
        if (!painter.begin(&pdf))
            return fail(tr("无法开始绘制PDF文件“%1”。").arg(shown));
        renderer.setImageMode(false);
        renderer.startPass();
        for (int page = 0; page < pages; ++page) {
            if (page > 0 && !pdf.newPage()) {
                painter.end();
                return fail(tr("无法在PDF文件“%1”中开始第%2页。").arg(shown).arg(page + 1));
            }
            renderer.drawPage(&painter);
            if (progress)
                progress(10 + 90 * (page + 1) / pages);
        }
        if (!painter.end())
            return fail(tr("无法完成PDF文件“%1”。").arg(shown));
    }
    if (!file.commit())
        return fail(tr("无法保存PDF文件“%1”（%2）。").arg(shown, file.errorString()));
    return true;
}

} // namespace ReportPdf
