// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lowstrain/VynPileTrace.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QVector>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;
class VynSingleWaveWidget;

// The blows of the current pile: on top the current view (the average over the blows, or the
// current blow alone), where the toe mark can be dragged; below, every record in a row of its
// own (six rows at least), scrolling. Pressing a row makes its blow current; a right click on a
// row asks for that blow's menu, on the top view for the pile's (blow -1).
class VynWaveListWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 220;
    static constexpr int kMinRows = 6;
    static constexpr int kMinCurrentHeight = 200;

    explicit VynWaveListWidget(QWidget* parent = nullptr);

    // The pile, the rows' captions and the top view's (by current blow); keepCurrent keeps the
    // current blow and the scroll position (the same pile drawn again), else the first blow
    // becomes current and the rows scroll back to the top. Without blows, a non-empty notice says
    // why in place of the current view and the empty rows are hidden.
    void setPile(const VynPileTrace& trace, const QStringList& rowCaptions, const QStringList& topCaptions,
        bool average, bool depthAxis, bool keepCurrent, const QString& emptyNotice = QString());
    void clear();
    void setCurrentWave(int index);
    int currentWave() const { return m_nCurrent; }
    int waveCount() const { return m_trace.raw.size(); }

    VynSingleWaveWidget* currentView() const { return m_pCurrentView; }
    QList<VynSingleWaveWidget*> rows() const { return m_rows; }
    QScrollArea* scrollArea() const { return m_pScrollArea; }

signals:
    void sigCurrentWaveChanged(int index);
    void sigToeMoved(double sample);
    void sigBlowMenu(int blow, QPoint globalPos);

private:
    VynSingleWaveWidget* addRow();
    void showCurrent();

    VynSingleWaveWidget* m_pCurrentView;
    QScrollArea* m_pScrollArea;
    QVBoxLayout* m_pRowsLayout;
    QList<VynSingleWaveWidget*> m_rows;
    VynPileTrace m_trace;
    QStringList m_topCaptions;
    bool m_bAverage = false;
    bool m_bDepthAxis = false;
    int m_nCurrent = -1;
};
