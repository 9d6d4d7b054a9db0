// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowstrain/ui/MiniSplitter.h"
#include "lowstrain/ui/MiniSplitterHandle.h"

#include <QImage>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

// Two white panes stacked in a 1-pixel vertical splitter, as the side panels use it.
struct SplitterFixture {
    // The window owns the splitter through Qt parenting, so the raw pointer below needs no delete
    // and must not outlive this member.
    QWidget window;
    MiniSplitter* splitter = nullptr;

    SplitterFixture()
    {
        window.resize(200, 300);
        splitter = new MiniSplitter(Qt::Vertical, &window);
        splitter->setHandleWidth(1);
        splitter->setChildrenCollapsible(false);
        for (int i = 0; i < 2; ++i) {
            // Created without a parent; addWidget() hands each pane to the splitter.
            auto* pane = new QWidget;
            // Without this a plain QWidget does not paint its palette colour, and the pixel checks
            // would not find white.
            pane->setAutoFillBackground(true);
            QPalette pal = pane->palette();
            pal.setColor(QPalette::Window, Qt::white);
            pane->setPalette(pal);
            pane->setMinimumHeight(20);
            splitter->addWidget(pane);
        }
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(splitter);
        window.show();
    }

    // QSplitter keeps handle 0 hidden at the leading edge, so the one between the two panes is
    // handle 1. The cast gives null if the splitter made some other kind of handle.
    MiniSplitterHandle* handle() const { return qobject_cast<MiniSplitterHandle*>(splitter->handle(1)); }
};

class tst_MiniSplitter : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void handleIsAThinLineWithAWiderGrabArea()
    {
        SplitterFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        MiniSplitterHandle* handle = f.handle();
        QVERIFY(handle);
        QVERIFY(handle->testAttribute(Qt::WA_MouseNoMask));
        // Polls while events are processed, as the margins need not be in place right after
        // exposure. One visible pixel plus two on either side makes the height of 5 checked next.
        QTRY_COMPARE(handle->contentsMargins(), QMargins(0, 2, 0, 2));
        QTRY_COMPARE(handle->height(), 5);
        QCOMPARE(handle->contentsRect(), QRect(0, 2, handle->width(), 1));
        QCOMPARE(handle->mask().boundingRect(), handle->contentsRect());

        // Only the middle row is painted grey; the padding shows the panes beneath.
        const QImage image = f.window.grab().toImage();
        // Handle rows run from 0 to 4 and the line is row 2, so two up is row 0 and two down is
        // row 4, both padding.
        const QPoint line = handle->mapTo(&f.window, QPoint(handle->width() / 2, 2));
        QCOMPARE(image.pixelColor(line), QColor(Qt::gray));
        QCOMPARE(image.pixelColor(line - QPoint(0, 2)), QColor(Qt::white));
        QCOMPARE(image.pixelColor(line + QPoint(0, 2)), QColor(Qt::white));
    }

    void dragWorksOverTheUnmaskedPadding()
    {
        SplitterFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        MiniSplitterHandle* handle = f.handle();
        QTRY_COMPARE(handle->height(), 5);
        const QList<int> before = f.splitter->sizes();

        // The top row of the handle is outside its mask, yet the window must route the press to it.
        const QPoint grab = handle->mapTo(&f.window, QPoint(handle->width() / 2, 0));
        QCOMPARE(f.window.childAt(grab), handle);
        // The events go to the QWindow, not to the handle, so that Qt's own hit testing picks the
        // receiver. Sent to the widget directly they would arrive whatever the mask said.
        QWindow* w = f.window.windowHandle();
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, grab);
        QTest::mouseMove(w, grab + QPoint(0, 40));
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, grab + QPoint(0, 40));

        // Qt measures the drag from the handle's padded edge, so up to two pixels go to the padding.
        const QList<int> after = f.splitter->sizes();
        const int moved = after.at(0) - before.at(0);
        QVERIFY2(moved >= 38 && moved <= 40, qPrintable(QString::number(moved)));
        // What the upper pane gains the lower one loses, so the total stays the same.
        QCOMPARE(after.at(0) + after.at(1), before.at(0) + before.at(1));
    }

    void orientationChangeReappliesMargins()
    {
        SplitterFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        MiniSplitterHandle* handle = f.handle();
        QTRY_COMPARE(handle->contentsMargins(), QMargins(0, 2, 0, 2));

        // The fixture starts vertical with padding above and below; after the switch it must sit
        // left and right, which puts the line at x = 2 of a handle 5 wide.
        f.splitter->setOrientation(Qt::Horizontal);
        QTRY_COMPARE(handle->contentsMargins(), QMargins(2, 0, 2, 0));
        QTRY_COMPARE(handle->width(), 5);
        QCOMPARE(handle->mask().boundingRect(), QRect(2, 0, 1, handle->height()));
    }
};

// Supplies main() with a QApplication, which widgets need.
QTEST_MAIN(tst_MiniSplitter)
#include "tst_MiniSplitter.moc"
