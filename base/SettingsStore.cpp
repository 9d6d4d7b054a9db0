// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsStore.h"

#include <QAtomicPointer>
#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QStandardPaths>

#include <cstring>

namespace {
// Holds the one settings object, created on first use, and carries two of its fields to and from
// the INI file. The constructor applies setDefaults() before it reads the stored folder and ribbon
// switch, and save() writes those two back. The atomic pointer and the mutex guard the creation of
// the object, not access to its fields.
QAtomicPointer<SettingsStore> g_instance;
QMutex g_instanceMutex;

const char* const kDefaultFontFamily = "微软雅黑";
} // namespace

SettingsStore* SettingsStore::instance()
{
    // The acquire load pairs with the release store below: a thread that sees the pointer also
    // sees the finished object, and takes no lock.
    SettingsStore* p = g_instance.loadAcquire();
    if (!p) {
        QMutexLocker lock(&g_instanceMutex);
        p = g_instance.loadAcquire(); // someone may have won the race while we waited
        if (!p) {
            p = new SettingsStore;
            g_instance.storeRelease(p);
        }
    }
    return p;
}

void SettingsStore::resetForTesting()
{
    QMutexLocker lock(&g_instanceMutex);
    // Pointers obtained from instance() earlier dangle after this.
    delete g_instance.fetchAndStoreAcquire(nullptr);
}

// The result ends in a slash, so callers append a file name directly.
QString SettingsStore::settingsDir()
{
    // The instrument software kept its settings in a fixed folder on drive C; here the same
    // folder names live under the platform's settings location.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/QUORVANE/ZEL_ANALYSIS/etc/");
}

QString SettingsStore::iniFilePath()
{
    return settingsDir() + QStringLiteral("ZEL_Config.ini");
}

QString SettingsStore::projectParamFilePath()
{
    return settingsDir() + QStringLiteral("projectparam.abc");
}

SettingsStore::SettingsStore()
    : m_settings(new QSettings(iniFilePath(), QSettings::IniFormat))
{
    // setDefaults() does not touch this block, so it is zeroed here.
    std::memset(projectBlock, 0, sizeof projectBlock);
    setDefaults();
    // A missing key yields an empty string and overwrites the home folder set just before; the
    // second setDefaults() below puts it back.
    strLastFilePath = m_settings->value(QStringLiteral("SysParam/strLastFilePath")).toString();
    if (strLastFilePath.isEmpty()) {
        // Without a remembered folder the file is taken as new: the ribbon switch is not read.
        setDefaults();
        return;
    }
    // With a remembered folder but no stored switch this gives false, whereas a new file keeps the
    // default true.
    bUseRibbon = m_settings->value(QStringLiteral("SysParam/bUseRibbon"), false).toBool();
}

// Defined here, where QSettings is a complete type, because the unique_ptr member has to delete
// it.
SettingsStore::~SettingsStore() = default;

void SettingsStore::setDefaults()
{
    nProjectType = 0;
    nMarkMode = 5;
    for (int& v : nUnused)
        v = -1;
    bShowMarkLine = true;
    nCurFlawType = 0;
    nCurFlawLevel = 0;
    bMarksFromModel = true;
    nAnalysisMode = 100;
    nFreqHigh = 6000;
    nFreqLow = 2500;
    nFilterMode = 1;
    nFillMode = 0;
    bGrayMode = false;
    nAxisMode = 0;
    dSampleFreq = 500000.0;
    nSampleCount = 8192;
    dStretch = 1.0;
    nAmpType = 0;
    dAmpFactor = 2.5;
    // "D:/" on the instrument's Windows machines; the home folder is the same idea here.
    strLastFilePath = QDir::homePath() + QLatin1Char('/');
    bUseRibbon = true;
    bPickAmplitude = false;
    printFonts.clear();
    // Keys 0 to 4 each get the default family at size 10; clearing first drops other keys.
    for (qint16 key = 0; key <= 4; ++key)
        printFonts.insert(key, qMakePair(QString::fromUtf8(kDefaultFontFamily), qint16(10)));
    for (auto& pair : unusedPair)
        pair = qMakePair(0, QString());
    nPrintRows = 1;
    nPrintCols = 1;
    bPrintSummary = false;
    nPassRule = 0;
}

bool SettingsStore::save()
{
    m_lastError.clear();
    if (!QDir().mkpath(settingsDir())) {
        m_lastError = QCoreApplication::translate("SettingsStore", "无法创建设置文件夹%1，设置未保存！")
                          .arg(settingsDir());
        return false;
    }
    m_settings->beginGroup(QStringLiteral("SysParam"));
    m_settings->setValue(QStringLiteral("strLastFilePath"), strLastFilePath);
    m_settings->setValue(QStringLiteral("bUseRibbon"), uint(bUseRibbon ? 1 : 0));
    m_settings->endGroup();
    // Forces the write now, so that status() below can report a failure to reach the disk.
    m_settings->sync();
    m_settings->beginGroup(QStringLiteral("PrintParam"));
    m_settings->endGroup();
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError) {
        m_lastError = QCoreApplication::translate("SettingsStore", "无法写入设置文件%1，设置未保存！")
                          .arg(m_settings->fileName());
        return false;
    }
    return true;
}
