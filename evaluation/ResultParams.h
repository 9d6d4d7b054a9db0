// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/EvaluationState.h"
#include "datafiles/ModelRecord.h"
#include "datafiles/ProjectInfoBlock.h"
#include "evaluation/MarksFromLengths.h"

#include <QString>

#include <array>
#include <cstdint>

// What the result dialog edits, taken from the model record and the project block when it opens
// and put back when it is confirmed. Kept apart from the dialog so that the main window's
// handler stays a few lines and halvix-cli can run the same computation and confirmation.
struct ResultParams {
    float fCompactness = 0.0f; // percent
    std::uint32_t nDiameter = 0; // mm
    double dDesignLen = 0.0; // m
    QString strTestNo; // shown only: it names the model
    QString strTestPos;
    QString strBoltType;
    double dExposedLen = 0.0; // m
    QString strDescription;
    QString strRockClass; // not in the record: the dialog keeps it between openings
    double dAnchorLen = 0.0; // m
    double dReserved = 0.0;
    QString strInstallDate;
    QString strTestDate;
    std::array<std::uint8_t, 10> abItem{}; // description items, project block 568..577
    std::uint8_t bInstallDate = 0; // block 561
    std::uint8_t bTestDate = 0; // block 562
    std::uint8_t bDateFlag3 = 0; // block 563, no control shows it
    bool bCalc = false; // computing mode
    std::uint8_t nGrade = 3;
    std::uint8_t nRockClass = 0;
    std::uint8_t nBoltType = 0;
    float fRatio = 0.0f;
    float fMeasuredLen = 0.0f; // m
    std::uint8_t bCustomLen = 0;
    int nVoids = 0; // counted when the dialog opened; the reverse step needs it
    // From the record, so that the dialog can tell before confirming whether the marks can move.
    std::int32_t nHeadPos = 0;
    double dK1 = 0.0; // metres per sample at V1
    double dK2 = 0.0; // at V2
    EvaluationState state = EvaluationState::None; // the record's, when the dialog opened
};

// The state a confirmation leaves: evaluated by the engineer when the dialog computed a result
// (computing mode with a finite ratio) or the engineer confirmed a result already there (an
// automatic proposal becomes the engineer's); a model not evaluated that is only edited in
// display mode stays not evaluated, since nobody computed its compactness.
EvaluationState confirmedState(const ResultParams& p);

// Byte offsets of the dialog's switches in the project block.
constexpr int kBlockInstallDate = 561;
constexpr int kBlockTestDate = 562;
constexpr int kBlockDateFlag3 = 563;
constexpr int kBlockItems = 568; // ten bytes

// Field limits of the texts written back (bytes of gb18030 before the NUL).
constexpr int kTestDateBytes = 16; // NUL lands in the unused bytes at 276
constexpr int kInstallDateBytes = 15; // a 16th byte's NUL would wipe the test date's first byte
constexpr int kBoltTypeBytes = 19;
constexpr int kTestPosBytes = 39; // a 40th byte's NUL would land in V2
constexpr int kDescriptionBytes = 240;

// Opening: the record fields and block flags the dialog shows, the lengths from the marks,
// custom length off. strRockClass is left empty (the dialog keeps its own).
ResultParams resultParamsFromRecord(const ModelRecord& rec, const ProjectInfoBlock& block, bool bCalc);

// The design length as the record stores it (mm), rounded to the nearest millimetre: truncating
// value × 1000 would lose a millimetre of many lengths (4.007 m × 1000 = 4006.99…).
// False (and nothing written) for a negative, non-finite or too large value.
bool designLenToRecord(double metres, std::uint32_t& mm);

// Confirmation, in the dialog's write-back order: marks, classes and compactness and diameter,
// texts, design length, block flags, custom length and the exposed length, then the evaluation
// state (confirmedState). Returns what became of
// the marks (they stay when the lengths do not map back onto samples).
MarkStatus writeBackResult(const ResultParams& p, ModelRecord& rec, ProjectInfoBlock& block);

// What the description is built from: p's items, values and the names of its classes (a custom
// bolt type by its stored name); compactness and class only once there is a result.
struct DescriptionInput;
DescriptionInput descriptionInput(const ResultParams& p);

// Where the marks would go for the lengths in p (nothing is changed).
MarkStatus previewMarks(const ResultParams& p, MarkPositions& out);

// Why computing mode cannot compute a compactness from this ratio; empty when it can.
QString ratioProblem(float ratio);

struct EvaluationOutcome {
    bool bComputed = false; // false when the ratio was not finite: compactness and class kept
    MarkStatus marks = MarkStatus::Moved;
    QString strMessage; // the reasons, as the dialog shows them; empty when all went through
};

// The result dialog opened in computing mode and confirmed without an edit: compactness and
// class from the stored ratio and the lengths, the description from the block's items, the
// lengths through their three-decimal edits back into the marks. For halvix-cli.
EvaluationOutcome evaluateRecord(ModelRecord& rec, ProjectInfoBlock& block);

// The lengths the way the dialog's edits hold them: as their three-decimal texts read back.
double throughEdit(double v);
float throughEdit(float v);
