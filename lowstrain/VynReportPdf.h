// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lowstrain/VynPileTrace.h"

#include <QString>
#include <QVector>

class QPagedPaintDevice;
class QPainter;

// The pile pages (VynReportPage) as a PDF, one pile to an A4 page, as the report's PDF is written:
// 600 dpi, the text in the TrueType CJK print face, the traces as vector paths. The file appears
// whole or not at all (written beside it and renamed into place); on failure an existing file of
// that name is left as it was.
namespace VynReportPdf {

constexpr int kResolution = 600;

bool write(const QVector<VynPileTrace>& piles, const QString& path, QString* error = nullptr);

// Draws the pages onto a paged device that has begun its first page (a PDF writer, a printer):
// one pile to a page. False when the device refuses a new page.
bool drawPages(QPagedPaintDevice& device, QPainter& painter, const QVector<VynPileTrace>& piles);

} // namespace VynReportPdf
