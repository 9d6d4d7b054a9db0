// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QVector>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;
class VynSingleWaveWidget;

// The waves of the current low-strain file: the current one large on top, every record below in a
// row of its own (six rows at least), scrolling. Pressing a row makes its wave current.
class VynWaveListWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 220;
    static constexpr int kMinRows = 6;

    explicit VynWaveListWidget(QWidget* parent = nullptr);

    // The waves, their captions and their sample interval; the first wave becomes current and the
    // rows scroll back to the top. Without waves, a non-empty notice says why in place of the
    // current wave and the empty rows are hidden.
    void setWaves(const QVector<QVector<int>>& waves, const QStringList& captions, int intervalMicros,
        const QString& emptyNotice = QString());
    void clear();
    void setCurrentWave(int index);
    int currentWave() const { return m_nCurrent; }
    int waveCount() const { return m_waves.size(); }

    VynSingleWaveWidget* currentView() const { return m_pCurrentView; }
    QList<VynSingleWaveWidget*> rows() const { return m_rows; }
    QScrollArea* scrollArea() const { return m_pScrollArea; }

signals:
    void sigCurrentWaveChanged(int index);

private:
    VynSingleWaveWidget* addRow();

    VynSingleWaveWidget* m_pCurrentView;
    QScrollArea* m_pScrollArea;
    QVBoxLayout* m_pRowsLayout;
    QList<VynSingleWaveWidget*> m_rows;
    QVector<QVector<int>> m_waves;
    QStringList m_captions;
    int m_nIntervalMicros = 0;
    int m_nCurrent = -1;
};
