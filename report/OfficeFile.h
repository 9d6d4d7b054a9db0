// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

class ProjectIo;

// Writing an exported document so that nothing half-written ever stands under the chosen name:
// the bytes go into a temporary file in the same folder (same file system, so the rename is one
// step), are synced, and the temporary file is renamed over the name. Any failure removes the
// temporary file and leaves what stood under the name before.
namespace officefile {

// False with *error (a sentence for the user) when any step fails.
bool writeReplacing(ProjectIo& io, const QString& target, const QByteArray& bytes, QString* error);

// For writers that insist on writing a path themselves (libxlsxwriter): a fresh, empty temporary
// file beside target, closed, whose name the caller writes and then hands to commit(). Empty (and
// *error) when the folder does not take a new file.
QString reserveBeside(const QString& target, QString* error);
// Syncs the finished temporary file and renames it over target; removes it on failure.
bool commit(ProjectIo& io, const QString& temporary, const QString& target, QString* error);

// The sentence every failed export shows after the failure itself.
QString unchangedNote(const QString& target);

} // namespace officefile
