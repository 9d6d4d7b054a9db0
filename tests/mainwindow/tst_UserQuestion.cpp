// SPDX-License-Identifier: GPL-3.0-or-later
// The questions as boxes: Return on a question whose "是" cannot be taken back keeps everything.
#include "mainwindow/UserQuestion.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

class TestUserQuestion : public QObject {
    Q_OBJECT

    // Presses key on the box the question shows, once it is up; the box's default button text.
    static QString pressOnBox(Qt::Key key, const std::function<bool()>& ask, bool* answer)
    {
        QString defaultText;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (box->defaultButton())
                defaultText = box->defaultButton()->text();
            QTest::keyClick(box, key);
        });
        *answer = ask();
        return defaultText;
    }

private slots:
    void returnDoesNotConfirm_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("删除确认") << 0;
        QTest::newRow("覆盖确认") << 1;
    }
    void returnDoesNotConfirm()
    {
        QFETCH(int, which);
        const std::function<bool()> ask = which == 0
            ? std::function<bool()>([] {
                  return UserQuestion::confirmDelete(
                      QStringLiteral("确认删除测点【M01】吗？其模型将被删除，数据文件移入备份文件夹Bak。"));
              })
            : std::function<bool()>([] {
                  return UserQuestion::confirm(
                      nullptr, QStringLiteral("覆盖确认"), QStringLiteral("已有模型，是否覆盖？"));
              });
        bool answer = true;
        QCOMPARE(pressOnBox(Qt::Key_Return, ask, &answer), QStringLiteral("否"));
        QVERIFY(!answer);
        answer = true;
        pressOnBox(Qt::Key_Escape, ask, &answer);
        QVERIFY(!answer);
    }
};

QTEST_MAIN(TestUserQuestion)
#include "tst_UserQuestion.moc"
