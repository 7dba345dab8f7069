// Screen blitters against a reference scaler, the changed-cells runs, the
// missing slots, page flipping and triple buffering.
#include <cstring>
#include <random>

#include "platform/display_fixture.h"

namespace {

// Fills video memory before a blit, so a pixel nobody wrote reads 0xEE at 8 bits and 0xEEEE at 16.
constexpr uint8_t SENTINEL = 0xEE;

// Sets the display state by hand, lets one blitter draw into the modelled video memory and
// compares each pixel with expected(), a slow scaler that works backwards from screen position to
// source pixel.
class BlitTest : public DisplayTest {
 protected:
  // A VESA screen and a random picture with margins to skip.
  void vesa_picture(int depth, int xm, int ym, int scanlines) {
    DisplayHardware& hw = display_hardware();
    hw.set_color_depth(depth);
    ASSERT_EQ(hw.set_gfx_mode(VESA3, 1024, 768, 0, 0), 0);
    // Filled after the mode set and before the blit, so whatever differs from the sentinel
    // afterwards was drawn by the blitter.
    std::fill(hw.vesa.memory.begin(), hw.vesa.memory.end(), SENTINEL);
    display.depth = depth == 8 ? 8 : 16;
    display.use_vesa = 1;
    display.gfx_width = 1024;
    display.gfx_height = 768;
    display.xmultiply = xm;
    display.ymultiply = ym;
    // Offsets and skips are all different and not zero, so swapping two of them, or dropping one,
    // moves the picture and shows up as mismatches.
    display.gfx_xoffset = 8;
    display.gfx_yoffset = 5;
    display.skipcolumns = 3;
    display.skiplines = 2;
    display.gfx_display_columns = 72;
    display.gfx_display_lines = 40;
    platform_options.scanlines = scanlines;
    picture(80, 48);
  }
  void picture(int w, int h) {
    osd_discard_bitmap(display.screen);
    display.screen = osd_make_bitmap(w, h, display.depth);
    // The fixed seed gives the same picture on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (display.depth == 8)
          display.screen->row8(y)[x] = uint8_t(rng() % 250);  // never the sentinel
        else
          display.screen->row16(y)[x] = uint16_t(rng() % 0xEE00);
      }
  }
  // The reference: each shown pixel W x H times; with scanlines only the
  // first of the H lines; everything else untouched.
  uint32_t expected(int X, int Y, bool scanlines, int cells_x = -1, int cells_y = -1) {
    // Example at 2 x 2 with the offsets and skips of vesa_picture(): screen (12, 8) gives dx 4 and
    // dy 3, so source cell position (2, 1), read from row 2 + 1 and column 3 + 2. With scanlines,
    // dy % 2 is 1 and the pixel stays untouched.
    const int xm = display.xmultiply, ym = display.ymultiply;
    const int dx = X - display.gfx_xoffset, dy = Y - display.gfx_yoffset;
    const uint32_t untouched = display.depth == 8 ? SENTINEL : 0xEEEE;
    // The negative cases must leave before the divisions below: -1 / 2 is 0 in C++, which would
    // map the margin onto the first column or line.
    if (dx < 0 || dy < 0 || dx >= xm * display.gfx_display_columns || dy >= ym * display.gfx_display_lines)
      return untouched;
    if (scanlines && dy % ym) return untouched;
    const int sx = dx / xm, sy = dy / ym;
    // With a cell given, only that 16 x 16 block of source pixels may have been drawn. Cells count
    // from the first displayed pixel, not from the bitmap's corner; -1 turns the filter off.
    if (cells_x >= 0 && (sx / 16 != cells_x || sy / 16 != cells_y)) return untouched;
    if (display.depth == 8) return display.screen->row8(display.skiplines + sy)[display.skipcolumns + sx];
    return display.screen->row16(display.skiplines + sy)[display.skipcolumns + sx];
  }
  uint32_t shown(int X, int Y) {
    VesaScreen& v = display_hardware().vesa;
    // The pitch is in bytes, so at 16 bits the column is doubled while the row offset stays the
    // same.
    const uint8_t* row = v.memory.data() + Y * v.pitch;
    if (display.depth == 8) return row[X];
    uint16_t p;
    std::memcpy(&p, row + 2 * X, 2);
    return p;
  }
  // Number of pixels of the top-left 400x200 that differ from the reference.
  int mismatches(bool scanlines, int cells_x = -1, int cells_y = -1) {
    // The window takes in the margins around the picture, so a blitter that writes outside its
    // area is counted too.
    int bad = 0;
    for (int Y = 0; Y < 200; ++Y)
      for (int X = 0; X < 400; ++X) bad += shown(X, Y) != expected(X, Y, scanlines, cells_x, cells_y);
    return bad;
  }
  void TearDown() override {
    osd_discard_bitmap(display.screen);
    display.screen = nullptr;
    DisplayTest::TearDown();
  }
};

TEST_F(BlitTest, EveryVesaSlotEqualsTheReferenceScaler) {
  int tried = 0;
  for (int depth : {8, 16}) {
    // The 16-bit table is only asked for heights 1 and 2.
    const int ymax = depth == 8 ? 3 : 2;
    for (int xm = 1; xm <= 4; ++xm)
      for (int ym = 1; ym <= ymax; ++ym)
        for (int sl = 0; sl <= 1; ++sl)
          for (int changed = 0; changed <= 1; ++changed) {
            const Blitter b = depth == 8 ? vesa8_blitters[vesa8_slot(xm, ym, sl, changed)]
                                         : vesa16_blitters[vesa16_slot(xm, ym, sl, changed)];
            if (b == blitscreen_missing) continue;
            SCOPED_TRACE(testing::Message() << depth << "-bit w" << xm << "h" << ym << (sl ? " sl" : "")
                                            << (changed ? " changed" : ""));
            vesa_picture(depth, xm, ym, sl);
            // With every cell marked, the changed-cells variants have to draw the full picture and
            // can share the reference of the plain ones.
            std::memset(display.dirty_current, 1, DIRTY_ROWS * DIRTY_COLUMNS);
            b();
            // The plain W1H1 and W2H1 serve the scanline slots too.
            const bool scanline_form = sl && ym > 1;
            EXPECT_EQ(mismatches(scanline_form), 0);
            ++tried;
          }
  }
  // The count keeps a slot that turns missing from being skipped unnoticed. 8-bit: 4 widths * 3
  // heights * 2 * 2 = 48, less 10, is 38; 16-bit: 32 less 6 is 26; 64 in all.
  EXPECT_EQ(tried, (48 - 4 - 4 - 2) + (32 - 4 - 2));  // without W1H3, W4H1 and W3H1 with scanlines
}

TEST_F(BlitTest, MissingSlotsAreExactlyTheListedOnes) {
  // Looks at the plain slots only; the changed-cells slots are covered by the total in the test
  // above.
  auto missing8 = [](int xm, int ym, int sl) { return vesa8_blitters[vesa8_slot(xm, ym, sl, 0)] == blitscreen_missing; };
  auto missing16 = [](int xm, int ym, int sl) { return vesa16_blitters[vesa16_slot(xm, ym, sl, 0)] == blitscreen_missing; };
  for (int xm = 1; xm <= 4; ++xm)
    for (int ym = 1; ym <= 3; ++ym)
      for (int sl = 0; sl <= 1; ++sl) {
        const bool want8 = (xm == 1 && ym == 3) || (xm == 4 && ym == 1) || (xm == 3 && ym == 1 && sl);
        EXPECT_EQ(missing8(xm, ym, sl), want8) << xm << ym << sl;
        if (ym <= 2) {
          EXPECT_EQ(missing16(xm, ym, sl), (xm == 4 && ym == 1) || (xm == 3 && ym == 1 && sl)) << xm << ym << sl;
        }
      }
}

TEST_F(BlitTest, ChangedCellsOnlyAreCopied) {
  vesa_picture(8, 2, 2, 0);
  // The current grid stays empty, so only the mark in the previous grid can cause drawing.
  std::memset(display.dirty_current, 0, DIRTY_ROWS * DIRTY_COLUMNS);
  std::memset(display.dirty_previous, 0, DIRTY_ROWS * DIRTY_COLUMNS);
  display.dirty_previous[1 * DIRTY_COLUMNS + 2] = 1;  // changed in the frame before: drawn again
  vesa8_blitters[vesa8_slot(2, 2, 0, 1)]();
  // Column 2, row 1 covers source pixels 32 to 47 by 16 to 31, which is screen 72 to 103 by 37 to
  // 68 at this offset and scale. Everything else must still hold the sentinel.
  EXPECT_EQ(mismatches(false, 2, 1), 0);
  EXPECT_NE(shown(8 + 2 * 32, 5 + 2 * 16), SENTINEL);
}

// 268 displayed columns (266 rounded up to a multiple of 4) three times wide
// need 804 pixels of an 800-pixel line: the last pixel is cut to the two
// that fit, and nothing spills into the next line.
TEST_F(BlitTest, AnEnlargedLineIsCutAtTheScreenEdge) {
  vesa_picture(8, 3, 2, 1);
  DisplayHardware& hw = display_hardware();
  // The helper has set 1024 x 768, so the narrower mode, the fill, the geometry and the picture
  // are all set again before the blit.
  ASSERT_EQ(hw.set_gfx_mode(VESA3, 800, 600, 0, 0), 0);
  std::fill(hw.vesa.memory.begin(), hw.vesa.memory.end(), SENTINEL);
  display.gfx_width = 800;
  display.gfx_height = 600;
  display.gfx_xoffset = display.gfx_yoffset = 0;
  display.skipcolumns = display.skiplines = 0;
  display.gfx_display_columns = 268;
  picture(268, 48);
  vesa8_blitters[vesa8_slot(3, 2, 1, 0)]();
  const uint8_t* first = display.screen->row8(0);
  // 797 / 3 is 265, the third copy of that column. Column 266 would take 798 to 800 and loses one
  // copy; column 267 would start at 801 and is not seen at all.
  EXPECT_EQ(shown(797, 0), first[265]);
  EXPECT_EQ(shown(798, 0), first[266]);
  EXPECT_EQ(shown(799, 0), first[266]);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(shown(x, 1), SENTINEL) << x;  // the line between two scanlines
}

TEST_F(BlitTest, MissingBlitterLogsAndSelectionStepsDown) {
  vesa_picture(8, 1, 3, 0);
  blitscreen_missing();
  EXPECT_EQ(log(), "msdos/video: undefined update_screen() function for 1 x 3!\n");
  // Cell 99, 99 lies outside the picture, so the reference expects the sentinel everywhere.
  EXPECT_EQ(mismatches(false, 99, 99), 0);  // nothing drawn

  display_select_blitter();
  EXPECT_EQ(display.xmultiply, 1);
  EXPECT_EQ(display.ymultiply, 2);
  EXPECT_EQ(display.gfx_yoffset, 5 + 20);  // centred again: 40 lines fewer
  EXPECT_EQ(display.update_screen, vesa8_blitters[vesa8_slot(1, 2, 0, 0)]);

  // Here the width gives way instead: 4 x 1 has no blitter, 3 x 1 without scanlines has one.
  vesa_picture(16, 4, 1, 0);
  display_select_blitter();
  EXPECT_EQ(display.xmultiply, 3);
  EXPECT_EQ(display.update_screen, vesa16_blitters[vesa16_slot(3, 1, 0, 0)]);
}

TEST_F(BlitTest, VesaTripleBufferingCyclesThePages) {
  vesa_picture(8, 1, 1, 0);
  DisplayHardware& hw = display_hardware();
  // A virtual line of 3072 pixels holds three 1024-pixel pages side by side.
  ASSERT_EQ(hw.set_gfx_mode(VESA3, 1024, 768, 3072, 0), 0);
  platform_options.triplebuffer = 1;
  display.page_width = 1024;
  display.page_x = 0;
  // The pages start at 0, 1024 and 2048; the fourth frame proves the wrap back to 0.
  for (int frame = 0; frame < 4; ++frame) {
    const int page_x = display.page_x;
    display.screen->row8(2)[3] = uint8_t(frame + 1);
    vesa8_blitters[vesa8_slot(1, 1, 0, 0)]();
    EXPECT_EQ(hw.vesa.display_x, page_x);
    EXPECT_EQ(hw.vesa.memory[5 * hw.vesa.pitch + 8 + page_x], frame + 1);
    EXPECT_EQ(display.page_x, (page_x + 1024) % 3072);
  }
}

// Replaces the VESA setup with a 320 x 40 VGA screen whose pixels are spread over four planes,
// four neighbours sharing one address.
class UnchainedTest : public BlitTest {
 protected:
  void SetUp() override {
    BlitTest::SetUp();
    DisplayHardware& hw = display_hardware();
    ASSERT_EQ(hw.set_vga_mode13(), 0);
    hw.vga_width = 320;
    hw.vga_height = 40;
    display.use_vesa = 0;
    display.unchained = 1;
    display.depth = 8;
    display.gfx_width = 320;
    display.gfx_height = 40;
    // 300 columns make 75 groups of four, an odd number, so a copy that works in pairs of groups
    // would miss the last one.
    display.gfx_display_columns = 300;
    display.gfx_display_lines = 40;
    display.skipcolumns = 0;
    display.skiplines = 0;
    picture(300, 40);
    // Comes last because the choice depends on the fields set above; a test that changes one of
    // them has to select again.
    display_select_blitter();
  }
  // What the VGA shows now, from its start address.
  std::vector<uint8_t> scan(uint32_t start) {
    std::vector<uint8_t> out(320 * 40);
    display_hardware().vga.scan_out(320, 40, start, out.data(), 320);
    return out;
  }
  bool shows_picture(const std::vector<uint8_t>& s) {
    // The 20 columns right of the picture must read 0, so a line written too long fails as well.
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 320; ++x)
        if (s[y * 320 + x] != (x < 300 ? display.screen->row8(y)[x] : 0)) return false;
    return true;
  }
};

TEST_F(UnchainedTest, EveryGroupOfAPlaneLineIsWrittenAndPagesFlip) {
  VgaModel& vga = display_hardware().vga;
  // Recording starts after the mode set and the selection, so their port writes do not enter the
  // count.
  vga.record = true;
  ASSERT_EQ(display.update_screen, blitscreen_dirty0_unchained_vga);
  display.update_screen();
  EXPECT_EQ(vga.start_address(), 32768);  // drawn into page 1, then shown
  EXPECT_TRUE(shows_picture(scan(vga.start_address())));
  // The map mask changes four times a frame, not per pixel.
  int mask_writes = 0;
  // Counts the selections of sequencer register 2. The last record is left out because a selection
  // needs a data write after it.
  for (size_t i = 0; i + 1 < vga.writes.size(); ++i)
    mask_writes += vga.writes[i] == VgaModel::PortWrite{VGA_SEQ, 0x02};
  EXPECT_EQ(mask_writes, 4);

  display.screen->row8(7)[299] = 200;  // the last pixel of the 75th group
  display.update_screen();
  EXPECT_EQ(vga.start_address(), 0);
  EXPECT_TRUE(shows_picture(scan(0)));
  // Column 299 is 74 * 4 + 3: plane 3, byte 74 of a line that takes 80 bytes in each plane.
  EXPECT_EQ(vga.plane_byte(3, 7 * 80 + 74), 200);
}

TEST_F(UnchainedTest, ThreePagesAllReceiveEachFramesChanges) {
  platform_options.triplebuffer = 1;
  display.use_dirty = 1;
  // SetUp() chose the blitter without changed cells; both settings above only take effect through
  // a new selection.
  display_select_blitter();
  ASSERT_EQ(display.update_screen, blitscreen_dirty1_unchained_vga);
  // 12800 pixels over four planes are 3200 addresses, the step between pages used in the scans
  // below.
  ASSERT_EQ(unchained_pages.page_size, 320 * 40 / 4);
  std::memset(display.dirty_current, 1, DIRTY_ROWS * DIRTY_COLUMNS);
  display.update_screen();
  display_swap_dirty_grids();
  display_swap_dirty_grids();  // neither grid marked
  for (int page = 0; page < 3; ++page) EXPECT_TRUE(shows_picture(scan(page * 3200))) << page;

  // One changed cell: the next frame puts it into every page.
  for (int frame = 0; frame < 3; ++frame) {
    display.screen->row8(20)[33] = uint8_t(100 + frame);
    // Pixel (33, 20) lies in cell column 33 / 16 = 2 and row 20 / 16 = 1.
    display.dirty_current[1 * DIRTY_COLUMNS + 2] = 1;
    display.update_screen();
    display_swap_dirty_grids();
    display_swap_dirty_grids();
    // The value differs in each frame, so a page that was passed over would still show the old
    // one.
    for (int page = 0; page < 3; ++page) EXPECT_EQ(scan(page * 3200)[20 * 320 + 33], 100 + frame) << frame << page;
  }
}

TEST_F(UnchainedTest, ChainedModeCopiesLinearly) {
  display.unchained = 0;
  display.gfx_display_columns = 300;
  display_select_blitter();
  ASSERT_EQ(display.update_screen, blitscreen_dirty0_vga);
  display.update_screen();
  EXPECT_TRUE(shows_picture(scan(0)));
}

}  // namespace
