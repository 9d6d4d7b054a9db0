// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/ProjectInfoBlock.h"
#include "project/ProposedModel.h"

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QVector>

#include <atomic>
#include <memory>

// Reads every test point of a site on worker threads: each point's data file is read as picking
// it does, the reader proposes, and a proposal with a bottom becomes the model it would save. The
// outcomes are collected as they come in; whoever shows them takes what has arrived
// (takeOutcomes) as often as it likes, so the workers never wait for the screen.
//
// Nothing is written. cancel() lets the points being read finish and starts no more; what was
// read stays.
class BatchReading {
public:
    struct Outcome {
        int nIndex = -1; // position in the list of names
        QString strName;
        bool bRead = false; // the data file was read
        QString strError; // why not
        QString strTestPos; // the data file's test position
        ReadingProposal proposal;
        bool bModel = false; // model holds what accepting the proposal saves
        ProposedModel model;
    };

    BatchReading(const QString& projectPath, int projectKind, const ProjectInfoBlock& block);
    ~BatchReading(); // cancels and waits

    // Starts reading names on `threads` workers (usablecpus::count() when 0 or less). False when a
    // run is still going.
    bool start(const QStringList& names, PointReader reader, int threads = 0);
    void cancel();
    // Blocks until the run has ended.
    void wait();
    bool isRunning() const { return m_nDone.load() < m_nTotal && !m_bEnded; }
    bool isCancelled() const { return m_bCancel.load(); }

    int total() const { return m_nTotal; }
    int done() const { return m_nDone.load(); } // outcomes produced so far
    // The outcomes that came in since the last call, in the order they came.
    QVector<Outcome> takeOutcomes();

    // One point read alone (what each worker does).
    static Outcome readOne(const QString& projectPath, int projectKind, const ProjectInfoBlock& block,
        const QString& name, const PointReader& reader);

private:
    QString m_strProject;
    int m_nKind = 0;
    ProjectInfoBlock m_block;
    QThreadPool m_pool;
    std::atomic<bool> m_bCancel{false};
    std::atomic<int> m_nDone{0};
    int m_nTotal = 0;
    bool m_bEnded = true;
    QMutex m_mutex;
    QVector<Outcome> m_ready;
};
