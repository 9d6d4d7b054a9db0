// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <unistd.h>

// Runs $HALVIX_CLI with the given arguments and keeps what it said, as asUser (a uid, through
// setpriv) when given. A crash or a run of more than a minute is exit code -1.
struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    QJsonObject json() const { return QJsonDocument::fromJson(out).object(); }
    QString errText() const { return QString::fromUtf8(err); }
};

// What a started process said when it ends (within timeoutMs).
inline CliRun cliRunOf(QProcess& p, int timeoutMs = 60000)
{
    CliRun r;
    if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit)
        return r; // a crash is exit -1
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

inline CliRun runCli(const QStringList& args, const QString& asUser = QString())
{
    QProcess p;
    if (asUser.isEmpty())
        p.start(qEnvironmentVariable("HALVIX_CLI"), args);
    else
        p.start(QStringLiteral("setpriv"),
            QStringList{QStringLiteral("--reuid=") + asUser, QStringLiteral("--regid=") + asUser,
                QStringLiteral("--clear-groups"), qEnvironmentVariable("HALVIX_CLI")}
                + args);
    return cliRunOf(p);
}

// Runs as another user can be made here: we are root and have setpriv.
inline bool canRunAsAnotherUser()
{
    return ::getuid() == 0 && !QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty();
}

// Runs a command line that ends in halvix-cli (a wrapper in front of it: prlimit, unshare, sh), as
// runCli does; $HALVIX_CLI stands for the program.
inline CliRun runCommand(QStringList command)
{
    command.replaceInStrings(QStringLiteral("$HALVIX_CLI"), qEnvironmentVariable("HALVIX_CLI"));
    QProcess p;
    p.start(command.first(), command.mid(1));
    return cliRunOf(p);
}
