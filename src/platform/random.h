// The game's one random generator: xoshiro128** seeded through splitmix32, so
// that the same seed gives the same sequence on every machine and library.
#pragma once

#include <array>
#include <cstdint>

namespace vaultmire::platform {

class Random {
 public:
  Random() { seed(0); }

  void seed(std::uint32_t value) {
    std::uint32_t z = value;
    for (std::uint32_t& word : s_) word = splitmix(z);
  }

  std::uint32_t next() {
    const std::uint32_t result = rotl(s_[1] * 5U, 7) * 9U;
    const std::uint32_t t = s_[1] << 9U;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
  }

  // The generator's whole state (for the game-state digest).
  std::array<std::uint32_t, 4> state() const { return {s_[0], s_[1], s_[2], s_[3]}; }

  // Uniform on [lo, hi], both ends included; the ends may come in any order.
  int range(int lo, int hi) {
    if (lo > hi) {
      const int t = lo;
      lo = hi;
      hi = t;
    }
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo + 1);
    const std::uint64_t pick = (static_cast<std::uint64_t>(next()) * span) >> 32U;
    return static_cast<int>(lo + static_cast<std::int64_t>(pick));
  }

 private:
  static std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
  static std::uint32_t splitmix(std::uint32_t& z) {
    z += 0x9E3779B9U;
    std::uint32_t x = z;
    x = (x ^ (x >> 16U)) * 0x85EBCA6BU;
    x = (x ^ (x >> 13U)) * 0xC2B2AE35U;
    return x ^ (x >> 16U);
  }

  std::uint32_t s_[4] = {};
};

}  // namespace vaultmire::platform
