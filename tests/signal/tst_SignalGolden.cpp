// SPDX-License-Identifier: GPL-3.0-or-later
// Our analysis layer and routines against the vectors that golden/make_golden.py made with scipy
// (butter + lfilter), numpy (rfft) and a separate transcription of the phase and reflection steps.
#include "GoldenCsv.h"

#include "signal/ButterworthFilter.h"
#include "signal/PowerSpectrum.h"
#include "signal/ReflectionExtraction.h"
#include "signal/SignalRoutines.h"

#include <QTest>

#include <vector>

using namespace analysis;

// Runs each routine on a stored input wave and compares the result with stored output. Column 0 of
// a CSV file is the input, and the columns after it hold the expected values. Every test checks
// that the file loaded with enough columns before it indexes them. The spectrum and filter tests
// call the analysis functions directly, while filterRoutineModes() and phase() pass a SignalParams
// to the routines. The reflection test reads its result from the global g_dReflectTrace.
class tst_SignalGolden : public QObject {
    Q_OBJECT
private slots:
    // The spectrum has n / 2 values in integer division, so a wave of 399 samples gives 199 and
    // one of 400 gives 200. The two rows cover both cases.
    void spectrum_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("even length") << QStringLiteral("spectrum_400.csv");
        QTest::newRow("odd length") << QStringLiteral("spectrum_399.csv");
    }
    void spectrum()
    {
        QFETCH(QString, file);
        const GoldenCsv csv = GoldenCsv::load(file);
        QVERIFY2(csv.ok && csv.columns.size() == 2, qPrintable(file));
        const QVector<double>& x = csv.columns[0];
        const QVector<double>& want = csv.columns[1];
        const int n = x.size();
        QCOMPARE(want.size(), n / 2);
        // The buffer has room for n values although only the first n / 2 are compared.
        std::vector<double> out(size_t(n), 0.0);
        QCOMPARE(powerSpectrum(x.constData(), n, 1e-5, out.data(), nullptr), 0);
        QVERIFY2(relativeError(out.data(), want, want.size()) < 1e-12,
            qPrintable(QString::number(relativeError(out.data(), want, want.size()))));
    }

    void filters_data()
    {
        // Index into filters.csv, where column 0 is the input and 1 to 9 are the filtered waves. A
        // new filter needs a row here, a column there and a higher column count in filters().
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("order");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        // The table of make_golden.py, in its column order.
        const int lp = int(FilterKind::LowPass), hp = int(FilterKind::HighPass);
        const int bp = int(FilterKind::BandPass), bs = int(FilterKind::BandStop);
        // Filters with a single cut-off take it from "low", low-pass ones too, and leave "high" at
        // 0. Only the band filters use both.
        QTest::newRow("lp1") << 1 << lp << 1 << 6000.0 << 0.0;
        QTest::newRow("hp1") << 2 << hp << 1 << 2500.0 << 0.0;
        QTest::newRow("bp1") << 3 << bp << 1 << 2500.0 << 6000.0;
        QTest::newRow("bs1") << 4 << bs << 1 << 2500.0 << 6000.0;
        QTest::newRow("bp106") << 5 << bp << 1 << 500.0 << 10000.0;
        QTest::newRow("lp4") << 6 << lp << 4 << 6000.0 << 0.0;
        QTest::newRow("hp3") << 7 << hp << 3 << 2500.0 << 0.0;
        QTest::newRow("bp2") << 8 << bp << 2 << 2500.0 << 6000.0;
        QTest::newRow("bs3") << 9 << bs << 3 << 2500.0 << 6000.0;
    }
    void filters()
    {
        QFETCH(int, column);
        QFETCH(int, kind);
        QFETCH(int, order);
        QFETCH(double, low);
        QFETCH(double, high);
        const GoldenCsv csv = GoldenCsv::load(QStringLiteral("filters.csv"));
        QVERIFY(csv.ok && csv.columns.size() == 10);
        // The file's first note lists the column names separated by commas. The name at this
        // column must equal the row's tag, so a file with its columns in another order fails here
        // and not as a puzzling numeric error. value() gives an empty string for a missing entry,
        // which fails as well.
        QVERIFY(csv.notes.value(0).split(QLatin1Char(',')).value(column)
            == QLatin1String(QTest::currentDataTag()));
        const QVector<double>& x = csv.columns[0];
        const int n = x.size();
        std::vector<double> out(size_t(n), 0.0);
        const double fs = 100000.0;
        // No filter is expected to return this, so a kind that matches no case fails the check for
        // 0 below.
        int rc = -99;
        switch (FilterKind(kind)) {
        case FilterKind::LowPass:
            rc = butterworthLowPass(x.constData(), n, fs, low, order, out.data());
            break;
        case FilterKind::HighPass:
            rc = butterworthHighPass(x.constData(), n, fs, low, order, out.data());
            break;
        case FilterKind::BandPass:
            rc = butterworthBandPass(x.constData(), n, fs, low, high, order, out.data());
            break;
        case FilterKind::BandStop:
            rc = butterworthBandStop(x.constData(), n, fs, low, high, order, out.data());
            break;
        }
        QCOMPARE(rc, 0);
        const double err = relativeError(out.data(), csv.columns[column], n);
        QVERIFY2(err < 1e-9, qPrintable(QString::number(err)));
    }

    void filterRoutineModes()
    {
        // runDigitalFilter picks the same designs: mode 106's fixed band, and the panel's band.
        const GoldenCsv csv = GoldenCsv::load(QStringLiteral("filters.csv"));
        QVERIFY(csv.ok);
        const QVector<double>& x = csv.columns[0];
        SignalParams p;
        p.dSampleFreq = 100000.0;
        p.nSampleCount = x.size();
        // Mode 106 must give column 5, the band 500 to 10000, although the parameters ask for 2500
        // to 6000 and a different filter mode.
        p.nAnalysisMode = 106;
        p.nFreqLow = 2500;
        p.nFreqHigh = 6000;
        p.nFilterMode = 2; // ignored by 106
        std::vector<double> out(size_t(x.size()), 0.0);
        runDigitalFilter(p, x.constData(), out.data());
        QVERIFY(relativeError(out.data(), csv.columns[5], x.size()) < 1e-9);
        // Only the analysis mode changes. The band and filter mode 2 now count, which selects the
        // band stop of column 4.
        p.nAnalysisMode = 102;
        runDigitalFilter(p, x.constData(), out.data());
        QVERIFY(relativeError(out.data(), csv.columns[4], x.size()) < 1e-9);
    }

    void phase()
    {
        const GoldenCsv csv = GoldenCsv::load(QStringLiteral("phase.csv"));
        QVERIFY(csv.ok && csv.columns.size() == 2);
        const QVector<double>& x = csv.columns[0];
        const QVector<double>& want = csv.columns[1];
        SignalParams p;
        p.dSampleFreq = 100000.0;
        p.nSampleCount = x.size();
        std::vector<double> out(size_t(x.size()), 0.0);
        calcPhase(p, x.constData(), out.data());
        // The limit is absolute, not relative, because a phase can be at or near 0, where a
        // relative error says little.
        for (int i = 0; i < x.size(); ++i)
            QVERIFY2(std::fabs(out[size_t(i)] - want[i]) < 1e-7,
                qPrintable(QStringLiteral("%1: %2 vs %3").arg(i).arg(out[size_t(i)]).arg(want[i])));
        // The routine ends with twelve zeros. QCOMPARE's tolerance for doubles is relative, so
        // against 0.0 only an exact zero passes.
        for (int i = x.size() - 12; i < x.size(); ++i)
            QCOMPARE(out[size_t(i)], 0.0);
    }

    void reflection_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("startLag");
        QTest::newRow("mode 103") << QStringLiteral("reflect_lag0.csv") << 0;
        QTest::newRow("mode 106") << QStringLiteral("reflect_lag3.csv") << 3;
    }
    void reflection()
    {
        QFETCH(QString, file);
        QFETCH(int, startLag);
        const GoldenCsv csv = GoldenCsv::load(file);
        QVERIFY(csv.ok && csv.columns.size() == 4);
        // The first note has the form name=number, and the part after the first equals sign is the
        // lag at which the search must stop.
        const int foundLag = csv.notes.value(0).section(QLatin1Char('='), 1).toInt();
        const QVector<double>& x = csv.columns[0];
        const int m = x.size();
        // This call also fills g_dReflectTrace, so it has to come before the loops that read the
        // traces.
        QCOMPARE(extractReflection(x.constData(), m, startLag), foundLag);
        // Trace b belongs to column b + 1, because column 0 holds the wave.
        for (int b = 0; b < kReflectTraces; ++b)
            for (int i = 0; i < m; ++i)
                QVERIFY2(std::fabs(g_dReflectTrace[b][i] - csv.columns[b + 1][i]) < 1e-9,
                    qPrintable(QStringLiteral("trace %1 [%2]: %3 vs %4")
                                   .arg(b)
                                   .arg(i)
                                   .arg(g_dReflectTrace[b][i])
                                   .arg(csv.columns[b + 1][i])));
    }
};

QTEST_GUILESS_MAIN(tst_SignalGolden)
#include "tst_SignalGolden.moc"
