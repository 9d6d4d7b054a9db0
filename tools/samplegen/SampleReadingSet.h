// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "samplegen/SampleDataFile.h"

#include <QString>
#include <QVector>

#include <cstdint>

namespace samplegen {

// A labelled set of test points for the automatic reading, from a physical echo model of a bolt
// or cable struck at its head:
//
//   - the blow: a half-sine force pulse of 40-200 µs (its rise a little shorter or longer than its
//     fall), a few per point, each a little stronger or weaker, longer or shorter than the others,
//     and triggered a few samples earlier or later;
//   - down the rod: the grout-entry echo at the exposed length (opposite sign), voids in the grout
//     (a same-sign echo where the grout stops and an opposite one where it starts again; through a
//     void the bar runs at V1 and leaks nothing), the bottom echo at the true length, whose
//     amplitude falls with the grout's energy leak per metre, and its second multiple;
//   - every arrival at the head rings once more in the exposed segment (each arrival is followed by
//     a copy at the grout-entry reflection, delayed by the exposed length's two-way time), spreads
//     with the distance it travelled (a causal kernel whose width grows with the path: the echo
//     starts at its travel time but rises more slowly and peaks later) and makes the sensor ring (a
//     damped sine after its peak);
//   - the record: white noise 22-46 dB below the incident peak, a slow baseline drift, a DC offset,
//     the converter's 16-bit limit (strong blows are clipped).
//
// Labels: every blow's true head and bottom onset (fractional samples), the ratio the two right
// clicks would pick on a clean, unclipped record (the bottom echo's peak over the incident's, each
// with its exposed-segment copy), the true length, and how far the bottom echo stands above the
// noise of one blow (its peak over the noise deviation, averaged over the blows).
struct ReadingPointSpec {
    QString name = QStringLiteral("R001");
    bool cable = false; // 200 kHz anchor cable (.acd, new layout), else a 500 kHz bolt (.abd)
    int sampleCount = 4096;
    int blows = 4;
    double designLength = 3.0; // m
    double trueLength = 3.0; // m
    double exposedLength = 0.2; // m
    double v1 = 5180.0; // m/s, bare bar: exposed segment and voids
    double v2 = 4700.0; // m/s, grouted bar
    double pulseUs = 100.0; // hammer contact time
    double riseShare = 0.5; // share of the pulse taken by its rise
    double headSample = 60.0; // onset of the first blow
    double amplitude = 20000.0; // raw peak of the first blow's incident pulse
    double blowSpread = 0.15; // blows' amplitudes vary by up to this share
    double noiseDb = 40.0; // incident peak over the noise deviation, dB
    double entryReflection = -0.3; // grout entry, relative (opposite sign)
    double bottomReflection = 0.8;
    double leakPerMetre = 0.3; // the grout's amplitude loss, nepers per metre of grouted rod
    double spreadUsPerMetre = 1.5; // deviation of the spreading kernel per metre travelled, µs
    struct Void {
        double depth = 1.0; // m from the head to where the grout stops
        double length = 0.3; // m
        double reflection = 0.1;
    };
    QVector<Void> voids;
    double ringGain = 0.0; // sensor ringing, relative to each arrival
    double ringHz = 25000.0;
    double ringDecayUs = 300.0;
    double driftShare = 0.0; // baseline drift amplitude relative to the incident peak
    double driftPeriodMs = 10.0;
    double dcOffset = 0.0; // raw units
    bool multiple = true; // the bottom's second multiple
    std::uint32_t seed = 1;
};

struct ReadingTruth {
    QString name;
    bool cable = false;
    double sampleRate = 0.0;
    int sampleCount = 0;
    int blows = 0;
    double designLength = 0.0, trueLength = 0.0, exposedLength = 0.0; // m
    double v1 = 0.0, v2 = 0.0;
    QVector<double> head; // per blow, fractional sample of the incident's onset
    QVector<double> free; // per blow, the grout-entry echo's onset
    QVector<double> bottom; // per blow, the bottom echo's onset
    double ratio = 0.0;
    double echoSnr = 0.0;
    double noiseDb = 0.0;
    bool isShort = false; // true length below 95 % of the design length
    bool clipped = false; // some blow reaches the converter's limit
    int voids = 0;
    QString voidText; // depth:length:reflection of each void, in metres, ';' between them
    bool strongVoid = false; // a void echo at least as high as the bottom echo
    bool ringing = false, drift = false, dcOffset = false;
    double pulseUs = 0.0;
};

struct ReadingPoint {
    SampleDataFile data; // the file with its raw waves
    ReadingTruth truth;
};

// One point from its physical description.
ReadingPoint makeReadingPoint(const ReadingPointSpec& spec);

// The labelled set: bolts and cables with every effect above drawn at random from a seed (the same
// seed gives the same set on every machine).
struct ReadingSetOptions {
    int bolts = 360;
    int cables = 240;
    std::uint32_t seed = 23;
};
QVector<ReadingPointSpec> readingSetSpecs(const ReadingSetOptions& options);
QVector<ReadingPoint> makeReadingSet(const ReadingSetOptions& options);

// Writes dir/reading-bolts/reading-bolts.abp and dir/reading-cables/reading-cables.acp with their
// data files, and dir/labels.csv with one line of truth per point (header line first).
bool writeReadingSet(const QString& dir, const QVector<ReadingPoint>& points, QString* error = nullptr);
// The labels' CSV text.
QByteArray readingLabelsCsv(const QVector<ReadingPoint>& points);

} // namespace samplegen
