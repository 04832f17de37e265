// What the fuzz targets share: one game on the headless backend whose
// settings folder receives each input as a file, and a check that stops the
// run loudly when a reader breaks a promise the rest of the game relies on.
//
// A target is one file NAME_fuzz.cpp defining LLVMFuzzerTestOneInput, with
// its seed corpus in corpus/NAME/. The build makes a libFuzzer binary of it
// (make fuzz) and a replay of its corpus for make test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/headless_game.h"

namespace vmfuzz {

// The game the target works on: made once per process, since libFuzzer
// calls the target many thousand times a second. Each target resets what
// its reader writes before every input.
vmtest::HeadlessGame& fuzz_game();

// Writes the input as the settings file `name` of fuzz_game().
void put_settings_file(std::string_view name, const std::uint8_t* data, std::size_t size);

// Aborts with the message when the promise does not hold: libFuzzer and the
// replay both report the input that broke it.
void promise(bool holds, const char* what);

}  // namespace vmfuzz
