// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/FileResult.h"
#include "lowstrain/VynHeader.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// The open low-strain data: the folder of .vyn files with its project file (.vyp), the file list,
// and the current file's header and records. The window shows what it holds and asks it to change;
// it changes only after a step has succeeded, so what it holds is always one whole state.
//
// Records of one file at a time: reading a file replaces the records of the file read before, so
// pressing the same file twice does not grow the list.
class VynSession {
public:
    static constexpr int kProjectFileSize = 1024;
    static constexpr int kProjectCopiedBytes = 74; // bytes 0..73 of the data file

    // Opening a data file: writes its .vyp beside it (replacing one of that name) and lists the
    // folder, with no current file yet (selectFile(QFileInfo(path).fileName()) reads it).
    // Failures: OpenFailed (the data file cannot be read), WriteFailed (the .vyp cannot be
    // written; no file is left half written); either leaves the session as it was.
    FileResult openDataFile(const QString& path);
    // Opening a project file (.vyp): lists its folder; no current file. OpenFailed when it cannot
    // be read (nothing changes).
    FileResult openProjectFile(const QString& path);
    // Reads fileName of the open folder. On failure the current file, header and records are
    // cleared (never one pile's header under another's name) and the error returned.
    FileResult selectFile(const QString& fileName);
    // Forgets everything.
    void close();

    bool isOpen() const { return !m_strProjectFile.isEmpty(); }
    QString projectFile() const { return m_strProjectFile; }
    QString folder() const { return m_strFolder; }
    QStringList fileNames() const { return m_fileNames; }
    // The file read last; empty when none is read (or its reading failed).
    QString currentFile() const { return m_strCurrentFile; }
    bool hasCurrentFile() const { return !m_strCurrentFile.isEmpty(); }
    const VynHeader& header() const { return m_header; }
    const QVector<QByteArray>& records() const { return m_records; }
    // False when the current file is shorter than its 1024-byte header.
    bool isHeaderComplete() const { return m_bHeaderComplete; }
    qint64 currentFileSize() const { return m_nFileSize; }

    // The .vyp of a data file: same folder and name, suffix ".vyp".
    static QString projectPathFor(const QString& dataFile);
    // What that .vyp holds: bytes 0..73 of the data file's header, then 950 zero bytes.
    static QByteArray projectBytes(const QByteArray& dataHead);
    // Writes projectBytes(first bytes of dataFile) to projectPathFor(dataFile) through a temporary
    // file renamed over it, so a failure leaves any old .vyp whole; a symbolic link of that name is
    // refused, not followed. OpenFailed, WriteFailed.
    static FileResult writeProjectFile(const QString& dataFile, QString* projectPath = nullptr);
    // The plain files of folder whose suffix is "vyn" in any case, sorted by name.
    static QStringList listDataFiles(const QString& folder);

private:
    void clearCurrent();

    QString m_strProjectFile;
    QString m_strFolder;
    QStringList m_fileNames;
    QString m_strCurrentFile;
    VynHeader m_header;
    QVector<QByteArray> m_records;
    bool m_bHeaderComplete = false;
    qint64 m_nFileSize = 0;
};
