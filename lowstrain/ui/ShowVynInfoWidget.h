// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QWidget>

class MiniSplitter;
class VynFileListWidget;
class VynHeader;
class VynProjectInfoWidget;
struct VynVelocity;

// The low-strain panel on the left: the folder's file list above the tabs of the selected file's
// header, in a thin splitter.
class ShowVynInfoWidget : public QWidget {
    Q_OBJECT

public:
    explicit ShowVynInfoWidget(QWidget* parent = nullptr);

    void setFileList(const QStringList& names);
    void selectFile(const QString& name);
    void setHeader(const VynHeader& header);
    void setVelocity(const VynVelocity& velocity);
    void clearHeader();

    MiniSplitter* splitter() const { return m_pSplitter; }
    VynFileListWidget* fileListWidget() const { return m_pFileListWidget; }
    VynProjectInfoWidget* projectInfoWidget() const { return m_pProjectInfoWidget; }

signals:
    void sigItemPressed(QString fileName);
    // The current file moved by the keyboard (relay of the list's).
    void sigCurrentFileChanged(QString fileName);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    MiniSplitter* m_pSplitter;
    VynFileListWidget* m_pFileListWidget;
    VynProjectInfoWidget* m_pProjectInfoWidget;
    bool m_bHandleMoved = false;
};
