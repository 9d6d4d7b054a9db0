// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Gb18030.h"
#include "base/SettingsStore.h"
#include "datafiles/ProjectInfoBlock.h"
#include "report/ReportParams.h"
#include "report/ui/PrinterSetupDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

namespace {

// Checks PrinterSetupDialog against the two places it keeps its values: the SettingsStore
// singleton and the parameter file. The store holds the print grid, the fonts and a raw buffer,
// which block() views in place as a ProjectInfoBlock, so a write through the reference is at once
// what the dialog reads. Tests find widgets by object name, change them, click a button, then
// compare widgets, store and file. Confirm writes to both places, import brings the file back into
// the block and the widgets, and cancel leaves the store alone. Since the store outlives each
// dialog, init() resets it before every test.
ProjectInfoBlock& block()
{
    return *reinterpret_cast<ProjectInfoBlock*>(SettingsStore::instance()->projectBlock);
}

} // namespace

class tst_PrinterSetupDialog : public QObject {
    Q_OBJECT
    QTemporaryDir m_tmp;
    // Each message as "title|text", in the order shown.
    QStringList m_messages;

    // Nothing in this class makes the etc folder, so the first confirm has to create it.
    QString paramPath() const { return m_tmp.filePath(QStringLiteral("etc/projectparam.abc")); }

    // Ends the whole run when the widget is missing, so callers use the result without a null
    // check.
    template <typename T> T* child(QWidget& w, const char* name)
    {
        T* c = w.findChild<T*>(QLatin1String(name));
        if (!c)
            qFatal("no %s", name);
        return c;
    }

    // Needed before any click that saves, imports or reports: it keeps the file inside m_tmp and
    // collects messages that would otherwise go to the user.
    void prepare(PrinterSetupDialog& d)
    {
        d.setParamFilePath(paramPath());
        d.setMessageSink([this](PrinterSetupDialog::MessageKind, const QString& title, const QString& text) {
            m_messages << title + QLatin1Char('|') + text;
        });
    }

private slots:
    // Points QStandardPaths at test locations, away from the user's own settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs before each test function and each data row. The file goes too, so an import finds one
    // only if the same test has confirmed first.
    void init()
    {
        SettingsStore::instance()->setDefaults();
        std::memset(&block(), 0, sizeof(ProjectInfoBlock));
        QFile::remove(paramPath());
        m_messages.clear();
    }

    void startState()
    {
        PrinterSetupDialog d;
        QCOMPARE(d.windowTitle(), QStringLiteral("打印参数设置"));
        QCOMPARE(d.size(), QSize(635, 395));
        QVERIFY(!child<QLineEdit>(d, "lineEdit")->isEnabled());
        QVERIFY(!child<QLineEdit>(d, "lineEdit_2")->isEnabled());
        QCOMPARE(child<QComboBox>(d, "comboBox")->currentText(), QStringLiteral("居中"));
        QCOMPARE(child<QComboBox>(d, "comboBox_2")->currentText(), QStringLiteral("左侧"));
        // Five font rows of two boxes each: odd numbers show the face, even ones the size. Row r
        // uses lineEdit_(2r+3) and lineEdit_(2r+4), so row 2 is lineEdit_7 and lineEdit_8.
        for (int i = 3; i <= 12; ++i) {
            QLineEdit* e = child<QLineEdit>(d, QStringLiteral("lineEdit_%1").arg(i).toLatin1().constData());
            QVERIFY(e->isReadOnly());
            QCOMPARE(e->text(), i % 2 ? ReportParams::cjkPrintFace() : QStringLiteral("10"));
        }
        // the face shown is one this machine has, and the report prints in it
        QVERIFY(QFontDatabase().families().contains(ReportParams::cjkPrintFace()));
        // The box is also drawn in the face it names.
        QCOMPARE(child<QLineEdit>(d, "lineEdit_7")->font().family(), ReportParams::cjkPrintFace());
        QCOMPARE(child<QComboBox>(d, "comboBox_3")->currentText(), QStringLiteral("1"));
        QCOMPARE(child<QComboBox>(d, "comboBox_4")->currentText(), QStringLiteral("1"));
        QCOMPARE(child<QLineEdit>(d, "lineEdit_13")->text(), QStringLiteral("0"));
        QVERIFY(child<QPushButton>(d, "btnConfirm")->isDefault());
        QComboBox* standard = child<QComboBox>(d, "comboBox_5");
        // Editable, so a standard outside the three listed can be typed, as
        // confirmStoresGridFontsAndFields does.
        QVERIFY(standard->isEditable());
        QCOMPARE(standard->count(), 3);
        for (int i = 3; i <= 16; ++i)
            QVERIFY(child<QCheckBox>(d, QStringLiteral("checkBox_%1").arg(i).toLatin1().constData())
                        ->isChecked());
        child<QCheckBox>(d, "checkBox")->setChecked(true);
        QVERIFY(child<QLineEdit>(d, "lineEdit")->isEnabled());
    }

    void confirmStoresGridFontsAndFields()
    {
        block().setText(ProjectInfoBlock::ProjectName, QStringLiteral("旧工程"));
        block().byteAt(600) = 77; // carried along untouched
        PrinterSetupDialog d;
        prepare(d);
        d.loadProjectFields();
        QCOMPARE(child<QLineEdit>(d, "lineEdit_15")->text(), QStringLiteral("旧工程"));
        // Index 1 is the second choice and is stored as 2 rows; the columns stay at index 0 and
        // are stored as 1.
        child<QComboBox>(d, "comboBox_3")->setCurrentIndex(1);
        child<QComboBox>(d, "comboBox_5")->setCurrentText(QStringLiteral("企业标准 Q/1"));
        child<QLineEdit>(d, "lineEdit_22")->setText(QStringLiteral("HX-9"));
        // Stands in for the font dialog: true means accepted, with the choice written to the last
        // argument.
        d.setFontChooser([](QWidget*, const QFont&, QFont& f) {
            f = QFont(QStringLiteral("DejaVu Serif"), 14);
            return true;
        });
        // pushButton_(r+1) sets font row r, so this one changes row 3, read back below as
        // printFonts.value(3).
        QTest::mouseClick(child<QPushButton>(d, "pushButton_4"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(d, "btnConfirm"), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        const SettingsStore* st = SettingsStore::instance();
        QCOMPARE(st->nPrintRows, qint16(2));
        QCOMPARE(st->nPrintCols, qint16(1));
        QCOMPARE(st->printFonts.value(3), qMakePair(QStringLiteral("DejaVu Serif"), qint16(14)));
        // Row 2 was not touched, yet confirm stores it as displayed, with the face from
        // cjkPrintFace(). After a cancel the store keeps its own default name instead.
        QCOMPARE(st->printFonts.value(2), qMakePair(ReportParams::cjkPrintFace(), qint16(10)));
        QCOMPARE(block().text(ProjectInfoBlock::Standard), QStringLiteral("企业标准 Q/1"));
        QCOMPARE(block().text(ProjectInfoBlock::ReportNo), QStringLiteral("HX-9"));
        QCOMPARE(int(block().byteAt(600)), 77);
        // the file holds exactly the block, and the folder was made for it
        QFile f(paramPath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The length is given because the block holds zero bytes, at which a plain C string would
        // end.
        QCOMPARE(f.readAll(), QByteArray(SettingsStore::instance()->projectBlock, 1024));
    }

    void projectFieldCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        // A field is 40 bytes with its closing NUL, so 39 bytes of text is the longest that fits
        // whole.
        const QString a39(39, QLatin1Char('a'));
        QTest::newRow("39 bytes whole") << a39 << a39;
        QTest::newRow("40 bytes: the last dropped") << a39 + "b" << a39;
        // 20 ideographs are 40 bytes: the cut takes 19 whole ones, never half of the 20th
        QTest::newRow("Chinese cut whole") << QString(20, QChar(0x6D4B)) << QString(19, QChar(0x6D4B));
        // 38 letters and one two-byte character make 40 bytes. A cut at 39 would leave half the
        // character, so it is dropped whole and 38 bytes remain.
        QTest::newRow("mixed at the boundary")
            << QString(38, QLatin1Char('a')) + QStringLiteral("测") << QString(38, QLatin1Char('a'));
    }
    void projectFieldCut()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        // Filled beforehand so that a project name running past its own 40 bytes would show up
        // here.
        block().setText(ProjectInfoBlock::ItemName, QStringLiteral("next field"));
        PrinterSetupDialog d;
        prepare(d);
        d.loadProjectFields();
        child<QLineEdit>(d, "lineEdit_15")->setText(text);
        QTest::mouseClick(child<QPushButton>(d, "btnConfirm"), Qt::LeftButton);
        QCOMPARE(block().text(ProjectInfoBlock::ProjectName), stored);
        QCOMPARE(block().text(ProjectInfoBlock::ItemName), QStringLiteral("next field"));
        // Index 39 is the last byte of the slot: text takes at most 0 to 38, and the NUL must
        // still fit.
        QCOMPARE(block().szSlots[0][39], '\0');
    }

    void fieldWithoutNulIsReadWithinItself()
    {
        // All 40 bytes are taken and no NUL is left, so a reader looking for one would run on into
        // the item name set below.
        std::memset(block().szSlots[ProjectInfoBlock::ProjectName], 'x', 40);
        block().setText(ProjectInfoBlock::ItemName, QStringLiteral("item"));
        PrinterSetupDialog d;
        d.loadProjectFields();
        QCOMPARE(child<QLineEdit>(d, "lineEdit_15")->text(), QString(40, QLatin1Char('x')));
    }

    void importWithoutAFileAndAfterAConfirm()
    {
        PrinterSetupDialog d;
        prepare(d);
        // init() removed the file, so this import has nothing to read.
        QTest::mouseClick(child<QPushButton>(d, "pushButton_6"), Qt::LeftButton);
        QCOMPARE(m_messages, QStringList({"错误|参数导入失败，请重试！"}));

        child<QLineEdit>(d, "lineEdit_21")->setText(QStringLiteral("检测中心"));
        QTest::mouseClick(child<QPushButton>(d, "btnConfirm"), Qt::LeftButton);
        // Empties the block and then the widgets, so the text that returns after the import can
        // only come from the file.
        std::memset(&block(), 0, sizeof(ProjectInfoBlock));
        d.loadProjectFields();
        QVERIFY(child<QLineEdit>(d, "lineEdit_21")->text().isEmpty());
        QTest::mouseClick(child<QPushButton>(d, "pushButton_6"), Qt::LeftButton);
        // Still the one message from the first attempt: an import that works says nothing.
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(child<QLineEdit>(d, "lineEdit_21")->text(), QStringLiteral("检测中心"));
        QCOMPARE(block().text(ProjectInfoBlock::TestingOrg), QStringLiteral("检测中心"));

        // a file that is not one block: refused whole, nothing changes
        QFile f(paramPath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Append));
        // Five bytes more than the 1024 of a block, so the size no longer matches.
        f.write("extra");
        f.close();
        // Differs from the text in the file, so even a partly applied import would be noticed.
        block().setText(ProjectInfoBlock::TestingOrg, QStringLiteral("现在的"));
        QTest::mouseClick(child<QPushButton>(d, "pushButton_6"), Qt::LeftButton);
        QCOMPARE(m_messages.size(), 2);
        QCOMPARE(block().text(ProjectInfoBlock::TestingOrg), QStringLiteral("现在的"));
    }

    void cancelAfterAFontChoice()
    {
        PrinterSetupDialog d;
        prepare(d);
        d.setFontChooser([](QWidget*, const QFont& initial, QFont& f) {
            // the chooser starts from the print face at 12 points whatever the row holds
            if (initial.family() != ReportParams::cjkPrintFace() || initial.pointSize() != 12)
                return false;
            // Reached only when the starting font was right. Otherwise the chooser reports a
            // cancel, the row keeps its old face and the checks after the click fail.
            f = QFont(QStringLiteral("DejaVu Sans"), 16);
            return true;
        });
        QTest::mouseClick(child<QPushButton>(d, "pushButton_3"), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(d, "lineEdit_7")->text(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(child<QLineEdit>(d, "lineEdit_8")->text(), QStringLiteral("16"));
        QTest::mouseClick(child<QPushButton>(d, "btnCancel"), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Rejected));
        // The choice reached only the widgets: the store still holds its default, the face name
        // and 10 points.
        QCOMPARE(SettingsStore::instance()->printFonts.value(2),
            qMakePair(QStringLiteral("微软雅黑"), qint16(10)));
        // the dialog keeps the choice for its next run
        QCOMPARE(child<QLineEdit>(d, "lineEdit_7")->text(), QStringLiteral("DejaVu Sans"));
        // a chooser cancelled: nothing changes
        d.setFontChooser([](QWidget*, const QFont&, QFont&) { return false; });
        QTest::mouseClick(child<QPushButton>(d, "pushButton_3"), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(d, "lineEdit_8")->text(), QStringLiteral("16"));
    }

    void aFailedWriteIsSaidAndTheDialogStays()
    {
        // the folder's place is taken by a file: neither folder nor file can be made
        QFile blocker(m_tmp.filePath(QStringLiteral("blocked")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        PrinterSetupDialog d;
        prepare(d);
        // The path uses the plain file as if it were a folder, so creating the folder and opening
        // the file both fail.
        d.setParamFilePath(m_tmp.filePath(QStringLiteral("blocked/projectparam.abc")));
        // Shown for real, because isVisible() below could not otherwise tell a dialog that stayed
        // from one that closed.
        d.show();
        child<QComboBox>(d, "comboBox_4")->setCurrentIndex(1);
        QTest::mouseClick(child<QPushButton>(d, "btnConfirm"), Qt::LeftButton);
        QVERIFY(d.isVisible());
        QCOMPARE(m_messages.size(), 1);
        // Only the start is compared; the rest of the message is left open.
        QVERIFY(m_messages.first().startsWith(QStringLiteral("错误|参数文件保存失败")));
        QCOMPARE(SettingsStore::instance()->nPrintCols, qint16(2)); // in force for this run
    }
};

QTEST_MAIN(tst_PrinterSetupDialog)
#include "tst_PrinterSetupDialog.moc"
