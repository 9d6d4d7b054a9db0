// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ProjectIo;
class QFile;
class QIODevice;
class QTemporaryDir;

// Writing an exported document (PDF, Word, Excel, page image) so that nothing half-written ever
// stands under the chosen name and nothing but that name changes:
// - the bytes go into a file inside a private folder (0700, a fresh name, made like mkdtemp) beside
//   the target, on the target's file system, so the final rename is one step and no other program
//   (nor a second export into the same folder) can meet the file while it grows;
// - every write goes through a device that remembers the first one that did not go out whole (Qt's
//   PDF engine and KZip carry on after a failed write), the sync is checked, and the finished
//   file can be checked once more before it gets the name;
// - the rename replaces whatever the name held, a symbolic link included: the link is replaced,
//   never the file it points to;
// - any failure removes the private folder and leaves what stood under the name before.
namespace officefile {

// A private folder beside a path, removed with its content when the object goes.
class ScratchFolder {
public:
    // In the folder of `beside` (a file or folder that need not exist yet).
    explicit ScratchFolder(const QString& beside);
    ~ScratchFolder();
    // False with *error when the folder does not take a new entry.
    bool make(QString* error);
    QString path() const;

private:
    QString m_strBeside;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// One document on its way to its name.
class Draft {
public:
    // Without a scratch folder the draft makes its own beside the target.
    Draft(const QString& target, ProjectIo& io, ScratchFolder* scratch = nullptr);
    ~Draft();
    Draft(const Draft&) = delete;
    Draft& operator=(const Draft&) = delete;

    // The target is checked (a folder is refused) and the private file made. False with *error.
    bool begin(QString* error);
    // The file that becomes the document, for writers that insist on a path (libxlsxwriter); after
    // begin() it exists and is empty.
    QString path() const { return m_strPath; }
    // After begin(): the device to write the document into (seekable; closing it keeps the file).
    QIODevice* device();
    // Bytes written through device().
    qint64 written() const;
    // Checks that every write went out and syncs the file; then `check`, when given, reads the
    // finished file at path() and returns what is wrong with it (empty when it is whole); then the
    // file gets the target's name and permissions (those of the file it replaces, or an ordinary
    // new file's). False with *error.
    using Check = std::function<QString(const QString& path)>;
    bool commit(QString* error, const Check& check = {});

    const QString& target() const { return m_strTarget; }

private:
    QString m_strTarget;
    ProjectIo& m_io;
    ScratchFolder* m_pScratch;
    std::unique_ptr<ScratchFolder> m_ownScratch;
    QString m_strPath;
    std::unique_ptr<QFile> m_file;
    std::unique_ptr<QIODevice> m_device;
    bool m_bCommitted = false;
};

// The whole of bytes as the document `target`, through a draft. False with *error (a sentence
// for the user) when any step fails.
bool writeReplacing(ProjectIo& io, const QString& target, const QByteArray& bytes, QString* error);

// What is wrong with the zip package at path (an .xlsx or .docx): empty when it opens, holds every
// part of `required`, and every XML part (.xml, .rels) reads to its end.
QString packageProblem(const QString& path, const QStringList& required);

// The sentence every failed export shows after the failure itself.
QString unchangedNote(const QString& target);
// A sentence of ours without its full stop, to stand inside another's brackets.
QString reasonText(const QString& sentence);
// The failure of a write or a sync: the disk is full or does not take the file.
QString writeFailedText();

} // namespace officefile
