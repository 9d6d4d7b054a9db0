// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What a reader or writer of the instrument's files hands back: success, or a failure code with
// the text to show. The readers never talk to the user; the main window puts message() into its
// critical box (title "错误"), halvix-cli prints it. Some failures are silent in the window
// (creating a project from a data directory); they still carry a text for the CLI and the log.
class FileResult {
public:
    enum Code {
        Ok = 0,
        OpenFailed, // the file cannot be opened for reading
        VersionTooLow, // data file header older than 5.0A
        TooManyWaves, // data file with more than kMaxWaves waves
        TooManySamples, // data file or model with more than kMaxSamples samples per wave
        UnsafeName, // a test point name that cannot name a file
        BadTestedNum, // project with nTestedNum outside 0..512
        ModelOutOfFile, // model offset or sample count pointing past the end of the file
        NoModel, // the entry has no saved model (not found, or offset 0)
        NotAProject, // the header fails the magic or kind test
        TooManyDataFiles, // more than 512 data files for a new project
        WriteFailed, // a file cannot be created or written
        UnknownSuffix, // not a data file suffix (.abd, .acd, .agd)
        FileIncomplete // data file empty, or ending inside its header text
    };

    FileResult() = default;
    static FileResult failure(Code code, const QString& message) { return FileResult(code, message); }

    bool ok() const { return m_code == Ok; }
    explicit operator bool() const { return ok(); }
    Code code() const { return m_code; }
    QString message() const { return m_message; }

private:
    FileResult(Code code, const QString& message)
        : m_code(code)
        , m_message(message)
    {
    }

    Code m_code = Ok;
    QString m_message;
};
