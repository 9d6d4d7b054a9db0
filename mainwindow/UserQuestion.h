// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class QWidget;

// The main window's yes/no questions, beside UserMessage and for the same reason: with a sink
// set, a question goes to the sink, which answers it, and no box is shown.
class UserQuestion {
public:
    enum Style {
        DeleteConfirm, // no parent, warning icon, buttons "是" (yes role) and "否" (no role, default)
        Question, // over the parent, question icon, standard buttons Yes and No
        Confirm // over the parent, question icon, buttons "是" (yes role) and "否" (no role, default)
    };
    // True when "是" / Yes was clicked.
    using Sink = std::function<bool(Style style, const QString& title, const QString& text)>;

    // Unsaved work before it would be dropped: "保存", "不保存" or "取消" (also Escape).
    enum SaveAnswer { Save, Discard, Cancel };
    using SaveSink = std::function<SaveAnswer(const QString& title, const QString& text)>;
    static SaveAnswer askSave(QWidget* parent, const QString& title, const QString& text);

    // The delete confirmations: title "删除确认框".
    static bool confirmDelete(const QString& text);
    static bool question(QWidget* parent, const QString& title, const QString& text);
    // A question whose "是" replaces something (a saved model): "否" is the default.
    static bool confirm(QWidget* parent, const QString& title, const QString& text);

    // Tests only; an empty sink shows boxes again.
    static void setSink(Sink sink);
    static void setSaveSink(SaveSink sink);
};
