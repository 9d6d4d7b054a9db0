// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ManagementOutput.h"

#include "cli/CliCommand.h"
#include "project/ManagementResult.h"

#include <QStringList>

namespace cli {

int failWith(const ManagementResult& r)
{
    QStringList parts{r.message()};
    parts += r.notes();
    return fail(parts.join(QStringLiteral("; ")).replace(QLatin1Char('\n'), QLatin1Char(' ')));
}

int badAction(const QString& command, const QString& action)
{
    return badUsage(command,
        action.isEmpty() ? QStringLiteral("missing action")
                         : QStringLiteral("unknown action %1").arg(action));
}

} // namespace cli
