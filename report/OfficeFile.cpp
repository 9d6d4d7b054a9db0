// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/OfficeFile.h"

#include "datafiles/SafeFile.h"
#include "project/ProjectIo.h"

#include <KArchive>
#include <KArchiveDirectory>
#include <KArchiveFile>
#include <KZip>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>

namespace officefile {

namespace {

// Writes through the seam and remembers the first write that did not go out whole: the writers
// above (QPdfWriter, KZip) go on after a failure and would otherwise end with a short file.
class CheckedDevice : public QIODevice {
public:
    CheckedDevice(QFile& file, ProjectIo& io)
        : m_file(file)
        , m_io(io)
    {
    }
    bool failed() const { return m_bFailed; }
    qint64 end() const { return m_nEnd; }

    bool isSequential() const override { return false; }
    // The larger of the two, so that bytes already accepted count even if the file reports less.
    qint64 size() const override { return std::max(m_nEnd, m_file.size()); }
    // Two positions have to move together, the file's and the one QIODevice keeps. A refused seek
    // counts as a failure like a write does, since what follows would land in the wrong place.
    bool seek(qint64 pos) override
    {
        if (!m_file.seek(pos)) {
            m_bFailed = true;
            return false;
        }
        return QIODevice::seek(pos);
    }
    // The file stays open: the draft syncs it before it gets its name.
    void close() override { QIODevice::close(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override { return m_file.read(data, maxSize); }
    qint64 writeData(const char* data, qint64 size) override
    {
        // After one failure every later write is refused too, so nothing is added behind a gap,
        // and the flag stays set until commit asks for it.
        if (m_bFailed || !m_io.write(m_file, data, size)) {
            m_bFailed = true;
            return -1;
        }
        // The furthest position reached, not a sum of sizes: after 100 bytes, going back to 10 and
        // writing 4 leaves it at 100.
        m_nEnd = std::max(m_nEnd, m_file.pos());
        return size;
    }

private:
    // Held by reference: the file and the seam must outlive this device, which is why Draft lets
    // go of the device first.
    QFile& m_file;
    ProjectIo& m_io;
    bool m_bFailed = false;
    qint64 m_nEnd = 0;
};

QString folderText(const QString& target)
{
    return QDir::toNativeSeparators(QFileInfo(target).absolutePath());
}

} // namespace

QString unchangedNote(const QString& target)
{
    return QObject::tr("“%1”保持原样。").arg(QDir::toNativeSeparators(target));
}

QString reasonText(const QString& sentence)
{
    // 0x3002 is the ideographic full stop "。"; a sentence that ends otherwise comes back
    // unchanged.
    return sentence.endsWith(QChar(0x3002)) ? sentence.chopped(1) : sentence;
}

QString writeFailedText()
{
    return QObject::tr("写入文件失败（磁盘已满或不可写）。");
}

ScratchFolder::ScratchFolder(const QString& beside)
    : m_strBeside(QFileInfo(beside).absoluteFilePath())
{
}

ScratchFolder::~ScratchFolder() = default;

bool ScratchFolder::make(QString* error)
{
    // A repeated call keeps the folder, so several drafts can share one although each begin()
    // calls make().
    if (m_dir)
        return true;
    const QFileInfo info(m_strBeside);
    // Hidden and named after what it is for, so that what a crash leaves is plain to see; the
    // name cut so that the folder's fits where the file's does.
    auto dir = std::make_unique<QTemporaryDir>(
        info.absolutePath() + QStringLiteral("/.") + info.fileName().left(64) + QStringLiteral(".XXXXXX"));
    if (!dir->isValid()) {
        *error = QObject::tr("无法在文件夹“%1”中写入文件（%2）。")
                     .arg(folderText(m_strBeside), dir->errorString());
        return false;
    }
    // Set only once the folder is valid: after a failure path() stays empty and a later call tries
    // again.
    m_dir = std::move(dir);
    return true;
}

QString ScratchFolder::path() const
{
    return m_dir ? m_dir->path() : QString();
}

Draft::Draft(const QString& target, ProjectIo& io, ScratchFolder* scratch)
    : m_strTarget(target)
    , m_io(io)
    , m_pScratch(scratch)
{
}

Draft::~Draft()
{
    // The device refers to the file, so it goes first; the file is then closed before it is
    // removed. A scratch folder of the draft's own follows when the members are destroyed.
    m_device.reset();
    m_file.reset();
    if (!m_bCommitted && !m_strPath.isEmpty())
        QFile::remove(m_strPath); // a shared scratch folder goes later, with its owner
}

bool Draft::begin(QString* error)
{
    const QFileInfo info(m_strTarget);
    if (info.isDir()) {
        *error = QObject::tr("“%1”是一个文件夹，不能保存为文件。").arg(QDir::toNativeSeparators(m_strTarget));
        return false;
    }
    if (!QFileInfo(info.absolutePath()).isDir()) {
        *error = QObject::tr("文件夹“%1”不存在。").arg(folderText(m_strTarget));
        return false;
    }
    // Only a draft that was given no folder owns one; m_pScratch serves both cases from here on.
    if (!m_pScratch) {
        m_ownScratch = std::make_unique<ScratchFolder>(m_strTarget);
        m_pScratch = m_ownScratch.get();
    }
    if (!m_pScratch->make(error))
        return false;
    m_strPath = m_pScratch->path() + QLatin1Char('/') + info.fileName();
    m_file = std::make_unique<QFile>(m_strPath);
    // NewOnly refuses a name that exists already, which two drafts for the same file name in one
    // shared folder would run into.
    if (!m_file->open(QIODevice::ReadWrite | QIODevice::NewOnly)) {
        *error = QObject::tr("无法在文件夹“%1”中写入文件（%2）。")
                     .arg(folderText(m_strTarget), m_file->errorString());
        // Cleared so that the destructor does not remove a file this draft did not create.
        m_strPath.clear();
        return false;
    }
    m_device = std::make_unique<CheckedDevice>(*m_file, m_io);
    // Unbuffered, so that QIODevice holds no data of its own beside the file's.
    m_device->open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    return true;
}

QIODevice* Draft::device()
{
    return m_device.get();
}

qint64 Draft::written() const
{
    // commit() drops the device, so the count has to be read before it; afterwards this returns 0.
    return m_device ? static_cast<const CheckedDevice*>(m_device.get())->end() : 0;
}

// To be called once, after begin() has returned true. Until the replace step the target is
// untouched, so each earlier return leaves it as it was and the destructor clears the private file
// away.
bool Draft::commit(QString* error, const Check& check)
{
    if (!m_file) {
        *error = writeFailedText();
        return false;
    }
    const auto* checked = static_cast<const CheckedDevice*>(m_device.get());
    // A known write failure already decides the result, so the sync is then not even tried.
    if (checked->failed() || !m_io.sync(*m_file)) {
        *error = writeFailedText();
        return false;
    }
    // Released before the file it refers to is closed; the check then opens the finished file by
    // its path, with no handle of ours still on it.
    m_device.reset();
    m_file->close();
    if (check) {
        const QString problem = check(m_strPath);
        if (!problem.isEmpty()) {
            *error = problem;
            return false;
        }
    }
    // The permissions of the file it replaces (never those of a link's target), or an ordinary
    // new file's; the private file itself is 0600.
    QFile::setPermissions(m_strPath,
        SafeFile::isRegularFile(m_strTarget) ? QFileInfo(m_strTarget).permissions()
                                             : QFileDevice::ReadOwner | QFileDevice::WriteOwner
                | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (!m_io.replace(m_strPath, m_strTarget)) {
        *error = QObject::tr("无法以“%1”的名字保存文件。").arg(QDir::toNativeSeparators(m_strTarget));
        return false;
    }
    // Set only after the rename: from now on the private path names nothing that the destructor
    // would have to remove.
    m_bCommitted = true;
    return true;
}

QString packageProblem(const QString& path, const QStringList& required)
{
    KZip zip(path);
    if (!zip.open(QIODevice::ReadOnly))
        return writeFailedText();
    const KArchiveDirectory* root = zip.directory();
    for (const QString& name : required) {
        const KArchiveEntry* e = root->entry(name);
        if (!e || !e->isFile())
            return writeFailedText();
    }
    // The empty string stands for the root. Folders found on the way are queued by their full
    // path, such as "word" and then "word/_rels", so the walk needs no recursion.
    QStringList pending = {QString()};
    while (!pending.isEmpty()) {
        const QString folder = pending.takeLast();
        const auto* dir
            = static_cast<const KArchiveDirectory*>(folder.isEmpty() ? root : root->entry(folder));
        for (const QString& name : dir->entries()) {
            const QString full = folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
            const KArchiveEntry* e = dir->entry(name);
            if (e->isDirectory()) {
                pending << full;
                continue;
            }
            if (!name.endsWith(QLatin1String(".xml")) && !name.endsWith(QLatin1String(".rels")))
                continue;
            // A part cut short (or left empty) by a failed write does not read to its end.
            QXmlStreamReader xml(static_cast<const KArchiveFile*>(e)->data());
            while (!xml.atEnd())
                xml.readNext();
            // atEnd() is also true after an error, so the loop ends either way and only this test
            // tells a broken part from a whole one.
            if (xml.hasError())
                return writeFailedText();
        }
    }
    return QString();
}

bool writeReplacing(ProjectIo& io, const QString& target, const QByteArray& bytes, QString* error)
{
    // Each early return below destroys the draft, and with it the private file and folder.
    Draft draft(target, io);
    if (!draft.begin(error))
        return false;
    // A failed write returns -1, which differs from the size even when bytes is empty.
    if (draft.device()->write(bytes) != bytes.size()) {
        *error = writeFailedText();
        return false;
    }
    return draft.commit(error);
}

} // namespace officefile
