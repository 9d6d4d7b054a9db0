// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lowstrain/VynPileTrace.h"

#include <QStringList>
#include <QWidget>

class QListWidget;
class QScrollArea;
class VynCompareAssistantWidget;

// The comparison page: the folder's piles with a check box each at the left, the checked ones one
// above the other on one depth scale at the right. Checking or unchecking a pile asks for the
// traces of the checked piles (sigPilesChecked); the window reads them and hands them back.
class VynCompareWidget : public QWidget {
    Q_OBJECT

public:
    explicit VynCompareWidget(QWidget* parent = nullptr);

    // The folder's piles; those in `checked` are checked (without a signal).
    void setPileNames(const QStringList& names, const QStringList& checked);
    QStringList checkedPiles() const;
    void setPiles(const QVector<VynPileTrace>& piles, const QStringList& problems);

    QListWidget* pileList() const { return m_pList; }
    VynCompareAssistantWidget* painter() const { return m_pPainter; }

signals:
    void sigPilesChecked(QStringList names);

private:
    QListWidget* m_pList;
    QScrollArea* m_pScrollArea;
    VynCompareAssistantWidget* m_pPainter;
};
