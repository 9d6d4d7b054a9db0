// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ModelRecord.h"
#include "datafiles/WaveBlock.h"
#include "evaluation/FlawEntity.h"
#include "evaluation/LengthScale.h"
#include "views/WaveViewMath.h"

#include <QPoint>
#include <QRectF>
#include <QWidget>

#include <memory>

class QPainter;
class ReflectionTraceCache;

// The painter of one wave view: draws the axes, the trace (or its grey image), the mark lines
// and the read-out in paintEvent, and turns mouse clicks into marks, defects and amplitude picks.
// Its role decides what it is: 0 a row of the wave list, 1 the marking view, 2 the analysis
// result view. Display modes come from the settings store, read on every paint.
class ZelSingleWaveAssistantWidget : public QWidget {
    Q_OBJECT

public:
    explicit ZelSingleWaveAssistantWidget(QWidget* parent = nullptr);
    ~ZelSingleWaveAssistantWidget() override;

    void setParams(const ModelRecord& record);
    void getParams(ModelRecord* record) const;
    void setWaveData(const SharedWaveBlock& data);
    SharedWaveBlock getWaveData() const { return m_waveData; }
    void setFocused(bool bFocused) { m_bFocused = bFocused; }
    bool isFocused() const { return m_bFocused; }
    void setRole(int nRole) { m_nViewRole = nRole; }
    int role() const { return m_nViewRole; }
    void setIndex(int nIndex) { m_nWaveIndex = nIndex; }
    int index() const { return m_nWaveIndex; }
    void clearData();
    void refresh();
    // The samples the model's defects cover: a mark may not be moved past them.
    void setFlawSpan(const WaveViewMath::FlawSpan& span) { m_flawSpan = span; }

    int shownCount() const;
    int amplitudeAt(int x) const;

    // State the container and the tests look at.
    int headPos() const { return m_nHeadPos; }
    int tailPos() const { return m_nTailPos; }
    int freePos() const { return m_nFreePos; }
    int tubePos() const { return m_nTubePos; }
    int minAmp() const { return m_nMinAmp; }
    QPoint cursorPos() const { return m_ptCursor; }
    int pickCount() const { return m_nPickCount; }
    const int* pickAmp() const { return m_nPickAmp; }
    const FlawEntity& flaw() const { return m_flaw; }
    // The last reflection traces this view drew (null before its first mode 103 or 106 paint).
    const ReflectionTraceCache* reflectionCache() const { return m_pReflectCache.get(); }

signals:
    void sigMarkPos(int nHeadPos, int nFreePos, int nTailPos, int nTubePos);
    void sigMarkFlaw(FlawEntity& flawEnt);
    void sigSetFocusIndex(int nIndex);
    void sigCalcRate(int* amp);
    // A mark or a defect was not set where the user clicked, and why.
    void sigMarkRefused(const QString& why);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refuse(const QPoint& at, const QString& why);
    // sigCalcRate with the two picks, queued after the second right click.
    void emitPickedPair();
    void updateMinAmp();
    // One paint pass; the pieces run in this order with one painter.
    struct Frame;
    Frame makeFrame() const;
    void drawAxes(QPainter& p, const Frame& f) const;
    void drawTrace(QPainter& p, const Frame& f) const;
    void drawGrayImage(QPainter& p, const Frame& f) const;
    void drawAnalysis(QPainter& p, const Frame& f) const;
    void drawMarks(QPainter& p, const Frame& f) const;

    int indexAt(int x) const;
    // The bolt's length scale with the marks this view holds (the axis and the read-out).
    LengthScale::Scale lengthScale() const;

    SharedWaveBlock m_waveData;
    QPoint m_ptCursor;
    int m_nHeadPos = -1;
    int m_nTailPos = -1;
    int m_nFreePos = -1;
    int m_nTubePos = -1;
    ModelRecord m_viewRecord;
    FlawEntity m_flaw;
    int m_margins[4] = {40, 2, 2, 30}; // left, top, right, bottom
    QRectF m_rcPlot;
    float m_fTimeStart = 0;
    float m_fTimeEnd = 0;
    float m_fLengthStart = 0;
    float m_fLengthEnd = 0;
    int m_nWaveIndex = -1;
    int m_nViewRole = 0;
    int m_nMinAmp = -1;
    bool m_bFocused = false;
    bool m_bFlawStarted = false; // the last defect press lay inside free end ... bottom
    WaveViewMath::FlawSpan m_flawSpan;
    int m_nPickAmp[2] = {0, 0};
    QPoint m_ptPick[2];
    int m_nPickCount = 0;
    // A repaint of the same wave and parameters draws these again instead of searching again.
    mutable std::unique_ptr<ReflectionTraceCache> m_pReflectCache;
};
