// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QVector>
#include <QWidget>

class QHBoxLayout;
class RibbonPanel;

// One page of the ribbon (a tab): panels side by side with a thin separator after each.
class RibbonCategory : public QWidget {
    Q_OBJECT
public:
    explicit RibbonCategory(const QString& title, QWidget* parent = nullptr);

    QString title() const { return m_strTitle; }
    RibbonPanel* addPanel(const QString& title);
    const QVector<RibbonPanel*>& panels() const { return m_panels; }

private:
    QString m_strTitle;
    QHBoxLayout* m_pLayout;
    QVector<RibbonPanel*> m_panels;
};
