// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ModelRecord.h"
#include "datafiles/WaveBlock.h"
#include "report/ReportParams.h"
#include "report/WordEngineNew.h"

#include <QStringList>
#include <QThreadPool>
#include <QVector>

#include <atomic>
#include <memory>

struct SiteSummary;

// The Word export job: the report's pages drawn as page images (ZelReportRenderer in image
// mode), then a document of one A4 page per image with 0 mm margins, saved under the chosen
// name. It lives on a thread of its own; the job is started by a queued call and reports 10, 50,
// 80, 100 and then 1 on success, or 0 after jobFailed(reason) on any failure: a page that cannot
// be drawn or written, a picture that cannot be inserted, a save that fails.
//
// The pages are drawn and PNG-encoded on a thread pool, each by a renderer of its own that holds
// only that page's models and its page number, so pages never share a cursor. The page images
// go into "tmpImages" beside the document as "<base name>_<page>.png" at 8 pixels per millimetre
// (their natural size is the A4 sheet) and are removed once they are in the document; the folder
// goes too when the job made it and nothing else is in it.
class ZelWordOperation : public WordEngineNew {
    Q_OBJECT
public:
    explicit ZelWordOperation(QObject* parent = nullptr);
    ~ZelWordOperation() override;

    // Set from another thread only while no job runs (the host refuses an export while one does).
    void setParams(const ReportParams& params) { m_params = params; }
    void setModelList(const QVector<ModelRecord>& models) { m_listModels = models; }
    void setWaveList(const QVector<SharedWaveBlock>& waves) { m_listWaves = waves; }
    // The site summary for the first page "检测结果汇总", drawn when the parameters ask for it.
    void setSummary(std::shared_ptr<const SiteSummary> summary) { m_pSummary = std::move(summary); }
    // The document's name (bNew) and the folder and base name of the page images.
    void setOutputFile(const QString& name, bool bNew);

    // Makes a running job stop after the pages being drawn, remove what it wrote and report 0;
    // a job not yet started does not start. Any thread.
    void requestStop() { m_bStop = true; }
    // Threads that draw pages (default: one per core).
    void setDrawThreads(int n) { m_pool.setMaxThreadCount(n); }

    // Where the last job spent its time, in milliseconds of thread time summed over the pool
    // (drawing, PNG encoding) and on this thread (reading the images and writing the document).
    struct Times {
        double dDraw = 0, dEncode = 0, dDocument = 0;
    };
    Times lastTimes() const { return m_times; }
    const QStringList& images() const { return m_listImages; }

signals:
    void progressPrompt(int process);
    void jobFailed(const QString& reason);

public slots:
    void createPuxWordDoWorker();

private:
    bool renderPages(QString* error);
    void removeImages();

    ReportParams m_params = ReportParams::defaults();
    QVector<ModelRecord> m_listModels;
    QVector<SharedWaveBlock> m_listWaves;
    std::shared_ptr<const SiteSummary> m_pSummary;
    QString m_strOutputFile;
    QStringList m_listImages; // the page images of the running job, in page order
    QString m_strImageFolder;
    bool m_bMadeFolder = false;
    std::atomic<bool> m_bStop{false};
    QThreadPool m_pool;
    Times m_times;
};
