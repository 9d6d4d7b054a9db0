// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the main window's handler tests share: a window whose File > Open dialog answers from the
// test, message boxes caught instead of shown, and a sample site written into a temporary folder.

#include "base/SettingsStore.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/UserMessage.h"
#include "project/ui/ShowZelInfoWidget.h"
#include "report/ui/PrinterOperation.h"
#include "samplegen/SampleSite.h"

#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

#include <functional>
#include <memory>

class TestWindow : public MainWindow {
public:
    using MainWindow::allCommands;
    using MainWindow::ampComboBox;
    using MainWindow::ampFactorEdit;
    using MainWindow::fillComboBox;
    using MainWindow::flawPropertyWidget;
    using MainWindow::showZelInfoWidget;
    using MainWindow::stackedWidget;

    QString answer; // what the open dialog returns
    int asked = 0;
    QString saveAnswer; // what a save dialog returns; the paths it proposed
    QStringList saveProposed;
    std::function<bool(QPrinter*)> printAnswer; // the print dialog; none: cancelled
    // The report commands' modal dialogs are not run: each is named here, and a print preview
    // draws its pages once (previewPages) as it would on screen.
    QStringList reportDialogs;
    int previewPages = -1;

    TestWindow()
    {
        printerOperation()->setDialogRunner([this](QDialog* dialog) {
            reportDialogs << QString::fromLatin1(dialog->metaObject()->className());
            if (auto* preview = dialog->findChild<QPrintPreviewWidget*>()) {
                preview->updatePreview();
                previewPages = preview->pageCount();
            }
            return int(QDialog::Rejected);
        });
    }

    QListWidget* fileList() const { return findChild<QListWidget*>(QStringLiteral("fileList")); }
    QListWidget* modelList() const
    {
        for (QListWidget* list : findChildren<QListWidget*>())
            if (list->objectName().isEmpty())
                return list;
        return nullptr;
    }

protected:
    QString askOpenFileName() override
    {
        ++asked;
        return answer;
    }
    QString askSaveFileName(const QString&, const QString& proposed, const QString&) override
    {
        saveProposed << proposed;
        return saveAnswer;
    }
    bool askPrinter(QPrinter* printer) override { return printAnswer && printAnswer(printer); }
};

// The message boxes shown while it lives, as "title|text".
class CaughtMessages {
public:
    CaughtMessages()
    {
        UserMessage::setSink([this](UserMessage::Kind kind, const QString& title, const QString& text) {
            kinds.append(kind);
            texts.append(title + QLatin1Char('|') + text);
        });
    }
    ~CaughtMessages() { UserMessage::setSink(UserMessage::Sink()); }

    QVector<UserMessage::Kind> kinds;
    QStringList texts;
};

// Settings in test mode, back to their defaults for each test. The window saves the settings
// when a project opens, so each test process gets a home of its own: the test-mode settings
// folder is shared by every test running in parallel.
inline void resetSettings()
{
    static QTemporaryDir home;
    static const bool moved = qputenv("HOME", home.path().toLocal8Bit());
    Q_UNUSED(moved);
    QStandardPaths::setTestModeEnabled(true);
    SettingsStore::instance()->setDefaults();
}

// A sample site (the anchor bolt one unless told) in dir: returns the project file's path.
inline QString writeSite(
    const QTemporaryDir& dir, samplegen::SampleSite site = samplegen::SampleSite::anchorBoltExample())
{
    if (!site.write(dir.path()))
        return QString();
    static const char* const suffixes[] = {".abp", ".acp", ".agp"};
    return dir.path() + QLatin1Char('/') + site.name + QLatin1Char('/') + site.name
        + QLatin1String(suffixes[qBound(0, site.kind, 2)]);
}

// The anchor bolt example site in dir: returns its project file's path.
inline QString writeBoltSite(const QTemporaryDir& dir)
{
    return writeSite(dir);
}

// For a test class (after QObject among its bases): the sample site written afresh for each
// test, QVERIFY(startSite()) in init(), and windows opened on it.
class SiteFixture {
protected:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_project;

    // Default settings and a new anchor bolt site; false when it could not be written.
    bool startSite()
    {
        resetSettings();
        m_dir = std::make_unique<QTemporaryDir>();
        m_project = writeSite(*m_dir);
        return !m_project.isEmpty();
    }

    // A window that opened the site; null when it did not.
    std::unique_ptr<TestWindow> openSite() const
    {
        auto w = std::make_unique<TestWindow>();
        if (!w->openFile(m_project))
            return nullptr;
        return w;
    }
};
