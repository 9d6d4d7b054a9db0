// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own buttons and dialogs speak Chinese like the rest of the program, on any locale.
#include "mainwindow/QtTranslations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

class tst_QtTranslations : public QObject {
    Q_OBJECT

private slots:
    void messageBoxButtonsAreChinese()
    {
        // The tests run under whatever locale the machine has; the UI language is Chinese anyway.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(installQtTranslations(qApp));
        QMessageBox box(QMessageBox::Question, QStringLiteral("提示"), QStringLiteral("?"),
            QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("是(&Y)"));
        QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("否(&N)"));
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
        // The file dialog's own texts come from the same catalogue.
        QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("文件名称(&N)："));
    }
};

QTEST_MAIN(tst_QtTranslations)
#include "tst_QtTranslations.moc"
