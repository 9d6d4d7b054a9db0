// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ZelWordOperation.h"

#include "report/OfficeFile.h"
#include "report/ZelReportRenderer.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <algorithm>

namespace {

constexpr int kDotsPerMetre = 8000; // 8 pixels per millimetre: 1680 x 2376 is the A4 sheet

struct PageOutcome {
    QString path;
    QString error;
    qint64 drawNs = 0;
    qint64 encodeNs = 0;
};

} // namespace

ZelWordOperation::ZelWordOperation(QObject* parent)
    : WordEngineNew(parent)
{
}

ZelWordOperation::~ZelWordOperation()
{
    m_bStop = true;
    m_pool.waitForDone();
}

void ZelWordOperation::setOutputFile(const QString& name, bool bNew)
{
    m_strOutputFile = name;
    if (bNew)
        setFileName(name);
}

bool ZelWordOperation::renderPages(QString* error)
{
    ZelReportRenderer proto;
    proto.setParams(m_params);
    proto.setOutputFile(m_strOutputFile);
    m_strImageFolder = proto.imageFolder();
    m_bMadeFolder = !QFileInfo::exists(m_strImageFolder);
    const QString folder = QFileInfo(m_strOutputFile).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        *error = tr("文件夹“%1”不存在。").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    // Only the image folder itself: the document's folder is the user's to make.
    if (!QFileInfo(m_strImageFolder).isDir() && !QDir().mkdir(m_strImageFolder)) {
        *error = tr("无法创建图片文件夹“%1”。").arg(QDir::toNativeSeparators(m_strImageFolder));
        return false;
    }
    const int perPage = std::max(1, m_params.cellsPerPage());
    // The summary page, when there is one, is page 1; the model pages follow it.
    const int first = m_pSummary && m_params.summaryPage ? 1 : 0;
    const int pages = first + ZelReportRenderer::pageCount(m_listModels.size(), m_params.rows, m_params.cols);
    const QString base = QFileInfo(m_strOutputFile).completeBaseName();
    QVector<PageOutcome> outcomes(pages);
    for (int p = 0; p < pages; ++p) {
        m_pool.start([this, p, first, perPage, base, &outcomes]() {
            PageOutcome& out = outcomes[p];
            if (m_bStop) {
                out.error = tr("导出已取消。");
                return;
            }
            QElapsedTimer clock;
            clock.start();
            // A renderer of this page's models alone: its cursor starts at the page's first cell.
            ZelReportRenderer page;
            page.setParams(m_params);
            page.setImageMode(true);
            if (p < first) {
                page.setSummary(m_pSummary);
            } else {
                page.setModelList(m_listModels.mid((p - first) * perPage, perPage));
                page.setWaveList(m_listWaves.mid((p - first) * perPage, perPage));
            }
            page.setPageNo(p + 1);
            page.startPass();
            QImage image;
            page.renderPageImage(image);
            image.setDotsPerMeterX(kDotsPerMetre);
            image.setDotsPerMeterY(kDotsPerMetre);
            out.drawNs = clock.nsecsElapsed();
            clock.restart();
            const QByteArray png = ZelReportRenderer::encodePng(image);
            const QString path = QStringLiteral("%1/%2_%3.png").arg(m_strImageFolder, base).arg(p + 1);
            // A scratch file read back in a moment: no sync, no temporary name.
            QFile file(path);
            if (png.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                || file.write(png) != png.size() || !file.flush())
                out.error = tr("无法写入页面图片“%1”。").arg(QDir::toNativeSeparators(path));
            else
                out.path = path;
            out.encodeNs = clock.nsecsElapsed();
        });
    }
    m_pool.waitForDone();
    m_listImages.clear();
    m_times = Times();
    for (const PageOutcome& o : outcomes) {
        if (!o.path.isEmpty())
            m_listImages << o.path; // listed before any check, so that all of them are removed
        m_times.dDraw += o.drawNs / 1e6;
        m_times.dEncode += o.encodeNs / 1e6;
    }
    for (const PageOutcome& o : outcomes) {
        if (!o.error.isEmpty()) {
            *error = o.error;
            return false;
        }
    }
    if (m_bStop) {
        *error = tr("导出已取消。");
        return false;
    }
    return true;
}

void ZelWordOperation::removeImages()
{
    for (const QString& path : qAsConst(m_listImages))
        QFile::remove(path);
    m_listImages.clear();
    // rmdir removes only an empty folder: pictures the user keeps there stay with it.
    if (m_bMadeFolder && !m_strImageFolder.isEmpty())
        QDir().rmdir(m_strImageFolder);
    m_bMadeFolder = false;
}

void ZelWordOperation::createPuxWordDoWorker()
{
    const QString target = fileName();
    const auto fail = [&](const QString& reason) {
        closeWord(false);
        removeImages();
        qDebug() << "createPuxWordDoWorker failed:" << reason;
        emit jobFailed(
            reason + (target.isEmpty() ? QString() : QLatin1Char('\n') + officefile::unchangedNote(target)));
        emit progressPrompt(0);
    };
    if (m_bStop)
        return fail(tr("导出已取消。"));
    emit progressPrompt(10);
    if (target.isEmpty())
        return fail(tr("没有指定保存的文件名。"));
    if (m_listModels.isEmpty())
        return fail(tr("没有可导出的模型。"));
    QString error;
    if (!renderPages(&error))
        return fail(error);
    emit progressPrompt(50);

    QElapsedTimer clock;
    clock.start();
    if (!createNewWord(false))
        return fail(tr("无法创建Word文档。"));
    setPageOrientation(0);
    setViewType(3);
    setPageMargins(1, 0, 0, 0, 0);
    emit progressPrompt(80);
    moveToDocEnd();
    for (const QString& path : qAsConst(m_listImages)) {
        if (m_bStop)
            return fail(tr("导出已取消。"));
        if (!addPicture(path))
            return fail(lastError());
    }
    moveToDocEnd();
    if (!saveWord())
        return fail(lastError());
    closeWord(false);
    m_times.dDocument = clock.nsecsElapsed() / 1e6;
    removeImages();
    emit progressPrompt(100);
    emit progressPrompt(1);
}
