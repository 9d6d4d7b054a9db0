// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QListWidget;

// The .vyn files of the open folder. Pressing a name emits it; the window then reads that file.
// Moving the current item with the keyboard (the arrow keys, Page Up/Down, Home, End) emits the
// new name too, on a signal of its own, once the key's event is over; a press that also moves the
// current item emits only the press. Filling and selecting from the program emit nothing.
class VynFileListWidget : public QWidget {
    Q_OBJECT

public:
    explicit VynFileListWidget(QWidget* parent = nullptr);

    // Clears the list and appends one item per name, in the given order.
    void setFileList(const QStringList& names);
    // Selects the first item whose text is name; none matching, nothing is selected.
    void selectFile(const QString& name);
    // Marks an item as unreadable (greyed, with the reason in its tool tip), or clears the mark
    // (an empty reason).
    void markUnreadable(const QString& name, const QString& reason);

    QListWidget* listWidget() const { return m_pFileListWidget; }
    QLineEdit* projectNameEdit() const { return m_pEdtProjectName; }
    QString pressedFileName() const { return m_strFileName; }

signals:
    void sigItemPressed(QString fileName);
    void sigCurrentFileChanged(QString fileName);

private:
    QListWidget* m_pFileListWidget;
    QLineEdit* m_pEdtProjectName; // read-only; nothing in the files names the project for it
    QString m_strFileName; // the last pressed name
    bool m_bFilling = false; // the program changes the list: no signal
    QString m_strMovedTo; // the current item moved here and no press followed (yet)
};
