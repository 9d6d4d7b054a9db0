// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QListWidget;

// The .vyn files of the open folder. Pressing a name emits it; the window then reads that file.
class VynFileListWidget : public QWidget {
    Q_OBJECT

public:
    explicit VynFileListWidget(QWidget* parent = nullptr);

    // Clears the list and appends one item per name, in the given order.
    void setFileList(const QStringList& names);
    // Selects the first item whose text is name; none matching, nothing is selected.
    void selectFile(const QString& name);

    QListWidget* listWidget() const { return m_pFileListWidget; }
    QLineEdit* projectNameEdit() const { return m_pEdtProjectName; }
    QString pressedFileName() const { return m_strFileName; }

signals:
    void sigItemPressed(QString fileName);

private:
    QListWidget* m_pFileListWidget;
    QLineEdit* m_pEdtProjectName; // read-only; nothing in the files names the project for it
    QString m_strFileName; // the last pressed name
};
