// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lowstrain/VynPileTrace.h"

#include <QString>
#include <QVector>

class QPagedPaintDevice;
class QPainter;

// The pile pages (VynReportPage) as a PDF, one pile to an A4 page, through the report's PDF writer
// (ReportPdf::writePages): 600 dpi, the text in the TrueType CJK print face, the traces as vector
// paths, the file appearing whole or not at all (an existing file of that name is left as it was
// on failure).
namespace VynReportPdf {

bool write(const QVector<VynPileTrace>& piles, const QString& path, QString* error = nullptr);

// Draws the pages onto a paged device that has begun its first page (a PDF writer, a printer):
// one pile to a page. False when the device refuses a new page.
bool drawPages(QPagedPaintDevice& device, QPainter& painter, const QVector<VynPileTrace>& piles);

} // namespace VynReportPdf
