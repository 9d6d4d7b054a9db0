// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and deleting models from the window: the question, the messages, and m_testPoints and the
// model list kept in step with the project file.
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

// Saves and deletes models through the window's buttons and save action and checks where their
// blocks end up in the project file. A model gets on screen either by a click in the model list or
// by choosing a test point, clicking a wave row and pressing the create button; saving needs one
// of these first. File sizes and entry offsets tell an overwrite in place from an appended block,
// and tableInStep() with the model list shows whether the window followed. Each test starts from
// the fresh site made in init(), whose models are M01, M03, M04 and M06.
class TestMainWindowModels : public QObject, private ManageSite {
    Q_OBJECT

private slots:
    // Needed before every test and data row, because the tests compare absolute offsets and sizes
    // that an earlier save or delete would have changed.
    void init() { QVERIFY(createSite()); }

    void saveTwiceKeepsOneBlock()
    {
        auto w = openSite();
        QVERIFY(w);
        CaughtMessages messages;
        clickModelItem(*w, QStringLiteral("M03"));
        QCOMPARE(w->currentModel(), QStringLiteral("M03"));
        // Size and offset are taken before the first save. If either save appended a block, the
        // file would grow and the entry would point elsewhere.
        const qint64 size = QFileInfo(m_project).size();
        // Entries count from 0 in table order, so M03 is entry 2.
        const qint32 offset = readProject(m_project).entry(2).nModelOffset;

        // Two rounds are needed: the second shows that the first left the entry pointing at a
        // block that can be found and overwritten again.
        for (int k = 0; k < 2; ++k)
            QTest::mouseClick(w->panelButton("btnSaveModel"), Qt::LeftButton);
        QVERIFY(messages.texts.isEmpty());
        const ProjectFile p = readProject(m_project);
        QCOMPARE(QFileInfo(m_project).size(), size);
        QCOMPARE(qint32(p.entry(2).nModelOffset), offset);
        QVERIFY(tableInStep(*w, p));
        ProjectFile::ModelBlock block;
        QVERIFY(p.readModel(QStringLiteral("M03"), block));
        // The records are compared as 680 raw bytes, so a difference in a single field is enough
        // to fail.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(&block.record), 680),
            QByteArray(reinterpret_cast<const char*>(&w->record()), 680));
        // The length comes from the stored block alone, so the wave on screen must hold at least
        // as many samples as were read back.
        QVERIFY(std::equal(block.values.cbegin(), block.values.cend(), w->modelWave()->values));
        QCOMPARE(listItems(w->modelList()), QStringList({"M01", "M03", "M04", "M06"}));
    }

    void saveAfterDeleteAppendsAndListsOnce()
    {
        // The deleted model leaves the screen with its block; a model made afresh for the point
        // appends a new block when saved, sets the flag, and puts the name back into the list
        // once; the next save goes in place.
        auto w = openSite();
        CaughtMessages messages;
        QuestionAnswers answers({true});
        clickModelItem(*w, QStringLiteral("M04"));
        QTest::mouseClick(w->panelButton("btnDeleteModel"), Qt::LeftButton);
        QCOMPARE(listItems(w->modelList()), QStringList({"M01", "M03", "M06"}));
        // M04 keeps its table entry when its model is deleted; only the flag is cleared. Entry 3
        // is therefore still the one to look at after the new save.
        QCOMPARE(int(readProject(m_project).entry(3).bHasModel), 0);
        QCOMPARE(w->viewState(), 0);
        // The file length after the delete is also the offset at which the next appended block has
        // to start, and it is compared with the entry further down.
        const qint64 compacted = QFileInfo(m_project).size();
        QTest::mouseClick(w->panelButton("btnSaveModel"), Qt::LeftButton); // nothing to save
        QCOMPARE(QFileInfo(m_project).size(), compacted);
        QCOMPARE(messages.texts.size(), 1);
        // The expected complaint about saving nothing is dropped from both lists, so that the
        // check at the end sees only messages from the later steps.
        messages.texts.clear();
        messages.kinds.clear();

        clickTestPointItem(*w, QStringLiteral("M04"));
        // The click gives the focus to the first wave, and the create button then makes the model
        // from it.
        ZelSingleWaveAssistantWidget* row
            = w->findChild<ShowZelDataWidget*>()->waveListWidget()->row(0)->painterWidget();
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
        QTest::mouseClick(w->panelButton("btnCreateModel"), Qt::LeftButton);
        QCOMPARE(w->viewState(), 2);

        QTest::mouseClick(w->panelButton("btnSaveModel"), Qt::LeftButton);
        ProjectFile p = readProject(m_project);
        QCOMPARE(int(p.entry(3).bHasModel), 1);
        // An offset equal to the old file length proves that the block was appended directly
        // behind the remaining ones.
        QCOMPARE(qint64(p.entry(3).nModelOffset), compacted);
        QVERIFY(tableInStep(*w, p));
        QCOMPARE(listItems(w->modelList()), QStringList({"M01", "M03", "M04", "M06"}));

        // The menu action takes the place of the button for the second save, which checks that
        // both ways lead to the same result.
        w->actionFileSave->trigger();
        p = readProject(m_project);
        QCOMPARE(qint64(p.entry(3).nModelOffset), compacted);
        // Two saves, but only one block more than after the delete.
        QCOMPARE(
            QFileInfo(m_project).size(), compacted + ProjectFile::modelBlockSize(w->record().nSampleNum));
        QCOMPARE(listItems(w->modelList()), QStringList({"M01", "M03", "M04", "M06"}));
        QVERIFY(messages.texts.isEmpty());
    }

    void createdModelSavesOnce()
    {
        // A model made from a wave of a test point without one: the first save appends its block
        // and flags the entry, the second goes in place; the list gains the name once.
        auto w = openSite();
        // The window is sized, shown and waited for so that the rows are laid out before a click
        // is aimed at the centre of the third one.
        w->resize(1600, 900);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        CaughtMessages messages;
        clickTestPointItem(*w, QStringLiteral("M02"));
        ZelWaveListWidget* list = w->findChild<ShowZelDataWidget*>()->waveListWidget();
        ZelSingleWaveAssistantWidget* row = list->row(2)->painterWidget();
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
        // Row indexes start at 0. Using a row other than the first shows that the click really
        // moved the focus.
        QCOMPARE(w->focusIndex(), 2);
        QTest::mouseClick(w->panelButton("btnCreateModel"), Qt::LeftButton);
        QCOMPARE(w->currentModel(), QStringLiteral("M02"));
        const qint64 size = QFileInfo(m_project).size();

        QTest::mouseClick(w->panelButton("btnSaveModel"), Qt::LeftButton);
        ProjectFile p = readProject(m_project);
        QCOMPARE(int(p.entry(1).bHasModel), 1);
        QCOMPARE(qint64(p.entry(1).nModelOffset), size);
        QVERIFY(tableInStep(*w, p));
        // M02 appears between M01 and M03, in table order, although its block lies at the end of
        // the file.
        QCOMPARE(listItems(w->modelList()), QStringList({"M01", "M02", "M03", "M04", "M06"}));
        ProjectFile::ModelBlock block;
        QVERIFY(p.readModel(QStringLiteral("M02"), block));
        QVERIFY(std::equal(block.values.cbegin(), block.values.cend(), w->modelWave()->values));

        w->actionFileSave->trigger();
        p = readProject(m_project);
        QCOMPARE(qint64(p.entry(1).nModelOffset), size);
        // The growth is exactly one block after two saves, so the second one reused the first
        // one's place.
        QCOMPARE(QFileInfo(m_project).size(), size + ProjectFile::modelBlockSize(block.record.nSampleNum));
        QCOMPARE(w->modelList()->count(), 5);
        QVERIFY(messages.texts.isEmpty());
    }

    // A data file whose header names another test point (M02's says M01): the model made from
    // it is M02's, saved under M02 with that test number, and M01's saved model stays as it was.
    void aModelIsSavedUnderItsTestPoint()
    {
        QByteArray data = testfiles::readFile(m_siteDir + QStringLiteral("/M02.abd"));
        // The length 10 has to be given, because without it QByteArray would stop at the first
        // zero byte and hold only "M01". Three letters and seven zeros fill the ten bytes at
        // offset 72, and the rest of the file stays where it was.
        data.replace(72, 10, QByteArray("M01\0\0\0\0\0\0\0", 10));
        QVERIFY(testfiles::writeFile(m_siteDir + QStringLiteral("/M02.abd"), data));
        // M01's block is kept from before the window opens; a model saved under the header's name
        // would overwrite it.
        const ProjectFile::ModelBlock m01 = testfiles::storedModel(m_project, QStringLiteral("M01"));
        // Rules out a sample site without this model, for which the comparison at the end would
        // prove nothing.
        QVERIFY(!m01.values.isEmpty());
        auto w = openSite();
        CaughtMessages messages;
        clickTestPointItem(*w, QStringLiteral("M02"));
        ZelSingleWaveAssistantWidget* row
            = w->findChild<ShowZelDataWidget*>()->waveListWidget()->row(0)->painterWidget();
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
        QTest::mouseClick(w->panelButton("btnCreateModel"), Qt::LeftButton);
        QCOMPARE(w->currentModel(), QStringLiteral("M02"));
        QTest::mouseClick(w->panelButton("btnSaveModel"), Qt::LeftButton);
        QVERIFY(messages.texts.isEmpty()); // no question: M02 had no model to replace

        const ProjectFile::ModelBlock m02 = testfiles::storedModel(m_project, QStringLiteral("M02"));
        QCOMPARE(fromGb18030(m02.record.szTestNo, 32), QStringLiteral("M02"));
        QVERIFY(testfiles::sameBlock(testfiles::storedModel(m_project, QStringLiteral("M01")), m01));
        QCOMPARE(listItems(w->modelList()), QStringList({"M01", "M02", "M03", "M04", "M06"}));
        QVERIFY(tableInStep(*w, readProject(m_project)));
    }

    void saveNeedsAModelOnScreen()
    {
        // A data file's wave list is on screen: its record with the last model's wave must not
        // go over the test point's saved model.
        auto w = openSite();
        CaughtMessages messages;
        // The order of the two clicks matters: the model first leaves its wave behind in the
        // window, then the test point of the same name switches the view to the wave list (state
        // 1). A save that looked only at the name and the left-over wave would find an entry to
        // overwrite.
        clickModelItem(*w, QStringLiteral("M01"));
        clickTestPointItem(*w, QStringLiteral("M01"));
        QCOMPARE(w->viewState(), 1);
        const QByteArray before = testfiles::readFile(m_project);
        QTest::mouseClick(w->panelButton("btnSaveModel"), Qt::LeftButton);
        QCOMPARE(testfiles::readFile(m_project), before);
        QCOMPARE(messages.texts, QStringList({"提示|没有打开的模型，未保存！"}));
    }

    void deleteModels_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("是") << true;
        QTest::newRow("否") << false;
    }

    void deleteModels()
    {
        QFETCH(bool, yes);
        auto w = openSite();
        CaughtMessages messages;
        QuestionAnswers answers({yes});
        // The second click adds to the selection instead of replacing it, so M03 and M04 are both
        // due to go.
        clickModelItem(*w, QStringLiteral("M03"));
        clickModelItem(*w, QStringLiteral("M04"));
        const ProjectFile old = readProject(m_project);
        const auto oldValues = modelValues(old);
        ProjectFile::ModelBlock b0;
        // The size of M01's block is needed later to work out where the block behind it must
        // start.
        QVERIFY(old.readModel(QStringLiteral("M01"), b0));
        const QByteArray before = testfiles::readFile(m_project);
        QTest::mouseClick(w->panelButton("btnDeleteModel"), Qt::LeftButton);

        // The question names the models that go: the selection, not the last name clicked.
        QCOMPARE(answers.asked, QStringList({"删除确认框|确认删除模型【M03、M04】吗？"}));
        QCOMPARE(answers.styles.first(), UserQuestion::DeleteConfirm);
        QVERIFY(messages.texts.isEmpty());
        if (!yes) {
            QCOMPARE(testfiles::readFile(m_project), before);
            QCOMPARE(listItems(w->modelList()), QStringList({"M01", "M03", "M04", "M06"}));
            return;
        }
        QCOMPARE(listItems(w->modelList()), QStringList({"M01", "M06"}));
        const ProjectFile p = readProject(m_project);
        // Deleting models leaves the test points alone, so the count stays at eight.
        QCOMPARE(p.testedNum(), 8);
        QCOMPARE(p.modelNames(), QStringList({"M01", "M06"}));
        QVERIFY(tableInStep(*w, p));
        // Packed from 21530 in table order, the samples unchanged.
        const qint64 first = 21530;
        // M01 is entry 0 and keeps the first place. M06 is entry 5 and must follow directly, at
        // 21530 plus the size of M01's block, which closes the gap left by M03 and M04.
        QCOMPARE(qint64(p.entry(0).nModelOffset), first);
        QCOMPARE(qint64(p.entry(5).nModelOffset), first + ProjectFile::modelBlockSize(b0.record.nSampleNum));
        const auto now = modelValues(p);
        QCOMPARE(now.keys(), QStringList({"M01", "M06"}));
        for (const QString& name : now.keys())
            QCOMPARE(now.value(name), oldValues.value(name));
        // The rewrite must not leave a second project file with the suffix .new beside the real
        // one.
        QVERIFY(!QFileInfo::exists(m_project + QStringLiteral(".new")));
    }

    void deleteWithOnlyATestPointCompacts()
    {
        auto w = openSite();
        QuestionAnswers answers({true});
        CaughtMessages messages;
        // A click on a test point selects no model, so the delete button has nothing to remove.
        clickTestPointItem(*w, QStringLiteral("M02"));
        // A stray block nobody refers to is dropped by the rewrite.
        qint64 packed = 21530;
        const ProjectFile old = readProject(m_project);
        // The expected length is the start of the blocks plus the size of each listed model's
        // block, with no room for anything else.
        for (const QString& name : old.modelNames()) {
            ProjectFile::ModelBlock b;
            QVERIFY(old.readModel(name, b));
            packed += ProjectFile::modelBlockSize(b.record.nSampleNum);
        }
        {
            // The scope closes the file, so the extra 1000 bytes are on disk before the button is
            // pressed.
            QFile f(m_project);
            QVERIFY(f.open(QIODevice::Append));
            f.write(QByteArray(1000, 'x'));
        }
        QTest::mouseClick(w->panelButton("btnDeleteModel"), Qt::LeftButton);
        // The question says what happens: no model goes, the file is rewritten.
        QCOMPARE(answers.asked,
            QStringList({"删除确认框|没有选中任何模型。确认整理工程文件（不删除任何模型）吗？"}));
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(QFileInfo(m_project).size(), packed);
        QCOMPARE(listItems(w->modelList()), QStringList({"M01", "M03", "M04", "M06"}));
        QVERIFY(tableInStep(*w, readProject(m_project)));
    }

    void realDeleteBox()
    {
        // The box itself: no parent, warning icon, "是" and "否"; "否" leaves everything.
        auto w = openSite();
        clickModelItem(*w, QStringLiteral("M01"));
        const QByteArray before = testfiles::readFile(m_project);
        QString title;
        QStringList buttons;
        bool parentless = false;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // As the click below blocks while the box is open, the timer is set first and fires inside
        // the box's event loop. It copies what is to be checked and then closes the box on either
        // branch, so that the test cannot hang there.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            title = box->windowTitle();
            icon = box->icon();
            parentless = box->parentWidget() == nullptr;
            QAbstractButton* no = nullptr;
            for (QAbstractButton* b : box->buttons()) {
                buttons << b->text();
                // The button is found by its role, since the box is expected to carry buttons with
                // its own texts.
                if (box->buttonRole(b) == QMessageBox::NoRole)
                    no = b;
            }
            if (no)
                no->click();
            else
                box->close();
        });
        QTest::mouseClick(w->panelButton("btnDeleteModel"), Qt::LeftButton);
        QCOMPARE(title, QStringLiteral("删除确认框"));
        QCOMPARE(icon, QMessageBox::Warning);
        QVERIFY(parentless);
        // Platforms order the buttons of a message box differently. Sorting makes the comparison
        // independent of that, and "否" has the lower code point of the two.
        buttons.sort();
        QCOMPARE(buttons, QStringList({"否", "是"}));
        QCOMPARE(testfiles::readFile(m_project), before);
    }
};

QTEST_MAIN(TestMainWindowModels)
#include "tst_MainWindowModels.moc"
