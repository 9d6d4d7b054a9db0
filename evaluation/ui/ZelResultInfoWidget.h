// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ModelRecord.h"
#include "evaluation/FlawEntity.h"

#include <QVector>
#include <QWidget>

class QPainter;

// The panel under the model page's wave: the bolt drawn to the wave's scale with its grout and
// defects, the numbered defect list and the result description. It also owns the model's defect
// list with its undo history, and a copy of the model record that the marking view keeps current.
class ZelResultInfoWidget : public QWidget {
    Q_OBJECT

public:
    explicit ZelResultInfoWidget(QWidget* parent = nullptr);
    ~ZelResultInfoWidget() override;

    void setModel(const ModelRecord& record);
    void getModel(ModelRecord& record);
    void setMarks(int nHeadPos, int nFreePos, int nTailPos, int nTubePos);

    void addFlaw(const FlawEntity& flaw);
    void undoFlaw();
    void redoFlaw();
    void refreshUndoState();
    int flawCount() const { return m_vecFlaws.size(); }

    // Undo and redo work on the defects added since the model was loaded; the loaded ones stay.
    // Empties the defect list and its history (the record copy stays).
    void clearFlaws();

    const QVector<FlawEntity>& flaws() const { return m_vecFlaws; }
    const QVector<FlawEntity>& flawHistory() const { return m_vecFlawHistory; }
    const ModelRecord& record() const { return m_record; }

    // The pixel column of a sample in the bolt drawing: the scale of the wave view above.
    int schematicColumn(int sample) const;

    // Room for the bolt drawing, the description and one list line per defect: below that the
    // two fixed bands overlap and the defect list draws nothing (a 1600 x 900 window gives the
    // view about 245 pixels by the layout's stretch alone).
    QSize minimumSizeHint() const override;

signals:
    // true means "disable" the undo or the redo command.
    void sigDisableUndoRedo(bool bUndo, bool bRedo);
    void sigUpdateWaveWidget();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void paintSchematic(QPainter& p, const QRect& band);
    void paintFlawList(QPainter& p, const QRect& band);
    void paintDescription(QPainter& p, const QRect& band);

    ModelRecord m_record;
    // In force: the defects the model was loaded with, then history[0, cursor).
    QVector<FlawEntity> m_vecFlaws;
    QVector<FlawEntity> m_vecFlawHistory; // added since loading, undone ones included
    qint16 m_nFlawCursor = 0; // history entries applied
};
