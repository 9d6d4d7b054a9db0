// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ui/PrintJobWatch.h"

#include "report/ui/CupsJob.h"

// Asks CUPS about each watched job on every timer tick and emits finished() once a job's state is
// final. watch() adds a job and starts the timer if it is idle; poll() puts unfinished jobs back
// on the list and stops the timer when none is left.
PrintJobWatch::PrintJobWatch(QObject* parent)
    : QObject(parent)
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &PrintJobWatch::poll);
}

QString PrintJobWatch::pagesText(int first, int last)
{
    return first == last ? tr("第%1页").arg(first) : tr("第%1至%2页").arg(first).arg(last);
}

void PrintJobWatch::watch(const QString& queue, int jobId, int firstPage, int lastPage)
{
    m_jobs.append({queue, jobId, firstPage, lastPage});
    if (!m_timer.isActive())
        m_timer.start();
}

void PrintJobWatch::poll()
{
    // Each job once per tick; a finished one goes, with its outcome said.
    const QVector<Job> jobs = m_jobs;
    // The loop walks a copy while m_jobs is refilled, so a slot of finished() may call watch()
    // without disturbing the loop, and its new job is kept.
    m_jobs.clear();
    for (const Job& job : jobs) {
        const CupsJob::Status s = CupsJob::status(job.id);
        if (!CupsJob::isFinal(s.state)) {
            m_jobs.append(job);
            continue;
        }
        const QString pages = pagesText(job.first, job.last);
        const QString reason = s.reason.isEmpty() ? QString() : tr("（%1）").arg(s.reason);
        // 0 is a real count from the printer; only -1 means that it gave none.
        const QString done
            = s.pagesDone >= 0 ? tr("打印机报告已打印%1页").arg(s.pagesDone) : tr("已打印的页数不明");
        switch (s.state) {
        case CupsJob::State::Completed:
            emit finished(
                true, tr("打印机“%1”已打印完打印作业%2（报告%3）。").arg(job.queue).arg(job.id).arg(pages));
            break;
        case CupsJob::State::Cancelled:
        case CupsJob::State::Aborted:
            emit finished(false,
                tr("打印机“%1”%2了打印作业%3%4：报告%5没有全部打印，%6。请检查打印机后重新打印。")
                    .arg(job.queue, s.state == CupsJob::State::Cancelled ? tr("取消") : tr("中止"))
                    .arg(job.id)
                    .arg(reason, pages, done));
            break;
        // Only Unknown gets here, as the states that are not final have gone back on the list
        // above. The job is dropped after one such answer.
        default:
            emit finished(false,
                tr("无法得知打印机“%1”上打印作业%2的结果%3：报告%4可能没有打印。")
                    .arg(job.queue)
                    .arg(job.id)
                    .arg(reason, pages));
            break;
        }
    }
    if (m_jobs.isEmpty())
        m_timer.stop();
}
