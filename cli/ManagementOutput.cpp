// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ManagementOutput.h"

#include "cli/CliCommand.h"
#include "project/ManagementResult.h"
#include "project/ProjectRecovery.h"

#include <QJsonObject>

#include <QStringList>

namespace cli {

int failWith(const ManagementResult& r)
{
    QStringList parts{r.message()};
    parts += r.notes();
    // The replacement runs on the joined text, so line feeds inside a note are turned into spaces
    // as well as those of the message.
    return fail(parts.join(QStringLiteral("; ")).replace(QLatin1Char('\n'), QLatin1Char(' ')));
}

int finish(const ManagementResult& r, const QJsonObject& done)
{
    // A partial result passes here and again below: its JSON is printed first, then failWith adds
    // the error line and gives the exit code.
    if (r.ok() || r.partial())
        printJson(done);
    return r.ok() ? Ok : failWith(r);
}

int recoverProject(const QString& projectPath, bool forWriting)
{
    const ManagementResult r = ProjectRecovery::recover(projectPath);
    // With forWriting false a failed recovery is still printed, but the caller gets Ok and carries
    // on.
    if (r.ok() || !forWriting) {
        if (!r.ok())
            failWith(r);
        return Ok;
    }
    return failWith(r);
}

int badAction(const QString& command, const QString& action)
{
    return badUsage(command,
        action.isEmpty() ? QStringLiteral("missing action")
                         : QStringLiteral("unknown action %1").arg(action));
}

} // namespace cli
