// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class ManagementResult;

// What the management subcommands (testpoint, model) print the same way.
namespace cli {

// The window's text, and what the log would say beside it, on one line; returns Failed.
int failWith(const ManagementResult& r);
// The usage of command for a missing or unknown action; returns BadUsage.
int badAction(const QString& command, const QString& action);

} // namespace cli
