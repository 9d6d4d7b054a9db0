// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QFile;

// Files a report reads that come from the user (a parameter file, a workbook to import): a name
// may be a FIFO, a device or something huge, and a plain open would block or read forever.
namespace inputfile {

// Opens path for reading when it is a regular file (a link to one is followed) of at most
// maxBytes. The open itself never blocks: anything else is refused before a byte is read. False
// with *error, a sentence for the user.
bool open(const QString& path, qint64 maxBytes, QFile& file, QString* error);

} // namespace inputfile
