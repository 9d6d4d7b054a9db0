// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lowstrain/VynHeader.h"
#include "lowstrain/VynPileTrace.h"
#include "lowstrain/VynSiteSettings.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <QWidget>

class QLabel;
class QStackedWidget;
class QToolButton;
class VynCompareWidget;
class VynProcessBar;
class VynSpectrumWidget;
class VynWaveListWidget;

// The low-strain views in the centre: the wave list (page 0), the spectrum of the current blow
// (page 1) and the comparison of several piles (page 2), switched by the buttons of the bar above
// them, which also holds the axis and the processing; a line under the bar gives the velocities
// and what the processing found. It keeps the record list it draws from and the folder's site
// settings, and draws the pile as VynPileTrace makes it; what the user changes goes out as
// signals, for the window to keep and hand back.
class ShowVynDataWidget : public QWidget {
    Q_OBJECT

public:
    explicit ShowVynDataWidget(QWidget* parent = nullptr);

    // The record list: shared 32816-byte buffers. The window clears it before it appends the
    // records of a newly read file, so it holds one file's records.
    void appendRecord(const QByteArray& record);
    void clearRecords();
    const QVector<QByteArray>& records() const { return m_records; }

    // What the views take from the header and the name in their captions.
    void setHeader(const VynHeader& header, const QString& fileName);
    // The folder's settings and site mean the pile is drawn with (none: the header's processing).
    void setSite(const VynSiteSettings& site, const VynSiteMean& mean, int pileCount);
    // Draws the records with the header and the site settings; call after those are in. The
    // same file again keeps the current blow. A named file without records shows emptyNotice()
    // in the views.
    void refresh();
    QString emptyNotice() const;
    const VynPileTrace& trace() const { return m_trace; }
    // The velocity line under the bar.
    QString infoText() const;

    void setCurrentPage(int page);
    int currentPage() const;
    void setDepthAxis(bool depth);
    bool isDepthAxis() const { return m_bDepthAxis; }

    QStackedWidget* stackedWidget() const { return m_pStackedWidget; }
    VynWaveListWidget* waveListWidget() const { return m_pWaveListWidget; }
    VynSpectrumWidget* spectrumWidget() const { return m_pSpectrumWidget; }
    VynCompareWidget* compareWidget() const { return m_pCompareWidget; }
    VynProcessBar* processBar() const { return m_pBar; }
    QToolButton* waveButton() const;
    QToolButton* spectrumButton() const;
    QLabel* infoLabel() const { return m_pInfo; }

signals:
    void sigDepthAxisChanged(bool depth);
    void sigToeMoved(double toeMillis); // the toe's two-way time after the onset
    void sigClearCalibration();
    void sigSwitchesEdited(bool filter, bool amplify, bool average);
    void sigAmpFactorEdited(QString text);
    void sigAmpStartEdited(QString text);
    void sigExcludedEdited(QVector<int> blows);
    void sigComparePiles(QStringList names);
    void sigPrint(bool allPiles);
    void sigExportPdf(bool allPiles);

private:
    void showSpectrumOf(int wave);
    void blowMenu(int blow, QPoint at);
    void setBlowKept(int blow, bool kept);
    void showInfo();

    VynProcessBar* m_pBar;
    QLabel* m_pInfo;
    QStackedWidget* m_pStackedWidget;
    VynWaveListWidget* m_pWaveListWidget;
    VynSpectrumWidget* m_pSpectrumWidget;
    VynCompareWidget* m_pCompareWidget;
    QVector<QByteArray> m_records;
    VynHeader m_header;
    QString m_strFileName;
    QString m_strDrawnFile; // the file drawn last, to keep its current blow
    VynSiteSettings m_site;
    VynSiteMean m_siteMean;
    VynPileTrace m_trace;
    bool m_bDepthAxis = false;
};
