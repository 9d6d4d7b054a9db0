// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class ManagementResult;
class QJsonObject;

// What the management subcommands (testpoint, model) print the same way.
namespace cli {

// The window's text, and what the log would say beside it, on one line; returns Failed.
int failWith(const ManagementResult& r);
// How a management subcommand ends: on success the JSON of what was done on stdout (Ok); on a
// partial outcome that JSON still, and the one line saying what failed and what stands changed
// (Failed); on any other failure the line only (Failed).
int finish(const ManagementResult& r, const QJsonObject& done);
// Finishes or takes back an operation on the project that a program cut short (ProjectRecovery),
// before a subcommand reads it. A writer (forWriting) stops when that fails: returns Failed after
// the line; a reader goes on, with the line as a warning. Returns Ok otherwise.
int recoverProject(const QString& projectPath, bool forWriting);
// The usage of command for a missing or unknown action; returns BadUsage.
int badAction(const QString& command, const QString& action);

} // namespace cli
