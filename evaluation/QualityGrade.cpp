// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/QualityGrade.h"

#include <QCoreApplication>

// Turns the stored indexes for quality class, rock class and bolt type into their Chinese display
// names. The three lookups are independent and keep no state; each call translates afresh, so a
// translator installed later affects the next call. An index outside a list yields an empty
// string, so callers can pass a raw record byte unchecked.
QString gradeName(int grade)
{
    switch (grade) {
    case 0:
        return QCoreApplication::translate("QualityGrade", "Ⅰ类");
    case 1:
        return QCoreApplication::translate("QualityGrade", "Ⅱ类");
    case 2:
        return QCoreApplication::translate("QualityGrade", "Ⅲ类");
    case 3:
        return QCoreApplication::translate("QualityGrade", "Ⅳ类");
    default:
        return QString();
    }
}

QString rockClassName(int rockClass)
{
    switch (rockClass) {
    case 0:
        return QCoreApplication::translate("QualityGrade", "Ⅰ级围岩");
    case 1:
        return QCoreApplication::translate("QualityGrade", "Ⅱ级围岩");
    case 2:
        return QCoreApplication::translate("QualityGrade", "Ⅲ级围岩");
    case 3:
        return QCoreApplication::translate("QualityGrade", "Ⅳ级围岩");
    // Index 4 is valid here, while gradeName returns an empty string for it.
    case 4:
        return QCoreApplication::translate("QualityGrade", "Ⅴ级围岩");
    default:
        return QString();
    }
}

QString boltTypeName(int boltType)
{
    switch (boltType) {
    case 0:
        return QCoreApplication::translate("QualityGrade", "全长砂浆锚杆");
    case 1:
        return QCoreApplication::translate("QualityGrade", "全长水泥锚杆");
    case 2:
        return QCoreApplication::translate("QualityGrade", "全长树脂锚杆");
    case 3:
        return QCoreApplication::translate("QualityGrade", "端头水泥锚杆");
    case 4:
        return QCoreApplication::translate("QualityGrade", "端头树脂锚杆");
    case 5:
        return QCoreApplication::translate("QualityGrade", "中空注浆锚杆");
    // Only the generic label; descriptionInput bypasses it and takes the stored text for this
    // type.
    case 6:
        return QCoreApplication::translate("QualityGrade", "自定义锚杆类型");
    default:
        return QString();
    }
}
