// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/SiteSummary.h"

#include "evaluation/Compactness.h"
#include "evaluation/QualityGrade.h"
#include "evaluation/SegmentLengths.h"

#include <QCoreApplication>
#include <QJsonArray>

#include <cmath>
#include <limits>

// Counts a site's test points by evaluation state and quality class and turns the counts into
// shares, table lines and JSON. summariseSite makes one pass in which each point lands either in
// nNone or in a class, so nNone plus the class counts equals nTestPoints. It stores counts only;
// share and passRate divide on demand for summaryLines and toJson. PassRule supplies the pass
// decision and converts between its key, list index and display name.
QString PassRule::name() const
{
    QStringList passing;
    for (int g = 0; g <= nLowestPassing && g < kGradeCount; ++g)
        passing << gradeName(g);
    return passing.join(QStringLiteral("、")) + QCoreApplication::translate("SiteSummary", "合格");
}

PassRule PassRule::atIndex(int index)
{
    PassRule r;
    // The list runs opposite to nLowestPassing: index 0 gives 2, index 2 gives 0. Clamping first
    // means -1, a combo box without a selection, also gives 2.
    r.nLowestPassing = 2 - qBound(0, index, kRuleCount - 1);
    return r;
}

int PassRule::index() const
{
    // The mirror of atIndex, so the two undo each other for 0..2; a value outside is clamped, 5
    // giving index 0.
    return 2 - qBound(0, nLowestPassing, 2);
}

bool PassRule::fromKey(const QString& key, PassRule& out)
{
    static const QStringList ascii = {QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III")};
    static const QStringList roman = {QStringLiteral("Ⅰ"), QStringLiteral("Ⅱ"), QStringLiteral("Ⅲ")};
    const QString k = key.trimmed();
    for (int g = 0; g < 3; ++g) {
        // Only the ASCII keys ignore case. out is written on a match alone, so a caller's default
        // survives a false return.
        if (k.compare(ascii[g], Qt::CaseInsensitive) == 0 || k == roman[g] || k == gradeName(g)) {
            out.nLowestPassing = g;
            return true;
        }
    }
    return false;
}

bool isShortBolt(const ModelRecord& rec)
{
    const float measured = computeSegmentLengths(rec).fMeasured;
    // The stored design length is divided by 1000 to compare in metres: 2500 becomes 2.5.
    return !lengthAcceptable(measured, double(std::uint32_t(rec.nDesignLen)) / 1000.0);
}

QStringList SiteSummary::flaggedNames(bool Flagged::*which) const
{
    QStringList out;
    // A bolt that is both short and failing has one entry in flagged and so appears in both name
    // lists.
    for (const Flagged& f : flagged)
        if (f.*which)
            out << f.strName;
    return out;
}

double SiteSummary::share(int count) const
{
    return nTestPoints > 0 ? double(count) / nTestPoints : 0.0;
}

double SiteSummary::passRate() const
{
    // NaN keeps "no test points" apart from "none passed", which is 0.
    return nTestPoints > 0 ? double(nPassing) / nTestPoints : std::numeric_limits<double>::quiet_NaN();
}

QJsonObject SiteSummary::toJson() const
{
    QJsonObject classes;
    for (int g = 0; g < kGradeCount; ++g)
        classes.insert(gradeName(g), classCounts[size_t(g)]);
    // JSON has no NaN, so a rate that does not exist is written as an explicit null.
    const double rate = passRate();
    return QJsonObject{{"testPoints", nTestPoints}, {"modelled", nModelled}, {"engineer", nEngineer},
        {"automatic", nAutomatic}, {"none", nNone}, {"classes", classes},
        {"short", QJsonArray::fromStringList(shortNames())}, {"passRule", rule.name()},
        {"passRate", std::isfinite(rate) ? QJsonValue(rate) : QJsonValue(QJsonValue::Null)}};
}

QString percentText(double fraction)
{
    if (!std::isfinite(fraction))
        return QStringLiteral("—");
    return QString::number(fraction * 100.0, 'f', 1) + QLatin1Char('%');
}

QVector<SummaryLine> summaryLines(const SiteSummary& s)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("SiteSummary", text); };
    QVector<SummaryLine> lines = {
        {tr("测点总数"), s.nTestPoints, std::numeric_limits<double>::quiet_NaN()},
        {tr("已建模"), s.nModelled, s.share(s.nModelled)},
        {tr("工程师已复核"), s.nEngineer, s.share(s.nEngineer)},
        {tr("自动判读（未复核）"), s.nAutomatic, s.share(s.nAutomatic)},
        {tr("未评定"), s.nNone, s.share(s.nNone)},
    };
    for (int g = 0; g < kGradeCount; ++g)
        lines.append({gradeName(g), s.classCounts[size_t(g)], s.share(s.classCounts[size_t(g)])});
    // passRate instead of share: they differ only for an empty site, where this line gets NaN and
    // not 0.
    lines.append({tr("合格"), s.nPassing, s.passRate()});
    return lines;
}

SiteSummary summariseSite(const QVector<SummaryPoint>& points, const PassRule& rule)
{
    SiteSummary s;
    s.rule = rule;
    s.nTestPoints = points.size();
    for (const SummaryPoint& p : points) {
        if (p.bModelled)
            ++s.nModelled;
        // Without a model the default record is never asked for its state.
        const EvaluationState state = p.bModelled ? evaluationState(p.record) : EvaluationState::None;
        // A class outside Ⅰ..Ⅳ (a damaged record) is no evaluation either.
        const int grade = p.record.nQualityGrade;
        // This test also guards the classCounts index below. A modelled point caught here stays
        // counted in nModelled.
        if (state == EvaluationState::None || grade >= kGradeCount) {
            ++s.nNone;
            s.notEvaluated << p.strName;
            continue;
        }
        ++(state == EvaluationState::Engineer ? s.nEngineer : s.nAutomatic);
        ++s.classCounts[size_t(grade)];
        SiteSummary::Flagged f;
        f.strName = p.strName;
        f.nGrade = grade;
        f.bShort = isShortBolt(p.record);
        f.bFails = !rule.passes(grade);
        f.fMeasured = computeSegmentLengths(p.record).fMeasured;
        f.dDesign = double(std::uint32_t(p.record.nDesignLen)) / 1000.0;
        f.state = state;
        // Passing depends on the class alone; a short bolt of a passing class counts here and is
        // still flagged below.
        if (!f.bFails)
            ++s.nPassing;
        if (f.bShort || f.bFails)
            s.flagged.append(f);
    }
    return s;
}
