// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// How many CPUs this process may keep busy: the CPUs of its affinity mask (taskset, a container's
// cpuset), lowered to a CPU quota of its control group (cgroup v2 cpu.max, v1 cfs quota) rounded
// up. At least 1. QThread::idealThreadCount() counts every core of the machine instead, so a pool
// sized by it under `taskset -c 0,1` runs 15 threads on two CPUs, each with its own buffers.
namespace usablecpus {

int count();

// The CPUs a quota allows: ceil(quota / period); 0 for no limit (quota <= 0 or period <= 0).
int fromQuota(qint64 quota, qint64 period);
// A cgroup v2 "cpu.max" text ("max 100000", "150000 100000"): the CPUs it allows, 0 for no limit
// or a text that is not one.
int fromCpuMax(const QString& text);

} // namespace usablecpus
