// A few worker threads that run one job over horizontal bands of the frame:
// band 0 on the calling thread, the others on the workers. run() returns when
// every band is done.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vaultmire::platform {

class BandPool {
 public:
  static constexpr int kMaxBands = 4;

  explicit BandPool(int bands);  // clamped to 1..kMaxBands
  ~BandPool();
  BandPool(const BandPool&) = delete;
  BandPool& operator=(const BandPool&) = delete;

  int bands() const { return bands_; }
  // Calls job(band) once for each band, in parallel.
  void run(const std::function<void(int band)>& job);

 private:
  void work(int band);

  int bands_ = 1;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable start_, done_;
  const std::function<void(int)>* job_ = nullptr;
  unsigned generation_ = 0;
  int pending_ = 0;
  bool stopping_ = false;
};

// The bands a machine gets: one per core, at most kMaxBands.
int default_band_count();

}  // namespace vaultmire::platform
