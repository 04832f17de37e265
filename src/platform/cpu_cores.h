// How many cores this process may really use: the CPUs its affinity allows
// (taskset, a container's cpuset), lowered by a CPU quota on its cgroup.
// hardware_concurrency() counts the machine's CPUs and sees neither.
#pragma once

#include <string>

namespace vaultmire::platform {

// At least 1.
int usable_cores();

// The tightest CPU quota on the cgroup named in `self_cgroup` (the text of
// /proc/self/cgroup) or on any cgroup above it, under the cgroup file
// system mounted at `root`: cgroup v2's cpu.max, or v1's cpu controller
// (cpu.cfs_quota_us over cpu.cfs_period_us). Whole cores, rounded up; 0
// when there is no quota.
int cgroup_quota_cores(const std::string& root, const std::string& self_cgroup);

}  // namespace vaultmire::platform
