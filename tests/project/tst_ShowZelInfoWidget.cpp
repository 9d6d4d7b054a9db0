// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/ui/ShowZelInfoWidget.h"

#include "lowstrain/ui/MiniSplitter.h"
#include "project/ui/ZelProjectInfoWidget.h"
#include "signal/ui/ZelSignalProcessingWidget.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

// Checks that ShowZelInfoWidget works as a thin container around a project part and a signal
// processing part. Calls made on the container must reach the project part, and signals from both
// parts must come out of the container with the same arguments. Relaying is tested first by
// emitting on the parts directly, then once from real mouse clicks. Each test builds its own
// widget, so no selection or list carries over.
class tst_ShowZelInfoWidget : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests and points QStandardPaths at test locations, so anything looked
    // up there stays apart from the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void stacksBothPartsInAThinSplitter()
    {
        ShowZelInfoWidget w;
        auto* splitter = w.findChild<MiniSplitter*>();
        QVERIFY(splitter);
        QCOMPARE(splitter->orientation(), Qt::Vertical);
        QCOMPARE(splitter->handleWidth(), 1);
        // Dragging the handle must not be able to hide either part.
        QVERIFY(!splitter->childrenCollapsible());
        QCOMPARE(splitter->count(), 2);
        // The cast gives both sides the same type, which QCOMPARE requires.
        QCOMPARE(splitter->widget(0), static_cast<QWidget*>(w.projectInfoWidget()));
        QCOMPARE(splitter->widget(1), static_cast<QWidget*>(w.signalProcessingWidget()));
        // Each part's floor is what its controls need whole (not a share of the height the widget
        // had before it was laid out, which cut the filter panel on short screens); the filter
        // panel keeps its height, the lists take the rest, and a short column scrolls.
        QCOMPARE(w.projectInfoWidget()->minimumHeight(), w.projectInfoWidget()->minimumSizeHint().height());
        QCOMPARE(
            w.signalProcessingWidget()->minimumHeight(), w.signalProcessingWidget()->sizeHint().height());
        QVERIFY(w.findChild<QScrollArea*>(QStringLiteral("infoScrollArea")));
    }

    void operationsReachTheProjectPart()
    {
        ShowZelInfoWidget w;
        w.setProjectName(QStringLiteral("Site"));
        w.setTestPoints({"T1", "T2", "T3"});
        w.addTestPoints({"T4"});
        w.setModelNames({"T3", "T1"});
        // Set as T3, T1 and read back as T1, T3: the caller's order is not kept. The extra
        // parentheses stop the macro from splitting the list at its comma.
        QCOMPARE(w.modelNames(), (QStringList{"T1", "T3"}));
        QCOMPARE(w.projectInfoWidget()->findChild<QLineEdit*>(QStringLiteral("edtProjectName"))->text(),
            QStringLiteral("Site"));

        auto* files = w.findChild<QListWidget*>(QStringLiteral("fileList"));
        QCOMPARE(files->count(), 4);
        // Row 2 counts from zero and is T3.
        files->item(2)->setSelected(true);
        QCOMPARE(w.currentTestPoint(), QStringLiteral("T3"));
        // The new name comes first here, the old one second, the reverse of
        // ProjectSession::renameTestPoint(). Selection and model list both follow the rename.
        w.renameTestPoint(QStringLiteral("T9"), QStringLiteral("T3"));
        QCOMPARE(w.currentTestPoint(), QStringLiteral("T9"));
        QCOMPARE(w.modelNames(), (QStringList{"T1", "T9"}));

        QListWidget* models = nullptr;
        // Finds the model list by elimination, as the QListWidget that is not the file list; a
        // third list in the widget would make this pick uncertain.
        for (QListWidget* list : w.findChildren<QListWidget*>())
            if (list != files)
                models = list;
        models->item(0)->setSelected(true);
        QCOMPARE(w.selectedModelNames(), (QStringList{"T1"}));
        w.removeSelectedModels();
        QCOMPARE(w.modelNames(), (QStringList{"T9"}));
        // The selected point is T9, and its model goes with it, which empties the model list;
        // three of the four points remain.
        w.removeSelectedTestPoint();
        QVERIFY(w.modelNames().isEmpty());
        QCOMPARE(files->count(), 3);
    }

    void relaysEverySignalWithItsArguments()
    {
        ShowZelInfoWidget w;
        ZelProjectInfoWidget* info = w.projectInfoWidget();
        ZelSignalProcessingWidget* sp = w.signalProcessingWidget();
        QSignalSpy fileItem(&w, &ShowZelInfoWidget::sigFileItemChanged);
        QSignalSpy modTest(&w, &ShowZelInfoWidget::sigModTestData);
        QSignalSpy delTest(&w, &ShowZelInfoWidget::sigDelTestData);
        QSignalSpy addTest(&w, &ShowZelInfoWidget::sigAddTestData);
        QSignalSpy modelItem(&w, &ShowZelInfoWidget::sigModelItemChanged);
        QSignalSpy create(&w, &ShowZelInfoWidget::sigCreateModel);
        QSignalSpy save(&w, &ShowZelInfoWidget::sigSaveModel);
        QSignalSpy del(&w, &ShowZelInfoWidget::sigDeleteModel);
        QSignalSpy filter(&w, &ShowZelInfoWidget::sigDoDigitalFilter);
        QSignalSpy v1(&w, &ShowZelInfoWidget::sigEditFreeSegV);
        QSignalSpy v2(&w, &ShowZelInfoWidget::sigEditConcreteSegV);
        QSignalSpy importExcel(&w, &ShowZelInfoWidget::sigImportExcel);

        // Qt signals are public, so the test can emit them on the parts without going through
        // their controls. Each carries a different value, so a signal wired to the wrong relay
        // shows up.
        emit info->sigFileItemChanged(QStringLiteral("a"));
        emit info->sigModTestData(QStringLiteral("b"));
        emit info->sigDelTestData(QStringLiteral("c"));
        emit info->sigAddTestData();
        emit info->sigModelItemChanged(QStringLiteral("d"));
        emit info->sigCreateModel(QStringLiteral("e"));
        emit info->sigSaveModel(QStringLiteral("f"));
        emit info->sigDeleteModel(QStringLiteral("g"));
        emit sp->sigDoDigitalFilter(-1, 6000, 2);
        emit sp->sigEditFreeSegV(QStringLiteral("5000"));
        emit sp->sigEditConcreteSegV(QStringLiteral("4000"));
        emit info->sigImportExcel(QStringLiteral("h.xlsx"));

        // Yields the arguments only if the signal came exactly once. A relay that is missing or
        // connected twice gives an empty list and fails the comparison.
        const auto one
            = [](const QSignalSpy& spy) { return spy.count() == 1 ? spy.at(0) : QList<QVariant>{}; };
        QCOMPARE(one(fileItem), QList<QVariant>{"a"});
        QCOMPARE(one(modTest), QList<QVariant>{"b"});
        QCOMPARE(one(delTest), QList<QVariant>{"c"});
        // This signal has no arguments, so its list would be empty either way; only the count can
        // tell.
        QCOMPARE(addTest.count(), 1);
        QCOMPARE(one(modelItem), QList<QVariant>{"d"});
        QCOMPARE(one(create), QList<QVariant>{"e"});
        QCOMPARE(one(save), QList<QVariant>{"f"});
        QCOMPARE(one(del), QList<QVariant>{"g"});
        QCOMPARE(one(filter), (QList<QVariant>{-1, 6000, 2}));
        QCOMPARE(one(v1), QList<QVariant>{"5000"});
        QCOMPARE(one(v2), QList<QVariant>{"4000"});
        QCOMPARE(one(importExcel), QList<QVariant>{"h.xlsx"});
    }

    // One pass from a user's clicks to the container's signals.
    void clicksComeOutOfTheContainer()
    {
        ShowZelInfoWidget w;
        w.resize(320, 860);
        w.setTestPoints({"T1", "T2"});
        w.show();
        // The item's rectangle and the click positions are meaningful only once the window is laid
        // out and on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QSignalSpy fileItem(&w, &ShowZelInfoWidget::sigFileItemChanged);
        QSignalSpy create(&w, &ShowZelInfoWidget::sigCreateModel);
        QSignalSpy filter(&w, &ShowZelInfoWidget::sigDoDigitalFilter);

        auto* files = w.findChild<QListWidget*>(QStringLiteral("fileList"));
        // The click goes to the viewport because visualItemRect() gives viewport coordinates. Row
        // 1 is T2.
        QTest::mouseClick(
            files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->item(1)).center());
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("btnCreateModel")), Qt::LeftButton);
        // Has to be announced before the click that prints it; the test also fails if the message
        // does not come.
        QTest::ignoreMessage(QtDebugMsg, "low:2500, high:6000, mode:1");
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("btnFilter")), Qt::LeftButton);

        QCOMPARE(fileItem.count(), 1);
        QCOMPARE(fileItem.at(0).at(0).toString(), QStringLiteral("T2"));
        QCOMPARE(create.count(), 1);
        // The create signal carries the point picked by the earlier click, so the order of the
        // clicks matters.
        QCOMPARE(create.at(0).at(0).toString(), QStringLiteral("T2"));
        QCOMPARE(filter.count(), 1);
        // The test never touches the filter inputs, so these are the panel's initial low, high and
        // mode values.
        QCOMPARE(filter.at(0), (QList<QVariant>{2500, 6000, 1}));
    }
};

// Widgets need a full QApplication, hence not the GUI-less main used for the session tests.
QTEST_MAIN(tst_ShowZelInfoWidget)
#include "tst_ShowZelInfoWidget.moc"
