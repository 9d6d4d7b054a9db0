// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowstrain/VynReportPdf.h"

#include "lowstrain/VynReportPage.h"

#include <QCoreApplication>
#include <QDir>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("VynReportPdf", text);
}

} // namespace

namespace VynReportPdf {

bool drawPages(QPagedPaintDevice& device, QPainter& painter, const QVector<VynPileTrace>& piles)
{
    const QRectF page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    for (int i = 0; i < piles.size(); ++i) {
        if (i > 0 && !device.newPage())
            return false;
        // paintRectPixels is in page coordinates; the painter starts at the printable area.
        VynReportPage::draw(painter, QRectF(QPointF(0, 0), page.size()), piles[i], i + 1, piles.size());
    }
    return true;
}

bool write(const QVector<VynPileTrace>& piles, const QString& path, QString* error)
{
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    const QString where = QDir::toNativeSeparators(path);
    if (piles.isEmpty())
        return fail(tr("没有可输出的桩"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(tr("无法写入 %1（%2）").arg(where, file.errorString()));
    {
        QPdfWriter pdf(&file);
        pdf.setResolution(kResolution);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
            QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        pdf.setCreator(QStringLiteral("Halvix"));
        pdf.setTitle(tr("基桩低应变检测记录"));
        QPainter painter;
        if (!painter.begin(&pdf))
            return fail(tr("无法开始绘制 %1").arg(where));
        if (!drawPages(pdf, painter, piles)) {
            painter.end();
            return fail(tr("无法在 %1 中开始新的一页").arg(where));
        }
        if (!painter.end())
            return fail(tr("无法完成 %1").arg(where));
    }
    if (!file.commit())
        return fail(tr("无法写入 %1（%2）").arg(where, file.errorString()));
    return true;
}

} // namespace VynReportPdf
