// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ModelRecord.h"

#include <QString>
#include <QWidget>

// The band above the model page's wave: test number and test position in framed rows, as the
// title of a report cell shows them.
class ZelPrintInfoWidget : public QWidget {
    Q_OBJECT

public:
    explicit ZelPrintInfoWidget(QWidget* parent = nullptr);
    ~ZelPrintInfoWidget() override;

    void setRecord(ModelRecord record);

    // The texts as drawn in the value cells (two spaces, then the field).
    QString testNoText() const { return m_strTestNo; }
    QString testPosText() const { return m_strTestPos; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_strTestNo;
    QString m_strTestPos;
};
