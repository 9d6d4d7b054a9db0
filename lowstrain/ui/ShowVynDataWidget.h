// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lowstrain/VynHeader.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <QWidget>

class QStackedWidget;
class QToolButton;
class VynSpectrumWidget;
class VynWaveListWidget;

// The low-strain views in the centre: the wave list (page 0) and the spectrum of the current wave
// (page 1), switched by the two buttons above them; and the record list they draw from.
class ShowVynDataWidget : public QWidget {
    Q_OBJECT

public:
    explicit ShowVynDataWidget(QWidget* parent = nullptr);

    // The record list: shared 32816-byte buffers. The window clears it before it appends the
    // records of a newly read file, so it holds one file's records.
    void appendRecord(const QByteArray& record);
    void clearRecords();
    const QVector<QByteArray>& records() const { return m_records; }

    // What the views take from the header (sample count and interval) and the name in their
    // captions.
    void setHeader(const VynHeader& header, const QString& fileName);
    // Hands the records to the views; call after the records and the header are in. A named file
    // without records shows emptyNotice() in both views.
    void refresh();
    QString emptyNotice() const;

    void setCurrentPage(int page);
    int currentPage() const;

    QStackedWidget* stackedWidget() const { return m_pStackedWidget; }
    VynWaveListWidget* waveListWidget() const { return m_pWaveListWidget; }
    VynSpectrumWidget* spectrumWidget() const { return m_pSpectrumWidget; }
    QToolButton* waveButton() const { return m_pBtnWave; }
    QToolButton* spectrumButton() const { return m_pBtnSpectrum; }

private:
    void showSpectrumOf(int wave);

    QToolButton* m_pBtnWave;
    QToolButton* m_pBtnSpectrum;
    QStackedWidget* m_pStackedWidget;
    VynWaveListWidget* m_pWaveListWidget;
    VynSpectrumWidget* m_pSpectrumWidget;
    QVector<QByteArray> m_records;
    VynHeader m_header;
    QString m_strFileName;
    QVector<QVector<int>> m_waves;
};
