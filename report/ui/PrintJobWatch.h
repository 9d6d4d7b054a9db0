// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>

// Follows the jobs that print passes sent to CUPS queues until each ends, and says how: a printer
// may cancel or abort a job long after the pass that made it ended, and the user must then learn
// which pages did not come out.
class PrintJobWatch : public QObject {
    Q_OBJECT
public:
    explicit PrintJobWatch(QObject* parent = nullptr);

    // Job jobId of queue holds the report's pages firstPage to lastPage.
    void watch(const QString& queue, int jobId, int firstPage, int lastPage);
    void setInterval(int ms) { m_timer.setInterval(ms); }
    int watching() const { return m_jobs.size(); }

    // "第2至3页", "第2页".
    static QString pagesText(int first, int last);

signals:
    // ok: the job printed; otherwise text says what happened to it and what was printed.
    void finished(bool ok, const QString& text);

private:
    struct Job {
        QString queue;
        int id, first, last;
    };
    QVector<Job> m_jobs;
    QTimer m_timer;

    void poll();
};
