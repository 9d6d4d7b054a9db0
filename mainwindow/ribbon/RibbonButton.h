// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QToolButton>

// A command button of a ribbon panel. Large: icon above the text, the full height of a panel,
// long texts broken into two lines as ribbons do. Small: icon beside the text, one item row.
// It is a QToolButton bound to its action (checked and enabled state, Space to trigger, Tab
// focus); only its size and painting are ours, so the look does not depend on the style.
class RibbonButton : public QToolButton {
    Q_OBJECT
public:
    enum class Size { Large, Small };
    // Action property: the large button's text with its line break ("计算\n密实度").
    static constexpr const char* kLineBreakProperty = "ribbonLines";

    RibbonButton(QAction* action, Size size, int height, QWidget* parent = nullptr);

    Size buttonSize() const { return m_size; }
    // The lines the text is drawn in (two at most for a large button).
    QStringList textLines() const;

    // Where a long large-button text breaks: the split that gives the narrowest two lines, never
    // inside a Latin word. One line when the text is short enough. Public for the tests.
    static QStringList splitText(const QString& text, const QFontMetrics& fm, int maxOneLineWidth);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void actionEvent(QActionEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Size m_size;
    int m_nHeight;
    bool m_bHover = false;
};
