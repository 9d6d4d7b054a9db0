// SPDX-License-Identifier: GPL-3.0-or-later
// Two programs on one project: each window sees the other's writes (a saved model, a compaction
// that renames a new file over the project) in its lists, keeping its selection and the unsaved
// work on screen, and its own next write goes through.
#include "ManageFixture.h"

#include "evaluation/ui/ZelResultInfoWidget.h"
#include "project/ModelManager.h"
#include "views/ZelModelInfoWidget.h"

#include <QAction>
#include <QStatusBar>

class TestMainWindowWatch : public QObject, public ManageSite {
    Q_OBJECT

    static QStringList selectedModels(ManageWindow& w)
    {
        QStringList out;
        for (QListWidgetItem* item : w.modelList()->selectedItems())
            out << item->text();
        out.sort();
        return out;
    }

private slots:
    void init()
    {
        resetSettings();
        QVERIFY(createSite());
    }

    void twoWindowsSeeEachOthersWrites()
    {
        auto first = openSite(), second = openSite();
        QVERIFY(first && second);
        // The first window: M04 on screen with a mark moved and not saved, M01 selected beside it.
        clickModelItem(*first, QStringLiteral("M04"));
        QCOMPARE(first->currentModel(), QStringLiteral("M04"));
        ZelResultInfoWidget* result
            = first->findChild<ShowZelDataWidget*>()->modelInfoWidget()->resultInfoWidget();
        ModelRecord onScreen = result->record();
        onScreen.nFreePos = qint32(onScreen.nFreePos) + 5;
        result->setMarks(onScreen.nHeadPos, onScreen.nFreePos, onScreen.nTailPos, onScreen.nTubePos);
        first->modelList()->findItems(QStringLiteral("M01"), Qt::MatchExactly).first()->setSelected(true);
        QVERIFY(first->hasUnsavedWork());
        const QStringList selected = selectedModels(*first);
        QCOMPARE(selected, QStringList({"M01", "M04"}));

        // The second saves a model of M02: the first's lists show it, all else as it was.
        focusAndCreate(*second, QStringLiteral("M02"), 0);
        QTest::mouseClick(second->panelButton("btnSaveModel"), Qt::LeftButton);
        QVERIFY(readProject(m_project).modelNames().contains(QStringLiteral("M02")));
        QTRY_VERIFY(listItems(first->modelList()).contains(QStringLiteral("M02")));
        QVERIFY(first->statusBar()->currentMessage().contains(QStringLiteral("另一程序")));
        QCOMPARE(selectedModels(*first), selected);
        QCOMPARE(first->currentModel(), QStringLiteral("M04"));
        QVERIFY(first->hasUnsavedWork());
        QCOMPARE(qint32(result->record().nFreePos), qint32(onScreen.nFreePos));
        QVERIFY(tableInStep(*first, readProject(m_project)));

        // Another program deletes M01: the compaction renames a new file over the project, and
        // the first window still follows, that time and the next.
        QVERIFY(ModelManager(m_project).deleteModels({QStringLiteral("M01")}).status.ok());
        QTRY_VERIFY(!listItems(first->modelList()).contains(QStringLiteral("M01")));
        QCOMPARE(selectedModels(*first), QStringList({"M04"}));
        focusAndCreate(*second, QStringLiteral("M05"), 1);
        QTest::mouseClick(second->panelButton("btnSaveModel"), Qt::LeftButton);
        QTRY_VERIFY(listItems(first->modelList()).contains(QStringLiteral("M05")));

        // The first window's own save is not refused as a stale table, and keeps the others' work.
        CaughtMessages messages;
        first->actionFileSave->trigger();
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
        const ProjectFile project = readProject(m_project);
        for (const char* name : {"M02", "M04", "M05"})
            QVERIFY2(project.modelNames().contains(QString::fromLatin1(name)), name);
        ProjectFile::ModelBlock m04;
        QVERIFY(project.readModel(QStringLiteral("M04"), m04));
        QCOMPARE(qint32(m04.record.nFreePos), qint32(onScreen.nFreePos));
        QVERIFY(!first->hasUnsavedWork());
    }

    // A test point added since the project opened is renamed in place like any other.
    void addedTestPointRenamesInPlace()
    {
        auto w = openSite();
        QVERIFY(w);
        const QString extra = QDir(m_siteDir).filePath(QStringLiteral("../N09.abd"));
        QVERIFY(testfiles::writeFile(extra, testfiles::readFile(QDir(m_siteDir).filePath("M01.abd"))));
        w->addAnswer = QStringList{extra};
        QuestionAnswers answers({true});
        QTest::mouseClick(w->panelButton("btnAddTestData"), Qt::LeftButton);
        QTRY_VERIFY(!w->fileList()->findItems(QStringLiteral("N09"), Qt::MatchExactly).isEmpty());
        QListWidgetItem* item = w->fileList()->findItems(QStringLiteral("N09"), Qt::MatchExactly).first();
        QVERIFY(item->flags() & Qt::ItemIsEditable);
        clickTestPointItem(*w, QStringLiteral("N09"));
        item->setText(QStringLiteral("N10")); // as the in-place editor leaves it
        QVERIFY(readProject(m_project).testPointNames().contains(QStringLiteral("N10")));
        QVERIFY(QFileInfo::exists(QDir(m_siteDir).filePath(QStringLiteral("N10.abd"))));
    }
};

QTEST_MAIN(TestMainWindowWatch)
#include "tst_MainWindowWatch.moc"
