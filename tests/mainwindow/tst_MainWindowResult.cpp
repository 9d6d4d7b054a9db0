// SPDX-License-Identifier: GPL-3.0-or-later
// The evaluation from the window: the two picks after "计算密实度" store the ratio and open the
// result dialog in computing mode; confirming writes the record (evaluated by the engineer) and
// the project block and moves the marks, cancelling or refusing leaves the model as it was;
// "修改模型结果参数" shows the stored result.
#include "ManageFixture.h"

#include "datafiles/EvaluationState.h"
#include "evaluation/Compactness.h"
#include "evaluation/SegmentLengths.h"
#include "evaluation/ui/ZelResultInfoWidget.h"
#include "views/ShowZelDataWidget.h"
#include "views/ZelModelInfoWidget.h"
#include "views/ZelSingleWaveAssistantWidget.h"
#include "views/ZelSingleWaveWidget.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTextEdit>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

template <typename W> W* control(ZelResultAndReportDlg* dlg, const char* name)
{
    return dlg->findChild<W*>(QLatin1String(name));
}

QByteArray bytes(const ModelRecord& rec)
{
    return QByteArray(reinterpret_cast<const char*>(&rec), sizeof rec);
}

QByteArray bytes(const ProjectInfoBlock& block)
{
    return QByteArray(reinterpret_cast<const char*>(&block), sizeof block);
}

// The two right-click picks as the data view hands them on: top first, then bottom.
bool pick(MainWindow& w, int top, int bottom)
{
    int amp[2] = {top, bottom};
    return QMetaObject::invokeMethod(&w, "onModelCalcRate", Qt::DirectConnection, Q_ARG(int*, amp));
}

// The pixel column nearest sample i (the plot spans the view but for its margins, 40 left and 2
// right).
int xOfSample(const ZelSingleWaveAssistantWidget* v, int i)
{
    return 40 + int((i + 0.5) * (v->width() - 42) / v->shownCount());
}

} // namespace

class TestMainWindowResult : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    std::unique_ptr<ManageWindow> openModel(
        const QString& model, samplegen::SampleSite site = samplegen::SampleSite::anchorBoltExample())
    {
        const QString project = writeSite(*m_dir, site);
        if (project.isEmpty())
            return nullptr;
        auto w = std::make_unique<ManageWindow>();
        if (!w->openFile(project))
            return nullptr;
        clickModelItem(*w, model);
        if (w->currentModel() != model || w->viewState() != 2)
            return nullptr;
        return w;
    }

private slots:
    void init()
    {
        resetSettings();
        m_dir = std::make_unique<QTemporaryDir>();
    }

    void picksComputeAndConfirmWrites()
    {
        auto w = openModel(QStringLiteral("M04")); // stored: ratio 0.45, 78 %, class Ⅲ
        QVERIFY(w);
        const ModelRecord before = w->record();
        const SegmentLengths len = computeSegmentLengths(before);
        const CompactnessResult expected
            = computeCompactness(0.25f, len.fMeasured, std::uint32_t(before.nDesignLen) * 0.001);
        QCOMPARE(expected.nGrade, 1); // the new result differs from the stored one
        const double k1 = 0.5 * std::uint32_t(before.nFreeSegV) / std::uint32_t(before.nSampleRate);
        const double newExposed = std::round((len.fExposed + 0.2) * 1000.0) / 1000.0;
        const int item0 = w->projectBlock().byteAt(568);

        w->actionModelCalcRate->trigger();
        QVERIFY(SettingsStore::instance()->bPickAmplitude);
        QVERIFY(w->actionModelCalcRate->isChecked());
        bool uncheckedFirst = false;
        QString shown;
        int shownGrade = -1;
        w->answerResult = [&](ZelResultAndReportDlg* dlg) {
            uncheckedFirst = !w->actionModelCalcRate->isChecked();
            shown = control<QLineEdit>(dlg, "lineEdit_10")->text();
            shownGrade = control<QComboBox>(dlg, "comboBox_3")->currentIndex();
            control<QLineEdit>(dlg, "lineEdit_7")->setText(QString::number(newExposed, 'f', 3));
            control<QCheckBox>(dlg, "checkBox_5")->setChecked(item0 == 0);
            QTest::mouseClick(control<QPushButton>(dlg, "btnConfirm"), Qt::LeftButton);
            return dlg->result();
        };
        QVERIFY(pick(*w, 800, 200));

        QCOMPARE(w->resultRuns, 1);
        QVERIFY(uncheckedFirst);
        QCOMPARE(shown, QString::number(std::floor(double(expected.fCompactness)), 'f', 0));
        QCOMPARE(shownGrade, expected.nGrade);

        const ModelRecord& rec = w->record();
        QCOMPARE(double(rec.dAmpRatio), 0.25);
        QCOMPARE(float(rec.fCompactness), std::floor(expected.fCompactness));
        QCOMPARE(int(rec.nQualityGrade), expected.nGrade);
        // The free-end mark moved so that the marks give the edited exposed length; the head stays.
        QCOMPARE(qint32(rec.nHeadPos), qint32(before.nHeadPos));
        QVERIFY(qint32(rec.nFreePos) != qint32(before.nFreePos));
        QVERIFY(std::abs(computeSegmentLengths(rec).fExposed - newExposed) <= k1);
        QCOMPARE(int(w->projectBlock().byteAt(568)), item0 == 0 ? 1 : 0);
    }

    void rightClickPicksOpenTheDialog()
    {
        // The whole way: "计算密实度", two right clicks in the model page's wave view, and the
        // dialog opens in computing mode with the result of those two amplitudes.
        auto w = openModel(QStringLiteral("M04"));
        QVERIFY(w);
        w->resize(1600, 900);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        ZelSingleWaveAssistantWidget* view
            = w->findChild<ShowZelDataWidget*>()->modelInfoWidget()->singleWaveWidget()->painterWidget();
        view->repaint();
        const SegmentLengths len = computeSegmentLengths(w->record());
        const double designLen = std::uint32_t(w->record().nDesignLen) * 0.001;
        // Near the head pulse and further down the bolt.
        const int top = qint32(w->record().nHeadPos) + 3;
        const int bottom = qint32(w->record().nFreePos) + 40;

        QString shown;
        double ratio = 0.0;
        CompactnessResult expected;
        w->answerResult = [&](ZelResultAndReportDlg* dlg) {
            // What the two picks read off the wave, top first.
            ratio = double(view->pickAmp()[1]) / double(view->pickAmp()[0]);
            expected = computeCompactness(float(ratio), len.fMeasured, designLen);
            shown = control<QLineEdit>(dlg, "lineEdit_10")->text();
            QTest::mouseClick(control<QPushButton>(dlg, "btnConfirm"), Qt::LeftButton);
            return dlg->result();
        };
        w->actionModelCalcRate->trigger();
        for (int s : {top, bottom})
            QTest::mouseClick(view, Qt::RightButton, {}, QPoint(xOfSample(view, s), view->height() / 2));
        view->repaint();
        QTRY_COMPARE(w->resultRuns, 1);
        QVERIFY(view->pickAmp()[0] != 0);
        QVERIFY(!w->actionModelCalcRate->isChecked());
        QCOMPARE(double(w->record().dAmpRatio), ratio);
        QCOMPARE(shown, QString::number(std::floor(double(expected.fCompactness)), 'f', 0));
        QCOMPARE(float(w->record().fCompactness), std::floor(expected.fCompactness));
        QCOMPARE(int(w->record().nQualityGrade), expected.nGrade);
        // The model page has the confirmed record: saving it stores the result.
        w->actionFileSave->trigger();
        ProjectFile project;
        QVERIFY(project.read(w->projectFile()));
        ProjectFile::ModelBlock block;
        QVERIFY(project.readModel(QStringLiteral("M04"), block));
        QCOMPARE(double(block.record.dAmpRatio), ratio);
        QCOMPARE(int(block.record.nQualityGrade), expected.nGrade);
        QCOMPARE(evaluationState(block.record), EvaluationState::Engineer);
    }

    // Two picks that give an untrustworthy ratio, 确认, 否 to storing it, then 取消; or a plain
    // 取消: the model is exactly as it was, not marked changed, and saving writes nothing new.
    void cancelOrRefusalLeavesTheModel_data()
    {
        QTest::addColumn<int>("bottom");
        QTest::addColumn<bool>("refuseFirst");
        QTest::newRow("ratio -1.002, refused, cancelled") << -1002 << true;
        QTest::newRow("cancelled") << 300 << false;
    }
    void cancelOrRefusalLeavesTheModel()
    {
        QFETCH(int, bottom);
        QFETCH(bool, refuseFirst);
        auto w = openModel(QStringLiteral("M04"));
        QVERIFY(w);
        const QByteArray before = bytes(w->record());
        const QByteArray block = bytes(w->projectBlock());
        const QByteArray file = testfiles::readFile(w->projectFile());
        QVERIFY(!w->hasUnsavedWork());
        bool asked = false;
        ZelResultAndReportDlg::setConfirmHook([&](QWidget*, const QString& text) {
            asked = text.contains(QStringLiteral("仍然确认并写入这些结果吗"));
            return false;
        });
        w->answerResult = [&](ZelResultAndReportDlg* dlg) {
            control<QLineEdit>(dlg, "lineEdit_7")->setText(QStringLiteral("0.123"));
            control<QCheckBox>(dlg, "checkBox_5")->toggle();
            if (refuseFirst) {
                QTest::mouseClick(control<QPushButton>(dlg, "btnConfirm"), Qt::LeftButton);
                if (dlg->result() == QDialog::Accepted)
                    return dlg->result();
            }
            QTest::mouseClick(control<QPushButton>(dlg, "btnCancel"), Qt::LeftButton);
            return dlg->result();
        };
        QVERIFY(pick(*w, 1000, bottom));
        QCOMPARE(w->resultRuns, 1);
        QCOMPARE(asked, refuseFirst);
        QCOMPARE(bytes(w->record()), before);
        QCOMPARE(bytes(w->projectBlock()), block);
        QVERIFY(!w->hasUnsavedWork());
        ModelRecord shown;
        w->findChild<ShowZelDataWidget*>()->modelInfoWidget()->getFlawList(&shown);
        QCOMPARE(bytes(shown), before);
        w->actionFileSave->trigger();
        ProjectFile project;
        QVERIFY(project.read(w->projectFile()));
        ProjectFile::ModelBlock saved;
        QVERIFY(project.readModel(QStringLiteral("M04"), saved));
        QCOMPARE(bytes(saved.record), before);
        QCOMPARE(testfiles::readFile(w->projectFile()), file);
    }

    void displayModeShowsTheStoredResult()
    {
        auto w = openModel(QStringLiteral("M04"));
        QVERIFY(w);
        const ModelRecord before = w->record();
        QString shown, ratio;
        int grade = -1;
        w->answerResult = [&](ZelResultAndReportDlg* dlg) {
            shown = control<QLineEdit>(dlg, "lineEdit_10")->text();
            grade = control<QComboBox>(dlg, "comboBox_3")->currentIndex();
            ratio = control<QTextEdit>(dlg, "textEdit_2")->toPlainText();
            return int(QDialog::Rejected);
        };
        w->actionModelModResult->trigger();
        QCOMPARE(w->resultRuns, 1);
        QCOMPARE(shown, QStringLiteral("78"));
        QCOMPARE(grade, 2);
        QVERIFY(ratio.contains(QStringLiteral("0.450")));
        QCOMPARE(bytes(w->record()), bytes(before));
    }

    void displayModeKeepsTheModelPageEdits()
    {
        // A defect dragged and a mark moved on the model page since loading: the dialog shows the
        // lengths of the marks on screen, and confirming keeps the defect.
        auto w = openModel(QStringLiteral("M04"));
        QVERIFY(w);
        ZelResultInfoWidget* result
            = w->findChild<ShowZelDataWidget*>()->modelInfoWidget()->resultInfoWidget();
        ModelRecord onScreen = w->record();
        onScreen.nFreePos = qint32(onScreen.nFreePos) + 20;
        result->setMarks(onScreen.nHeadPos, onScreen.nFreePos, onScreen.nTailPos, onScreen.nTubePos);
        FlawEntity flaw;
        flaw.nStartPos = std::uint16_t(qint32(onScreen.nFreePos) + 30);
        flaw.nEndPos = std::uint16_t(qint32(onScreen.nFreePos) + 60);
        flaw.nFlawType = 1;
        flaw.nFlawLevel = 1;
        result->addFlaw(flaw);
        const int flaws = result->flawCount();
        QString exposed;
        w->answerResult = [&](ZelResultAndReportDlg* dlg) {
            exposed = control<QLineEdit>(dlg, "lineEdit_7")->text();
            QTest::mouseClick(control<QPushButton>(dlg, "btnConfirm"), Qt::LeftButton);
            return dlg->result();
        };
        w->actionModelModResult->trigger();
        QCOMPARE(exposed, QString::number(double(computeSegmentLengths(onScreen).fExposed), 'f', 3));
        QCOMPARE(int(w->record().nFlawNum), flaws);
        QCOMPARE(result->flawCount(), flaws);
    }

    void zeroTopPickComputesNothing()
    {
        // A top amplitude of 0 has no finite ratio: the dialog says so and the stored result stays.
        auto w = openModel(QStringLiteral("M04"));
        QVERIFY(w);
        QString warning;
        w->answerResult = [&](ZelResultAndReportDlg* dlg) {
            warning = dlg->warningText();
            QTest::mouseClick(control<QPushButton>(dlg, "btnConfirm"), Qt::LeftButton);
            return dlg->result();
        };
        QVERIFY(pick(*w, 0, 300));
        QVERIFY(!warning.isEmpty());
        QVERIFY(std::isinf(double(w->record().dAmpRatio)));
        QCOMPARE(float(w->record().fCompactness), 78.0f);
        QCOMPARE(int(w->record().nQualityGrade), 2);
    }

    // A model stored with a defect past its bottom (another program, an older version) is shown
    // as it is, with a warning that says what is wrong.
    void modelOutOfOrderIsShownWithAWarning()
    {
        samplegen::SampleSite site = samplegen::SampleSite::anchorBoltExample();
        site.points[3].flaws = {{950, 990, 0, 0}};
        CaughtMessages messages;
        auto w = openModel(QStringLiteral("M04"), site);
        QVERIFY(w);
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY2(messages.texts.first().contains(QStringLiteral("缺陷须位于自由端与底端之间")),
            qPrintable(messages.texts.first()));
        QCOMPARE(int(w->record().nFlawNum), 1);
        messages.texts.clear();
        clickModelItem(*w, QStringLiteral("M01"));
        QVERIFY(messages.texts.isEmpty());
    }

    void projectTypeHidesBoltControls_data()
    {
        QTest::addColumn<bool>("cable");
        QTest::newRow("bolt") << false;
        QTest::newRow("cable") << true;
    }

    void projectTypeHidesBoltControls()
    {
        QFETCH(bool, cable);
        auto w = cable ? openModel(QStringLiteral("MS01"), samplegen::SampleSite::anchorCableExample())
                       : openModel(QStringLiteral("M01"));
        QVERIFY(w);
        bool hidden = !cable;
        w->answerResult = [&](ZelResultAndReportDlg* dlg) {
            hidden = control<QComboBox>(dlg, "comboBox")->isHidden()
                && control<QComboBox>(dlg, "comboBox_2")->isHidden()
                && control<QLineEdit>(dlg, "lineEdit_9")->isHidden();
            return int(QDialog::Rejected);
        };
        w->actionModelModResult->trigger();
        QCOMPARE(hidden, cable);
    }
};

QTEST_MAIN(TestMainWindowResult)
#include "tst_MainWindowResult.moc"
