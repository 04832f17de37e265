/*
 * Hands numbered bands of a job to a fixed set of threads through one shared counter. run() posts
 * the job under the mutex and raises the generation, which wakes each worker in work(); caller and
 * workers then draw from take_bands(). run() returns once busy_ is zero, so the job it points to
 * outlives its use.
 */
#include "platform/band_pool.h"

#include <algorithm>

#include "platform/cpu_cores.h"

namespace vaultmire::platform {

int default_thread_count() {
  return std::clamp(usable_cores(), 1, BandPool::kMaxThreads);
}

BandPool::BandPool(int threads) {
  const int n = std::clamp(threads, 1, kMaxThreads);
  for (int i = 1; i < n; ++i) workers_.emplace_back([this] { work(); });
}

BandPool::~BandPool() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  start_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void BandPool::take_bands() {
  // Each thread overshoots once: with 3 bands, a fetched 3 or 4 ends its loop.
  for (int band = next_band_.fetch_add(1); band < bands_; band = next_band_.fetch_add(1)) (*job_)(band);
}

void BandPool::run(int bands, const std::function<void(int)>& job) {
  if (workers_.empty() || bands <= 1) {
    for (int band = 0; band < bands; ++band) job(band);
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    job_ = &job;
    bands_ = bands;
    next_band_ = 0;
    busy_ = static_cast<int>(workers_.size());
    ++generation_;
  }
  start_.notify_all();
  take_bands();
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return busy_ == 0; });
  job_ = nullptr;
}

void BandPool::work() {
  unsigned seen = 0;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      // Comparing generations ignores spurious wakeups and catches a run posted before this wait
      // began.
      start_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
    }
    take_bands();
    {
      const std::lock_guard lock(mutex_);
      --busy_;
    }
    done_.notify_one();
  }
}

}  // namespace vaultmire::platform
