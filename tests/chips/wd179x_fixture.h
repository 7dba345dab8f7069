// Shared set-up of the WD179x tests: a temporary directory as the image
// search path, a driver name for the file layer, the callback's events.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "chips/wd179x.h"
#include "core/driver.h"
#include "core/host/files.h"
#include "temp_dir.h"

namespace wd_test {

inline std::vector<int> events;
inline void record_event(int e) { events.push_back(e); }

// A byte that differs between neighbouring sectors and offsets.
inline uint8_t plain_byte(size_t offset) { return uint8_t(offset * 7 + (offset >> 8) * 13 + 1); }

inline std::vector<uint8_t> plain_image(size_t size) {
  std::vector<uint8_t> v(size);
  for (size_t i = 0; i < size; i++) v[i] = plain_byte(i);
  return v;
}

inline const SystemDriver test_driver = {.name = "wdtest", .description = "WD179x test"};

class Wd179xFixture : public ::testing::Test {
 protected:
  TempDir dir;
  const SystemDriver* saved_game = nullptr;

  void SetUp() override {
    fileio_reset();
    decompose_rom_sample_path(dir.path().c_str(), "");
    saved_game = Machine->game;
    Machine->game = &test_driver;
    events.clear();
    wd179x_setup(1);
  }
  void TearDown() override {
    wd179x_stop();
    Machine->game = saved_game;
    fileio_reset();
  }

  // Picks drive 0, head `head`, on image `name` of the temporary directory.
  OsdFile* pick(const std::string& name, int head = 0, int drive = 0) {
    return wd179x_pick_drive(drive, head, record_event, name.empty() ? "" : (dir / name).c_str());
  }
  // Reads `n` bytes through the data register.
  static std::vector<uint8_t> read_data(int n) {
    std::vector<uint8_t> v;
    for (int i = 0; i < n; i++) v.push_back(uint8_t(wd179x_data_r(0)));
    return v;
  }
  static void write_data(const std::vector<uint8_t>& bytes) {
    for (uint8_t b : bytes) wd179x_data_w(0, b);
  }
  // SEEK to `track` with step rate bits `rate`.
  static void seek(int track, int rate = 0) {
    wd179x_data_w(0, track);
    wd179x_command_w(0, 0x10 | rate);
  }
  static int status() { return wd179x_status_r(0); }
};

}  // namespace wd_test
