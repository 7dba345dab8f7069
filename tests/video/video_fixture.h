// Shared set-up of the video-core tests: a small machine record, recorders for
// the dirty areas and on-screen messages, the error log captured as text, and
// helpers to build tiles from pen grids.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/bitmap.h"
#include "core/driver.h"
#include "log_capture.h"
#include "video/tiles.h"

extern std::vector<PixelRect> dirty_areas;
extern std::vector<std::string> ui_messages;

// Raw data for 8x8 tiles of 2 planes: plane 0 in bytes 0-7, plane 1 in 8-15.
extern const TileLayout layout_8x8x2;
std::vector<uint8_t> encode_8x8x2(const std::vector<std::vector<int>>& tiles);

class VideoTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The error log so far.
  std::string log_text() { return log_.text(); }
  // A bitmap freed at the end of the test.
  PixelBitmap* bitmap(int w, int h, int depth = 8);
  // A decoded set with an identity colour table (pen = colour x 4 + pixel).
  TileSet* tiles(const std::vector<std::vector<int>>& pixels, uint32_t colors = 4);

  MachineSetup setup{};
  SystemDriver game{};
  std::vector<uint16_t> identity;

 private:
  LogCapture log_;
  std::vector<PixelBitmap*> bitmaps_;
  std::vector<TileSet*> sets_;
};
