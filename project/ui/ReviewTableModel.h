// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "project/BatchReading.h"
#include "project/SiteReview.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QVector>

// The rows of the review table: one per test point read, kept in the review order (reviewBefore),
// so that the view's unsorted order is what needs the engineer first. Outcomes come in as the
// batch reading hands them over; a change of the saved models (an accept, a save, another program)
// rebuilds every row from what is saved now.
class ReviewTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        ColName = 0,
        ColPosition,
        ColMeasured,
        ColDesign,
        ColShort,
        ColRatio,
        ColCompactness,
        ColGrade,
        ColConfidence,
        ColReason,
        ColState,
        ColumnCount
    };
    // The value a column sorts by: a number (NaN last) or a text.
    static constexpr int SortRole = Qt::UserRole;
    // The row's state as an int (EvaluationState), for the filter.
    static constexpr int StateRole = Qt::UserRole + 1;

    explicit ReviewTableModel(QObject* parent = nullptr);

    // The test points in table order and their saved records; rebuilds the rows read so far.
    void setSite(const QStringList& names, const QHash<QString, ModelRecord>& saved);
    // Drops every row and outcome (a new reading, another project).
    void clear();
    // New outcomes, each row put in its place.
    void addOutcomes(const QVector<BatchReading::Outcome>& outcomes);

    const ReviewRow& reviewRow(int row) const { return m_rows.at(row); }
    const BatchReading::Outcome* outcome(const QString& name) const;
    int rowOf(const QString& name) const;
    const QVector<ReviewRow>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The text a cell shows (also for tests).
    static QString cellText(const ReviewRow& row, int column);
    // The background of a row of class grade (-1: none).
    static QColor classColor(int grade);

private:
    ReviewRow rowFor(const QString& name) const;

    QHash<QString, int> m_tableIndex;
    QHash<QString, ModelRecord> m_saved;
    QHash<QString, BatchReading::Outcome> m_outcomes;
    QVector<ReviewRow> m_rows;
};

// The filter by state above the table, and the sorting of a clicked column by its value.
class ReviewFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit ReviewFilterModel(QObject* parent = nullptr);
    // -1 every state, else an EvaluationState.
    void setStateFilter(int state);
    int stateFilter() const { return m_nState; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    int m_nState = -1;
};
