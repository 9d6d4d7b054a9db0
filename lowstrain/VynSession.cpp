// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowstrain/VynSession.h"

#include "datafiles/SafeFile.h"
#include "lowstrain/VynFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Holds the state of one open low-strain folder and carries edits through to its settings file.
// Opening a data or project file ends in openFolder, which lists the folder, clears the current
// pile and loads the site settings; selectFile then reads one file into the current members. The
// setters pass through changePile, which needs a current pile, or go straight to changeSite, which
// writes to disk and falls back to the copy in memory on failure. Traces are built on request from
// the records and settings, so they reflect the latest change.
QString tr(const char* text)
{
    return QCoreApplication::translate("VynSession", text);
}

} // namespace

// Only the last suffix is replaced: "a.b.vyn" gives "a.b.vyp".
QString VynSession::projectPathFor(const QString& dataFile)
{
    const QFileInfo info(dataFile);
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".vyp");
}

// The result is 1024 bytes even for a short data file: 74 bytes are followed by 950 zeros, 10
// bytes by 1014.
QByteArray VynSession::projectBytes(const QByteArray& dataHead)
{
    QByteArray out = dataHead.left(kProjectCopiedBytes);
    out.append(QByteArray(kProjectFileSize - out.size(), '\0'));
    return out;
}

FileResult VynSession::writeProjectFile(const QString& dataFile, QString* projectPath)
{
    QFile data(dataFile);
    if (!data.open(QIODevice::ReadOnly))
        return FileResult::failure(FileResult::OpenFailed, tr("文件打开失败，请重试！"));
    const QByteArray head = data.read(kProjectCopiedBytes);
    data.close();

    const QString path = projectPathFor(dataFile);
    const QByteArray bytes = projectBytes(head);
    // A .vyp marked read-only is not replaced, by root neither: whoever made it so means it. One
    // that already holds these bytes needs no writing.
    if (SafeFile::isRegularFile(path) && !SafeFile::isWritable(path)) {
        QFile old(path);
        // Asking for one byte more than needed makes a longer file with the same beginning compare
        // as different.
        if (!old.open(QIODevice::ReadOnly) || old.read(bytes.size() + 1) != bytes)
            return FileResult::failure(FileResult::WriteFailed,
                tr("低应变工程文件 %1 是只读的，未做任何更改。").arg(QDir::toNativeSeparators(path)));
        if (projectPath)
            *projectPath = path;
        return FileResult();
    }
    // Through "<name>.part" renamed over the old file; a link of that name is not followed.
    if (!SafeFile::writeWhole(path, bytes, true)) {
        // errno is saved at once, since the calls that build the message may change it.
        const int error = errno;
        const QString reason = SafeFile::isLink(path) ? tr("该名称是一个符号链接")
                                                      : QString::fromLocal8Bit(std::strerror(error));
        return FileResult::failure(FileResult::WriteFailed,
            tr("无法写入低应变工程文件 %1（%2）。").arg(QDir::toNativeSeparators(path), reason));
    }
    if (projectPath)
        *projectPath = path;
    return FileResult();
}

// Only the text after the last dot counts, so "a.vyn.bak" is not listed.
QStringList VynSession::listDataFiles(const QString& folder)
{
    QStringList out;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& entry : entries)
        if (entry.suffix().compare(QLatin1String("vyn"), Qt::CaseInsensitive) == 0)
            out << entry.fileName();
    return out;
}

// The project file is written before any member changes, which is how a failure leaves the
// previous folder open.
FileResult VynSession::openDataFile(const QString& path)
{
    QString project;
    const FileResult written = writeProjectFile(path, &project);
    if (!written)
        return written;
    openFolder(project);
    return FileResult();
}

// The file is opened only to prove that it can be read; its content is not looked at, because the
// folder listing supplies the data files.
FileResult VynSession::openProjectFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileResult::failure(FileResult::OpenFailed, tr("文件打开失败，请重试！"));
    file.close();
    openFolder(QFileInfo(path).absoluteFilePath());
    return FileResult();
}

// Unreadable site settings do not stop the folder from opening. Their message goes to
// m_strSiteError, which later keeps changeSite from writing.
void VynSession::openFolder(const QString& projectFile)
{
    m_strProjectFile = projectFile;
    m_strFolder = QFileInfo(projectFile).absolutePath();
    m_fileNames = listDataFiles(m_strFolder);
    clearCurrent();
    // Reset first because load leaves its output alone on failure, and the previous folder's
    // settings would otherwise stay in force here.
    m_site = VynSiteSettings();
    const FileResult site = VynSiteStore::load(m_strFolder, &m_site);
    m_strSiteError = site ? QString() : site.message();
}

FileResult VynSession::selectFile(const QString& fileName)
{
    VynFile file;
    // An empty name is refused here, as the path built from it would be the folder itself.
    const FileResult result = fileName.isEmpty()
        ? FileResult::failure(FileResult::OpenFailed, tr("文件打开失败，请重试！"))
        : file.read(m_strFolder + QLatin1Char('/') + fileName);
    if (!result)
        return result;
    m_strCurrentFile = fileName;
    m_header = file.header();
    m_records = file.records();
    m_bHeaderComplete = file.isHeaderComplete();
    m_nFileSize = file.fileSize();
    return result;
}

// These five members describe one file and are reset together; the empty name is what makes
// hasCurrentFile false.
void VynSession::clearCurrent()
{
    m_strCurrentFile.clear();
    m_header = VynHeader();
    m_records.clear();
    m_bHeaderComplete = false;
    m_nFileSize = 0;
}

void VynSession::close()
{
    m_strProjectFile.clear();
    m_strFolder.clear();
    m_fileNames.clear();
    clearCurrent();
    m_site = VynSiteSettings();
    m_strSiteError.clear();
}

QString VynSession::outputProblem(const QString& target) const
{
    const QFileInfo out(target);
    // The canonical path resolves links and "..", so another spelling of the open folder still
    // matches. It is empty for a folder that does not exist, which cannot be the open one.
    const QString folder = QFileInfo(out.absolutePath()).canonicalFilePath();
    if (folder.isEmpty() || folder != QFileInfo(m_strFolder).canonicalFilePath())
        return QString();
    const QString name = out.fileName();
    const QString suffix = out.suffix();
    // The prefix test with the dot also covers names such as "halvix-lowstrain.json.part".
    const bool own = suffix.compare(QLatin1String("vyn"), Qt::CaseInsensitive) == 0
        || suffix.compare(QLatin1String("vyp"), Qt::CaseInsensitive) == 0 || name == VynSiteStore::fileName()
        || name.startsWith(VynSiteStore::fileName() + QLatin1Char('.'));
    if (!own)
        return QString();
    return tr("不能保存为“%1”：这是文件夹中的低应变数据文件、工程文件或设置文件（或会被当作这样的文件）。"
              "未写入任何文件，请另选文件名。")
        .arg(QDir::toNativeSeparators(target));
}

VynPileTrace VynSession::currentTrace() const
{
    if (!hasCurrentFile())
        return VynPileTrace();
    return VynPileTrace::make(m_strCurrentFile, m_header, m_records, m_site, siteMean());
}

// result must point to an object, as it is written on every path. The current pile comes from the
// records in memory, without reading the file again.
VynPileTrace VynSession::traceOf(const QString& fileName, FileResult* result) const
{
    if (fileName == m_strCurrentFile && hasCurrentFile()) {
        *result = FileResult();
        return currentTrace();
    }
    VynFile file;
    *result = file.read(m_strFolder + QLatin1Char('/') + fileName);
    if (!*result)
        return VynPileTrace();
    return VynPileTrace::make(fileName, file.header(), file.records(), m_site, siteMean());
}

// change can run twice, once inside modify on the settings read from disk and again on m_site when
// that fails. It must therefore set values, not add to them.
FileResult VynSession::changeSite(const std::function<void(VynSiteSettings&)>& change)
{
    const QString kept = tr("这项改动在本次打开期间有效，但没有保存。");
    // The settings file exists but was not understood, so the change goes to memory only and
    // modify is not called.
    if (!m_strSiteError.isEmpty()) {
        change(m_site);
        return FileResult::failure(FileResult::OpenFailed,
            m_strSiteError + QLatin1Char('\n') + tr("为免丢失其中的内容，该文件未被改写。") + kept);
    }
    VynSiteSettings now;
    const FileResult r = VynSiteStore::modify(m_strFolder, change, &now);
    if (r) {
        // Takes over the state that was written, including entries another program put in the file
        // since the folder was opened.
        m_site = now;
        return r;
    }
    change(m_site);
    return FileResult::failure(r.code(), r.message() + QLatin1Char('\n') + kept);
}

FileResult VynSession::changePile(const std::function<void(VynPileSettings&)>& change)
{
    if (!hasCurrentFile())
        return FileResult::failure(FileResult::OpenFailed, tr("没有打开的桩。"));
    const QString name = m_strCurrentFile;
    return changeSite([&](VynSiteSettings& site) {
        // Works on the pile's stored settings, so the values that change does not touch are kept.
        VynPileSettings p = site.pile(name);
        change(p);
        site.setPile(name, p);
    });
}

QString VynSession::checkCalibration(int pileLength, double toeMillis)
{
    if (pileLength <= 0)
        return tr("文件未给出桩长，无法按桩底反射标定波速，未标定。");
    // Written as a negation so that NaN is refused along with zero and negative times.
    if (!(toeMillis > 0.0))
        return tr("桩底须标在桩头起跳之后，未标定。");
    // The pulse travels down and back, 2 L, and the time is in milliseconds, hence 2000. A 20 m
    // pile with its toe at 10 ms gives 2000 * 20 / 10 = 4000 m/s; at 50 ms it gives 800 and is
    // refused.
    const double velocity = 2000.0 * pileLength / toeMillis;
    if (!(velocity >= kMinVelocity && velocity <= kMaxVelocity))
        return tr("桩底标在起跳后 %1 ms 处，求得的波速 %2 m/s 不在 %3 到 %4 m/s 之间，未标定。")
            .arg(toeMillis, 0, 'f', 2)
            .arg(velocity, 0, 'f', 0)
            .arg(kMinVelocity)
            .arg(kMaxVelocity);
    return QString();
}

FileResult VynSession::calibrate(double toeMillis)
{
    if (!hasCurrentFile())
        return FileResult::failure(FileResult::OpenFailed, tr("没有打开的桩。"));
    const int length = m_header.pileLength();
    const QString why = checkCalibration(length, toeMillis);
    if (!why.isEmpty())
        return FileResult::failure(FileResult::OpenFailed, why);
    const double velocity = 2000.0 * length / toeMillis;
    // The length is stored beside the velocity because the velocity was derived from it.
    return changePile([&](VynPileSettings& p) {
        p.dToeMillis = toeMillis;
        p.dVelocity = velocity;
        p.nPileLength = length;
    });
}

FileResult VynSession::clearCalibration()
{
    return changePile([](VynPileSettings& p) {
        p.dToeMillis = 0.0;
        p.dVelocity = 0.0;
        p.nPileLength = 0;
    });
}

FileResult VynSession::setAmpFactor(double factor)
{
    const QString why = VynProcessing::checkAmpFactor(factor);
    if (!why.isEmpty())
        return FileResult::failure(FileResult::OpenFailed, why + tr("，未改动。"));
    // The flag has to be set with the factor, since toJson writes the factor only when the flag is
    // on.
    return changePile([&](VynPileSettings& p) {
        p.bAmpFactorSet = true;
        p.dAmpFactor = factor;
    });
}

FileResult VynSession::setAmpStart(int sample)
{
    // A negative start is refused because the settings use it to mean "not set".
    if (sample < 0 || sample > 8192)
        return FileResult::failure(
            FileResult::OpenFailed, tr("放大起点须为 0 到 8192 的采样点序号，未改动。"));
    return changePile([&](VynPileSettings& p) { p.nAmpStart = sample; });
}

FileResult VynSession::setExcluded(const QVector<int>& blows)
{
    QVector<int> sorted;
    // With three records, {2, 0, 2, 5} becomes {0, 2}: blows that do not exist and repeats are
    // dropped.
    for (int b : blows)
        if (b >= 0 && b < m_records.size() && !sorted.contains(b))
            sorted << b;
    std::sort(sorted.begin(), sorted.end());
    return changePile([&](VynPileSettings& p) { p.excluded = sorted; });
}

// The switches belong to the whole folder, so no current pile is needed.
FileResult VynSession::setSwitches(bool filter, bool amplify, bool average)
{
    return changeSite([&](VynSiteSettings& site) {
        site.bFilter = filter;
        site.bAmplify = amplify;
        site.bAverage = average;
    });
}
