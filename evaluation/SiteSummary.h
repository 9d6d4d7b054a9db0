// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/EvaluationState.h"
#include "datafiles/ModelRecord.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

// Which quality classes pass: Ⅰ类 down to and including the lowest passing class. The default
// passes Ⅰ类, Ⅱ类 and Ⅲ类 and fails Ⅳ类.
struct PassRule {
    int nLowestPassing = 2; // 0 Ⅰ类 only, 1 Ⅰ类 and Ⅱ类, 2 Ⅰ类 to Ⅲ类

    bool passes(int grade) const { return grade >= 0 && grade <= nLowestPassing; }
    // "Ⅰ类、Ⅱ类、Ⅲ类合格": what documents and the print setup show.
    QString name() const;
    bool operator==(const PassRule& o) const { return nLowestPassing == o.nLowestPassing; }

    static constexpr int kRuleCount = 3;
    // The rules in the order the print setup lists them (Ⅰ类 to Ⅲ类 first), and back.
    static PassRule atIndex(int index);
    int index() const;
    // "I", "II", "III" (or the Roman numerals Ⅰ, Ⅱ, Ⅲ): the lowest passing class, for halvix-cli.
    // False for anything else.
    static bool fromKey(const QString& key, PassRule& out);
};

// One test point of the site as the summary sees it: its name, and its saved model's record when
// it has one.
struct SummaryPoint {
    QString strName;
    bool bModelled = false;
    ModelRecord record{};
};

// What a site's models say as a whole: how many test points were modelled and by whom they were
// evaluated, the classes, the short bolts and the pass rate. Every share and the pass rate are of
// all test points, so that the classes and the points not evaluated add up to the whole site; a
// model never evaluated (its class is whatever the reader left, often Ⅰ类) is counted apart and
// never in a class, never as passing, never as short.
struct SiteSummary {
    int nTestPoints = 0;
    int nModelled = 0;
    int nEngineer = 0; // evaluated by the engineer
    int nAutomatic = 0; // proposed automatically, not confirmed
    int nNone = 0; // not evaluated: without a model, or a model never evaluated
    std::array<int, 4> classCounts{}; // evaluated models per class Ⅰ类..Ⅳ类
    int nPassing = 0;
    PassRule rule;

    // An evaluated model that is short or fails the rule, for the lists of the summary page.
    struct Flagged {
        QString strName;
        int nGrade = 3;
        bool bShort = false;
        bool bFails = false;
        float fMeasured = 0.0f; // m
        double dDesign = 0.0; // m
        EvaluationState state = EvaluationState::Engineer;
    };
    QVector<Flagged> flagged; // in table order
    QStringList notEvaluated; // in table order

    QStringList shortNames() const { return flaggedNames(&Flagged::bShort); }
    QStringList failingNames() const { return flaggedNames(&Flagged::bFails); }
    QStringList flaggedNames(bool Flagged::*which) const;
    int evaluated() const { return nEngineer + nAutomatic; }
    // Share of all test points, 0..1; 0 for a site without test points.
    double share(int count) const;
    // nPassing over all test points; NaN for a site without test points.
    double passRate() const;

    // {"testPoints":…, "modelled":…, "engineer":…, "automatic":…, "none":…,
    //  "classes":{"Ⅰ类":…, "Ⅱ类":…, "Ⅲ类":…, "Ⅳ类":…}, "short":[…], "passRule":"…", "passRate":…}
    // passRate is a fraction (0.75), null without test points.
    QJsonObject toJson() const;
};

// The lines of the summary's table, in the order every document lists them: test points, modelled,
// reviewed, proposed, not evaluated, Ⅰ类..Ⅳ类, passing (its share is the pass rate). share is NaN
// where a share means nothing (the test points themselves).
struct SummaryLine {
    QString strLabel;
    int nCount = 0;
    double dShare = 0.0;
};
QVector<SummaryLine> summaryLines(const SiteSummary& summary);

// "37.5%" (one decimal); "—" for a share or rate that does not exist.
QString percentText(double fraction);

// A bolt is short when its measured length is below 95 % of the design length (a design length of
// 0 never makes one short); the evaluation makes such a bolt Ⅳ类.
bool isShortBolt(const ModelRecord& rec);

SiteSummary summariseSite(const QVector<SummaryPoint>& points, const PassRule& rule = PassRule());
