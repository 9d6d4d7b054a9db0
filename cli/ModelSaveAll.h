// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CliCommand.h"

namespace cli {

// model save PROJECTFILE --auto --all: every test point without a model read by the automatic
// reading, and every proposal with a bottom saved in one write, as "接受所选" saves them.
int runSaveAll(const Args& a);

} // namespace cli
