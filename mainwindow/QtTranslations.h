// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

// Qt's own texts (the buttons of message boxes, the file, font, print and preview dialogs) in
// Chinese, like the rest of the program. The program's UI language is Chinese whatever the
// machine's locale, so Qt's zh_CN catalogues are loaded, not the locale's. Debian ships them in
// qttranslations5-l10n. Returns false (and Qt stays English) when they are not installed.
bool installQtTranslations(QCoreApplication* app);
