// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/MarkOrder.h"

#include "evaluation/FlawRecord.h"

#include <QCoreApplication>

#include <algorithm>

namespace MarkOrder {

namespace {
// Checks that marks and defects are ordered so that lengths can be taken from them, and words the
// first breach with its sample indexes. An empty string means the check passed, and recordProblem
// relies on that to chain the checks. It looks at defects only once the marks are in order, then
// stops at the first message.
QString tr(const char* text)
{
    return QCoreApplication::translate("MarkOrder", text);
}
} // namespace

QString marksProblem(int head, int free, int tail)
{
    if (head <= free && free <= tail)
        return QString();
    return tr("标记须满足 头部 ≤ 自由端 ≤ 底端，而头部、自由端、底端为样点 %1、%2、%3。")
        .arg(head)
        .arg(free)
        .arg(tail);
}

QString flawProblem(int start, int end, int free, int tail)
{
    if (start == end)
        return tr("缺陷的起点与终点同为样点 %1，缺陷长度为0。").arg(start);
    // The ends may come reversed: 30 to 20 is checked as 20 to 30, and passes with marks 20 and
    // 30.
    const int lo = std::min(start, end), hi = std::max(start, end);
    if (lo < free || hi > tail)
        return tr("缺陷须位于自由端与底端之间（样点 %1～%2），而缺陷为样点 %3～%4。")
            .arg(free)
            .arg(tail)
            .arg(lo)
            .arg(hi);
    return QString();
}

QString recordProblem(const ModelRecord& rec)
{
    const QString marks = marksProblem(rec.nHeadPos, rec.nFreePos, rec.nTailPos);
    if (!marks.isEmpty())
        return marks;
    for (int i = 0; i < storedFlawCount(rec); ++i) {
        const QString p = flawProblem(rec.flaws[i].nStart, rec.flaws[i].nEnd, rec.nFreePos, rec.nTailPos);
        if (!p.isEmpty())
            return p;
    }
    return QString();
}

} // namespace MarkOrder
