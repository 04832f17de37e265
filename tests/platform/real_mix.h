// The real mixer for tests: our sounds through SDL_mixer into SDL's disk
// audio driver, read back as the samples a speaker would get.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/embedded.h"
#include "platform/pcm.h"
#include "platform/sdl_mix.h"
#include "support/headless_game.h"

namespace vmtest {

class RealMix : public ::testing::Test {
 protected:
  void SetUp() override { reopen(); }

  // A fresh mixer writing to a fresh file. The disk driver is told to wait
  // only a millisecond per buffer, so audio runs about twenty times faster
  // than real time.
  void reopen() {
    mix.reset();
    file = dir.path() / ("mix" + std::to_string(runs++) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    mix = std::make_unique<vaultmire::platform::SdlMix>();
    if (!mix->open()) GTEST_SKIP() << "no disk audio driver";
    rate = mix->rate();
    channels = mix->channels();
  }

  int load(const char* name, bool loop) {
    const auto bytes = vaultmire::shell::embedded_file(name);
    return bytes ? mix->load_sound(*bytes, loop) : 0;
  }

  // The sound worked out whole, one channel: left, or both folded when `folded_to` is 1.
  std::vector<float> reference(const char* name, bool loop, int folded_to = 1) {
    const auto pcm = vaultmire::platform::decode_wav(*vaultmire::shell::embedded_file(name));
    const std::vector<float> all =
        vaultmire::platform::convert(*pcm, rate, folded_to, loop, vaultmire::platform::kMixGain);
    std::vector<float> left;
    for (std::size_t i = 0; i < all.size(); i += static_cast<std::size_t>(folded_to)) left.push_back(all[i]);
    return left;
  }

  std::size_t written() const {
    std::error_code error;
    const auto bytes = std::filesystem::file_size(file, error);
    return error ? 0 : static_cast<std::size_t>(bytes) / (sizeof(float) * static_cast<std::size_t>(channels));
  }
  // Waits until `seconds` more of audio have reached the file.
  void run_for(double seconds) {
    const std::size_t until = written() + static_cast<std::size_t>(seconds * rate);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (written() < until && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // Closes the mixer; everything it played, every channel, frames one after the other.
  std::vector<float> played_all() {
    mix.reset();
    std::ifstream in(file, std::ios::binary);
    std::vector<float> all;
    float v = 0.0F;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v)) all.push_back(v);
    return all;
  }
  // Closes the mixer; the left channel of everything it played.
  std::vector<float> played() {
    const std::vector<float> all = played_all();
    std::vector<float> left;
    for (std::size_t i = 0; i < all.size(); i += static_cast<std::size_t>(channels)) left.push_back(all[i]);
    return left;
  }
  // One sound played alone on a fresh mixer, from its first sample to its
  // end (or its first `at_most` seconds): every channel, frames one after
  // the other.
  std::vector<float> heard(const char* name, double at_most = 60.0) {
    reopen();
    const double seconds = static_cast<double>(reference(name, false).size()) / rate;
    mix->play_sound(load(name, false));
    run_for(std::min(seconds + 0.1, at_most));
    std::vector<float> all = played_all();
    std::size_t first = 0;
    while (first < all.size() && all[first] == 0.0F) ++first;
    first -= first % static_cast<std::size_t>(channels);
    all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(first));
    return all;
  }
  std::size_t ms(double milliseconds) const { return static_cast<std::size_t>(milliseconds * rate / 1000.0); }

  TempDir dir;
  std::filesystem::path file;
  int runs = 0;
  int rate = 44100;
  int channels = 2;  // of the mix
  std::unique_ptr<vaultmire::platform::SdlMix> mix;
};

}  // namespace vmtest
