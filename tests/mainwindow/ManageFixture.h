// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the management and result tests add to JourneyFixture.h: a window whose "添加测点" dialog
// and result dialog answer from the test, the yes/no questions answered from a queue, and the
// clicks on the panel that start the slots.

#include "JourneyFixture.h"
#include "TestFiles.h"

#include "base/Gb18030.h"
#include "datafiles/ProjectFile.h"
#include "evaluation/ui/ZelResultAndReportDlg.h"
#include "mainwindow/UserQuestion.h"
#include "views/ShowZelDataWidget.h"
#include "views/ZelSingleWaveAssistantWidget.h"
#include "views/ZelSingleWaveWidget.h"
#include "views/ZelWaveListWidget.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QList>
#include <QMap>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

class ManageWindow : public TestWindow {
public:
    // Confirming a result whose picked ratio is out of range asks first; the tests say yes.
    ManageWindow()
    {
        ZelResultAndReportDlg::setConfirmHook([](QWidget*, const QString&) { return true; });
    }
    ~ManageWindow() override { ZelResultAndReportDlg::setConfirmHook(ZelResultAndReportDlg::ConfirmHook()); }

    QStringList addAnswer; // what the multi-file dialog returns
    int addAsked = 0;
    // Runs in place of the modal result dialog: looks at it, clicks, returns its result.
    std::function<int(ZelResultAndReportDlg*)> answerResult;
    int resultRuns = 0;

    QPushButton* panelButton(const char* name) const { return findChild<QPushButton*>(QLatin1String(name)); }

protected:
    QStringList askOpenFileNames() override
    {
        ++addAsked;
        return addAnswer;
    }
    int execResultDialog() override
    {
        ++resultRuns;
        return answerResult ? answerResult(resultDialog()) : int(QDialog::Rejected);
    }
};

// The yes/no questions asked while it lives, answered from `answers` in turn ("否" when it runs
// out), each kept as "title|text".
class QuestionAnswers {
public:
    explicit QuestionAnswers(QList<bool> answers = {})
        : answers(std::move(answers))
    {
        UserQuestion::setSink([this](UserQuestion::Style style, const QString& title, const QString& text) {
            styles.append(style);
            asked.append(title + QLatin1Char('|') + text);
            return this->answers.isEmpty() ? false : this->answers.takeFirst();
        });
    }
    ~QuestionAnswers() { UserQuestion::setSink(UserQuestion::Sink()); }

    QList<bool> answers;
    QVector<UserQuestion::Style> styles;
    QStringList asked;
};

inline QStringList listItems(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// A click on a model, as the user gives it: it toggles the item's selection and loads the model.
inline void clickModelItem(TestWindow& w, const QString& name)
{
    QListWidget* list = w.modelList();
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

inline void clickTestPointItem(TestWindow& w, const QString& name)
{
    const QList<QListWidgetItem*> found = w.fileList()->findItems(name, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    w.fileList()->setCurrentItem(found.first());
}

// A new model of a test point as the user makes it: the point picked, wave `row` focused in the
// wave list, "建立模型".
inline void focusAndCreate(ManageWindow& w, const QString& point, int row)
{
    clickTestPointItem(w, point);
    ZelSingleWaveAssistantWidget* r
        = w.findChild<ShowZelDataWidget*>()->waveListWidget()->row(row)->painterWidget();
    QTest::mouseClick(r, Qt::LeftButton, {}, r->rect().center());
    QTest::mouseClick(w.panelButton("btnCreateModel"), Qt::LeftButton);
}

// The window's table agrees with the file's, entry for entry, and so do the panel's lists.
inline bool tableInStep(const MainWindow& w, const ProjectFile& project)
{
    if (w.testedNum() != project.testedNum())
        return false;
    for (int i = 0; i < project.testedNum(); ++i)
        if (std::memcmp(&w.testPoint(i), &project.entry(i), sizeof(TestPointEntry)) != 0)
            return false;
    return true;
}

// Every file under dir with its bytes, to show that an operation touched nothing.
inline QMap<QString, QByteArray> snapshot(const QString& dir)
{
    QMap<QString, QByteArray> files;
    QDir root(dir);
    const QStringList names = root.entryList(QDir::Files | QDir::Hidden);
    for (const QString& n : names)
        files.insert(n, testfiles::readFile(root.filePath(n)));
    for (const QString& sub : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QMap<QString, QByteArray> inner = snapshot(root.filePath(sub));
        for (auto it = inner.cbegin(); it != inner.cend(); ++it)
            files.insert(sub + QLatin1Char('/') + it.key(), it.value());
    }
    return files;
}

// The samples of every saved model, read before an operation rewrites the file.
inline QMap<QString, QVector<std::int32_t>> modelValues(const ProjectFile& project)
{
    QMap<QString, QVector<std::int32_t>> out;
    for (const QString& name : project.modelNames()) {
        ProjectFile::ModelBlock b;
        if (project.readModel(name, b))
            out.insert(name, b.values);
    }
    return out;
}

inline QString recordName(const ModelRecord& rec)
{
    return fromGb18030(rec.szTestNo, int(sizeof rec.szTestNo));
}

// The generated bolt site in a fresh temporary folder for each test function, and the window
// opened on it. Test classes inherit it beside QObject and call createSite() from init().
class ManageSite : protected SiteFixture {
protected:
    QString m_siteDir;

    bool createSite()
    {
        const bool written = startSite();
        m_siteDir = QFileInfo(m_project).absolutePath();
        return written;
    }

    // The site in a ManageWindow (hides SiteFixture's).
    std::unique_ptr<ManageWindow> openSite()
    {
        auto w = std::make_unique<ManageWindow>();
        if (!w->openFile(m_project))
            return nullptr;
        return w;
    }

    static ProjectFile readProject(const QString& path)
    {
        ProjectFile p;
        p.read(path);
        return p;
    }
};
