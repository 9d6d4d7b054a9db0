// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QVector>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QMenu;
class QToolButton;
struct VynPileTrace;

// The row of controls above the low-strain views: the page (波形, 频谱, 对比), the bottom axis
// (时间 or 长度, as the anchor views' 时间/长度), the processing switches with the amplification's
// factor and start, the blows kept in the average, and the output of the pile page. It shows what
// it is given and says what the user changed; the window decides.
class VynProcessBar : public QWidget {
    Q_OBJECT

public:
    explicit VynProcessBar(QWidget* parent = nullptr);

    void setPage(int page);
    void setDepthAxis(bool depth);
    // The pile's processing as it is in force (switches, factor, start, blows and their names).
    void setPile(const VynPileTrace& trace);
    // How many piles "全部桩" prints.
    void setPileCount(int count);

    QToolButton* waveButton() const { return m_pBtnWave; }
    QToolButton* spectrumButton() const { return m_pBtnSpectrum; }
    QToolButton* compareButton() const { return m_pBtnCompare; }
    QToolButton* timeButton() const { return m_pBtnTime; }
    QToolButton* depthButton() const { return m_pBtnDepth; }
    QCheckBox* filterBox() const { return m_pChkFilter; }
    QCheckBox* amplifyBox() const { return m_pChkAmplify; }
    QCheckBox* averageBox() const { return m_pChkAverage; }
    QLineEdit* ampFactorEdit() const { return m_pEdtAmpFactor; }
    QLineEdit* ampStartEdit() const { return m_pEdtAmpStart; }
    QToolButton* blowsButton() const { return m_pBtnBlows; }
    QMenu* blowsMenu() const { return m_pBlowsMenu; }
    QToolButton* printButton() const { return m_pBtnPrint; }
    QToolButton* pdfButton() const { return m_pBtnPdf; }

signals:
    void sigPageChosen(int page);
    void sigDepthAxisChosen(bool depth);
    void sigSwitchesEdited(bool filter, bool amplify, bool average);
    void sigAmpFactorEdited(QString text);
    void sigAmpStartEdited(QString text);
    void sigBlowKept(int blow, bool kept);
    void sigPrint(bool allPiles);
    void sigExportPdf(bool allPiles);

private:
    QToolButton* outputButton(
        const QString& text, const QString& objectName, void (VynProcessBar::*signal)(bool));
    void emitSwitches();

    QToolButton* m_pBtnWave;
    QToolButton* m_pBtnSpectrum;
    QToolButton* m_pBtnCompare;
    QToolButton* m_pBtnTime;
    QToolButton* m_pBtnDepth;
    QCheckBox* m_pChkFilter;
    QCheckBox* m_pChkAmplify;
    QLineEdit* m_pEdtAmpFactor;
    QLineEdit* m_pEdtAmpStart;
    QCheckBox* m_pChkAverage;
    QToolButton* m_pBtnBlows;
    QMenu* m_pBlowsMenu;
    QToolButton* m_pBtnPrint;
    QToolButton* m_pBtnPdf;
    int m_nPileCount = 0;
};
