// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

// What the central area shows while no file is open: "打开工程", the recent files (as the File
// menu lists them) and the sample sites that come with the program, each one click away. It only
// asks; the main window opens.
class StartPage : public QWidget {
    Q_OBJECT
public:
    // A sample site: the file to open and what the page calls it.
    struct Sample {
        QString strFile; // the project (or low-strain) file inside the site's folder
        QString strTitle;
    };

    explicit StartPage(QWidget* parent = nullptr);

    void setRecentFiles(const QStringList& files);
    void setSamples(const QVector<Sample>& samples);
    QStringList recentFiles() const { return m_recent; }
    const QVector<Sample>& samples() const { return m_samples; }
    QPushButton* openButton() const { return m_pOpen; }

    // The folders the sample sites may be in, most likely first: beside the installed program,
    // the system's documentation folder, and the source tree of a build that is not installed.
    static QStringList sampleFolders();
    // The sites in the first of folders that has any: every subfolder with a project file (.abp,
    // .acp, .agp) or, for the piles, its first .vyn file.
    static QVector<Sample> findSamples(const QStringList& folders);
    // The installed samples are read-only: a site is opened in a copy of its folder of our own
    // (made once; an existing copy, with the user's work in it, is opened as it is). The file in
    // the copy, or empty and *error.
    static QString workingCopy(const QString& sampleFile, const QString& copiesDir, QString* error);
    static QString defaultCopiesDir();

signals:
    void sigOpenProject();
    void sigOpenFile(QString path);
    void sigOpenSample(QString path);

private:
    void rebuild();

    QPushButton* m_pOpen = nullptr;
    QVBoxLayout* m_pRecentBox = nullptr;
    QVBoxLayout* m_pSampleBox = nullptr;
    QStringList m_recent;
    QVector<Sample> m_samples;
};
