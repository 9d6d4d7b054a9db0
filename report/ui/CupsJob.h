// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSet>
#include <QString>

class QPrinter;

// What became of a print pass sent to a CUPS queue. Qt's print engine hands the finished pages to
// CUPS when its painter ends and does not say whether the queue took them; these calls ask CUPS,
// on the thread that printed (libcups keeps the last error per thread): which of this user's jobs
// the queue holds before the pass, which one the pass added, or the reason CUPS gave for taking
// none, and later how the job ended.
namespace CupsJob {

// Whether this build asks CUPS at all (without libcups every pass is taken as sent).
bool available();
// True when printer sends its pages to a CUPS queue (not to a file, not into a preview).
bool printsToQueue(QPrinter* printer);
// The queue's name ("HP_LaserJet", an instance "/copy" removed).
QString queueName(QPrinter* printer);

// This user's jobs of queue, in every state; empty when CUPS cannot be asked.
QSet<int> jobIds(const QString& queue);

struct Sent {
    int jobId = 0; // 0: the queue took no job
    QString error; // CUPS's reason when it took none
};
// Right after the painter on the printer ended: the job the pass added to queue (the one not
// among before), or why there is none.
Sent sentJob(const QString& queue, const QSet<int>& before);

enum class State { Waiting, Printing, Stopped, Cancelled, Aborted, Completed, Unknown };
struct Status {
    State state = State::Unknown;
    int pagesDone = -1; // pages the printer reports as printed; -1 when it does not say
    QString reason; // the printer's message or the job's state reasons, for the user
};
Status status(int jobId);
inline bool isFinal(State s)
{
    return s == State::Cancelled || s == State::Aborted || s == State::Completed || s == State::Unknown;
}

} // namespace CupsJob
