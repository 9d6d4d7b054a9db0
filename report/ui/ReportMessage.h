// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class QWidget;

// The message boxes of the report dialogs. A window that has its own way of showing them (and
// the tests, which answer them) sets a sink; without one a modal box is shown.
namespace ReportMessage {

enum Kind { Information, Warning, Critical };
using Sink = std::function<void(Kind kind, const QString& title, const QString& text)>;

void show(QWidget* parent, const Sink& sink, Kind kind, const QString& title, const QString& text);

} // namespace ReportMessage
