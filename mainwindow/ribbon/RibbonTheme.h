// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The ribbon's looks. One for now: light grey pages, blue application button, soft blue hover.
enum class RibbonTheme { Light = 0 };

QString ribbonThemeStyleSheet(RibbonTheme theme);
