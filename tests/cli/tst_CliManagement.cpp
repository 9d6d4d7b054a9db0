// SPDX-License-Identifier: GPL-3.0-or-later
// halvix-cli testpoint and model, driven as a user would.
#include "CliRunner.h"
#include "ManagementFixture.h"
#include "datafiles/TestDataFile.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace fixture;

// Runs halvix-cli's testpoint and model commands on a small site, a project file with its data
// files, and checks the JSON answer and the bytes left on disk. Most tests call makeSite first,
// which replaces the previous site, then run commands and read the project back with contents().
// The refusing tests compare a picture of the whole temporary folder before and after, since a
// refused command may not change anything. The last ones place an .intent record beside the
// project to check how an unfinished operation is treated when the project is opened.
class tst_CliManagement : public QObject {
    Q_OBJECT

private:
    // Owns the folder of the current site; replacing it removes the previous folder from disk.
    QScopedPointer<QTemporaryDir> m_tmp;
    // Both paths lie inside m_tmp and are set by makeSite, so they are valid only after it has run
    // and go stale when it runs again.
    QString m_project, m_data;

    void makeSite(const QStringList& names, const QVector<Model>& models = {})
    {
        m_tmp.reset(new QTemporaryDir);
        m_project = m_tmp->filePath("site/site.abp");
        m_data = m_tmp->filePath("site");
        QVERIFY(QDir().mkpath(m_data));
        QVERIFY(QDir().mkpath(m_tmp->filePath("outside")));
        // This file is what the name ../outside/victim would reach from the site folder once .abd
        // is appended. Because it really exists, a command that followed such a name would change
        // it, and the snapshot would show that.
        QVERIFY(writeFile(m_tmp->filePath("outside/victim.abd"), "victim"));
        QVERIFY(writeFile(m_project, projectBytes(names, models)));
        for (const QString& n : names)
            QVERIFY(writeFile(m_data + "/" + n + ".abd", dataFileBytes(n, false)));
    }
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> files;
        // Hidden entries and folders are included, so a leftover record file or an empty new
        // backup folder counts as a change. Links are listed but not followed.
        QDirIterator it(m_tmp->path(), QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            files.insert(f, readFile(f));
        }
        return files;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // An unset variable gives an empty path, which is not executable, so this covers both a
        // missing setting and a wrong one.
        QVERIFY(QFileInfo(qEnvironmentVariable("HALVIX_CLI")).isExecutable());
    }

    void addRenameDelete()
    {
        makeSite({"a"}, {makeModel("a", 64, 1)});
        QVERIFY(writeFile(m_tmp->filePath("T-9.x.agd"), dataFileBytes("T-9", true)));
        CliRun r = runCli({"testpoint", "add", m_project, m_tmp->filePath("T-9.x.agd")});
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        // The name ends at the first dot, so T-9.x.agd becomes T-9, and the file is stored as
        // T-9.abd whatever suffix it came with.
        QCOMPARE(r.json().value("added").toArray(), QJsonArray{"T-9"});
        QCOMPARE(r.json().value("nTestedNum").toInt(), 2);
        QVERIFY(QFile::exists(m_data + "/T-9.abd"));

        r = runCli(
            {"testpoint", "rename", m_project, "A", "b2"}); // the table ignores case, the file name not
        // The entry a matches A, but there is no file A.abd to rename. The command must fail as a
        // whole and leave the entry as it was.
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.errText().startsWith("halvix-cli: ") && r.errText().contains("更改失败!"));
        QCOMPARE(fromGb18030(contents(m_project).entries[0].szName, 35), QStringLiteral("a"));

        r = runCli({"testpoint", "rename", m_project, "a", "b2"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        QVERIFY(r.json().value("modelUpdated").toBool());
        QVERIFY(r.json().value("fileRenamed").toBool());
        // The test number takes 10 bytes from offset 72 of the data file. The unused rest must be
        // zeros, and so all ten are compared.
        QCOMPARE(readFile(m_data + "/b2.abd").mid(72, 10), QByteArray("b2\0\0\0\0\0\0\0\0", 10));
        // One rename has to reach four places: the table entry, the file's name, the number in its
        // header and the model's record.
        QCOMPARE(QByteArray(contents(m_project).models.value("b2").record.szTestNo), QByteArray("b2"));

        r = runCli({"testpoint", "delete", m_project, "b2"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        QVERIFY(r.json().value("backedUp").toBool());
        QVERIFY(r.json().value("modelRemoved").toBool());
        QCOMPARE(r.json().value("nTestedNum").toInt(), 1);
        // Deleting a test point moves its data file into the Bak folder, so the measurement can
        // still be recovered.
        QVERIFY(QFile::exists(m_data + "/Bak/b2.abd"));
        const Contents c = contents(m_project);
        QVERIFY(c.ok && c.models.isEmpty());
        // kModels is where the first model block begins. With no model left, the file must end
        // exactly there.
        QCOMPARE(QFileInfo(m_project).size(), kModels);
    }

    void modelSaveTwiceKeepsOneBlock()
    {
        // The point a is the second entry, so a save that took the first entry regardless of name
        // would be noticed.
        makeSite({"x", "a"});
        // The marks are given as head, free end, bottom and tube, which is not ascending: the 15
        // belongs to the tube. A bottom at 300 is accepted although the wave has only 64 samples.
        const QStringList args{"model", "save", m_project, "a", "--wave", "1", "--marks", "10,20,300,15",
            "--flaw", "30,40,1,2", "--flaw", "50,70,2,1", "--v1", "5000", "--v2", "4000", "--ratio", "0.3",
            "--evaluate"};
        CliRun r = runCli(args);
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        QCOMPARE(r.json().value("saved").toString(), QStringLiteral("a"));
        QCOMPARE(r.json().value("offset").toInt(), int(kModels));
        QVERIFY(r.json().value("appended").toBool());
        QVERIFY(r.json().value("evaluation").toObject().value("computed").toBool());
        r = runCli(args);
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        // The second save must find the first block and overwrite it: same offset, nothing
        // appended, same file size.
        QVERIFY(!r.json().value("appended").toBool());
        QCOMPARE(r.json().value("offset").toInt(), int(kModels));
        // One block takes 680 bytes for the record and 8 for each value. 64 samples and two
        // closing values make 66, so 680 + 528 = 1208 bytes follow kModels.
        QCOMPARE(QFileInfo(m_project).size(), kModels + 680 + 8 * 66);

        const Contents c = contents(m_project);
        QVERIFY(c.ok);
        const Model m = c.models.value("a");
        QCOMPARE(int(m.record.nSampleNum), 64);
        QCOMPARE(int(m.record.nHeadPos), 10);
        QCOMPARE(int(m.record.nFreePos), 20);
        QCOMPARE(int(m.record.nTailPos), 300);
        QCOMPARE(int(m.record.nTubePos), 15);
        QCOMPARE(int(m.record.nFlawNum), 2);
        QCOMPARE(int(m.record.flaws[1].nStart), 50);
        QCOMPARE(int(m.record.nFreeSegV), 5000);
        QCOMPARE(int(m.record.nConcreteSegV), 4000);
        QCOMPARE(double(m.record.dAmpRatio), 0.3);
        // Only the sign is checked: a value above 0 shows that --evaluate wrote its result into
        // the record.
        QVERIFY(float(m.record.fCompactness) > 0.0f);
        // Wave 1's samples as the reader converts them, negative ones too, then 0 and the rate.
        for (int i = 0; i < 64; ++i) {
            // Repeats the formula behind the generated wave 1 and has to change together with it.
            // For i = 0 it gives (11 - 1000) * 16 = -15824, for i = 27 it gives 10 * 16 = 160, so
            // both signs occur.
            const std::int16_t raw = std::int16_t(((i * 37 + 11) % 2000 - 1000) * 16);
            QCOMPARE(m.values[i], TestDataFile::convertSample(raw));
        }
        QCOMPARE(m.values[64], 0);
        QCOMPARE(m.values[65], 500000);
    }

    void modelSaveRefusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("no wave") << QStringList{"model", "save", "%p", "a"} << 2 << "usage";
        // The generated files hold the waves 0 and 1, so 2 is the first index outside.
        QTest::newRow("wave out of range")
            << QStringList{"model", "save", "%p", "a", "--wave", "2"} << 1 << "waves";
        QTest::newRow("hostile name") << QStringList{"model", "save", "%p", "../outside/victim", "--wave",
            "0"} << 1 << "不能用作文件名";
        // ghost is in the project's table, but the test removes its data file before the run.
        QTest::newRow("no data file")
            << QStringList{"model", "save", "%p", "ghost", "--wave", "0"} << 1 << "文件打开失败";
        // At least head, free end and bottom are needed. Two marks are a malformed option, hence
        // exit 2 and not 1.
        QTest::newRow("bad marks") << QStringList{"model", "save", "%p", "a", "--wave", "0", "--marks", "1,2"}
                                   << 2 << "usage";
        // Marks in order, defects between free end and bottom with a length.
        QTest::newRow("bottom before head") << QStringList{"model", "save", "%p", "a", "--wave", "0",
            "--marks", "40,120,0"} << 1 << "头部 ≤ 自由端 ≤ 底端";
        // The free end at 400 lies behind the bottom at 300; the row above breaks the order with a
        // bottom of 0 before a head of 40.
        QTest::newRow("free end past the bottom") << QStringList{"model", "save", "%p", "a", "--wave", "0",
            "--marks", "10,400,300"} << 1 << "头部 ≤ 自由端 ≤ 底端";
        // The defect starts at 5, before the free end at 20. In the next row it starts inside but
        // ends at 310, past the bottom at 300.
        QTest::newRow("defect in the free segment") << QStringList{"model", "save", "%p", "a", "--wave", "0",
            "--marks", "10,20,300", "--flaw", "5,30,0,0"}
                                                    << 1 << "自由端与底端之间";
        QTest::newRow("defect past the bottom") << QStringList{"model", "save", "%p", "a", "--wave", "0",
            "--marks", "10,20,300", "--flaw", "250,310,1,1"}
                                                << 1 << "自由端与底端之间";
        // Start and end are both 50, so the position is allowed and only the missing length is at
        // fault.
        QTest::newRow("defect of no length") << QStringList{"model", "save", "%p", "a", "--wave", "0",
            "--marks", "10,20,300", "--flaw", "50,50,2,0"}
                                             << 1 << "长度为0";
        // An evaluation needs a ratio the class table can grade: 0 < R <= 1.
        QTest::newRow("evaluate without ratio")
            << QStringList{"model", "save", "%p", "a", "--wave", "0", "--evaluate"} << 1 << "--ratio";
        // 0, -0.2 and 1.5 are numbers outside the range and exit 1, while inf is not accepted as a
        // number at all and exits 2.
        for (const char* r : {"0", "-0.2", "1.5", "inf"})
            QTest::newRow(qPrintable(QStringLiteral("evaluate, ratio %1").arg(r)))
                << QStringList{"model", "save", "%p", "a", "--wave", "0", "--ratio", r, "--evaluate"}
                << (QByteArray(r) == "inf" ? 2 : 1) << (QByteArray(r) == "inf" ? "not a number" : "0 < R");
    }
    void modelSaveRefusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, text);
        makeSite({"a", "b", "ghost"});
        QVERIFY(writeFile(m_data + "/b.abd", dataFileBytes("other", false)));
        QVERIFY(QFile::remove(m_data + "/ghost.abd"));
        for (QString& a : args)
            a.replace("%p", m_project);
        // Taken after the site has been prepared, so it shows only what the command does.
        const auto before = snapshot();
        const CliRun r = runCli(args);
        QCOMPARE(r.exitCode, code);
        QVERIFY2(r.errText().contains(text), qPrintable(r.errText()));
        QCOMPARE(snapshot(), before);
    }

    void modelDelete()
    {
        const Model a = makeModel("a", 100, 1), b = makeModel("b", 200, 2), c = makeModel("c", 300, 3);
        // The blocks are stored in the order c, b, a, so the one to be deleted has a neighbour on
        // either side.
        makeSite({"a", "b", "c"}, {c, b, a});
        CliRun r = runCli({"model", "delete", m_project, "b"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        QCOMPARE(r.json().value("deleted").toArray(), QJsonArray{"b"});
        const QJsonArray models = r.json().value("models").toArray();
        QCOMPARE(models.size(), 2);
        // The remaining blocks come back as a and then c, not in their stored order, and start at
        // kModels without a gap.
        QCOMPARE(models[0].toObject().value("name").toString(), QStringLiteral("a"));
        QCOMPARE(models[0].toObject().value("offset").toInt(), int(kModels));
        // The model a has 100 samples and so 102 values: 680 + 816 = 1496 bytes, after which c
        // begins.
        QCOMPARE(models[1].toObject().value("offset").toInt(), int(kModels + 680 + 8 * 102));
        const Contents after = contents(m_project);
        // Moving the blocks must not alter them; records and values are compared with the models
        // the site was built from.
        QVERIFY(sameModel(after.models.value("a"), a) && sameModel(after.models.value("c"), c));
    }

    // Bad input changes nothing and exits 1 with one line on stderr; bad usage exits 2.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("args"); // "%p" stands for the project, "%t" for the temp folder
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("hostile delete")
            << QStringList{"testpoint", "delete", "%p", "../outside/victim"} << 1 << "不能用作文件名";
        QTest::newRow("hostile rename from")
            << QStringList{"testpoint", "rename", "%p", "../outside/victim", "x"} << 1 << "不能用作文件名";
        QTest::newRow("hostile rename to")
            << QStringList{"testpoint", "rename", "%p", "a", "../outside/victim"} << 1 << "不能用作文件名";
        // The site has a point b, and names are compared without regard to case, so B is already
        // taken.
        QTest::newRow("rename onto another")
            << QStringList{"testpoint", "rename", "%p", "a", "B"} << 1 << "已存在";
        QTest::newRow("delete unknown") << QStringList{"testpoint", "delete", "%p", "zz"} << 1 << "没有测点";
        // b is a test point of the site but has no model, which differs from a name the project
        // does not know.
        QTest::newRow("model without model")
            << QStringList{"model", "delete", "%p", "b"} << 1 << "没有保存的模型";
        // a does have a model, but it must survive: one unknown name refuses the whole list.
        QTest::newRow("model unknown")
            << QStringList{"model", "delete", "%p", "a", "zz"} << 1 << "没有保存的模型";
        QTest::newRow("add hidden") << QStringList{"testpoint", "add", "%p", "%t/.hidden.abd"} << 1
                                    << "文件【.hidden.abd】";
        QTest::newRow("missing project")
            << QStringList{"model", "delete", "%t/none.abp", "a"} << 1 << "none.abp";
        // The rows with exit code 2 concern the form of the command line alone; what the project
        // contains plays no part.
        QTest::newRow("no action") << QStringList{"testpoint"} << 2 << "usage";
        QTest::newRow("add without files") << QStringList{"testpoint", "add", "%p"} << 2 << "usage";
        QTest::newRow("model bad action") << QStringList{"model", "copy", "%p"} << 2 << "usage";
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, text);
        makeSite({"a", "b"}, {makeModel("a", 10, 1)});
        QVERIFY(writeFile(m_tmp->filePath(".hidden.abd"), "h"));
        // Replaced at run time because makeSite creates a new folder for every row.
        for (QString& a : args)
            a.replace("%p", m_project).replace("%t", m_tmp->path());
        const auto before = snapshot();
        const CliRun r = runCli(args);
        QCOMPARE(r.exitCode, code);
        QVERIFY2(r.errText().contains(text), qPrintable(r.errText()));
        QCOMPARE(snapshot(), before);
    }

    void addThatDoesNotFitChangesNothing()
    {
        QStringList names;
        for (int i = 0; i < 511; ++i)
            names << QStringLiteral("p%1").arg(i);
        // This creates the folders and one data file; the project is then overwritten with 511
        // entries, most of them without a data file, because only the count matters here.
        makeSite({"p0"});
        QVERIFY(writeFile(m_project, projectBytes(names)));
        QVERIFY(writeFile(m_tmp->filePath("n1.abd"), "1"));
        QVERIFY(writeFile(m_tmp->filePath("n2.abd"), "2"));
        const auto before = snapshot();
        // 511 + 2 = 513 exceeds the 512 entries the table holds. One file alone would fit, so the
        // room has to be checked for the whole list before the first file is copied.
        const CliRun r
            = runCli({"testpoint", "add", m_project, m_tmp->filePath("n1.abd"), m_tmp->filePath("n2.abd")});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.errText().contains("512"));
        QCOMPARE(snapshot(), before);
    }

    // Another user's site (project 0644, folders 0755, all root's): every writer run as this user
    // refuses before its first change, as a read-only folder is refused, and exits 1.
    void anotherUsersSiteIsRefused()
    {
        // Only root can switch to another user, and setpriv does the switching; without either the
        // test is skipped and does not fail.
        if (::getuid() != 0 || QStandardPaths::findExecutable("setpriv").isEmpty())
            QSKIP("needs root and setpriv, to run halvix-cli as nobody");
        makeSite({"a", "b"}, {makeModel("a", 10, 1), makeModel("b", 20, 2)});
        // A temporary folder is open to its owner alone. Unless it is opened up, the other user
        // could not even reach the project, and the refusal would have the wrong cause.
        QVERIFY(::chmod(QFile::encodeName(m_tmp->path()).constData(), 0755) == 0);
        const auto before = snapshot();
        const QList<QStringList> runs{{"testpoint", "delete", m_project, "b"},
            {"model", "delete", m_project, "b"}, {"testpoint", "rename", m_project, "b", "c"},
            {"testpoint", "add", m_project, m_data + "/a.abd"}};
        for (const QStringList& args : runs) {
            // Started directly and not through runCli, because setpriv has to be the program and
            // halvix-cli its argument. Clearing the groups keeps root's groups from granting write
            // access.
            QProcess p;
            p.start("setpriv",
                QStringList{
                    "--reuid=65534", "--regid=65534", "--clear-groups", qEnvironmentVariable("HALVIX_CLI")}
                    + args);
            QVERIFY(p.waitForFinished(60000));
            const QString err = QString::fromUtf8(p.readAllStandardError());
            QCOMPARE(p.exitCode(), 1);
            QVERIFY2(err.contains("只读") || err.contains("不可写"), qPrintable(args.join(' ') + ": " + err));
            // Compared after each command, so a change is pinned to the writer that made it.
            QCOMPARE(snapshot(), before);
        }
    }

    // A model belongs to the test point it is made from: a file added as X9 whose header says M01
    // gets X9 in its header, and its model is saved under X9 with that test number; M01's model
    // stays as it was. A copy renamed by the "_1" rule carries its new name too.
    void aModelIsSavedUnderItsTestPoint()
    {
        makeSite({"M01", "P001"}, {makeModel("M01", 64, 1)});
        // The file's name and the number in its header disagree on purpose: the name X9 has to win
        // over M01.
        QVERIFY(writeFile(m_tmp->filePath("X9.abd"), dataFileBytes("M01", false)));
        // The second P001.abd needs a folder of its own, because its name must equal that of a
        // point the site already has.
        QVERIFY(QDir().mkpath(m_tmp->filePath("again")));
        QVERIFY(writeFile(m_tmp->filePath("again/P001.abd"), dataFileBytes("P001", false)));
        CliRun r = runCli(
            {"testpoint", "add", m_project, m_tmp->filePath("X9.abd"), m_tmp->filePath("again/P001.abd")});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QCOMPARE(r.json().value("added").toArray(), (QJsonArray{"X9", "P001_1"}));
        // The whole file is compared, so nothing but the number in the header may change while it
        // is copied.
        QCOMPARE(readFile(m_data + "/X9.abd"), dataFileBytes("X9", false));
        QCOMPARE(readFile(m_data + "/P001_1.abd"), dataFileBytes("P001_1", false));
        // A header still naming M01 (as an older program left it): the model is X9's all the same.
        QVERIFY(writeFile(m_data + "/X9.abd", dataFileBytes("M01", false)));
        // Read before the saves, so that a model written under the header's name instead of the
        // point's would show as a change to M01.
        const Model m01 = contents(m_project).models.value("M01");
        for (const QString& name : {"X9", "P001_1"}) {
            r = runCli({"model", "save", m_project, name, "--wave", "0", "--ratio", "0.3", "--evaluate"});
            QVERIFY2(r.exitCode == 0, r.err.constData());
            QCOMPARE(r.json().value("saved").toString(), name);
        }
        const Contents c = contents(m_project);
        QVERIFY(sameModel(c.models.value("M01"), m01));
        QCOMPARE(QByteArray(c.models.value("X9").record.szTestNo), QByteArray("X9"));
        QCOMPARE(QByteArray(c.models.value("P001_1").record.szTestNo), QByteArray("P001_1"));
        // An empty text means that the readers agree on the project; otherwise it says where they
        // differ.
        const QString problem = readersDisagree(m_project);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // Names the table holds in any case are taken: m01 next to M01 comes in as m01_1, a second
    // time it is refused whole; deleting M01 then takes its own entry only.
    void namesInAnyCaseAreTaken()
    {
        makeSite({"M01"});
        QVERIFY(writeFile(m_tmp->filePath("m01.abd"), dataFileBytes("m01", false)));
        CliRun r = runCli({"testpoint", "add", m_project, m_tmp->filePath("m01.abd")});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QCOMPARE(r.json().value("added").toArray(), QJsonArray{"m01_1"});
        const auto before = snapshot();
        // m01 is taken by M01, and this time m01_1 is taken as well. The command does not go on to
        // a further number but refuses, naming the taken one.
        r = runCli({"testpoint", "add", m_project, m_tmp->filePath("m01.abd")});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.errText().contains("m01_1") && r.errText().contains("未做任何更改"), r.err.constData());
        QCOMPARE(snapshot(), before);
        r = runCli({"testpoint", "delete", m_project, "M01"});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        const Contents c = contents(m_project);
        // The single entry left is m01_1, so deleting M01 did not match the point whose name
        // merely resembles it.
        QCOMPARE(c.count, 1);
        QCOMPARE(fromGb18030(c.entries[0].szName, 35), QStringLiteral("m01_1"));
        QVERIFY(QFile::exists(m_data + "/m01_1.abd"));
    }

    // A record that does not fit the site (its data folder a link to another folder): a reader
    // exits 0 and reads, a writer exits 1 saying how to clear it, and nothing inside or outside
    // the site changes.
    void aRecordThatDoesNotFitIsLeftAlone()
    {
        makeSite({"a", "b"}, {makeModel("a", 10, 1)});
        QVERIFY(writeFile(m_tmp->filePath("outside/a.abd"), dataFileBytes("a", false)));
        // The link lies inside the site folder but leads out of it, so a data folder called evil
        // looks local while its files are those in outside.
        QVERIFY(QFile::link(m_tmp->filePath("outside"), m_data + "/evil"));
        // The first three records name the linked folder. The fourth names the site folder itself,
        // but lists b, which the site already has, as newly created.
        const QList<QByteArray> records{
            R"({"op":"add","count":2,"names":["victim"],"created":["victim"],"dataDir":"evil"})",
            R"({"op":"rename","from":"a","to":"z","dataDir":"evil"})",
            R"({"op":"delete","name":"a","dataDir":"evil"})",
            R"({"op":"add","count":2,"names":["b"],"created":["b"],"dataDir":"."})"};
        for (const QByteArray& record : records) {
            // Written again for each record, replacing the previous one, which has to be still in
            // place because neither command may remove it.
            QVERIFY(writeFile(m_project + ".intent", record));
            const auto before = tree(m_tmp->path());
            CliRun r = runCli({"project", m_project});
            QVERIFY2(r.exitCode == 0, r.err.constData());
            QCOMPARE(r.json().value("nTestedNum").toInt(), 2);
            QVERIFY2(r.errText().contains(m_project + ".intent"), r.err.constData());
            // Deleting b would be allowed without the record, so the refusal can only come from
            // the record.
            r = runCli({"testpoint", "delete", m_project, "b"});
            QCOMPARE(r.exitCode, 1);
            QVERIFY2(r.errText().contains(m_project + ".intent"), r.err.constData());
            QCOMPARE(tree(m_tmp->path()), before);
        }
    }

    // A rename cut short (entry renamed, data file not yet): the next command that opens the
    // project, a reader too, finishes it first.
    void anOperationCutShortIsFinishedOnOpen()
    {
        makeSite({"a", "b"});
        QByteArray f = readFile(m_project);
        // The name of entry 0 begins at offset 1051. Two bytes replace two bytes, so nothing
        // behind them moves, and the explicit length keeps the zero that ends the name.
        f.replace(1051, 2, QByteArray("u\0", 2)); // entry 0 already says "u"
        QVERIFY(writeFile(m_project, f));
        // The table already says u while the file is still a.abd with a in its header; the record
        // tells the program what remains to be done.
        QVERIFY(writeFile(m_project + ".intent", R"({"op":"rename","from":"a","to":"u","dataDir":"."})"));
        // project only reads, which shows that finishing the rename belongs to opening the project
        // and not to a writing command.
        const CliRun r = runCli({"project", m_project});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QCOMPARE(
            r.json().value("entries").toArray()[0].toObject().value("name").toString(), QStringLiteral("u"));
        // The record must go once the work is done, or the next command would find it again.
        QVERIFY(!QFile::exists(m_project + ".intent"));
        QVERIFY(!QFile::exists(m_data + "/a.abd"));
        QCOMPARE(readFile(m_data + "/u.abd").mid(72, 2), QByteArray("u\0", 2));
    }
};

QTEST_GUILESS_MAIN(tst_CliManagement)
#include "tst_CliManagement.moc"
