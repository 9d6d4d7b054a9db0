// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/SettingsStore.h"
#include "datafiles/ModelRecord.h"
#include "datafiles/WaveBlock.h"
#include "views/ZelSingleWaveAssistantWidget.h"
#include "views/ZelSingleWaveWidget.h"

#include "samplegen/SampleDataFile.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <cmath>
#include <cstring>
#include <functional>

// A view whose plot is exactly 1000 x 298 pixels (margins 40, 2, 2, 30) showing 1000 samples, so
// that sample p sits at pixel column p + 40 and a click at column x lands on sample x - 40.
namespace fixture {

constexpr int kViewW = 1042;
constexpr int kViewH = 330;
constexpr int kSamples = 1000;
constexpr int kLeft = 40;

inline ModelRecord record(int samples = kSamples)
{
    ModelRecord rec;
    std::memset(&rec, 0, sizeof rec);
    rec.nSampleNum = std::uint32_t(samples);
    rec.nSampleRate = 500000;
    rec.nConcreteSegV = 4000;
    rec.dStretch = 1.0;
    rec.fYScale = 1.0f;
    rec.nHeadPos = -1;
    rec.nTailPos = -1;
    rec.nFreePos = -1;
    rec.nTubePos = -1;
    return rec;
}

inline SharedWaveBlock wave(const std::function<int(int)>& f, int count = kSamples)
{
    SharedWaveBlock b = makeWaveBlock();
    for (int i = 0; i < count; ++i)
        b->values[i] = f(i);
    return b;
}

inline SharedWaveBlock sine(int amplitude = 1000, double periods = 4.0, int count = kSamples)
{
    return wave(
        [=](int i) { return int(std::lround(amplitude * std::sin(2 * M_PI * periods * i / count))); }, count);
}

// An echo trace as the instrument records it (pulse, free-end and bottom echoes, noise), in the
// reader's millivolts.
inline SharedWaveBlock echoWave(int count = kSamples, int index = 0)
{
    samplegen::SampleDataFile f;
    f.sampleNum = count;
    f.designLen = 6000;
    f.freeLen = 1500;
    const QVector<std::int16_t> raw = f.synthesiseWave(index);
    return wave([&](int i) { return int(raw.value(i) * 2000.0 / 32767.0 + 0.5); }, count);
}

// Settings as a fresh start, with nothing of an earlier test case left behind.
inline SettingsStore* freshSettings()
{
    SettingsStore* st = SettingsStore::instance();
    st->setDefaults();
    return st;
}

// A shown wave view of the fixture size; returns its painter.
inline ZelSingleWaveAssistantWidget* showView(
    ZelSingleWaveWidget& view, int role, const ModelRecord& rec, const SharedWaveBlock& data)
{
    view.setRole(role);
    view.setParams(rec);
    view.setWaveData(data);
    view.resize(kViewW, kViewH);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return nullptr;
    return view.painterWidget();
}

inline QPoint atSample(int sample, int y = 100)
{
    return QPoint(sample + kLeft, y);
}

inline void move(QWidget* w, QPoint pos, Qt::MouseButtons held = Qt::NoButton)
{
    QMouseEvent ev(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

} // namespace fixture
