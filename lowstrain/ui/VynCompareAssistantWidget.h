// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lowstrain/VynPileTrace.h"
#include "lowstrain/VynPlot.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

// Draws several piles one above the other on one depth scale: each lane the pile's processed
// trace (its average, or its first blow) at its own velocity, with its toe mark at its length;
// one depth axis at the bottom. A pile that cannot be drawn on a depth scale (unreadable, no
// velocity) gets a lane that says why.
class VynCompareAssistantWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMinLaneHeight = 90;

    explicit VynCompareAssistantWidget(QWidget* parent = nullptr);

    // problems[i] non-empty: lane i shows that text instead of piles[i].
    void setPiles(const QVector<VynPileTrace>& piles, const QStringList& problems);
    void clear();
    void setNotice(const QString& notice)
    {
        m_strNotice = notice;
        update();
    }

    const QVector<VynPlot>& lanes() const { return m_lanes; }
    const QStringList& problems() const { return m_problems; }
    // The depth at the right end of the common axis, m.
    double depthEnd() const { return m_dDepthEnd; }

    // The common depth range of the piles: to 1.25 times the longest pile, on a tick (the deepest
    // record end when no pile has a length); 0 when none can be drawn in depth.
    static double commonDepthEnd(const QVector<VynPileTrace>& piles);

protected:
    void paintEvent(QPaintEvent* event) override;
    QSize sizeHint() const override;

private:
    QVector<VynPlot> m_lanes;
    QStringList m_problems;
    double m_dDepthEnd = 0.0;
    QString m_strNotice;
};
