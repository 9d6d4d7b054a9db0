// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// Stands where a panel or view of the central area goes until that panel exists: a plain white
// area with a caption line on top and a quiet hint in the middle.
class PlaceholderPanel : public QWidget {
    Q_OBJECT
public:
    PlaceholderPanel(const QString& caption, const QString& hint, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_strCaption;
    QString m_strHint;
};
