// SPDX-License-Identifier: GPL-3.0-or-later
// The report's first page 检测结果汇总: counted with the model pages, drawn first and only then,
// the model pages after it unchanged; its lists cut to what fits; the print setup's choice.
#include "RecordingPaintDevice.h"
#include "TestRecords.h"

#include "base/SettingsStore.h"
#include "evaluation/SiteSummary.h"
#include "report/SiteSummaryPage.h"
#include "report/ZelReportRenderer.h"
#include "report/ui/PrinterSetupDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

ModelRecord model(const QString& name)
{
    ModelRecord rec = testrecords::sampleRecord();
    toGb18030(name, rec.szTestNo, 31);
    return rec;
}

std::shared_ptr<const SiteSummary> someSummary()
{
    QVector<SummaryPoint> points;
    for (int i = 0; i < 5; ++i) {
        SummaryPoint p;
        p.strName = QStringLiteral("T%1").arg(i);
        points << p;
    }
    return std::make_shared<SiteSummary>(summariseSite(points));
}

// Three models on a 1 x 2 grid: two model pages.
ZelReportRenderer renderer(bool summaryPage, bool withSummary)
{
    ZelReportRenderer r;
    ReportParams p = ReportParams::defaults();
    p.cols = 2;
    p.summaryPage = summaryPage;
    r.setParams(p);
    r.setModelList({model("T1"), model("T2"), model("T3")});
    r.setWaveList({SharedWaveBlock(), SharedWaveBlock(), SharedWaveBlock()});
    if (withSummary)
        r.setSummary(someSummary());
    return r;
}

// What each page of a pass from `first` says.
QVector<QStringList> pageTexts(ZelReportRenderer& r, int first = 1)
{
    QVector<QStringList> pages;
    r.setImageMode(false);
    r.startPassAtPage(first);
    for (int page = first; page <= r.pageCount(); ++page) {
        RecordingPaintDevice dev(2480, 3508, 300);
        QPainter painter(&dev);
        r.drawPage(&painter);
        painter.end();
        pages << dev.engine().allText();
    }
    return pages;
}

// The page without its number ("第 x 页 共 y 页").
QStringList withoutNumber(QStringList texts)
{
    texts.erase(
        std::remove_if(texts.begin(), texts.end(), [](const QString& t) { return t.startsWith("第 "); }),
        texts.end());
    return texts;
}

bool says(const QStringList& texts, const QString& what)
{
    return texts.join(QLatin1Char('\n')).contains(what);
}

} // namespace

class tst_SiteSummaryPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The page is there only when asked for and a summary is given.
    void pageCount_data()
    {
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("given");
        QTest::addColumn<int>("pages");
        QTest::newRow("both") << true << true << 3;
        QTest::newRow("not asked") << false << true << 2;
        QTest::newRow("no summary") << true << false << 2;
    }
    void pageCount()
    {
        QFETCH(bool, asked);
        QFETCH(bool, given);
        QFETCH(int, pages);
        ZelReportRenderer r = renderer(asked, given);
        QCOMPARE(r.pageCount(), pages);
        const QVector<QStringList> texts = pageTexts(r);
        QCOMPARE(texts.size(), pages);
        QCOMPARE(says(texts.first(), QStringLiteral("检测结果汇总")), pages == 3);
        QVERIFY(says(texts.last(), QStringLiteral("T3")));
    }

    // The model pages after the summary are the pages without it, numbered on from it; a pass from
    // page 2 starts with the first model, and a second pass shows the summary again.
    void modelPagesFollowUnchanged()
    {
        ZelReportRenderer with = renderer(true, true), without = renderer(true, false);
        const QVector<QStringList> a = pageTexts(with), b = pageTexts(without);
        QCOMPARE(a.size(), 3);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(withoutNumber(a[i + 1]), withoutNumber(b[i]));
        QVERIFY(a[0].contains(QStringLiteral("第 1 页 共 3 页")));
        QVERIFY(a[1].contains(QStringLiteral("第 2 页 共 3 页")));
        QVERIFY(b[0].contains(QStringLiteral("第 1 页 共 2 页")));
        QVERIFY(!says(a.first(), QStringLiteral("测试编号")));
        QVERIFY(says(a.first(), QStringLiteral("未评定的测点（5个）")));
        const QVector<QStringList> fromTwo = pageTexts(with, 2);
        QCOMPARE(fromTwo, a.mid(1));
        QCOMPARE(pageTexts(with), a);
    }

    // Lists that do not fit end in the count of what was left out; those that fit are whole.
    void namesAreCutToFit()
    {
        QImage image(800, 600, QImage::Format_RGB32);
        QFont font(ReportParams::cjkPrintFace(), 10);
        QStringList names;
        for (int i = 0; i < 300; ++i)
            names << QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0'));
        const double width = 400;
        const QString cut = SiteSummaryPage::fittedNames(names, font, &image, width, 2);
        QVERIFY2(cut.endsWith(QStringLiteral("……等共300个")), qPrintable(cut));
        QVERIFY(cut.startsWith(QStringLiteral("M000、M001")));
        const QFontMetricsF fm(font, &image);
        QVERIFY(fm.boundingRect(QRectF(0, 0, width, 1e9), Qt::TextWordWrap, cut).height()
            <= 2 * fm.lineSpacing() + 0.5);
        QCOMPARE(SiteSummaryPage::fittedNames(names.mid(0, 3), font, &image, width, 2),
            QStringLiteral("M000、M001、M002"));
        QCOMPARE(SiteSummaryPage::fittedNames({}, font, &image, width, 2), QStringLiteral("无"));
    }

    // 确定 puts the choice into the settings; 取消 does not.
    void printSetupKeepsTheChoice()
    {
        QTemporaryDir dir;
        SettingsStore* st = SettingsStore::instance();
        st->setDefaults();
        PrinterSetupDialog d;
        d.setParamFilePath(dir.filePath("projectparam.abc"));
        auto* page = d.findChild<QCheckBox*>("chkSummaryPage");
        auto* rule = d.findChild<QComboBox*>("cbbPassRule");
        QVERIFY(page && rule);
        QVERIFY(!page->isChecked());
        QCOMPARE(rule->currentText(), QStringLiteral("Ⅰ类、Ⅱ类、Ⅲ类合格"));
        page->setChecked(true);
        rule->setCurrentIndex(1);
        d.findChild<QPushButton*>("btnCancel")->click();
        QVERIFY(!st->bPrintSummary);
        QCOMPARE(st->nPassRule, 0);
        d.findChild<QPushButton*>("btnConfirm")->click();
        QVERIFY(st->bPrintSummary);
        QCOMPARE(PassRule::atIndex(st->nPassRule).name(), QStringLiteral("Ⅰ类、Ⅱ类合格"));
        QVERIFY(ReportParams::fromSettings().summaryPage);
    }
};

QTEST_MAIN(tst_SiteSummaryPage)
#include "tst_SiteSummaryPage.moc"
