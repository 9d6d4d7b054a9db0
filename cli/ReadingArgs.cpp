// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ReadingArgs.h"

namespace cli {

// An option that is not given leaves its field as the caller set it. Fields are written one at a
// time, so "--wave 2 --v1 x" returns false with wave already 2; options should not be used after a
// failure.
bool readingOptions(const Args& args, const QString& command, ReadingOptions& options, int& status)
{
    if (args.has(QStringLiteral("--wave"))) {
        bool ok = false;
        options.wave = args.value(QStringLiteral("--wave")).toInt(&ok);
        // toInt accepts a minus sign, so negative indexes are refused separately.
        if (!ok || options.wave < 0) {
            status = badUsage(command, QStringLiteral("--wave: not a wave index"));
            return false;
        }
    }
    for (const QString& option : {QStringLiteral("--v1"), QStringLiteral("--v2")}) {
        if (!args.has(option))
            continue;
        std::uint32_t v = 0;
        if (!args.uint32Value(option, v)) {
            status = badUsage(command, QStringLiteral("%1: not a velocity").arg(option));
            return false;
        }
        (option == QLatin1String("--v1") ? options.v1 : options.v2) = v;
    }
    return true;
}

} // namespace cli
