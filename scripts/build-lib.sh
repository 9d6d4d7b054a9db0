# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts: halvix_build DIR [cmake --build options...]
# When a header with Q_OBJECT is added to a folder, an existing build folder's automatic moc step
# can miss it (link errors "undefined reference to vtable for ..."). A failed build therefore gets
# one retry with the generated moc files thrown away.
halvix_build() {
  local dir=$1
  shift
  if ! cmake --build "$dir" "$@"; then
    echo "build failed; retrying once with fresh moc files" >&2
    find "$dir" -name '*_autogen' -type d -prune -exec rm -rf {} +
    cmake --build "$dir" "$@"
  fi
}

# halvix_cpus: how many CPUs this shell may use: its affinity (nproc), and no more than its
# cgroup's CPU quota (cgroup v2 cpu.max, v1 cpu.cfs_quota_us), at least 1. The builds and test
# runs take their parallelism from it, not from the machine's core count.
halvix_cpus() {
  local n quota period path
  n=$(nproc)
  path=$(sed -n 's/^0:://p' /proc/self/cgroup 2>/dev/null | head -n1)
  if [ -n "$path" ] && [ -r "/sys/fs/cgroup$path/cpu.max" ]; then
    read -r quota period <"/sys/fs/cgroup$path/cpu.max"
  else
    path=$(sed -n 's/^[0-9]*:\([^:]*,\)\{0,1\}cpu\(,[^:]*\)\{0,1\}:\(.*\)$/\3/p' /proc/self/cgroup 2>/dev/null | head -n1)
    if [ -r "/sys/fs/cgroup/cpu$path/cpu.cfs_quota_us" ]; then
      quota=$(cat "/sys/fs/cgroup/cpu$path/cpu.cfs_quota_us")
      period=$(cat "/sys/fs/cgroup/cpu$path/cpu.cfs_period_us")
    fi
  fi
  if [ -n "${quota:-}" ] && [ "$quota" != max ] && [ "$quota" -gt 0 ] 2>/dev/null; then
    local q=$(((quota + period - 1) / period))
    if [ "$q" -lt "$n" ]; then n=$q; fi
  fi
  if [ "$n" -lt 1 ]; then n=1; fi
  echo "$n"
}
