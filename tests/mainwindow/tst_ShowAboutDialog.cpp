// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/ShowAboutDialog.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QtTest>

// Checks the about dialog in two ways: one test reads title, size and the stack of labels from an
// instance that is not shown, the other shows one and sends it Escape. Each test makes its own
// dialog, so they share no state and do not depend on their order.
class TestShowAboutDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void layout();
    void escapeCloses();
};

void TestShowAboutDialog::layout()
{
    ShowAboutDialog d;
    QCOMPARE(d.windowTitle(), QStringLiteral("关于软件"));
    QVERIFY(!(d.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(d.size(), QSize(480, 320));
    auto* layout = qobject_cast<QVBoxLayout*>(d.layout());
    QVERIFY(layout);
    QCOMPARE(layout->spacing(), 20);
    QCOMPARE(layout->count(), 6);
    QVERIFY(layout->itemAt(0)->spacerItem());
    QVERIFY(layout->itemAt(5)->spacerItem());
    QStringList texts;
    // Items 0 and 5 are the spacers, which leaves 1 to 4 for the labels.
    for (int i = 1; i <= 4; ++i) {
        auto* label = qobject_cast<QLabel*>(layout->itemAt(i)->widget());
        QVERIFY(label);
        QCOMPARE(label->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
        QCOMPARE(label->font().family(), QStringLiteral("微软雅黑"));
        QCOMPARE(label->font().pointSize(), 15);
        texts << label->text();
    }
    QCOMPARE(texts.mid(0, 2), QStringList({"Halvix.声波反射信号分析处理软件", "QUORVANE ORG V4.1.1 公测版"}));
    // The last two texts must exist, but their wording is left open.
    QVERIFY(!texts[2].isEmpty());
    QVERIFY(!texts[3].isEmpty());
    QVERIFY(d.findChildren<QAbstractButton*>().isEmpty());
}

void TestShowAboutDialog::escapeCloses()
{
    ShowAboutDialog d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QTest::keyClick(&d, Qt::Key_Escape);
    QVERIFY(!d.isVisible());
    // QDialog answers Escape with reject(), so closing this way must not count as accepting.
    QCOMPARE(d.result(), int(QDialog::Rejected));
}

QTEST_MAIN(TestShowAboutDialog)
#include "tst_ShowAboutDialog.moc"
