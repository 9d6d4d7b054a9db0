// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QVector>

// The texts of a report page laid out in millimetres. Every measure is taken on one 600 dpi
// reference, whatever device the page is then drawn on, so that the PDF, a print and the Word
// file's page images break every line at the same place and pick the same size: they are the
// same drawing. Fonts are taken at their point size (the size on paper).
//
// A text that does not fit its box first wraps to more lines, then gets a smaller size, never
// below kFloorPoints (what still reads on paper), and only then loses its end to "…".
namespace ReportTextFit {

constexpr double kFloorPoints = 7.0;
constexpr double kSizeStep = 0.5; // points

// The font's size in points (10 when it has none, as Qt then draws it).
double points(const QFont& font);
QFont withPoints(const QFont& font, double pt);

double widthMm(const QFont& font, const QString& text);
// The distance from one baseline to the next: the font's height and 8 % of it.
double lineSpacingMm(const QFont& font);

// The lines text breaks into at widthMm: between ideographs and at spaces (Unicode's rules), a
// word longer than a line inside it; line feeds are kept. No lines for an empty text.
QStringList wrap(const QFont& font, const QString& text, double widthMm);

struct Fit {
    QFont font; // at the size chosen
    QStringList lines;
    bool cut = false; // text was lost: the last line ends in "…"
    double heightMm(int count = -1) const; // of `count` lines (all by default)
};

// text in at most maxLines lines of widthMm: at the font's own size if it fits, else at the
// largest size down to floorPt (never above the font's own) at which it does, else at floorPt
// with the lines that fit, the last ending in "…".
Fit fitLines(
    const QFont& font, const QString& text, double widthMm, int maxLines, double floorPt = kFloorPoints);
// The same with the lines bounded by a height instead of a count.
Fit fitBox(
    const QFont& font, const QString& text, double widthMm, double heightMm, double floorPt = kFloorPoints);

// Widths for texts set side by side in widthMm, each wanting `wanted[i]`: all get what they want
// when that fits; otherwise the narrow ones keep theirs and the wide ones share the rest equally
// (so that as few lines as possible wrap). What is left over is shared by all.
QVector<double> shareWidth(const QVector<double>& wanted, double widthMm);

// Labels along one line from lo to hi (axis labels, the amplitudes beside a wave): label i is
// width[i] long and wants to start at want[i]. Each is moved inside [lo, hi]; the last and then
// the first are always kept, any other only where it stays gap clear of the ones kept. The start
// of each label, NaN for one left out.
QVector<double> placeRow(
    const QVector<double>& want, const QVector<double>& width, double lo, double hi, double gap);

} // namespace ReportTextFit
