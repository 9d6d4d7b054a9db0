// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where a report of a site may not be written. An output (PDF, Word, Excel, page images) replaces
// whatever has its name, so a name that is one of the site's own files would destroy it: the
// project file, its lock, intent and temporary files, a test data file (or a file that would be
// taken for one: a data or project suffix in the project's or the data folder), anything in "Bak",
// and anything in the data folder when that is a folder of its own. Names are compared as the
// file system resolves them (folder links and ".." included); a link at the output's own name is
// replaced by the output, never followed, so it needs no check here.
namespace outputguard {

// Empty when a report of the project at projectPath may be written as target; otherwise the
// sentence that says why not (nothing has been written).
QString problem(const QString& target, const QString& projectPath);

} // namespace outputguard
