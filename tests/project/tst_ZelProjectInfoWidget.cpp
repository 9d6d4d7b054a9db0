// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/ui/ZelProjectInfoWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Drives the project panel as a user would, with synthetic clicks and keys plus its public
// setters, and checks the shown rows, the names it returns and the arguments of the signals it
// emits. Nearly every test builds its own Panel, which fills both lists in its constructor, so no
// state passes between tests. Clicks on list rows need the window exposed first, as rows have no
// reliable position before that. File dialogs block the click that opens them, so a
// FileDialogWatcher has to exist before that click and close the dialog from inside its event
// loop.
const QStringList kTestPoints = {QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3")};

// A panel on screen with three test points, two of them with a model.
struct Panel {
    ZelProjectInfoWidget w;
    // Both list pointers belong to `w` and die with it; Panel frees nothing itself.
    QListWidget* files = nullptr;
    QListWidget* models = nullptr;

    // Leaves the test points in rows 0 to 2 as T1, T2, T3. The models are handed over as T3, T1
    // but shown sorted, so model row 0 is T1 and row 1 is T3; later tests count on those rows.
    Panel()
    {
        w.resize(320, 700);
        w.setTestPoints(kTestPoints);
        w.setModelNames({QStringLiteral("T3"), QStringLiteral("T1")});
        files = w.findChild<QListWidget*>(QStringLiteral("fileList"));
        // The model list is found by elimination: whichever list is not "fileList". This holds
        // while the panel has exactly two list widgets; with a third, the last one found would be
        // taken.
        for (QListWidget* list : w.findChildren<QListWidget*>())
            if (list != files)
                models = list;
        // Showing does not wait for the window system, so a test that clicks rows calls
        // qWaitForWindowExposed itself.
        w.show();
    }

    // Finds a button by object name; a name the panel does not have gives null.
    QPushButton* button(const char* name) const { return w.findChild<QPushButton*>(QLatin1String(name)); }
    QCheckBox* selectAll() const { return w.findChild<QCheckBox*>(QStringLiteral("chkBoxSelectAll")); }

    // The click goes to the viewport, because visualItemRect answers in viewport coordinates and
    // the viewport receives a view's mouse events. The row must exist and be in view.
    static void clickItem(QListWidget* list, int row)
    {
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    // What a mouse sends for a double click: press, release, double click, release.
    static void doubleClickItem(QListWidget* list, int row)
    {
        // Taken once, so that all four events land on the same point even if the first press makes
        // the view scroll or repaint.
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
    }
    static QStringList texts(const QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // Walks the rows, so the result is in row order whatever the order of selection. The panel's
    // selectedModelNames() keeps click order instead, which is why the tests use both.
    static QStringList selectedTexts(const QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected())
                out << list->item(i)->text();
        return out;
    }
};

// Runs `act` on the next file dialog once it is up, from inside its event loop; stops watching
// when it goes out of scope.
class FileDialogWatcher {
public:
    // Polls every 10 ms. A modal dialog runs its own event loop, which also serves this timer, so
    // `act` runs while the click that opened the dialog is still waiting to return. `act` has to
    // accept or reject the dialog, or that click stays blocked.
    explicit FileDialogWatcher(std::function<void(QFileDialog*)> act)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this, act]() {
            // With no modal widget, or one of another type, the cast gives null and the polling
            // goes on.
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                // Stopped before `act` runs, so that events processed inside it cannot bring a
                // second tick and a second call on the same dialog.
                m_timer.stop();
                act(dialog);
            }
        });
        m_timer.start();
    }

private:
    // Destroying the timer ends the calls. The tests declare the locals that `act` captures by
    // reference before the watcher, so the watcher goes first and no tick can reach a dead local.
    QTimer m_timer;
};

} // namespace

class tst_ZelProjectInfoWidget : public QObject {
    Q_OBJECT

private slots:
    // Test mode sends the standard paths to a separate test location, so anything the panel or a
    // dialog stores there stays out of the user's own settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void setModelNamesSortsInPlainStringOrder_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("shown");
        // Characters are compared one by one, not as numbers: at the second character '1' comes
        // before '2', so T10 precedes T2.
        QTest::newRow("digits as text") << QStringList{"T10", "T2", "A1"} << QStringList{"A1", "T10", "T2"};
        // Upper case letters have lower codes than lower case ones, so B2 leads; an order that
        // ignores case would give a3, b1, B2.
        QTest::newRow("upper case first") << QStringList{"b1", "B2", "a3"} << QStringList{"B2", "a3", "b1"};
        QTest::newRow("duplicates kept") << QStringList{"T2", "T1", "T2"} << QStringList{"T1", "T2", "T2"};
        QTest::newRow("empty") << QStringList{} << QStringList{};
    }

    // The constructor's T1 and T3 must be gone afterwards, so each row also shows that the setter
    // replaces the list; the empty row shows that it can clear it.
    void setModelNamesSortsInPlainStringOrder()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, shown);
        Panel p;
        p.w.setModelNames(names);
        QCOMPARE(p.w.modelNames(), shown);
        QCOMPARE(Panel::texts(p.models), shown);
    }

    // The panel remembers two things: the current test point, which create uses, and the item
    // clicked last in either list, which save and delete use. This test pulls them apart by
    // clicking first a test point, then a model.
    void clickingATestPointAnnouncesItAndNamesTheButtons()
    {
        Panel p;
        QVERIFY(QTest::qWaitForWindowExposed(&p.w));
        QSignalSpy changed(&p.w, &ZelProjectInfoWidget::sigFileItemChanged);
        QSignalSpy create(&p.w, &ZelProjectInfoWidget::sigCreateModel);
        QSignalSpy save(&p.w, &ZelProjectInfoWidget::sigSaveModel);
        QSignalSpy del(&p.w, &ZelProjectInfoWidget::sigDeleteModel);
        QSignalSpy delTest(&p.w, &ZelProjectInfoWidget::sigDelTestData);

        Panel::clickItem(p.files, 1);
        // One click gives one announcement, even though it changes both the current row and the
        // selection.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("T2"));
        QCOMPARE(p.w.currentTestPoint(), QStringLiteral("T2"));

        QTest::mouseClick(p.button("btnCreateModel"), Qt::LeftButton);
        QTest::mouseClick(p.button("btnSaveModel"), Qt::LeftButton);
        QTest::mouseClick(p.button("btnDeleteModel"), Qt::LeftButton);
        QTest::mouseClick(p.button("btnDelTestData"), Qt::LeftButton);
        QCOMPARE(create.at(0).at(0).toString(), QStringLiteral("T2"));
        // The last click was on a test point, so save and delete name it too.
        QCOMPARE(save.at(0).at(0).toString(), QStringLiteral("T2"));
        QCOMPARE(del.at(0).at(0).toString(), QStringLiteral("T2"));
        QCOMPARE(delTest.at(0).at(0).toString(), QStringLiteral("T2"));

        // A model click changes what save and delete name, not what create names.
        QSignalSpy model(&p.w, &ZelProjectInfoWidget::sigModelItemChanged);
        // Model row 1 is T3 after sorting, a name different from the current test point T2, so the
        // checks below can tell the two sources apart.
        Panel::clickItem(p.models, 1);
        QCOMPARE(model.count(), 1);
        QCOMPARE(model.at(0).at(0).toString(), QStringLiteral("T3"));
        QTest::mouseClick(p.button("btnCreateModel"), Qt::LeftButton);
        QTest::mouseClick(p.button("btnSaveModel"), Qt::LeftButton);
        QTest::mouseClick(p.button("btnDeleteModel"), Qt::LeftButton);
        // Index 1 is the second emission of each spy; the first came from the clicks above.
        QCOMPARE(create.at(1).at(0).toString(), QStringLiteral("T2"));
        QCOMPARE(save.at(1).at(0).toString(), QStringLiteral("T3"));
        QCOMPARE(del.at(1).at(0).toString(), QStringLiteral("T3"));
        // The model click did not announce a test point again.
        QCOMPARE(changed.count(), 1);
    }

    // With nothing picked the buttons still emit, with an empty name. Whoever receives
    // sigDelTestData or sigCreateModel has to expect that.
    void buttonsWithNothingPicked()
    {
        Panel p;
        QSignalSpy add(&p.w, &ZelProjectInfoWidget::sigAddTestData);
        QSignalSpy delTest(&p.w, &ZelProjectInfoWidget::sigDelTestData);
        QSignalSpy create(&p.w, &ZelProjectInfoWidget::sigCreateModel);
        QTest::mouseClick(p.button("btnAddTestData"), Qt::LeftButton);
        QTest::mouseClick(p.button("btnDelTestData"), Qt::LeftButton);
        QTest::mouseClick(p.button("btnCreateModel"), Qt::LeftButton);
        QCOMPARE(add.count(), 1);
        QCOMPARE(delTest.count(), 1);
        QVERIFY(delTest.at(0).at(0).toString().isEmpty());
        QCOMPARE(create.count(), 1);
        QVERIFY(create.at(0).at(0).toString().isEmpty());
        QVERIFY(p.w.currentTestPoint().isEmpty());
    }

    void selectAllAndToggling()
    {
        Panel p;
        p.w.setModelNames({"A1", "B1", "C1", "D1"});
        QVERIFY(QTest::qWaitForWindowExposed(&p.w));
        QCheckBox* all = p.selectAll();

        // Multi-selection: clicks toggle, and the selection keeps the click order.
        Panel::clickItem(p.models, 2);
        Panel::clickItem(p.models, 0);
        // Rows 2 and 0 were clicked in that order, so C1 comes before A1; row order would give A1,
        // C1.
        QCOMPARE(p.w.selectedModelNames(), (QStringList{"C1", "A1"}));
        Panel::clickItem(p.models, 2);
        QCOMPARE(p.w.selectedModelNames(), (QStringList{"A1"}));

        // Clicks near the left edge, where the box itself is drawn. The middle of a wide check box
        // can lie past its label, where a click does not toggle it.
        QTest::mouseClick(all, Qt::LeftButton, {}, QPoint(6, all->height() / 2));
        QVERIFY(all->isChecked());
        QCOMPARE(Panel::selectedTexts(p.models), (QStringList{"A1", "B1", "C1", "D1"}));

        Panel::clickItem(p.models, 1);
        QCOMPARE(Panel::selectedTexts(p.models), (QStringList{"A1", "C1", "D1"}));
        // The box does not follow single clicks: it stays checked although B1 was just taken out.
        QVERIFY(all->isChecked());

        // As the box is still checked, this click unchecks it and clears the rest, rather than
        // selecting B1 again.
        QTest::mouseClick(all, Qt::LeftButton, {}, QPoint(6, all->height() / 2));
        QVERIFY(!all->isChecked());
        QVERIFY(p.w.selectedModelNames().isEmpty());
    }

    void editingInPlaceReportsTheNewName()
    {
        Panel p;
        // Adds a fourth row before any editing, so that the end of the test can rename a point
        // that setTestPoints did not create.
        p.w.addTestPoints({QStringLiteral("T4")});
        QVERIFY(QTest::qWaitForWindowExposed(&p.w));
        QSignalSpy mod(&p.w, &ZelProjectInfoWidget::sigModTestData);

        Panel::doubleClickItem(p.files, 0);
        // The view creates its editor as a child of the viewport while an edit is open, so finding
        // one also proves that the double click started the edit.
        auto* editor = p.files->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        // Makes the typed text replace the old name; otherwise it could be added to it.
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("T1A"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits by a queued call.
        QTRY_COMPARE(mod.count(), 1);
        QCOMPARE(mod.at(0).at(0).toString(), QStringLiteral("T1A"));
        QCOMPARE(p.files->item(0)->text(), QStringLiteral("T1A"));

        // Committing the text it already had is no change.
        Panel::doubleClickItem(p.files, 0);
        editor = p.files->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        // Waits until the editor is gone. Counting sooner could pass just because the queued
        // commit had not run yet.
        QTRY_VERIFY(!p.files->viewport()->findChild<QLineEdit*>());
        QCOMPARE(mod.count(), 1);

        // A point added since the project opened is renamed in place like the others.
        QCOMPARE(p.files->item(3)->text(), QStringLiteral("T4"));
        Panel::doubleClickItem(p.files, 3);
        editor = p.files->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("T5"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(mod.count(), 2);
        QCOMPARE(mod.at(1).at(0).toString(), QStringLiteral("T5"));
    }

    // The editor commits while the panel's children are torn down; that must not reach the
    // signals of a half-destroyed panel (UBSan aborts here if it does).
    void closingWithAnEditorOpenEmitsNothing()
    {
        // On the heap, so that the test decides when the panel is destroyed, with the editor still
        // open.
        auto* p = new Panel;
        QVERIFY(QTest::qWaitForWindowExposed(&p->w));
        Panel::doubleClickItem(p->files, 1);
        auto* editor = p->files->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        // Leaves an uncommitted change, so that closing the editor has something to commit.
        QTest::keyClicks(editor, QStringLiteral("X"));
        int emitted = 0;
        // Context object of the connection. It outlives the panel, so an emission during the
        // delete would still reach the counter.
        QObject guard;
        connect(&p->w, &ZelProjectInfoWidget::sigModTestData, &guard, [&emitted]() { ++emitted; });
        delete p;
        QCOMPARE(emitted, 0);
    }

    void renameTestPoint_data()
    {
        QTest::addColumn<QString>("oldName");
        QTest::addColumn<QStringList>("models");
        QTest::newRow("null old name") << QString() << QStringList{"T1", "T3"};
        QTest::newRow("empty old name") << QStringLiteral("") << QStringList{"T1", "T3"};
        // Only here does oldName match a model, so T3 becomes X9 in the model list too.
        QTest::newRow("with model") << QStringLiteral("T3") << QStringList{"T1", "X9"};
        QTest::newRow("old name without model") << QStringLiteral("T2") << QStringList{"T1", "T3"};
    }

    // The row renamed is the selected one, T3 in row 2, not the one that oldName names: even with
    // oldName T2 the test points end as T1, T2, X9. oldName serves to find the model that must
    // follow the rename, and null or empty leaves the models alone.
    void renameTestPoint()
    {
        QFETCH(QString, oldName);
        QFETCH(QStringList, models);
        Panel p;
        p.files->item(2)->setSelected(true);
        QSignalSpy mod(&p.w, &ZelProjectInfoWidget::sigModTestData);
        p.w.renameTestPoint(QStringLiteral("X9"), oldName);
        QCOMPARE(Panel::texts(p.files), (QStringList{"T1", "T2", "X9"}));
        QCOMPARE(p.w.modelNames(), models);
        QCOMPARE(mod.count(), 1);
        QCOMPARE(mod.at(0).at(0).toString(), QStringLiteral("X9"));

        // Same name again: the list reports no change.
        p.w.renameTestPoint(QStringLiteral("X9"), QString());
        QCOMPARE(mod.count(), 1);
    }

    void removingTestPointsAndModels()
    {
        Panel p;
        // T3 is there twice, to show how many of its models go with the test point.
        p.w.setModelNames({"T1", "T3", "T3"});
        // Nothing selected: nothing goes.
        p.w.removeSelectedTestPoint();
        QCOMPARE(p.files->count(), 3);

        p.files->item(2)->setSelected(true);
        p.w.removeSelectedTestPoint();
        QCOMPARE(Panel::texts(p.files), (QStringList{"T1", "T2"}));
        // Removing test point T3 took one model of that name; the second T3 stays.
        QCOMPARE(p.w.modelNames(), (QStringList{"T1", "T3"}));

        p.models->item(0)->setSelected(true);
        p.models->item(1)->setSelected(true);
        // Both rows go in one call, so removing the first must not make the second be missed as
        // the rows move up.
        p.w.removeSelectedModels();
        QVERIFY(p.w.modelNames().isEmpty());
        // Called again on an empty list with nothing selected: it has to return without harm.
        p.w.removeSelectedModels();
    }

    void setTestPointsReplacesTheList()
    {
        Panel p;
        p.w.setTestPoints({"B", "A"});
        // Test points keep the order given, B before A, unlike the models, which are sorted.
        QCOMPARE(Panel::texts(p.files), (QStringList{"B", "A"}));
        p.w.addTestPoints({"C", "D"});
        QCOMPARE(Panel::texts(p.files), (QStringList{"B", "A", "C", "D"}));
        p.w.setProjectName(QStringLiteral("锚杆工程"));
        QCOMPARE(
            p.w.findChild<QLineEdit*>(QStringLiteral("edtProjectName"))->text(), QStringLiteral("锚杆工程"));
    }

    // No project name has been set on this panel, so the button must neither open a dialog nor
    // emit.
    void importExcelWithoutProjectDoesNothing()
    {
        Panel p;
        QSignalSpy spy(&p.w, &ZelProjectInfoWidget::sigImportExcel);
        bool dialogShown = false;
        // Rejects a dialog that should not appear, so that a failure shows up in the check below
        // and not as a hanging test.
        FileDialogWatcher watcher([&](QFileDialog* d) {
            dialogShown = true;
            d->reject();
        });
        QTest::mouseClick(p.button("btnImportExcel"), Qt::LeftButton);
        // Leaves time for about five polls, in case a dialog opens only after the click has
        // returned.
        QTest::qWait(50);
        QVERIFY(!dialogShown);
        QCOMPARE(spy.count(), 0);
    }

    void importExcelAnnouncesTheChosenFile_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::newRow("cancelled") << false;
        QTest::newRow("chosen") << true;
    }

    void importExcelAnnouncesTheChosenFile()
    {
        QFETCH(bool, choose);
        QTemporaryDir dir;
        const QString chosen = dir.filePath(QStringLiteral("结果.xlsx"));
        // An empty file is enough: the dialog needs something that exists to select, and the panel
        // only announces its path.
        QFile f(chosen);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();

        Panel p;
        p.w.setProjectName(QStringLiteral("Site"));
        QSignalSpy spy(&p.w, &ZelProjectInfoWidget::sigImportExcel);
        QString title, startName;
        QStringList filters;
        FileDialogWatcher watcher([&](QFileDialog* d) {
            title = d->windowTitle();
            filters = d->nameFilters();
            // "fileNameEdit" is the name field inside Qt's own dialog. A native dialog has no such
            // child, so this test needs the Qt one.
            startName = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            if (choose) {
                d->selectFile(chosen);
                // accept() is protected in QFileDialog but public in QDialog. The cast makes the
                // call compile, and as the method is virtual, QFileDialog's version still runs.
                static_cast<QDialog*>(d)->accept();
            } else {
                d->reject();
            }
        });
        // Set up before the click, since the message comes during it. The test fails if this exact
        // text does not appear; after a cancel the quoted name is empty.
        QTest::ignoreMessage(
            QtDebugMsg, qPrintable(QStringLiteral("FileName: \"%1\"").arg(choose ? chosen : QString())));
        QTest::mouseClick(p.button("btnImportExcel"), Qt::LeftButton);

        QCOMPARE(title, QStringLiteral("选择导入的Excel文件"));
        QCOMPARE(startName, QStringLiteral("Site.xlsx"));
        // Only the first two filters are fixed here; the dialog may offer more after them.
        QCOMPARE(filters.mid(0, 2), (QStringList{"*.xlsx", "*.xls"}));
        // Cancelling emits as well, with an empty path, so a receiver has to check for one.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), choose ? chosen : QString());
    }
};

QTEST_MAIN(tst_ZelProjectInfoWidget)
#include "tst_ZelProjectInfoWidget.moc"
