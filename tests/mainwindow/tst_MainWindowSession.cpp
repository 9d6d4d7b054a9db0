// SPDX-License-Identifier: GPL-3.0-or-later
// The window on its session: no failure leaves it showing what is not so, no question names
// something else than what it does, and no model work is dropped without a word.
#include "ManageFixture.h"

#include "project/TestPointManager.h"
#include "samplegen/SampleDataFile.h"
#include "views/ShowZelDataWidget.h"
#include "views/ZelModelInfoWidget.h"
#include "views/ZelSingleWaveAssistantWidget.h"
#include "views/ZelSingleWaveWidget.h"
#include "views/ZelWaveListWidget.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QStatusBar>

#include <memory>

namespace {

// The unsaved-work questions asked while it lives, answered with `answer`.
class SaveAnswers {
public:
    explicit SaveAnswers(UserQuestion::SaveAnswer answer)
        : answer(answer)
    {
        UserQuestion::setSaveSink([this](const QString& title, const QString& text) {
            asked.append(title + QLatin1Char('|') + text);
            return this->answer;
        });
    }
    ~SaveAnswers() { UserQuestion::setSaveSink(UserQuestion::SaveSink()); }
    UserQuestion::SaveAnswer answer;
    QStringList asked;
};

ZelSingleWaveAssistantWidget* modelView(MainWindow& w)
{
    return w.findChild<ShowZelDataWidget*>()->modelInfoWidget()->singleWaveWidget()->painterWidget();
}

} // namespace

class TestMainWindowSession : public QObject, private ManageSite {
    Q_OBJECT

    std::unique_ptr<ManageWindow> shownSite()
    {
        auto w = openSite();
        if (!w)
            return nullptr;
        w->resize(1600, 900);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            return nullptr;
        return w;
    }

    // A left click on the model page in head mode: unsaved work.
    static void moveHead(ManageWindow& w)
    {
        ZelSingleWaveAssistantWidget* view = modelView(w);
        view->repaint();
        w.actionModelHead->trigger();
        // Halfway to the free end: the head may not pass it.
        const int s = (view->headPos() + view->freePos()) / 2;
        const int x = 40 + int((s + 0.5) * (view->width() - 42) / view->shownCount());
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(x, view->height() / 2));
        w.actionModelHead->trigger();
    }

private slots:
    void init() { QVERIFY(createSite()); }
    void cleanup() { UserQuestion::setSaveSink(UserQuestion::SaveSink()); }

    void damagedModelKeepsTheGoodOne()
    {
        // Picking a damaged model after a good one and saving must not take the good one's
        // defects away.
        QVERIFY(testfiles::damageModel(m_project, 2)); // M03
        auto w = shownSite();
        QVERIFY(w);
        CaughtMessages messages;
        clickModelItem(*w, QStringLiteral("M04"));
        QCOMPARE(int(w->record().nFlawNum), 1);
        clickModelItem(*w, QStringLiteral("M03"));
        QCOMPARE(messages.kinds.size(), 1);
        QCOMPARE(messages.kinds.first(), UserMessage::Critical);
        QCOMPARE(w->currentModel(), QStringLiteral("M04"));
        QCOMPARE(w->viewState(), 2);
        w->actionFileSave->trigger();
        ProjectFile::ModelBlock b;
        QVERIFY(readProject(m_project).readModel(QStringLiteral("M04"), b));
        QCOMPARE(int(b.record.nFlawNum), 1);
        QCOMPARE(recordName(b.record), QStringLiteral("M04"));
    }

    void shortDataFileIsSaidOnce()
    {
        samplegen::SampleDataFile f;
        f.testNo = QStringLiteral("M05");
        f.truncateTo = 512 + 2 * 2048; // the first wave only
        QVERIFY(f.write(m_siteDir + QStringLiteral("/M05.abd")));
        auto w = openSite();
        CaughtMessages messages;
        clickTestPointItem(*w, QStringLiteral("M05"));
        QCOMPARE(messages.texts.size(), 1);
        QCOMPARE(messages.kinds.first(), UserMessage::Warning);
        QVERIFY(messages.texts.first().contains(QString::number(5 * 2048)));
        QCOMPARE(w->viewState(), 1); // shown as far as it goes
        clickTestPointItem(*w, QStringLiteral("M02"));
        QCOMPARE(messages.texts.size(), 1);
    }

    void deleteQuestionNamesTheSelection()
    {
        // The last name clicked is a test point; the model list's selection is what goes.
        auto w = openSite();
        CaughtMessages messages;
        QuestionAnswers answers({true});
        clickModelItem(*w, QStringLiteral("M04"));
        clickTestPointItem(*w, QStringLiteral("M02"));
        QTest::mouseClick(w->findChild<QListWidget*>(QStringLiteral("fileList"))->viewport(), Qt::LeftButton,
            {}, w->fileList()->visualItemRect(w->fileList()->currentItem()).center());
        QTest::mouseClick(w->panelButton("btnDeleteModel"), Qt::LeftButton);
        QCOMPARE(answers.asked, QStringList({"删除确认框|确认删除模型【M04】吗？"}));
        QCOMPARE(readProject(m_project).modelNames(), QStringList({"M01", "M03", "M06"}));
    }

    void writeFailuresAreSeen()
    {
        auto w = openSite();
        CaughtMessages messages;
        clickModelItem(*w, QStringLiteral("M03"));
        // The project goes away under the window: save and add fail, and say so.
        const QByteArray bytes = testfiles::readFile(m_project);
        QVERIFY(QFile::remove(m_project));
        w->actionFileSave->trigger();
        QCOMPARE(messages.kinds.size(), 1);
        QCOMPARE(messages.kinds.first(), UserMessage::Critical);
        w->addAnswer = QStringList({m_siteDir + QStringLiteral("/M01.abd")});
        QTest::mouseClick(w->panelButton("btnAddTestData"), Qt::LeftButton);
        QCOMPARE(messages.kinds.size(), 2);
        QCOMPARE(messages.kinds.last(), UserMessage::Critical);
        QCOMPARE(w->testedNum(), 8);
        QVERIFY(!QFileInfo::exists(m_siteDir + QStringLiteral("/M01_1.abd")));

        // Back: a save says so in the status bar; an add whose name and "_1" name are both taken
        // is refused whole, and says so.
        QVERIFY(testfiles::writeFile(m_project, bytes));
        messages.texts.clear();
        w->actionFileSave->trigger();
        QVERIFY(messages.texts.isEmpty());
        QVERIFY(w->statusBar()->currentMessage().contains(QStringLiteral("M03")));
        QTest::mouseClick(w->panelButton("btnAddTestData"), Qt::LeftButton); // M01_1.abd
        QTest::mouseClick(w->panelButton("btnAddTestData"), Qt::LeftButton); // M01_1 again: refused
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(messages.texts.first().contains(QStringLiteral("M01_1")));
        QCOMPARE(w->testedNum(), 9);
        QCOMPARE(w->fileList()->count(), 9);
    }

    void freshModelAsksBeforeReplacingTheSavedOne_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("是") << true;
        QTest::newRow("否") << false;
    }
    void freshModelAsksBeforeReplacingTheSavedOne()
    {
        QFETCH(bool, yes);
        auto w = shownSite();
        QVERIFY(w);
        CaughtMessages messages;
        focusAndCreate(*w, QStringLiteral("M03"), 4);
        QCOMPARE(w->currentModel(), QStringLiteral("M03"));
        // Fresh from the wave list: nothing to undo or redo yet.
        QVERIFY(!w->actionModelFlawUndo->isEnabled());
        QVERIFY(!w->actionModelFlawRedo->isEnabled());
        const QByteArray before = testfiles::readFile(m_project);
        QuestionAnswers answers({yes});
        QTest::mouseClick(w->panelButton("btnSaveModel"), Qt::LeftButton);
        QCOMPARE(answers.asked, QStringList({"覆盖确认：M03|已有模型，是否覆盖？"}));
        QCOMPARE(answers.styles.first(), UserQuestion::Confirm);
        QCOMPARE(testfiles::readFile(m_project) == before, !yes);
        // Saved once, it is the model of M03: saving again does not ask.
        if (yes) {
            QTest::mouseClick(w->panelButton("btnSaveModel"), Qt::LeftButton);
            QCOMPARE(answers.asked.size(), 1);
        }
        // Nor does saving a loaded model. Its stored defect is no step to undo.
        clickModelItem(*w, QStringLiteral("M04"));
        QVERIFY(!w->actionModelFlawUndo->isEnabled());
        QVERIFY(!w->actionModelFlawRedo->isEnabled());
        QCOMPARE(int(w->record().nFlawNum), 1);
        QTest::mouseClick(w->panelButton("btnSaveModel"), Qt::LeftButton);
        QCOMPARE(answers.asked.size(), 1);
    }

    void unsavedWorkIsAskedAbout_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("保存") << int(UserQuestion::Save);
        QTest::newRow("不保存") << int(UserQuestion::Discard);
        QTest::newRow("取消") << int(UserQuestion::Cancel);
    }
    void unsavedWorkIsAskedAbout()
    {
        QFETCH(int, answer);
        auto w = shownSite();
        QVERIFY(w);
        CaughtMessages messages;
        clickModelItem(*w, QStringLiteral("M04"));
        SaveAnswers save{UserQuestion::SaveAnswer(answer)};
        clickModelItem(*w, QStringLiteral("M03")); // nothing changed yet: no question
        QVERIFY(save.asked.isEmpty());
        clickModelItem(*w, QStringLiteral("M04"));
        const QByteArray before = testfiles::readFile(m_project);
        moveHead(*w);
        ModelRecord shown;
        w->findChild<ShowZelDataWidget*>()->getFlawList(&shown);
        const qint32 head = shown.nHeadPos;

        clickModelItem(*w, QStringLiteral("M03"));
        QCOMPARE(save.asked.size(), 1);
        QVERIFY(save.asked.first().contains(QStringLiteral("M04")));
        ProjectFile::ModelBlock b;
        QVERIFY(readProject(m_project).readModel(QStringLiteral("M04"), b));
        switch (answer) {
        case UserQuestion::Save:
            QCOMPARE(qint32(b.record.nHeadPos), head);
            QCOMPARE(w->currentModel(), QStringLiteral("M03"));
            break;
        case UserQuestion::Discard:
            QCOMPARE(testfiles::readFile(m_project), before);
            QCOMPARE(w->currentModel(), QStringLiteral("M03"));
            break;
        default:
            QCOMPARE(testfiles::readFile(m_project), before);
            QCOMPARE(w->currentModel(), QStringLiteral("M04"));
            w->findChild<ShowZelDataWidget*>()->getFlawList(&shown);
            QCOMPARE(qint32(shown.nHeadPos), head);
            // Another test point, another project and the exit ask too.
            clickTestPointItem(*w, QStringLiteral("M02"));
            QCOMPARE(save.asked.size(), 2);
            QCOMPARE(w->viewState(), 2);
            QVERIFY(!w->openFile(m_project));
            QCOMPARE(save.asked.size(), 3);
            QVERIFY(!w->close());
            QCOMPARE(save.asked.size(), 4);
            QVERIFY(w->isVisible());
            save.answer = UserQuestion::Discard;
            QVERIFY(w->close());
        }
    }

    void amplificationStartsFromTheSamplesAsRead()
    {
        auto w = openSite();
        if (!w->ampComboBox())
            QSKIP("the amplification controls live in the ribbon");
        clickTestPointItem(*w, QStringLiteral("M02"));
        ShowZelDataWidget* data = w->findChild<ShowZelDataWidget*>();
        const int n = w->dataFileContents().sampleCount();
        const std::int32_t* read = w->dataFileContents().wave(0);
        w->ampComboBox()->setCurrentIndex(1); // linear
        QLineEdit* factor = w->ampFactorEdit();
        factor->clear();
        QTest::keyClicks(factor, QStringLiteral("2.5"));
        const SharedWaveBlock shown = data->getWaveData(0);
        int checked = 0;
        for (int i = 0; i < n; ++i) {
            const std::int32_t once = std::int32_t(std::trunc(read[i] * 2.5));
            if (std::abs(read[i]) > 10) {
                QVERIFY2(std::abs(shown->values[i] - once) <= 1, qPrintable(QString::number(i)));
                ++checked;
            }
        }
        QVERIFY(checked > 100);
        // An empty field is no factor: the waves stay as they were.
        const std::vector<std::int32_t> was(shown->values, shown->values + n);
        factor->clear();
        QVERIFY(std::equal(was.cbegin(), was.cend(), data->getWaveData(0)->values));
    }

    void shownWavesFollowTheAmplificationChosen()
    {
        auto w = shownSite();
        QVERIFY(w);
        if (!w->ampComboBox())
            QSKIP("the amplification controls live in the ribbon");
        CaughtMessages messages;
        clickTestPointItem(*w, QStringLiteral("M02"));
        ShowZelDataWidget* data = w->findChild<ShowZelDataWidget*>();
        const int n = w->dataFileContents().sampleCount();
        const std::int32_t* read = w->dataFileContents().wave(0);
        const auto showsRead = [&] { return std::equal(read, read + n, data->getWaveData(0)->values); };
        w->ampComboBox()->setCurrentIndex(1); // linear
        QLineEdit* factor = w->ampFactorEdit();
        factor->clear();
        QTest::keyClicks(factor, QStringLiteral("2.5"));
        QVERIFY(!showsRead());
        factor->clear();
        // The field left empty shows the factor the waves still carry.
        factor->setFocus();
        QTest::keyClick(factor, Qt::Key_Return);
        QCOMPARE(factor->text(), QStringLiteral("2.5"));
        QVERIFY(!showsRead());
        w->ampComboBox()->setCurrentIndex(0); // 不放大: the samples as read
        QVERIFY(showsRead());
        // Another point under a chosen amplification is shown with it.
        w->ampComboBox()->setCurrentIndex(1);
        clickTestPointItem(*w, QStringLiteral("M05"));
        QVERIFY(!std::equal(
            w->dataFileContents().wave(0), w->dataFileContents().wave(0) + n, data->getWaveData(0)->values));
        w->ampComboBox()->setCurrentIndex(0);

        // A model made now takes the samples as read, and so does what is saved.
        focusAndCreate(*w, QStringLiteral("M02"), 0);
        QCOMPARE(w->viewState(), 2);
        const std::int32_t* wave0 = w->dataFileContents().wave(0);
        QVERIFY(std::equal(wave0, wave0 + n, w->session().modelWave()->values));
        w->actionFileSave->trigger();
        ProjectFile::ModelBlock b;
        QVERIFY(readProject(m_project).readModel(QStringLiteral("M02"), b));
        QVERIFY(std::equal(wave0, wave0 + n, b.values.constData()));
    }

    void refusedSwitchKeepsTheListsOnTheModelShown()
    {
        auto w = shownSite();
        QVERIFY(w);
        CaughtMessages messages;
        clickModelItem(*w, QStringLiteral("M04"));
        moveHead(*w);
        SaveAnswers save{UserQuestion::Cancel};
        // Clicked as a user clicks: the list handles the press after the question is answered.
        const auto click = [](QListWidget* list, const QString& name) {
            const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
            QVERIFY(!found.isEmpty());
            QTest::mouseClick(
                list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
            QCoreApplication::processEvents();
        };
        const auto selected = [](QListWidget* list) {
            QStringList names;
            for (QListWidgetItem* item : list->selectedItems())
                names << item->text();
            return names;
        };
        const QStringList points = selected(w->fileList());
        QVERIFY(!points.contains(QStringLiteral("M02")));
        click(w->fileList(), QStringLiteral("M02"));
        QCOMPARE(save.asked.size(), 1);
        QCOMPARE(w->currentModel(), QStringLiteral("M04"));
        QCOMPARE(selected(w->fileList()), points);
        click(w->modelList(), QStringLiteral("M03"));
        QCOMPARE(save.asked.size(), 2);
        QCOMPARE(w->currentModel(), QStringLiteral("M04"));
        QCOMPARE(selected(w->modelList()), QStringList{QStringLiteral("M04")});
        QCOMPARE(selected(w->fileList()), points);
    }

    void deletedModelOnScreenLeavesNothingStale()
    {
        auto w = openSite();
        CaughtMessages messages;
        QuestionAnswers answers({true});
        clickModelItem(*w, QStringLiteral("M03"));
        QCOMPARE(w->viewState(), 2);
        for (QListWidgetItem* item : w->modelList()->findItems(QStringLiteral("M0"), Qt::MatchStartsWith))
            item->setSelected(item->text() == QLatin1String("M03") || item->text() == QLatin1String("M04"));
        QTest::mouseClick(w->panelButton("btnDeleteModel"), Qt::LeftButton);
        QCOMPARE(answers.asked.size(), 1);
        QVERIFY(!readProject(m_project).modelNames().contains(QStringLiteral("M03")));
        // Nothing of the deleted model is shown, and saving cannot bring it back.
        QCOMPARE(w->viewState(), 0);
        QVERIFY(w->currentModel().isEmpty());
        w->actionFileSave->trigger();
        QVERIFY(!readProject(m_project).modelNames().contains(QStringLiteral("M03")));
    }

    void deletedTestPointLeavesNothingStale()
    {
        auto w = openSite();
        CaughtMessages messages;
        QuestionAnswers answers({true});
        clickTestPointItem(*w, QStringLiteral("M02"));
        QCOMPARE(w->viewState(), 1);
        QTest::mouseClick(w->panelButton("btnDelTestData"), Qt::LeftButton);
        QCOMPARE(answers.asked.size(), 1);
        // The point on screen went: nothing is shown, nothing selected, no data file open.
        QCOMPARE(w->viewState(), 0);
        QVERIFY(w->dataFile().isEmpty());
        QVERIFY(!w->fileList()->findItems(QStringLiteral("M02"), Qt::MatchExactly).size());
        QVERIFY(!w->actionEditSignalReverse->isEnabled());
        QCOMPARE(w->findChild<ShowZelDataWidget*>()->getWaveData(0), SharedWaveBlock());
    }

    void projectChangedOnDiskIsNoticed()
    {
        auto w = openSite();
        CaughtMessages messages;
        clickModelItem(*w, QStringLiteral("M03"));
        // Another program adds a point: the save does not run, the lists show the file.
        QVERIFY(
            TestPointManager(m_project).addTestPoints({m_siteDir + QStringLiteral("/M01.abd")}).status.ok());
        const QByteArray bytes = testfiles::readFile(m_project);
        w->actionFileSave->trigger();
        QCOMPARE(messages.kinds.size(), 1);
        QCOMPARE(messages.kinds.first(), UserMessage::Warning);
        QCOMPARE(testfiles::readFile(m_project), bytes);
        QCOMPARE(w->fileList()->count(), 9);
        QCOMPARE(w->testedNum(), 9);
        w->statusBar()->clearMessage();
        w->actionFileSave->trigger(); // now it goes
        QCOMPARE(messages.kinds.size(), 1);
        QVERIFY(w->statusBar()->currentMessage().contains(QStringLiteral("M03")));
    }
};

QTEST_MAIN(TestMainWindowSession)
#include "tst_MainWindowSession.moc"
