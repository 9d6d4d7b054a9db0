// SPDX-License-Identifier: GPL-3.0-or-later
// The wave views with real data: a test point of the example sites in the wave list (each fill
// mode and the grey image), the marking view with every mark, the read-out and a pick pair, and
// the analysis page's two views in each analysis mode.
#include "ScreenshotScene.h"

#include "base/SettingsStore.h"
#include "datafiles/TestDataFile.h"
#include "samplegen/SampleSite.h"
#include "views/ZelSingleWaveAssistantWidget.h"
#include "views/ZelSingleWaveWidget.h"
#include "views/ZelWaveListWidget.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// Writes the example site and reads one test point's data file as File > Open does.
bool readPoint(
    ScreenshotContext& ctx, const samplegen::SampleSite& site, const QString& file, TestDataFile& data)
{
    const QString dir = QDir(ctx.workDir()).filePath(QStringLiteral("views"));
    QString error;
    if (!site.write(dir, &error)) {
        ctx.setError(error);
        return false;
    }
    const FileResult r = data.read(QDir(dir).filePath(site.name + QLatin1Char('/') + file));
    if (!r.ok()) {
        ctx.setError(file + QStringLiteral(": ") + r.message());
        return false;
    }
    return true;
}

// The record of wave i with its automatic marks, as the window hands it to the list.
ModelRecord waveRecord(const TestDataFile& data, int i)
{
    ModelRecord rec = data.record();
    const TestDataFile::AutoMarks m = data.autoMarks().value(i);
    rec.nHeadPos = m.head;
    rec.nFreePos = m.free;
    rec.nTailPos = m.tail;
    return rec;
}

void resetDisplay(SettingsStore* st, int projectType)
{
    st->setDefaults();
    st->nProjectType = projectType;
    st->bMarksFromModel = true;
}

void mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent ev(type, pos, w->mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

QPoint columnOf(ZelSingleWaveAssistantWidget* p, int sample, int y)
{
    const double w = p->width() - 42;
    return QPoint(40 + int(sample * w / p->shownCount()), y);
}

bool sceneWaveList(ScreenshotContext& ctx)
{
    TestDataFile data;
    if (!readPoint(ctx, samplegen::SampleSite::anchorBoltExample(), QStringLiteral("M01.abd"), data))
        return false;
    SettingsStore* st = SettingsStore::instance();
    resetDisplay(st, 0);
    ZelWaveListWidget list;
    for (int i = 0; i < data.waveCount() && i < kMaxWaves; ++i) {
        list.setWaveParams(waveRecord(data, i), i);
        list.setWaveData(data.blocks().value(i), i);
    }
    ScreenshotContext::showAsWindow(&list);
    // Pick the third wave as a user would.
    ZelSingleWaveAssistantWidget* row = list.row(2)->painterWidget();
    mouse(row, QEvent::MouseButtonPress, QPoint(300, 40), Qt::LeftButton, Qt::LeftButton);
    mouse(row, QEvent::MouseButtonRelease, QPoint(300, 40), Qt::LeftButton, Qt::NoButton);
    mouse(row, QEvent::MouseMove, QPoint(700, 40), Qt::NoButton, Qt::NoButton);

    auto shot = [&](const QString& name) {
        list.refresh();
        return ctx.save(&list, name);
    };
    st->nFillMode = 0;
    if (!shot(QStringLiteral("wavelist.png")))
        return false;
    for (int fill = 0; fill <= 3; ++fill) {
        st->nFillMode = fill;
        if (!shot(QStringLiteral("wavelist-fill-%1.png").arg(fill)))
            return false;
    }
    st->nFillMode = 0;
    st->bGrayMode = true;
    const bool ok = shot(QStringLiteral("wavelist-gray.png"));
    st->bGrayMode = false;
    return ok;
}

// An anchor cable (.acp): the tube line shows there only.
bool sceneWaveMarks(ScreenshotContext& ctx)
{
    TestDataFile data;
    if (!readPoint(ctx, samplegen::SampleSite::anchorCableExample(), QStringLiteral("MS01.acd"), data))
        return false;
    SettingsStore* st = SettingsStore::instance();
    resetDisplay(st, 1);
    ZelSingleWaveWidget view;
    view.setStyleSheet(QStringLiteral("background-color: white;"));
    view.setRole(1);
    view.setParams(waveRecord(data, 0));
    view.setWaveData(data.blocks().value(0));
    ScreenshotContext::showAsWindow(&view);
    view.resize(ScreenshotContext::kWidth, 420);
    ScreenshotContext::settle();
    ZelSingleWaveAssistantWidget* p = view.painterWidget();

    // Head, tail, free end and tube set by clicks, as on the model page.
    const TestDataFile::AutoMarks m = data.autoMarks().value(0);
    const int tail = m.tail > m.head ? m.tail : p->shownCount() * 3 / 4;
    const int free = m.free > m.head && m.free < tail ? m.free : (m.head + tail) / 3;
    const int clicks[4][2] = {{0, m.head}, {1, tail}, {2, free}, {3, (free + tail) / 2}};
    for (const auto& c : clicks) {
        st->nMarkMode = c[0];
        const QPoint at = columnOf(p, c[1], 200);
        mouse(p, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        mouse(p, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    st->nMarkMode = 5;
    // The compactness command's pick pair: the head pulse's peak and the bottom echo.
    st->bPickAmplitude = true;
    for (int sample : {m.head + 10, tail + 10}) {
        const QPoint at = columnOf(p, sample, 200);
        mouse(p, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        mouse(p, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
    }
    mouse(p, QEvent::MouseMove, columnOf(p, (free + tail) / 3, 200), Qt::NoButton, Qt::NoButton);
    return ctx.save(&view, QStringLiteral("wave-marks.png"));
}

// The analysis page: the wave above (role 1), the result below (role 2), stretched 6:4, or 4:6
// for the three reflection bands.
bool sceneAnalysis(ScreenshotContext& ctx)
{
    TestDataFile data;
    if (!readPoint(ctx, samplegen::SampleSite::anchorBoltExample(), QStringLiteral("M02.abd"), data))
        return false;
    SettingsStore* st = SettingsStore::instance();
    resetDisplay(st, 0);
    const ModelRecord rec = waveRecord(data, 0);
    // What the window copies into the store when an analysis command runs.
    st->nSampleCount = int(rec.nSampleNum);
    st->dSampleFreq = double(rec.nSampleRate);

    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZelSingleWaveWidget* upper = new ZelSingleWaveWidget(&page);
    ZelSingleWaveWidget* lower = new ZelSingleWaveWidget(&page);
    for (ZelSingleWaveWidget* v : {upper, lower}) {
        v->setStyleSheet(QStringLiteral("background-color: white;"));
        v->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        v->setParams(rec);
        v->setWaveData(data.blocks().value(0));
        layout->addWidget(v);
    }
    upper->setRole(1);
    lower->setRole(2);
    ScreenshotContext::showAsWindow(&page);
    mouse(upper->painterWidget(), QEvent::MouseMove, QPoint(600, 100), Qt::NoButton, Qt::NoButton);
    for (int mode = 100; mode <= 106; ++mode) {
        st->nAnalysisMode = mode;
        const bool bands = mode == 103 || mode == 106;
        layout->setStretch(0, bands ? 4 : 6);
        layout->setStretch(1, bands ? 6 : 4);
        upper->refresh();
        lower->refresh();
        if (!ctx.save(&page, QStringLiteral("analysis-%1.png").arg(mode)))
            return false;
    }
    return true;
}

} // namespace

static const ScreenshotScene waveListScene("wavelist", &sceneWaveList);
static const ScreenshotScene waveMarksScene("wave-marks", &sceneWaveMarks);
static const ScreenshotScene analysisScene("analysis", &sceneAnalysis);
