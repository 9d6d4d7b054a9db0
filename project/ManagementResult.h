// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// What a test-point or model operation hands back. The core never talks to the user: the main
// window shows message() in the box that show() names (critical: title "错误", information and
// warning: title "提示"), halvix-cli prints it, and a Silent result goes to the debug log only,
// as the operations have always ended many file failures without a word.
class ManagementResult {
public:
    enum Code {
        Ok = 0,
        NothingToDo, // the request changes nothing (rename to the same text, no sample buffer)
        OpenFailed, // the project file cannot be opened
        NotAProject, // the header fails the reader's test: writers never touch such a file
        BadTestedNum, // nTestedNum outside 0..512
        UnsafeName, // a name that cannot be used in a path inside the data folder
        NoEntry, // no table entry carries the name
        NameTaken, // a rename onto a name another test point already has
        TableFull, // files beyond the table's 512 entries were refused
        TooManySamples, // a model of more than 8192 samples
        WriteFailed, // a write, flush or the final rename failed; the old file is in place
        DataFileFailed, // the data file step of a rename failed
        Busy, // another program holds the project's lock
        ReadOnly, // the project, a data file or a folder the operation changes is read-only
        UnsafeLink, // a symbolic link stands where the operation would write, move or create
        NoRoom, // the file system says the operation's files do not fit
        PartlyDone, // a step failed after others had changed the site: message() says which
        Unfinished, // an earlier operation cut short cannot be finished; nothing else is done
        ChangedOnDisk // the table on disk is not the one in memory: the operation did not run
    };
    enum Show { Silent, Information, Warning, Critical };

    ManagementResult() = default;
    ManagementResult(Code code, Show show, const QString& message)
        : m_code(code)
        , m_show(show)
        , m_message(message)
    {
    }
    static ManagementResult success(const QString& message = QString())
    {
        return ManagementResult(Ok, Silent, message);
    }

    bool ok() const { return m_code == Ok; }
    // Some of the operation stands changed although it failed (code PartlyDone): the caller shows
    // message(), which says what failed and what changed, and keeps its own state in step with
    // what the result says was done.
    bool partial() const { return m_code == PartlyDone; }
    explicit operator bool() const { return ok(); }
    Code code() const { return m_code; }
    Show show() const { return m_show; }
    QString message() const { return m_message; }
    // The title of the box the window shows: "错误" for critical, "提示" for the others.
    QString title() const;

    // Texts for the log and the CLI that the window does not show.
    QStringList notes() const { return m_notes; }
    void addNote(const QString& note) { m_notes.append(note); }

private:
    Code m_code = Ok;
    Show m_show = Silent;
    QString m_message;
    QStringList m_notes;
};
