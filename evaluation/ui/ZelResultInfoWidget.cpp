// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/ui/ZelResultInfoWidget.h"

#include "evaluation/FlawRecord.h"

#include <QResizeEvent>

#include <cstring>

ZelResultInfoWidget::ZelResultInfoWidget(QWidget* parent)
    : QWidget(parent)
{
    // Until setModel() is called, the marks and the other record fields read as zero.
    std::memset(&m_record, 0, sizeof m_record);
}

ZelResultInfoWidget::~ZelResultInfoWidget() = default;

void ZelResultInfoWidget::setModel(const ModelRecord& record)
{
    m_record = record;
    // Cursor and history belong to the previous model and must be emptied before the new list is
    // set.
    clearFlaws();
    // The stored defects are the model as loaded, not steps of this session: nothing to undo.
    m_vecFlaws = flawsFromRecord(m_record);
    updateGeometry();
    emit sigDisableUndoRedo(true, true);
    emit sigUpdateWaveWidget();
}

void ZelResultInfoWidget::getModel(ModelRecord& record)
{
    // Adding, undoing and redoing change only the list, so it goes into the held record before
    // that is copied out.
    flawsToRecord(m_record, m_vecFlaws);
    record = m_record;
}

void ZelResultInfoWidget::setMarks(int nHeadPos, int nFreePos, int nTailPos, int nTubePos)
{
    m_record.nHeadPos = nHeadPos;
    m_record.nFreePos = nFreePos;
    m_record.nTailPos = nTailPos;
    m_record.nTubePos = std::int16_t(nTubePos);
}

void ZelResultInfoWidget::clearFlaws()
{
    m_nFlawCursor = 0;
    m_vecFlaws.clear();
    m_vecFlawHistory.clear();
    // minimumSizeHint() depends on the number of defects, so the layout must ask for it again.
    updateGeometry();
}

void ZelResultInfoWidget::addFlaw(const FlawEntity& flaw)
{
    // A new defect ends whatever could still have been redone.
    m_vecFlawHistory.resize(m_nFlawCursor);
    m_vecFlaws.append(flaw);
    ++m_nFlawCursor;
    m_vecFlawHistory.append(flaw);
    updateGeometry();
    emit sigDisableUndoRedo(false, true);
}

void ZelResultInfoWidget::undoFlaw()
{
    if (m_nFlawCursor == 0)
        return;
    // The list ends with the applied additions, so a cursor above 0 means the last entry is not a
    // loaded one. With 2 loaded and 3 added, undo leaves 4 entries and cursor 2, while the history
    // keeps all 3.
    m_vecFlaws.removeLast();
    --m_nFlawCursor;
    updateGeometry();
    emit sigDisableUndoRedo(m_nFlawCursor == 0, false);
}

void ZelResultInfoWidget::redoFlaw()
{
    if (m_nFlawCursor == m_vecFlawHistory.size())
        return;
    // The cursor is also the index of the earliest undone entry.
    m_vecFlaws.append(m_vecFlawHistory.at(m_nFlawCursor));
    ++m_nFlawCursor;
    updateGeometry();
    emit sigDisableUndoRedo(false, m_nFlawCursor == m_vecFlawHistory.size());
}

void ZelResultInfoWidget::refreshUndoState()
{
    emit sigDisableUndoRedo(m_nFlawCursor == 0, m_nFlawCursor == m_vecFlawHistory.size());
    update();
}

void ZelResultInfoWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    update();
}
