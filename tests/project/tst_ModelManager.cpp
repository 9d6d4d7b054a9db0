// SPDX-License-Identifier: GPL-3.0-or-later
#include "FailingIo.h"
#include "ManagementFixture.h"
#include "datafiles/ProjectFile.h"
#include "project/ModelManager.h"
#include "project/ProjectCompactor.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace fixture;

// Descriptors this process holds open; once the pool thread that lets go of a replaced project
// has run.
static int openDescriptors()
{
    QThreadPool::globalInstance()->waitForDone();
    // QDir::System brings in sockets, pipes and other links with no plain file behind them. The
    // listing holds a descriptor of its own while it reads, so compare two counts and do not take
    // one as exact.
    return QDir(QStringLiteral("/proc/self/fd"))
        .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
        .size();
}

// Records the write-back hints the compaction gives, and passes them on.
class HintIo : public ProjectIo {
public:
    QVector<QPair<qint64, qint64>> hints;
    void startWriteBack(QFileDevice& file, qint64 from, qint64 size) override
    {
        hints.append({from, size});
        ProjectIo::startWriteBack(file, from, size);
    }
};

// Each case writes its own project to the one default path, runs ModelManager on it and reads the
// file back from disk, so the cases do not depend on their order. The numbers used throughout: 22
// bytes of header, 1024 of information block, the table from 1050 with 40 bytes an entry, then the
// models from kModels, each taking 680 + 8 * (n + 2) bytes for n samples.
class tst_ModelManager : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path(const QString& name = QStringLiteral("site.abp")) const { return m_dir.filePath(name); }
    // Makes a new manager for each save, so one save can pass nothing to the next but the file.
    // The wave is handed over by pointer and lives until the call is done.
    ModelManager::SaveResult save(const Model& m, ProjectIo& io = ProjectIo::system())
    {
        const WaveBlock w = waveOf(m);
        return ModelManager(path(), io).saveModelBlock(m.name, m.record, &w);
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
    }

    void saveTwiceKeepsOneBlockInPlace()
    {
        QVERIFY(writeFile(path(), projectBytes({"a", "b", "c"})));
        Model m = makeModel("b", 1000, 1);
        auto r = save(m);
        QVERIFY2(r.status.ok(), qPrintable(r.status.message()));
        QCOMPARE(r.offset, kModels);
        QVERIFY(r.appended);
        QCOMPARE(r.index, 1);
        QCOMPARE(int(r.entry.bHasModel), 1);
        const qint64 size = QFileInfo(path()).size();
        QCOMPARE(size, kModels + 680 + 8 * 1002);

        m.values[5] = -1234; // edited wave, saved again
        m.record.nHeadPos = 17;
        r = save(m);
        QVERIFY(r.status.ok());
        // The sample count is the same, so the new block of 680 + 8 * 1002 = 8696 bytes fits
        // exactly over the old one and the file keeps its length.
        QCOMPARE(r.offset, kModels);
        QVERIFY(!r.appended);
        QCOMPARE(QFileInfo(path()).size(), size);
        const Contents c = contents(path());
        QVERIFY(c.ok);
        QCOMPARE(c.models.size(), 1);
        QVERIFY(sameModel(c.models.value("b"), m));
    }

    // Table matching ignores case; the model is the entry's: the entry keeps its spelling and the
    // record takes it as its test number.
    void saveMatchesNameWithoutCase()
    {
        QVERIFY(writeFile(path(), projectBytes({"x", "T1"})));
        const auto r = save(makeModel("t1", 100, 2));
        QVERIFY(r.status.ok());
        QCOMPARE(r.index, 1);
        QCOMPARE(r.name, QStringLiteral("T1"));
        const Contents c = contents(path());
        QCOMPARE(fromGb18030(c.entries[1].szName, 35), QStringLiteral("T1"));
        QCOMPARE(QByteArray(c.models.value("T1").record.szTestNo), QByteArray("T1"));
    }

    void saveWithoutEntryWritesNothing()
    {
        const QByteArray before = projectBytes({"a", "b"});
        QVERIFY(writeFile(path(), before));
        const auto r = save(makeModel("zz", 100, 3));
        QCOMPARE(r.status.code(), ManagementResult::NoEntry);
        // A silent refusal would let the user believe the model was kept, so the result has to be
        // shown and to name the point.
        QVERIFY(r.status.show() != ManagementResult::Silent);
        QVERIFY(r.status.message().contains("zz"));
        QCOMPARE(readFile(path()), before);
    }

    void writersRefuseBadProject_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("code");
        QByteArray badMagic = projectBytes({"a"});
        // The replacement is as long as what it replaces, so nothing behind it shifts and the
        // magic is the one thing wrong.
        badMagic.replace(0, 8, "quorvant");
        QByteArray badKind = projectBytes({"a"});
        badKind.replace(17, 5, "AABD ");
        QTest::newRow("magic") << badMagic << int(ManagementResult::NotAProject);
        QTest::newRow("kind") << badKind << int(ManagementResult::NotAProject);
        QTest::newRow("count -1") << projectBytes({"a"}, {}, projectHeader(), -1)
                                  << int(ManagementResult::BadTestedNum);
        QTest::newRow("count 513") << projectBytes({"a"}, {}, projectHeader(), 513)
                                   << int(ManagementResult::BadTestedNum);
        // 2000 bytes end inside the table, which starts at 1050: header and information block are
        // whole, and it is the length that gives the file away.
        QTest::newRow("short") << QByteArray(projectBytes({"a"}).left(2000))
                               << int(ManagementResult::NotAProject);
    }
    void writersRefuseBadProject()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, code);
        QVERIFY(writeFile(path(), bytes));
        QCOMPARE(int(save(makeModel("a", 50, 1)).status.code()), code);
        QCOMPARE(int(ModelManager(path()).deleteModels({"a"}).status.code()), code);
        QCOMPARE(readFile(path()), bytes);
        QVERIFY(!QFile::exists(ProjectCompactor::newFilePath(path())));
    }

    void upperCaseMagicAndOtherKindsAreAccepted_data()
    {
        QTest::addColumn<QByteArray>("header");
        QByteArray upper = projectHeader("AACP");
        upper.replace(0, 8, "QUORVANE");
        QTest::newRow("QUORVANE AACP") << upper;
        QTest::newRow("AAGP") << projectHeader("AAGP");
    }
    void upperCaseMagicAndOtherKindsAreAccepted()
    {
        QFETCH(QByteArray, header);
        QVERIFY(writeFile(path(), projectBytes({"a"}, {}, header)));
        QVERIFY(save(makeModel("a", 10, 1)).status.ok());
    }

    // A block that does not fit where the entry points (a bigger wave, or an offset into the
    // table) goes to the end: the neighbour and the table stay intact.
    void saveNeverOverwritesOtherData_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("n");
        // -1 leaves the entry's offset alone. 200 samples take 680 + 8 * 202 = 2296 bytes and a's
        // old block has 680 + 8 * 102 = 1496, so writing in place would run into b.
        QTest::newRow("bigger wave") << -1 << 200;
        QTest::newRow("offset in the table") << 1050 << 100;
        // 1 is a marker: the test turns it into an offset of 10000000, far behind the end of the
        // file.
        QTest::newRow("offset past the end") << 1 << 100;
    }
    void saveNeverOverwritesOtherData()
    {
        QFETCH(int, offset);
        QFETCH(int, n);
        const Model a = makeModel("a", 100, 1), b = makeModel("b", 100, 2);
        QByteArray bytes = projectBytes({"a", "b"}, {a, b});
        if (offset >= 0) {
            const le_int32 o = offset == 1 ? 10 * 1000 * 1000 : offset;
            // The offset is the last field of the 40-byte entry, at byte 36. a is entry 0, so this
            // is byte 1086 of the file.
            std::memcpy(bytes.data() + 1050 + 36, &o, 4);
        }
        QVERIFY(writeFile(path(), bytes));
        const Model a2 = makeModel("a", n, 9);
        const auto r = save(a2);
        QVERIFY(r.status.ok());
        QVERIFY(r.appended);
        QCOMPARE(r.offset, qint64(bytes.size()));
        const Contents c = contents(path());
        QVERIFY(c.ok);
        QVERIFY(sameModel(c.models.value("a"), a2));
        QVERIFY(sameModel(c.models.value("b"), b));
        // Up to the end of a's entry at byte 1090, the file may differ from the old one in just
        // the four offset bytes.
        QCOMPARE(readFile(path()).left(1050 + 40),
            bytes.left(1050 + 40).replace(
                1050 + 36, 4, QByteArray(reinterpret_cast<const char*>(&r.entry.nModelOffset), 4)));
    }

    // A full disk at any point of a save leaves the file as it was.
    void saveOnFullDiskChangesNothing_data()
    {
        QTest::addColumn<bool>("inPlace");
        QTest::addColumn<qint64>("budget");
        QTest::addColumn<bool>("failSync");
        const qint64 block = 680 + 8 * 302;
        for (bool inPlace : {false, true}) {
            const char* k = inPlace ? "in place" : "append";
            // The budgets stop the save before the first byte, after one, around the end of the
            // leading 680 bytes, around the end of the block at 3096, and one byte short of the
            // 40-byte entry.
            for (qint64 b : {qint64(0), qint64(1), qint64(679), qint64(680), block - 1, block, block + 39})
                QTest::addRow("%s, %lld bytes", k, b) << inPlace << b << false;
            // A budget of 1 GiB is more than the save needs, so the sync is what fails.
            QTest::addRow("%s, sync fails", k) << inPlace << qint64(1 << 30) << true;
        }
    }
    void saveOnFullDiskChangesNothing()
    {
        QFETCH(bool, inPlace);
        QFETCH(qint64, budget);
        QFETCH(bool, failSync);
        const Model a = makeModel("a", 300, 1), b = makeModel("b", 300, 2);
        // With a model for a, the new block of the same 300 samples goes over the old one; without
        // it, the block is appended behind b's.
        const QByteArray before
            = projectBytes({"a", "b", "c"}, inPlace ? QVector<Model>{a, b} : QVector<Model>{b});
        QVERIFY(writeFile(path(), before));
        FailingIo io(budget, failSync);
        const auto r = save(makeModel("a", 300, 7), io);
        QCOMPARE(r.status.code(), ManagementResult::WriteFailed);
        QCOMPARE(r.status.show(), ManagementResult::Critical);
        QCOMPARE(readFile(path()), before);
        QVERIFY(contents(path()).ok && readerTakesIt(path()));
    }

    // The save fails and so does putting back what it wrote: the result says what stands changed
    // and never that the file is unchanged. An appended block that cannot be cut off again leaves
    // the content (what the readers see) as it was, and says so.
    void saveWhoseUndoFailsSaysWhatStands_data()
    {
        QTest::addColumn<bool>("inPlace");
        QTest::addColumn<qint64>("budget");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("says");
        const qint64 block = 680 + 8 * 302;
        // 1548 of 3096 bytes are already over the old model when the write stops, and the undo
        // cannot bring the old ones back.
        QTest::newRow("in place, half the block")
            << true << block / 2 << int(ManagementResult::PartlyDone) << "部分覆盖";
        // The block is whole, but the budget covers just 20 of the entry's 40 bytes.
        QTest::newRow("in place, half the entry")
            << true << block + 20 << int(ManagementResult::PartlyDone) << "表项";
        // The half block lies behind the old end and no entry points to it, so the project reads
        // as before; hence WriteFailed and not PartlyDone.
        QTest::newRow("append, half the block")
            << false << block / 2 << int(ManagementResult::WriteFailed) << "末尾";
    }
    void saveWhoseUndoFailsSaysWhatStands()
    {
        QFETCH(bool, inPlace);
        QFETCH(qint64, budget);
        QFETCH(int, code);
        QFETCH(QString, says);
        const Model a = makeModel("a", 300, 1), b = makeModel("b", 300, 2);
        QVERIFY(writeFile(
            path(), projectBytes({"a", "b", "c"}, inPlace ? QVector<Model>{a, b} : QVector<Model>{b})));
        FailingIo io(budget);
        io.failUndo();
        const auto r = save(makeModel("a", 300, 7), io);
        QCOMPARE(int(r.status.code()), code);
        QVERIFY2(r.status.message().contains(says), qPrintable(r.status.message()));
        QVERIFY2(!r.status.message().contains("工程文件未改变"), qPrintable(r.status.message()));
    }

    void saveWithoutWaveOrWithTooManySamples()
    {
        const QByteArray before = projectBytes({"a"});
        QVERIFY(writeFile(path(), before));
        Model m = makeModel("a", 10, 1);
        QCOMPARE(ModelManager(path()).saveModelBlock("a", m.record, nullptr).status.code(),
            ManagementResult::NothingToDo);
        // Just the record claims 8193; the wave below still holds 10, so the refusal goes by the
        // record's count.
        m.record.nSampleNum = 8193;
        const WaveBlock w = waveOf(makeModel("a", 10, 1));
        QCOMPARE(ModelManager(path()).saveModelBlock("a", m.record, &w).status.code(),
            ManagementResult::TooManySamples);
        QCOMPARE(readFile(path()), before);
        m.record.nSampleNum = 10;
        QCOMPARE(ModelManager(m_dir.filePath("missing.abp")).saveModelBlock("a", m.record, &w).status.show(),
            ManagementResult::Silent);
    }

    void deleteTwoOfFiveLeavesThreePackedInTableOrder()
    {
        QVector<Model> models;
        const QStringList names{"p1", "p2", "p3", "p4", "p5"};
        for (int i = 4; i >= 0; --i) // saved last to first: the file order is the reverse of the table's
            models.append(makeModel(names[i], 100 + 50 * i, i));
        QVERIFY(writeFile(path(), projectBytes(names, models)));
        const auto r = ModelManager(path()).deleteModels({"P2", "p4"});
        QVERIFY2(r.status.ok(), qPrintable(r.status.message()));
        // The list comes back last first and in the caller's spelling, P2 and not p2.
        QCOMPARE(r.removed, (QStringList{"p4", "P2"}));
        QVERIFY(!QFile::exists(ProjectCompactor::newFilePath(path())));
        const Contents c = contents(path());
        QVERIFY(c.ok);
        // A delete takes the model and not the entry, so the table still counts five.
        QCOMPARE(c.count, 5);
        QCOMPARE(c.models.keys(), (QList<QString>{"p1", "p3", "p5"}));
        qint64 at = kModels;
        // The kept models must follow one another without gaps: p1 takes 1496 bytes, p3 2296 and
        // p5 3096, so p5 starts at kModels + 3792 and the file ends at kModels + 6888. The models
        // were added in reverse, hence models[4 - i].
        for (int i : {0, 2, 4}) {
            QCOMPARE(c.offsets.value(names[i]), at);
            QCOMPARE(qint64(c.entries[i].nModelOffset), at);
            // The entries handed back must match the file, or a caller would go on with the
            // offsets from before the compaction.
            QCOMPARE(qint64(r.entries[size_t(i)].nModelOffset), at);
            QVERIFY(sameModel(c.models.value(names[i]), models[4 - i]));
            at += 680 + 8 * (100 + 50 * i + 2);
        }
        for (int i : {1, 3}) {
            QCOMPARE(int(c.entries[i].bHasModel), 0);
            QCOMPARE(int(c.entries[i].nModelOffset), 0);
        }
        QCOMPARE(QFileInfo(path()).size(), at);
        // Header and information block are carried over.
        QCOMPARE(readFile(path()).left(1046), projectBytes(names).left(1046));
    }

    void deleteWithNothingSelectedStillCompacts()
    {
        const Model a = makeModel("a", 100, 1);
        QByteArray bytes = projectBytes({"a", "b"}, {makeModel("a", 50, 9), a}); // first block unreferenced
        QVERIFY(writeFile(path(), bytes));
        const auto r = ModelManager(path()).deleteModels({});
        QVERIFY(r.status.ok());
        QVERIFY(r.removed.isEmpty());
        const Contents c = contents(path());
        // The unused block of 680 + 8 * 52 = 1096 bytes is gone, and a moves down into its place.
        QCOMPARE(c.offsets.value("a"), kModels);
        QCOMPARE(QFileInfo(path()).size(), kModels + 680 + 8 * 102);
    }

    void deleteWritesTheWindowsBlockAndDropsBrokenModels()
    {
        const Model a = makeModel("a", 100, 1), b = makeModel("b", 100, 2);
        QByteArray bytes = projectBytes({"a", "b", "c"}, {a, b});
        // Flagged as having a model, at an offset far past the end of the file; c is entry 2, so
        // it goes to 1050 + 2 * 40.
        const TestPointEntry broken = entry("c", true, 99999999);
        std::memcpy(bytes.data() + 1050 + 80, &broken, 40);
        QVERIFY(writeFile(path(), bytes));
        ProjectInfoBlock block;
        // A fill that is easy to recognise: afterwards the 1024 bytes behind the 22-byte header
        // must be these and not the ones from the old file.
        std::memset(&block, 0x5a, sizeof block);
        const auto r = ModelManager(path()).deleteModels({"a"}, &block);
        QVERIFY(r.status.ok());
        // Dropping c does not make the delete fail, but the notes have to name it.
        QVERIFY(r.status.notes().join(' ').contains("c"));
        const QByteArray after = readFile(path());
        QCOMPARE(after.mid(22, 1024), QByteArray(1024, 0x5a));
        const Contents c = contents(path());
        QVERIFY(c.ok);
        QCOMPARE(c.models.keys(), (QList<QString>{"b"}));
        QCOMPARE(int(c.entries[2].bHasModel), 0);
    }

    // Samples, negative ones too, come through any sequence of saves and compactions unchanged.
    void samplesSurviveSavesAndDeletes()
    {
        QStringList names;
        for (int i = 0; i < 12; ++i)
            names << QStringLiteral("m%1").arg(i);
        QVERIFY(writeFile(path(), projectBytes(names)));
        QMap<QString, Model> expected;
        // A fixed seed gives the same sequence in each run, so a failing step can be repeated.
        QRandomGenerator rng(8);
        for (int step = 0; step < 60; ++step) {
            const QString name = names[rng.bounded(names.size())];
            // About one step in three deletes. The name may have no model at that time: the delete
            // must succeed all the same, and expected.remove does nothing.
            if (rng.bounded(3) == 0) {
                QVERIFY(ModelManager(path()).deleteModels({name}).status.ok());
                expected.remove(name);
            } else {
                // bounded leaves out its upper end, so the count runs from 1 to kMaxSamples.
                const Model m = makeModel(name, 1 + rng.bounded(kMaxSamples), step);
                QVERIFY(save(m).status.ok());
                expected.insert(name, m);
            }
            // Checked after each step and for all models, so damage to a neighbour shows at the
            // step that did it.
            const Contents c = contents(path());
            QVERIFY(c.ok && readerTakesIt(path()));
            QCOMPARE(c.models.keys(), expected.keys());
            for (const Model& m : expected)
                QVERIFY2(sameModel(c.models.value(m.name), m), qPrintable(m.name));
        }
    }

    // A full disk, a failed sync or a failed rename during compaction leaves the project file as
    // it was and no ".new" file behind.
    void compactionFailureChangesNothing_data()
    {
        QTest::addColumn<qint64>("budget");
        QTest::addColumn<bool>("failSync");
        QTest::addColumn<bool>("failReplace");
        // The size of the compacted file: three of the four models stay, at 680 + 8 * 2002 = 16696
        // bytes each.
        const qint64 total = kModels + 3 * (680 + 8 * 2002);
        // The budgets run out before the first byte, early on, at the border between table and
        // models, 20 bytes behind the first block's leading 680, halfway, and one byte before the
        // end.
        for (qint64 b : {qint64(0), qint64(100), kModels - 1, kModels, kModels + 700, total / 2, total - 1})
            QTest::addRow("%lld bytes", b) << b << false << false;
        QTest::newRow("sync") << qint64(1 << 30) << true << false;
        QTest::newRow("rename") << qint64(1 << 30) << false << true;
    }
    void compactionFailureChangesNothing()
    {
        QFETCH(qint64, budget);
        QFETCH(bool, failSync);
        QFETCH(bool, failReplace);
        QVector<Model> models;
        for (int i = 0; i < 4; ++i)
            models.append(makeModel(QStringLiteral("m%1").arg(i), 2000, i));
        const QByteArray before = projectBytes({"m0", "m1", "m2", "m3"}, models);
        QVERIFY(writeFile(path(), before));
        // Counted before the failure, so that a file left open on the error path shows as a higher
        // number after it.
        const int descriptors = openDescriptors();
        FailingIo io(budget, failSync, failReplace);
        const auto r = ModelManager(path(), io).deleteModels({"m1"});
        QCOMPARE(openDescriptors(), descriptors);
        QCOMPARE(r.status.code(), ManagementResult::WriteFailed);
        QCOMPARE(r.status.show(), ManagementResult::Critical);
        QVERIFY(r.removed.isEmpty());
        QCOMPARE(readFile(path()), before);
        QVERIFY(readerTakesIt(path()));
        QVERIFY(!QFile::exists(ProjectCompactor::newFilePath(path())));
    }

    // A compaction of some MB starts the write-back of what it has written as it goes, in order and
    // within the file, which changes nothing in the result; the replaced project is let go of.
    void largeCompactionWritesBackAsItGoes()
    {
        QStringList names;
        QVector<Model> models;
        for (int i = 0; i < 40; ++i) {
            names << QStringLiteral("m%1").arg(i);
            // Each model has another length, so a block at the wrong place cannot pass for its
            // neighbour.
            models.append(makeModel(names.last(), kMaxSamples - i, i));
        }
        QVERIFY(writeFile(path(), projectBytes(names, models)));
        const int descriptors = openDescriptors();
        HintIo io;
        QVERIFY(ModelManager(path(), io).deleteModels({"m7"}).status.ok());
        QCOMPARE(openDescriptors(), descriptors);
        const qint64 size = QFileInfo(path()).size();
        qint64 expectedSize = kModels;
        for (int i = 0; i < 40; ++i)
            expectedSize += i == 7 ? 0 : 680 + 8 * (kMaxSamples - i + 2);
        QCOMPARE(size, expectedSize);
        QVERIFY(io.hints.size() > 0);
        qint64 at = 0;
        // Each hint has to start where the one before ended, from byte 0 on, with no gap and no
        // overlap.
        for (const auto& h : io.hints) {
            QCOMPARE(h.first, at);
            QVERIFY(h.second > 0);
            at += h.second;
        }
        // The hints need not reach the end of the file, but they must not go beyond it.
        QVERIFY(at <= size);
        const Contents c = contents(path());
        QVERIFY(c.ok && readerTakesIt(path()));
        QCOMPARE(c.models.size(), 39);
        for (int i = 0; i < 40; ++i)
            QVERIFY2(i == 7 ? !c.models.contains(names[i]) : sameModel(c.models.value(names[i]), models[i]),
                qPrintable(names[i]));
    }

    // A ".new" left behind by an interrupted run, even a link to another file, is replaced, never
    // written through.
    void staleNewFileIsReplaced()
    {
        const Model a = makeModel("a", 100, 1);
        QVERIFY(writeFile(path(), projectBytes({"a"}, {a})));
        const QString other = m_dir.filePath("other.bin");
        QVERIFY(writeFile(other, "keep me"));
        // Opening this path for writing without removing it first would go through the link and
        // overwrite other.bin.
        QVERIFY(QFile::link(other, ProjectCompactor::newFilePath(path())));
        QVERIFY(ModelManager(path()).deleteModels({}).status.ok());
        QCOMPARE(readFile(other), QByteArray("keep me"));
        // If the link itself were renamed over the project, the project would now be a link to
        // other.bin.
        QVERIFY(!QFileInfo(path()).isSymLink());
        QVERIFY(sameModel(contents(path()).models.value("a"), a));
        QVERIFY(!QFile::exists(ProjectCompactor::newFilePath(path())));
    }

    // A process killed anywhere in a compaction leaves a project that reads, holding either every
    // old model or exactly the compacted set.
    void compactionKilledAtRandomPoints()
    {
        QStringList names;
        QVector<Model> models;
        // 48 models of the largest size give the compaction enough work for a kill to land inside
        // it.
        for (int i = 0; i < 48; ++i) {
            names << QStringLiteral("k%1").arg(i);
            models.append(makeModel(names.last(), kMaxSamples, i));
        }
        const QByteArray original = projectBytes(names, models);
        const QStringList doomed{"k3", "k20", "k47"};
        QMap<QString, Model> oldSet, newSet;
        for (const Model& m : models) {
            oldSet.insert(m.name, m);
            if (!doomed.contains(m.name))
                newSet.insert(m.name, m);
        }
        auto runChild = [&]() {
            const pid_t pid = fork();
            if (pid == 0) {
                const bool ok = ModelManager(path()).deleteModels(doomed).status.ok();
                // _exit ends the child here, without running exit handlers or writing out stdio
                // buffers copied from the parent.
                _exit(ok ? 0 : 3);
            }
            return pid;
        };
        // How long an undisturbed compaction takes here.
        QVERIFY(writeFile(path(), original));
        QElapsedTimer t;
        t.start();
        pid_t pid = runChild();
        int status = 0;
        QCOMPARE(waitpid(pid, &status, 0), pid);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // In microseconds and at least 1000, so the random delays below have some range even after
        // a very fast run.
        const qint64 full = qMax<qint64>(t.nsecsElapsed() / 1000, 1000);

        QRandomGenerator rng(47);
        int oldSeen = 0, newSeen = 0;
        // 40 kills anywhere in the run; should a loaded machine have shown only one outcome, up
        // to 60 more aim at the part of the run that gives the other one.
        for (int round = 0; round < 100; ++round) {
            if (round >= 40 && oldSeen > 0 && newSeen > 0)
                break;
            // From 0 to 1.2 times the undisturbed run: with 50000 us, up to 59999, so some kills
            // can come after the work is done.
            qint64 delay = rng.bounded(int(full * 12 / 10));
            // With no new project seen yet, wait one to three full runs; otherwise the old one is
            // missing, so kill within about the first quarter.
            if (round >= 40)
                delay = newSeen == 0 ? full + rng.bounded(int(full * 2)) : rng.bounded(int(full / 4 + 1));
            QVERIFY(writeFile(path(), original));
            pid = runChild();
            usleep(useconds_t(delay));
            // A child that is already done stays a zombie until waitpid, so its pid cannot have
            // gone to another process.
            kill(pid, SIGKILL);
            QCOMPARE(waitpid(pid, &status, 0), pid);
            const Contents c = contents(path());
            QVERIFY2(c.ok && readerTakesIt(path()), qPrintable(QStringLiteral("round %1").arg(round)));
            // 48 models mean the old project. With another count the names must be the 45 of the
            // new one, so a half-done mixture fails below.
            const QMap<QString, Model>& expected = c.models.size() == oldSet.size() ? oldSet : newSet;
            (c.models.size() == oldSet.size() ? oldSeen : newSeen)++;
            QCOMPARE(c.models.keys(), expected.keys());
            for (const Model& m : expected)
                QVERIFY(sameModel(c.models.value(m.name), m));
        }
        qInfo("killed compactions: %d left the old project, %d the new one (undisturbed run %lld us)",
            oldSeen, newSeen, full);
        // Both ends of the operation were hit, or the test proved less than it says.
        QVERIFY2(oldSeen > 0, "no kill left the old project");
        QVERIFY2(newSeen > 0, "no kill left the new project");
        // A killed child may leave its .new file behind; the next round's compaction has to cope
        // with it, and the last one is removed here.
        QFile::remove(ProjectCompactor::newFilePath(path()));
    }
};

QTEST_GUILESS_MAIN(tst_ModelManager)
#include "tst_ModelManager.moc"
