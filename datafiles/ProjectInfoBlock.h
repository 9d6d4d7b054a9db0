// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// The 1024-byte project information block: the same bytes sit after a project file's header,
// in the settings store and in "projectparam.abc". Fourteen 40-byte gb18030 text slots (the
// first twelve are the report's texts), then the result dialog's switches, then bytes that are
// only carried along.
// (The field table keeps its offset column aligned.)
// clang-format off
struct ProjectInfoBlock
{
    enum Slot {
        ProjectName = 0,   // 工程名称
        ItemName,          // 项目名称
        UnitName,          // 单元名称
        Instrument,        // 仪器型号
        Standard,          // 检测依据
        Constructor,       // 施工单位
        Supervisor,        // 监理单位
        TestingOrg,        // 检测单位
        ReportNo,          // 报告编号
        Tester,            // 检测人员
        Interpreter,       // 解释人员
        Checker,           // 校准人员
        Spare12,           // read by nobody
        Spare13,           // read by nobody
        TextSlotCount
    };
    static constexpr int kSlotSize = 40;

    char szSlots[TextSlotCount][kSlotSize]; //   0
    std::uint8_t switches[40];              // 560 result dialog switches (561..563, 568..577)
    std::uint8_t reserved[424];             // 600

    QString text(Slot slot) const;
    // Stored as the print-setup dialog stores it: at most 39 bytes and a NUL, cut between characters.
    void setText(Slot slot, const QString& text);

    // The byte at an absolute offset of the block.
    std::uint8_t& byteAt(int offset) { return reinterpret_cast<std::uint8_t*>(this)[offset]; }
    std::uint8_t byteAt(int offset) const { return reinterpret_cast<const std::uint8_t*>(this)[offset]; }

    // A "projectparam.abc" file's bytes: exactly one block, nothing before or after it. False
    // (out untouched) for any other size.
    static bool fromFileBytes(const QByteArray& bytes, ProjectInfoBlock& out);

    // The values the main window's copy receives when its data is reset; bytes the reset does
    // not name keep what they held.
    void reset();
};
// clang-format on
static_assert(offsetof(ProjectInfoBlock, switches) == 560, "switches at 560");
static_assert(offsetof(ProjectInfoBlock, reserved) == 600, "reserved at 600");
static_assert(sizeof(ProjectInfoBlock) == 1024, "ProjectInfoBlock is 1024 bytes");
