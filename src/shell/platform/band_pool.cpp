/*
 * Shares a job among long-lived threads: run() publishes it under the mutex, wakes the workers,
 * does band 0 itself and waits for the rest.
 */
#include "shell/platform/band_pool.h"

#include <algorithm>

namespace vaultmire::platform {

int default_band_count() {
  const auto cores = static_cast<int>(std::thread::hardware_concurrency());
  // An unknown core count is reported as 0, which the clamp turns into one band.
  return std::clamp(cores, 1, BandPool::kMaxBands);
}

BandPool::BandPool(int bands) : bands_(std::clamp(bands, 1, kMaxBands)) {
  for (int band = 1; band < bands_; ++band) workers_.emplace_back([this, band] { work(band); });
}

BandPool::~BandPool() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  start_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void BandPool::run(const std::function<void(int)>& job) {
  if (bands_ == 1) {
    job(0);
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    job_ = &job;
    pending_ = bands_ - 1;
    // Each worker remembers the last number it ran, so a spurious wakeup cannot run its band
    // twice.
    ++generation_;
  }
  start_.notify_all();
  job(0);
  std::unique_lock lock(mutex_);
  // Workers hold only a pointer to the caller's job, so it must outlive their calls.
  done_.wait(lock, [this] { return pending_ == 0; });
  job_ = nullptr;
}

void BandPool::work(int band) {
  unsigned seen = 0;
  for (;;) {
    const std::function<void(int)>* job = nullptr;
    {
      std::unique_lock lock(mutex_);
      start_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
      job = job_;
    }
    (*job)(band);
    {
      const std::lock_guard lock(mutex_);
      --pending_;
    }
    done_.notify_one();
  }
}

}  // namespace vaultmire::platform
