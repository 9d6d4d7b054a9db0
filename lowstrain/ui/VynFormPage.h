// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QList>
#include <QWidget>

class QComboBox;
class QGridLayout;
class QLineEdit;

// A tab page of the low-strain header: label and field rows in a grid, a spacer below. Every field
// is read-only: the header is shown, never edited or saved. The combo boxes take no mouse, wheel or
// key input, so they look like the line edits beside them instead of greyed out.
class VynFormPage : public QWidget {
    Q_OBJECT

public:
    explicit VynFormPage(QWidget* parent = nullptr);

    // Empties every field and leaves every combo box without a current item.
    void clear();

protected:
    QLineEdit* addEdit(const QString& label, const QString& objectName);
    QComboBox* addCombo(const QString& label, const QString& objectName, const QStringList& items,
        const QList<QIcon>& icons = {});
    // Ends the rows: a spacer takes the room below.
    void finishRows();

    static void setText(QLineEdit* edit, const QString& text);
    static void setNumber(QLineEdit* edit, int value);
    // index as the current item; outside the items, none.
    static void setIndex(QComboBox* combo, int index);

    // Keeps key, wheel and mouse input away from the combo boxes.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGridLayout* m_pGrid;
    QList<QLineEdit*> m_edits;
    QList<QComboBox*> m_combos;
};
