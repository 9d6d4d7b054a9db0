// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class ReviewFilterModel;
class ReviewTableModel;
struct SiteSummary;

// The review of a site read in one go: a bar with the reading's progress (and 取消 while it
// runs), the filter by state, the review order and "接受所选"; the table of the test points read;
// under it the summary of the saved models. It only shows and asks: the main window reads, saves
// and refreshes it.
class ZelReviewWidget : public QWidget {
    Q_OBJECT
public:
    explicit ZelReviewWidget(QWidget* parent = nullptr);

    ReviewTableModel* model() const { return m_pModel; }
    ReviewFilterModel* filterModel() const { return m_pFilter; }
    QTableView* view() const { return m_pView; }
    QComboBox* stateFilter() const { return m_pStateFilter; }
    QPushButton* acceptButton() const { return m_pAccept; }
    QPushButton* cancelButton() const { return m_pCancel; }
    QPushButton* expandButton() const { return m_pExpand; }
    QProgressBar* progressBar() const { return m_pProgress; }
    QLabel* summaryLabel() const { return m_pSummary; }

    // The reading: done of total points read; running shows 取消.
    void setProgress(int done, int total, bool running);
    // A word about the reading beside its bar ("已取消", a failure).
    void setStatusText(const QString& text);
    void setSummary(const SiteSummary& summary);
    // The test points of the rows selected, in the order shown.
    QStringList selectedNames() const;
    // Back to the review order (no column sorted).
    void sortForReview();
    // The summary as the strip shows it.
    static QString summaryText(const SiteSummary& summary);

signals:
    void sigAcceptSelected(QStringList names);
    void sigOpenTestPoint(QString name);
    void sigCancelReading();
    // 展开: the table wants the whole window (true) or its place under the views again.
    void sigExpand(bool expanded);

private:
    void updateAcceptButton();

    ReviewTableModel* m_pModel = nullptr;
    ReviewFilterModel* m_pFilter = nullptr;
    QTableView* m_pView = nullptr;
    QProgressBar* m_pProgress = nullptr;
    QLabel* m_pStatus = nullptr;
    QPushButton* m_pCancel = nullptr;
    QComboBox* m_pStateFilter = nullptr;
    QPushButton* m_pReviewOrder = nullptr;
    QPushButton* m_pAccept = nullptr;
    QPushButton* m_pExpand = nullptr;
    QLabel* m_pSummary = nullptr;
};
