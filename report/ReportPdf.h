// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class ZelReportRenderer;

// The printed report as a PDF: every page of a printer pass, drawn by the renderer in printer mode
// on an A4 page. Waves are vector paths, the text is embedded in the TrueType CJK print face so
// that it copies and searches exactly. The file appears whole or not at all (written beside it
// and renamed); on failure an existing file of that name is left as it was.
namespace ReportPdf {

constexpr int kResolution = 600; // dpi of the page's device pixels

// progress(percent) is called after each page (10..100), when given.
bool write(ZelReportRenderer& renderer, const QString& path, QString* error = nullptr,
    const std::function<void(int)>& progress = {});

} // namespace ReportPdf
