// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's ways into the window: a file passed on the command line, a file dropped on the
// window, and the recent files in the File menus.
#include "JourneyFixture.h"

#include "mainwindow/ribbon/RibbonBar.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QStatusBar>
#include <QUrl>
#include <QtTest>

namespace {

QStringList recentTexts(MainWindow& w)
{
    // Filled when it opens.
    emit w.recentFilesMenu()->aboutToShow();
    QStringList out;
    for (const QAction* a : w.recentFilesMenu()->actions())
        if (!a->data().isNull()) // not the disabled "（无）"
            out << a->data().toString();
    return out;
}

QMimeData* urlData(const QStringList& paths)
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls << QUrl::fromLocalFile(p);
    data->setUrls(urls);
    return data;
}

// Sends a drag over the window and, when it was accepted, the drop; true when the drag was taken.
bool dragAndDrop(MainWindow& w, const QStringList& paths)
{
    std::unique_ptr<QMimeData> data(urlData(paths));
    const QPoint at(w.width() / 2, w.height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    enter.setAccepted(false);
    QApplication::sendEvent(&w, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &drop);
    return drop.isAccepted();
}

} // namespace

class TestMainWindowDesktop : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        resetSettings();
        QFile::remove(RecentFiles::defaultStorePath());
    }

    void argumentOpensLikeTheDialog()
    {
        QTemporaryDir dir;
        const QString project = writeSite(dir);
        const QString data = QFileInfo(project).absolutePath() + QStringLiteral("/M03.abd");
        CaughtMessages messages;
        TestWindow w;
        // A data file given as a file manager's URL: the project beside it opens.
        QVERIFY(w.openFromDesktop(QUrl::fromLocalFile(data).toString()));
        QCOMPARE(w.projectFile(), project);
        QCOMPARE(w.fileList()->count(), 8);
        QVERIFY(w.openFromDesktop(project));
        QCOMPARE(w.asked, 0);
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(recentTexts(w), QStringList({project, data}));
        // The list is a file of our own; the settings INI keeps its two keys.
        QVERIFY(QFile::exists(RecentFiles::defaultStorePath()));
        QSettings ini(SettingsStore::iniFilePath(), QSettings::IniFormat);
        QCOMPARE(ini.allKeys(), QStringList({"SysParam/bUseRibbon", "SysParam/strLastFilePath"}));
    }

    void argumentThatCannotBeOpened_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing project") << "gone.abp"
                                         << "错误|打开文件失败，请重试！";
        QTest::newRow("missing data file") << "gone.acd"
                                           << "错误|打开文件失败，请重试！";
        QTest::newRow("other kind") << "notes.txt"
                                    << "错误|无法打开该文件：只能打开工程文件、采集数据文件和低应变文件。";
    }
    void argumentThatCannotBeOpened()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString project = writeSite(dir);
        const QString path = dir.path() + QLatin1Char('/') + name;
        if (name.endsWith(QLatin1String(".txt")))
            QVERIFY(QFile::copy(project, path)); // a project's bytes under a name we do not open
        CaughtMessages messages;
        TestWindow w;
        QVERIFY(w.openFile(project));
        const QString title = w.windowTitle();
        QVERIFY(!w.openFromDesktop(path));
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY2(messages.texts.first().startsWith(message), qPrintable(messages.texts.first()));
        // The open project stays; nothing new in the recent list.
        QCOMPARE(w.projectFile(), project);
        QCOMPARE(w.windowTitle(), title);
        QCOMPARE(w.fileList()->count(), 8);
        QVERIFY(!recentTexts(w).contains(RecentFiles::normalized(path)));
    }

    void dialogChoiceIsRemembered()
    {
        QTemporaryDir dir;
        const QString project = writeSite(dir);
        TestWindow w;
        w.answer = project;
        w.actionFileOpen->trigger();
        QCOMPARE(w.recentFiles().files(), QStringList({project}));
    }

    void dropOneFile()
    {
        QTemporaryDir dir;
        const QString project = writeSite(dir, samplegen::SampleSite::anchorCableExample());
        const QString site = QFileInfo(project).absolutePath();
        TestWindow w;
        // Several files, or one of another kind, are not taken.
        QVERIFY(!dragAndDrop(w, {site + QStringLiteral("/MS01.acd"), site + QStringLiteral("/MS02.acd")}));
        QVERIFY(!dragAndDrop(w, {site + QStringLiteral("/readme.txt")}));
        QVERIFY(w.projectFile().isEmpty());

        QVERIFY(dragAndDrop(w, {site + QStringLiteral("/MS02.acd")}));
        QTRY_COMPARE(w.projectFile(), project);
        QCOMPARE(w.projectKind(), 1);
        QCOMPARE(w.fileList()->count(), 8);
        QCOMPARE(w.recentFiles().files(), QStringList({site + QStringLiteral("/MS02.acd")}));
    }

    void recentMenusListAndOpen()
    {
        QTemporaryDir dir;
        const QString bolt = writeSite(dir);
        const QString cable = writeSite(dir, samplegen::SampleSite::anchorCableExample());
        for (bool ribbon : {true, false}) {
            SettingsStore::instance()->bUseRibbon = ribbon;
            QFile::remove(RecentFiles::defaultStorePath());
            TestWindow w;
            QCOMPARE(w.fileMenu()->actions().contains(w.recentFilesMenu()->menuAction()), true);
            if (ribbon)
                QVERIFY(
                    w.ribbonBar()->applicationMenu()->actions().contains(w.recentFilesMenu()->menuAction()));
            QCOMPARE(w.recentFilesMenu()->actions().size(), 1); // "（无）"
            QVERIFY(!w.recentFilesMenu()->actions().first()->isEnabled());

            QVERIFY(w.openFromDesktop(bolt));
            QVERIFY(w.openFromDesktop(cable));
            QCOMPARE(recentTexts(w), QStringList({cable, bolt}));
            QAction* first = w.recentFilesMenu()->actions().first();
            QVERIFY(first->text().startsWith(QLatin1String("&1 ")));
            w.recentFilesMenu()->actions().at(1)->trigger(); // the bolt site again
            QCOMPARE(w.projectFile(), bolt);
            QCOMPARE(w.projectKind(), 0);
            QCOMPARE(recentTexts(w), QStringList({bolt, cable}));
        }
        SettingsStore::instance()->bUseRibbon = true;
    }

    void goneFilesAreDroppedWithANote()
    {
        QTemporaryDir dir;
        const QString bolt = writeSite(dir);
        const QString cable = writeSite(dir, samplegen::SampleSite::anchorCableExample());
        TestWindow w;
        QVERIFY(w.openFromDesktop(bolt));
        QVERIFY(w.openFromDesktop(cable));
        recentTexts(w);
        QAction* cableEntry = w.recentFilesMenu()->actions().first();
        QVERIFY(QFile::remove(cable));

        // Picked after it went: nothing opens, the entry goes, the status bar says why.
        CaughtMessages messages;
        cableEntry->trigger();
        QCOMPARE(w.projectFile(), cable); // still the last one opened
        QVERIFY(messages.texts.isEmpty());
        QVERIFY(w.statusBar()->currentMessage().contains(QLatin1String("anchor-cable.acp")));
        QCOMPARE(recentTexts(w), QStringList({bolt}));

        // Gone while the menu was closed: dropped when it opens, and at the next start.
        QVERIFY(QFile::remove(bolt));
        w.statusBar()->clearMessage();
        QVERIFY(recentTexts(w).isEmpty());
        QVERIFY(w.statusBar()->currentMessage().contains(QLatin1String("anchor-bolt.abp")));
        QVERIFY(w.recentFiles().files().isEmpty());
    }

    void goneAtStartIsNoted()
    {
        QTemporaryDir dir;
        const QString bolt = writeSite(dir);
        {
            TestWindow w;
            QVERIFY(w.openFromDesktop(bolt));
        }
        QVERIFY(QFile::remove(bolt));
        TestWindow w;
        QVERIFY(w.statusBar()->currentMessage().contains(QLatin1String("anchor-bolt.abp")));
        QVERIFY(w.recentFiles().files().isEmpty());
    }
};

QTEST_MAIN(TestMainWindowDesktop)
#include "tst_MainWindowDesktop.moc"
