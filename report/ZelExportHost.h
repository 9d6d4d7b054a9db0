// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ModelRecord.h"
#include "datafiles/WaveBlock.h"
#include "report/ReportParams.h"

#include <QObject>
#include <QStringList>
#include <QVector>

#include <memory>

class QThread;
struct SiteSummary;
class ZelExcelOperation;
class ZelWordOperation;

// The two export workers, each on a thread of its own for the life of the host: the Word worker
// and the Excel worker. A job is started by a queued call on its worker's thread, after the
// report data has been handed over; its progress comes back on the host's thread as
// progressPrompt (0 failure, 1 success, 10..100 percent), a failure's reason first as jobFailed.
//
// One export at a time: while a job runs, a second start is refused (the data of the running job
// is never changed under it). Destroying the host ends both threads in order, also while a job
// runs: the job is asked to stop, removes what it wrote, and the threads are waited for before the
// workers are deleted.
class ZelExportHost : public QObject {
    Q_OBJECT
public:
    explicit ZelExportHost(QObject* parent = nullptr);
    ~ZelExportHost() override;

    bool isBusy() const { return m_bBusy; }
    // The message a refused start shows.
    static QString busyMessage();

    // False (and nothing started) while a job runs.
    // summary: the site summary for the report's first page and the workbook's sheet "汇总" (null:
    // none).
    bool startWord(const QString& fileName, const ReportParams& params, const QVector<ModelRecord>& models,
        const QVector<SharedWaveBlock>& waves, std::shared_ptr<const SiteSummary> summary = {});
    bool startExcel(const QString& fileName, const QStringList& header, const QVector<ModelRecord>& models,
        std::shared_ptr<const SiteSummary> summary = {});

    ZelWordOperation* wordOperation() const { return m_pWordOperation; }
    ZelExcelOperation* excelOperation() const { return m_pExcelOperation; }

signals:
    void progressPrompt(int process);
    void jobFailed(const QString& reason);

private:
    void onProgressPrompt(int process);

    ZelWordOperation* m_pWordOperation = nullptr;
    QThread* m_pWordThread = nullptr;
    ZelExcelOperation* m_pExcelOperation = nullptr;
    QThread* m_pExcelThread = nullptr;
    bool m_bBusy = false;
};
