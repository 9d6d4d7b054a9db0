// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// halvix-cli report FOLDER.vyp --pdf OUT [--piles A,B,...]: the pile pages of a low-strain folder
// (CmdReportVyn.cpp); `report` hands a .vyp to it.
namespace cli {

extern const char* const kVynReportUsage;
bool isVynReport(const QStringList& arguments);
int runVynReport(const QStringList& arguments);

} // namespace cli
