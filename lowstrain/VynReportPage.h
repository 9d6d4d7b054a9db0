// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lowstrain/VynPileTrace.h"

#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

class QPainter;

// The printed page of one pile: a title with the project and the pile number, the header's fields
// (with the calibrated and the site's velocity beside the header's), the processing used, the
// processed trace (the average, or the first blow) on the depth axis with the toe mark and the
// velocity it is drawn at, what the processing found, and a footer with the page number. Drawn on
// any paint device in its own units (96 per inch, scaled to the device), the traces as vector
// paths of every sample, the text in the report's TrueType CJK face so that it copies and
// searches as written.
namespace VynReportPage {

// The fields of the header block, label and text, in the order they are printed.
QVector<QPair<QString, QString>> fields(const VynPileTrace& trace);
// The processing line: "带通 10–2000 Hz；指数放大 3，自第120点起；3击平均".
QString processingText(const VynPileTrace& trace);

// Draws the page for trace into page (device coordinates, the printable area); pageNo counts
// from 1.
void draw(QPainter& painter, const QRectF& page, const VynPileTrace& trace, int pageNo, int pageCount);

} // namespace VynReportPage
