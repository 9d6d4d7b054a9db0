// SPDX-License-Identifier: GPL-3.0-or-later
// The command handlers and the panel signals on an opened sample site: test points and models
// into the window's state, the edit limits, analysis on and off, marks, fills, the ribbon
// controls and the report data.
#include "JourneyFixture.h"

#include "base/Gb18030.h"
#include "datafiles/ProjectFile.h"
#include "evaluation/ui/ZelFlawPropertyWidget.h"
#include "report/ui/PrinterOperation.h"
#include "views/ShowZelDataWidget.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>

#include <memory>

namespace {

// Decodes the GB18030 test number so that it compares with a QString. The length is the size of
// the whole field, which holds only while szTestNo is an array and not a pointer.
QString testNo(const ModelRecord& rec)
{
    return fromGb18030(rec.szTestNo, int(sizeof rec.szTestNo));
}

} // namespace

// Each test function starts from default settings and a freshly written bolt site, opens a window
// on it and drives that through its actions, lists and slots. Results are read back from the
// window and from the shared SettingsStore. In these tests viewState is 0 with nothing opened, 1
// with a test point's data file, 2 with a model and 3 during analysis.
class TestCommandHandlers : public QObject, private SiteFixture {
    Q_OBJECT

    static void clickTestPoint(TestWindow& w, const QString& name)
    {
        const QList<QListWidgetItem*> found = w.fileList()->findItems(name, Qt::MatchExactly);
        // A failed check returns from this helper only; the calling test goes on and fails at its
        // own checks.
        QVERIFY(!found.isEmpty());
        // Moves the current item instead of sending a mouse click, so picking the point that is
        // already current would change nothing.
        w.fileList()->setCurrentItem(found.first());
    }

    // Sends a real click, since a model is loaded by clicking it. The event goes to the viewport,
    // whose coordinates visualItemRect uses.
    static void clickModel(TestWindow& w, const QString& name)
    {
        const QList<QListWidgetItem*> found = w.modelList()->findItems(name, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        QListWidget* list = w.modelList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    }

private slots:
    // Runs before each test function; if the site cannot be written, Qt Test does not run that
    // function.
    void init() { QVERIFY(startSite()); }

    void testPointReadsItsDataFile()
    {
        auto w = openSite();
        QVERIFY(w);
        clickTestPoint(*w, QStringLiteral("M02"));
        QCOMPARE(w->viewState(), 1);
        QCOMPARE(w->dataFile(), QFileInfo(m_project).absolutePath() + QStringLiteral("/M02.abd"));
        QCOMPARE(testNo(w->record()), QStringLiteral("M02"));
        // The casts give both sides one type, which QCOMPARE asks for.
        QCOMPARE(quint32(w->record().nSampleNum), 2048u);
        QCOMPARE(quint32(w->record().nSampleRate), 500000u);
        QCOMPARE(w->dataFileContents().waveCount(), 6);
        // Mode 5 means that no mark is being placed; switching a mark command off in markCommands
        // leads back to it.
        QCOMPARE(SettingsStore::instance()->nMarkMode, 5);
        // Same marks as the reader alone finds for the last wave.
        TestDataFile alone;
        // A second reader, independent of the window, supplies the expected marks, so no sample
        // positions are written down here.
        QVERIFY(alone.read(w->dataFile()));
        QCOMPARE(qint32(w->record().nHeadPos), qint32(alone.record().nHeadPos));
        QCOMPARE(qint32(w->record().nTailPos), qint32(alone.record().nTailPos));
        QVERIFY(w->actionEditSignalReverse->isEnabled());
        QVERIFY(w->actionEditExp->isEnabled());
        // Analysis and marks work on a model, while the edit commands above work on a data file;
        // modelLoadsFromProject checks the opposite state.
        QVERIFY(!w->actionAnalysisFFT->isEnabled());
        QVERIFY(!w->actionModelHead->isEnabled());
        QVERIFY(w->actionViewWaveMode->isChecked());
    }

    void eachRowHasItsOwnWavesMarks()
    {
        // Six waves whose pulses start at different samples: each row's record carries the marks
        // of its own wave, the window's record those of the last.
        samplegen::SampleDataFile f;
        f.sampleNum = 512;
        for (int i = 0; i < 6; ++i) {
            QVector<std::int16_t> wave(512, 0);
            // The pulse of row i starts at sample 50 + 30 * i, so at 50, 80 and on to 200, and
            // falls from 8000 to 3500 over ten samples. The last one ends at 209, well inside the
            // 512.
            for (int k = 0; k < 10; ++k)
                wave[50 + 30 * i + k] = std::int16_t(8000 - 500 * k);
            f.waves.append(wave);
        }
        // The file has to be in place before the point is clicked, because that is when it is
        // read.
        QVERIFY(f.write(QFileInfo(m_project).absolutePath() + QStringLiteral("/M07.abd")));
        auto w = openSite();
        clickTestPoint(*w, QStringLiteral("M07"));
        TestDataFile alone;
        QVERIFY(alone.read(w->dataFile()));
        QSet<int> heads;
        for (int i = 0; i < 6; ++i) {
            ModelRecord rec;
            w->showZelDataWidget()->getWaveParams(&rec, i);
            QCOMPARE(qint32(rec.nHeadPos), qint32(alone.autoMarks()[i].head));
            QCOMPARE(qint32(rec.nTailPos), qint32(alone.autoMarks()[i].tail));
            heads.insert(rec.nHeadPos);
        }
        // Six different heads show that the comparison above means something: if the rows shared
        // one set of marks, the set would hold a single value.
        QCOMPARE(heads.size(), 6);
        QCOMPARE(qint32(w->record().nHeadPos), qint32(alone.autoMarks()[5].head));
    }

    void testPointFailures_data()
    {
        // The header column also picks the case: the file is removed in both, and written again
        // with the given header only if there is one.
        QTest::addColumn<QString>("header"); // empty: remove the file
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QString() << "错误|文件打开失败！";
        QTest::newRow("version 4.3A") << "QUORVANE V4.3A"
                                      << "错误|无法打开该文件，版本号太低了！";
    }
    void testPointFailures()
    {
        QFETCH(QString, header);
        QFETCH(QString, message);
        const QString file = QFileInfo(m_project).absolutePath() + QStringLiteral("/M05.abd");
        QFile::remove(file);
        if (!header.isEmpty()) {
            samplegen::SampleDataFile f;
            f.header = header.toLatin1();
            QVERIFY(f.write(file));
        }
        auto w = openSite();
        // Created after the site is opened, so the list holds only what the click brings up.
        CaughtMessages messages;
        clickTestPoint(*w, QStringLiteral("M05"));
        // The reader's message, and nothing on screen changes.
        QCOMPARE(messages.texts, QStringList({message + "\n测点【M05】未打开，显示的内容未改变。"}));
        QCOMPARE(w->viewState(), 0);
        QVERIFY(w->dataFile().isEmpty());
        QVERIFY(!w->actionEditSignalReverse->isEnabled());
    }

    void modelLoadsFromProject()
    {
        auto w = openSite();
        clickModel(*w, QStringLiteral("M03"));
        QCOMPARE(w->currentModel(), QStringLiteral("M03"));
        QCOMPARE(w->viewState(), 2);
        QCOMPARE(float(w->record().fYScale), 1.0f);
        ProjectFile project;
        QVERIFY(project.read(m_project));
        ProjectFile::ModelBlock block;
        // The lower-case name is on purpose: the project finds a model whatever the case of its
        // name.
        QVERIFY(project.readModel(QStringLiteral("m03"), block));
        QCOMPARE(testNo(w->record()), QStringLiteral("M03"));
        QCOMPARE(qint32(w->record().nHeadPos), qint32(block.record.nHeadPos));
        const int n = block.sampleCount();
        // Only the block's own values are compared; the window's buffer goes on behind them.
        QVERIFY(std::equal(block.values.cbegin(), block.values.cend(), w->modelWave()->values));
        // The sampling rate sits behind the samples at index n + 1, not n. Code that changes the
        // samples must leave that slot alone.
        QCOMPARE(w->modelWave()->values[n + 1], 500000);
        // Loading a model also takes its stretch into the shared settings, so the settings and the
        // record agree from the start.
        QCOMPARE(SettingsStore::instance()->dStretch, double(block.record.dStretch));
        QVERIFY(w->actionAnalysisFFT->isEnabled());
        QVERIFY(w->actionModelHead->isEnabled());
        QVERIFY(!w->actionEditSignalReverse->isEnabled());
    }

    void modelWithoutBlockChangesNameAndCommandsOnly()
    {
        auto w = openSite();
        // A failed model load changes nothing, and says why.
        CaughtMessages messages;
        // M02 has no saved model and so no item to click; the slot is called by name instead. The
        // returned true only says that the slot was found, not that a model was loaded.
        QVERIFY(QMetaObject::invokeMethod(w.get(), "onSelectedModel", Q_ARG(QString, QStringLiteral("M02"))));
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(messages.texts.first().contains(QStringLiteral("M02")));
        QCOMPARE(w->currentModel(), QString());
        QCOMPARE(w->viewState(), 0);
        QVERIFY(!w->actionAnalysisFFT->isEnabled());
    }

    void editLimits_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<double>("stretch");
        QTest::addColumn<double>("yScale");
        // 1024 is 2 to the tenth, so ten doublings just reach the limit. The next row clicks twice
        // more, which would give 4096 if nothing held it.
        QTest::newRow("expand x10") << "actionEditExpand" << 10 << 1024.0 << 1.0;
        QTest::newRow("expand x12") << "actionEditExpand" << 12 << 1024.0 << 1.0;
        // The stretch starts at its lower limit of 1, so compressing leaves it there.
        QTest::newRow("compress") << "actionEditCompress" << 3 << 1.0 << 1.0;
        QTest::newRow("y expand") << "actionEditYExpand" << 20 << 1.0 << 300.0;
        QTest::newRow("y compress") << "actionEditYCompress" << 20 << 1.0 << 0.003;
    }
    void editLimits()
    {
        QFETCH(QString, command);
        QFETCH(int, clicks);
        QFETCH(double, stretch);
        QFETCH(double, yScale);
        auto w = openSite();
        // The commands are found by object name, which lets the rows name them as text; an unknown
        // name gives null and fails the next check.
        QAction* action = w->findChild<QAction*>(command);
        QVERIFY(action && action->isEnabled());
        for (int i = 0; i < clicks; ++i)
            action->trigger();
        QCOMPARE(double(w->record().dStretch), stretch);
        // The stretch is kept in both the record and the settings, and both must stop at the same
        // limit.
        QCOMPARE(SettingsStore::instance()->dStretch, stretch);
        // The scale is a float, in which 0.003 has no exact value, so a small difference is
        // allowed.
        QVERIFY(qAbs(float(w->record().fYScale) - yScale) < 1e-6);
    }

    void analysisOnAndOff()
    {
        auto w = openSite();
        // Without a model nothing happens, even when called.
        QVERIFY(QMetaObject::invokeMethod(w.get(), "on_actionAnalysisFFT_triggered"));
        QCOMPARE(w->viewState(), 0);

        clickModel(*w, QStringLiteral("M01"));
        w->actionAnalysisFFT->trigger();
        QCOMPARE(SettingsStore::instance()->nAnalysisMode, 100);
        QCOMPARE(w->viewState(), 3);
        // Starting an analysis hands the model's length and sampling rate to the settings.
        QCOMPARE(SettingsStore::instance()->nSampleCount, int(w->record().nSampleNum));
        QCOMPARE(SettingsStore::instance()->dSampleFreq, 500000.0);
        // Going straight from one analysis to another changes the mode and moves the check mark
        // without leaving the analysis page.
        w->actionAnalysisReflectExt->trigger();
        QCOMPARE(SettingsStore::instance()->nAnalysisMode, 103);
        QVERIFY(!w->actionAnalysisFFT->isChecked());
        QVERIFY(w->actionAnalysisReflectExt->isChecked());
        w->actionAnalysisReflectExt->trigger(); // off: back to the model page, the mode stays
        QCOMPARE(SettingsStore::instance()->nAnalysisMode, 103);
        QCOMPARE(w->viewState(), 2);
    }

    void panelFilterAndVelocities()
    {
        auto w = openSite();
        auto* low = w->findChild<QLineEdit*>(QStringLiteral("edtFreqLow"));
        auto* high = w->findChild<QLineEdit*>(QStringLiteral("edtFreqHigh"));
        auto* button = w->findChild<QPushButton*>(QStringLiteral("btnFilter"));
        QVERIFY(low && high && button);
        low->setText(QStringLiteral("1500"));
        high->setText(QStringLiteral("8000"));
        button->click();
        QCOMPARE(SettingsStore::instance()->nFreqLow, 1500);
        QCOMPARE(SettingsStore::instance()->nFreqHigh, 8000);
        QCOMPARE(w->viewState(), 0); // no model: stored only

        clickModel(*w, QStringLiteral("M01"));
        w->actionAnalysisFilter->trigger();
        QCOMPARE(w->viewState(), 3);
        low->setText(QStringLiteral("2000"));
        // With the filter already on, the button takes the new limit and stays in mode 102; it
        // does not switch the filter off.
        button->click();
        QCOMPARE(SettingsStore::instance()->nFreqLow, 2000);
        QCOMPARE(SettingsStore::instance()->nAnalysisMode, 102);
        QVERIFY(w->actionAnalysisFilter->isChecked());

        // The velocities need no button: changing the text is enough to put them into the current
        // record.
        w->findChild<QLineEdit*>(QStringLiteral("edtFreeSegV"))->setText(QStringLiteral("5000"));
        w->findChild<QLineEdit*>(QStringLiteral("edtConcreteSegV"))->setText(QStringLiteral("4300"));
        QCOMPARE(quint32(w->record().nFreeSegV), 5000u);
        QCOMPARE(quint32(w->record().nConcreteSegV), 4300u);
    }

    // The panel's 数字滤波 always shows something: without a model where the filter applies,
    // with a model and the filter command off the filtered wave.
    void panelFilterButtonIsNeverSilent()
    {
        auto w = openSite();
        auto* button = w->findChild<QPushButton*>(QStringLiteral("btnFilter"));
        button->click();
        // Without a model there is nothing to filter, so the button answers in the status bar and
        // opens no message box.
        QVERIFY(w->statusBar()->currentMessage().contains(QStringLiteral("分析页")));
        clickModel(*w, QStringLiteral("M01"));
        QVERIFY(!w->actionAnalysisFilter->isChecked());
        button->click();
        QVERIFY(w->actionAnalysisFilter->isChecked());
        QCOMPARE(w->viewState(), 3);
        QCOMPARE(SettingsStore::instance()->nAnalysisMode, 102);
    }

    void markCommands()
    {
        auto w = openSite();
        SettingsStore* s = SettingsStore::instance();
        // Defect position needs a model.
        w->actionModelFlawPos->setEnabled(true);
        // Triggering a disabled action does nothing, so it was enabled by hand above. This shows
        // that the handler itself refuses when there is no model.
        w->actionModelFlawPos->trigger();
        QCOMPARE(s->nMarkMode, 5);

        clickModel(*w, QStringLiteral("M01"));
        // The mark commands exclude each other: head is mode 0, tail 1, free 2 and defect position
        // 4, and choosing one takes the check mark off the last.
        w->actionModelHead->trigger();
        QCOMPARE(s->nMarkMode, 0);
        w->actionModelTail->trigger();
        QCOMPARE(s->nMarkMode, 1);
        QVERIFY(!w->actionModelHead->isChecked());
        w->actionModelFree->trigger();
        QCOMPARE(s->nMarkMode, 2);
        QVERIFY(!w->actionModelTail->isChecked());
        // Triggering the active command again ends marking and returns to mode 5.
        w->actionModelFree->trigger();
        QCOMPARE(s->nMarkMode, 5);
        w->actionModelHead->trigger();
        w->actionModelFlawPos->trigger();
        QCOMPARE(s->nMarkMode, 4);
        QVERIFY(!w->actionModelHead->isChecked());

        // This command shows and hides the defect pop-up; it does not choose a mark mode.
        w->actionModelFlawPro->trigger();
        QVERIFY(w->flawPropertyWidget()->isVisible());
        w->actionModelFlawPro->trigger();
        QVERIFY(!w->flawPropertyWidget()->isVisible());
        // Opened once more so that the change of model below has a pop-up to close and a check
        // mark to clear.
        w->actionModelFlawPro->trigger();
        clickModel(*w, QStringLiteral("M03")); // another model: check marks and pop-up go
        QVERIFY(!w->actionModelFlawPro->isChecked());
        QVERIFY(!w->flawPropertyWidget()->isVisible());
        QCOMPARE(s->nMarkMode, 5);

        w->actionModelCalcRate->trigger();
        QVERIFY(s->bPickAmplitude);
    }

    void fillWaveAndRibbonControls()
    {
        auto w = openSite();
        SettingsStore* s = SettingsStore::instance();
        // The fill mode can be set from the ribbon's box and from the commands. Each way has to
        // update the setting, the box and the check marks; the command goes first here, the box
        // second.
        w->actionViewFillLower->trigger();
        QCOMPARE(s->nFillMode, 1);
        QCOMPARE(w->fillComboBox()->currentIndex(), 1);
        QVERIFY(w->actionViewFillLower->isChecked());
        QVERIFY(!w->actionViewFillUpper->isChecked());
        QVERIFY(w->fillComboBox());
        w->fillComboBox()->setCurrentIndex(2);
        QCOMPARE(s->nFillMode, 2);
        QVERIFY(w->actionViewFillAll->isChecked());
        QVERIFY(!w->actionViewFillLower->isChecked());

        // Gray and wave display exclude each other, and both are read from the single flag
        // bGrayMode.
        w->actionViewGrayMode->trigger();
        QVERIFY(s->bGrayMode);
        QVERIFY(!w->actionViewWaveMode->isChecked());
        w->actionViewWaveMode->trigger();
        QVERIFY(!s->bGrayMode);
        QVERIFY(!w->actionViewGrayMode->isChecked());

        w->actionViewAxisMode->trigger(); // checked after the project opened: now unchecked
        QCOMPARE(s->nAxisMode, 1);
        w->actionViewAxisMode->trigger();
        QCOMPARE(s->nAxisMode, 0);

        // Mark lines follow the command only with a data file or a model.
        w->actionViewMarkLine->trigger();
        // The trigger checks the action, and the handler takes the mark back because there is
        // nothing to draw lines on. The setting stays true, so the next two triggers, with a model
        // shown, go from on to off.
        QVERIFY(!w->actionViewMarkLine->isChecked());
        QVERIFY(s->bShowMarkLine);
        clickModel(*w, QStringLiteral("M01"));
        w->actionViewMarkLine->trigger();
        QVERIFY(s->bShowMarkLine);
        w->actionViewMarkLine->trigger();
        QVERIFY(!s->bShowMarkLine);

        w->ampComboBox()->setCurrentIndex(1);
        QCOMPARE(s->nAmpType, 1);
        // The factor can be typed only with amplification type 1; going back to type 0 locks the
        // field again.
        QVERIFY(!w->ampFactorEdit()->isReadOnly());
        w->ampFactorEdit()->setText(QStringLiteral("3.5"));
        QCOMPARE(s->dAmpFactor, 3.5);
        w->ampComboBox()->setCurrentIndex(0);
        QVERIFY(w->ampFactorEdit()->isReadOnly());
    }

    void reportData()
    {
        auto w = openSite();
        // The save dialogs of the exports are cancelled: this checks what is handed over.
        w->printerOperation()->setSaveFileChooser(
            [](QWidget*, const QString&, const QString&, const QString&, QString*) { return QString(); });
        CaughtMessages messages;
        for (QAction* a : {w->actionFileExportToWord, w->actionFilePrintPreview, w->actionFilePrint})
            a->trigger();
        const QString warning = QStringLiteral("提示|至少要有一个模型！");
        // One warning for each of the three commands: with no model ticked they stop before any
        // records are collected.
        QCOMPARE(messages.texts, QStringList({warning, warning, warning}));
        QCOMPARE(messages.kinds.value(0), UserMessage::Warning);
        QVERIFY(w->reportRecords().isEmpty());

        w->findChild<QCheckBox*>(QStringLiteral("chkBoxSelectAll"))->setChecked(true); // "全选"
        QCOMPARE(w->showZelInfoWidget()->selectedModelNames().size(), 4);
        w->actionFileExportToWord->trigger();
        // Still the three warnings from before, so this export added none.
        QCOMPARE(messages.texts.size(), 3);
        QCOMPARE(w->reportRecords().size(), 4);
        QCOMPARE(w->reportWaves().size(), 4);
        QCOMPARE(w->viewState(), 0); // nothing new on screen
        QStringList names;
        for (const ModelRecord& rec : w->reportRecords()) {
            names << testNo(rec);
            QCOMPARE(float(rec.fYScale), 1.0f);
        }
        // Sorted because the order of the records is not what is checked here, only that the four
        // saved models are there.
        names.sort();
        QCOMPARE(names, QStringList({"M01", "M03", "M04", "M06"}));
        // The waves handed to the report keep the sampling rate behind their samples, as the model
        // on screen does, and stand at the same index as their records.
        QCOMPARE(w->reportWaves().first()->values[w->reportRecords().first().nSampleNum + 1], 500000);

        w->findChild<QCheckBox*>(QStringLiteral("chkBoxSelectAll"))->setChecked(false);
        QVERIFY(w->showZelInfoWidget()->selectedModelNames().isEmpty());
        // The spreadsheet export does not look at the selection, which was just emptied: it lists
        // all four models and hands over no waves.
        w->actionFileExportToExcel->trigger(); // every model of the list, no waves
        QCOMPARE(w->reportRecords().size(), 4);
        QCOMPARE(testNo(w->reportRecords().first()), QStringLiteral("M01"));
        QVERIFY(w->reportWaves().isEmpty());
    }

    void reportLeavesOutModelsThatCannotBeRead()
    {
        // B is flagged as modelled but its entry points nowhere; C's block runs past the end.
        samplegen::SampleProject p;
        p.testPoints = QStringList({"A", "B", "C"});
        ModelRecord rec{};
        resetModelRecord(rec, 3000);
        // Sixteen samples of zero are enough, as only whether the block can be read matters here.
        rec.nSampleNum = 16;
        std::int32_t values[kWaveBlockValues] = {};
        for (const char* name : {"A", "B", "C"})
            p.models.append(samplegen::SampleProject::modelFromWave(QLatin1String(name), rec, values));
        p.models[1].offsetOverride = 0;
        // 1 << 30 is an offset of about one gigabyte, far past the end of this small file.
        p.models[2].offsetOverride = 1 << 30;
        QVERIFY(p.write(m_dir->filePath("damaged.abp")));
        TestWindow w;
        QVERIFY(w.openFile(m_dir->filePath("damaged.abp")));
        w.findChild<QCheckBox*>(QStringLiteral("chkBoxSelectAll"))->setChecked(true);
        // All three can still be selected, so the damage is met only when the report reads the
        // blocks.
        QCOMPARE(w.showZelInfoWidget()->selectedModelNames().size(), 3);
        CaughtMessages messages;
        w.actionFilePrintPreview->trigger();
        QCOMPARE(w.reportRecords().size(), 1);
        QCOMPARE(w.reportWaves().size(), 1);
        // the user is told which models the report leaves out, and the preview still comes
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(messages.texts.first().startsWith(QStringLiteral("提示|以下模型无法读取")));
        QVERIFY(messages.texts.first().contains(QStringLiteral("B (")));
        QVERIFY(messages.texts.first().contains(QStringLiteral("C (")));
        // A can be read and must not be named among the models left out. The bracket after the
        // letter keeps a single A elsewhere in the text from matching.
        QVERIFY(!messages.texts.first().contains(QStringLiteral("A (")));
        // TestWindow's dialog runner notes the class of the dialog and draws the preview instead
        // of showing it, so the page count below comes from real drawing.
        QCOMPARE(w.reportDialogs, QStringList({"QPrintPreviewDialog"}));
        QCOMPARE(w.previewPages, 1);
    }

    void pictureNeedsAShownModel()
    {
        auto w = openSite();
        CaughtMessages messages;
        w->actionFileExportToImage->trigger();
        // A data file on screen is not enough either: the command exports the picture of a model.
        clickTestPoint(*w, QStringLiteral("M01"));
        w->actionFileExportToImage->trigger();
        QVERIFY(messages.texts.isEmpty());
        // The export folder must not be created when there is nothing to put into it.
        QVERIFY(!QFileInfo::exists(QFileInfo(m_project).absolutePath() + QStringLiteral("/导出图片")));
    }

    void reverseAndAmplifyTheList()
    {
        auto w = openSite();
        clickTestPoint(*w, QStringLiteral("M01"));
        ShowZelDataWidget* data = w->showZelDataWidget();
        const int n = w->dataFileContents().sampleCount();
        // Copies n + 2 values, the samples and the two slots behind them, so that the later
        // comparison covers the sampling rate too.
        const QVector<std::int32_t> before(
            data->getWaveData(4)->values, data->getWaveData(4)->values + n + 2);
        w->actionEditSignalReverse->trigger();
        for (int i = 0; i < n; ++i)
            QCOMPARE(data->getWaveData(4)->values[i], -before[i]);
        QCOMPARE(data->getWaveData(4)->values[n + 1], 500000); // the sampling rate stays
        w->actionEditSignalReverse->trigger();
        // Reversing twice restores every value, the slots behind the samples included; this also
        // gives the amplification below its unchanged start.
        QVERIFY(std::equal(before.cbegin(), before.cend(), data->getWaveData(4)->values));

        // The amplification settings go straight into the store, without the ribbon controls that
        // would otherwise set them.
        SettingsStore::instance()->nAmpType = 1;
        SettingsStore::instance()->dAmpFactor = 2.0;
        SettingsStore::instance()->nSampleCount = n;
        w->actionEditExp->trigger();
        const std::int32_t* after = data->getWaveData(4)->values;
        // Only the samples are compared, to show that they changed; the rate behind them is
        // checked separately on the next line.
        QVERIFY(!std::equal(before.cbegin(), before.cbegin() + n, after));
        QCOMPARE(after[n + 1], 500000);

        // Neither touches a model.
        clickModel(*w, QStringLiteral("M01"));
        const QVector<std::int32_t> model(w->modelWave()->values, w->modelWave()->values + n);
        // The slots are called by name because the reverse action is disabled while a model is
        // shown; each handler must itself leave the model's wave alone.
        QVERIFY(QMetaObject::invokeMethod(w.get(), "on_actionEditSignalReverse_triggered"));
        QVERIFY(QMetaObject::invokeMethod(w.get(), "on_actionEditExp_triggered"));
        QVERIFY(std::equal(model.cbegin(), model.cend(), w->modelWave()->values));
    }

    void createModelNeedsAFocusedWaveOfADataFile()
    {
        auto w = openSite();
        auto* create = w->findChild<QPushButton*>(QStringLiteral("btnCreateModel"));
        clickTestPoint(*w, QStringLiteral("M02"));
        create->click(); // no wave focused
        QVERIFY(w->currentModel().isEmpty());
        // Page 0 is the list of waves and page 1 the single model, so the refused click has left
        // the list on screen.
        QCOMPARE(w->showZelDataWidget()->currentPage(), 0);

        clickModel(*w, QStringLiteral("M03"));
        // A focus index alone must not be enough: with a saved model shown, the button would
        // otherwise replace it.
        QVERIFY(QMetaObject::invokeMethod(w.get(), "onSetFocusIndex", Q_ARG(int, 1)));
        create->click(); // a saved model is shown
        QCOMPARE(w->currentModel(), QStringLiteral("M03"));
        QCOMPARE(w->showZelDataWidget()->currentPage(), 1);

        clickTestPoint(*w, QStringLiteral("M04"));
        QVERIFY(QMetaObject::invokeMethod(w.get(), "onSetFocusIndex", Q_ARG(int, 1)));
        // Held before the click, because creating the model empties the list this wave is taken
        // from.
        const SharedWaveBlock wave = w->showZelDataWidget()->getWaveData(1);
        create->click();
        QCOMPARE(w->currentModel(), QStringLiteral("M04"));
        // The new model takes over the very block the list held, so the comparison is with that
        // block and not with equal samples.
        QCOMPARE(w->modelWave(), wave);
        QCOMPARE(w->viewState(), 2);
        QCOMPARE(w->showZelDataWidget()->currentPage(), 1);
        create->click(); // again: the model is on screen now, the list is empty
        QCOMPARE(w->modelWave(), wave);
    }

    void pictureExportFailure()
    {
        auto w = openSite();
        // A model has to be shown first, or the command would return without trying to write, as
        // pictureNeedsAShownModel checks.
        clickModel(*w, QStringLiteral("M01"));
        QFile blocker(QFileInfo(m_project).absolutePath() + QStringLiteral("/导出图片"));
        // With a plain file under the folder's name, the folder cannot be made, and the export
        // fails on any system whatever the user's rights.
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        CaughtMessages messages;
        w->actionFileExportToImage->trigger();
        QCOMPARE(messages.texts, QStringList({"错误|图片导出失败，请重试！"}));
        QCOMPARE(messages.kinds.value(0), UserMessage::Critical);
    }

    void pictureNameStaysInItsFolder()
    {
        // A data file whose test number climbs out: the model is named after its test point's
        // entry, and the picture lands beside the project under that name.
        samplegen::SampleDataFile f;
        // From the picture folder, two levels up is the temporary folder itself, so a picture
        // named by this number would land there as evil.jpg.
        f.testNo = QStringLiteral("../../evil");
        QVERIFY(f.write(QFileInfo(m_project).absolutePath() + QStringLiteral("/M05.abd")));
        auto w = openSite();
        clickTestPoint(*w, QStringLiteral("M05"));
        QVERIFY(QMetaObject::invokeMethod(w.get(), "onSetFocusIndex", Q_ARG(int, 0)));
        w->findChild<QPushButton*>(QStringLiteral("btnCreateModel"))->click();
        // The name comes from the test point's entry in the project, not from the number inside
        // the data file.
        QCOMPARE(w->currentModel(), QStringLiteral("M05"));
        CaughtMessages messages;
        w->actionFileExportToImage->trigger();
        QVERIFY(!QFileInfo::exists(m_dir->filePath("evil.jpg")));
        QVERIFY(QFileInfo::exists(QFileInfo(m_project).absolutePath() + QStringLiteral("/导出图片/M05.jpg")));
    }

    void upgradeMessage()
    {
        // No site is opened: this message does not depend on a project.
        TestWindow w;
        CaughtMessages messages;
        w.actionHelpUpgrade->trigger();
        QCOMPARE(messages.texts, QStringList({"提示|本功能正在开发中......\n敬请期待！"}));
        QCOMPARE(messages.kinds.value(0), UserMessage::Information);
    }
};

// The tests create windows and send mouse clicks, so they need a full application and not the core
// one.
QTEST_MAIN(TestCommandHandlers)
#include "tst_CommandHandlers.moc"
