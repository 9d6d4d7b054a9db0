// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QTabWidget;
class VynHeader;
class VynPileWidget;
class VynProjectWidget;
class VynWaveWidget;
struct VynVelocity;

// The header of the selected low-strain file in three tabs: "工程信息", "桩信息", "波形信息".
class VynProjectInfoWidget : public QWidget {
    Q_OBJECT

public:
    explicit VynProjectInfoWidget(QWidget* parent = nullptr);

    void setHeader(const VynHeader& header);
    // The calibrated and the site's velocity beside the header's.
    void setVelocity(const VynVelocity& velocity);
    // Every field empty, no combo box with a current item.
    void clear();

    QTabWidget* tabWidget() const { return m_pTabWidget; }
    VynProjectWidget* projectPage() const { return m_pProjectWidget; }
    VynPileWidget* pilePage() const { return m_pPileWidget; }
    VynWaveWidget* wavePage() const { return m_pWaveWidget; }

private:
    QTabWidget* m_pTabWidget;
    VynProjectWidget* m_pProjectWidget;
    VynPileWidget* m_pPileWidget;
    VynWaveWidget* m_pWaveWidget;
};
