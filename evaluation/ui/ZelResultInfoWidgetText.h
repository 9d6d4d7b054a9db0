// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ModelRecord.h"
#include "evaluation/FlawEntity.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The texts of the result view, kept apart from the painting so that they can be checked as text.
namespace ZelResultText {

// Distance from the head of a sample index on the bolt's length scale (LengthScale: the axis and
// the printed lengths use the same); NaN without a sampling rate.
double distanceOf(int sample, const ModelRecord& rec);

// "  3.缺陷范围：1.234~2.345 m, 空浆, 严重", or the "处" form for a point defect; the smaller
// distance always comes first. number counts from 1.
QString flawLine(int number, const FlawEntity& flaw, const ModelRecord& rec);

// The lines of the first min(maxLines, flaws.size()) defects.
QStringList flawLines(const QVector<FlawEntity>& flaws, const ModelRecord& rec, int maxLines);

// The description built from the marks when none is stored (or while marks are being set), with
// the record's rock class, and its compactness and class once it was evaluated ("未评定" before;
// an automatic proposal says so).
QString defaultDescription(const ModelRecord& rec);

// Starts a new paragraph after the last comma before "设计直径"; other texts are returned as they are.
QString withParagraphBreak(const QString& text);

// What the description band shows: the stored text in mark modes 4 (defect) and 5 (none), the
// default text while marks are set, when nothing is stored or when the model is not evaluated;
// always with the paragraph break.
QString descriptionText(const ModelRecord& rec, int nMarkMode);

} // namespace ZelResultText
