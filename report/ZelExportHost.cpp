// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ZelExportHost.h"

#include "report/ZelExcelOperation.h"
#include "report/ZelWordOperation.h"

#include <QMetaObject>
#include <QThread>

ZelExportHost::ZelExportHost(QObject* parent)
    : QObject(parent)
    , m_pWordOperation(new ZelWordOperation)
    , m_pWordThread(new QThread)
    , m_pExcelOperation(new ZelExcelOperation)
    , m_pExcelThread(new QThread)
{
    m_pWordThread->setObjectName(QStringLiteral("word export"));
    m_pExcelThread->setObjectName(QStringLiteral("excel export"));
    m_pWordOperation->moveToThread(m_pWordThread);
    m_pExcelOperation->moveToThread(m_pExcelThread);
    m_pWordThread->start(QThread::InheritPriority);
    m_pExcelThread->start(QThread::InheritPriority);
    // Queued: the workers emit on their own threads.
    connect(m_pWordOperation, &ZelWordOperation::progressPrompt, this, &ZelExportHost::onProgressPrompt,
        Qt::QueuedConnection);
    connect(m_pWordOperation, &ZelWordOperation::jobFailed, this, &ZelExportHost::jobFailed,
        Qt::QueuedConnection);
    connect(m_pExcelOperation, &ZelExcelOperation::progressPrompt, this, &ZelExportHost::onProgressPrompt,
        Qt::QueuedConnection);
    connect(m_pExcelOperation, &ZelExcelOperation::jobFailed, this, &ZelExportHost::jobFailed,
        Qt::QueuedConnection);
}

ZelExportHost::~ZelExportHost()
{
    // The running job (if any) stops after its pages in flight; the event loops then end, and
    // only then do the workers go, on this thread, with nothing left running in them.
    m_pWordOperation->requestStop();
    m_pWordThread->quit();
    m_pExcelThread->quit();
    m_pWordThread->wait();
    m_pExcelThread->wait();
    delete m_pWordOperation;
    delete m_pExcelOperation;
    delete m_pWordThread;
    delete m_pExcelThread;
}

QString ZelExportHost::busyMessage()
{
    return tr("正在导出，请等待当前导出完成后再试。");
}

bool ZelExportHost::startWord(const QString& fileName, const ReportParams& params,
    const QVector<ModelRecord>& models, const QVector<SharedWaveBlock>& waves,
    std::shared_ptr<const SiteSummary> summary)
{
    if (m_bBusy)
        return false;
    m_bBusy = true;
    // No job runs on the worker now, so handing the data over from here is safe; the queued
    // call below publishes it to the worker's thread.
    m_pWordOperation->setParams(params);
    m_pWordOperation->setModelList(models);
    m_pWordOperation->setWaveList(waves);
    m_pWordOperation->setSummary(std::move(summary));
    m_pWordOperation->setOutputFile(fileName, true);
    QMetaObject::invokeMethod(
        m_pWordOperation, &ZelWordOperation::createPuxWordDoWorker, Qt::QueuedConnection);
    return true;
}

bool ZelExportHost::startExcel(const QString& fileName, const QStringList& header,
    const QVector<ModelRecord>& models, std::shared_ptr<const SiteSummary> summary)
{
    if (m_bBusy)
        return false;
    m_bBusy = true;
    m_pExcelOperation->setExcelHeader(header);
    m_pExcelOperation->setModelList(models);
    m_pExcelOperation->setSummary(std::move(summary));
    m_pExcelOperation->setOutputFile(fileName);
    QMetaObject::invokeMethod(
        m_pExcelOperation, &ZelExcelOperation::createZelNewExcelDoWorker, Qt::QueuedConnection);
    return true;
}

void ZelExportHost::onProgressPrompt(int process)
{
    if (process == 0 || process == 1)
        m_bBusy = false;
    emit progressPrompt(process);
}
