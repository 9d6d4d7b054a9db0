// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZelSignalProcessingWidget.h"

#include "signal/FilterCutoffs.h"

#include <QButtonGroup>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Builds the velocity and filter grids, switches which velocity or length fields can be edited,
// and checks the cut-offs before sending them out. The constructor creates the widgets, then takes
// the starting cut-offs as the last good pair, and connects the signals last. A filter click
// either emits the checked values and remembers them, or puts the remembered pair back and shows a
// warning. The object names given to the widgets matter, because the click slots are found through
// them.
QLineEdit* makeEdit(const char* objectName, const QString& text, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(objectName));
    return edit;
}

// The object name must match the middle part of its slot, as rbtnLength does in
// on_rbtnLength_clicked. A renamed button would lose its slot at run time, with no compile error.
QRadioButton* makeRadio(const char* objectName, const QString& text, QWidget* parent)
{
    auto* radio = new QRadioButton(text, parent);
    radio->setObjectName(QLatin1String(objectName));
    return radio;
}

} // namespace

ZelSignalProcessingWidget::ZelSignalProcessingWidget(QWidget* parent)
    : QWidget(parent)
{
    // Narrow margins: the panel shares the left column's width with two labels per row.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(4);
    layout->addLayout(buildVelocityGrid());
    // Adding the grids makes them descendants of this widget, which is what lets findChildren
    // reach them below.
    layout->addLayout(buildFilterGrid());
    // Tight rows: on a 720-pixel screen this panel shares the column with both lists.
    for (QGridLayout* grid : findChildren<QGridLayout*>())
        grid->setVerticalSpacing(2);
    // The starting texts, 2500 and 6000, count as good, so a refusal on the very first click has
    // something to restore. The edits exist only once buildFilterGrid has run.
    m_strGoodLow = edtFreqLow->text();
    m_strGoodHigh = edtFreqHigh->text();

    // textChanged also fires when code calls setText, not just on typing. The starting texts were
    // set earlier, so building the panel sends nothing.
    connect(edtFreeSegV, &QLineEdit::textChanged, this, &ZelSignalProcessingWidget::sigEditFreeSegV);
    connect(edtConcreteSegV, &QLineEdit::textChanged, this, &ZelSignalProcessingWidget::sigEditConcreteSegV);
    // Looks up the children by object name, so it must follow both builders. Connecting the
    // on_..._clicked slots by hand as well would run them twice per click.
    QMetaObject::connectSlotsByName(this);
}

QLayout* ZelSignalProcessingWidget::buildVelocityGrid()
{
    rbtnWaveSpeed = makeRadio("rbtnWaveSpeed", tr("定波速"), this);
    rbtnLength = makeRadio("rbtnLength", tr("定长度"), this);
    edtFreeSegV = makeEdit("edtFreeSegV", QStringLiteral("5180"), this);
    edtL1 = makeEdit("edtL1", QStringLiteral("0.000"), this);
    edtConcreteSegV = makeEdit("edtConcreteSegV", QStringLiteral("4700"), this);
    edtL2 = makeEdit("edtL2", QStringLiteral("0.000"), this);
    for (QLineEdit* edit : {edtFreeSegV, edtL1, edtConcreteSegV, edtL2})
        edit->setMinimumWidth(40);
    // Matches the wave speed choice checked below: setChecked does not emit clicked, so the slot
    // that would disable these fields does not run at start.
    edtL1->setEnabled(false);
    edtL2->setEnabled(false);

    // Two radio pairs share one parent; without their own groups they would exclude each other.
    auto* group = new QButtonGroup(this);
    group->addButton(rbtnWaveSpeed);
    group->addButton(rbtnLength);
    rbtnWaveSpeed->setChecked(true);

    auto* grid = new QGridLayout;
    grid->addWidget(rbtnWaveSpeed, 0, 0);
    grid->addWidget(rbtnLength, 0, 1, 1, 3);
    grid->addWidget(new QLabel(tr("外露端 V1(m/s)"), this), 1, 0);
    grid->addWidget(edtFreeSegV, 1, 1);
    grid->addWidget(new QLabel(tr("L1(m)"), this), 1, 2);
    grid->addWidget(edtL1, 1, 3);
    grid->addWidget(new QLabel(tr("锚固端 V2(m/s)"), this), 2, 0);
    grid->addWidget(edtConcreteSegV, 2, 1);
    grid->addWidget(new QLabel(tr("L2(m)"), this), 2, 2);
    grid->addWidget(edtL2, 2, 3);
    // The grid has no parent until the constructor adds it to the layout; the widgets in it
    // already belong to the panel.
    return grid;
}

QLayout* ZelSignalProcessingWidget::buildFilterGrid()
{
    btnFilter = new QPushButton(tr("数字滤波"), this);
    btnFilter->setObjectName(QStringLiteral("btnFilter"));
    btnFilter->setFixedHeight(50);
    // Present on the form, never wired to anything.
    btnSetting = new QPushButton(tr("设定"), this);
    btnSetting->setObjectName(QStringLiteral("btnSetting"));
    rbtnBandPass = makeRadio("rbtnBandPass", tr("带通"), this);
    rbtnBandStop = makeRadio("rbtnBandStop", tr("带阻"), this);
    edtFreqLow = makeEdit("edtFreqLow", QStringLiteral("2500"), this);
    edtFreqHigh = makeEdit("edtFreqHigh", QStringLiteral("6000"), this);

    auto* group = new QButtonGroup(this);
    group->addButton(rbtnBandPass);
    group->addButton(rbtnBandStop);
    rbtnBandPass->setChecked(true);

    auto* grid = new QGridLayout;
    grid->addWidget(rbtnBandPass, 0, 0);
    grid->addWidget(rbtnBandStop, 0, 1);
    grid->addWidget(btnSetting, 0, 2);
    grid->addWidget(new QLabel(tr("截止高频(Hz)"), this), 1, 0);
    grid->addWidget(edtFreqHigh, 1, 1);
    // Spans rows 1 and 2 and columns 2 and 3, beside both cut-off fields, which leaves room for
    // the fixed height of 50.
    grid->addWidget(btnFilter, 1, 2, 2, 2);
    grid->addWidget(new QLabel(tr("截止低频(Hz)"), this), 2, 0);
    grid->addWidget(edtFreqLow, 2, 1);
    return grid;
}

// Only enables and disables, so the texts survive a switch and a repeated click changes nothing.
void ZelSignalProcessingWidget::on_rbtnWaveSpeed_clicked()
{
    edtFreeSegV->setEnabled(true);
    edtConcreteSegV->setEnabled(true);
    edtL1->setEnabled(false);
    edtL2->setEnabled(false);
}

void ZelSignalProcessingWidget::on_rbtnLength_clicked()
{
    edtFreeSegV->setEnabled(false);
    edtConcreteSegV->setEnabled(false);
    edtL1->setEnabled(true);
    edtL2->setEnabled(true);
}

void ZelSignalProcessingWidget::on_btnFilter_clicked()
{
    // -1 is meaningful (a one-sided filter) and passes through. Values the filter would refuse
    // (it then draws a flat line) are refused here, and the last good ones come back.
    FilterCutoffs cut;
    const QString problem = checkFilterCutoffs(edtFreqLow->text(), edtFreqHigh->text(), m_dSampleRate, &cut);
    if (!problem.isEmpty()) {
        m_strFilterMessage
            = problem + tr("。已恢复为上次的值：%1 Hz 至 %2 Hz。").arg(m_strGoodLow, m_strGoodHigh);
        // The cut-off fields have no textChanged connection, so putting the old values back sends
        // no signal.
        edtFreqLow->setText(m_strGoodLow);
        edtFreqHigh->setText(m_strGoodHigh);
        qDebug("filter cut-offs refused: %s", qPrintable(problem));
        // Window-modal and not waited for: the panel's slot returns at once.
        auto* box
            = new QMessageBox(QMessageBox::Warning, tr("提示"), m_strFilterMessage, QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("filterMessageBox"));
        // Without this, each refused click would leave another closed box alive as a child until
        // the panel itself is destroyed.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        return;
    }
    m_strFilterMessage.clear();
    // Stored from the parsed numbers, not the typed text, so a later refusal restores the plain
    // form of what was sent. Updated before the emit, so a receiver finds the panel's state
    // already current.
    m_strGoodLow = QString::number(cut.nLow);
    m_strGoodHigh = QString::number(cut.nHigh);
    const int low = cut.nLow;
    const int high = cut.nHigh;
    // The two buttons are exclusive and one starts checked, so anything but band pass means band
    // stop.
    const int nMode = rbtnBandPass->isChecked() ? 1 : 2;
    qDebug("low:%d, high:%d, mode:%d", low, high, nMode);
    emit sigDoDigitalFilter(low, high, nMode);
}
