// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ui/ReportMessage.h"

#include <QMessageBox>

namespace ReportMessage {

// Hands the message to the sink when one is set and returns at once; otherwise kind picks the
// modal box, with Information as the fallback.
void show(QWidget* parent, const Sink& sink, Kind kind, const QString& title, const QString& text)
{
    if (sink) {
        sink(kind, title, text);
        return;
    }
    if (kind == Critical)
        QMessageBox::critical(parent, title, text);
    else if (kind == Warning)
        QMessageBox::warning(parent, title, text);
    else
        QMessageBox::information(parent, title, text);
}

} // namespace ReportMessage
