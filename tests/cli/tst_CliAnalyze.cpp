// SPDX-License-Identifier: GPL-3.0-or-later
// halvix-cli analyze, driven as a user would, against the routines called directly on the same wave.
#include "CliRunner.h"
#include "datafiles/TestDataFile.h"
#include "samplegen/SampleDataFile.h"
#include "samplegen/SampleProject.h"
#include "signal/EditCommands.h"
#include "signal/ReflectionExtraction.h"
#include "signal/SignalRoutines.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace {

// CSV lines "i,v..." into rows of numbers; the first cell must be the line's index.
bool parseCsv(const QByteArray& text, QVector<QVector<double>>& rows)
{
    // The size of rows doubles as the index expected next, so it has to start at zero even if the
    // caller passes a used vector.
    rows.clear();
    const QList<QByteArray> lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        // Text that ends in a line feed splits into one last empty piece, which is accepted. An
        // empty line anywhere else fails the index check below.
        if (lines[i].isEmpty() && i == lines.size() - 1)
            break;
        const QList<QByteArray> cells = lines[i].split(',');
        bool ok = false;
        // A cell that is no number converts to 0, which would pass for the index of the first
        // line; testing ok as well closes that gap.
        if (cells.value(0).toInt(&ok) != rows.size() || !ok)
            return false;
        QVector<double> row;
        for (int c = 1; c < cells.size(); ++c) {
            row.append(cells[c].toDouble(&ok));
            if (!ok)
                return false;
        }
        rows.append(row);
    }
    return true;
}

} // namespace

// Runs the analyze command in its own process and compares the CSV it prints with the result of
// calling the signal routines here. initTestCase() writes one data file and one project that the
// tests share and only read. For a success, expected() computes the figures and compare() checks
// them against the run; failures() checks the exit code and the message instead.
class tst_CliAnalyze : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_dataFile;
    QString m_project;
    // The data file as read back from disk, so the direct calculation and the program start from
    // the same stored samples.
    TestDataFile m_file;

    // The routine's own output on wave `index` of the fixture, as the analysis page computes it.
    std::vector<double> expected(
        const QString& mode, int index, const SignalParams& base, int& lines, int& columns)
    {
        // The caller's parameters carry only the options; sample count and rate come from the
        // record, as they must in the program. Both are set before visibleCount() is asked of p.
        SignalParams p = base;
        p.nSampleCount = int(m_file.record().nSampleNum);
        p.dSampleFreq = m_file.record().nSampleRate;
        const int m = p.visibleCount();
        // The buffers have the full kMaxSamples length whatever the wave holds; beyond the first m
        // values the input stays zero.
        std::vector<double> x(kMaxSamples, 0.0), out(kMaxSamples, 0.0);
        for (int i = 0; i < m; ++i)
            x[size_t(i)] = m_file.blocks()[index]->values[i];
        lines = m;
        columns = 1;
        if (mode == QLatin1String("spectrum")) {
            p.nAnalysisMode = 100;
            calcPowerSpectrum(p, x.data(), out.data());
            // The spectrum has one line for every two input points, so an m of 3000 would give
            // 1500 lines.
            lines = m / 2;
        } else if (mode == QLatin1String("phase")) {
            calcPhase(p, x.data(), out.data());
        } else if (mode == QLatin1String("filter")) {
            p.nAnalysisMode = 102;
            runDigitalFilter(p, x.data(), out.data());
        } else if (mode == QLatin1String("differential")) {
            calcDifferential(p, x.data(), out.data());
        } else if (mode == QLatin1String("integral")) {
            calcIntegral(p, x.data(), out.data());
        } else if (mode == QLatin1String("reflect") || mode == QLatin1String("filtered-reflect")) {
            const bool filtered = mode == QLatin1String("filtered-reflect");
            // The filtered variant runs two steps: the filter writes to out, and the extraction
            // then takes out instead of the raw samples. The last argument changes with the
            // source, 3 for filtered and 0 for raw input.
            if (filtered) {
                p.nAnalysisMode = 106;
                runDigitalFilter(p, x.data(), out.data());
            }
            extractReflection(filtered ? out.data() : x.data(), m, filtered ? 3 : 0);
            columns = 3;
            std::vector<double> traces;
            for (int i = 0; i < m; ++i)
                for (const auto& t : g_dReflectTrace)
                    traces.push_back(t[i]);
            // Returns here because the resize at the end would cut the result to one value per
            // line.
            return traces;
        } else if (mode == QLatin1String("amplify")) {
            // amplifyWave() changes the block it is given, so it gets a copy; later rows still
            // need the fixture's wave as it was read.
            SharedWaveBlock copy = makeWaveBlock();
            *copy = *m_file.blocks()[index];
            // The line count comes from the routine here and replaces the visible count set above.
            lines = edit::amplifyWave(copy, m_file.sampleCount(), p);
            for (int i = 0; i < lines; ++i)
                out[size_t(i)] = copy->values[i];
        }
        // Cuts the full-length buffer down to the lines that the program should print.
        out.resize(size_t(lines));
        return out;
    }

    // Checks one successful run against values stored line after line. Sizes are checked before
    // elements, so output that is too short fails a comparison instead of reading past the end. A
    // failure leaves only this helper, and the caller goes on.
    void compare(const CliRun& r, const std::vector<double>& want, int lines, int columns)
    {
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.isEmpty(), r.err.constData());
        QVector<QVector<double>> rows;
        QVERIFY(parseCsv(r.out, rows));
        QCOMPARE(rows.size(), lines);
        for (int i = 0; i < lines; ++i) {
            QCOMPARE(rows[i].size(), columns);
            for (int c = 0; c < columns; ++c)
                QCOMPARE(rows[i][c], want[size_t(i * columns + c)]); // round-trip digits: exact
        }
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QLoggingCategory::setFilterRules(QStringLiteral("halvix.signal.debug=false"));
        QVERIFY(m_dir.isValid());
        // The variable names the program under test; without it the runs below could not start.
        QVERIFY(!qEnvironmentVariable("HALVIX_CLI").isEmpty());
        samplegen::SampleDataFile f;
        f.testNo = QStringLiteral("T1");
        f.sampleNum = 3000;
        m_dataFile = m_dir.filePath(QStringLiteral("T1.abd"));
        QVERIFY(f.write(m_dataFile));
        QVERIFY(m_file.read(m_dataFile).ok());
        // Six waves make 0 to 5 the valid indexes, which the rows here and the "wave past the
        // file" case rely on.
        QCOMPARE(m_file.waveCount(), 6);

        // A project whose model T1 is wave 2 of the data file.
        samplegen::SampleProject project;
        project.testPoints = QStringList{QStringLiteral("T1")};
        project.models.append(samplegen::SampleProject::modelFromWave(
            QStringLiteral("T1"), m_file.record(), m_file.blocks()[2]->values));
        m_project = m_dir.filePath(QStringLiteral("site.abp"));
        QVERIFY(project.write(m_project));
    }

    // Each setting stands in a row twice: options is what the program receives, the number columns
    // are what expected() receives. They have to be changed together; for example "--stretch 4"
    // goes with 4.0 in the stretch column.
    void modes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("wave");
        QTest::addColumn<double>("stretch");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("filterMode");
        QTest::addColumn<int>("ampType");
        QTest::addColumn<double>("ampFactor");
        const QStringList none;
        // These rows pass no options, so the numbers have to equal the program's own defaults. A
        // default changed on one side only can show up here as a difference in the figures.
        for (const char* mode : {"spectrum", "phase", "filter", "reflect", "differential", "integral",
                 "filtered-reflect", "amplify"})
            QTest::newRow(mode) << QString::fromLatin1(mode) << none << 0 << 1.0 << 2500 << 6000 << 1 << 0
                                << 2.5;
        QTest::newRow("spectrum, stretch 4, wave 5")
            << QStringLiteral("spectrum") << QStringList{QStringLiteral("--stretch"), QStringLiteral("4")}
            << 5 << 4.0 << 2500 << 6000 << 1 << 0 << 2.5;
        QTest::newRow("reflect, stretch 2")
            << QStringLiteral("reflect") << QStringList{QStringLiteral("--stretch"), QStringLiteral("2")} << 1
            << 2.0 << 2500 << 6000 << 1 << 0 << 2.5;
        // The value -1 takes away one edge of the band. It also begins with a dash, so the parser
        // has to accept it as the value of --high and not as another option.
        QTest::newRow("filter, high pass") << QStringLiteral("filter")
                                           << QStringList{QStringLiteral("--low"), QStringLiteral("3000"),
                                                  QStringLiteral("--high"), QStringLiteral("-1")}
                                           << 0 << 1.0 << 3000 << -1 << 1 << 0 << 2.5;
        // Only --low is given, so the high column keeps the default 6000.
        QTest::newRow("filter, low pass")
            << QStringLiteral("filter") << QStringList{QStringLiteral("--low"), QStringLiteral("-1")} << 0
            << 1.0 << -1 << 6000 << 1 << 0 << 2.5;
        QTest::newRow("filter, band stop")
            << QStringLiteral("filter") << QStringList{QStringLiteral("--filter-mode"), QStringLiteral("2")}
            << 3 << 1.0 << 2500 << 6000 << 2 << 0 << 2.5;
        // The low edge and filter mode are set to unusual values on both sides; expected() hands
        // them to the filter along with its own analysis mode.
        QTest::newRow("filtered-reflect ignores the panel's band")
            << QStringLiteral("filtered-reflect")
            << QStringList{QStringLiteral("--low"), QStringLiteral("-1"), QStringLiteral("--filter-mode"),
                   QStringLiteral("2")}
            << 0 << 1.0 << -1 << 6000 << 2 << 0 << 2.5;
        // Type 0 is covered by the plain amplify row. The factor 1.5 differs from the default 2.5,
        // so these rows also exercise --amp-factor.
        for (int type = 1; type <= 3; ++type)
            QTest::newRow(qPrintable(QStringLiteral("amplify type %1").arg(type)))
                << QStringLiteral("amplify")
                << QStringList{QStringLiteral("--amp-type"), QString::number(type),
                       QStringLiteral("--amp-factor"), QStringLiteral("1.5")}
                << 4 << 1.0 << 2500 << 6000 << 1 << type << 1.5;
    }
    void modes()
    {
        QFETCH(QString, mode);
        QFETCH(QStringList, options);
        QFETCH(int, wave);
        QFETCH(double, stretch);
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(int, filterMode);
        QFETCH(int, ampType);
        QFETCH(double, ampFactor);
        // Only the fields that have a column are overwritten; the others keep the defaults of
        // SignalParams.
        SignalParams p;
        p.dStretch = stretch;
        p.nFreqLow = low;
        p.nFreqHigh = high;
        p.nFilterMode = filterMode;
        p.nAmpType = ampType;
        p.dAmpFactor = ampFactor;
        int lines = 0, columns = 0;
        // Computed before the run, because this call also sets the line and column counts that
        // compare() needs.
        const std::vector<double> want = expected(mode, wave, p, lines, columns);
        const CliRun r = runCli(QStringList{QStringLiteral("analyze"), m_dataFile, QStringLiteral("--wave"),
                                    QString::number(wave), QStringLiteral("--mode"), mode}
            + options);
        compare(r, want, lines, columns);
        // An anchor that does not depend on amplifyWave() being right: both sides of compare()
        // could share an error, but with type 0 the result has to be the stored samples.
        if (mode == QLatin1String("amplify") && ampType == 0)
            for (int i = 0; i < lines; ++i) // no amplification stores the samples unchanged
                QCOMPARE(want[size_t(i)], double(m_file.blocks()[wave]->values[i]));
    }

    void savedModel_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("spectrum") << QStringLiteral("spectrum");
        QTest::newRow("filtered-reflect") << QStringLiteral("filtered-reflect");
        QTest::newRow("amplify") << QStringLiteral("amplify");
    }
    void savedModel()
    {
        // The model is wave 2 with its record: the same figures as the data file's wave 2. The
        // options may stand before the positional name.
        QFETCH(QString, mode);
        int lines = 0, columns = 0;
        // Default parameters, since the command below passes no options besides the mode.
        const std::vector<double> want = expected(mode, 2, SignalParams(), lines, columns);
        // The project holds the name as T1 and the command asks for t1, so the lookup has to
        // ignore case.
        const CliRun r = runCli(QStringList{QStringLiteral("analyze"), QStringLiteral("--mode"), mode,
            QStringLiteral("--model"), m_project, QStringLiteral("t1")});
        compare(r, want, lines, columns);
    }

    // Code 1 stands for a well-formed command that cannot be carried out, code 2 for a command
    // line that is wrong in itself. Wave 6 of a six-wave file is therefore 1, while wave -1 is 2.
    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QString file = QStringLiteral("@file"), project = QStringLiteral("@project");
        // Builds the arguments with the placeholders @file, @project and @dir, which failures()
        // replaces by the real paths.
        auto a = [](std::initializer_list<const char*> list) {
            QStringList out{QStringLiteral("analyze")};
            for (const char* s : list)
                out.append(QString::fromUtf8(s));
            return out;
        };
        QTest::newRow("missing file") << a({"@dir/none.abd", "--wave", "0", "--mode", "spectrum"}) << 1
                                      << QStringLiteral("文件打开失败！");
        QTest::newRow("wave past the file")
            << a({"@file", "--wave", "6", "--mode", "spectrum"}) << 1 << QStringLiteral("no wave 6");
        QTest::newRow("no such model")
            << a({"--model", "@project", "T9", "--mode", "phase"}) << 1 << QString();
        // The data file is passed where a project belongs: it exists and can be opened, so the
        // refusal has to come from its content.
        QTest::newRow("not a project")
            << a({"--model", "@file", "T1", "--mode", "phase"}) << 1 << QStringLiteral("not a project file");
        QTest::newRow("unknown mode")
            << a({"@file", "--wave", "0", "--mode", "fft"}) << 2 << QStringLiteral("unknown mode fft");
        QTest::newRow("missing mode") << a({"@file", "--wave", "0"}) << 2 << QStringLiteral("missing --mode");
        QTest::newRow("missing wave")
            << a({"@file", "--mode", "phase"}) << 2 << QStringLiteral("missing --wave");
        QTest::newRow("negative wave") << a({"@file", "--wave", "-1", "--mode", "phase"}) << 2 << QString();
        QTest::newRow("wave with model")
            << a({"--model", "@project", "T1", "--wave", "0", "--mode", "phase"}) << 2 << QString();
        QTest::newRow("model without name")
            << a({"--model", "@project", "--mode", "phase"}) << 2 << QString();
        QTest::newRow("stretch below 1") << a({"@file", "--wave", "0", "--mode", "phase", "--stretch", "0.5"})
                                         << 2 << QStringLiteral("--stretch");
        QTest::newRow("stretch not a number")
            << a({"@file", "--wave", "0", "--mode", "phase", "--stretch", "x"}) << 2
            << QStringLiteral("--stretch");
        // The accepted rows above use the modes 1 and 2, so 3 is the first value past the range.
        QTest::newRow("filter mode 3")
            << a({"@file", "--wave", "0", "--mode", "filter", "--filter-mode", "3"}) << 2
            << QStringLiteral("--filter-mode");
        // Types 0 to 3 are accepted in modes(), so 4 is the first one to be refused.
        QTest::newRow("amp type 4") << a({"@file", "--wave", "0", "--mode", "amplify", "--amp-type", "4"})
                                    << 2 << QStringLiteral("--amp-type");
        QTest::newRow("low not a number") << a({"@file", "--wave", "0", "--mode", "filter", "--low", "abc"})
                                          << 2 << QStringLiteral("--low");
        Q_UNUSED(file)
        Q_UNUSED(project)
    }
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        // args is this row's own fetched copy, so replacing in place leaves the table as it is. A
        // placeholder may be part of a longer argument: @dir/none.abd becomes a path in the
        // temporary folder.
        for (QString& s : args) {
            s.replace(QStringLiteral("@file"), m_dataFile);
            s.replace(QStringLiteral("@project"), m_project);
            s.replace(QStringLiteral("@dir"), m_dir.path());
        }
        const CliRun r = runCli(args);
        QCOMPARE(r.exitCode, code);
        // A failed run prints nothing on standard output, so a script reading the CSV cannot take
        // a partial result for a whole one.
        QVERIFY(r.out.isEmpty());
        const QString err = QString::fromUtf8(r.err);
        QVERIFY2(err.startsWith(QLatin1String("halvix-cli: ")), qPrintable(err));
        QVERIFY2(err.contains(message), qPrintable(err));
        // Only a wrong command line has to bring up the usage text; for code 1 its presence is not
        // checked.
        if (code == 2)
            QVERIFY2(err.contains(QLatin1String("usage: halvix-cli analyze")), qPrintable(err));
    }
};

QTEST_GUILESS_MAIN(tst_CliAnalyze)
#include "tst_CliAnalyze.moc"
