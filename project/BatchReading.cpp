// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/BatchReading.h"

#include "base/Gb18030.h"
#include "base/UsableCpus.h"
#include "datafiles/TestDataFile.h"

#include <QCoreApplication>
#include <QMutexLocker>

// Reads a list of test points on a thread pool, one task per name. start() resets the counters and
// queues the tasks, each task runs readOne and appends its outcome to a mutex-guarded list, and
// takeOutcomes() empties that list for the caller. Cancelling sets a flag that a task checks once,
// before reading, so a file already being read is finished.
static QString tr(const char* text)
{
    return QCoreApplication::translate("BatchReading", text);
}

BatchReading::BatchReading(const QString& projectPath, int projectKind, const ProjectInfoBlock& block)
    : m_strProject(projectPath)
    , m_nKind(projectKind)
    , m_block(block)
{
}

BatchReading::~BatchReading()
{
    // Queued tasks use this object's members, so the pool must drain before they are destroyed;
    // cancelling first shortens that wait.
    cancel();
    wait();
}

BatchReading::Outcome BatchReading::readOne(const QString& projectPath, int projectKind,
    const ProjectInfoBlock& block, const QString& name, const PointReader& reader)
{
    Outcome out;
    out.strName = name;
    TestDataFile data;
    const FileResult r = data.readTestPoint(projectPath, projectKind, name);
    if (!r) {
        out.strError = r.message();
        return out;
    }
    if (data.waveCount() <= 0 || data.sampleCount() <= 0) {
        out.strError = tr("数据文件中没有波形");
        return out;
    }
    out.bRead = true;
    out.strTestPos = fromGb18030(data.record().szTestPos, int(sizeof data.record().szTestPos));
    out.proposal = reader(data);
    QString why;
    out.bModel = makeProposedModel(data, out.proposal, block, out.model, &why);
    // Saved under the test point's own entry, whatever the file's test number field says.
    out.model.strName = name;
    // A reason the reader gave takes precedence over the one from building the model.
    if (!out.bModel && out.proposal.reason.isEmpty())
        out.proposal.reason = why;
    return out;
}

bool BatchReading::start(const QStringList& names, PointReader reader, int threads)
{
    if (isRunning())
        return false;
    // The last task raises m_nDone before it returns, so isRunning() can be false while a worker
    // is still finishing.
    m_pool.waitForDone();
    m_bCancel = false;
    m_nDone = 0;
    m_nTotal = names.size();
    m_bEnded = false;
    {
        QMutexLocker lock(&m_mutex);
        m_ready.clear();
    }
    m_pool.setMaxThreadCount(threads > 0 ? threads : usablecpus::count());
    // The workers share this one reader and may call it at the same time, so it must tolerate
    // concurrent calls.
    auto shared = std::make_shared<const PointReader>(std::move(reader));
    for (int i = 0; i < names.size(); ++i) {
        const QString name = names[i];
        m_pool.start([this, i, name, shared] {
            Outcome out;
            if (m_bCancel) {
                // Counted so that done() reaches total(), but nothing to show.
                m_nDone.fetch_add(1);
                return;
            }
            out = readOne(m_strProject, m_nKind, m_block, name, *shared);
            out.nIndex = i;
            {
                QMutexLocker lock(&m_mutex);
                m_ready.append(std::move(out));
            }
            // Counted after the append, so once done() reaches total() the list has received every
            // outcome of the run.
            m_nDone.fetch_add(1);
        });
    }
    if (names.isEmpty())
        m_bEnded = true;
    return true;
}

void BatchReading::cancel()
{
    m_bCancel = true;
}

void BatchReading::wait()
{
    m_pool.waitForDone();
    m_bEnded = true;
}

QVector<BatchReading::Outcome> BatchReading::takeOutcomes()
{
    QMutexLocker lock(&m_mutex);
    QVector<Outcome> out;
    out.swap(m_ready);
    return out;
}
