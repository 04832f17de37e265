// How many threads the software driver and the picture decoding get: the
// cores the process may use, by its CPU affinity and its cgroup's CPU quota,
// not the machine's count.
#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/band_pool.h"
#include "platform/cpu_cores.h"
#include "support/headless_game.h"

using vaultmire::platform::BandPool;
using vaultmire::platform::cgroup_quota_cores;
using vaultmire::platform::default_thread_count;
using vaultmire::platform::usable_cores;

namespace vmtest {
namespace {

// A fake cgroup file system: files under a temporary root.
class FakeCgroups : public ::testing::Test {
 protected:
  void write(const std::string& file, const std::string& text) {
    const auto path = root.path() / file;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  int quota(const std::string& self) { return cgroup_quota_cores(root.path().string(), self); }
  TempDir root;
};

TEST_F(FakeCgroups, Version2QuotasRoundUpToWholeCoresAndTheTightestAboveCounts) {
  struct Case {
    std::string cpu_max;
    int cores;
  };
  for (const Case& c : {Case{"max 100000\n", 0}, Case{"200000 100000\n", 2}, Case{"150000 100000\n", 2},
                        Case{"50000 100000\n", 1}, Case{"nonsense\n", 0}, Case{"", 0}}) {
    SCOPED_TRACE(c.cpu_max);
    write("box/cpu.max", c.cpu_max);
    EXPECT_EQ(quota("0::/box\n"), c.cores);
  }
  // A quota on a cgroup above limits every one below it.
  write("outer/cpu.max", "100000 100000\n");
  write("outer/inner/cpu.max", "max 100000\n");
  EXPECT_EQ(quota("0::/outer/inner\n"), 1);
  EXPECT_EQ(quota("0::/elsewhere\n"), 0) << "no quota anywhere";
}

TEST_F(FakeCgroups, Version1QuotasComeFromTheCpuController) {
  write("cpu,cpuacct/box/cpu.cfs_quota_us", "300000\n");
  write("cpu,cpuacct/box/cpu.cfs_period_us", "100000\n");
  EXPECT_EQ(quota("12:memory:/box\n4:cpu,cpuacct:/box\n"), 3);
  write("cpu,cpuacct/box/cpu.cfs_quota_us", "-1\n");
  EXPECT_EQ(quota("4:cpu,cpuacct:/box\n"), 0) << "-1 is no quota";
  EXPECT_EQ(quota("12:memory:/box\n"), 0) << "only the cpu controller counts";
}

// A thread of the test narrows its own affinity, as taskset does for a
// process, before it asks.
TEST(UsableCores, FollowTheAffinityTasksetGives) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  std::vector<int> cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) cpus.push_back(cpu);
  }
  const int unrestricted = usable_cores();
  ASSERT_GE(unrestricted, 1);
  for (const std::size_t count : {std::size_t{1}, std::size_t{2}}) {
    if (cpus.size() < count) continue;
    SCOPED_TRACE(std::to_string(count) + " CPUs allowed");
    int cores = 0, threads = 0, pool_threads = 0;
    std::thread narrowed([&] {
      cpu_set_t some;
      CPU_ZERO(&some);
      for (std::size_t i = 0; i < count; ++i) CPU_SET(cpus[i], &some);
      if (sched_setaffinity(0, sizeof some, &some) != 0) return;
      cores = usable_cores();
      threads = default_thread_count();
      pool_threads = BandPool(default_thread_count()).threads();
    });
    narrowed.join();
    const int expected = std::min(static_cast<int>(count), unrestricted);
    EXPECT_EQ(cores, expected);
    EXPECT_EQ(threads, expected);
    EXPECT_EQ(pool_threads, expected);
  }
  EXPECT_LE(default_thread_count(), BandPool::kMaxThreads);
}

}  // namespace
}  // namespace vmtest
