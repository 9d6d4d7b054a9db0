// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/ribbon/RibbonButton.h"

#include <QAction>
#include <QActionEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
// Sizes and paints the buttons of a ribbon panel. textLines() turns the default action's text into
// the lines to draw, and both sizeHint() and paintEvent() call it, so the room asked for and the
// text drawn agree. A change of the action arrives in actionEvent(), which renews visibility,
// geometry and picture. The enter and leave handlers keep the hover flag that paintEvent() turns
// into colours and an icon mode.
constexpr int kLargeIcon = 32;
constexpr int kSmallIcon = 16;
constexpr int kPad = 4;
// A large button's text stays on one line up to this width (three Chinese characters).
constexpr int kOneLineFactor = 3;

// splitText() refuses a break where both neighbours pass this test, so a break between a Latin
// letter and a CJK character stays possible.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() && c.unicode() < 0x2e80; // Latin and digits; CJK breaks anywhere
}

QString plainText(const QAction* action)
{
    QString text = action ? action->text() : QString();
    text.remove(QLatin1Char('&'));
    return text;
}
} // namespace

// The action must not be null, as its visibility is read at the end. The height is handed back
// unchanged by sizeHint().
RibbonButton::RibbonButton(QAction* action, Size size, int height, QWidget* parent)
    : QToolButton(parent)
    , m_size(size)
    , m_nHeight(height)
{
    setDefaultAction(action);
    setAutoRaise(true);
    // Tab reaches the button, but a mouse click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setIconSize(size == Size::Large ? QSize(kLargeIcon, kLargeIcon) : QSize(kSmallIcon, kSmallIcon));
    setToolButtonStyle(size == Size::Large ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
    setAttribute(Qt::WA_Hover, true);
    // A tool button follows its action's enabled and checked state but not its visibility.
    setVisible(action->isVisible());
}

// Tries each allowed break and keeps the one whose wider half is narrowest. With characters 12
// wide and a limit of 36, five CJK characters (60) give 48, 36, 36 and 48 for breaks after 1, 2, 3
// and 4; the later 36 wins, so the lines hold three and two.
QStringList RibbonButton::splitText(const QString& text, const QFontMetrics& fm, int maxOneLineWidth)
{
    if (fm.horizontalAdvance(text) <= maxOneLineWidth || text.size() < 2)
        return {text};
    int best = -1;
    int bestWidth = 0;
    for (int i = 1; i < text.size(); ++i) {
        // Never inside a Latin word, never before a slash or closing punctuation.
        if ((isWordChar(text[i - 1]) && isWordChar(text[i])) || text[i].isPunct())
            continue;
        const int w = qMax(fm.horizontalAdvance(text.left(i)), fm.horizontalAdvance(text.mid(i)));
        // On a tie the longer first line wins ("波形图 / 模式").
        if (best < 0 || w <= bestWidth) {
            best = i;
            bestWidth = w;
        }
    }
    // A single long Latin word has no allowed break: it stays whole and sizeHint() widens the
    // button for it.
    if (best < 0)
        return {text};
    return {text.left(best).trimmed(), text.mid(best).trimmed()};
}

QStringList RibbonButton::textLines() const
{
    const QString text = plainText(defaultAction());
    if (m_size == Size::Small)
        return {text};
    // A command may say where its text breaks, for words the rule above splits badly.
    const QString hint
        = defaultAction() ? defaultAction()->property(kLineBreakProperty).toString() : QString();
    // The hint replaces the action's text entirely and skips the width test, so it applies to
    // short texts too.
    if (!hint.isEmpty())
        return hint.split(QLatin1Char('\n'));
    // The limit is measured in the button's own font, so it grows with the font size.
    return splitText(text, fontMetrics(), kOneLineFactor * fontMetrics().horizontalAdvance(QChar(0x4e2d)));
}

// Large: text 36 wide gives 36 + 8 + 2 = 46, and an icon wider than the text sets the width
// instead. Small: text 40 wide gives 4 + 16 + 4 + 40 + 4 + 2 = 70.
QSize RibbonButton::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    int textWidth = 0;
    for (const QString& line : textLines())
        textWidth = qMax(textWidth, fm.horizontalAdvance(line));
    if (m_size == Size::Large)
        return QSize(qMax(kLargeIcon, textWidth) + 2 * kPad + 2, m_nHeight);
    return QSize(kPad + kSmallIcon + kPad + textWidth + kPad + 2, m_nHeight);
}

void RibbonButton::actionEvent(QActionEvent* event)
{
    QToolButton::actionEvent(event);
    if (event->type() == QEvent::ActionChanged && event->action() == defaultAction()) {
        setVisible(defaultAction()->isVisible());
        // A new text may need another width, so the parent layout has to ask sizeHint() again.
        updateGeometry();
        update();
    }
}

void RibbonButton::enterEvent(QEvent* event)
{
    m_bHover = true;
    update();
    QToolButton::enterEvent(event);
}

void RibbonButton::leaveEvent(QEvent* event)
{
    m_bHover = false;
    update();
    QToolButton::leaveEvent(event);
}

void RibbonButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Half a pixel inwards puts the one-pixel pen on pixel centres; otherwise antialiasing would
    // smear the border over two rows.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool enabled = isEnabled();

    // Pressed goes before checked, and checked before hover. A colour left unset is invalid, which
    // below means no frame at all; a disabled button still gets a grey one when checked.
    QColor fill, border;
    if (enabled && isDown()) {
        fill = QColor(0xc4, 0xd9, 0xf1);
        border = QColor(0x7e, 0xa8, 0xda);
    } else if (isChecked()) {
        fill = enabled ? QColor(0xd3, 0xe3, 0xf6) : QColor(0xe6, 0xe9, 0xed);
        border = enabled ? QColor(0x86, 0xaf, 0xdf) : QColor(0xc8, 0xcd, 0xd3);
    } else if (enabled && m_bHover) {
        fill = QColor(0xe3, 0xed, 0xf9);
        border = QColor(0xa9, 0xc6, 0xe8);
    }
    if (fill.isValid()) {
        p.setPen(border);
        p.setBrush(fill);
        p.drawRoundedRect(frame, 3, 3);
    }
    if (hasFocus()) {
        QPen pen(QColor(0x4f, 0x80, 0xbf), 1, Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(frame.adjusted(1, 1, -1, -1), 2, 2);
    }

    const QIcon::Mode mode = enabled ? (m_bHover ? QIcon::Active : QIcon::Normal) : QIcon::Disabled;
    const QColor textColor = enabled ? QColor(0x22, 0x22, 0x22) : QColor(0xa0, 0xa5, 0xab);
    p.setPen(textColor);
    const QFontMetrics fm = fontMetrics();
    const QStringList lines = textLines();
    if (m_size == Size::Large) {
        // QRect::bottom() is the last row inside: the icon starts at 5 and ends at 36, so the text
        // starts at 40.
        const QRect iconRect((width() - kLargeIcon) / 2, kPad + 1, kLargeIcon, kLargeIcon);
        icon().paint(&p, iconRect, Qt::AlignCenter, mode);
        int y = iconRect.bottom() + 4;
        for (const QString& line : lines) {
            p.drawText(QRect(0, y, width(), fm.height()), Qt::AlignHCenter | Qt::AlignTop, line);
            y += fm.height();
        }
    } else {
        const QRect iconRect(kPad, (height() - kSmallIcon) / 2, kSmallIcon, kSmallIcon);
        icon().paint(&p, iconRect, Qt::AlignCenter, mode);
        // The text starts at 19 + 1 + 4 = 24, the same left part that sizeHint() counts for a
        // small button.
        p.drawText(QRect(iconRect.right() + 1 + kPad, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter,
            lines.value(0));
    }
}
