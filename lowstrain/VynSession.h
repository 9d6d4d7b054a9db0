// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/FileResult.h"
#include "lowstrain/VynHeader.h"
#include "lowstrain/VynPileTrace.h"
#include "lowstrain/VynSiteSettings.h"

#include <functional>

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
//
// The folder's site settings (calibrations, amplification edits, blows left out, the processing
// switches; VynSiteSettings) are read when the folder opens and written at each change. A change
// that cannot be written is still kept for as long as the folder stays open, and the failure says
// so; a settings file that cannot be read is never written over.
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
    // Reads fileName of the open folder. On failure the error is returned and the pile read
    // before stays current, whole (header, records and name together).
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

    // The site settings of the folder, and why they could not be read (empty when they could).
    const VynSiteSettings& siteSettings() const { return m_site; }
    QString siteError() const { return m_strSiteError; }
    VynSiteMean siteMean() const { return m_site.siteMean(m_fileNames); }
    // The current pile processed, with its velocity and toe mark (an empty trace without one).
    VynPileTrace currentTrace() const;
    // Another pile of the folder, read afresh; on failure *result says why and the trace is empty.
    VynPileTrace traceOf(const QString& fileName, FileResult* result) const;

    // Changes of the site settings, for the current pile where they name none. Each fails with
    // the reason when it cannot be written (the change is then kept until the folder closes) or,
    // for the calibration, when the mark gives no velocity a pile can have.
    // The toe mark dragged to toeMillis after the onset: velocity = 2 L / t.
    FileResult calibrate(double toeMillis);
    FileResult clearCalibration();
    FileResult setAmpFactor(double factor);
    FileResult setAmpStart(int sample);
    FileResult setExcluded(const QVector<int>& blows);
    FileResult setSwitches(bool filter, bool amplify, bool average);

    static constexpr double kMinVelocity = 1000.0; // m/s; a calibration outside is refused
    static constexpr double kMaxVelocity = 6000.0;
    // Why a toe mark at toeMillis after the onset of a pile of pileLength metres cannot
    // calibrate it; empty when it can.
    static QString checkCalibration(int pileLength, double toeMillis);

    // Empty when an output (a PDF) may be written as target; otherwise the sentence that says why
    // not: a name that is one of the folder's own files (a .vyn or .vyp in any case, the settings
    // file or its temporary), the folder reached by any path, would destroy it.
    QString outputProblem(const QString& target) const;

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
    void openFolder(const QString& projectFile);
    FileResult changeSite(const std::function<void(VynSiteSettings&)>& change);
    FileResult changePile(const std::function<void(VynPileSettings&)>& change);

    QString m_strProjectFile;
    QString m_strFolder;
    QStringList m_fileNames;
    QString m_strCurrentFile;
    VynHeader m_header;
    QVector<QByteArray> m_records;
    bool m_bHeaderComplete = false;
    qint64 m_nFileSize = 0;
    VynSiteSettings m_site;
    QString m_strSiteError;
};
