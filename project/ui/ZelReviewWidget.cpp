// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/ui/ZelReviewWidget.h"

#include "evaluation/QualityGrade.h"
#include "evaluation/SiteSummary.h"
#include "project/ui/ReviewTableModel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

// Shows reading outcomes as a filtered, sortable table between a control bar and a summary line.
// Rows live in m_pModel and reach the view through m_pFilter, so a view index has to pass
// mapToSource before it can address a row of the model; from there on the code works with test
// point names. User actions leave as signals, while progress, status and summary are pushed in
// through setters. A change of selection or a reset of the model makes updateAcceptButton decide
// afresh whether the accept button is enabled.
ZelReviewWidget::ZelReviewWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ZelReviewWidget"));
    m_pModel = new ReviewTableModel(this);
    m_pFilter = new ReviewFilterModel(this);
    m_pFilter->setSourceModel(m_pModel);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    m_pProgress = new QProgressBar;
    m_pProgress->setObjectName(QStringLiteral("progressReading"));
    m_pProgress->setFormat(tr("已读取 %v / %m"));
    m_pProgress->setRange(0, 1);
    m_pProgress->setValue(0);
    m_pProgress->setMaximumWidth(260);
    m_pCancel = new QPushButton(tr("取消"));
    m_pCancel->setObjectName(QStringLiteral("btnCancelReading"));
    m_pCancel->setVisible(false);
    m_pStatus = new QLabel;
    m_pStatus->setObjectName(QStringLiteral("labelReadingStatus"));
    m_pStateFilter = new QComboBox;
    m_pStateFilter->setObjectName(QStringLiteral("cbbStateFilter"));
    // The item data is what the filter gets: -1 for every state, else the state's number. The
    // handler below reads the data, not the text, so a translated label changes nothing.
    m_pStateFilter->addItem(tr("全部状态"), -1);
    for (EvaluationState s : {EvaluationState::None, EvaluationState::Automatic, EvaluationState::Engineer})
        m_pStateFilter->addItem(evaluationStateName(s), int(s));
    m_pReviewOrder = new QPushButton(tr("按复核顺序"));
    m_pReviewOrder->setObjectName(QStringLiteral("btnReviewOrder"));
    m_pReviewOrder->setToolTip(tr("长度不足、置信度低、无底端反射、Ⅳ类的测点排在前面"));
    m_pAccept = new QPushButton(tr("接受所选"));
    m_pAccept->setObjectName(QStringLiteral("btnAcceptSelected"));
    m_pAccept->setToolTip(tr("将所选测点的自动判读结果保存为模型（状态：自动判读）"));
    m_pAccept->setEnabled(false);
    m_pExpand = new QPushButton(tr("展开"));
    m_pExpand->setObjectName(QStringLiteral("btnExpandReview"));
    m_pExpand->setCheckable(true);
    m_pExpand->setToolTip(tr("判读表占满窗口；再点一次恢复波形和模型页面"));
    bar->addWidget(m_pProgress);
    bar->addWidget(m_pCancel);
    bar->addWidget(m_pStatus, 1);
    bar->addWidget(new QLabel(tr("状态：")));
    bar->addWidget(m_pStateFilter);
    bar->addWidget(m_pReviewOrder);
    bar->addWidget(m_pAccept);
    bar->addWidget(m_pExpand);

    m_pView = new QTableView;
    m_pView->setObjectName(QStringLiteral("tableReview"));
    m_pView->setModel(m_pFilter);
    m_pView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pView->setSortingEnabled(true);
    // Enabling sorting sorts at once by the header's current column; column -1 takes that back and
    // leaves the rows in the model's own order.
    m_pView->sortByColumn(-1, Qt::AscendingOrder);
    m_pView->horizontalHeader()->setSortIndicatorShown(false);
    m_pView->verticalHeader()->setVisible(false);
    m_pView->verticalHeader()->setDefaultSectionSize(m_pView->fontMetrics().height() + 6);
    // The header has sections only once the model is set, so this has to come after setModel. The
    // reason column takes whatever width the others leave.
    m_pView->horizontalHeader()->setSectionResizeMode(ReviewTableModel::ColReason, QHeaderView::Stretch);
    m_pView->setWordWrap(false);
    const int em = m_pView->fontMetrics().horizontalAdvance(QStringLiteral("测"));
    // Widths in characters, in the order of ReviewTableModel::Column. A column added there without
    // an entry here counts as 0 and ends up 12 pixels wide. With em at 14, the first column gets 5
    // * 14 + 12 = 82 pixels.
    const int widths[ReviewTableModel::ColumnCount] = {5, 9, 6, 6, 4, 5, 6, 4, 4, 10, 5};
    for (int c = 0; c < ReviewTableModel::ColumnCount; ++c)
        m_pView->setColumnWidth(c, widths[c] * em + 12);

    m_pSummary = new QLabel;
    m_pSummary->setObjectName(QStringLiteral("labelSiteSummary"));
    m_pSummary->setWordWrap(true);
    m_pSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pSummary->setContentsMargins(4, 2, 4, 4);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(bar);
    layout->addWidget(m_pView, 1);
    layout->addWidget(m_pSummary);

    connect(m_pCancel, &QPushButton::clicked, this, &ZelReviewWidget::sigCancelReading);
    connect(m_pExpand, &QPushButton::toggled, this, [this](bool on) {
        m_pExpand->setText(on ? tr("恢复") : tr("展开"));
        emit sigExpand(on);
    });
    connect(m_pStateFilter, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        [this] { m_pFilter->setStateFilter(m_pStateFilter->currentData().toInt()); });
    connect(m_pReviewOrder, &QPushButton::clicked, this, &ZelReviewWidget::sortForReview);
    // Connected after the initial sort above, so the arrow stays hidden until the sorting changes.
    connect(m_pView->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
        [this] { m_pView->horizontalHeader()->setSortIndicatorShown(true); });
    connect(m_pAccept, &QPushButton::clicked, this, [this] {
        // All selected names are sent, including rows without a proposal: one proposal in the
        // selection is enough to enable the button.
        const QStringList names = selectedNames();
        if (!names.isEmpty())
            emit sigAcceptSelected(names);
    });
    connect(m_pView, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        const QModelIndex source = m_pFilter->mapToSource(index);
        if (source.isValid())
            emit sigOpenTestPoint(m_pModel->reviewRow(source.row()).strName);
    });
    // The selection model comes into being with setModel and would be replaced by another setModel
    // call, which would lose this connection.
    connect(m_pView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &ZelReviewWidget::updateAcceptButton);
    // A reset empties the selection without a selectionChanged signal, so the button would
    // otherwise keep its old state.
    connect(m_pModel, &QAbstractItemModel::modelReset, this, &ZelReviewWidget::updateAcceptButton);
}

void ZelReviewWidget::setProgress(int done, int total, bool running)
{
    // A range of 0 to 0 would switch the bar to its busy animation, so a total of 0 still gives 0
    // to 1.
    m_pProgress->setRange(0, std::max(1, total));
    // QProgressBar ignores a value outside its range and would keep the old one. Clamped, 12 of 10
    // shows as 10.
    m_pProgress->setValue(std::min(done, std::max(1, total)));
    m_pCancel->setVisible(running);
}

void ZelReviewWidget::setStatusText(const QString& text)
{
    m_pStatus->setText(text);
}

void ZelReviewWidget::sortForReview()
{
    m_pView->sortByColumn(-1, Qt::AscendingOrder);
    m_pFilter->sort(-1);
    // This has to come last: changing the sort column can emit sortIndicatorChanged, whose handler
    // shows the arrow again.
    m_pView->horizontalHeader()->setSortIndicatorShown(false);
}

QStringList ZelReviewWidget::selectedNames() const
{
    QModelIndexList rows = m_pView->selectionModel()->selectedRows();
    // selectedRows follows the selection, not the screen; sorting by view row gives the names from
    // top to bottom as the table shows them.
    std::sort(rows.begin(), rows.end(),
        [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList names;
    for (const QModelIndex& i : rows) {
        const QModelIndex source = m_pFilter->mapToSource(i);
        if (source.isValid())
            names << m_pModel->reviewRow(source.row()).strName;
    }
    return names;
}

void ZelReviewWidget::updateAcceptButton()
{
    // One selected row with a proposal is enough. With nothing selected the loop does not run and
    // the button is disabled.
    bool any = false;
    for (const QString& name : selectedNames()) {
        const int row = m_pModel->rowOf(name);
        any = any || (row >= 0 && m_pModel->reviewRow(row).bProposal);
    }
    m_pAccept->setEnabled(any);
}

QString ZelReviewWidget::summaryText(const SiteSummary& s)
{
    QStringList classes;
    // The grade number is also the index into classCounts, so the classes appear in grade order,
    // those with a count of 0 included.
    for (int g = 0; g < kGradeCount; ++g)
        classes << tr("%1 %2（%3）")
                       .arg(gradeName(g))
                       .arg(s.classCounts[size_t(g)])
                       .arg(percentText(s.share(s.classCounts[size_t(g)])));
    const QStringList shortNames = s.shortNames();
    // Up to 12 names are listed in full. Beyond that the first 12 are followed by the count of all
    // of them: 15 names end with 15, not with the 3 left out.
    const QString shorts = shortNames.isEmpty() ? tr("无")
        : shortNames.size() <= 12               ? shortNames.join(QStringLiteral("、"))
                                  : QStringList(shortNames.mid(0, 12)).join(QStringLiteral("、"))
            + tr("……等%1个").arg(shortNames.size());
    // The five counts go in one by one, the four texts in a single arg call. That call replaces
    // its markers in one pass, so a name or percentage containing something like %8 is not taken
    // for a marker.
    return tr(
        "已保存的模型：测点 %1　已建模 %2　已复核 %3　自动判读 %4　未评定 %5　｜　%6　｜　长度不足：%7　｜　"
        "合格率 %8（%9；未评定不计为合格）")
        .arg(s.nTestPoints)
        .arg(s.nModelled)
        .arg(s.nEngineer)
        .arg(s.nAutomatic)
        .arg(s.nNone)
        .arg(classes.join(QStringLiteral("　")), shorts, percentText(s.passRate()), s.rule.name());
}

void ZelReviewWidget::setSummary(const SiteSummary& summary)
{
    m_pSummary->setText(summaryText(summary));
}
