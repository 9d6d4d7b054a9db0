// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "project/ProjectIo.h"

#include <QFileDevice>

// A disk that takes `budget` more bytes and then is full: the write that crosses the budget puts
// out what fits and fails, as write(2) does on a full disk. It can also fail the sync or the final
// rename.
class FailingIo : public ProjectIo {
public:
    explicit FailingIo(qint64 budget, bool failSync = false, bool failReplace = false)
        : m_budget(budget)
        , m_failSync(failSync)
        , m_failReplace(failReplace)
    {
    }

    bool write(QFileDevice& file, const char* data, qint64 size) override
    {
        const qint64 n = qMin(size, m_budget);
        m_budget -= n;
        if (n > 0 && file.write(data, n) != n)
            return false;
        return n == size;
    }
    bool sync(QFileDevice& file) override { return !m_failSync && ProjectIo::sync(file); }
    bool replace(const QString& from, const QString& to) override
    {
        return !m_failReplace && ProjectIo::replace(from, to);
    }

private:
    qint64 m_budget;
    bool m_failSync;
    bool m_failReplace;
};
