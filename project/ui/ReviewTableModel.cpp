// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/ui/ReviewTableModel.h"

#include "evaluation/QualityGrade.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include <algorithm>
#include <cmath>

namespace {

// NaN and infinity stand for a missing value and show as a dash.
QString number(double v, int decimals)
{
    return std::isfinite(v) ? QString::number(v, 'f', decimals) : QStringLiteral("—");
}

// Missing values become infinity and so come last in ascending order. NaN itself would compare
// false both ways and upset the sort.
double sortNumber(double v)
{
    return std::isfinite(v) ? v : std::numeric_limits<double>::infinity();
}

} // namespace

ReviewTableModel::ReviewTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

// Takes a new table and new saved models but keeps the outcomes of points that are still there.
// The rows are all rebuilt, as a point's index or saved model may have changed.
void ReviewTableModel::setSite(const QStringList& names, const QHash<QString, ModelRecord>& saved)
{
    beginResetModel();
    m_tableIndex.clear();
    // The first of equal names wins: for A, B, A the index of A is 0.
    for (int i = 0; i < names.size(); ++i)
        if (!m_tableIndex.contains(names[i]))
            m_tableIndex.insert(names[i], i);
    m_saved = saved;
    // A test point that is no longer in the table has no row any more.
    for (auto it = m_outcomes.begin(); it != m_outcomes.end();)
        it = m_tableIndex.contains(it.key()) ? std::next(it) : m_outcomes.erase(it);
    m_rows.clear();
    for (auto it = m_outcomes.constBegin(); it != m_outcomes.constEnd(); ++it)
        m_rows.append(rowFor(it.key()));
    std::sort(m_rows.begin(), m_rows.end(), reviewBefore);
    endResetModel();
}

// Keeps the table index and the saved models, so addOutcomes can go on without another setSite.
void ReviewTableModel::clear()
{
    beginResetModel();
    m_outcomes.clear();
    m_rows.clear();
    endResetModel();
}

// A missing outcome or saved model is passed as null, and a name outside the table gets index -1.
ReviewRow ReviewTableModel::rowFor(const QString& name) const
{
    const auto o = m_outcomes.constFind(name);
    const auto m = m_saved.constFind(name);
    return makeReviewRow(m_tableIndex.value(name, -1), name,
        o == m_outcomes.constEnd() ? nullptr : &o.value(), m == m_saved.constEnd() ? nullptr : &m.value());
}

// Puts each outcome in its sorted place with its own remove and insert signals, so that views need
// no full reset.
void ReviewTableModel::addOutcomes(const QVector<BatchReading::Outcome>& outcomes)
{
    for (const BatchReading::Outcome& o : outcomes) {
        if (!m_tableIndex.contains(o.strName))
            continue;
        const int old = rowOf(o.strName);
        // A new outcome can move the point elsewhere in the order, so its old row goes first; this
        // also prevents two rows for one name.
        if (old >= 0) {
            beginRemoveRows(QModelIndex(), old, old);
            m_rows.remove(old);
            endRemoveRows();
        }
        // Must come before rowFor, which reads the outcome from this hash.
        m_outcomes.insert(o.strName, o);
        const ReviewRow row = rowFor(o.strName);
        // Needs m_rows sorted by reviewBefore, as setSite leaves it. A row equal to others goes
        // after them.
        const int at
            = int(std::upper_bound(m_rows.begin(), m_rows.end(), row, reviewBefore) - m_rows.begin());
        beginInsertRows(QModelIndex(), at, at);
        m_rows.insert(at, row);
        endInsertRows();
    }
}

// The pointer leads into the hash, so use it before the next setSite, clear or addOutcomes.
const BatchReading::Outcome* ReviewTableModel::outcome(const QString& name) const
{
    const auto it = m_outcomes.constFind(name);
    return it == m_outcomes.constEnd() ? nullptr : &it.value();
}

int ReviewTableModel::rowOf(const QString& name) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].strName == name)
            return i;
    return -1;
}

// A flat table: cells have no children, so a valid parent has no rows.
int ReviewTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int ReviewTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString ReviewTableModel::cellText(const ReviewRow& r, int column)
{
    switch (column) {
    case ColName:
        return r.strName;
    case ColPosition:
        return r.strPosition;
    case ColMeasured:
        return number(r.dMeasured, 3);
    case ColDesign:
        return number(r.dDesign, 3);
    case ColShort:
        // Three states: negative is unknown, zero is no, anything else is yes.
        return r.nShort < 0 ? QStringLiteral("—") : r.nShort ? tr("是") : tr("否");
    case ColRatio:
        return number(r.dRatio, 2);
    case ColCompactness:
        return number(r.dCompactness, 0);
    case ColGrade:
        return r.nGrade < 0 ? QStringLiteral("—") : gradeName(r.nGrade);
    case ColConfidence:
        // A share shown as a whole percentage: 0.856 becomes 86%.
        return std::isfinite(r.dConfidence) ? QString::number(qRound(r.dConfidence * 100)) + QLatin1Char('%')
                                            : QStringLiteral("—");
    case ColReason:
        return r.strReason;
    case ColState:
        return evaluationStateName(r.state);
    default:
        return QString();
    }
}

// Takes grades 0 to 3; a negative, unknown grade falls to the grey default.
QColor ReviewTableModel::classColor(int grade)
{
    switch (grade) {
    case 0:
        return QColor(0xe3, 0xf4, 0xe1); // green
    case 1:
        return QColor(0xe1, 0xec, 0xfa); // blue
    case 2:
        return QColor(0xfd, 0xf2, 0xd0); // amber
    case 3:
        return QColor(0xfb, 0xdc, 0xd8); // red
    default:
        return QColor(0xf0, 0xf0, 0xf0); // no class
    }
}

QVariant ReviewTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const ReviewRow& r = m_rows[index.row()];
    const int c = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return cellText(r, c);
    case Qt::ToolTipRole:
        return c == ColReason || c == ColPosition ? cellText(r, c) : QVariant();
    case Qt::TextAlignmentRole:
        // Relies on the order of the columns: the numbers lie between ColMeasured and
        // ColConfidence, except for the two text columns in that range. A column moved or added
        // there changes its alignment.
        return c >= ColMeasured && c <= ColConfidence && c != ColShort && c != ColGrade
            ? int(Qt::AlignRight | Qt::AlignVCenter)
            : int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        return QBrush(classColor(r.nGrade));
    case Qt::ForegroundRole:
        if ((c == ColShort && r.nShort == 1) || (c == ColGrade && r.nGrade == 3))
            return QBrush(QColor(0xb0, 0x1c, 0x1c));
        // A missing confidence is not coloured if it is NaN, since that comparison is false.
        if (c == ColConfidence && r.bProposal && r.dConfidence < kLowConfidence)
            return QBrush(QColor(0xa0, 0x50, 0x00));
        return QVariant();
    case Qt::FontRole:
        if (c == ColShort && r.nShort == 1) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return QVariant();
    // Plain numbers instead of the shown text, so that 10 comes after 9 and not before it.
    case SortRole:
        switch (c) {
        case ColMeasured:
            return sortNumber(r.dMeasured);
        case ColDesign:
            return sortNumber(r.dDesign);
        case ColShort:
            // Short gives 0, not short 1 and unknown 2.
            return r.nShort < 0 ? 2 : 1 - r.nShort; // short first
        case ColRatio:
            return sortNumber(r.dRatio);
        case ColCompactness:
            return sortNumber(r.dCompactness);
        case ColGrade:
            // 9 puts an unknown grade behind the grades 0 to 3.
            return r.nGrade < 0 ? 9 : r.nGrade;
        case ColConfidence:
            return sortNumber(r.dConfidence);
        case ColState:
            return int(r.state);
        default:
            return cellText(r, c);
        }
    case StateRole:
        return int(r.state);
    default:
        return QVariant();
    }
}

QVariant ReviewTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Has to stay in the order of the column enum, as the section number is the index.
    static const char* const titles[ColumnCount] = {"测试编号", "测试位置", "实测长度(m)", "设计长度(m)",
        "长度不足", "衰减系数", "砂浆饱满度(%)", "类别", "置信度", "说明", "状态"};
    return section >= 0 && section < ColumnCount ? tr(titles[section]) : QVariant();
}

ReviewFilterModel::ReviewFilterModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    setSortRole(ReviewTableModel::SortRole);
}

// A negative state turns the filter off; otherwise only rows with exactly this state are shown.
void ReviewFilterModel::setStateFilter(int state)
{
    m_nState = state;
    invalidateFilter();
}

bool ReviewFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (m_nState < 0)
        return true;
    const QModelIndex i = sourceModel()->index(sourceRow, 0, sourceParent);
    return sourceModel()->data(i, ReviewTableModel::StateRole).toInt() == m_nState;
}

// Text is compared by the rules of the user's locale, everything else as numbers. Two missing
// values are both infinity, hence equal, and fall through to the row order.
bool ReviewFilterModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const QVariant a = left.data(sortRole()), b = right.data(sortRole());
    if (a.type() == QVariant::String || b.type() == QVariant::String) {
        const int c = QString::localeAwareCompare(a.toString(), b.toString());
        if (c != 0)
            return c < 0;
    } else if (a.toDouble() != b.toDouble()) {
        return a.toDouble() < b.toDouble();
    }
    // Ties keep the review order.
    return left.row() < right.row();
}
