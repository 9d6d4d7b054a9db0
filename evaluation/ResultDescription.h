// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>
#include <cstdint>

// The result description that the printed report carries, built from the items switched on in
// the result dialog. The order is fixed (bolt type, rock class, design length, measured, exposed,
// anchored, diameter, compactness, quality); the parts are separated by commas. A model not
// evaluated has no compactness and no class to tell: those two items say "未评定".

enum DescriptionItem {
    ItemDesignLen = 0, // 设计长度
    ItemMeasuredLen, // 实测长度
    ItemExposedLen, // 外露长度
    ItemAnchorLen, // 锚固长度
    ItemDiameter, // 杆体直径
    ItemCompactness, // 饱满度
    ItemBoltType, // 锚杆类型
    ItemRockClass, // 围岩等级
    ItemGrade, // 锚固等级
    DescriptionItemCount
};

struct DescriptionInput {
    std::array<bool, DescriptionItemCount> items{};
    QString strBoltType;
    QString strRockClass;
    QString strGrade; // the class combo's text
    double dDesignLen = 0.0;
    float fMeasuredLen = 0.0f;
    double dExposedLen = 0.0;
    std::uint32_t nDiameter = 0;
    float fCompactness = 0.0f;
    bool bEvaluated = true; // false: compactness and class are nobody's results
};

struct Description {
    QString strText;
    float fCompactness = 0.0f; // floored when the compactness item is on, else unchanged
    float fAnchorLen = 0.0f; // float32(measured - exposed)
};

Description buildDescription(const DescriptionInput& in);
