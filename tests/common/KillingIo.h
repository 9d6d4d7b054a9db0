// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A writer killed before or after one of its file steps, for the tests that prove a site survives
// a crash anywhere: every write, sync, rename, copy and replace goes through ProjectIo.

#include "project/ProjectIo.h"

#include <QtTest>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

// Ends the process with SIGKILL at its step-th file step, before it is made or right after.
class KillingIo : public ProjectIo {
public:
    KillingIo(int step, bool after)
        : m_step(step)
        , m_after(after)
    {
    }
    bool write(QFileDevice& f, const char* d, qint64 n) override
    {
        return step([&] { return ProjectIo::write(f, d, n); });
    }
    bool sync(QFileDevice& f) override
    {
        return step([&] { return ProjectIo::sync(f); });
    }
    bool replace(const QString& a, const QString& b) override
    {
        return step([&] { return ProjectIo::replace(a, b); });
    }
    bool rename(const QString& a, const QString& b) override
    {
        return step([&] { return ProjectIo::rename(a, b); });
    }
    bool copy(const QString& a, const QString& b) override
    {
        return step([&] { return ProjectIo::copy(a, b); });
    }

    // Runs op in a child with a KillingIo; true when the child was killed (false: it finished, and
    // op must have succeeded).
    static bool runKilled(int step, bool after, const std::function<bool(ProjectIo&)>& op)
    {
        const pid_t pid = fork();
        if (pid == 0) {
            KillingIo io(step, after);
            _exit(op(io) ? 0 : 3);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFEXITED(status)) {
            [&] { QCOMPARE(WEXITSTATUS(status), 0); }();
            return false;
        }
        return true;
    }

private:
    bool step(const std::function<bool()>& doIt)
    {
        const bool last = ++m_count == m_step;
        if (last && !m_after)
            ::raise(SIGKILL);
        const bool ok = doIt();
        if (last)
            ::raise(SIGKILL);
        return ok;
    }
    int m_step;
    bool m_after;
    int m_count = 0;
};
