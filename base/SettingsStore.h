// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMap>
#include <QPair>
#include <QString>

#include <memory>

class QSettings;

// The process-wide settings: what the views and commands consult while they run, and the two
// values persisted in the INI file. Read and written directly; nobody is notified of changes.
// The only singleton of the program.
class SettingsStore {
public:
    static SettingsStore* instance();

    void setDefaults();
    // Writes the settings to the INI file. False when the folder or the file cannot be written
    // (read-only, full disk): lastError() then says so, for the caller to show.
    bool save();
    QString lastError() const { return m_lastError; }
    QString lastFilePath() const { return strLastFilePath; }

    // Folder of the INI file and of "projectparam.abc".
    static QString settingsDir();
    static QString iniFilePath();
    static QString projectParamFilePath();

    int nProjectType; // 0 .abp, 1 .acp, 2 .agp, 3 .vyp
    int nMarkMode; // 0 head, 1 tail, 2 free end, 3 tube, 4 defect, 5 nothing
    int nUnused[4];
    bool bShowMarkLine;
    int nCurFlawType;
    int nCurFlawLevel;
    bool bMarksFromModel;
    int nAnalysisMode; // 100..106
    int nFreqHigh;
    int nFreqLow;
    int nFilterMode;
    int nFillMode; // 0 upper, 1 lower, 2 both, 3 none
    bool bGrayMode;
    int nAxisMode; // 0 time, otherwise length
    double dSampleFreq;
    int nSampleCount;
    double dStretch;
    int nAmpType; // 0 none, 1 linear, 2 exponential, 3 logarithmic
    double dAmpFactor;
    QString strLastFilePath;
    bool bUseRibbon;
    bool bPickAmplitude;
    QMap<qint16, QPair<QString, qint16>> printFonts;
    QPair<int, QString> unusedPair[2];
    qint16 nPrintRows;
    qint16 nPrintCols;
    // The report's first page "检测结果汇总" and the rule its pass rate counts by (the index of
    // PassRule::atIndex: 0 passes Ⅰ类 to Ⅲ类). Print parameters: not kept in the INI file.
    bool bPrintSummary;
    int nPassRule;
    char projectBlock[1024];

    // Only for tests: forget the instance so that the next instance() reads the INI file again.
    static void resetForTesting();

private:
    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    std::unique_ptr<QSettings> m_settings;
    QString m_lastError;
};
