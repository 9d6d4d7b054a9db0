// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"
#include "TestRecords.h"
#include "base/Gb18030.h"
#include "datafiles/EvaluationState.h"
#include "evaluation/Compactness.h"
#include "evaluation/QualityGrade.h"
#include "evaluation/ResultDescription.h"
#include "evaluation/SegmentLengths.h"
#include "evaluation/ui/ZelResultAndReportDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

// The shared 3.5 m bolt measured at 3.6 m, evaluated 91 % and Ⅰ类.
ModelRecord sampleRecord()
{
    ModelRecord rec = testrecords::sampleRecord();
    rec.nTailPos = 802;
    // The ratio is the second amplitude over the first: 300 / 1200 = 0.25, the figure that
    // computingModeConfirmsAsTheCoreDoes() hands to computeCompactness().
    rec.dAmpRatio = amplitudeRatio(1200, 300);
    // 91 % is a stored figure, not what the ratio yields: computing mode puts this same record in
    // Ⅱ类 (see typedValuesAreKept). A test can therefore tell from the shown result whether the
    // dialog computed or merely displayed.
    rec.fCompactness = 91.0f;
    // Grades count from 0 and double as the index in comboBox_3: 0 is Ⅰ类, 3 is Ⅳ类.
    rec.nQualityGrade = 0;
    return rec;
}

using testfiles::bytesOf;
using testfiles::defaultBlock;

} // namespace

// Drives the real dialog through its widgets, found by object name, and then looks at what reached
// the ModelRecord and the ProjectInfoBlock. The usual path is run(): openFor() loads both into the
// widgets, a lambda plays the user, and confirmInto() writes back if the dialog was accepted. Its
// calc argument selects computing mode (true, the result is worked out from the ratio and the
// lengths) or display mode (false, the stored result is shown). Expected values come from literals
// or from the core functions, so the dialog is held to the same arithmetic as evaluateRecord().
class tst_ZelResultAndReportDlg : public QObject {
    Q_OBJECT

    template <typename T> T* child(ZelResultAndReportDlg& dlg, const char* name)
    {
        // The object names are the contract between these tests and the dialog: renaming a widget
        // there ends the run here. qFatal() stops the program, so callers can use the pointer
        // without a null check. QVERIFY would not do, since it expands to a plain return and this
        // function returns a value.
        T* w = dlg.findChild<T*>(QLatin1String(name));
        if (!w)
            qFatal("no %s", name);
        return w;
    }
    QLineEdit* edit(ZelResultAndReportDlg& dlg, const char* name) { return child<QLineEdit>(dlg, name); }
    QCheckBox* box(ZelResultAndReportDlg& dlg, int n)
    {
        // The temporary string behind qPrintable lives until the end of the full expression, so
        // the pointer stays valid for the whole lookup.
        return child<QCheckBox>(dlg, qPrintable(QStringLiteral("checkBox_%1").arg(n)));
    }
    void click(ZelResultAndReportDlg& dlg, const char* button)
    {
        // Goes through mouse events instead of calling a slot, so the button's own connections are
        // part of what is tested.
        QTest::mouseClick(child<QPushButton>(dlg, button), Qt::LeftButton);
    }
    // keyClicks knows only ASCII; Chinese goes in as key events carrying their text
    static void typeText(QWidget* w, const QString& text)
    {
        // One event per UTF-16 unit. That suits the characters used here, which all lie in the
        // basic plane; a character beyond it would arrive as two halves.
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    void typeInto(QLineEdit* e, const QString& text)
    {
        // Select and Delete clear the field by key, so QLineEdit emits textEdited as well as
        // textChanged; setText() would give textChanged alone. The dialog sees every intermediate
        // text on the way, the empty one included.
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        typeText(e, text);
    }
    // What the main window does: open, let the user act, write back only on 确认.
    int run(ZelResultAndReportDlg& dlg, ModelRecord& rec, ProjectInfoBlock& block, bool calc, int projectType,
        const std::function<void()>& user)
    {
        // 0 shows the bolt controls, 1 hides them, and other values leave them as they are;
        // cableProjectHidesBoltControls() pins this down.
        dlg.setProjectType(projectType);
        dlg.openFor(rec, block, calc);
        dlg.show();
        // A failed QVERIFY or QCOMPARE inside the lambda returns from the lambda alone. The lines
        // below still run then, and the test goes on to its own checks.
        user();
        // Covers a lambda that clicked neither button. reject() sets the result to Rejected, so a
        // dialog object that was accepted in an earlier run cannot count as accepted again and
        // write into the record.
        if (dlg.isVisible())
            dlg.reject();
        // The dialog keeps the edits to itself until this call; after a cancel the record and the
        // block are never handed back to it.
        if (dlg.result() == QDialog::Accepted)
            dlg.confirmInto(rec, block);
        return dlg.result();
    }

private slots:
    // Redirects the locations QStandardPaths hands out to test directories, before the first
    // dialog is built, so the user's own settings stay out of the run.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void layout()
    {
        // Fixes captions, item order and geometry. The order in the combo boxes matters beyond
        // looks, because their indexes are what the record stores as grade and bolt type.
        ZelResultAndReportDlg dlg;
        QCOMPARE(dlg.windowTitle(), QStringLiteral("测试结果及单体参数"));
        QCOMPARE(dlg.maximumSize(), QSize(1000, 550));
        QVERIFY(dlg.windowFlags() & Qt::Tool);
        // The geometry checks below need a shown dialog: isVisible() on a child is false as long
        // as its window is hidden, and the layout may not have been applied.
        dlg.show();
        QCOMPARE(dlg.size(), QSize(820, 503));
        // If the content asked for more than 503 pixels, the layout could not fit it into the
        // fixed opening size.
        QVERIFY(dlg.minimumSizeHint().height() <= 503);

        QStringList table;
        // findChildren() returns the labels in the order of the child list, so the comparison also
        // fixes the order in which the table's cells are created: the header first, then row by
        // row.
        for (QLabel* l : child<QGroupBox>(dlg, "groupBox")->findChildren<QLabel*>())
            table << l->text();
        QCOMPARE(child<QGroupBox>(dlg, "groupBox")->title(), QStringLiteral("质量评价标准"));
        QCOMPARE(table,
            QStringList({"质量分级", "饱满度标准", "长度标准", "Ⅰ类", ">=90%", ">95%", "Ⅱ类", "80--90%",
                ">95%", "Ⅲ类", "75--80%", ">95%", "Ⅳ类", "<75%", "或<95%"}));

        auto items = [](QComboBox* c) {
            QStringList out;
            for (int i = 0; i < c->count(); ++i)
                out << c->itemText(i);
            return out;
        };
        QCOMPARE(items(child<QComboBox>(dlg, "comboBox_3")), QStringList({"Ⅰ类", "Ⅱ类", "Ⅲ类", "Ⅳ类"}));
        QCOMPARE(items(child<QComboBox>(dlg, "comboBox")),
            QStringList({"全长砂浆锚杆", "全长水泥锚杆", "全长树脂锚杆", "端头水泥锚杆", "端头树脂锚杆",
                "中空注浆锚杆", "自定义锚杆类型"}));
        QVERIFY(child<QComboBox>(dlg, "comboBox")->isEditable());
        QCOMPARE(items(child<QComboBox>(dlg, "comboBox_2")),
            QStringList({"Ⅰ级围岩", "Ⅱ级围岩", "Ⅲ级围岩", "Ⅳ级围岩", "Ⅴ级围岩"}));
        const char* checks[] = {"安装日期", "检测日期", "设计长度", "实测长度", "外露长度", "锚固长度",
            "杆体直径", "饱满度", "锚杆类型", "围岩等级", "锚固等级", "自定义长度"};
        // checkBox_3 goes with entry 0 and checkBox_14 with entry 11, hence n - 3.
        for (int n = 3; n <= 14; ++n)
            QCOMPARE(box(dlg, n)->text(), QString::fromUtf8(checks[n - 3]));
        QCOMPARE(child<QPushButton>(dlg, "pushButton")->text(), QStringLiteral("刷新描述"));
        QCOMPARE(child<QPushButton>(dlg, "btnCancel")->text(), QStringLiteral("取消"));
        QCOMPARE(child<QPushButton>(dlg, "btnConfirm")->text(), QStringLiteral("确认"));
        QVERIFY(edit(dlg, "lineEdit")->isReadOnly());

        // Orderly: every widget inside the dialog, none on top of another.
        QList<QWidget*> shown;
        // Direct children alone: their geometry is in the dialog's coordinates, so it can be
        // compared with dlg.rect() and with each other. The labels inside the group box would be
        // measured from the box and would seem to overlap other widgets.
        for (QWidget* w : dlg.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (w->isVisible())
                shown << w;
        // Guards the loops below, which would pass without checking anything if the list came out
        // empty.
        QVERIFY(shown.size() > 40);
        for (int i = 0; i < shown.size(); ++i) {
            // The object name is given as the message, so a failure tells which widget sticks out.
            QVERIFY2(dlg.rect().contains(shown[i]->geometry()), qPrintable(shown[i]->objectName()));
            // squeezed below its own minimum means clipped text
            const int minHeight = shown[i]->minimumHeight() > 0 ? shown[i]->minimumHeight()
                                                                : shown[i]->minimumSizeHint().height();
            QVERIFY2(shown[i]->height() >= minHeight,
                qPrintable(shown[i]->objectName() + QLatin1Char(' ') + shown[i]->metaObject()->className()));
            // Starting at i + 1 tests each pair once and never a widget against itself.
            for (int j = i + 1; j < shown.size(); ++j)
                QVERIFY2(!shown[i]->geometry().intersects(shown[j]->geometry()),
                    qPrintable(shown[i]->objectName() + QLatin1Char('/') + shown[j]->objectName()));
        }
    }

    void constructorFillsFromEmptyMembers()
    {
        // Neither openFor() nor setParams() is called, so what shows is what the constructor makes
        // of default parameters: ratio 0, no result, and the first rock class.
        ZelResultAndReportDlg dlg;
        QVERIFY(child<QTextEdit>(dlg, "textEdit_2")
                    ->toPlainText()
                    .startsWith(QStringLiteral(
                        "锚杆底端与顶端的声幅比值为: 0.000\n请根据顶端与底端声幅比值，并结合围岩类型及其"
                        "他条件确定锚固密实度及锚固等级!")));
        // No model evaluated yet: no compactness and no class to show.
        QCOMPARE(edit(dlg, "lineEdit_10")->text(), QString());
        // -1 is a combo box without a selection. Index 0 would claim Ⅰ类 for a model that has no
        // result.
        QCOMPARE(child<QComboBox>(dlg, "comboBox_3")->currentIndex(), -1);
        QCOMPARE(child<QComboBox>(dlg, "comboBox_2")->currentText(), QStringLiteral("Ⅰ级围岩"));
        // The parameters have to agree with the widgets from the start: the rock class shown as
        // the first item must also be in params(), although nobody selected it.
        QCOMPARE(dlg.params().strRockClass, QStringLiteral("Ⅰ级围岩"));
    }

    // A model nobody evaluated, as a data file leaves it (90 %, Ⅰ类, ratio 0), opened to edit its
    // texts: the dialog shows no result and says how to get one; confirming keeps the model not
    // evaluated and passes the stored figures through untouched.
    void displayModeOfAModelNotEvaluated()
    {
        // The ratio 0 is what tells this record from an evaluated one; 90 % and grade 0 look like
        // a valid result on their own.
        ModelRecord rec = testrecords::sampleRecord();
        rec.dAmpRatio = 0.0;
        rec.fCompactness = 90.0f;
        rec.nQualityGrade = 0;
        ProjectInfoBlock block = defaultBlock();
        // Both items are switched on so that the refreshed description has to say something about
        // them, which is 未评定 here instead of 90 % and Ⅰ类.
        block.byteAt(kBlockItems + ItemCompactness) = 1;
        block.byteAt(kBlockItems + ItemGrade) = 1;
        ZelResultAndReportDlg dlg;
        run(dlg, rec, block, false, 0, [&] {
            QCOMPARE(edit(dlg, "lineEdit_10")->text(), QString());
            QCOMPARE(child<QComboBox>(dlg, "comboBox_3")->currentIndex(), -1);
            QVERIFY(
                child<QTextEdit>(dlg, "textEdit_2")->toPlainText().contains(QStringLiteral("此模型未评定")));
            click(dlg, "pushButton");
            const QString desc = child<QTextEdit>(dlg, "textEdit")->toPlainText();
            QVERIFY2(desc.endsWith(QStringLiteral("饱满度:未评定,锚固质量:未评定")), qPrintable(desc));
            // One real edit, so the check after the run shows that confirming did write the record
            // while leaving the result alone.
            edit(dlg, "lineEdit_2")->setText(QStringLiteral("K2+000"));
            click(dlg, "btnConfirm");
        });
        // The compactness edit is empty and the class has no selection at this point. Reading them
        // back as 0 and -1 would destroy the stored 90 and 0, so they must be skipped when the
        // model is not evaluated.
        QCOMPARE(evaluationState(rec), EvaluationState::None);
        QCOMPARE(float(rec.fCompactness), 90.0f);
        QCOMPARE(int(rec.nQualityGrade), 0);
        QCOMPARE(fromGb18030(rec.szTestPos, 40), QStringLiteral("K2+000"));
    }

    void computingModeConfirmsAsTheCoreDoes()
    {
        ModelRecord rec = sampleRecord();
        ProjectInfoBlock block = defaultBlock();
        // Copies taken before anything runs: evaluateRecord() works on these, the dialog on the
        // originals, and both have to end up the same.
        ModelRecord expected = rec;
        ProjectInfoBlock expectedBlock = block;
        const EvaluationOutcome core = evaluateRecord(expected, expectedBlock);
        // If the core had computed nothing, the comparison would prove little about computing
        // mode.
        QVERIFY(core.bComputed);

        ZelResultAndReportDlg dlg;
        const SegmentLengths len = computeSegmentLengths(rec);
        const int result = run(dlg, rec, block, true, 0, [&] {
            // The same inputs the dialog should use: the ratio 0.25, the measured length taken
            // from the marks, and the design length of 3.5 m.
            const CompactnessResult c = computeCompactness(0.25f, len.fMeasured, 3.5);
            // The edit shows the compactness rounded down to a whole per cent, so 87.6 would read
            // 87, never 88.
            QCOMPARE(edit(dlg, "lineEdit_10")->text(), QString::number(std::floor(c.fCompactness)));
            QCOMPARE(child<QComboBox>(dlg, "comboBox_3")->currentIndex(), c.nGrade);
            QCOMPARE(edit(dlg, "lineEdit_6")->text(), QString::number(len.fMeasured, 'f', 3));
            QCOMPARE(edit(dlg, "lineEdit_7")->text(), QString::number(len.fExposed, 'f', 3));
            // the description's anchored item writes measured - exposed of the three-decimal edits
            const float anchored
                = float(double(throughEdit(len.fMeasured)) - throughEdit(double(len.fExposed)));
            QCOMPARE(edit(dlg, "lineEdit_8")->text(), QString::number(anchored, 'f', 3));
            QCOMPARE(edit(dlg, "lineEdit")->text(), QStringLiteral("T12"));
            QCOMPARE(edit(dlg, "lineEdit_5")->text(), QStringLiteral("3.500"));
            QCOMPARE(edit(dlg, "lineEdit_9")->text(), QStringLiteral("22"));
            QVERIFY(dlg.warningText().isEmpty());
            click(dlg, "btnConfirm");
        });
        QCOMPARE(result, int(QDialog::Accepted));
        // Comparing all bytes catches a change in a field that nobody thought of checking, as well
        // as a text padded differently from the way the core does it.
        QCOMPARE(bytesOf(rec), bytesOf(expected));
        QCOMPARE(bytesOf(block), bytesOf(expectedBlock));
        // The lengths are turned back into marks on confirming, and the head mark is the fixed
        // point they are measured from.
        QCOMPARE(int(rec.nHeadPos), 40);
    }

    void displayModeShowsTheStoredResult()
    {
        // Ratio and lengths would give a result of their own; in display mode the stored 87.6 and
        // Ⅱ类 have to win over it.
        ModelRecord rec = sampleRecord();
        rec.fCompactness = 87.6f;
        rec.nQualityGrade = 1;
        ProjectInfoBlock block = defaultBlock();
        ZelResultAndReportDlg dlg;
        run(dlg, rec, block, false, 0, [&] {
            QCOMPARE(edit(dlg, "lineEdit_10")->text(), QStringLiteral("87"));
            QCOMPARE(child<QComboBox>(dlg, "comboBox_3")->currentIndex(), 1);
            // The rounding down happens on opening and reaches the parameter itself, not just the
            // text, which is why the confirmed record holds 87.0 and no longer 87.6.
            QCOMPARE(dlg.params().fCompactness, 87.0f);
            click(dlg, "btnConfirm");
        });
        QCOMPARE(float(rec.fCompactness), 87.0f);
        QCOMPARE(int(rec.nQualityGrade), 1);
    }

    // A kept description made from values that changed since (a new pick, an edited length) is
    // said to be stale, and "刷新描述" brings it up to date; unchanged values, a hand-edited text
    // on its own or a refreshed description raise nothing.
    void staleDescriptionIsSaidAndRefreshed()
    {
        ModelRecord rec = sampleRecord(); // evaluated 91 %, Ⅰ类
        ProjectInfoBlock block = defaultBlock();
        // These items put the measured length, the compactness and the class into the description,
        // so a change to one of these values makes the text outdated.
        for (DescriptionItem item : {ItemMeasuredLen, ItemCompactness, ItemGrade})
            block.byteAt(kBlockItems + item) = 1;
        // The warning names the button that helps, so its caption serves as the mark to look for.
        const QString stale = QStringLiteral("刷新描述");
        {
            // The description the record's own values give, stored: nothing changed.
            ZelResultAndReportDlg dlg;
            dlg.openFor(rec, block, false);
            // Refresh builds the text from the current values and confirmInto() stores it; the
            // second openFor() then meets a description that matches its record. confirmInto() can
            // be called directly here, as it does not depend on the dialog having been accepted.
            click(dlg, "pushButton");
            dlg.confirmInto(rec, block);
            dlg.openFor(rec, block, false);
            QVERIFY2(!dlg.warningText().contains(stale), qPrintable(dlg.warningText()));
            // Typed by hand, the values as they were: still not stale.
            child<QTextEdit>(dlg, "textEdit")->setPlainText(QStringLiteral("注浆饱满，锚固质量Ⅰ类"));
            QVERIFY(!dlg.warningText().contains(stale));
            // The text is left alone and one value changes: staleness is judged by the values, not
            // by comparing texts.
            edit(dlg, "lineEdit_6")->setText(QStringLiteral("3.000"));
            QVERIFY2(dlg.warningText().contains(stale), qPrintable(dlg.warningText()));
        }
        // A new pick: the class changes, the kept description still tells the old one.
        rec.dAmpRatio = 0.7;
        ZelResultAndReportDlg dlg;
        // Computing mode, since display mode would go on showing the stored class and there would
        // be nothing new to contradict the text.
        dlg.openFor(rec, block, true);
        QVERIFY(child<QComboBox>(dlg, "comboBox_3")->currentIndex() != 0);
        QVERIFY2(dlg.warningText().contains(stale), qPrintable(dlg.warningText()));
        click(dlg, "pushButton");
        QVERIFY(!dlg.warningText().contains(stale));
        // The class is the last item written, so the refreshed text must end with the name now
        // selected in the combo box.
        QVERIFY(child<QTextEdit>(dlg, "textEdit")
                    ->toPlainText()
                    .endsWith(child<QComboBox>(dlg, "comboBox_3")->currentText()));
    }

    void descriptionExamples()
    {
        ModelRecord rec = sampleRecord();
        // The record holds the design length in millimetres: 4500 appears as 4.500m in the text.
        rec.nDesignLen = 4500;
        rec.fCompactness = 87.6f;
        rec.nQualityGrade = 1;
        ProjectInfoBlock block = defaultBlock();
        ZelResultAndReportDlg dlg;
        dlg.openFor(rec, block, false);
        QTextEdit* text = child<QTextEdit>(dlg, "textEdit");
        // Boxes 5 to 13 are the description items 0 to 8, so box n stands for item n - 5. With all
        // of them off a refresh must give an empty text, with no stray separator.
        for (int n = 5; n <= 13; ++n)
            box(dlg, n)->setChecked(false);
        click(dlg, "pushButton");
        QCOMPARE(text->toPlainText(), QString());
        QCOMPARE(dlg.params().strDescription, QString());

        // Two items that are not neighbours: the comma goes between the items written, not between
        // the places of those left out.
        box(dlg, 5)->setChecked(true);
        box(dlg, 13)->setChecked(true);
        click(dlg, "pushButton");
        QCOMPARE(text->toPlainText(), QStringLiteral("设计长度:4.500m,锚固质量:Ⅱ类"));

        // the compactness item floors the member; opening in display mode has floored it already
        rec.fCompactness = 87.6f;
        // Builds the parameters from the record without openFor(), so the compactness goes in as
        // 87.6 and the refresh has to do the rounding.
        ResultParams p = resultParamsFromRecord(rec, block, false);
        dlg.setParams(p);
        box(dlg, 5)->setChecked(false);
        box(dlg, 13)->setChecked(false);
        // The expected text holds this item alone, so the other boxes cleared above must stay
        // cleared through setParams(). The value is rounded down first and then printed with one
        // decimal: 87.6 becomes 87.0%.
        box(dlg, 10)->setChecked(true);
        click(dlg, "pushButton");
        QCOMPARE(text->toPlainText(), QStringLiteral("饱满度:87.0%"));
        QCOMPARE(dlg.params().fCompactness, 87.0f);
    }

    void editedDescriptionIsStoredAndRefreshDiscardsIt()
    {
        ModelRecord rec = sampleRecord();
        ProjectInfoBlock block = defaultBlock();
        ZelResultAndReportDlg dlg;
        run(dlg, rec, block, false, 0, [&] {
            QTextEdit* text = child<QTextEdit>(dlg, "textEdit");
            // Clearing first means the stored text can come from the typed keys alone, not from
            // the description shown on opening.
            text->clear();
            typeText(text, QStringLiteral("锚固良好"));
            QTest::keyClick(text, Qt::Key_Return);
            QTest::keyClicks(text, QStringLiteral("x"));
            QVERIFY(dlg.isVisible()); // Return is a new line, never 确认
            click(dlg, "btnConfirm");
        });
        QCOMPARE(fromGb18030(rec.szResultDesc, 240), QStringLiteral("锚固良好\nx"));

        run(dlg, rec, block, false, 0, [&] {
            // opening shows the stored description as it was written; confirming keeps it
            QCOMPARE(child<QTextEdit>(dlg, "textEdit")->toPlainText(), QStringLiteral("锚固良好\nx"));
            click(dlg, "btnConfirm");
        });
        QCOMPARE(fromGb18030(rec.szResultDesc, 240), QStringLiteral("锚固良好\nx"));

        run(dlg, rec, block, false, 0, [&] {
            // "刷新描述" rebuilds it from the items
            child<QTextEdit>(dlg, "textEdit")->setPlainText(QStringLiteral("手改"));
            // The hand-written text is replaced as a whole, not extended: the result must begin
            // with the bolt type, the first item.
            click(dlg, "pushButton");
            QVERIFY(
                child<QTextEdit>(dlg, "textEdit")->toPlainText().startsWith(QStringLiteral("全长砂浆锚杆,")));
            click(dlg, "btnConfirm");
        });
        QVERIFY(fromGb18030(rec.szResultDesc, 240).startsWith(QStringLiteral("全长砂浆锚杆,")));

        // A model without a stored description gets one built on opening.
        std::memset(rec.szResultDesc, 0, sizeof rec.szResultDesc);
        run(dlg, rec, block, false, 0, [&] {
            QVERIFY(
                child<QTextEdit>(dlg, "textEdit")->toPlainText().startsWith(QStringLiteral("全长砂浆锚杆,")));
        });
    }

    void descriptionIsCutTo240Bytes()
    {
        ModelRecord rec = sampleRecord();
        // Noted to show afterwards that storing an over-long text leaves this field of the record
        // alone.
        const quint32 v2 = rec.nConcreteSegV;
        ProjectInfoBlock block = defaultBlock();
        ZelResultAndReportDlg dlg;
        run(dlg, rec, block, false, 0, [&] {
            // The character takes two bytes in GB18030, so 130 of them make 260 and the limit of
            // 240 keeps 120.
            child<QTextEdit>(dlg, "textEdit")->setPlainText(QString(130, QChar(0x951a))); // 260 bytes
            QVERIFY(dlg.warningText().contains(QStringLiteral("240")));
            click(dlg, "btnConfirm");
        });
        // The text fills all 240 bytes, which leaves no room for a terminating zero. Whoever reads
        // the field has to pass its length, as is done here.
        QCOMPARE(fromGb18030(rec.szResultDesc, 240), QString(120, QChar(0x951a)));
        QCOMPARE(int(rec.nReserved575), 0);
        QCOMPARE(quint32(rec.nConcreteSegV), v2);
    }

    void cancelKeepsTheNewRatioAndNothingElse()
    {
        ModelRecord rec = sampleRecord();
        ProjectInfoBlock block = defaultBlock();
        // the main window stores the ratio before it opens the dialog
        rec.dAmpRatio = amplitudeRatio(1000, 620);
        const ModelRecord before = rec;
        const ProjectInfoBlock blockBefore = block;
        ZelResultAndReportDlg dlg;
        const int result = run(dlg, rec, block, true, 0, [&] {
            QVERIFY(edit(dlg, "lineEdit_10")->text() != QStringLiteral("91")); // computed anew
            // One edit of each kind (lengths, a date switch, an item switch, a combo box), so that
            // a value written through to the record or block at once would show after the cancel.
            typeInto(edit(dlg, "lineEdit_7"), QStringLiteral("1.5"));
            typeInto(edit(dlg, "lineEdit_5"), QStringLiteral("9"));
            box(dlg, 3)->setChecked(true);
            box(dlg, 7)->setChecked(false);
            child<QComboBox>(dlg, "comboBox_2")->setCurrentIndex(4);
            click(dlg, "btnCancel");
        });
        QCOMPARE(result, int(QDialog::Rejected));
        // Computing on opening has already produced a new compactness and class; neither may have
        // reached the record.
        QCOMPARE(bytesOf(rec), bytesOf(before));
        QCOMPARE(double(rec.dAmpRatio), 0.62);
        QCOMPARE(bytesOf(block), bytesOf(blockBefore));
        // and the next opening shows the record again, not the cancelled edits
        dlg.openFor(rec, block, false);
        QCOMPARE(edit(dlg, "lineEdit_10")->text(), QStringLiteral("91"));
        QCOMPARE(edit(dlg, "lineEdit_5")->text(), QStringLiteral("3.500"));
        QCOMPARE(
            edit(dlg, "lineEdit_7")->text(), QString::number(computeSegmentLengths(rec).fExposed, 'f', 3));
        QVERIFY(!box(dlg, 3)->isChecked());
        QVERIFY(box(dlg, 7)->isChecked());
        QCOMPARE(child<QComboBox>(dlg, "comboBox_2")->currentIndex(), 2);
    }

    void customBoltTypeKeptAtIndexSix()
    {
        ModelRecord rec = sampleRecord();
        ProjectInfoBlock block = defaultBlock();
        ZelResultAndReportDlg dlg;
        // The dialog and its combo box live through all three runs, which is what lets the last
        // one check for text left over from the earlier ones.
        QComboBox* combo = child<QComboBox>(dlg, "comboBox");
        run(dlg, rec, block, false, 0, [&] {
            // Index 6 is the entry for a type of one's own: the typed name replaces the shown text
            // while the index stays 6, and the record stores both.
            combo->setCurrentIndex(6);
            typeInto(combo->lineEdit(), QStringLiteral("胀壳式锚杆"));
            // An editable combo box by default adds the typed text as a new item on Return, which
            // would make an eighth entry and shift the selection away from 6.
            QTest::keyClick(combo->lineEdit(), Qt::Key_Return); // no new item, no confirm
            QCOMPARE(combo->count(), 7);
            QVERIFY(dlg.isVisible());
            // Return in a line edit would normally trigger a dialog's default button; here it must
            // not confirm.
            QTest::keyClick(edit(dlg, "lineEdit_2"), Qt::Key_Return);
            QVERIFY(dlg.isVisible());
            click(dlg, "btnConfirm");
        });
        QCOMPARE(int(rec.nBoltType), 6);
        QCOMPARE(fromGb18030(rec.szBoltTypeName, 19), QStringLiteral("胀壳式锚杆"));

        run(dlg, rec, block, false, 0, [&] {
            QCOMPARE(combo->currentIndex(), 6);
            QCOMPARE(combo->currentText(), QStringLiteral("胀壳式锚杆"));
            QVERIFY(
                child<QTextEdit>(dlg, "textEdit")->toPlainText().startsWith(QStringLiteral("胀壳式锚杆,")));
            typeInto(combo->lineEdit(), QStringLiteral("一二三四五六七八九十")); // 20 bytes
            click(dlg, "btnConfirm");
        });
        // The field takes 19 bytes and nine characters need 18. The tenth would be cut in the
        // middle, so it is dropped whole and no half character is stored.
        QCOMPARE(fromGb18030(rec.szBoltTypeName, 19), QStringLiteral("一二三四五六七八九"));

        // a standard type shows its own name, not the text typed at an earlier opening
        rec.nBoltType = 2;
        run(dlg, rec, block, false, 0, [&] {
            QCOMPARE(combo->currentText(), QStringLiteral("全长树脂锚杆"));
            click(dlg, "btnConfirm");
        });
        QCOMPARE(fromGb18030(rec.szBoltTypeName, 19), QStringLiteral("全长树脂锚杆"));
    }

    void cableProjectHidesBoltControls()
    {
        ModelRecord rec = sampleRecord();
        // Values away from the first entries, so a hidden control that was reset instead of filled
        // would show up in the text or in the confirmed record.
        rec.nRockGrade = 3;
        rec.nBoltType = 4;
        rec.nDesignDiameter = 28;
        ProjectInfoBlock block = defaultBlock();
        ZelResultAndReportDlg dlg;
        const char* boltOnly[] = {"comboBox", "checkBox_14", "checkBox_11", "checkBox_9", "lineEdit_9",
            "checkBox_12", "comboBox_2"};
        run(dlg, rec, block, false, 1, [&] {
            // isHidden() asks whether the widget itself was hidden, whatever the state of the
            // window. That makes the same question usable after the dialog has closed, further
            // down.
            for (const char* name : boltOnly)
                QVERIFY2(child<QWidget>(dlg, name)->isHidden(), name);
            QVERIFY(!child<QWidget>(dlg, "checkBox_13")->isHidden());
            // hidden items still contribute
            QVERIFY(child<QTextEdit>(dlg, "textEdit")
                        ->toPlainText()
                        .startsWith(QStringLiteral("端头树脂锚杆,Ⅳ级围岩,")));
            dlg.setProjectType(2); // neither bolt nor cable: as they were
            for (const char* name : boltOnly)
                QVERIFY(child<QWidget>(dlg, name)->isHidden());
            click(dlg, "btnConfirm");
        });
        // Hidden controls are still loaded and written back, so confirming a cable project must
        // not lose what the record says about the bolt.
        QCOMPARE(int(rec.nRockGrade), 3);
        QCOMPARE(int(rec.nBoltType), 4);
        QCOMPARE(quint32(rec.nDesignDiameter), 28u);
        dlg.setProjectType(0);
        for (const char* name : boltOnly)
            QVERIFY(!child<QWidget>(dlg, name)->isHidden());
    }

    void switchesGoToTheProjectBlock()
    {
        ModelRecord rec = sampleRecord();
        ProjectInfoBlock block = defaultBlock();
        // No check box belongs to this flag or to item 9. Odd values such as 7 must therefore come
        // back as they were, not turned into 0 or 1.
        block.byteAt(kBlockDateFlag3) = 7;
        block.byteAt(kBlockItems + 9) = 0;
        block.byteAt(kBlockTestDate) = 1;
        ZelResultAndReportDlg dlg;
        run(dlg, rec, block, false, 0, [&] {
            QVERIFY(box(dlg, 4)->isChecked());
            QVERIFY(!box(dlg, 3)->isChecked());
            box(dlg, 3)->setChecked(true);
            box(dlg, 4)->setChecked(false);
            box(dlg, 7)->setChecked(false); // item 2
            box(dlg, 13)->setChecked(false); // item 8
            box(dlg, 14)->setChecked(true);
            click(dlg, "btnConfirm");
        });
        // The offsets are spelled out instead of using the constants, so a shifted constant fails
        // here. Box 3 goes to byte 561 and box 4 to 562, while 563 keeps its 7.
        QCOMPARE(int(block.byteAt(561)), 1);
        QCOMPARE(int(block.byteAt(562)), 0);
        QCOMPARE(int(block.byteAt(563)), 7);
        // Zeros at 2 and 8 from the boxes cleared above, and at 9 from the block itself, which the
        // dialog passes through.
        const int items[10] = {1, 1, 0, 1, 1, 1, 1, 1, 0, 0};
        for (int i = 0; i < 10; ++i)
            QCOMPARE(int(block.byteAt(568 + i)), items[i]);
        // The custom length switch belongs to the model, so it goes into the record and not into
        // the project block.
        QCOMPARE(int(rec.bCustomLen), 1);
        // custom length is off again at every opening
        dlg.openFor(rec, block, false);
        QVERIFY(!box(dlg, 14)->isChecked());
    }

    void typedValuesAreKept()
    {
        ModelRecord rec = sampleRecord();
        ProjectInfoBlock block = defaultBlock();
        ZelResultAndReportDlg dlg;
        run(dlg, rec, block, true, 0, [&] {
            // Computing mode: the ratio 0.25 gives between 80 and 90 %, hence Ⅱ类 and not the
            // stored Ⅰ类.
            QCOMPARE(child<QComboBox>(dlg, "comboBox_3")->currentIndex(), 1);
            // a longer design length fails the 95 % test at once
            typeInto(edit(dlg, "lineEdit_5"), QStringLiteral("4.007"));
            QCOMPARE(child<QComboBox>(dlg, "comboBox_3")->currentIndex(), 3);
            typeInto(edit(dlg, "lineEdit_9"), QStringLiteral("28"));
            typeInto(edit(dlg, "lineEdit_3"), QStringLiteral("2024-05-20"));
            typeInto(edit(dlg, "lineEdit_4"), QStringLiteral("2024-06-03"));
            typeInto(edit(dlg, "lineEdit_2"), QStringLiteral("K2+010"));
            click(dlg, "pushButton");
            const QString d = child<QTextEdit>(dlg, "textEdit")->toPlainText();
            QVERIFY2(d.contains(QStringLiteral("设计长度:4.007m,"))
                    && d.contains(QStringLiteral("设计直径:28mm,")),
                qPrintable(d));
            click(dlg, "btnConfirm");
        });
        // 4.007 has no exact binary form, so the step from metres to millimetres has to round;
        // cutting off the fraction could store 4006.
        QCOMPARE(quint32(rec.nDesignLen), 4007u);
        QCOMPARE(quint32(rec.nDesignDiameter), 28u);
        QCOMPARE(int(rec.nQualityGrade), 3);
        QCOMPARE(fromGb18030(rec.szInstallDate, 16), QStringLiteral("2024-05-20"));
        QCOMPARE(fromGb18030(rec.szTestDate, 16), QStringLiteral("2024-06-03"));
        QCOMPARE(fromGb18030(rec.szTestPos, 40), QStringLiteral("K2+010"));
    }

    void measuredLengthEditRecomputesAndMovesTheTail()
    {
        ModelRecord rec = sampleRecord();
        ProjectInfoBlock block = defaultBlock();
        ZelResultAndReportDlg dlg;
        run(dlg, rec, block, true, 0, [&] {
            // 3.0 / 3.5 is about 86 %, which fails the length test and gives Ⅳ类.
            typeInto(edit(dlg, "lineEdit_6"), QStringLiteral("3.0"));
            QCOMPARE(child<QComboBox>(dlg, "comboBox_3")->currentIndex(), 3); // 3.0 of 3.5 m
            typeInto(edit(dlg, "lineEdit_7"), QStringLiteral("0.5"));
            click(dlg, "btnConfirm");
        });
        // Reads the lengths back from the marks just written. Marks are whole sample numbers, so
        // the typed lengths return within a tolerance and not exactly.
        const SegmentLengths len = computeSegmentLengths(rec);
        QVERIFY(std::abs(len.fExposed - 0.5) <= 0.00518);
        QVERIFY(std::abs(len.fMeasured - 3.0) <= 0.00518);
        // The head mark is the origin: a new length moves the marks behind it, never the head
        // itself.
        QCOMPARE(int(rec.nHeadPos), 40);
        QCOMPARE(int(rec.nQualityGrade), 3);
        // This field holds the typed length directly, so it is exact where the length derived from
        // the marks is not.
        QCOMPARE(float(rec.fExposedLen), 0.5f);
    }

    void marksStayWhenTheLengthsCannotBecomeMarks_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("v2");
        QTest::addColumn<QString>("measured");
        QTest::addColumn<int>("status");
        // Without a sampling rate or without V2 there is no scale from metres to samples, so no
        // typing is needed to fail. In the other rows the scale is fine and the typed length leads
        // to a mark that cannot be stored.
        QTest::newRow("sampling rate 0") << 0 << 4700 << QString() << int(MarkStatus::ZeroScale);
        QTest::newRow("V2 0") << 500000 << 0 << QString() << int(MarkStatus::ZeroScale);
        QTest::newRow("measured length too long") << 500000 << 4700 << "1e12" << int(MarkStatus::OutOfRange);
        QTest::newRow("measured length negative") << 500000 << 4700 << "-5" << int(MarkStatus::OutOfRange);
    }
    void marksStayWhenTheLengthsCannotBecomeMarks()
    {
        QFETCH(int, rate);
        QFETCH(int, v2);
        QFETCH(QString, measured);
        QFETCH(int, status);
        ModelRecord rec = sampleRecord();
        rec.nSampleRate = quint32(rate);
        rec.nConcreteSegV = quint32(v2);
        ProjectInfoBlock block = defaultBlock();
        ZelResultAndReportDlg dlg;
        // Starts as Moved, which no row expects, so a status that was never assigned cannot pass.
        MarkStatus got = MarkStatus::Moved;
        dlg.setProjectType(0);
        // Opened by hand instead of through run(), because run() drops the status that
        // confirmInto() returns.
        dlg.openFor(rec, block, true);
        dlg.show();
        if (!measured.isEmpty())
            typeInto(edit(dlg, "lineEdit_6"), measured);
        // (a typed length also makes the description stale: that is said too)
        QVERIFY2(
            dlg.warningText().startsWith(markStatusText(MarkStatus(status))), qPrintable(dlg.warningText()));
        // The warning is repeated at the end of the hint text, so both places have to stay in
        // step.
        QVERIFY(child<QTextEdit>(dlg, "textEdit_2")->toPlainText().endsWith(dlg.warningText()));
        click(dlg, "btnConfirm");
        // Marks that cannot be placed do not block the confirmation; the status reports them and
        // the free and tail marks keep their old values.
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        got = dlg.confirmInto(rec, block);
        QCOMPARE(int(got), status);
        QCOMPARE(int(rec.nFreePos), 80);
        QCOMPARE(int(rec.nTailPos), 802);
    }

    void ratioOutOfRangeIsWarnedAndAsked_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<bool>("warned");
        // The rows sit on both sides of the limits: 0 is outside the range and 1 is still inside.
        QTest::newRow("-203.5") << -203.5 << true;
        QTest::newRow("1.2") << 1.2 << true;
        QTest::newRow("0") << 0.0 << true;
        QTest::newRow("1") << 1.0 << false;
        QTest::newRow("0.25") << 0.25 << false;
    }
    void ratioOutOfRangeIsWarnedAndAsked()
    {
        QFETCH(double, ratio);
        QFETCH(bool, warned);
        ModelRecord rec = sampleRecord();
        rec.dAmpRatio = ratio;
        ProjectInfoBlock block = defaultBlock();
        ModelRecord expected = rec;
        ProjectInfoBlock expectedBlock = block;
        evaluateRecord(expected, expectedBlock); // the formula's values stand as they are
        ZelResultAndReportDlg dlg;
        QStringList asked;
        // The first question is answered no, the second yes. The queue holds two answers, so a
        // third question would find it empty.
        QList<bool> answers{false, true};
        // The hook stands in for the message box, which would otherwise wait for a user. It is
        // static and holds references to this function's locals, so it has to be removed before
        // they go out of scope.
        ZelResultAndReportDlg::setConfirmHook([&](QWidget*, const QString& text) {
            asked << text;
            return answers.takeFirst();
        });
        const int result = run(dlg, rec, block, true, 0, [&] {
            QCOMPARE(dlg.warningText().contains(QStringLiteral("0 < R ≤ 1")), warned);
            // Holds for ratios within range as well when rangeProblem() is empty, because a
            // QString contains the empty string.
            QCOMPARE(child<QTextEdit>(dlg, "textEdit_2")->toPlainText().contains(dlg.rangeProblem()), true);
            click(dlg, "btnConfirm");
            // With a warning the first click meets the no and the dialog stays; without one it
            // confirms at once and no question is asked.
            QCOMPARE(dlg.isVisible(), warned); // "否": still open
            if (warned)
                click(dlg, "btnConfirm");
        });
        ZelResultAndReportDlg::setConfirmHook(ZelResultAndReportDlg::ConfirmHook());
        QCOMPARE(asked.size(), warned ? 2 : 0);
        QCOMPARE(result, int(QDialog::Accepted));
        // The question decides whether to confirm, not what is stored: after the yes the record
        // gets the core's figures without any clamping.
        QCOMPARE(float(rec.fCompactness), float(expected.fCompactness));
        QCOMPARE(int(rec.nQualityGrade), int(expected.nQualityGrade));
    }

    void firstPickOfZeroIsNotEvaluated()
    {
        ModelRecord rec = sampleRecord();
        // The first amplitude is the divisor, so 0 makes the ratio infinite and no compactness can
        // follow from it.
        rec.dAmpRatio = amplitudeRatio(0, 300);
        ProjectInfoBlock block = defaultBlock();
        ZelResultAndReportDlg dlg;
        run(dlg, rec, block, true, 0, [&] {
            QVERIFY(dlg.warningText().contains(ratioProblem(float(rec.dAmpRatio))));
            QVERIFY(child<QTextEdit>(dlg, "textEdit_2")->toPlainText().contains(QStringLiteral("inf")));
            QCOMPARE(edit(dlg, "lineEdit_10")->text(), QStringLiteral("91")); // the stored value
            QCOMPARE(child<QComboBox>(dlg, "comboBox_3")->currentIndex(), 0);
            click(dlg, "btnConfirm");
        });
        // Nothing could be computed, so confirming writes back the 91 and Ⅰ类 that were there, and
        // neither an infinite nor a zero figure.
        QCOMPARE(float(rec.fCompactness), 91.0f);
        QCOMPARE(int(rec.nQualityGrade), 0);
    }
};

QTEST_MAIN(tst_ZelResultAndReportDlg)
#include "tst_ZelResultAndReportDlg.moc"
