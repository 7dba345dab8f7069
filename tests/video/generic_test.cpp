// Generic video RAM with its dirty buffer, and sprite-RAM buffering.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/driver.h"
#include "core/errorlog.h"
#include "log_capture.h"
#include "video/generic.h"

namespace {

// Runs the start, stop, draw and write handlers against RAM the fixture owns. SetUp aims the
// global videoram and colorram at two zeroed 64-byte vectors and describes a 32 x 16 screen, 8
// bits deep, through Machine. The tests then watch the shared globals dirtybuffer and
// generic_bitmap. TearDown stops the video first and then clears the globals, so no pointer into
// one test's vectors reaches the next.
class GenericVideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setup.bitmap_width = 32;
    setup.bitmap_height = 16;
    setup.visible_rect = {0, 31, 0, 15};
    Machine->setup = &setup;
    Machine->color_depth = 8;
    videoram = ram.data();
    colorram = cram.data();
    videoram_size = static_cast<int>(ram.size());
  }
  void TearDown() override {
    generic_vh_end();
    videoram = colorram = nullptr;
    videoram_size = 0;
    spriteram = spriteram_buffer = nullptr;
    spriteram_size = 0;
    *Machine = MachineInstance{};
  }
  MachineSetup setup{};
  std::vector<uint8_t> ram = std::vector<uint8_t>(64), cram = std::vector<uint8_t>(64);
};

TEST_F(GenericVideoTest, StartMarksEveryCellAndWritesMarkOnlyChanges) {
  ASSERT_EQ(generic_vh_start(), 0);
  ASSERT_NE(generic_bitmap, nullptr);
  EXPECT_EQ(generic_bitmap->width, 32);
  for (int i = 0; i < videoram_size; ++i) EXPECT_EQ(dirtybuffer[i], 1);
  // With every mark cleared, a 1 seen later can only come from a write below.
  std::fill(dirtybuffer, dirtybuffer + videoram_size, 0);
  generic_vram_w(5, 0);  // the value already stored
  generic_cram_w(6, 0);
  EXPECT_EQ(dirtybuffer[5], 0);
  EXPECT_EQ(dirtybuffer[6], 0);
  // Cells 5 and 7 still hold 0, so both writes are changes; video and colour writes mark the same
  // dirtybuffer.
  generic_vram_w(5, 0x41);
  generic_cram_w(7, 0x02);
  EXPECT_EQ(dirtybuffer[5], 1);
  EXPECT_EQ(dirtybuffer[7], 1);
  EXPECT_EQ(generic_vram_r(5), 0x41);
  EXPECT_EQ(generic_cram_r(7), 0x02);
  generic_vh_end();
  EXPECT_EQ(dirtybuffer, nullptr);
  EXPECT_EQ(generic_bitmap, nullptr);
  generic_vh_end();  // stopping twice is harmless
}

TEST_F(GenericVideoTest, StartWithoutVideoRamSizeFails) {
  LogCapture log;
  videoram_size = 0;
  EXPECT_EQ(generic_vh_start(), 1);
  EXPECT_EQ(dirtybuffer, nullptr);
  EXPECT_EQ(generic_bitmap, nullptr);
  EXPECT_EQ(log.text(), "Error: generic_vh_start() called but videoram_size not initialized\n");
}

TEST_F(GenericVideoTest, FullBitmapDrawCopiesOnFullRefresh) {
  ASSERT_EQ(generic_fullbitmap_vh_start(), 0);
  PixelBitmap* screen = osd_make_bitmap(32, 16, 8);
  generic_bitmap->row8(3)[4] = 9;
  generic_fullbitmap_vh_draw(screen, 0);
  // The 9 is only in generic_bitmap so far: a draw with flag 0 leaves the screen as it was.
  EXPECT_EQ(screen->row8(3)[4], 0);
  generic_fullbitmap_vh_draw(screen, 1);
  EXPECT_EQ(screen->row8(3)[4], 9);
  osd_discard_bitmap(screen);
  generic_fullbitmap_vh_end();
}

TEST_F(GenericVideoTest, SpriteBufferCopiesNeverOverrunTheBuffer) {
  // Copying all 100 bytes of big would run 92 past the end of the 8-byte buffer.
  std::vector<uint8_t> sprites(8, 0x11), buffer(8, 0), big(100, 0x22);
  spriteram = sprites.data();
  spriteram_size = 8;
  spriteram_buffer = buffer.data();
  generic_spriteram_w(2, 0x33);
  EXPECT_EQ(generic_spriteram_r(2), 0x33);
  generic_buffer_spriteram_w(0, 0);
  // Byte 2 shows that the copy takes the live value, byte 7 that it reaches the last byte.
  EXPECT_EQ(buffer[2], 0x33);
  EXPECT_EQ(buffer[7], 0x11);
  generic_buffer_spriteram_from(big.data(), 100);  // clamped to spriteram_size
  EXPECT_EQ(buffer[7], 0x22);
}

}  // namespace
