// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowstrain/VynReportPdf.h"

#include "lowstrain/VynReportPage.h"
#include "report/ReportPdf.h"

#include <QCoreApplication>
#include <QPagedPaintDevice>
#include <QPainter>

namespace VynReportPdf {

namespace {

// The printable area of the painter's page, in its device's pixels.
QRectF pageArea(const QPainter& painter)
{
    const QPaintDevice* d = painter.device();
    return d ? QRectF(0, 0, d->width(), d->height()) : QRectF();
}

} // namespace

// The device has already begun page one, so three piles ask for two new pages. An empty list draws
// nothing and still returns true.
bool drawPages(QPagedPaintDevice& device, QPainter& painter, const QVector<VynPileTrace>& piles)
{
    for (int i = 0; i < piles.size(); ++i) {
        if (i > 0 && !device.newPage())
            return false;
        VynReportPage::draw(painter, pageArea(painter), piles[i], i + 1, piles.size());
    }
    return true;
}

bool write(const QVector<VynPileTrace>& piles, const QString& path, QString* error)
{
    // Caught before the writer is called, so an empty list never reaches path.
    if (piles.isEmpty()) {
        if (error)
            *error = QCoreApplication::translate("VynReportPdf", "没有可输出的桩");
        return false;
    }
    // The callback's page counts from 0 while draw counts from 1. piles is captured by reference,
    // so it has to outlive the callback's use.
    return ReportPdf::writePages(
        piles.size(), QCoreApplication::translate("VynReportPdf", "基桩低应变检测记录"),
        [&piles](QPainter& painter, int page) {
            VynReportPage::draw(painter, pageArea(painter), piles[page], page + 1, piles.size());
        },
        path, error);
}

} // namespace VynReportPdf
