// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ModelRecord.h"
#include "report/ExcelEngineNew.h"

#include <QList>
#include <QStringList>

#include <memory>

struct SiteSummary;

// The Excel export job: the result table of the models handed over (ExcelResultTable.h) written
// as a workbook. It lives on a thread of its own; the job is started by a queued call and
// reports 10, 20, 25, 90, 100 and then 1 on success, or 0 after jobFailed(reason). With a site
// summary the workbook gets a second sheet "汇总" (ExcelSummarySheet.h).
class ZelExcelOperation : public ExcelEngineNew {
    Q_OBJECT
public:
    explicit ZelExcelOperation(QObject* parent = nullptr);

    // Set from another thread only while no job runs (the host refuses an export while one does).
    void setExcelHeader(const QStringList& header) { m_listHeader = header; }
    void setModelList(const QVector<ModelRecord>& models) { m_listModels = models; }
    void setOutputFile(const QString& name) { setFileName(name); }
    void setSummary(std::shared_ptr<const SiteSummary> summary) { m_pSummary = std::move(summary); }

signals:
    void progressPrompt(int process);
    void jobFailed(const QString& reason);

public slots:
    void createZelNewExcelDoWorker();
    // Nothing to prepare on this platform: there is no automation to initialise per thread.
    void readExcelDoWorker() { }

private:
    QStringList m_listHeader;
    QVector<ModelRecord> m_listModels;
    std::shared_ptr<const SiteSummary> m_pSummary;
    QVector<Row> m_listRows;
};
