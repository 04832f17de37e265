/*
 * Works out a core count from the CPU affinity mask and the cgroup CPU quotas. usable_cores()
 * counts the allowed CPUs, then passes the text of /proc/self/cgroup to cgroup_quota_cores(). That
 * picks a reader for v2 or v1 on each line and walks from the named cgroup up to the mount.
 * Throughout, 0 means no quota, so it is kept out of every minimum.
 */
#include "platform/cpu_cores.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <fstream>
#include <limits>
#include <sstream>

namespace vaultmire::platform {

namespace {

// Whole cores for `quota` microseconds of CPU every `period`, rounded up;
// 0 for no quota.
long long cores_of(long long quota, long long period) {
  // Adding period - 1 rounds up: 150000 over 100000 gives 249999 / 100000 = 2. A quota of -1, or a
  // missing period read as 0, gives 0.
  return quota > 0 && period > 0 ? (quota + period - 1) / period : 0;
}

// The first number of a file, or `missing` when it has none.
long long number_in(const std::string& path, long long missing) {
  std::ifstream in(path);
  long long v = 0;
  return in >> v ? v : missing;
}

// cgroup v2: "max 100000", or "quota period".
long long v2_quota_cores(const std::string& dir) {
  std::ifstream in(dir + "/cpu.max");
  std::string quota;
  long long period = 0;
  // The quota is read as text because it may be the word "max"; a missing file fails the
  // extraction and also counts as no quota.
  if (!(in >> quota >> period) || quota == "max") return 0;
  try {
    return cores_of(std::stoll(quota), period);
  } catch (const std::exception&) {
    return 0;
  }
}

long long v1_quota_cores(const std::string& dir) {
  return cores_of(number_in(dir + "/cpu.cfs_quota_us", -1), number_in(dir + "/cpu.cfs_period_us", 0));
}

// The smallest quota on `path` and every cgroup above it.
long long tightest_quota(const std::string& mount, std::string path, long long (*quota_of)(const std::string&)) {
  long long tightest = 0;
  for (;;) {
    const long long q = quota_of(mount + path);
    if (q > 0) tightest = tightest == 0 ? q : std::min(tightest, q);
    // The test comes after the reading, so the top level is included: "/a/b" is tried as "/a/b",
    // "/a" and "/".
    if (path.empty() || path == "/") return tightest;
    const std::size_t slash = path.find_last_of('/');
    path = slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
  }
}

bool has_cpu_controller(const std::string& controllers) {
  std::stringstream list(controllers);
  for (std::string c; std::getline(list, c, ',');) {
    if (c == "cpu") return true;
  }
  return false;
}

}  // namespace

int cgroup_quota_cores(const std::string& root, const std::string& self_cgroup) {
  // Lines of "hierarchy:controllers:path"; v2's hierarchy is 0 with no controllers.
  std::stringstream lines(self_cgroup);
  long long tightest = 0;
  for (std::string line; std::getline(lines, line);) {
    // With no colon at all, first + 1 wraps to 0 and the second search also finds nothing, so the
    // next line drops it.
    const std::size_t first = line.find(':'), second = line.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1), path = line.substr(second + 1);
    long long q = 0;
    if (line.compare(0, first, "0") == 0 && controllers.empty()) {
      q = tightest_quota(root, path, v2_quota_cores);
      if (q == 0) q = tightest_quota(root + "/unified", path, v2_quota_cores);  // a hybrid layout
    } else if (has_cpu_controller(controllers)) {
      // The directory may be named after the whole controller list, such as "cpu,cpuacct"; plain
      // "cpu" is the second try.
      q = tightest_quota(root + "/" + controllers, path, v1_quota_cores);
      if (q == 0) q = tightest_quota(root + "/cpu", path, v1_quota_cores);
    }
    if (q > 0) tightest = tightest == 0 ? q : std::min(tightest, q);
  }
  // Capped while still a long long, so the cast cannot overflow.
  return static_cast<int>(std::min<long long>(tightest, std::numeric_limits<int>::max()));
}

int usable_cores() {
  int cores = 0;
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = CPU_COUNT(&allowed);
  // Reached when the affinity call fails, for instance because the kernel's mask is larger than
  // cpu_set_t. sysconf() may return -1, hence the floor of 1.
  if (cores <= 0) cores = static_cast<int>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
  std::ifstream self("/proc/self/cgroup");
  std::stringstream text;
  text << self.rdbuf();
  const int quota = cgroup_quota_cores("/sys/fs/cgroup", text.str());
  return std::max(1, quota > 0 ? std::min(cores, quota) : cores);
}

}  // namespace vaultmire::platform
