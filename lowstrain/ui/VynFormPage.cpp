// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowstrain/ui/VynFormPage.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>

// Lays out captioned, read-only fields in a two-column grid and remembers them, so that clear can
// empty a page without knowing its rows. A derived page adds its rows in display order, calls
// finishRows once after the last, and then fills the fields through the static setters. Combo
// boxes stay enabled but are shut off from user input, so their current item changes only from
// code.
VynFormPage::VynFormPage(QWidget* parent)
    : QWidget(parent)
    , m_pGrid(new QGridLayout(this))
{
    m_pGrid->setContentsMargins(6, 6, 6, 6);
    m_pGrid->setHorizontalSpacing(6);
    m_pGrid->setVerticalSpacing(4);
}

QLineEdit* VynFormPage::addEdit(const QString& label, const QString& objectName)
{
    // Read once, before anything is added: with a count of 4 both widgets go to row 4, while a
    // second read after adding the caption would give 5.
    const int row = m_pGrid->rowCount();
    auto* edit = new QLineEdit(this);
    edit->setObjectName(objectName);
    edit->setReadOnly(true);
    auto* caption = new QLabel(label, this);
    caption->setBuddy(edit);
    m_pGrid->addWidget(caption, row, 0);
    m_pGrid->addWidget(edit, row, 1);
    m_edits.append(edit);
    return edit;
}

QComboBox* VynFormPage::addCombo(
    const QString& label, const QString& objectName, const QStringList& items, const QList<QIcon>& icons)
{
    const int row = m_pGrid->rowCount();
    auto* combo = new QComboBox(this);
    combo->setObjectName(objectName);
    // value(i) yields an empty icon past the end of icons, so the list may be shorter than items
    // or left out.
    for (int i = 0; i < items.size(); ++i)
        combo->addItem(icons.value(i), items.at(i));
    // Adding the first item makes it current; this undoes that, so no value shows before a header
    // is set.
    combo->setCurrentIndex(-1);
    combo->setFocusPolicy(Qt::NoFocus);
    combo->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    combo->installEventFilter(this);
    auto* caption = new QLabel(label, this);
    caption->setBuddy(combo);
    m_pGrid->addWidget(caption, row, 0);
    m_pGrid->addWidget(combo, row, 1);
    m_combos.append(combo);
    return combo;
}

void VynFormPage::finishRows()
{
    // Takes the row after the last one, across both columns; a row added later would land below
    // the spacer.
    m_pGrid->addItem(
        new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), m_pGrid->rowCount(), 0, 1, 2);
}

void VynFormPage::clear()
{
    for (QLineEdit* e : qAsConst(m_edits)) {
        e->clear();
        e->setToolTip(QString());
    }
    for (QComboBox* c : qAsConst(m_combos))
        c->setCurrentIndex(-1);
}

void VynFormPage::setText(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    // setText leaves the cursor at the end, which would scroll a long text to its tail.
    edit->setCursorPosition(0);
    // The panel is narrow: a long description shows whole when hovered.
    edit->setToolTip(text);
}

void VynFormPage::setNumber(QLineEdit* edit, int value)
{
    setText(edit, QString::number(value));
}

void VynFormPage::setIndex(QComboBox* combo, int index)
{
    // With 4 items, index 3 is selected, while 4 or -1 leaves the box blank.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

bool VynFormPage::eventFilter(QObject* watched, QEvent* event)
{
    if (qobject_cast<QComboBox*>(watched)) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            // Returning true drops the event before the combo box sees it.
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
