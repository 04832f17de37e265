// A few worker threads that run one job over the horizontal bands of the
// frame. The calling thread works too; bands go to whichever thread is free,
// so a frame whose cost sits in a few bands still spreads over every thread.
// run() returns when every band is done.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vaultmire::platform {

class BandPool {
 public:
  static constexpr int kMaxThreads = 4;

  explicit BandPool(int threads);  // clamped to 1..kMaxThreads, the caller's included
  ~BandPool();
  BandPool(const BandPool&) = delete;
  BandPool& operator=(const BandPool&) = delete;

  int threads() const { return static_cast<int>(workers_.size()) + 1; }
  // Calls job(band) once for each band in 0..bands-1, spread over the threads.
  void run(int bands, const std::function<void(int band)>& job);

 private:
  void work();
  void take_bands();

  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable start_, done_;
  const std::function<void(int)>* job_ = nullptr;
  int bands_ = 0;
  std::atomic<int> next_band_{0};
  unsigned generation_ = 0;
  int busy_ = 0;  // workers still on this run
  bool stopping_ = false;
};

// The threads a process gets: one per core it may use, at most kMaxThreads.
int default_thread_count();

}  // namespace vaultmire::platform
