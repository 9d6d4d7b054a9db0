// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/SettingsStore.h"
#include "evaluation/ui/ZelFlawPropertyWidget.h"

#include <QComboBox>
#include <QStandardPaths>
#include <QTest>

// Checks the small tool window for choosing a defect's type and level. Its two combo boxes are
// found by object name, and a change of index in them goes straight into the shared SettingsStore,
// where the test reads it back.
class tst_ZelFlawPropertyWidget : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void floatingToolWithTheTwoLists()
    {
        ZelFlawPropertyWidget w;
        QCOMPARE(int(w.windowFlags()), 0x4080B);
        QVERIFY(!w.parent());
        QCOMPARE(w.size(), QSize(300, 20));
        auto* type = w.findChild<QComboBox*>(QStringLiteral("cbbFlawType"));
        auto* level = w.findChild<QComboBox*>(QStringLiteral("cbbFlawLevel"));
        // Stops the test here if an object name has changed, before the pointers are used.
        QVERIFY(type && level);
        QVERIFY(type->isEditable() && level->isEditable());
        QCOMPARE(type->count(), 3);
        QCOMPARE(type->itemText(1), QString::fromUtf8("空浆"));
        QCOMPARE(level->count(), 4);
        QCOMPARE(level->itemText(3), QString::fromUtf8("4. 很严重"));
    }

    void choicesGoIntoTheSettings()
    {
        SettingsStore* s = SettingsStore::instance();
        // Starts from values other than those chosen below, so leftovers cannot pass for a stored
        // choice.
        s->nCurFlawType = 0;
        s->nCurFlawLevel = 0;
        ZelFlawPropertyWidget w;
        auto* type = w.findChild<QComboBox*>(QStringLiteral("cbbFlawType"));
        auto* level = w.findChild<QComboBox*>(QStringLiteral("cbbFlawLevel"));
        type->setCurrentIndex(2);
        level->setCurrentIndex(1);
        QCOMPARE(s->nCurFlawType, 2);
        QCOMPARE(s->nCurFlawLevel, 1);
        // a typed name the combo box appends as a new item is stored as its index
        type->addItem(QStringLiteral("x"));
        // The list has three types, so the added one gets index 3.
        type->setCurrentIndex(3);
        QCOMPARE(s->nCurFlawType, 3);
    }
};

// Widgets need a QApplication, which the guiless main does not create.
QTEST_MAIN(tst_ZelFlawPropertyWidget)
#include "tst_ZelFlawPropertyWidget.moc"
