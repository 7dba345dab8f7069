// The Master System / Game Gear VDP through its ports: address and register
// set-up, colour RAM, the tile cache, line drawing, the line interrupt
// counter and the frame interrupt. The line bitmap holds colour numbers here
// (no pens are set), so pixels read back as colour 0-31.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/bitmap.h"
#include "core/driver.h"
#include "core/services.h"
#include "systems/sega/sms.h"
#include "systems/sega/sms_video.h"
#include "video/palette.h"

namespace {

class SmsVdpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = *Machine;
    Machine->pens = nullptr;
    Machine->screen = nullptr;
    Machine->color_depth = 8;
    ASSERT_EQ(sms_vdp_start(0), 0);
  }
  void TearDown() override {
    sms_vh_stop();
    palette_teardown();
    *Machine = saved_;
  }
  static void control(int lo, int hi) {
    sms_vdp_control_port_w(0, lo);
    sms_vdp_control_port_w(0, hi);
  }
  static void reg(int n, int value) { control(value, 0x80 | n); }
  static void vram_write(int address, const std::vector<uint8_t>& bytes) {
    control(address & 0xff, 0x40 | (address >> 8));
    for (uint8_t b : bytes) sms_vdp_data_port_w(0, b);
  }
  static void cram_write(int address, const std::vector<uint8_t>& bytes) {
    control(address, 0xc0);
    for (uint8_t b : bytes) sms_vdp_data_port_w(0, b);
  }
  // Tile t filled with colour `color` on every pixel.
  static void solid_tile(int t, int color) {
    std::vector<uint8_t> bytes;
    for (int r = 0; r < 8; ++r)
      for (int p = 0; p < 4; ++p) bytes.push_back((color >> p) & 1 ? 0xff : 0x00);
    vram_write(t * 32, bytes);
  }
  static int pixel(int x, int y) { return sms_vdp.bitmap->row8(y)[x]; }
  static void draw(int y) {
    sms_vdp_update_tile_cache();
    sms_vdp_draw_line(y);
  }
  // Advances the beam to `line` (the next call of the interrupt routine
  // handles line + 1).
  static void beam_to(int line) { sms_vdp.line = line; }

  MachineInstance saved_;
};

TEST_F(SmsVdpTest, VramReadAheadAndReadSetUp) {
  vram_write(0x1234, {0x11, 0x22, 0x33});
  // 0x90-0xBF as second byte: a VRAM read set-up (bit 6 clear), not a register.
  control(0x34, 0x92);
  EXPECT_EQ(sms_vdp.reg[2], 0);
  EXPECT_EQ(sms_vdp.vram_address, 0x1235);  // the read-ahead already took 0x1234
  EXPECT_EQ(sms_vdp_data_port_r(0), 0x11);
  EXPECT_EQ(sms_vdp_data_port_r(0), 0x22);
  EXPECT_EQ(sms_vdp_data_port_r(0), 0x33);
  // A write set-up leaves the buffer alone; a write then feeds the buffer.
  control(0xff, 0x7f);
  sms_vdp_data_port_w(0, 0xab);
  EXPECT_EQ(sms_vdp.vram[0x3fff], 0xab);
  EXPECT_EQ(sms_vdp.vram_address, 0);  // wraps at 16 KB
  EXPECT_EQ(sms_vdp_data_port_r(0), 0xab);
}

TEST_F(SmsVdpTest, RegistersAndTableBases) {
  reg(2, 0xff);
  reg(5, 0xff);
  EXPECT_EQ(sms_vdp.name_base, 0x3800);
  EXPECT_EQ(sms_vdp.sprite_base, 0x3f00);
  reg(2, 0x0e);
  reg(5, 0x7e);
  EXPECT_EQ(sms_vdp.name_base, 0x3800);
  EXPECT_EQ(sms_vdp.sprite_base, 0x3f00);
  reg(2, 0x06);
  EXPECT_EQ(sms_vdp.name_base, 0x1800);
  // Reading the status releases a half-written pair.
  sms_vdp_control_port_w(0, 0x55);
  sms_vdp_status_r(0);
  control(0x07, 0x87);
  EXPECT_EQ(sms_vdp.reg[7], 0x07);
}

TEST_F(SmsVdpTest, TileDirtyOnlyOnChange) {
  sms_vdp_update_tile_cache();
  EXPECT_EQ(sms_vdp.any_tile_dirty, 0);
  vram_write(0x0040, {0x00});  // unchanged byte: nothing to re-decode
  EXPECT_EQ(sms_vdp.tile_dirty[2], 0);
  EXPECT_EQ(sms_vdp.any_tile_dirty, 0);
  vram_write(0x0040, {0x80});
  EXPECT_EQ(sms_vdp.tile_dirty[2], 1);
  sms_vdp_update_tile_cache();
  vram_write(0x0040, {0x80});  // the same byte again
  EXPECT_EQ(sms_vdp.tile_dirty[2], 0);
  EXPECT_EQ(sms_vdp.any_tile_dirty, 0);
  // The decoded tile in its four orientations: pixel (0, 0) of plane 0.
  EXPECT_EQ(sms_vdp.tile_cache[2 * 64 + 0], 1);
  EXPECT_EQ(sms_vdp.tile_cache[32768 + 2 * 64 + 7], 1);
  EXPECT_EQ(sms_vdp.tile_cache[65536 + 2 * 64 + 56], 1);
  EXPECT_EQ(sms_vdp.tile_cache[98304 + 2 * 64 + 63], 1);
}

struct CramCase {
  int game_gear;
  int wrap;
};
class SmsVdpCram : public SmsVdpTest, public ::testing::WithParamInterface<CramCase> {};

TEST_P(SmsVdpCram, AddressWrapsAndColoursMarkedDirty) {
  const CramCase c = GetParam();
  ASSERT_EQ(sms_vdp_start(c.game_gear), 0);
  sms_vdp_update_palette();  // with no palette set up the colours are only marked clean
  cram_write(c.wrap - 1, {0x3f, 0x2a});
  EXPECT_EQ(sms_vdp.cram[c.wrap - 1], 0x3f);
  EXPECT_EQ(sms_vdp.cram[0], 0x2a);
  EXPECT_EQ(sms_vdp.cram[c.wrap], 0);
  EXPECT_EQ(sms_vdp.color_dirty[c.game_gear ? 31 : c.wrap - 1], 1);
  EXPECT_EQ(sms_vdp.color_dirty[0], 1);
  control(c.wrap - 1, 0xc0);
  EXPECT_EQ(sms_vdp_data_port_r(0), 0x3f);
  EXPECT_EQ(sms_vdp_data_port_r(0), 0x2a);
}
INSTANTIATE_TEST_SUITE_P(Systems, SmsVdpCram,
                         ::testing::Values(CramCase{0, 32}, CramCase{1, 64}),
                         [](const auto& info) { return info.param.game_gear ? "GameGear" : "MasterSystem"; });

TEST_F(SmsVdpTest, PaletteColoursOfBothSystems) {
  MachineSetup setup;
  setup.color_count = 32;
  setup.color_table_size = 32;
  setup.video_flags = VIDEO_MODIFIES_PALETTE;
  Machine->setup = &setup;
  Machine->color_depth = 16;  // direct: the stored RGB is what palette_get_color gives
  ASSERT_EQ(palette_setup(), 0);
  palette_fit_pens();
  uint8_t r, g, b;
  // Master System: 00BBGGRR.
  cram_write(3, {0x39});  // blue 3, green 2, red 1
  sms_vdp_update_palette();
  palette_get_color(3, &r, &g, &b);
  EXPECT_EQ(r, 0x40);
  EXPECT_EQ(g, 0x80);
  EXPECT_EQ(b, 0xc0);
  // Game Gear: colour j is GGGGRRRR, ----BBBB at 2j, 2j + 1.
  ASSERT_EQ(sms_vdp_start(1), 0);
  cram_write(2 * 17, {0x5a, 0x03});
  sms_vdp_update_palette();
  palette_get_color(17, &r, &g, &b);
  EXPECT_EQ(r, 0xa0);
  EXPECT_EQ(g, 0x50);
  EXPECT_EQ(b, 0x30);
}

TEST_F(SmsVdpTest, BackgroundScrollPaletteAndMirroring) {
  reg(1, 0x40);  // display on
  reg(2, 0x0e);  // name table at 0x3800
  // Tile 1: left half colour 1, right half colour 2; tile 2 solid colour 3.
  std::vector<uint8_t> t1;
  for (int r = 0; r < 8; ++r) t1.insert(t1.end(), {0xf0, 0x0f, 0x00, 0x00});
  vram_write(32, t1);
  solid_tile(2, 3);
  // Row 0: column 0 tile 1, column 1 tile 1 mirrored in x with the sprite
  // palette, column 31 tile 2.
  vram_write(0x3800, {0x01, 0x00, 0x01, 0x0a});
  vram_write(0x3800 + 62, {0x02, 0x00});
  draw(0);
  EXPECT_EQ(pixel(0, 0), 1);
  EXPECT_EQ(pixel(7, 0), 2);
  EXPECT_EQ(pixel(8, 0), 16 + 2);  // mirrored: right half first
  EXPECT_EQ(pixel(15, 0), 16 + 1);
  EXPECT_EQ(pixel(248, 0), 3);
  // Horizontal scroll 4 moves everything right and wraps column 31 to x 0.
  reg(8, 4);
  draw(0);
  EXPECT_EQ(pixel(4, 0), 1);
  EXPECT_EQ(pixel(0, 0), 3);
  // Vertical scroll 8: line 0 shows source line 8 (an empty row); 216 brings
  // source line 0 to line 8 (wrapping at 224).
  reg(9, 8);
  draw(0);
  EXPECT_EQ(pixel(4, 0), 0);
  reg(9, 216);
  draw(8);  // source row 0
  EXPECT_EQ(pixel(4, 8), 1);
  // Display off: the backdrop, register 7 masked to the sprite palette.
  reg(7, 0x25);
  reg(1, 0x00);
  draw(0);
  EXPECT_EQ(pixel(0, 0), 16 + 5);
  EXPECT_EQ(pixel(255, 0), 16 + 5);
}

TEST_F(SmsVdpTest, NoHorizontalScrollOnTopLinesAndLeftColumnBlank) {
  reg(1, 0x40);
  reg(2, 0x0e);
  solid_tile(1, 9);
  for (int row = 0; row < 3; ++row) vram_write(0x3800 + row * 64, {0x01, 0x00});
  reg(8, 16);
  reg(0, 0x40);
  draw(15);
  EXPECT_EQ(pixel(0, 15), 9);
  EXPECT_EQ(pixel(16, 15), 0);
  draw(16);
  EXPECT_EQ(pixel(0, 16), 0);
  EXPECT_EQ(pixel(16, 16), 9);
  reg(7, 2);
  reg(0, 0x60);
  draw(15);
  EXPECT_EQ(pixel(0, 15), 16 + 2);
  EXPECT_EQ(pixel(7, 15), 16 + 2);
  EXPECT_EQ(pixel(8, 15), 0);
}

// Sprite table at 0x3f00; sprite tiles 0-255.
class SmsVdpSprites : public SmsVdpTest {
 protected:
  void SetUp() override {
    SmsVdpTest::SetUp();
    reg(1, 0x40);
    reg(2, 0x0e);
    reg(5, 0x7f);
    solid_tile(4, 5);
    solid_tile(5, 6);
    solid_tile(6, 7);
  }
  static void sprite(int n, int y, int x, int tile) {
    vram_write(0x3f00 + n, {uint8_t(y)});
    vram_write(0x3f80 + 2 * n, {uint8_t(x), uint8_t(tile)});
  }
};

TEST_F(SmsVdpSprites, TopRowWrapAndTallSprites) {
  reg(1, 0x42);  // 8 x 16
  sprite(0, 0xf0, 10, 5);  // tile 5 becomes 4 (bit 0 cleared); top line -15
  sprite(1, 0xef, 40, 4);  // top 240: never shown
  sprite(2, 0xd0, 0, 0);
  draw(0);
  EXPECT_EQ(pixel(10, 0), 16 + 6);  // row 15: the second tile's last row
  EXPECT_EQ(pixel(40, 0), 0);
  draw(1);
  EXPECT_EQ(pixel(10, 1), 0);
  reg(1, 0x40);
  sprite(0, 0x10, 10, 5);  // 8 x 8 keeps tile 5, lines 17-24
  draw(17);
  EXPECT_EQ(pixel(10, 17), 16 + 6);
  draw(25);
  EXPECT_EQ(pixel(10, 25), 0);
}

TEST_F(SmsVdpSprites, EndMarkerOrderShiftAndTileBank) {
  // Without 0xD0 all 64 sprites are drawn; sprite 0 ends on top.
  for (int n = 0; n < 64; ++n) sprite(n, 0x1f, n * 4, 6);
  sprite(0, 0x1f, 4, 4);
  draw(32);
  EXPECT_EQ(pixel(4, 32), 16 + 5);    // sprite 0 over sprite 1
  EXPECT_EQ(pixel(252, 32), 16 + 7);  // sprite 63
  // 0xD0 as the first Y byte: no sprite at all.
  vram_write(0x3f00, {0xd0});
  draw(32);
  EXPECT_EQ(pixel(4, 32), 0);
  EXPECT_EQ(pixel(252, 32), 0);
  // Register 0 bit 3 shifts left by 8 (wrapping); register 6 bit 2 picks
  // tiles 256 on.
  vram_write(0x3f00, {0x1f, 0xd0});
  sprite(0, 0x1f, 4, 4);
  reg(0, 0x08);
  draw(32);
  EXPECT_EQ(pixel(252, 32), 16 + 5);
  EXPECT_EQ(pixel(4, 32), 0);
  reg(6, 0x04);
  solid_tile(256 + 4, 1);
  draw(32);
  EXPECT_EQ(pixel(252, 32), 16 + 1);
}

TEST_F(SmsVdpTest, DrawCopiesTheVisibleWindowInPens) {
  // The Game Gear shows 160 x 144 of the 256 x 192 picture, from (48, 24).
  Machine->setup = driver_gamegear.setup;
  Machine->color_depth = 16;
  ASSERT_EQ(palette_setup(), 0);
  palette_fit_pens();
  ASSERT_EQ(sms_vdp_start(1), 0);
  reg(7, 3);  // display off: every line in backdrop colour 19
  cram_write(2 * 19, {0x0f, 0x00});
  sms_vdp_update_palette();
  palette_update_pens();
  for (int y = 0; y < SMS_VISIBLE_LINES; ++y) draw(y);
  PixelBitmap* screen = osd_make_bitmap(256, 224, 16);
  ASSERT_NE(screen, nullptr);
  sms_vh_draw(screen, 1);
  const uint16_t red = Machine->pens[19];
  EXPECT_NE(red, Machine->pens[0]);
  EXPECT_EQ(screen->row16(24)[48], red);
  EXPECT_EQ(screen->row16(167)[207], red);
  EXPECT_EQ(screen->row16(23)[48], 0);
  EXPECT_EQ(screen->row16(24)[47], 0);
  EXPECT_EQ(screen->row16(168)[207], 0);
  EXPECT_EQ(screen->row16(167)[208], 0);
  osd_discard_bitmap(screen);
}

// Lines go straight into the bitmap as pens, at 16 bits too: a tile row
// that wraps at the right edge, the sprite palette and a sprite on top.
TEST_F(SmsVdpTest, LinesAreDrawnAsPens) {
  uint16_t pens[32];
  for (int c = 0; c < 32; ++c) pens[c] = uint16_t(0x1000 + 3 * c);
  Machine->pens = pens;
  Machine->color_depth = 16;
  ASSERT_EQ(sms_vdp_start(0), 0);
  ASSERT_EQ(sms_vdp.bitmap->depth, 16);
  reg(1, 0x40);
  reg(2, 0x0e);
  reg(5, 0x7e);  // sprites at 0x3f00
  reg(8, 4);     // column 31 wraps to x 0-3
  solid_tile(2, 3);
  solid_tile(5, 6);
  vram_write(0x3800, {0x02, 0x08});       // column 0: tile 2, sprite palette
  vram_write(0x3800 + 62, {0x02, 0x00});  // column 31: tile 2
  vram_write(0x3f00, {0xff, 0xd0});       // sprite 0 from line 0, then the end
  vram_write(0x3f80, {100, 5});
  draw(0);
  const uint16_t* row = sms_vdp.bitmap->row16(0);
  EXPECT_EQ(row[0], pens[3]);    // the wrapped end of column 31
  EXPECT_EQ(row[3], pens[3]);
  EXPECT_EQ(row[4], pens[16 + 3]);
  EXPECT_EQ(row[11], pens[16 + 3]);
  EXPECT_EQ(row[12], pens[0]);
  EXPECT_EQ(row[100], pens[16 + 6]);
  EXPECT_EQ(row[107], pens[16 + 6]);
  EXPECT_EQ(row[108], pens[0]);
  Machine->pens = nullptr;  // not the palette's to free
}

// The interrupt routine asks the core whether the frame is shown; on a
// skipped frame it draws nothing, and the interrupts are as on any frame.
TEST_F(SmsVdpTest, SkippedFrameIsNotDrawn) {
  const CoreServices saved = core_services;
  core_services.frame_is_skipped = [] { return 1; };
  reg(7, 3);  // display off: a drawn line would be backdrop colour 19
  std::memset(sms_vdp.bitmap->row8(0), 0x55, 256);
  beam_to(SMS_LINES - 1);
  sms_scanline_interrupt();
  EXPECT_EQ(sms_vdp.line, 0);
  EXPECT_EQ(pixel(0, 0), 0x55);
  core_services.frame_is_skipped = saved.frame_is_skipped;
  beam_to(SMS_LINES - 1);
  sms_scanline_interrupt();
  EXPECT_EQ(pixel(0, 0), 19);
  core_services = saved;
}

// One frame of the interrupt routine; the lines at which it returned 0x38
// after a status read ended the previous request.
std::vector<int> interrupt_lines(bool read_status) {
  std::vector<int> lines;
  for (int i = 0; i < SMS_LINES; ++i) {
    if (sms_scanline_interrupt() == 0x38) {
      lines.push_back(sms_vdp.line);
      if (read_status) sms_vdp_status_r(0);
    }
  }
  return lines;
}

TEST_F(SmsVdpTest, LineInterruptCounter) {
  reg(0, 0x10);
  reg(10, 50);
  beam_to(SMS_LINES - 1);
  // Reloaded on line 0, then one underflow every 51 lines while line <= 192.
  EXPECT_EQ(interrupt_lines(true), (std::vector<int>{50, 101, 152}));
  // Register 10 = 0: every line 0-192.
  reg(10, 0);
  std::vector<int> every = interrupt_lines(true);
  ASSERT_EQ(every.size(), 193u);
  EXPECT_EQ(every.front(), 0);
  EXPECT_EQ(every.back(), 192);
  // A new reload value takes effect at line 0 or the next underflow.
  reg(10, 100);
  beam_to(SMS_LINES - 1);
  EXPECT_EQ(interrupt_lines(true), (std::vector<int>{100}));
  // The counter runs on lines 0-192 only: 192 still fires (on line 192), 193
  // never does.
  reg(10, 192);
  EXPECT_EQ(interrupt_lines(true), (std::vector<int>{192}));
  reg(10, 193);
  EXPECT_EQ(interrupt_lines(true), (std::vector<int>{}));
  // Disabled: the flag is still set, no request.
  reg(0, 0x00);
  reg(10, 10);
  EXPECT_EQ(interrupt_lines(true), (std::vector<int>{}));
  EXPECT_TRUE(sms_vdp.status & SMS_STATUS_LINE);
}

TEST_F(SmsVdpTest, FrameInterruptUntilStatusRead) {
  reg(1, 0x20);
  beam_to(SMS_LINES - 1);
  // Status bit 7 comes at the end of line 192's call; the request runs from
  // line 193 until the status is read, and only one per frame.
  EXPECT_EQ(interrupt_lines(true), (std::vector<int>{193}));
  // Unread, the request stays on lines 193-261.
  EXPECT_EQ(interrupt_lines(false).size(), size_t(SMS_LINES - 193));
  // Read during line 200: no further request in that frame.
  beam_to(SMS_LINES - 1);
  sms_vdp_status_r(0);
  for (int i = 0; i <= 199; ++i) sms_scanline_interrupt();
  EXPECT_EQ(sms_vdp.line, 199);
  EXPECT_EQ(sms_scanline_interrupt(), 0x38);
  EXPECT_EQ(sms_vdp_status_r(0) & SMS_STATUS_FRAME, SMS_STATUS_FRAME);
  for (int i = 201; i < SMS_LINES; ++i) EXPECT_NE(sms_scanline_interrupt(), 0x38) << i;
  EXPECT_EQ(sms_vcounter_r(0), SMS_LINES - 1);
}

}  // namespace
