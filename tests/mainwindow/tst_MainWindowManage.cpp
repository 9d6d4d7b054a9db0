// SPDX-License-Identifier: GPL-3.0-or-later
// Adding, renaming and deleting test points from the window: the questions, the messages, and
// m_testPoints and the panel kept in step with the project file and the data folder.
#include "ManageFixture.h"

#include "base/Gb18030.h"
#include "views/ShowZelDataWidget.h"
#include "views/ZelSingleWaveAssistantWidget.h"
#include "views/ZelSingleWaveWidget.h"
#include "views/ZelWaveListWidget.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>

#include <memory>

class TestMainWindowManage : public QObject, private ManageSite {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again for each data row, so a rename or
    // delete in one case does not reach the next. If the site cannot be made, the check fails here
    // and the test function itself is not run.
    void init() { QVERIFY(createSite()); }

    void realRenameQuestion()
    {
        // The rename's box: over the window, question icon, Yes and No; No puts the text back.
        auto w = openSite();
        // No QuestionAnswers object exists in this test, so the real message box opens.
        clickTestPointItem(*w, QStringLiteral("M02"));
        const auto before = snapshot(m_dir->path());
        QString title;
        QWidget* parent = nullptr;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        // The timer is queued before setText(), because that call does not return until the modal
        // box is closed; the box's own event loop then runs the lambda. The lambda only copies
        // values into locals: a failed QCOMPARE inside it would leave the lambda alone and not the
        // test.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Without a message box the locals keep their starting values, and the title
            // comparison below fails.
            if (!box)
                return;
            title = box->windowTitle();
            icon = box->icon();
            parent = box->parentWidget();
            buttons = box->standardButtons();
            // Some way out is needed on both branches, or the test would hang in the modal loop.
            if (QAbstractButton* no = box->button(QMessageBox::No))
                no->click();
            else
                box->close();
        });
        // QListWidget emits itemChanged for a text set from code as it does after in-place
        // editing, so no editor has to be opened.
        w->fileList()->currentItem()->setText(QStringLiteral("B-2"));
        QCOMPARE(title, QStringLiteral("更改确认"));
        QCOMPARE(icon, QMessageBox::Question);
        QCOMPARE(parent, static_cast<QWidget*>(w.get()));
        QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No));
        QCOMPARE(w->fileList()->currentItem()->text(), QStringLiteral("M02"));
        QCOMPARE(snapshot(m_dir->path()), before);
    }

    void addTestPoints()
    {
        // The two picked files show how a test point gets its name. "B-7.site.acd" gives "B-7",
        // the part before the first dot, and "M01.abd" meets an existing M01 and becomes "M01_1".
        // Whatever the suffix of the source, the copy in the data folder ends in .abd.
        auto w = openSite();
        CaughtMessages messages;
        QTemporaryDir instrument;
        const QString fresh = instrument.filePath(QStringLiteral("B-7.site.acd"));
        const QString again = instrument.filePath(QStringLiteral("M01.abd"));
        QVERIFY(QFile::copy(m_siteDir + QStringLiteral("/M02.abd"), fresh));
        QVERIFY(QFile::copy(m_siteDir + QStringLiteral("/M02.abd"), again));
        // This list is what the window gets in place of a file dialog; addAsked counts how often
        // it asked.
        w->addAnswer = QStringList{fresh, again};
        QTest::mouseClick(w->panelButton("btnAddTestData"), Qt::LeftButton);

        QCOMPARE(w->addAsked, 1);
        QVERIFY(messages.texts.isEmpty());
        // The sample site has eight test points, so mid(8) leaves the added ones, in the order in
        // which they were picked.
        QCOMPARE(listItems(w->fileList()).mid(8), QStringList({"B-7", "M01_1"}));
        QCOMPARE(w->testedNum(), 10);
        const ProjectFile p = readProject(m_project);
        QCOMPARE(p.testPointNames().mid(8), QStringList({"B-7", "M01_1"}));
        QVERIFY(tableInStep(*w, p));
        // Each copy carries its test point's name in its header (the file said M02).
        for (const auto& [name, source] :
            {std::pair{QStringLiteral("B-7"), fresh}, {QStringLiteral("M01_1"), again}}) {
            // The expected bytes are built from the source file: ten bytes at offset 72 are
            // overwritten with the name, filled up with zero bytes, and all others must match.
            // "B-7" gives three letters and seven zeros. Old and new pieces are both ten bytes
            // long, so nothing after them shifts; leftJustified() would not shorten a longer name,
            // but these have three and five characters.
            QByteArray want = testfiles::readFile(source);
            want.replace(72, 10, name.toLatin1().leftJustified(10, '\0'));
            QCOMPARE(testfiles::readFile(m_siteDir + QLatin1Char('/') + name + QStringLiteral(".abd")), want);
        }
    }

    void addRefusesAHostileName()
    {
        // Both files are picked in one go, and the acceptable one comes first. The refusal of the
        // second must therefore be decided before the first copy is made, or N01.abd would already
        // lie in the data folder.
        auto w = openSite();
        CaughtMessages messages;
        QTemporaryDir instrument;
        const QString good = instrument.filePath(QStringLiteral("N01.abd"));
        const QString hidden = instrument.filePath(QStringLiteral(".N02.abd"));
        QVERIFY(QFile::copy(m_siteDir + QStringLiteral("/M02.abd"), good));
        QVERIFY(QFile::copy(m_siteDir + QStringLiteral("/M02.abd"), hidden));
        // The picked files live in a separate temporary folder, so this snapshot covers the data
        // folder alone; the two counts at the end cover the list and the table.
        const auto before = snapshot(m_siteDir);
        w->addAnswer = QStringList{good, hidden};
        QTest::mouseClick(w->panelButton("btnAddTestData"), Qt::LeftButton);

        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(messages.texts.first().startsWith(QStringLiteral("提示|文件【.N02.abd】")));
        QCOMPARE(snapshot(m_siteDir), before);
        QCOMPARE(w->fileList()->count(), 8);
        QCOMPARE(w->testedNum(), 8);
    }

    void addBeyondTheTable()
    {
        // One slot left: the first file goes in, the second is refused with a message and nothing
        // is written past the table.
        {
            // The braces end the QFile's life, which flushes and closes the project before the
            // window opens it.
            QFile project(m_project);
            QVERIFY(project.open(QIODevice::ReadWrite));
            // Indexes 8 to 510 add 503 entries to the eight of the sample, which makes 511 and
            // leaves index 511 as the last free slot of 512.
            for (int i = 8; i < 511; ++i)
                QVERIFY(ProjectFile::writeEntry(
                    project, i, ProjectFile::makeEntry(QStringLiteral("P%1").arg(i))));
            // The number of test points is stored apart from the entries, so both have to be
            // written for the table to count as nearly full.
            QVERIFY(ProjectFile::writeTestedNum(project, 511));
        }
        auto w = openSite();
        CaughtMessages messages;
        QTemporaryDir instrument;
        const QString first = instrument.filePath(QStringLiteral("N01.abd"));
        const QString second = instrument.filePath(QStringLiteral("N02.abd"));
        QVERIFY(QFile::copy(m_siteDir + QStringLiteral("/M02.abd"), first));
        QVERIFY(QFile::copy(m_siteDir + QStringLiteral("/M02.abd"), second));
        // The model blocks begin at offset 21530, behind the table. Comparing everything from
        // there on shows that filling the last slot did not spill into them.
        const QByteArray models = testfiles::readFile(m_project).mid(21530);
        w->addAnswer = QStringList{first, second};
        QTest::mouseClick(w->panelButton("btnAddTestData"), Qt::LeftButton);

        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(messages.texts.first().startsWith(QStringLiteral("提示|工程最多容纳512个测点")));
        // The message ends with the name of the file left out, which also proves that the second
        // file was refused and not the first.
        QVERIFY(messages.texts.first().endsWith(QStringLiteral("N02.abd")));
        QCOMPARE(w->testedNum(), 512);
        QCOMPARE(w->fileList()->count(), 512);
        QCOMPARE(w->fileList()->item(511)->text(), QStringLiteral("N01"));
        const ProjectFile p = readProject(m_project);
        QVERIFY(tableInStep(*w, p));
        QCOMPARE(testfiles::readFile(m_project).mid(21530), models);
        QVERIFY(!QFileInfo::exists(m_siteDir + QStringLiteral("/N02.abd")));
    }

    void addCancelledOrWithoutProject()
    {
        // A window without a project must not even ask for files, hence the count of 0. In the
        // second half a project is open but addAnswer is never set, which stands for a cancelled
        // choice: asked once, nothing written.
        ManageWindow bare;
        QTest::mouseClick(bare.panelButton("btnAddTestData"), Qt::LeftButton);
        QCOMPARE(bare.addAsked, 0);
        auto w = openSite();
        const QByteArray before = testfiles::readFile(m_project);
        QTest::mouseClick(w->panelButton("btnAddTestData"), Qt::LeftButton);
        QCOMPARE(w->addAsked, 1);
        QCOMPARE(testfiles::readFile(m_project), before);
    }

    void rename_data()
    {
        QTest::addColumn<QString>("point");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("asked");
        // An asterisk means that exactly one message must appear but its wording is not checked.
        QTest::addColumn<QString>("message"); // "" when none
        QTest::newRow("plain") << "M02"
                               << "B-2" << true << true << "";
        QTest::newRow("with model") << "M03"
                                    << "K3" << true << true << "";
        // Old and new name differ only in case, and the rename must go through instead of being
        // taken for a clash with an existing point.
        QTest::newRow("case only") << "M01"
                                   << "m01" << true << true << "";
        QTest::newRow("answered no") << "M03"
                                     << "K3" << false << true << "";
        // The question still comes first here: the clash with M05 is reported only after the
        // answer yes.
        QTest::newRow("taken") << "M02"
                               << "M05" << true << true << "提示|测点编号【M05】已存在，未做任何更改！";
        // In this row and the next the name is refused before any question, so the value of "yes"
        // is never used.
        QTest::newRow("outside") << "M02"
                                 << "../M02" << true << false << "*";
        QTest::newRow("hidden") << "M02"
                                << ".M02" << true << false << "*";
    }

    void rename()
    {
        QFETCH(QString, point);
        QFETCH(QString, newName);
        QFETCH(bool, yes);
        QFETCH(bool, asked);
        QFETCH(QString, message);
        auto w = openSite();
        CaughtMessages messages;
        QuestionAnswers answers({yes});
        clickTestPointItem(*w, point);
        QCOMPARE(QFileInfo(w->dataFile()).baseName(), point);
        // Must be read before the rename, since the old name is gone from the model list
        // afterwards.
        const bool hadModel = w->modelList()->findItems(point, Qt::MatchExactly).size() == 1;
        const auto before = snapshot(m_dir->path());
        // The pointer is used again after the rename and for the second one, so this test relies
        // on the window keeping the same list item instead of rebuilding the list.
        QListWidgetItem* item = w->fileList()->currentItem();
        item->setText(newName); // as the in-place editor leaves it

        QCOMPARE(answers.asked.size(), asked ? 1 : 0);
        if (asked)
            QCOMPARE(answers.asked.first(),
                QStringLiteral("更改确认|确认要将测点【%1】的编号更改为【%2】吗？").arg(point, newName));
        if (message == QLatin1String("*"))
            QCOMPARE(messages.texts.size(), 1);
        else if (message.isEmpty())
            QVERIFY(messages.texts.isEmpty());
        else
            QCOMPARE(messages.texts, QStringList({message}));

        // A rename counts as done only when it was confirmed and no message is expected. "taken"
        // has yes but a message, so its text, files and open data file must all be back at M02.
        const bool applied = yes && message.isEmpty();
        if (!applied) {
            QCOMPARE(item->text(), point);
            QCOMPARE(snapshot(m_dir->path()), before);
            QCOMPARE(QFileInfo(w->dataFile()).baseName(), point);
            return;
        }
        QCOMPARE(item->text(), newName);
        const ProjectFile p = readProject(m_project);
        QVERIFY(tableInStep(*w, p));
        QVERIFY(p.testPointNames().contains(newName));
        QVERIFY(!p.testPointNames().contains(point));
        QCOMPARE(w->dataFile(), m_siteDir + QLatin1Char('/') + newName + QStringLiteral(".abd"));
        QVERIFY(QFileInfo::exists(w->dataFile()));
        // M03 had a model, so K3 must be listed exactly once; M02 had none, so B-2 must not turn
        // up among the models.
        QCOMPARE(w->modelList()->findItems(newName, Qt::MatchExactly).size(), hadModel ? 1 : 0);
        // The wave list's records carry the new test number.
        ZelWaveListWidget* list = w->findChild<ShowZelDataWidget*>()->waveListWidget();
        for (int i = 0; i < 6; ++i) {
            ModelRecord rec{};
            list->getWaveParams(&rec, i);
            QCOMPARE(recordName(rec), newName);
        }
        // The model block holds a copy of the name in its record, so changing the table entry
        // alone would leave the two disagreeing.
        if (hadModel) {
            ProjectFile::ModelBlock block;
            QVERIFY(p.readModel(newName, block));
            QCOMPARE(recordName(block.record), newName);
        }
        // A second rename starts from the new name.
        QuestionAnswers again({true});
        // Works only if the window replaced its remembered old name; otherwise this change would
        // be looked up under a point that no longer exists.
        item->setText(newName + QStringLiteral("x"));
        QCOMPARE(again.asked.size(), 1);
        QVERIFY(readProject(m_project).testPointNames().contains(newName + QStringLiteral("x")));
    }

    void renameWithoutItsDataFile()
    {
        // The missing data file is found before anything is written: "更改失败!", the project
        // keeps the old name, and the panel and m_testPoints show what the project says.
        auto w = openSite();
        CaughtMessages messages;
        QuestionAnswers answers({true});
        clickTestPointItem(*w, QStringLiteral("M02"));
        // Removed after the point was opened, so that the rename is the first step to miss the
        // file; the single message checked below is then its own.
        QVERIFY(QFile::remove(m_siteDir + QStringLiteral("/M02.abd")));
        w->fileList()->currentItem()->setText(QStringLiteral("B-2"));
        // Refused before the first change; the reason follows the message.
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(messages.texts.first().startsWith(QStringLiteral("错误|更改失败!")));
        QCOMPARE(w->fileList()->currentItem()->text(), QStringLiteral("M02"));
        const ProjectFile p = readProject(m_project);
        QCOMPARE(ProjectFile::entryName(p.entry(1)), QStringLiteral("M02"));
        QVERIFY(tableInStep(*w, p));
    }

    void renameFollowsTheModelOnScreen()
    {
        // The model of the renamed point stays on screen; saving it afterwards finds its entry.
        auto w = openSite();
        CaughtMessages messages;
        QuestionAnswers answers({true});
        // The point is clicked first and the model second: the click on the model puts it on
        // screen (view state 2), while M03 stays the current item of the test point list for the
        // rename.
        clickTestPointItem(*w, QStringLiteral("M03"));
        clickModelItem(*w, QStringLiteral("M03"));
        QCOMPARE(w->viewState(), 2);
        w->fileList()->currentItem()->setText(QStringLiteral("K3"));
        QCOMPARE(w->currentModel(), QStringLiteral("K3"));
        QCOMPARE(recordName(w->record()), QStringLiteral("K3"));
        // Measured between rename and save. An unchanged size means the block was overwritten in
        // place; a record still called M03 could not be matched to the entry K3.
        const qint64 size = QFileInfo(m_project).size();
        w->actionFileSave->trigger();
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(QFileInfo(m_project).size(), size);
        QCOMPARE(listItems(w->modelList()), QStringList({"M01", "K3", "M04", "M06"}));
    }

    void deleteTestPoint_data()
    {
        QTest::addColumn<QString>("point");
        QTest::addColumn<bool>("yes");
        QTest::newRow("with model") << "M03" << true;
        QTest::newRow("without model") << "M05" << true;
        QTest::newRow("answered no") << "M03" << false;
    }

    void deleteTestPoint()
    {
        QFETCH(QString, point);
        QFETCH(bool, yes);
        auto w = openSite();
        CaughtMessages messages;
        QuestionAnswers answers({yes});
        // The samples are read before the delete, because the rewritten project can no longer
        // supply the old ones for comparison.
        const auto oldValues = modelValues(readProject(m_project));
        clickTestPointItem(*w, point);
        const auto before = snapshot(m_dir->path());
        QTest::mouseClick(w->panelButton("btnDelTestData"), Qt::LeftButton);

        // Comparing the whole list also proves that the question came just once.
        QCOMPARE(answers.asked,
            QStringList({QStringLiteral(
                "删除确认框|确认删除测点【%1】吗？其模型将被删除，数据文件移入备份文件夹Bak。")
                             .arg(point)}));
        QVERIFY(messages.texts.isEmpty());
        if (!yes) {
            QCOMPARE(snapshot(m_dir->path()), before);
            QCOMPARE(w->fileList()->count(), 8);
            return;
        }
        const ProjectFile p = readProject(m_project);
        QCOMPARE(p.testedNum(), 7);
        QVERIFY(!p.testPointNames().contains(point));
        QVERIFY(tableInStep(*w, p));
        QCOMPARE(listItems(w->fileList()), p.testPointNames());
        QCOMPARE(listItems(w->modelList()), p.modelNames());
        QVERIFY(!QFileInfo::exists(m_siteDir + QLatin1Char('/') + point + QStringLiteral(".abd")));
        // Deleting moves the data file into Bak and does not erase it.
        QVERIFY(QFileInfo::exists(m_siteDir + QStringLiteral("/Bak/") + point + QStringLiteral(".abd")));
        // The other models are still there with their samples.
        const auto now = modelValues(p);
        // Four models are stored at first. Deleting M03 leaves three, while M05 has no model and
        // leaves all four.
        QCOMPARE(now.size(), oldValues.size() - (point == QLatin1String("M03") ? 1 : 0));
        for (const QString& name : now.keys())
            QCOMPARE(now.value(name), oldValues.value(name));
    }

    void deleteTestPointRefusesAHostileName()
    {
        // A name from a crafted project file never makes the delete reach outside the data folder.
        const QString victim = m_dir->filePath(QStringLiteral("victim.abd"));
        {
            // Both files are closed at the end of this block, so their contents are on disk before
            // the window opens the project and the snapshot is taken.
            QFile f(victim);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("keep me");
            QFile project(m_project);
            QVERIFY(project.open(QIODevice::ReadWrite));
            QVERIFY(ProjectFile::writeEntry(project, 1, ProjectFile::makeEntry(QStringLiteral("../victim"))));
        }
        auto w = openSite();
        CaughtMessages messages;
        // Yes is at hand on purpose: should the window ask, the answer would not stop the delete,
        // so only the check of the name can.
        QuestionAnswers answers({true});
        QCOMPARE(w->fileList()->item(1)->text(), QStringLiteral("../victim"));
        {
            // Selected without reading it: only the delete is under test here.
            const QSignalBlocker quiet(w->fileList());
            w->fileList()->setCurrentRow(1);
        }
        // Taken over the whole fixture folder, not just the data folder, so that a victim.abd that
        // was moved or removed would show.
        const auto before = snapshot(m_dir->path());
        QTest::mouseClick(w->panelButton("btnDelTestData"), Qt::LeftButton);
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(messages.texts.first().startsWith(QStringLiteral("提示|")));
        QCOMPARE(snapshot(m_dir->path()), before);
        QCOMPARE(w->fileList()->count(), 8);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the moc output is included below, after the
// full definition.
QTEST_MAIN(TestMainWindowManage)
#include "tst_MainWindowManage.moc"
