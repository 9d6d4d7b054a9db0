// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The CPUs this process may run on: its affinity mask (taskset, a container's cpuset), further
// limited by the cgroup's CPU quota (cpu.max) where one is set. QThread::idealThreadCount()
// counts every core of the machine and would oversubscribe a process confined to a few. At least 1.
int usableCpuCount();
