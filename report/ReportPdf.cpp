// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ReportPdf.h"

#include "report/ZelReportRenderer.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace ReportPdf {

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
        return fail(QStringLiteral("至少要有一个模型！"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    {
        QPdfWriter pdf(&file);
        pdf.setResolution(kResolution);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
            QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        pdf.setCreator(QStringLiteral("Halvix"));
        pdf.setTitle(QStringLiteral("检测报告"));
        QPainter painter;
        if (!painter.begin(&pdf))
            return fail(QStringLiteral("cannot start drawing the PDF %1").arg(path));
        renderer.setImageMode(false);
        renderer.startPass();
        for (int page = 0; page < pages; ++page) {
            if (page > 0 && !pdf.newPage()) {
                painter.end();
                return fail(QStringLiteral("cannot start page %1 of %2").arg(page + 1).arg(path));
            }
            renderer.drawPage(&painter);
            if (progress)
                progress(10 + 90 * (page + 1) / pages);
        }
        if (!painter.end())
            return fail(QStringLiteral("cannot finish the PDF %1").arg(path));
    }
    if (!file.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    return true;
}

} // namespace ReportPdf
