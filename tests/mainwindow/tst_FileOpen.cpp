// SPDX-License-Identifier: GPL-3.0-or-later
// File > Open: the dialog, the dispatch on the suffix, the project found for or made from a data
// file, and the project read into the panel and the title.
#include "JourneyFixture.h"

#include "datafiles/ProjectFile.h"
#include "samplegen/SampleProject.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStackedWidget>
#include <QtTest>

namespace {

// The bare title, expected while no project is open. With a project it is followed by two spaces,
// a star and the project's full path.
const QString kTitle = QStringLiteral("Halvix 声波反射信号分析处理软件");

// Reads the texts in row order, so a comparison with a list of names checks the order of the rows
// as well as their content.
QStringList items(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// QFile::copy refuses to overwrite, so an existing target goes first. The result of remove is
// ignored because a missing target is the normal case; the return value tells whether the copy
// worked.
bool copyFile(const QString& from, const QString& to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

} // namespace

class TestFileOpen : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before every test function and every data row, so a folder or project kind
    // kept by one test is not seen by the next.
    void init() { resetSettings(); }

    void filterText()
    {
        // Kept apart so that the count of 16 can be read. The spaces are part of the expected text
        // and stand in front of the third and fourth project entries.
        const QString spaces(16, QLatin1Char(' '));
        QCOMPARE(MainWindow::openFileFilter(),
            QStringLiteral(
                "锚杆工程文件(*.abp);;锚杆数据文件(*.abd);;锚索工程文件(*.acp);;锚索数据文件(*.acd);;")
                + spaces + QStringLiteral("立柱工程文件(*.agp);;立柱数据文件(*.agd);;") + spaces
                + QStringLiteral("低应变工程文件(*.vyp);;低应变数据文件(*.vyn)"));
    }

    void projectFillsPanelAndTitle()
    {
        QTemporaryDir dir;
        const QString project = writeSite(dir);
        TestWindow w;
        w.answer = project;
        w.actionFileOpen->trigger();

        QCOMPARE(w.asked, 1);
        QCOMPARE(w.projectFile(), project);
        QCOMPARE(w.windowTitle(), kTitle + QStringLiteral("  ★") + project);
        QCOMPARE(
            w.findChild<QLineEdit*>(QStringLiteral("edtProjectName"))->text(), QStringLiteral("anchor-bolt"));
        QCOMPARE(items(w.fileList()), QStringList({"M01", "M02", "M03", "M04", "M05", "M06", "M07", "M08"}));
        // Half of the eight test points have a model, so this list is shorter than the file list
        // above.
        QCOMPARE(items(w.modelList()), QStringList({"M01", "M03", "M04", "M06"}));
        QCOMPARE(w.testedNum(), 8);
        QCOMPARE(w.viewState(), 0);
        QCOMPARE(w.projectKind(), 0);
        // The folder is remembered, not the project file itself.
        QCOMPARE(SettingsStore::instance()->strLastFilePath, QFileInfo(project).absolutePath());
        const ProjectInfoBlock block = samplegen::SampleSite::anchorBoltExample().block;
        // Compared as raw bytes over the full 1024, so a shift or change in any field of the block
        // shows, including fields that have no widget checked here.
        QCOMPARE(QByteArray(SettingsStore::instance()->projectBlock, 1024),
            QByteArray(reinterpret_cast<const char*>(&block), 1024));
        // File commands on, data commands off.
        QVERIFY(w.actionFileSave->isEnabled());
        QVERIFY(w.actionEditExpand->isEnabled());
        // No test point has been picked yet (view state 0), so there is no wave for these commands
        // to work on.
        QVERIFY(!w.actionEditSignalReverse->isEnabled());
        QVERIFY(!w.actionAnalysisFFT->isEnabled());
        QVERIFY(!w.actionModelHead->isEnabled());
        QVERIFY(!w.actionModelTube->isVisible());
        QCOMPARE(w.stackedWidget()->currentIndex(), 0);
    }

    // The project opens all the same; the user learns that the last folder was not kept.
    void settingsThatCannotBeSavedAreSaid()
    {
        QTemporaryDir dir;
        const QString project = writeSite(dir);
        // The path may already hold an INI file, and mkpath cannot make a folder where a file
        // stands, so the settings folder is emptied away first.
        QDir(SettingsStore::settingsDir()).removeRecursively();
        QVERIFY(QDir().mkpath(SettingsStore::iniFilePath())); // a folder where the INI file goes
        {
            // The inner block ends the window and the message catcher before the store is replaced
            // below.
            TestWindow w;
            CaughtMessages messages;
            // Returns true although a warning is shown: failing to save the settings does not
            // count as failing to open.
            QVERIFY(w.openFile(project));
            QCOMPARE(w.projectFile(), project);
            QCOMPARE(messages.texts.size(), 1);
            QCOMPARE(messages.kinds.first(), UserMessage::Warning);
            QVERIFY(messages.texts.first().contains(QStringLiteral("设置未能保存")));
        }
        // The store keeps its failed INI object: the next tests get a fresh one.
        QDir(SettingsStore::iniFilePath()).removeRecursively();
        SettingsStore::resetForTesting();
        resetSettings();
    }

    void cancelledDialogChangesNothing()
    {
        QTemporaryDir dir;
        const QString project = writeSite(dir);
        TestWindow w;
        QVERIFY(w.openFile(project));
        const QString title = w.windowTitle();
        // An empty answer is what a cancelled file dialog gives.
        w.answer.clear();
        w.actionFileOpen->trigger();
        // One, not two: the first project came in through openFile, which does not ask.
        QCOMPARE(w.asked, 1);
        QCOMPARE(w.projectFile(), project);
        QCOMPARE(w.windowTitle(), title);
        QCOMPARE(w.fileList()->count(), 8);
        QVERIFY(w.actionFileSave->isEnabled());
    }

    void kindFromSuffix_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("tube");
        // Upper, lower and mixed case are spread over the rows, so they also check that the suffix
        // is matched without regard to case.
        QTest::newRow("X.ABP") << "X.ABP" << 0 << false;
        QTest::newRow("x.acp") << "x.acp" << 1 << true;
        QTest::newRow("x.Agp") << "x.Agp" << 2 << false;
    }
    void kindFromSuffix()
    {
        QFETCH(QString, file);
        QFETCH(int, kind);
        QFETCH(bool, tube);
        QTemporaryDir dir;
        const QString site = writeSite(dir);
        const QString path = QFileInfo(site).absolutePath() + QLatin1Char('/') + file;
        // All rows open the same bytes under another name, so a difference in kind can come from
        // the suffix alone.
        QVERIFY(copyFile(site, path));
        TestWindow w;
        QVERIFY(w.openFile(path));
        QCOMPARE(w.projectKind(), kind);
        QCOMPARE(SettingsStore::instance()->nProjectType, kind);
        QCOMPARE(w.actionModelTube->isVisible(), tube);
        QCOMPARE(w.fileList()->count(), 8); // the header is read whatever the suffix
    }

    void dataFileOpensProjectOfItsDirectory()
    {
        QTemporaryDir dir;
        const QString project = writeSite(dir);
        TestWindow w;
        QVERIFY(w.openFile(QFileInfo(project).absolutePath() + QStringLiteral("/M02.abd")));
        QCOMPARE(w.projectFile(), project);
        QCOMPARE(w.fileList()->count(), 8);
        QCOMPARE(w.windowTitle(), kTitle + QStringLiteral("  ★") + project);
    }

    void cableDataFileOpensItsProjectWithKindOne()
    {
        QTemporaryDir dir;
        const QString project = writeSite(dir, samplegen::SampleSite::anchorCableExample());
        const QString folder = QFileInfo(project).absolutePath();
        QCOMPARE(QFileInfo(project).suffix(), QStringLiteral("acp"));
        TestWindow w;
        const QStringList data = QDir(folder).entryList({"*.acd"}, QDir::Files, QDir::Name);
        // Guards first() below, which must not be called on an empty list; a failed QVERIFY leaves
        // the test function.
        QVERIFY(!data.isEmpty());
        QVERIFY(w.openFile(folder + QLatin1Char('/') + data.first()));
        QCOMPARE(w.projectFile(), project);
        QCOMPARE(w.projectKind(), 1);
        QVERIFY(w.actionModelTube->isVisible());
        // Picking a test point now reads its .acd file.
        w.fileList()->setCurrentRow(1);
        QCOMPARE(QFileInfo(w.dataFile()).suffix(), QStringLiteral("acd"));
        QCOMPARE(w.viewState(), 1);
        QCOMPARE(w.dataFileContents().waveCount(), 6);
    }

    void dataFileOpensProjectBesideItsDirectory()
    {
        // site/site.abp with the data in site/data/site/: the project named like the data folder
        // beside it.
        QTemporaryDir dir;
        samplegen::SampleProject p;
        p.testPoints = QStringList({"A1", "A2"});
        QVERIFY(p.write(dir.filePath("site.abp")));
        samplegen::SampleDataFile f;
        // No folder is made beforehand, so write has to create site/ itself for this to pass.
        QVERIFY(f.write(dir.filePath("site/A1.abd")));
        TestWindow w;
        QVERIFY(w.openFile(dir.filePath("site/A1.abd")));
        QCOMPARE(w.projectFile(), dir.filePath("site.abp"));
        // A2 has no data file on disk but is still listed: the names come from the project, not
        // from a scan of the folder.
        QCOMPARE(items(w.fileList()), QStringList({"A1", "A2"}));
    }

    void dataFileWithoutProjectMakesOne()
    {
        QTemporaryDir dir;
        samplegen::SampleDataFile f;
        f.dataTag = "AACD";
        // The name with two dots checks where the suffix is cut: x.y.acd gives the test point "x",
        // not "x.y".
        for (const char* name : {"c.acd", "a.acd", "x.y.acd"})
            QVERIFY(f.write(dir.filePath(QStringLiteral("pit/") + QLatin1String(name))));
        // A data file of another kind in the same folder, which must stay out of the list made
        // from the .acd files.
        QVERIFY(f.write(dir.filePath("pit/other.abd")));
        TestWindow w;
        QVERIFY(w.openFile(dir.filePath("pit/a.acd")));
        // The new project takes its name from the folder and its suffix from the data file:
        // pit/a.acd gives pit/pit.acp.
        QCOMPARE(w.projectFile(), dir.filePath("pit/pit.acp"));
        QVERIFY(QFileInfo::exists(dir.filePath("pit/pit.acp")));
        QCOMPARE(w.projectKind(), 1);
        QVERIFY(w.actionModelTube->isVisible());
        QStringList names = items(w.fileList());
        // Sorted here so that the test does not depend on the order in which the files were
        // collected.
        names.sort();
        QCOMPARE(names, QStringList({"a", "c", "x"}));
        QVERIFY(w.modelList()->count() == 0);
    }

    void unknownSuffixKeepsTheProject()
    {
        QTemporaryDir dir;
        const QString project = writeSite(dir);
        QFile other(dir.filePath("notes.txt"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("x");
        other.close();
        TestWindow w;
        QVERIFY(w.openFile(project));
        // Created after the first open, so the count below covers the refused file alone.
        CaughtMessages messages;
        QVERIFY(!w.openFile(other.fileName()));
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(messages.texts.first().startsWith(QStringLiteral("提示|不支持的文件类型：notes.txt")));
        QCOMPARE(w.projectFile(), project);
        QCOMPARE(w.fileList()->count(), 8);
    }

    void unreadableProjectShowsError()
    {
        QTemporaryDir dir;
        TestWindow w;
        CaughtMessages messages;
        QVERIFY(!w.openFile(dir.filePath("missing.abp")));
        QCOMPARE(messages.texts, QStringList({"错误|打开文件失败，请重试！"}));
        QCOMPARE(messages.kinds.value(0), UserMessage::Critical);
        QCOMPARE(w.windowTitle(), kTitle);
        QVERIFY(!w.actionFileSave->isEnabled());
    }

    void badProjectFileChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("6 bytes of text") << QByteArray("hello\n");
        QTest::newRow("empty") << QByteArray();
        samplegen::SampleProject bad;
        // The rest of the file is written by the generator as usual, so this row is refused for
        // its header and not for being short like the other two.
        bad.header = QByteArray("NOTAPROJ V5.0A   AABP ");
        bad.testPoints = QStringList({"Z1"});
        QTemporaryDir dir;
        QVERIFY(bad.write(dir.filePath("bad.abp")));
        QFile f(dir.filePath("bad.abp"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The bytes are read into the row because the temporary folder is deleted when this
        // function returns, before the test itself runs.
        QTest::newRow("foreign header") << f.readAll();
    }
    void badProjectFileChangesNothing()
    {
        // The reader's message; title, lists, views and paths stay those of the project before,
        // whose model page is still on screen.
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString project = writeSite(dir);
        QFile bad(dir.filePath("bad.abp"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(bytes);
        bad.close();
        TestWindow w;
        QVERIFY(w.openFile(project));
        // Calls the slot by its name, and gives false if the name or the argument type no longer
        // matches. It brings up the model page (view state 2) that must survive the refused file.
        QVERIFY(QMetaObject::invokeMethod(&w, "onSelectedModel", Q_ARG(QString, QStringLiteral("M03"))));
        const QString title = w.windowTitle();
        CaughtMessages messages;
        QVERIFY(!w.openFile(bad.fileName()));
        QCOMPARE(messages.texts.size(), 1);
        QCOMPARE(messages.kinds.first(), UserMessage::Critical);
        QVERIFY(messages.texts.first().contains(QStringLiteral("当前打开的工程未改变")));
        QCOMPARE(w.projectFile(), project);
        QCOMPARE(w.windowTitle(), title);
        QCOMPARE(w.fileList()->count(), 8);
        QCOMPARE(w.testedNum(), 8);
        QCOMPARE(w.currentModel(), QStringLiteral("M03"));
        QCOMPARE(w.viewState(), 2);
    }

    void anotherProjectClearsTheModelPage()
    {
        QTemporaryDir dir;
        const QString project = writeSite(dir);
        // A second folder keeps the two sites and their data files apart.
        QTemporaryDir dir2;
        const QString cable = writeSite(dir2, samplegen::SampleSite::anchorCableExample());
        TestWindow w;
        QVERIFY(w.openFile(project));
        QVERIFY(QMetaObject::invokeMethod(&w, "onSelectedModel", Q_ARG(QString, QStringLiteral("M03"))));
        QVERIFY(w.openFile(cable));
        // A null QString compares equal to an empty one, so this checks for no model name.
        QCOMPARE(w.currentModel(), QString());
        QCOMPARE(w.viewState(), 0);
        QVERIFY(w.dataFile().isEmpty());
        QVERIFY(!w.actionModelHead->isEnabled());
    }

    void emptyDataFileWritesNothing()
    {
        // A data file the reader refuses makes no project: its message, and no file appears.
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath("site"));
        QFile data(dir.filePath("site/T1.abd"));
        // Opening for writing and closing at once leaves a file of zero bytes.
        QVERIFY(data.open(QIODevice::WriteOnly));
        data.close();
        TestWindow w;
        CaughtMessages messages;
        QVERIFY(!w.openFile(data.fileName()));
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(messages.texts.first().contains(QStringLiteral("未创建或改变任何工程文件")));
        // Compares the whole file list of the folder, so a project written under an unexpected
        // name would show too.
        QCOMPARE(QDir(dir.filePath("site")).entryList(QDir::Files), QStringList({"T1.abd"}));
        QVERIFY(w.projectFile().isEmpty());
    }

    void modelNamesAreSorted()
    {
        QTemporaryDir dir;
        samplegen::SampleProject p;
        // Deliberately out of order, so that a sorted list can be told from one kept as stored.
        p.testPoints = QStringList({"T10", "B", "T2", "A1"});
        ModelRecord rec{};
        resetModelRecord(rec, 3000);
        std::int32_t values[kWaveBlockValues] = {};
        // Set after the reset, so that the reset cannot overwrite it. The same record and zeroed
        // wave then serve all three models, which differ in name alone.
        rec.nSampleNum = 16;
        for (const char* name : {"T10", "T2", "A1"})
            p.models.append(samplegen::SampleProject::modelFromWave(QLatin1String(name), rec, values));
        QVERIFY(p.write(dir.filePath("s.abp")));
        TestWindow w;
        QVERIFY(w.openFile(dir.filePath("s.abp")));
        QCOMPARE(items(w.fileList()), QStringList({"T10", "B", "T2", "A1"}));
        // Sorted as text, not by number: "T10" comes before "T2" because '1' is less than '2'. The
        // test points above keep the order of the project, and B is absent here because it has no
        // model.
        QCOMPARE(items(w.modelList()), QStringList({"A1", "T10", "T2"}));
    }

    void lowStrainDataFileWritesItsProject()
    {
        QTemporaryDir dir;
        QByteArray data(2000, '\0');
        // Gives the bytes 1 to 251 over and over (i = 250 gives 251, i = 251 gives 1), so no byte
        // is zero. Copied data can thus be told from zero padding, and a copy from a wrong offset
        // near the start would not match.
        for (int i = 0; i < data.size(); ++i)
            data[i] = char(i % 251 + 1);
        QFile vyn(dir.filePath("P1.vyn"));
        QVERIFY(vyn.open(QIODevice::WriteOnly));
        vyn.write(data);
        vyn.close();
        TestWindow w;
        QVERIFY(w.openFile(vyn.fileName()));
        QFile vyp(dir.filePath("P1.vyp"));
        QVERIFY(vyp.open(QIODevice::ReadOnly));
        // The project is the first 74 bytes of the data, here 1 to 74, filled with zeros to 74 +
        // 950 = 1024 bytes.
        QCOMPARE(vyp.readAll(), data.left(74) + QByteArray(950, '\0'));
        QCOMPARE(w.projectFile(), vyp.fileName());
        // Low-strain files are shown on page 1 of the stack; the anchor bolt project above stays
        // on page 0.
        QCOMPARE(w.stackedWidget()->currentIndex(), 1);
        QCOMPARE(SettingsStore::instance()->strLastFilePath, dir.path());
    }
};

// Supplies main() with an application object. The moc file is included after it because a class
// with Q_OBJECT defined in a .cpp file needs its generated code in the same unit.
QTEST_MAIN(TestFileOpen)
#include "tst_FileOpen.moc"
