// SPDX-License-Identifier: GPL-3.0-or-later
// 批量判读 in the window: the table as it fills, its order, filter and sorting, "接受所选" with the
// overwrite question, a double click that opens a proposal, a change by another program, a
// failed save; and the start page.
#include "ManageFixture.h"
#include "ReviewSite.h"

#include "mainwindow/StartPage.h"
#include "project/ui/ReviewTableModel.h"
#include "project/ui/ZelReviewWidget.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>

namespace {

// The test points as the table shows them, top to bottom.
QStringList shownNames(const ZelReviewWidget* review)
{
    QStringList out;
    const QAbstractItemModel* m = review->view()->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, ReviewTableModel::ColName).data().toString();
    return out;
}

QString shownCell(const ZelReviewWidget* review, const QString& name, int column)
{
    const QAbstractItemModel* m = review->view()->model();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, ReviewTableModel::ColName).data().toString() == name)
            return m->index(r, column).data().toString();
    return QStringLiteral("<no row>");
}

void selectRows(ZelReviewWidget* review, const QStringList& names)
{
    QTableView* view = review->view();
    view->clearSelection();
    for (int r = 0; r < view->model()->rowCount(); ++r)
        if (names.contains(view->model()->index(r, ReviewTableModel::ColName).data().toString()))
            view->selectionModel()->select(
                view->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace

class TestMainWindowReview : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_project;

    std::unique_ptr<ManageWindow> readSite()
    {
        auto w = std::make_unique<ManageWindow>();
        w->setPointReader(&reviewsite::propose);
        if (!w->openFile(m_project))
            return nullptr;
        w->actionFileBatchRead->trigger();
        w->finishBatchReading();
        return w;
    }

private slots:
    void init()
    {
        resetSettings();
        m_dir = std::make_unique<QTemporaryDir>();
        m_project = reviewsite::write(m_dir->path());
        QVERIFY(!m_project.isEmpty());
    }

    void readingFillsTheTableInReviewOrder()
    {
        auto w = readSite();
        QVERIFY(w);
        ZelReviewWidget* review = w->reviewWidget();
        QVERIFY(!w->reviewDock()->isHidden());
        QVERIFY(!w->isBatchReading());
        QCOMPARE(shownNames(review),
            QStringList({"P02", "P03", "P04", "P09", "P05", "P08", "P10", "P01", "P07", "P06"}));
        QCOMPARE(shownCell(review, "P02", ReviewTableModel::ColShort), QStringLiteral("是"));
        QCOMPARE(shownCell(review, "P05", ReviewTableModel::ColGrade), QStringLiteral("Ⅳ类"));
        QCOMPARE(shownCell(review, "P06", ReviewTableModel::ColState), QStringLiteral("已复核"));
        QCOMPARE(shownCell(review, "P07", ReviewTableModel::ColState), QStringLiteral("自动判读"));
        QCOMPARE(shownCell(review, "P01", ReviewTableModel::ColState), QStringLiteral("未评定"));
        QCOMPARE(shownCell(review, "P03", ReviewTableModel::ColConfidence), QStringLiteral("35%"));
        QCOMPARE(review->progressBar()->value(), 10);
        QVERIFY(!review->cancelButton()->isVisible());
        QVERIFY(review->summaryLabel()->text().contains(QStringLiteral("测点 10")));
        QVERIFY(review->summaryLabel()->text().contains(QStringLiteral("合格率 20.0%")));
        // A class has its colour, and a short bolt stands out.
        const QModelIndex p05 = review->view()->model()->index(4, ReviewTableModel::ColName);
        QCOMPARE(p05.data(Qt::BackgroundRole).value<QBrush>().color(), ReviewTableModel::classColor(3));

        // Filter by state, then all again.
        QComboBox* filter = review->stateFilter();
        filter->setCurrentIndex(filter->findData(int(EvaluationState::Automatic)));
        QCOMPARE(shownNames(review), QStringList({"P07"}));
        filter->setCurrentIndex(filter->findData(int(EvaluationState::None)));
        QCOMPARE(shownNames(review).size(), 8);
        filter->setCurrentIndex(0);

        // A column sorts by its value; the review order comes back on its button.
        review->view()->sortByColumn(ReviewTableModel::ColConfidence, Qt::AscendingOrder);
        QCOMPARE(shownNames(review).mid(0, 3), QStringList({"P04", "P03", "P08"}));
        review->findChild<QPushButton*>("btnReviewOrder")->click();
        QCOMPARE(shownNames(review).first(), QStringLiteral("P02"));
        // Nothing was written.
        QCOMPARE(w->session().modelNames(), QStringList({"P06", "P07", "P08"}));
    }

    // "接受所选": one write; the engineer's model is kept when the question is answered 否, replaced
    // after 是; the lists, the table and the summary follow.
    void acceptSelected()
    {
        auto w = readSite();
        QVERIFY(w);
        ZelReviewWidget* review = w->reviewWidget();
        {
            QuestionAnswers answers({false});
            CaughtMessages messages;
            selectRows(review, {"P01", "P02", "P04", "P06"});
            QVERIFY(review->acceptButton()->isEnabled());
            review->acceptButton()->click();
            QCOMPARE(answers.asked.size(), 1);
            QVERIFY(answers.asked.first().contains("P06"));
            QCOMPARE(messages.kinds, QVector<UserMessage::Kind>({UserMessage::Warning}));
            QVERIFY2(messages.texts.first().contains(QStringLiteral("已保存2个模型")),
                qPrintable(messages.texts.first()));
            QVERIFY(messages.texts.first().contains(QStringLiteral("未保存：P04")));
            QVERIFY(messages.texts.first().contains(QStringLiteral("未替换：P06")));
        }
        QCOMPARE(w->session().modelNames(), QStringList({"P01", "P02", "P06", "P07", "P08"}));
        QCOMPARE(listItems(w->modelList()), QStringList({"P01", "P02", "P06", "P07", "P08"}));
        QCOMPARE(shownCell(review, "P01", ReviewTableModel::ColState), QStringLiteral("自动判读"));
        QCOMPARE(shownCell(review, "P06", ReviewTableModel::ColState), QStringLiteral("已复核"));
        QVERIFY(review->summaryLabel()->text().contains(QStringLiteral("自动判读 3")));

        {
            QuestionAnswers answers({true});
            CaughtMessages messages;
            selectRows(review, {"P06"});
            review->acceptButton()->click();
            QVERIFY(messages.texts.isEmpty());
            QVERIFY(w->statusBar()->currentMessage().contains(QStringLiteral("已保存1个模型")));
        }
        QCOMPARE(shownCell(review, "P06", ReviewTableModel::ColState), QStringLiteral("自动判读"));
        ProjectFile disk;
        QVERIFY(disk.read(m_project));
        ProjectFile::ModelBlock b;
        QVERIFY(disk.readModel("P06", b));
        QCOMPARE(evaluationState(b.record), EvaluationState::Automatic);
    }

    // A save that cannot be written says so and changes nothing on screen or on disk.
    void failedAcceptChangesNothing()
    {
        auto w = readSite();
        QVERIFY(w);
        const QByteArray before = testfiles::readFile(m_project);
        QFile::setPermissions(m_project, QFile::ReadOwner);
        CaughtMessages messages;
        selectRows(w->reviewWidget(), {"P01"});
        w->reviewWidget()->acceptButton()->click();
        QFile::setPermissions(m_project, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(messages.kinds.size(), 1);
        QVERIFY(messages.texts.first().contains(QStringLiteral("未做任何更改")));
        QCOMPARE(testfiles::readFile(m_project), before);
        QCOMPARE(shownCell(w->reviewWidget(), "P01", ReviewTableModel::ColState), QStringLiteral("未评定"));
        QCOMPARE(listItems(w->modelList()), QStringList({"P06", "P07", "P08"}));
    }

    // A double click puts the proposal on the model page, not yet saved; the engineer's row opens
    // the engineer's model. A table spread over the window gives the views their place back.
    void doubleClickOpensTheProposal()
    {
        auto w = readSite();
        QVERIFY(w);
        ZelReviewWidget* review = w->reviewWidget();
        review->expandButton()->click();
        QVERIFY(w->stackedWidget()->isHidden());
        emit review->sigOpenTestPoint("P02");
        QVERIFY(!w->stackedWidget()->isHidden());
        QVERIFY(!review->expandButton()->isChecked());
        QCOMPARE(w->viewState(), 2);
        QCOMPARE(w->currentModel(), QStringLiteral("P02"));
        const BatchReading::Outcome* o = review->model()->outcome("P02");
        QVERIFY(o);
        QCOMPARE(w->record().nTailPos, o->model.record.nTailPos);
        QCOMPARE(evaluationState(w->record()), EvaluationState::Automatic);
        QVERIFY(w->hasUnsavedWork());
        QVERIFY(!w->session().hasSavedModel("P02"));

        QuestionAnswers answers; // the question about unsaved work: 不保存
        UserQuestion::setSaveSink([](const QString&, const QString&) { return UserQuestion::Discard; });
        emit review->sigOpenTestPoint("P06");
        UserQuestion::setSaveSink(UserQuestion::SaveSink());
        QCOMPARE(w->currentModel(), QStringLiteral("P06"));
        QVERIFY(w->session().isModelOnDisk());
        QCOMPARE(evaluationState(w->record()), EvaluationState::Engineer);
    }

    // Another program saves a model: the table and summary follow without a click.
    void changeByAnotherProgramIsFollowed()
    {
        auto w = readSite();
        QVERIFY(w);
        const BatchReading::Outcome* o = w->reviewWidget()->model()->outcome("P10");
        ModelRecord rec = o->model.record;
        setEvaluationState(rec, EvaluationState::Engineer);
        QVERIFY(ModelManager(m_project).saveModelBlock("P10", rec, o->model.wave.get()).status.ok());
        QTRY_COMPARE_WITH_TIMEOUT(
            shownCell(w->reviewWidget(), "P10", ReviewTableModel::ColState), QStringLiteral("已复核"), 5000);
        QVERIFY(w->session().hasSavedModel("P10"));
        QVERIFY(listItems(w->modelList()).contains("P10"));
    }

    // The window's report: the summary page first when the print setup asks for it, of the whole
    // site whatever models are selected.
    void previewStartsWithTheSummary()
    {
        auto w = readSite();
        QVERIFY(w);
        for (QListWidgetItem* item : w->modelList()->findItems("P06", Qt::MatchExactly))
            item->setSelected(true);
        w->actionFilePrintPreview->trigger();
        QCOMPARE(w->previewPages, 1);
        SettingsStore::instance()->bPrintSummary = true;
        w->actionFilePrintPreview->trigger();
        QCOMPARE(w->previewPages, 2);
        SettingsStore::instance()->bPrintSummary = false;
    }

    void cannotReadWithoutAProject()
    {
        ManageWindow w;
        QVERIFY(!w.actionFileBatchRead->isEnabled());
        w.actionFileBatchRead->trigger();
        QVERIFY(w.reviewDock()->isHidden());
    }

    // Until a file is open: 打开工程, the recent files and the samples, each one click away.
    void startPage()
    {
        {
            TestWindow first;
            QVERIFY(first.openFromDesktop(m_project));
        }
        TestWindow w;
        StartPage* page = w.startPage();
        QCOMPARE(w.stackedWidget()->currentWidget(), static_cast<QWidget*>(page));
        QCOMPARE(page->recentFiles(), QStringList({m_project}));
        w.answer.clear();
        page->openButton()->click();
        QCOMPARE(w.asked, 1);
        page->findChild<QPushButton*>("btnRecent1")->click();
        QCOMPARE(w.projectFile(), m_project);
        QCOMPARE(w.stackedWidget()->currentIndex(), 0);

        // The committed examples, opened in a copy of their own (the originals stay as they are).
        const QVector<StartPage::Sample> samples
            = StartPage::findSamples({qEnvironmentVariable("HALVIX_SOURCE_DIR") + "/examples"});
        QCOMPARE(samples.size(), 3);
        QVERIFY(samples[0].strFile.endsWith("anchor-bolt/anchor-bolt.abp"));
        QCOMPARE(samples[0].strTitle, QStringLiteral("示例高速公路边坡锚固工程"));
        QVERIFY(samples[2].strFile.endsWith(".vyn"));
        QTemporaryDir copies;
        QString error;
        const QString copy = StartPage::workingCopy(samples[0].strFile, copies.path(), &error);
        QVERIFY2(!copy.isEmpty(), qPrintable(error));
        QCOMPARE(copy, copies.path() + "/anchor-bolt/anchor-bolt.abp");
        QCOMPARE(testfiles::readFile(copy), testfiles::readFile(samples[0].strFile));
        QVERIFY(QFileInfo(copy).isWritable());
        // The copy the user has worked in is opened again, not made anew.
        QVERIFY(testfiles::writeFile(copies.path() + "/anchor-bolt/M01.abd", "changed"));
        QCOMPARE(StartPage::workingCopy(samples[0].strFile, copies.path(), &error), copy);
        QCOMPARE(testfiles::readFile(copies.path() + "/anchor-bolt/M01.abd"), QByteArray("changed"));
    }
};

QTEST_MAIN(TestMainWindowReview)
#include "tst_MainWindowReview.moc"
