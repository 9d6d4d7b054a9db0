// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ModelRecord.h"
#include "datafiles/WaveBlock.h"
#include "report/ReportParams.h"
#include "report/WordEngineNew.h"

#include <QByteArray>
#include <QThreadPool>
#include <QVector>

#include <atomic>
#include <memory>

struct SiteSummary;

// The Word export job: the report's pages drawn as page images (ZelReportRenderer in image
// mode), then a document of one A4 page per image with 0 mm margins, saved under the chosen
// name. It lives on a thread of its own; the job is started by a queued call and reports 10, 50,
// 80, 100 and then 1 on success, or 0 after jobFailed(reason) on any failure: a page that cannot
// be drawn or encoded, a picture that cannot be inserted, a save that fails.
//
// The page images never touch the disk: they are drawn and PNG-encoded on a small pool and go
// into the document from memory, named "<base name>_<page>.png" inside it, at 8 pixels per
// millimetre (their natural size is the A4 sheet). So no file of the user's is ever written or
// removed, and exports running at once into one folder never meet. The pool has one thread per
// CPU the process may use (affinity and CPU quota), at most kMaxDrawThreads; each thread draws its
// pages one after another into one image of its own, so at most that many pages are in flight
// whatever the machine, and only the finished PNG bytes (about 0.1 MB a page) are kept.
class ZelWordOperation : public WordEngineNew {
    Q_OBJECT
public:
    static constexpr int kMaxDrawThreads = 4;

    explicit ZelWordOperation(QObject* parent = nullptr);
    ~ZelWordOperation() override;

    // Set from another thread only while no job runs (the host refuses an export while one does).
    void setParams(const ReportParams& params) { m_params = params; }
    void setModelList(const QVector<ModelRecord>& models) { m_listModels = models; }
    void setWaveList(const QVector<SharedWaveBlock>& waves) { m_listWaves = waves; }
    // The site summary for the first page "检测结果汇总", drawn when the parameters ask for it.
    void setSummary(std::shared_ptr<const SiteSummary> summary) { m_pSummary = std::move(summary); }
    // The document's name (bNew); its base name also names the pictures inside it.
    void setOutputFile(const QString& name, bool bNew);

    // Makes a running job stop after the pages being drawn and report 0; a job not yet started
    // does not start. Any thread.
    void requestStop() { m_bStop = true; }
    // Threads that draw pages; 0 (the default): one per usable CPU, at most kMaxDrawThreads.
    void setDrawThreads(int n) { m_nDrawThreads = n; }
    int drawThreads() const;

    // Where the last job spent its time, in milliseconds of thread time summed over the pool
    // (drawing, PNG encoding) and on this thread (building and writing the document).
    struct Times {
        double dDraw = 0, dEncode = 0, dDocument = 0;
    };
    Times lastTimes() const { return m_times; }

signals:
    void progressPrompt(int process);
    void jobFailed(const QString& reason);

public slots:
    void createPuxWordDoWorker();

private:
    // The PNG bytes of every page, in page order.
    bool renderPages(QVector<QByteArray>* pages, QString* error);

    ReportParams m_params = ReportParams::defaults();
    QVector<ModelRecord> m_listModels;
    QVector<SharedWaveBlock> m_listWaves;
    std::shared_ptr<const SiteSummary> m_pSummary;
    QString m_strOutputFile;
    std::atomic<bool> m_bStop{false};
    int m_nDrawThreads = 0;
    QThreadPool m_pool;
    Times m_times;
};
