// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The automatic reading of a test point: what an engineer reads off the repeated blows of one bolt,
// as a proposal that the engineer confirms or corrects.
//
//   head    the onset of the incident pulse
//   free    the onset of the grout-entry echo (opposite sign to the incident), which fixes the
//           exposed length at V1; the head when no such echo shows
//   bottom  the onset of the echo from the far end, searched from past the free end to well past
//           the design length; the first echo that is not a void's pair of opposite echoes is the
//           bottom (a short bolt's echo lies early, and a multiple of it may lie at the design length)
//   ratio   the peak of the bottom echo over the peak of the incident pulse, the two amplitudes the
//           engineer's two right clicks pick; a clipped head's peak is estimated from its flanks
//
// The measured length follows the segment lengths' rule (V1 head to free end, V2 beyond), and the
// compactness and class come from the result dialog's computation. Where no bottom echo stands
// clearly above the noise of the record, there is no bottom, no ratio and no class, and the reason
// says so ("底端反射不清晰").
//
// The blows are aligned on their heads, normalised on their incident pulses and averaged with weights
// from their own noise, which is estimated from the record (the spread of its sample-to-sample
// steps). A blow that does not look like the others (a double hit, a flat channel) is left out, and
// the proposal says which blows it used.
//
// Everything here is a plain function of its input: no widgets, no settings, no state kept between
// calls, so test points can be read on several threads at once.

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class TestDataFile;
struct ModelRecord;
struct ProjectInfoBlock;

// What the reading made of one test point.
enum class ReadingStatus {
    Read, // a bottom echo was found
    NoClearEcho, // the waves were read, but no bottom echo stands clearly above the noise
    NoSignal, // no wave holds a pulse to read (flat or empty waves)
    BadInput, // the input cannot be read at all (sampling rate or velocity 0, no samples); see error
};

// How the blows went into the proposal.
enum class BlowUse {
    Single, // one wave only was given
    Combined, // several blows aligned and averaged
    Cleanest, // the others did not match: the cleanest blow alone
};

// The reading as seen in one wave: its own head and free end, the proposal's bottom echo found
// again in this wave's samples, and what the wave alone says of that echo.
struct WaveReading {
    int index = 0; // wave index in the test point (0-based)
    bool used = false; // went into the proposal
    int head = 0; // sample indexes in this wave
    int free = 0;
    std::optional<int> bottom;
    std::optional<double> ratio;
    std::optional<float> measuredLength; // m
    std::optional<bool> isShort;
    std::optional<float> compactness; // percent, floored as the result dialog stores it
    std::optional<int> grade; // 0..3 for Ⅰ类..Ⅳ类
    double confidence = 0.0; // 0..1
    QString reason;
    bool clipped = false; // the incident pulse reaches the converter's limit
    double noise = 0.0; // noise deviation, in sample units
    double echoSnr = 0.0; // bottom echo peak over the noise deviation; 0 without a bottom
};

struct ReadingProposal {
    ReadingStatus status = ReadingStatus::BadInput;
    QString error; // for BadInput: what is wrong, in words

    int wave = 0; // the wave the sample indexes below refer to
    int head = 0;
    int free = 0;
    std::optional<int> bottom;
    std::optional<double> ratio;
    std::optional<float> measuredLength; // m
    double designLength = 0.0; // m
    double v1 = 0.0; // m/s, the velocities the lengths were read with
    double v2 = 0.0;
    std::optional<bool> isShort; // measured length below 95 % of the design length
    std::optional<float> compactness; // percent, floored as the result dialog stores it
    std::optional<int> grade; // 0..3
    double confidence = 0.0; // 0..1
    QString reason; // in words, for the engineer

    BlowUse blowUse = BlowUse::Single;
    std::vector<int> usedWaves; // indexes of the blows that went in
    QString blowsText; // the same in words ("6次锤击对齐叠加（第1、2、3、4、5、6次）")
    double echoSnr = 0.0; // the bottom echo's peak over the noise deviation of one blow
    std::vector<WaveReading> waves; // one per wave read, in the order given

    bool hasBottom() const { return bottom.has_value(); }
};

// One test point as the reading takes it.
struct ReadingInput {
    std::vector<const std::int32_t*> waves; // each sampleCount values
    std::vector<int> indexes; // their wave indexes; empty: 0, 1, 2, ...
    int sampleCount = 0;
    double sampleRate = 0.0; // Hz
    double v1 = 0.0; // m/s, free (exposed) segment
    double v2 = 0.0; // m/s, anchored segment
    double designLength = 0.0; // m; 0: unknown, the search runs over most of the wave
    // Position in `waves` of the wave the proposal is mapped onto; -1: the cleanest blow.
    int referenceWave = -1;
};

ReadingProposal readTestPoint(const ReadingInput& in);

// Which waves of a data file and which velocities.
struct ReadingOptions {
    int wave = -1; // -1: every wave; else this wave alone
    std::optional<std::uint32_t> v1; // m/s; unset: the file's (header word 21, else the record's V1)
    std::optional<std::uint32_t> v2; // m/s; unset: the file's (header word 22, else the record's V2)
};

// The velocities a reading of this file uses: the options', else the file's own.
std::uint32_t readingV1(const TestDataFile& data, const ReadingOptions& options);
std::uint32_t readingV2(const TestDataFile& data, const ReadingOptions& options);

// A test data file already read (its waves and record, as TestDataFile::read leaves them). A wave
// index outside the file is BadInput.
ReadingProposal readTestPoint(const TestDataFile& data, const ReadingOptions& options = ReadingOptions());

// Reads the data file at path first; a file that cannot be read is BadInput with the reader's
// message.
ReadingProposal readTestPointFile(const QString& path, const ReadingOptions& options = ReadingOptions());

// Puts a proposal with a bottom on a model record: the head, free-end and tail marks, the ratio,
// the velocities it was read with (so that the stored lengths are the proposal's), then the result dialog's
// evaluation confirmed without an edit (compactness, class, description from the block's items, lengths back
// into the marks), and the state "proposed automatically" with its confidence. False, and the record
// untouched, without a bottom.
bool applyProposal(const ReadingProposal& proposal, ModelRecord& rec, ProjectInfoBlock& block);

// "combined", "cleanest", "single": the CLI's spelling.
const char* blowUseKey(BlowUse use);
// "底端反射不清晰": the reason given where no bottom echo stands clearly above the noise.
QString unclearEchoText();
