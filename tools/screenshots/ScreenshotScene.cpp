// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenshotScene.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <algorithm>

namespace {
// Built on first use: the registrations run during static initialisation, in no fixed order.
QVector<const ScreenshotScene*>& registry()
{
    static QVector<const ScreenshotScene*> scenes;
    return scenes;
}
} // namespace

ScreenshotScene::ScreenshotScene(const char* sceneName, ScreenshotFunction sceneFunction)
    : name(QString::fromUtf8(sceneName))
    , function(sceneFunction)
{
    registry().append(this);
}

QVector<const ScreenshotScene*> ScreenshotScene::all()
{
    QVector<const ScreenshotScene*> scenes = registry();
    std::sort(scenes.begin(), scenes.end(),
        [](const ScreenshotScene* a, const ScreenshotScene* b) { return a->name < b->name; });
    return scenes;
}

ScreenshotContext::ScreenshotContext(const QString& outDir, const QString& workDir)
    : m_outDir(outDir)
    , m_strWorkDir(workDir)
{
}

void ScreenshotContext::settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QApplication::sendPostedEvents();
    } while (timer.elapsed() < milliseconds);
}

void ScreenshotContext::showAsWindow(QWidget* widget)
{
    widget->setWindowState(Qt::WindowNoState);
    widget->resize(windowSize());
    widget->show();
    // A maximised state would resize it to the (offscreen) screen; keep our size.
    widget->resize(windowSize());
    settle();
}

bool ScreenshotContext::save(QWidget* widget, const QString& fileName)
{
    settle();
    return save(widget->grab().toImage(), fileName);
}

bool ScreenshotContext::save(const QImage& image, const QString& fileName)
{
    const QString path = m_outDir.filePath(fileName);
    if (image.isNull()) {
        m_strError = QStringLiteral("nothing to save for ") + fileName;
        return false;
    }
    if (!image.save(path, "PNG")) {
        m_strError = QStringLiteral("cannot write ") + path;
        return false;
    }
    m_written.append(path);
    return true;
}
