// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowstrain/ui/VynPileWidget.h"

#include "lowstrain/VynHeader.h"
#include "lowstrain/VynPileTrace.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {

// The small pictures before the shape and sensor names, drawn rather than loaded: a circle and a
// square for the pile sections, a sensor housing marked V or A.
QIcon drawnIcon(const std::function<void(QPainter&)>& draw)
{
    // A new pixmap has undefined contents, so it is made transparent first. Pen and brush are set
    // before draw runs, so the callers only have to place their shapes within the 32 by 32 area.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x2f, 0x5d, 0x9b), 2.5));
    p.setBrush(QColor(0xdb, 0xe9, 0xff));
    draw(p);
    return QIcon(pixmap);
}

// Housing and letter use the same rectangle, which keeps the letter centred in the outline. The
// font is sized in pixels to fit the fixed pixmap whatever the application's font size.
QIcon sensorIcon(const QString& letter)
{
    return drawnIcon([letter](QPainter& p) {
        p.drawRoundedRect(QRectF(6, 4, 20, 24), 4, 4);
        QFont f = p.font();
        f.setPixelSize(15);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(6, 4, 20, 24), Qt::AlignCenter, letter);
    });
}

} // namespace

// The order of the add calls is the order of the rows on the page. Names for the combo boxes come
// from VynHeader, and setHeader later selects among them by the header's index values, so the
// lists and those values must keep the same order.
VynPileWidget::VynPileWidget(QWidget* parent)
    : VynFormPage(parent)
{
    // Icons pair with names by position: the circle goes to the first shape name and the square to
    // the second, and any further name has none. The sensor icons below work the same way, V first
    // and then A.
    const QList<QIcon> shapeIcons = {drawnIcon([](QPainter& p) { p.drawEllipse(QRectF(5, 5, 22, 22)); }),
        drawnIcon([](QPainter& p) { p.drawRect(QRectF(6, 6, 20, 20)); })};
    const QList<QIcon> sensorIcons = {sensorIcon(QStringLiteral("V")), sensorIcon(QStringLiteral("A"))};

    m_pEdtPileNo = addEdit(tr("桩号:"), QStringLiteral("edtPileNo"));
    m_pCbbPileShape
        = addCombo(tr("桩形状:"), QStringLiteral("cbbPileShape"), VynHeader::pileShapeNames(), shapeIcons);
    m_pEdtDiameter = addEdit(tr("桩径(mm):"), QStringLiteral("edtPileDiameter"));
    m_pEdtLength = addEdit(tr("桩长(m):"), QStringLiteral("edtPileLength"));
    m_pCbbConcrete
        = addCombo(tr("砼等级:"), QStringLiteral("cbbConcreteGrade"), VynHeader::concreteGradeNames());
    m_pEdtVelocity = addEdit(tr("波速(m/s):"), QStringLiteral("edtWaveVelocity"));
    m_pEdtCalibrated = addEdit(tr("标定波速(m/s):"), QStringLiteral("edtCalibratedVelocity"));
    m_pEdtSiteVelocity = addEdit(tr("场地平均波速(m/s):"), QStringLiteral("edtSiteVelocity"));
    m_pEdtSampleNum = addEdit(tr("采样点数:"), QStringLiteral("edtSampleNum"));
    m_pEdtSampleInterval = addEdit(tr("采样间隔(us):"), QStringLiteral("edtSampleInterval"));
    m_pEdtTrigger = addEdit(tr("触发电平:"), QStringLiteral("edtTriggerLevel"));
    m_pEdtPointSource = addEdit(tr("点源距(mm):"), QStringLiteral("edtPointSource"));
    m_pCbbSensor = addCombo(
        tr("传感器类型:"), QStringLiteral("cbbSensorType"), VynHeader::sensorTypeNames(), sensorIcons);
    m_pEdtSensitivity = addEdit(tr("灵敏度(mV/g):"), QStringLiteral("edtSensitivity"));
    m_pCbbPileClass = addCombo(tr("桩类别:"), QStringLiteral("cbbPileClass"), VynHeader::pileClassNames());
    m_pEdtResultDesc = addEdit(tr("结果描述:"), QStringLiteral("edtResultDesc"));
    m_pEdtRemarks = addEdit(tr("备注:"), QStringLiteral("edtRemarks"));
    // Must stay after the last add call, or later rows would sit under the stretching spacer.
    finishRows();
}

// Fills the rows that come straight from the header. The calibrated and site velocity rows are not
// touched, so they keep the previous pile's figures until setVelocity or clear runs. An index
// outside its list leaves that combo box blank.
void VynPileWidget::setHeader(const VynHeader& header)
{
    setText(m_pEdtPileNo, header.pileNo());
    setIndex(m_pCbbPileShape, header.pileShape());
    setNumber(m_pEdtDiameter, header.pileDiameter());
    setNumber(m_pEdtLength, header.pileLength());
    setIndex(m_pCbbConcrete, header.concreteGrade());
    setNumber(m_pEdtVelocity, header.waveVelocity());
    setNumber(m_pEdtSampleNum, header.sampleNum());
    setNumber(m_pEdtSampleInterval, header.sampleInterval());
    setNumber(m_pEdtTrigger, header.triggerLevel());
    setNumber(m_pEdtPointSource, header.pointSourceDistance());
    setIndex(m_pCbbSensor, header.sensorType());
    // Formatted here because setNumber takes an int and would drop the decimal: 100 shows as
    // 100.0.
    setText(m_pEdtSensitivity, QString::number(double(header.sensitivity()), 'f', 1));
    setIndex(m_pCbbPileClass, header.pileClass());
    setText(m_pEdtResultDesc, header.resultDesc());
    setText(m_pEdtRemarks, header.remarks());
}

// Fills the two rows setHeader leaves alone. Both always get a text, so nothing from an earlier
// pile remains.
void VynPileWidget::setVelocity(const VynVelocity& v)
{
    // Zero or less counts as not calibrated; otherwise the figure is rounded to a whole number, so
    // 3812.6 shows as 3813.
    setText(m_pEdtCalibrated, v.dCalibrated > 0.0 ? QString::number(v.dCalibrated, 'f', 0) : tr("未标定"));
    // The mean is shown with the number of piles behind it: a mean of 3800 over 5 piles gives
    // 3800（5根桩）.
    setText(m_pEdtSiteVelocity,
        v.site.isValid() ? tr("%1（%2根桩）").arg(v.site.dMean, 0, 'f', 0).arg(v.site.count()) : tr("无"));
}
