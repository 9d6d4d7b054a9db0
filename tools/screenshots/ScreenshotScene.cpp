// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenshotScene.h"

#include "samplegen/SampleSite.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPainter>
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
    // The list holds the bare address of this object and nothing takes it out again, so a scene
    // must outlive every use of all(), as a static object does. A copied scene would not be
    // listed.
    registry().append(this);
}

QVector<const ScreenshotScene*> ScreenshotScene::all()
{
    // Sorting a copy leaves the registration order alone. Scenes that share a name come out in no
    // fixed order relative to each other.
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
    // The body runs at least once, even for 0 milliseconds, and keeps polling until the time is
    // up, so timers that fall due meanwhile fire too. Events posted by one pass are delivered
    // before the clock is checked.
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
    // Noted after a successful write, so written() lists no path whose save failed.
    m_written.append(path);
    return true;
}

QString ScreenshotContext::sampleSite(Site which)
{
    const samplegen::SampleSite site = which == Site::AnchorCable
        ? samplegen::SampleSite::anchorCableExample()
        : samplegen::SampleSite::anchorBoltExample();
    static const char* const suffixes[] = {".abp", ".acp", ".agp"};
    // The path is built here rather than returned by write(), so it must match the layout write()
    // produces. A site named s of kind 1 gives s/s.acp in the scratch folder; a kind outside 0 to
    // 2 falls back to .abp.
    const QString project
        = QDir(m_strWorkDir)
              .filePath(site.name + QLatin1Char('/') + site.name
                  + QLatin1String(suffixes[(site.kind >= 0 && site.kind <= 2) ? site.kind : 0]));
    // A second call in the same scratch folder reuses the project as it stands, including changes
    // the scene has made to it.
    if (QFileInfo::exists(project))
        return project;
    QString error;
    if (!site.write(m_strWorkDir, &error)) {
        m_strError = QStringLiteral("sample site: ") + error;
        return QString();
    }
    return project;
}

QImage ScreenshotContext::dialogOverWindow(const QImage& windowShot, QWidget* dialog)
{
    constexpr int kTitle = 30;
    dialog->show();
    settle();
    const QImage body = dialog->grab().toImage();
    QImage image = windowShot.convertToFormat(QImage::Format_RGB32);
    // One pixel of border at the left, right and bottom; the top border is part of kTitle. A 400 x
    // 200 dialog gets a 402 x 231 frame, which on a 1600 x 900 shot starts at (599, 334) and has
    // its body at (600, 364).
    const QSize frame(body.width() + 2, body.height() + kTitle + 1);
    const QPoint at((image.width() - frame.width()) / 2, (image.height() - frame.height()) / 2);
    QPainter p(&image);
    // A soft shadow, then the frame, the title bar and the dialog itself.
    for (int i = 1; i <= 8; ++i) {
        // Eight faint rectangles, each a pixel larger on all sides, add up to a soft edge. The
        // last one reaches 5 pixels past the frame at the sides, 3 above and 7 below.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 10));
        p.drawRect(QRect(at + QPoint(-i + 3, -i + 5), frame + QSize(2 * i - 6, 2 * i - 6)));
    }
    const QRect outer(at, frame);
    p.fillRect(outer, Qt::white);
    p.setPen(QColor(0x9a, 0xa0, 0xa6));
    // A one-pixel outline covers one more column and row than its rectangle, hence the -1.
    p.drawRect(outer.adjusted(0, 0, -1, -1));
    const QRect title(outer.x() + 1, outer.y() + 1, outer.width() - 2, kTitle - 1);
    QFont font = dialog->font();
    p.setFont(font);
    p.setPen(QColor(0x20, 0x20, 0x20));
    int textLeft = title.x() + 10;
    const QIcon icon = dialog->windowIcon();
    if (!icon.isNull()) {
        icon.paint(&p, QRect(textLeft, title.y() + (kTitle - 16) / 2, 16, 16));
        textLeft += 24;
    }
    p.drawText(QRect(textLeft, title.y(), title.width() - 60, title.height()),
        Qt::AlignLeft | Qt::AlignVCenter, dialog->windowTitle());
    const QPoint c(title.right() - 22, title.center().y());
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.2));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.drawLine(c + QPoint(-5, -5), c + QPoint(5, 5));
    p.drawLine(c + QPoint(-5, 5), c + QPoint(5, -5));
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawImage(outer.topLeft() + QPoint(1, kTitle), body);
    return image;
}

bool ScreenshotContext::saveOverWindow(QWidget* window, QWidget* dialog, const QString& fileName)
{
    // The window is grabbed before the dialog is shown, so the backdrop is its state without the
    // dialog.
    settle();
    const QImage shot = window->grab().toImage();
    return save(dialogOverWindow(shot, dialog), fileName);
}
