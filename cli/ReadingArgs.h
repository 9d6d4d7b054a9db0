// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CliCommand.h"
#include "evaluation/AutoReading.h"

namespace cli {

// --wave I, --v1 V and --v2 V of the commands that read a test point automatically. False, with the
// usage said on stderr and status set to BadUsage, when one is not a number.
bool readingOptions(const Args& args, const QString& command, ReadingOptions& options, int& status);

} // namespace cli
