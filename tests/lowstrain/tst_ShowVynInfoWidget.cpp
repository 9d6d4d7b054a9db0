// SPDX-License-Identifier: GPL-3.0-or-later
// The low-strain panel: every tab field from its header offset, the combo boxes' indexes, the
// fields read-only, the file list and its signal, the splitter.
#include "lowstrain/VynHeader.h"
#include "lowstrain/ui/MiniSplitter.h"
#include "lowstrain/ui/ShowVynInfoWidget.h"
#include "lowstrain/ui/VynFileListWidget.h"
#include "lowstrain/ui/VynPileWidget.h"
#include "lowstrain/ui/VynProjectInfoWidget.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTextCodec>
#include <QVBoxLayout>
#include <QWindow>

#include <cstring>

namespace {

// A header put together byte by byte, apart from the reader's own field table.
struct RawHeader {
    // Starts as 1024 zero bytes, so a field that a test does not set reads as zero or empty. The
    // setters return the object for chaining, and a later one overwrites bytes it shares with an
    // earlier one.
    QByteArray bytes = QByteArray(1024, '\0');
    RawHeader& int16(int offset, int v)
    {
        // Low byte first: 3800 is 0x0ed8 and is stored as d8 0e, while -3 becomes fd ff.
        bytes[offset] = char(v & 0xff);
        bytes[offset + 1] = char((v >> 8) & 0xff);
        return *this;
    }
    RawHeader& text(int offset, const QByteArray& b)
    {
        // Replaces as many bytes as it writes, so the header keeps its size as long as the text
        // ends within it. No NUL is added, which lets a test fill an area to its last byte.
        bytes.replace(offset, b.size(), b);
        return *this;
    }
    RawHeader& float32(int offset, float f)
    {
        // Copies the four bytes as they lie in memory, since the offset need not suit a float's
        // alignment.
        std::memcpy(bytes.data() + offset, &f, 4);
        return *this;
    }
};

// The header holds its text in GB18030, where a common Chinese character takes two bytes: "3号桩" is
// five bytes long.
QByteArray gb(const QString& s)
{
    return QTextCodec::codecForName("GB18030")->fromUnicode(s);
}

// The field beside a label of a tab page.
QWidget* fieldOf(QWidget* page, const QString& label)
{
    // The label text must match exactly, colon included. The field is the label's buddy, so a
    // label without one gives null just as a missing label does.
    for (QLabel* l : page->findChildren<QLabel*>())
        if (l->text() == label)
            return l->buddy();
    return nullptr;
}

// Gives the text a user would see. A combo box without a current item shows an empty string, while
// a null or unexpected widget gives a marker that cannot be mistaken for an empty field.
QString shown(QWidget* field)
{
    if (auto* e = qobject_cast<QLineEdit*>(field))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(field))
        return c->currentText();
    return QStringLiteral("<no field>");
}

} // namespace

class tst_ShowVynInfoWidget : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Each row: the tab, the label, the bytes put at the field's offset, what the field shows.
    void tabFieldsFromTheirOffsets_data()
    {
        // The values streamed into each row must follow the order and types of these columns.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QString>("expected");
        auto row
            = [](const char* name, int tab, const char* label, const RawHeader& h, const QString& expected) {
                  QTest::newRow(name) << tab << QString::fromUtf8(label) << h.bytes << expected;
              };
        // A field filled to the last byte of its area, with no NUL: the neighbour must not leak in.
        row("project name", 0,
            "工程名称:", RawHeader().text(24, gb(QStringLiteral("滨江大道桥梁桩基检测"))).text(74, "P9"),
            QStringLiteral("滨江大道桥梁桩基检测"));
        // The area is bytes 24 to 73 and the pile number starts at 74, so a reader going one byte
        // too far would show a "P" at the end.
        row("project name, whole area", 0,
            "工程名称:", RawHeader().text(24, QByteArray(50, 'n')).text(74, "P9"),
            QString(50, QLatin1Char('n')));
        row("test date", 0, "检测日期:", RawHeader().text(124, "2026-12-28"), QStringLiteral("2026-12-28"));
        // Bytes 124 to 155, followed by the shape index at 156; its low byte 1 would turn up as an
        // extra character.
        row("test date, whole area", 0, "检测日期:", RawHeader().text(124, QByteArray(32, '7')).int16(156, 1),
            QString(32, QLatin1Char('7')));
        row("pile number", 1, "桩号:", RawHeader().text(74, gb(QStringLiteral("3号桩"))),
            QStringLiteral("3号桩"));
        // 74 + 38 = 112, where the velocity starts. The value 0x4141 is two letters "A", which
        // would be visible if they leaked into the number.
        row("pile number, whole area", 1,
            "桩号:", RawHeader().text(74, QByteArray(38, 'p')).int16(112, 0x4141),
            QString(38, QLatin1Char('p')));
        // The combo fields hold an index counted from zero, so 1 picks the second shape.
        row("pile shape", 1, "桩形状:", RawHeader().int16(156, 1), QStringLiteral("方形"));
        row("diameter", 1, "桩径(mm):", RawHeader().int16(158, 800), QStringLiteral("800"));
        row("length", 1, "桩长(m):", RawHeader().int16(160, 12), QStringLiteral("12"));
        row("concrete grade", 1, "砼等级:", RawHeader().int16(122, 5), QStringLiteral("C40-C80"));
        row("velocity", 1, "波速(m/s):", RawHeader().int16(112, 3800), QStringLiteral("3800"));
        row("samples", 1, "采样点数:", RawHeader().int16(296, 1024), QStringLiteral("1024"));
        row("interval", 1, "采样间隔(us):", RawHeader().int16(298, 20), QStringLiteral("20"));
        row("trigger, negative", 1, "触发电平:", RawHeader().int16(304, -3), QStringLiteral("-3"));
        row("point source", 1, "点源距(mm):", RawHeader().int16(164, 200), QStringLiteral("200"));
        row("sensor type", 1, "传感器类型:", RawHeader().int16(318, 1), QStringLiteral("加速度计"));
        // Shown with one decimal and rounded, not cut: 98.76 gives 98.8.
        row("sensitivity, one decimal", 1, "灵敏度(mV/g):", RawHeader().float32(320, 98.76f),
            QStringLiteral("98.8"));
        // Also an index from zero, so the stored 3 is class Ⅳ.
        row("pile class", 1, "桩类别:", RawHeader().int16(166, 3), QStringLiteral("Ⅳ"));
        row("result", 1, "结果描述:", RawHeader().text(168, gb(QStringLiteral("桩身6.5m处明显缺陷"))),
            QStringLiteral("桩身6.5m处明显缺陷"));
        // 168 + 64 = 232, where the remarks start with "REM" as the text that must stay out.
        row("result, whole area", 1, "结果描述:", RawHeader().text(168, QByteArray(64, 'r')).text(232, "REM"),
            QString(64, QLatin1Char('r')));
        row("remarks", 1, "备注:", RawHeader().text(232, gb(QStringLiteral("钻孔灌注桩"))),
            QStringLiteral("钻孔灌注桩"));
        // 232 + 64 = 296, the sample count, whose bytes here would read as "BB".
        row("remarks, whole area", 1, "备注:", RawHeader().text(232, QByteArray(64, 'm')).int16(296, 0x4242),
            QString(64, QLatin1Char('m')));
        row("low pass", 2, "低通(Hz):", RawHeader().int16(308, 2000), QStringLiteral("2000"));
        row("high pass", 2, "高通(Hz):", RawHeader().int16(310, 10), QStringLiteral("10"));
        row("exp amplification", 2, "指数放大:", RawHeader().int16(312, 3), QStringLiteral("3"));
        row("amplification position", 2, "放大位置:", RawHeader().int16(314, 300), QStringLiteral("300"));
        // Both bytes are ff, which is -1 as a signed 16-bit number and would be 65535 if read as
        // unsigned.
        row("int16 is signed", 1, "桩径(mm):", RawHeader().int16(158, 0xffff), QStringLiteral("-1"));
        // The rows with no source in the file stay empty.
        for (const auto& empty :
            {std::pair<int, const char*>{0, "施工单位:"}, {0, "检测单位:"}, {0, "检测人员:"},
                {0, "施工日期:"}, {2, "桩头位置:"}, {2, "应用范围:"}, {2, "频率上限(Hz):"}, {2, "主频(Hz):"}})
            row(empty.second, empty.first, empty.second, RawHeader().text(0, QByteArray(1024, '\x31')),
                QString());
    }
    void tabFieldsFromTheirOffsets()
    {
        QFETCH(int, tab);
        QFETCH(QString, label);
        QFETCH(QByteArray, header);
        QFETCH(QString, expected);
        // A new widget for each row, so nothing shown can come from the row before.
        VynProjectInfoWidget w;
        w.setHeader(VynHeader(header));
        // The search stays within one tab page, so a field placed on the wrong tab is not found
        // and the test fails.
        QWidget* field = fieldOf(w.tabWidget()->widget(tab), label);
        QVERIFY2(field, qPrintable(label));
        QCOMPARE(shown(field), expected);
    }

    void tabsInOrder()
    {
        VynProjectInfoWidget w;
        QCOMPARE(w.tabWidget()->count(), 3);
        QCOMPARE(w.tabWidget()->tabText(0), QStringLiteral("工程信息"));
        QCOMPARE(w.tabWidget()->tabText(1), QStringLiteral("桩信息"));
        QCOMPARE(w.tabWidget()->tabText(2), QStringLiteral("波形信息"));
    }

    // An index outside a combo box's items leaves it without a current item; clear() empties all.
    void comboIndexOutOfRangeLeavesNoCurrentItem_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("label");
        // The number of items the combo box must have; the valid indexes are 0 to count - 1.
        QTest::addColumn<int>("count");
        QTest::newRow("shape") << 156 << "桩形状:" << 2;
        QTest::newRow("grade") << 122 << "砼等级:" << 6;
        QTest::newRow("sensor") << 318 << "传感器类型:" << 2;
        QTest::newRow("class") << 166 << "桩类别:" << 4;
    }
    void comboIndexOutOfRangeLeavesNoCurrentItem()
    {
        QFETCH(int, offset);
        QFETCH(QString, label);
        QFETCH(int, count);
        VynProjectInfoWidget w;
        auto* combo = qobject_cast<QComboBox*>(fieldOf(w.pilePage(), label));
        QVERIFY(combo);
        QCOMPARE(combo->count(), count);
        QCOMPARE(combo->currentIndex(), -1); // nothing before a header
        // The same widget takes each header in turn without a clear() between, so an invalid index
        // must also drop the valid one before it. For two items the values 1, 2, -1, 0, 32767 must
        // give 1, -1, -1, 0, -1.
        for (int index : {count - 1, count, -1, 0, 32767}) {
            w.setHeader(VynHeader(RawHeader().int16(offset, index).bytes));
            QCOMPARE(combo->currentIndex(), index >= 0 && index < count ? index : -1);
        }
        // Selects an item first, so that clear() has something to undo.
        w.setHeader(VynHeader(RawHeader().int16(offset, 1).bytes));
        w.clear();
        QCOMPARE(combo->currentIndex(), -1);
    }

    // Nothing saves the tabs, so nothing in them takes a change.
    void fieldsAreReadOnly()
    {
        VynProjectInfoWidget w;
        // Shape 0 is the first of two items, which leaves the Down key below somewhere to go if
        // the box accepted it.
        w.setHeader(VynHeader(RawHeader().int16(156, 0).int16(158, 800).bytes));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // findChildren() searches the whole widget tree, so the fields on the hidden tabs are
        // covered too.
        for (QLineEdit* e : w.findChildren<QLineEdit*>())
            QVERIFY2(e->isReadOnly(), qPrintable(e->objectName()));
        // The pile page must be in front before its fields can take clicks and focus.
        w.tabWidget()->setCurrentIndex(1);
        auto* shape = qobject_cast<QComboBox*>(fieldOf(w.pilePage(), QStringLiteral("桩形状:")));
        // Tries both ways to change the box, the popup by mouse and the next item by key; the
        // index must stay and no popup may open.
        QTest::mouseClick(shape, Qt::LeftButton);
        QTest::keyClick(shape, Qt::Key_Down);
        QCOMPARE(shape->currentIndex(), 0);
        QVERIFY(!shape->view()->isVisible());
        auto* diameter = qobject_cast<QLineEdit*>(fieldOf(w.pilePage(), QStringLiteral("桩径(mm):")));
        diameter->setFocus();
        QTest::keyClicks(diameter, "9");
        QCOMPARE(diameter->text(), QStringLiteral("800"));
    }

    void fileListSelectsAndEmits()
    {
        ShowVynInfoWidget w;
        w.resize(300, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QListWidget* list = w.fileListWidget()->listWidget();
        QCOMPARE(list->objectName(), QStringLiteral("fileListWidget"));
        w.setFileList({"P01.vyn", "P02.vyn", "P03.vyn"});
        w.setFileList({"P01.vyn", "P02.vyn", "P03.vyn"}); // cleared first
        QCOMPARE(list->count(), 3);
        // Selecting by name must move the current row as well as the highlight.
        w.selectFile(QStringLiteral("P02.vyn"));
        QCOMPARE(list->currentRow(), 1);
        QVERIFY(list->item(1)->isSelected());
        // Differs from a listed name in case alone. With no match the earlier selection of P02 is
        // cleared, not kept.
        w.selectFile(QStringLiteral("p02.vyn")); // names match exactly
        QVERIFY(list->selectedItems().isEmpty());

        // Created after the selectFile() calls, so the count of one below belongs to the mouse
        // press.
        QSignalSpy pressed(&w, &ShowVynInfoWidget::sigItemPressed);
        const QRect r = list->visualItemRect(list->item(2));
        // Item rectangles are in viewport coordinates, so the press goes to the viewport. No
        // release follows: the signal must come on the press itself.
        QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(pressed.first().first().toString(), QStringLiteral("P03.vyn"));
        QCOMPARE(w.fileListWidget()->pressedFileName(), QStringLiteral("P03.vyn"));
        QVERIFY(w.fileListWidget()->projectNameEdit()->isReadOnly());
    }

    // At the height a 1280x720 window leaves it, the list and the tabs share the panel equally
    // (the pile page's fifteen rows scroll), and the handle moves both ways.
    void listAndTabsShareTheHeightAndTheHandleMoves()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* w = new ShowVynInfoWidget;
        layout->addWidget(w);
        // The panel sits in a window without margins, so the two parts share these 560 pixels less
        // the handle.
        window.resize(320, 560);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        w->projectInfoWidget()->tabWidget()->setCurrentIndex(1);
        MiniSplitter* s = w->splitter();
        // The sizes stay at zero until the splitter has been laid out, and comparing two zeros
        // would prove nothing.
        QTRY_VERIFY(s->sizes().at(0) > 0);
        const QList<int> before = s->sizes();
        // Two pixels of difference are accepted, since an odd height cannot be halved exactly.
        QVERIFY2(std::abs(before.at(0) - before.at(1)) <= 2,
            qPrintable(QStringLiteral("%1 %2").arg(before.at(0)).arg(before.at(1))));

        QWindow* win = window.windowHandle();
        // First 80 down, then 160 up, which ends 80 above the start, so the handle is tried on
        // both sides of the middle.
        for (int dy : {80, -160}) {
            QSplitterHandle* handle = s->handle(1);
            // Worked out again in each round, because the drag before has moved the handle.
            const QPoint grab = handle->mapTo(&window, handle->rect().center());
            const int was = s->sizes().at(0);
            QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, grab);
            QTest::mouseMove(win, grab + QPoint(0, dy));
            QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, grab + QPoint(0, dy));
            const int moved = s->sizes().at(0) - was;
            // The signed difference is compared, so a move the wrong way fails: for -160 the list
            // must change by -163 to -157.
            QVERIFY2(std::abs(moved - dy) <= 3, qPrintable(QString::number(moved)));
        }
    }

    void splitterHoldsListAboveTabs()
    {
        ShowVynInfoWidget w;
        MiniSplitter* s = w.splitter();
        QCOMPARE(s->orientation(), Qt::Vertical);
        QCOMPARE(s->handleWidth(), 1);
        // Neither part can be dragged shut; a drag stops at its minimum size.
        QVERIFY(!s->childrenCollapsible());
        // In a vertical splitter index 0 is the upper widget, so this order puts the file list on
        // top.
        QCOMPARE(s->widget(0), static_cast<QWidget*>(w.fileListWidget()));
        QCOMPARE(s->widget(1), static_cast<QWidget*>(w.projectInfoWidget()));
    }
};

// main() creates a QApplication here, as the panel is made of widgets.
QTEST_MAIN(tst_ShowVynInfoWidget)
#include "tst_ShowVynInfoWidget.moc"
