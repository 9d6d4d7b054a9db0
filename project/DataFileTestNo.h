// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "project/ProjectIo.h"

#include <QByteArray>
#include <QString>

class QFile;

// The test number field of a test data file, at 72 in both layouts: the rename writes as many bytes
// of it as a table entry's name holds (32) in the new layout, 10 in the old. A rename, and an add
// that gives a file another name than its header says, put the test point's name there; nothing
// else of the file changes, and no link is written through.
class DataFileTestNo {
public:
    // Opens a data file for reading and writing without following a link.
    static bool openForWriting(QFile& file, const QString& path);
    // The field's width for this file's layout.
    static int width(QFile& data);
    // name as the field holds it: width bytes, NUL-padded.
    static QByteArray field(const QString& name, int width);

    // What the field holds, read through a descriptor opened for writing, so that a file that
    // cannot be written is found out before anything changes. False when it cannot be had.
    static bool current(const QString& path, QByteArray* field);
    // Writes name into the data file's field when it holds something else, through io (checked
    // and synced). before gets what the field held, written whether it changed.
    static bool setName(ProjectIo& io, const QString& path, const QString& name, QByteArray* before = nullptr,
        bool* written = nullptr);
    // Puts back what setName found there.
    static bool putBack(ProjectIo& io, const QString& path, const QByteArray& before);
};
