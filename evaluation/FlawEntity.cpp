// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/FlawEntity.h"

#include <QCoreApplication>

// Maps type and degree indexes to display names, translated at each call and not cached.
QString FlawEntity::typeName(int type)
{
    switch (type) {
    case 0:
        return QCoreApplication::translate("FlawEntity", "不密实");
    case 1:
        return QCoreApplication::translate("FlawEntity", "空浆");
    case 2:
        return QCoreApplication::translate("FlawEntity", "接缝");
    default:
        return QString();
    }
}

QString FlawEntity::levelName(int level)
{
    // These indexes are stored in records, and LengthScale picks out severe voids by type 1 with
    // degree 3, so renumbering would change its lengths.
    switch (level) {
    case 0:
        return QCoreApplication::translate("FlawEntity", "轻微");
    case 1:
        return QCoreApplication::translate("FlawEntity", "较严重");
    case 2:
        return QCoreApplication::translate("FlawEntity", "严重");
    case 3:
        return QCoreApplication::translate("FlawEntity", "很严重");
    default:
        return QString();
    }
}
