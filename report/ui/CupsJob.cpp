// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ui/CupsJob.h"

#include <QPaintEngine>
#include <QPrinter>

#include <algorithm>

#ifdef HALVIX_HAVE_CUPS
#include <cups/cups.h>
#endif

namespace CupsJob {

// Finds the CUPS job that a print pass created and reports its state; a build without libcups
// gives neutral answers instead: false, an empty set, no job or Unknown. The calls go around the
// pass in order: jobIds() takes a snapshot before painting, sentJob() compares it with a second
// listing afterwards, and status() can then be asked about the new id until isFinal() holds. The
// only state between calls is the last error libcups keeps for the thread, so sentJob() must
// directly follow the pass.
bool available()
{
#ifdef HALVIX_HAVE_CUPS
    return true;
#else
    return false;
#endif
}

bool printsToQueue(QPrinter* printer)
{
#ifdef HALVIX_HAVE_CUPS
    // A preview paints through its own engine; only Qt's CUPS engine (a PDF engine) sends a job.
    return printer && printer->outputFormat() == QPrinter::NativeFormat && printer->outputFileName().isEmpty()
        && !printer->printerName().isEmpty() && printer->paintEngine()
        && printer->paintEngine()->type() == QPaintEngine::Pdf;
#else
    Q_UNUSED(printer);
    return false;
#endif
}

QString queueName(QPrinter* printer)
{
    // A name without a slash comes back whole, and a null printer gives an empty name.
    return printer ? printer->printerName().section(QLatin1Char('/'), 0, 0) : QString();
}

QSet<int> jobIds(const QString& queue)
{
    QSet<int> ids;
#ifdef HALVIX_HAVE_CUPS
    cups_job_t* jobs = nullptr;
    const QByteArray name = queue.toLocal8Bit();
    // The 1 restricts the list to the current user's jobs. Ended jobs are included, so a short job
    // that completes before sentJob() looks is still found. On failure the count is -1, the loop
    // does not run and the set stays empty.
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, name.constData(), 1, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < n; ++i)
        ids.insert(jobs[i].id);
    cupsFreeJobs(n, jobs);
#else
    Q_UNUSED(queue);
#endif
    return ids;
}

Sent sentJob(const QString& queue, const QSet<int>& before)
{
    Sent sent;
#ifdef HALVIX_HAVE_CUPS
    // First the outcome of the print engine's own request, before another call replaces it.
    const ipp_status_t last = cupsLastError();
    const QString why = QString::fromLocal8Bit(cupsLastErrorString());
    // The highest new id wins: with 7 and 8 in before and 7, 8, 9 and 10 listed now, the result is
    // 10.
    for (int id : jobIds(queue))
        if (!before.contains(id))
            sent.jobId = std::max(sent.jobId, id);
    // "no job" stands in when CUPS gave no error text, or reported success although no new id
    // appeared.
    if (sent.jobId == 0)
        sent.error = last > IPP_STATUS_OK_EVENTS_COMPLETE && !why.isEmpty() ? why : QStringLiteral("no job");
#else
    Q_UNUSED(queue);
    Q_UNUSED(before);
#endif
    return sent;
}

Status status(int jobId)
{
    Status s;
#ifdef HALVIX_HAVE_CUPS
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = QByteArrayLiteral("ipp://localhost/jobs/") + QByteArray::number(jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const wanted[]
        = {"job-state", "job-state-reasons", "job-impressions-completed", "job-printer-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 4, nullptr, wanted);
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"); // frees the request
    // The state stays Unknown here, which isFinal() counts as an end, so a caller that polls stops
    // after one failed request.
    if (!response || cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
        s.reason = QString::fromLocal8Bit(cupsLastErrorString());
        ippDelete(response);
        return s;
    }
    if (ipp_attribute_t* a = ippFindAttribute(response, "job-state", IPP_TAG_ENUM)) {
        switch (ippGetInteger(a, 0)) {
        case IPP_JSTATE_PENDING:
        case IPP_JSTATE_HELD:
            s.state = State::Waiting;
            break;
        case IPP_JSTATE_PROCESSING:
            s.state = State::Printing;
            break;
        // Stopped is not final: the job can resume, so it has to be asked about again.
        case IPP_JSTATE_STOPPED:
            s.state = State::Stopped;
            break;
        case IPP_JSTATE_CANCELED:
            s.state = State::Cancelled;
            break;
        case IPP_JSTATE_ABORTED:
            s.state = State::Aborted;
            break;
        case IPP_JSTATE_COMPLETED:
            s.state = State::Completed;
            break;
        default:
            break;
        }
    }
    if (ipp_attribute_t* a = ippFindAttribute(response, "job-impressions-completed", IPP_TAG_INTEGER))
        s.pagesDone = ippGetInteger(a, 0);
    QStringList reasons;
    if (ipp_attribute_t* a = ippFindAttribute(response, "job-printer-state-message", IPP_TAG_TEXT))
        if (const char* text = ippGetString(a, 0, nullptr); text && *text)
            reasons << QString::fromUtf8(text);
    if (ipp_attribute_t* a = ippFindAttribute(response, "job-state-reasons", IPP_TAG_KEYWORD))
        for (int i = 0; i < ippGetCount(a); ++i)
            if (const char* r = ippGetString(a, i, nullptr); r && qstrcmp(r, "none") != 0)
                reasons << QString::fromUtf8(r);
    s.reason = reasons.join(QStringLiteral("; "));
    // The strings read above belong to the response; they were copied into QStrings, so it can be
    // freed now.
    ippDelete(response);
#else
    Q_UNUSED(jobId);
#endif
    return s;
}

} // namespace CupsJob
