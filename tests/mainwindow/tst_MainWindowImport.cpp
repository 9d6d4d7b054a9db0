// SPDX-License-Identifier: GPL-3.0-or-later
// The project panel's "导入Excel" in the window: the changes shown before anything is written,
// applied on "是", nothing on "否", another layout refused with a message.
#include "ManageFixture.h"

#include "project/ui/ShowZelInfoWidget.h"
#include "project/ui/ZelProjectInfoWidget.h"
#include "report/ExcelResultTable.h"
#include "report/ReportModelLoader.h"
#include "report/XlsxReader.h"
#include "report/ZelExcelOperation.h"

#include <QtTest>

using namespace excelresult;

// Drives the project panel's Excel import through the window and checks both what the user is told
// and what the project file holds afterwards. Each test opens the site in a window, writes a
// workbook beside it and emits the panel's import signal with its path. Scripted answers stand in
// for the question box and a collector gathers the messages. Results are read back through
// m_project, so they show what was saved and not what the window displays.
class TestMainWindowImport : public QObject, private ManageSite {
    Q_OBJECT

    // The export of every model, with M01's diameter 32 and a row for a test point without model.
    QString editedWorkbook()
    {
        ReportData data;
        QStringList names;
        // Two passes: this one starts from an empty name list and takes the names out through the
        // last argument, and the next loads the records for those names.
        ReportModelLoader::loadFile(m_project, {}, false, data, nullptr, &names);
        ReportModelLoader::loadFile(m_project, names, false, data);
        QVector<ExcelEngineNew::Row> rows;
        for (int i = 0; i < data.count(); ++i)
            rows << resultRow(data.records[i], i);
        // Relies on the first record being M01, whose diameter starts at 28; the question is later
        // expected to read 28 → 32.
        rows[0][ColDiameter] = 32.0;
        ExcelEngineNew::Row stray(ColumnCount);
        stray[ColTestNo] = QStringLiteral("M02");
        rows << stray;
        ExcelEngineNew book;
        book.setFileName(m_dir->filePath(QStringLiteral("edited.xlsx")));
        book.openExcel();
        book.writeSheetHeader(columnTitles());
        book.writeRows(rows);
        // An empty path means the save failed, so callers check for it before importing.
        return book.saveExcel() ? book.fileName() : QString();
    }

    quint32 diameterOf(const QString& name)
    {
        ProjectFile::ModelBlock m;
        readProject(m_project).readModel(name, m);
        return m.record.nDesignDiameter;
    }

private slots:
    // Qt Test runs this before each test function, so the diameter saved by one test does not
    // reach the next.
    void init() { QVERIFY(createSite()); }

    void changesAreShownThenApplied()
    {
        auto w = openSite();
        QVERIFY(w);
        const QString book = editedWorkbook();
        QVERIFY(!book.isEmpty());
        ZelProjectInfoWidget* panel = w->showZelInfoWidget()->projectInfoWidget();
        CaughtMessages messages;
        {
            QuestionAnswers no({false});
            emit panel->sigImportExcel(book);
            QCOMPARE(no.asked.size(), 1);
            QVERIFY(no.asked.first().contains(QStringLiteral("M01：设计直径(mm) “28” → “32”")));
            QVERIFY(no.asked.first().contains(QStringLiteral("M02")));
        }
        QCOMPARE(diameterOf(QStringLiteral("M01")), 28u);
        QVERIFY(messages.texts.isEmpty());
        {
            QuestionAnswers yes({true});
            emit panel->sigImportExcel(book);
        }
        QCOMPARE(diameterOf(QStringLiteral("M01")), 32u);
        QCOMPARE(messages.texts.size(), 1);
        // Only M01's one changed cell is counted; the M02 row adds nothing to the totals and is
        // named separately.
        QVERIFY2(messages.texts.first().contains(QStringLiteral("已导入1个模型的1项更改")),
            qPrintable(messages.texts.first()));
        QVERIFY(messages.texts.first().contains(QStringLiteral("M02")));
    }

    void anotherLayoutIsRefused()
    {
        auto w = openSite();
        QVERIFY(w);
        ExcelEngineNew other;
        other.setFileName(m_dir->filePath(QStringLiteral("other.xlsx")));
        other.openExcel();
        other.writeSheetHeader({QStringLiteral("编号")});
        other.writeRows({{QStringLiteral("M01")}});
        QVERIFY(other.saveExcel());
        const QByteArray before = testfiles::readFile(m_project);
        CaughtMessages messages;
        // Ready to agree, so a question wrongly asked would let the import go on and show up in
        // the byte comparison too.
        QuestionAnswers answers({true});
        emit w->showZelInfoWidget()->projectInfoWidget()->sigImportExcel(other.fileName());
        emit w->showZelInfoWidget()->projectInfoWidget()->sigImportExcel(
            m_dir->filePath(QStringLiteral("none.xlsx")));
        QVERIFY(answers.asked.isEmpty());
        // Kinds follow the order of the two emits; a mismatch returns here, before texts is
        // indexed.
        QCOMPARE(messages.kinds, QVector<UserMessage::Kind>({UserMessage::Warning, UserMessage::Critical}));
        QVERIFY(messages.texts[0].contains(QStringLiteral("格式")));
        QVERIFY(messages.texts[1].contains(QStringLiteral("未做任何更改")));
        QCOMPARE(testfiles::readFile(m_project), before);
    }
};

QTEST_MAIN(TestMainWindowImport)
#include "tst_MainWindowImport.moc"
