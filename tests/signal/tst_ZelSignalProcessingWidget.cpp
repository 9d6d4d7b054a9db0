// SPDX-License-Identifier: GPL-3.0-or-later
#include "signal/ui/ZelSignalProcessingWidget.h"

#include "base/SettingsStore.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

// Drives the signal-processing panel with synthesised key presses and mouse clicks, and checks the
// texts, enabled states and signals that result. Child widgets are looked up by object name, so
// those names are part of what the tests rely on. Each case builds its own panel, so typed values
// and radio choices do not carry over from one case to the next; the settings store is shared by
// the whole process and is reset where it matters. A filter case types the cut-offs, announces the
// debug line it expects, clicks the button and then reads the signal spy.
class tst_ZelSignalProcessingWidget : public QObject {
    Q_OBJECT

    template <typename T> static T* child(const QWidget& w, const char* name)
    {
        // The search is recursive and matches both type and object name, so a widget of another
        // class under the same name counts as missing.
        T* found = w.findChild<T*>(QLatin1String(name));
        // Aborts the whole run, which is why callers use the result without a null check. QVERIFY
        // would not compile here, because it returns without a value.
        if (!found)
            qFatal("no child %s", name);
        return found;
    }

    // Click on the indicator: a radio button only takes clicks over its indicator and text.
    static void clickRadio(QRadioButton* radio)
    {
        // Six pixels from the left edge at half height falls on the indicator. The height is the
        // current one, so callers show the panel first.
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
    }

    // Replaces the text through key events, so the edit reacts as it does to a user; setText()
    // would not emit textEdited. With an empty text no key follows the Delete and the field stays
    // empty, which the "empty" row below needs.
    static void retype(QLineEdit* edit, const QString& text)
    {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

private slots:
    // Runs before the first case, so that paths taken from QStandardPaths point to test locations
    // and not to the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void startsWithTheFixedDefaults()
    {
        ZelSignalProcessingWidget w;
        const struct {
            const char* name;
            const char* text;
            // Follows the default radio choice: with wave speed selected the two speeds can be
            // edited and the two lengths cannot.
            bool enabled;
        } edits[]
            = {{"edtFreeSegV", "5180", true}, {"edtL1", "0.000", false}, {"edtConcreteSegV", "4700", true},
                {"edtL2", "0.000", false}, {"edtFreqLow", "2500", true}, {"edtFreqHigh", "6000", true}};
        for (const auto& e : edits) {
            QLineEdit* edit = child<QLineEdit>(w, e.name);
            QCOMPARE(edit->text(), QString::fromLatin1(e.text));
            QCOMPARE(edit->isEnabled(), e.enabled);
        }
        QVERIFY(child<QRadioButton>(w, "rbtnWaveSpeed")->isChecked());
        QVERIFY(!child<QRadioButton>(w, "rbtnLength")->isChecked());
        QVERIFY(child<QRadioButton>(w, "rbtnBandPass")->isChecked());
        QVERIFY(!child<QRadioButton>(w, "rbtnBandStop")->isChecked());
        QCOMPARE(child<QPushButton>(w, "btnFilter")->text(), QString::fromUtf8("数字滤波"));
        // The panel is never shown in this case, so the height must already be set once it is
        // constructed.
        QCOMPARE(child<QPushButton>(w, "btnFilter")->height(), 50);
    }

    void typingEmitsOneSignalPerKeystroke_data()
    {
        QTest::addColumn<bool>("anchored");
        QTest::newRow("V1") << false;
        QTest::newRow("V2") << true;
    }

    void typingEmitsOneSignalPerKeystroke()
    {
        QFETCH(bool, anchored);
        ZelSignalProcessingWidget w;
        QLineEdit* edit = child<QLineEdit>(w, anchored ? "edtConcreteSegV" : "edtFreeSegV");
        QSignalSpy spy(&w,
            anchored ? &ZelSignalProcessingWidget::sigEditConcreteSegV
                     : &ZelSignalProcessingWidget::sigEditFreeSegV);
        // Watches the opposite signal, so that two edits wired to each other's signals would be
        // noticed.
        QSignalSpy other(&w,
            anchored ? &ZelSignalProcessingWidget::sigEditFreeSegV
                     : &ZelSignalProcessingWidget::sigEditConcreteSegV);

        // Backspace removes the character before the cursor, so the cursor must be at the end:
        // "5180" becomes "518".
        edit->setCursorPosition(edit->text().size());
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, QStringLiteral("9x"));

        // Whatever the text, it goes out as typed; reading it as a number is the receiver's job.
        QCOMPARE(spy.count(), 3);
        QCOMPARE(other.count(), 0);
        // For V2 the three signals carry "470", "4709" and "4709x".
        const QString start = anchored ? QStringLiteral("470") : QStringLiteral("518");
        QCOMPARE(spy.at(0).at(0).toString(), start);
        QCOMPARE(spy.at(1).at(0).toString(), start + QLatin1Char('9'));
        QCOMPARE(spy.at(2).at(0).toString(), start + QStringLiteral("9x"));
    }

    void filterButtonSendsCutOffsAndMode_data()
    {
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::addColumn<bool>("bandStop");
        QTest::addColumn<int>("expLow");
        QTest::addColumn<int>("expHigh");
        // Mode 1 is band pass and 2 is band stop.
        QTest::addColumn<int>("expMode");
        QTest::newRow("defaults, pass") << "2500"
                                        << "6000" << false << 2500 << 6000 << 1;
        QTest::newRow("defaults, stop") << "2500"
                                        << "6000" << true << 2500 << 6000 << 2;
        // A cut-off of -1 leaves that side open and goes out unchanged.
        QTest::newRow("high pass") << "800"
                                   << "-1" << false << 800 << -1 << 1;
        QTest::newRow("low pass") << "-1"
                                  << "9000" << false << -1 << 9000 << 1;
    }

    void filterButtonSendsCutOffsAndMode()
    {
        QFETCH(QString, low);
        QFETCH(QString, high);
        QFETCH(bool, bandStop);
        QFETCH(int, expLow);
        QFETCH(int, expHigh);
        QFETCH(int, expMode);
        ZelSignalProcessingWidget w;
        w.show();
        QSignalSpy spy(&w, &ZelSignalProcessingWidget::sigDoDigitalFilter);
        retype(child<QLineEdit>(w, "edtFreqLow"), low);
        retype(child<QLineEdit>(w, "edtFreqHigh"), high);
        if (bandStop)
            clickRadio(child<QRadioButton>(w, "rbtnBandStop"));

        // Must come before the click, since the message is matched as it is printed. The case also
        // fails if it never arrives; the "high pass" row expects "low:800, high:-1, mode:1".
        QTest::ignoreMessage(QtDebugMsg,
            qPrintable(QStringLiteral("low:%1, high:%2, mode:%3").arg(expLow).arg(expHigh).arg(expMode)));
        QTest::mouseClick(child<QPushButton>(w, "btnFilter"), Qt::LeftButton);

        QCOMPARE(spy.count(), 1);
        // The outer parentheses keep the macro from splitting the braced list at its commas.
        QCOMPARE(spy.at(0), (QList<QVariant>{expLow, expHigh, expMode}));
    }

    // Cut-offs the filter would refuse (it then draws a flat line) never leave the panel: the
    // panel says why and puts the last good values back.
    void refusesCutOffsTheFilterRefuses_data()
    {
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::addColumn<double>("fs");
        QTest::addColumn<QString>("why");
        QTest::newRow("high below low") << "6000"
                                        << "2500" << 500000.0 << "截止高频必须大于截止低频";
        // The rate is 0 here, so the order of the cut-offs has to be checked even without a usable
        // sampling rate.
        QTest::newRow("high equals low") << "2500"
                                         << "2500" << 0.0 << "截止高频必须大于截止低频";
        // The limit itself is refused: 500000 / 2 = 250000, and the high cut-off must stay below
        // it.
        QTest::newRow("high at fs/2")
            << "2500"
            << "250000" << 500000.0 << "截止高频须大于 0 且小于采样频率的一半（250000 Hz）";
        QTest::newRow("low at 0") << "0"
                                  << "6000" << 500000.0 << "截止低频须大于 0";
        // Either side may be open, but not both at once.
        QTest::newRow("both open") << "-1"
                                   << "-1" << 500000.0 << "都为 -1";
        QTest::newRow("not numbers") << "abc"
                                     << "12k" << 500000.0 << "截止低频须为整数";
        QTest::newRow("empty") << ""
                               << "" << 500000.0 << "截止低频须为整数";
        // A fraction is refused, not cut down to 2500.
        QTest::newRow("decimal point") << "2500.5"
                                       << "6000" << 500000.0 << "截止低频须为整数";
        // Only -1 means open; any other negative value is out of range.
        QTest::newRow("negative high") << "100"
                                       << "-5" << 500000.0 << "截止高频须大于 0";
    }

    void refusesCutOffsTheFilterRefuses()
    {
        QFETCH(QString, low);
        QFETCH(QString, high);
        QFETCH(double, fs);
        QFETCH(QString, why);
        ZelSignalProcessingWidget w;
        w.setSampleRate(fs);
        w.show();
        QSignalSpy spy(&w, &ZelSignalProcessingWidget::sigDoDigitalFilter);
        auto* lowEdit = child<QLineEdit>(w, "edtFreqLow");
        auto* highEdit = child<QLineEdit>(w, "edtFreqHigh");
        // One good click first: those are the values that come back.
        retype(lowEdit, QStringLiteral("1800"));
        // 1800 and 7000 differ from the defaults 2500 and 6000, so the checks below can tell the
        // last accepted values from the initial ones.
        retype(highEdit, QStringLiteral("7000"));
        QTest::ignoreMessage(QtDebugMsg, "low:1800, high:7000, mode:1");
        QTest::mouseClick(child<QPushButton>(w, "btnFilter"), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QVERIFY(w.filterMessage().isEmpty());

        retype(lowEdit, low);
        retype(highEdit, high);
        // A pattern is used because only the start of this message is the same for all rows.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^filter cut-offs refused")));
        QTest::mouseClick(child<QPushButton>(w, "btnFilter"), Qt::LeftButton);
        // Still the one signal from the good click: the refused one sent nothing.
        QCOMPARE(spy.count(), 1);
        QVERIFY2(w.filterMessage().contains(why), qPrintable(w.filterMessage()));
        QVERIFY(w.filterMessage().contains(QStringLiteral("1800 Hz 至 7000 Hz")));
        QCOMPARE(lowEdit->text(), QStringLiteral("1800"));
        QCOMPARE(highEdit->text(), QStringLiteral("7000"));
        // Said in a warning box, which does not hold the click up.
        auto* box = w.findChild<QMessageBox*>(QStringLiteral("filterMessageBox"));
        QVERIFY(box && box->isVisible());
        QCOMPARE(box->text(), w.filterMessage());
        box->close();

        // The next good click clears the message.
        QTest::ignoreMessage(QtDebugMsg, "low:1800, high:7000, mode:1");
        // Nothing is retyped, so this click sends the restored texts and shows that they are
        // accepted again.
        QTest::mouseClick(child<QPushButton>(w, "btnFilter"), Qt::LeftButton);
        QCOMPARE(spy.count(), 2);
        QVERIFY(w.filterMessage().isEmpty());
    }

    // Radio buttons under one parent exclude each other by default, so without separate groups
    // choosing a filter type would clear the wave speed or length choice.
    void radioGroupsAreIndependent()
    {
        ZelSignalProcessingWidget w;
        w.show();
        auto* waveSpeed = child<QRadioButton>(w, "rbtnWaveSpeed");
        auto* length = child<QRadioButton>(w, "rbtnLength");
        auto* pass = child<QRadioButton>(w, "rbtnBandPass");
        auto* stop = child<QRadioButton>(w, "rbtnBandStop");

        clickRadio(stop);
        QVERIFY(stop->isChecked() && !pass->isChecked());
        QVERIFY(waveSpeed->isChecked());

        clickRadio(length);
        QVERIFY(length->isChecked() && !waveSpeed->isChecked());
        QVERIFY(stop->isChecked() && !pass->isChecked());
        QVERIFY(!child<QLineEdit>(w, "edtFreeSegV")->isEnabled());
        QVERIFY(!child<QLineEdit>(w, "edtConcreteSegV")->isEnabled());
        QVERIFY(child<QLineEdit>(w, "edtL1")->isEnabled());
        QVERIFY(child<QLineEdit>(w, "edtL2")->isEnabled());

        clickRadio(waveSpeed);
        QVERIFY(child<QLineEdit>(w, "edtFreeSegV")->isEnabled());
        QVERIFY(child<QLineEdit>(w, "edtConcreteSegV")->isEnabled());
        QVERIFY(!child<QLineEdit>(w, "edtL1")->isEnabled());
        QVERIFY(!child<QLineEdit>(w, "edtL2")->isEnabled());
        // The filter choice has outlasted both switches of the other group.
        QVERIFY(stop->isChecked());
    }

    // The filter values reach the settings through the main window, which stores them when it
    // receives sigDoDigitalFilter; the panel itself must leave the store alone.
    void panelLeavesTheSettingsToItsReceiver()
    {
        SettingsStore* s = SettingsStore::instance();
        // The store is a single instance, so it is put into a known state before the panel is
        // built.
        s->setDefaults();
        ZelSignalProcessingWidget w;
        w.show();
        // The 100 typed here and the band stop chosen next differ from the stored 2500 and 1, so a
        // write by the panel would show.
        retype(child<QLineEdit>(w, "edtFreqLow"), QStringLiteral("100"));
        clickRadio(child<QRadioButton>(w, "rbtnBandStop"));
        QTest::ignoreMessage(QtDebugMsg, "low:100, high:6000, mode:2");
        QTest::mouseClick(child<QPushButton>(w, "btnFilter"), Qt::LeftButton);
        QCOMPARE(s->nFreqLow, 2500);
        QCOMPARE(s->nFreqHigh, 6000);
        QCOMPARE(s->nFilterMode, 1);
    }
};

// Supplies main() with the QApplication that widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_ZelSignalProcessingWidget)
#include "tst_ZelSignalProcessingWidget.moc"
