// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The upper half of the project panel: the project's name, its test points and the test points
// that have a saved model, with the buttons that act on them. It never touches a file; it shows
// the names the main window gives it and reports what the user picked.
class ZelProjectInfoWidget : public QWidget {
    Q_OBJECT

public:
    explicit ZelProjectInfoWidget(QWidget* parent = nullptr);
    ~ZelProjectInfoWidget() override;

    void setProjectName(const QString& name);
    void setTestPoints(const QStringList& names);
    void addTestPoints(const QStringList& names);
    void setModelNames(const QStringList& names);
    void removeSelectedTestPoint();
    void removeSelectedModels();
    void renameTestPoint(const QString& newName, const QString& oldName);

    QString currentTestPoint() const;
    QStringList modelNames() const;
    QStringList selectedModelNames() const;

signals:
    void sigFileItemChanged(QString fileName);
    void sigModTestData(QString fileName);
    void sigDelTestData(QString fileName);
    void sigImportExcel(QString fileName);
    void sigAddTestData();
    void sigModelItemChanged(QString modelName);
    void sigCreateModel(QString fileName);
    void sigSaveModel(QString modelName);
    void sigDeleteModel(QString modelName);

private slots:
    void on_chkBoxSelectAll_stateChanged(int state);
    void on_btnImportExcel_clicked();
    void on_btnDelTestData_clicked();
    void on_btnCreateModel_clicked();
    void on_btnSaveModel_clicked();
    void on_btnDeleteModel_clicked();

private:
    QWidget* buildFileGroup();
    QWidget* buildModelGroup();

    QString m_strCurTestPoint;
    QString m_strClickedName;
    QString m_strProjectName;

    QLineEdit* edtProjectName = nullptr;
    QListWidget* fileList = nullptr;
    QPushButton* btnAddTestData = nullptr;
    QPushButton* btnDelTestData = nullptr;
    QListWidget* m_pModelList = nullptr;
    QCheckBox* chkBoxSelectAll = nullptr;
    QPushButton* btnImportExcel = nullptr;
    QPushButton* btnDeleteModel = nullptr;
    QPushButton* btnCreateModel = nullptr;
    QPushButton* btnSaveModel = nullptr;
};
