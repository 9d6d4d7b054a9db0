// SPDX-License-Identifier: GPL-3.0-or-later
// The low-strain page as a pile tester works it, on the example piles: P02 on the depth axis, the
// same pile after its toe mark was dragged onto the toe echo (the velocity calibrated), the four
// piles compared on one depth scale, and the printed pile page.
#include "ScreenshotScene.h"

#include "lowstrain/VynReportPage.h"
#include "lowstrain/ui/ShowVynDataWidget.h"
#include "lowstrain/ui/ShowVynInfoWidget.h"
#include "lowstrain/ui/VynProcessBar.h"
#include "lowstrain/ui/VynProjectInfoWidget.h"
#include "lowstrain/ui/VynSingleWaveAssistantWidget.h"
#include "lowstrain/ui/VynSingleWaveWidget.h"
#include "lowstrain/ui/VynWaveListWidget.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/UserMessage.h"
#include "samplegen/SampleVynFile.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTabWidget>
#include <QToolButton>

#include <memory>

namespace {

using samplegen::SampleVynFile;

// The example piles in a folder of the scene's own, and a window on one of them.
std::unique_ptr<MainWindow> openPiles(ScreenshotContext& ctx, const QString& scene, const QString& pile)
{
    const QString parent = ctx.workDir() + QLatin1Char('/') + scene;
    if (!SampleVynFile::writeLowStrainExample(parent)) {
        ctx.setError(QStringLiteral("cannot write the low-strain piles"));
        return nullptr;
    }
    QString message;
    UserMessage::setSink(
        [&message](UserMessage::Kind, const QString&, const QString& text) { message = text; });
    auto window = std::make_unique<MainWindow>();
    ScreenshotContext::showAsWindow(window.get());
    const bool opened = window->openFile(parent + QStringLiteral("/lowstrain/") + pile);
    UserMessage::setSink(UserMessage::Sink());
    if (!opened || !message.isEmpty()) {
        ctx.setError(QStringLiteral("opening %1: %2").arg(pile, message));
        return nullptr;
    }
    return window;
}

void send(QWidget* w, QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, at, w->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Drags the current pile's toe mark onto its toe echo, where the generator put it, as the user
// drags it with the mouse.
bool dragToeOntoEcho(MainWindow& window, const SampleVynFile& pile)
{
    ShowVynDataWidget* view = window.showVynDataWidget();
    VynSingleWaveAssistantWidget* top = view->waveListWidget()->currentView()->painter();
    const VynPileTrace& t = view->trace();
    const double echo = t.onset() + pile.toeTime() * 1000.0 / t.sampleMillis();
    const QPoint from(qRound(top->xOfSample(top->plot().dToeSample)), top->height() / 2);
    const QPoint to(qRound(top->xOfSample(echo)), top->height() / 2);
    send(top, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(top, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(top, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    ScreenshotContext::settle();
    return view->trace().velocity.source() == VynVelocity::Calibrated;
}

// The cursor where a tester reads a depth.
void pointAtDepth(MainWindow& window, double metres)
{
    ShowVynDataWidget* view = window.showVynDataWidget();
    VynSingleWaveAssistantWidget* top = view->waveListWidget()->currentView()->painter();
    const QPoint at(qRound(top->xOfSample(view->trace().sampleAtDepth(metres))), top->height() / 2);
    send(top, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    ScreenshotContext::settle();
}

bool sceneDepth(ScreenshotContext& ctx)
{
    auto window = openPiles(ctx, QStringLiteral("depth"), QStringLiteral("P02.vyn"));
    if (!window)
        return false;
    window->showVynDataWidget()->processBar()->depthButton()->click();
    pointAtDepth(*window, 7.0);
    return ctx.save(window.get(), QStringLiteral("lowstrain-depth.png"));
}

bool sceneCalibrated(ScreenshotContext& ctx)
{
    auto window = openPiles(ctx, QStringLiteral("calibrated"), QStringLiteral("P02.vyn"));
    if (!window)
        return false;
    window->showVynDataWidget()->processBar()->depthButton()->click();
    if (!dragToeOntoEcho(*window, SampleVynFile::lowStrainExample()[1])) {
        ctx.setError(QStringLiteral("the toe of P02 was not calibrated"));
        return false;
    }
    pointAtDepth(*window, 12.0);
    window->showVynInfoWidget()->projectInfoWidget()->tabWidget()->setCurrentIndex(1); // 桩信息
    return ctx.save(window.get(), QStringLiteral("lowstrain-calibrated.png"));
}

bool sceneCompare(ScreenshotContext& ctx)
{
    auto window = openPiles(ctx, QStringLiteral("compare"), QStringLiteral("P02.vyn"));
    if (!window)
        return false;
    // P02 and P03 calibrated on their toes; P01 and P04 take the site's mean.
    const QVector<SampleVynFile> piles = SampleVynFile::lowStrainExample();
    ShowVynDataWidget* view = window->showVynDataWidget();
    if (!dragToeOntoEcho(*window, piles[1])) {
        ctx.setError(QStringLiteral("the toe of P02 was not calibrated"));
        return false;
    }
    // P03 picked in the list, as a press picks it.
    window->showVynInfoWidget()->selectFile(QStringLiteral("P03.vyn"));
    emit window->showVynInfoWidget()->sigItemPressed(QStringLiteral("P03.vyn"));
    if (!dragToeOntoEcho(*window, piles[2])) {
        ctx.setError(QStringLiteral("the toe of P03 was not calibrated"));
        return false;
    }
    view->processBar()->compareButton()->click();
    ScreenshotContext::settle();
    return ctx.save(window.get(), QStringLiteral("lowstrain-compare.png"));
}

// The printed page of P03 (its fourth blow left out), at 110 dpi on white.
bool scenePage(ScreenshotContext& ctx)
{
    auto window = openPiles(ctx, QStringLiteral("page"), QStringLiteral("P03.vyn"));
    if (!window)
        return false;
    ShowVynDataWidget* view = window->showVynDataWidget();
    emit view->sigExcludedEdited({3});
    ScreenshotContext::settle();
    const double dpi = 110.0;
    QImage page(qRound(210 / 25.4 * dpi), qRound(297 / 25.4 * dpi), QImage::Format_RGB32);
    page.setDotsPerMeterX(qRound(dpi / 0.0254));
    page.setDotsPerMeterY(qRound(dpi / 0.0254));
    page.fill(Qt::white);
    QPainter p(&page);
    const double margin = 10 / 25.4 * dpi;
    VynReportPage::draw(p, QRectF(margin, margin, page.width() - 2 * margin, page.height() - 2 * margin),
        view->trace(), 3, 4);
    p.end();
    return ctx.save(page, QStringLiteral("lowstrain-page.png"));
}

} // namespace

static const ScreenshotScene depthScene("lowstrain-depth", &sceneDepth);
static const ScreenshotScene calibratedScene("lowstrain-calibrated", &sceneCalibrated);
static const ScreenshotScene compareScene("lowstrain-compare", &sceneCompare);
static const ScreenshotScene pageScene("lowstrain-page", &scenePage);
