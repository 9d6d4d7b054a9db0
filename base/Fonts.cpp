// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fonts.h"

#include <QFont>
#include <QStringList>

// Registers the same ordered list of fallback families under three spellings of one font name, so
// that whichever spelling is requested resolves alike.
void installCjkFontSubstitutes()
{
    const QStringList cjk = {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC"),
        QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Source Han Sans SC")};
    for (const QString& name :
        {QString::fromUtf8("微软雅黑"), QStringLiteral("Microsoft Yahei"), QStringLiteral("Microsoft YaHei")})
        QFont::insertSubstitutions(name, cjk);
}
