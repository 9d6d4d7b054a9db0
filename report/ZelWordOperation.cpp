// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ZelWordOperation.h"

#include "base/UsableCpus.h"
#include "report/OfficeFile.h"
#include "report/ZelReportRenderer.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>

#include <algorithm>

namespace {

// Turns the report into a Word document in two stages: the pages are drawn and PNG-encoded on the
// pool, then the job's own thread inserts the finished bytes in page order and saves.
// createPuxWordDoWorker() runs both stages, and renderPages() supplies the list of PNGs it works
// from. The atomic m_bStop is shared by the pool threads, the job and the canceller; nothing here
// sets it back to false. The pool threads read the parameters, models and waves without a lock, so
// these must not change while a job runs.
constexpr int kDotsPerMetre = 8000; // 8 pixels per millimetre: 1680 x 2376 is the A4 sheet

} // namespace

ZelWordOperation::ZelWordOperation(QObject* parent)
    : WordEngineNew(parent)
{
}

ZelWordOperation::~ZelWordOperation()
{
    // The flag is set first so that each pool thread leaves its loop after the page in hand; the
    // wait then ensures that none still uses members about to be destroyed.
    m_bStop = true;
    m_pool.waitForDone();
}

void ZelWordOperation::setOutputFile(const QString& name, bool bNew)
{
    // renderPages() checks the folder of this member, while createPuxWordDoWorker() takes its
    // target from fileName(); the two agree only when bNew is true.
    m_strOutputFile = name;
    if (bNew)
        setFileName(name);
}

int ZelWordOperation::drawThreads() const
{
    return m_nDrawThreads > 0 ? m_nDrawThreads : std::min(usablecpus::count(), kMaxDrawThreads);
}

bool ZelWordOperation::renderPages(QVector<QByteArray>* pages, QString* error)
{
    const QString folder = QFileInfo(m_strOutputFile).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        *error = tr("文件夹“%1”不存在。").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    const int perPage = std::max(1, m_params.cellsPerPage());
    // The summary page, when there is one, is page 1; the model pages follow it.
    const int first = m_pSummary && m_params.summaryPage ? 1 : 0;
    const int count = first + ZelReportRenderer::pageCount(m_listModels.size(), m_params.rows, m_params.cols);
    const int threads = std::min(drawThreads(), std::max(1, count));
    pages->fill(QByteArray(), count);
    QByteArray* out = pages->data(); // detached once, here: each thread then fills its own pages
    std::atomic<int> next{0};
    std::atomic<qint64> drawNs{0}, encodeNs{0};
    m_pool.setMaxThreadCount(threads);
    for (int t = 0; t < threads; ++t) {
        m_pool.start([&]() {
            QImage image; // drawn over for every page of this thread
            // next++ gives each page number to exactly one thread, so the threads write to
            // different elements of out and need no lock.
            for (int p = next++; p < count && !m_bStop; p = next++) {
                QElapsedTimer clock;
                clock.start();
                // A renderer of this page's models alone: its cursor starts at the page's first cell.
                ZelReportRenderer page;
                page.setParams(m_params);
                page.setImageMode(true);
                if (p < first) {
                    page.setSummary(m_pSummary);
                } else {
                    // With 6 cells a page and a summary page (first = 1), p = 2 takes models 6 to
                    // 11; mid() returns fewer at the end of the list.
                    page.setModelList(m_listModels.mid((p - first) * perPage, perPage));
                    page.setWaveList(m_listWaves.mid((p - first) * perPage, perPage));
                }
                page.setPageNo(p + 1);
                page.setPageNumbering(p + 1, count);
                page.startPass();
                page.renderPageImage(image);
                image.setDotsPerMeterX(kDotsPerMetre);
                image.setDotsPerMeterY(kDotsPerMetre);
                drawNs += clock.nsecsElapsed();
                clock.restart();
                out[p] = ZelReportRenderer::encodePng(image);
                encodeNs += clock.nsecsElapsed();
            }
        });
    }
    // The tasks hold references to locals of this method, so it must not return before they have
    // ended.
    m_pool.waitForDone();
    m_times = Times();
    m_times.dDraw = drawNs / 1e6;
    m_times.dEncode = encodeNs / 1e6;
    if (m_bStop) {
        *error = tr("导出已取消。");
        return false;
    }
    for (int p = 0; p < count; ++p) {
        if (pages->at(p).isEmpty()) {
            *error = tr("无法生成第%1页的页面图片。").arg(p + 1);
            return false;
        }
    }
    return true;
}

void ZelWordOperation::createPuxWordDoWorker()
{
    const QString target = fileName();
    // Early failures come here before createNewWord() has run, so closeWord(false) is also called
    // with no document created by this job.
    const auto fail = [&](const QString& reason) {
        closeWord(false);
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
    QVector<QByteArray> pages;
    if (!renderPages(&pages, &error))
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
    const QString base = QFileInfo(target).completeBaseName();
    for (int p = 0; p < pages.size(); ++p) {
        // Cancelling is noticed between pictures; once the last one is inserted, the save goes
        // ahead.
        if (m_bStop)
            return fail(tr("导出已取消。"));
        if (!addPictureData(pages[p], QStringLiteral("%1_%2.png").arg(base).arg(p + 1)))
            return fail(lastError());
        pages[p] = QByteArray(); // the document holds it now
    }
    moveToDocEnd();
    if (!saveWord())
        return fail(lastError());
    closeWord(false);
    m_times.dDocument = clock.nsecsElapsed() / 1e6;
    // 1 is the success code and not a percentage, so it comes last, after the document is saved
    // and closed.
    emit progressPrompt(100);
    emit progressPrompt(1);
}
