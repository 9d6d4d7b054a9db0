// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class MiniSplitter;
class ZelProjectInfoWidget;
class ZelSignalProcessingWidget;

// The left-hand column of the anchor page: the project lists above, the filter and velocity panel
// below, split by a thin line. It relays its parts' signals under its own names and passes the main
// window's calls down unchanged, so the main window knows only this one widget.
class ShowZelInfoWidget : public QWidget {
    Q_OBJECT

public:
    explicit ShowZelInfoWidget(QWidget* parent = nullptr);

    void setProjectName(const QString& name);
    void setTestPoints(const QStringList& names);
    void addTestPoints(const QStringList& names);
    void setModelNames(const QStringList& names);
    void removeSelectedTestPoint();
    void removeSelectedModels();
    void renameTestPoint(const QString& newName, const QString& oldName);
    // The sampling rate of the wave on screen, for the filter panel's checks.
    void setSampleRate(double fs);

    QString currentTestPoint() const;
    QStringList modelNames() const;
    QStringList selectedModelNames() const;

    ZelProjectInfoWidget* projectInfoWidget() const { return m_pProjectInfo; }
    ZelSignalProcessingWidget* signalProcessingWidget() const { return m_pSignalProcessing; }

signals:
    void sigFileItemChanged(QString fileName);
    void sigModTestData(QString fileName);
    void sigDelTestData(QString fileName);
    void sigAddTestData();
    void sigModelItemChanged(QString modelName);
    void sigCreateModel(QString fileName);
    void sigSaveModel(QString modelName);
    void sigDeleteModel(QString modelName);
    void sigImportExcel(QString fileName);
    void sigDoDigitalFilter(int nFreqLow, int nFreqHigh, int nMode);
    void sigEditFreeSegV(QString value);
    void sigEditConcreteSegV(QString value);

private:
    MiniSplitter* m_pSplitter = nullptr;
    ZelProjectInfoWidget* m_pProjectInfo = nullptr;
    ZelSignalProcessingWidget* m_pSignalProcessing = nullptr;
};
