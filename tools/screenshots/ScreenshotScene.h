// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

class QImage;
class QWidget;

// What a scene gets: where to write, a scratch folder for fixtures, and the saving helpers.
class ScreenshotContext {
public:
    // The size every window scene is shot at.
    static constexpr int kWidth = 1600;
    static constexpr int kHeight = 900;
    static QSize windowSize() { return QSize(kWidth, kHeight); }

    ScreenshotContext(const QString& outDir, const QString& workDir);

    // A scratch folder of this run (removed at the end); make sub-folders freely.
    QString workDir() const { return m_strWorkDir; }
    QString outDir() const { return m_outDir.absolutePath(); }

    // The sample site (samplegen's anchor bolt example, or the anchor cable one) written into the
    // scratch folder: the path of its project file, empty (and error()) when it cannot be written.
    enum class Site { AnchorBolt, AnchorCable };
    QString sampleSite(Site site = Site::AnchorBolt);

    // Lets pending layouts, paints and timers run before a grab.
    static void settle(int milliseconds = 50);

    // Grabs the widget (after settle()) and writes it as fileName (".png" name) in the output
    // folder. False, with the reason in error(), when it cannot be written.
    bool save(QWidget* widget, const QString& fileName);
    bool save(const QImage& image, const QString& fileName);

    // A dialog as the user sees it over the window: the window's picture with the dialog centred on
    // it, in a plain frame with a title bar (the offscreen platform draws no window decorations).
    // The dialog is shown (not run) for the grab; hide or destroy it afterwards.
    bool saveOverWindow(QWidget* window, QWidget* dialog, const QString& fileName);
    static QImage dialogOverWindow(const QImage& windowShot, QWidget* dialog);

    // Makes the widget a 1600 x 900 top-level window and shows it (offscreen nothing appears).
    static void showAsWindow(QWidget* widget);

    QString error() const { return m_strError; }
    void setError(const QString& error) { m_strError = error; }
    const QStringList& written() const { return m_written; }

private:
    QDir m_outDir;
    QString m_strWorkDir;
    QString m_strError;
    QStringList m_written;
};

using ScreenshotFunction = bool (*)(ScreenshotContext& context);

// One scene: a name to pick it by on the command line and the function that writes its PNG
// files. Define one as a static object in a Scene*.cpp file:
//
//   static bool sceneAbout(ScreenshotContext& ctx) { ShowAboutDialog d; return ctx.save(&d, "about.png"); }
//   static const ScreenshotScene aboutScene("about", &sceneAbout);
class ScreenshotScene {
public:
    ScreenshotScene(const char* name, ScreenshotFunction function);

    QString name;
    ScreenshotFunction function;

    // Every registered scene, sorted by name.
    static QVector<const ScreenshotScene*> all();
};
