// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class ProjectIo;
class QPainter;
class ZelReportRenderer;

// The printed report as a PDF: every page of a printer pass, drawn by the renderer in printer mode
// on an A4 page. Waves are vector paths, the text is embedded in the TrueType CJK print face so
// that it copies and searches exactly. The file appears whole or not at all: written in a private
// folder beside it through a device that checks every write, synced, checked to end as a PDF
// ends, then renamed (OfficeFile.h); on failure whatever stood under the name is left as it was.
namespace ReportPdf {

constexpr int kResolution = 600; // dpi of the page's device pixels

// progress(percent) is called after each page (10..100), when given. io: the disk (a test hands
// in one that fails).
bool write(ZelReportRenderer& renderer, const QString& path, QString* error = nullptr,
    const std::function<void(int)>& progress = {}, ProjectIo* io = nullptr);

// The same for pages drawn by another: drawPage(painter, page) draws page (from 0) of pages on the
// A4 page the painter is on (its device's width and height are the printable area, 10 mm
// margins); title goes into the file's properties.
using PageDrawer = std::function<void(QPainter& painter, int page)>;
bool writePages(int pages, const QString& title, const PageDrawer& drawPage, const QString& path,
    QString* error = nullptr, const std::function<void(int)>& progress = {}, ProjectIo* io = nullptr);

} // namespace ReportPdf
