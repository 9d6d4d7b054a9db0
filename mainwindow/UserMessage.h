// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class QWidget;

// The main window's modal message boxes, in one place so that tests can take them instead of
// blocking on them: with a sink set, a box is handed to the sink and never shown.
class UserMessage {
public:
    enum Kind { Information, Warning, Critical };
    using Sink = std::function<void(Kind kind, const QString& title, const QString& text)>;

    // Information and warning boxes carry the title "提示", critical ones "错误" (the callers pass
    // them, translated).
    static void show(QWidget* parent, Kind kind, const QString& title, const QString& text);
    static void information(QWidget* parent, const QString& text);
    static void warning(QWidget* parent, const QString& text);
    static void critical(QWidget* parent, const QString& text);

    // Tests only; an empty sink shows boxes again.
    static void setSink(Sink sink);
};
