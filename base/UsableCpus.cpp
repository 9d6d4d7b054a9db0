// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/UsableCpus.h"

#include <QFile>
#include <QStringList>
#include <QThread>

#include <algorithm>

#ifdef Q_OS_LINUX
#include <sched.h>
#endif

namespace usablecpus {

namespace {

// Works out how many CPUs the process may keep busy. count() takes the size of the affinity mask
// and lowers it to cgroupLimit(), which finds the process's groups and has smallestUpwards() query
// each folder up to the root. The v1 and v2 readers both end in fromQuota(). Throughout, 0 means
// no limit, and a file that cannot be read gives an empty text that also ends as 0.
QString readText(const QString& path)
{
    QFile f(path);
    // Kernel files: small, regular, never blocking.
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(f.read(4096)).trimmed();
}

// The smallest limit (0: none) from the group's own folder up to the hierarchy's root:
// a parent's quota holds for its children too.
int smallestUpwards(const QString& mount, QString group, int (*limitAt)(const QString& folder))
{
    int best = 0;
    for (;;) {
        const int here = limitAt(mount + group);
        if (here > 0)
            best = best > 0 ? std::min(best, here) : here;
        if (group.isEmpty() || group == QLatin1String("/"))
            break;
        // "/a/b" becomes "/a", then an empty string, which checks the mount itself and ends the
        // loop. Without the max, a group with no slash would pass -1 to left(), which returns the
        // whole string, and the loop would never end.
        group = group.left(std::max(0, group.lastIndexOf(QLatin1Char('/'))));
    }
    return best;
}

int v2LimitAt(const QString& folder)
{
    return fromCpuMax(readText(folder + QStringLiteral("/cpu.max")));
}

int v1LimitAt(const QString& folder)
{
    bool okQuota = false, okPeriod = false;
    // Read as signed, because v1 writes -1 for no quota, which fromQuota() turns into 0.
    const qint64 quota = readText(folder + QStringLiteral("/cpu.cfs_quota_us")).toLongLong(&okQuota);
    const qint64 period = readText(folder + QStringLiteral("/cpu.cfs_period_us")).toLongLong(&okPeriod);
    return okQuota && okPeriod ? fromQuota(quota, period) : 0;
}

// The quota of this process's control group, from /proc/self/cgroup: "0::/path" (v2) or
// "N:cpu,cpuacct:/path" (v1, mounted under /sys/fs/cgroup/<controllers>).
int cgroupLimit()
{
    int best = 0;
    const auto take = [&](int limit) {
        if (limit > 0)
            best = best > 0 ? std::min(best, limit) : limit;
    };
    const QStringList lines = readText(QStringLiteral("/proc/self/cgroup")).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QStringList f = line.split(QLatin1Char(':'));
        if (f.size() < 3)
            continue;
        // The path may contain colons itself, so everything after the second one is joined again.
        const QString group = f.mid(2).join(QLatin1Char(':'));
        if (f[1].isEmpty()) {
            // The v2 tree may be mounted at either place; a folder that does not exist adds no
            // limit.
            for (const char* mount : {"/sys/fs/cgroup", "/sys/fs/cgroup/unified"})
                take(smallestUpwards(QLatin1String(mount), group, &v2LimitAt));
        } else if (f[1].split(QLatin1Char(',')).contains(QLatin1String("cpu"))) {
            for (const QString& mount : {QStringLiteral("/sys/fs/cgroup/") + f[1],
                     QStringLiteral("/sys/fs/cgroup/cpu"), QStringLiteral("/sys/fs/cgroup/cpu,cpuacct")})
                take(smallestUpwards(mount, group, &v1LimitAt));
        }
    }
    return best;
}

} // namespace

int fromQuota(qint64 quota, qint64 period)
{
    if (quota <= 0 || period <= 0)
        return 0;
    // Rounds up in integers: 150000 / 100000 gives 249999 / 100000 = 2. The cap keeps a huge quota
    // within int.
    return int(std::min<qint64>((quota + period - 1) / period, 1 << 20));
}

int fromCpuMax(const QString& text)
{
    const QStringList f = text.simplified().split(QLatin1Char(' '));
    if (f.size() != 2 || f[0] == QLatin1String("max"))
        return 0;
    bool okQuota = false, okPeriod = false;
    const qint64 quota = f[0].toLongLong(&okQuota), period = f[1].toLongLong(&okPeriod);
    return okQuota && okPeriod ? fromQuota(quota, period) : 0;
}

int count()
{
    int cpus = 0;
#ifdef Q_OS_LINUX
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        cpus = CPU_COUNT(&set);
    const int quota = cgroupLimit();
    // When the mask could not be read, the quota stands alone.
    if (quota > 0)
        cpus = cpus > 0 ? std::min(cpus, quota) : quota;
#endif
    // Reached with neither a mask nor a quota, as on platforms other than Linux.
    if (cpus <= 0)
        cpus = QThread::idealThreadCount();
    return std::max(1, cpus);
}

} // namespace usablecpus
