// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/CpuCount.h"

#include <QFile>
#include <QThread>

#include <algorithm>
#include <cmath>

#ifdef Q_OS_LINUX
#include <sched.h>
#endif

namespace {

// The quota of the cgroup v2 the process is in, in CPUs; 0 when there is none (or no cgroup v2).
int cgroupQuota()
{
    QFile self(QStringLiteral("/proc/self/cgroup"));
    if (!self.open(QIODevice::ReadOnly))
        return 0;
    QByteArray group;
    for (const QByteArray& line : self.readAll().split('\n'))
        if (line.startsWith("0::"))
            group = line.mid(3).trimmed();
    if (group.isEmpty())
        return 0;
    QFile max(QStringLiteral("/sys/fs/cgroup") + QString::fromUtf8(group) + QStringLiteral("/cpu.max"));
    if (!max.open(QIODevice::ReadOnly))
        return 0;
    // "max 100000" (no quota) or "<quota> <period>" in microseconds.
    const QList<QByteArray> parts = max.readAll().simplified().split(' ');
    if (parts.size() != 2 || parts[0] == "max")
        return 0;
    bool okQuota = false, okPeriod = false;
    const double quota = parts[0].toDouble(&okQuota), period = parts[1].toDouble(&okPeriod);
    if (!okQuota || !okPeriod || quota <= 0 || period <= 0)
        return 0;
    return std::max(1, int(std::ceil(quota / period)));
}

} // namespace

int usableCpuCount()
{
    int n = 0;
#ifdef Q_OS_LINUX
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        n = CPU_COUNT(&set);
#endif
    if (n <= 0)
        n = QThread::idealThreadCount();
    const int quota = cgroupQuota();
    if (quota > 0)
        n = std::min(n, quota);
    return std::max(1, n);
}
