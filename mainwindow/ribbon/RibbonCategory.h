// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QVector>
#include <QWidget>

class QHBoxLayout;
class RibbonPanel;

// One page of the ribbon (a tab): panels side by side with a thin separator after each. Where the
// page is narrower than its panels, panels collapse from the right into their drop-down buttons,
// and come back as it widens; no button is ever squeezed below its text.
class RibbonCategory : public QWidget {
    Q_OBJECT
public:
    explicit RibbonCategory(const QString& title, QWidget* parent = nullptr);

    QString title() const { return m_strTitle; }
    RibbonPanel* addPanel(const QString& title);
    const QVector<RibbonPanel*>& panels() const { return m_panels; }

    // How many panels, counted from the right, must collapse so that the page fits `available`
    // pixels: the fewest that do, or all of them when even that does not fit. `fixed` is what
    // the page takes besides the panels (margins, separators).
    static int panelsToCollapse(
        const QVector<int>& expanded, const QVector<int>& collapsed, int fixed, int available);

    // Collapses and restores panels for the page's present width.
    void fitPanels();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString m_strTitle;
    QHBoxLayout* m_pLayout;
    QVector<RibbonPanel*> m_panels;
    bool m_bFitting = false;
};
