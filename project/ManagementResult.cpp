// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/ManagementResult.h"

#include <QCoreApplication>

// Chooses the box title by severity alone: Critical has its own, and Silent shares the other.
QString ManagementResult::title() const
{
    return m_show == Critical ? QCoreApplication::translate("ManagementResult", "错误")
                              : QCoreApplication::translate("ManagementResult", "提示");
}
