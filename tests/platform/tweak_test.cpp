// Tweaked VGA and 15.75 kHz modes: register programming order, centring, the
// scanline conversion, the mode rules, and the Mach64 clock arithmetic.
#include "platform/display_fixture.h"

namespace {

using TweakTest = DisplayTest;

// Copies the row into a set of its own, so centring a set in one check leaves the shared table as
// it was for the next.
VgaRegisterSet set_of(const TweakedModeRow& row) { return VgaRegisterSet(row.regs, row.regs + row.count); }
// Walks the table up to its terminating row of width 0. A size that is absent throws, so no test
// goes on with the terminator's registers.
const TweakedModeRow& tweaked(int w, int h, int vertical = 0) {
  for (const TweakedModeRow* r = tweaked_modes; r->width; ++r)
    if (r->width == w && r->height == h && r->vertical == vertical) return *r;
  throw std::runtime_error("no such row");
}

TEST_F(TweakTest, RegisterSetIsWrittenInItsOrderAfterUnlocking) {
  VgaModel& vga = display_hardware().vga;
  // Bit 7 of CRTC register 11h write-protects registers 00h-07h. It has to be cleared first (8Eh
  // becomes 0Eh), or the write of register 00h below would be ignored by a real card.
  vga.crtc[0x11] = 0x8e;  // locked, as the BIOS leaves it
  vga.record = true;
  VgaRegisterSet set = {{VGA_MISC_WRITE, 0, 0xE3}, {VGA_CRTC, 0x00, 0x5F}, {VGA_CRTC, 0x11, 0xAC},
                        {VGA_SEQ, 0x04, 0x06},     {VGA_ATTR, 0x10, 0x41}};
  vga_write_register_set(set);
  // The whole port traffic is compared, so a reordered, missing or extra write fails. Index bit
  // 20h in the attribute write keeps the palette connected to the display; without it the screen
  // goes blank.
  const std::vector<VgaModel::PortWrite> want = {
      {0x3d4, 0x11}, {0x3d5, 0x0e},                 // write protection off
      {0x3c2, 0xE3},                                // misc: the value alone
      {0x3d4, 0x00}, {0x3d5, 0x5F}, {0x3d4, 0x11}, {0x3d5, 0xAC},
      {0x3c4, 0x04}, {0x3c5, 0x06},
      {0x3c0, 0x30}, {0x3c0, 0x41},                 // attribute: index | 20h, then the value
  };
  EXPECT_EQ(vga.writes, want);
  EXPECT_EQ(vga.status_reads, 1);  // the flip-flop reset before the attribute write
  EXPECT_EQ(vga.crtc[0x00], 0x5F);
  EXPECT_EQ(vga.attr[0x10], 0x41);
  EXPECT_EQ(vga.misc, 0xE3);
}

TEST_F(TweakTest, CentringMovesTheRetraceAndRebuildsTheBlanking) {
  VgaRegisterSet s = set_of(tweaked(320, 240));
  // A shift of zero still recomputes the retrace and blanking registers, which gives the baseline
  // for the moved sets further down.
  tweak_center(s, 0, 0);
  EXPECT_EQ(vga_set_value(s, VGA_CRTC, 0x02), 0x50);  // blank start: display end + 1
  // The low five bits hold the blank end, 5Fh & 1Fh = 1Fh, and bit 7 stays set, giving 9Fh. Bit 5
  // of the blank end does not fit here and lives in bit 7 of register 05h.
  EXPECT_EQ(vga_set_value(s, VGA_CRTC, 0x03), 0x9F);
  EXPECT_EQ(vga_set_value(s, VGA_CRTC, 0x04), 0x54);
  EXPECT_EQ(vga_set_value(s, VGA_CRTC, 0x05), 0x1E);  // blank end 5Fh (bit 5 clear), retrace end 5Eh
  // Only the low four bits of the retrace end are stored: 491 & 15 = 0Bh. The upper half of the
  // register holds control bits, bit 7 being the write protection.
  EXPECT_EQ(vga_set_value(s, VGA_CRTC, 0x11), 0xAB);  // retrace end 491
  EXPECT_EQ(vga_set_value(s, VGA_CRTC, 0x15), 0xE1);  // blank start 481
  EXPECT_EQ(vga_set_value(s, VGA_CRTC, 0x16), 0xED);
  // The overflow register collects the high bits of the vertical values. Blank start 481 is 1E1h,
  // so E1h goes to register 15h and its bit 8 to bit 3 here.
  EXPECT_EQ(vga_set_value(s, VGA_CRTC, 0x07), 0x3E);

  // Moving right and down; a retrace start before the display end is not allowed.
  VgaRegisterSet moved = set_of(tweaked(320, 240));
  // Horizontal values count character clocks, so 3 to the right takes the retrace start from 54h
  // to 57h.
  tweak_center(moved, 3, 4);
  EXPECT_EQ(vga_set_value(moved, VGA_CRTC, 0x04), 0x57);
  EXPECT_EQ(vga_set_value(moved, VGA_CRTC, 0x10), 0xED);
  VgaRegisterSet early = set_of(tweaked(320, 240));
  // 54h - 20 would be 40h, inside the picture that ends at 4Fh, so the start is held at 50h. The
  // vertical start is held at 480 = 1E0h in the same way.
  tweak_center(early, -20, -40);
  EXPECT_EQ(vga_set_value(early, VGA_CRTC, 0x04), 0x50);
  EXPECT_EQ(vga_set_value(early, VGA_CRTC, 0x10), 0xE0);  // 480 = display end + 1
  // A wide total doubles the shift: 384x224 (total 6Ch) does not, 640x480 arcade (C1h) does.
  VgaRegisterSet wide = {{VGA_MISC_WRITE, 0, 0xE3}, {VGA_CRTC, 0x00, 0xC1}, {VGA_CRTC, 0x01, 0x9F},
                         {VGA_CRTC, 0x04, 0xA0}};
  // The shift of 2 counts as 4 here: A0h + 4 = A4h. The retrace is also 20 clocks long, against 10
  // for 320x240 (54h to 5Eh).
  tweak_center(wide, 2, 0);
  EXPECT_EQ(vga_set_value(wide, VGA_CRTC, 0x04), 0xA4);
  EXPECT_EQ(vga_set_value(wide, VGA_CRTC, 0x05) & 0x1f, (0xA4 + 20) & 0x1f);
}

TEST_F(TweakTest, Tweaked320x240WithScanlinesHalvesTheVerticalTiming) {
  platform_options.tweak = 1;
  platform_options.scanlines = 1;
  machine(320, 240);
  ASSERT_NE(osd_open_display(320, 240, 8, 0), nullptr) << log();
  EXPECT_EQ(display.gfx_width, 320);
  EXPECT_EQ(display.unchained, 1);
  EXPECT_EQ(display.update_screen, blitscreen_dirty0_unchained_vga);
  const VgaModel& vga = display_hardware().vga;
  EXPECT_EQ(vga.crtc[0x09], 0x40);  // maximum scan line 0: no line doubling
  // The register holds the number of the last line: EFh = 239.
  EXPECT_EQ(vga.crtc[0x12], 0xEF);  // 240 lines
  EXPECT_EQ(vga.crtc[0x06], 0x08);  // total 264 ...
  // Bit 0 is bit 8 of the total: 100h + 08h = 264. The high bits of display end, retrace start and
  // blank start are clear, as those values now lie below 256.
  EXPECT_EQ(vga.crtc[0x07], 0x11);  // ... with its bit 8
  EXPECT_EQ(vga.crtc[0x10], 0xEF);  // retrace right after the picture
  // Retrace end 241, two lines after its start at 239: 241 & 15 = 1.
  EXPECT_EQ(vga.crtc[0x11], 0xA1);
  EXPECT_EQ(vga.crtc[0x15], 0xF0);
  EXPECT_EQ(vga.crtc[0x16], 0xF2);
  EXPECT_EQ(vga.seq[0x04], 0x06);  // unchained
  EXPECT_NE(log().find("Generated Tweak Values :-\n{ 0x3c2, 0x00, 0xe3},{ 0x3d4, 0x00, 0x5f},{ 0x3d4, 0x01, 0x4f},\n"),
            std::string::npos);

  // Without line doubling a set is used as it is.
  VgaRegisterSet single(arcade_modes[1].regs, arcade_modes[1].regs + arcade_modes[1].count);
  EXPECT_EQ(tweak_make_scanlines(single, 0), single);
}

TEST_F(TweakTest, OverridesClockAndTripleBuffering) {
  platform_options.tweak = 1;
  // The two overrides replace the horizontal total (register 00h) and the vertical total (register
  // 06h) of the 256x240 row.
  platform_options.tweaked[2][0] = 0x57;  // 256x240_h
  platform_options.tweaked[2][1] = 0x44;  // 256x240_v
  platform_options.vsync = 1;
  platform_options.vgafreq = 2;
  platform_options.triplebuffer = 1;
  platform_options.scanlines = 0;
  machine(256, 240, 0, 0, 60);
  ASSERT_NE(osd_open_display(256, 240, 8, 0), nullptr) << log();
  const VgaRegisterSet& s = tweak_programmed_set();
  EXPECT_EQ(vga_set_value(s, VGA_CRTC, 0x00), 0x57);
  EXPECT_EQ(vga_set_value(s, VGA_CRTC, 0x06), 0x44);
  // Bits 2-3 of the misc register select the clock. E3h has both clear, so clock 2 gives E3h | 08h
  // = EBh.
  EXPECT_EQ(vga_set_value(s, VGA_MISC_WRITE, 0), (0xE3 & ~0x0c) | 2 << 2);
  EXPECT_EQ(vga_set_value(s, VGA_CRTC, 0x14), 0x00);
  EXPECT_EQ(vga_set_value(s, VGA_CRTC, 0x17), 0xE3);
  EXPECT_EQ(vga_set_value(s, VGA_SEQ, 0x04), 0x06);
  EXPECT_EQ(platform_options.vsync, 0);
  // An unchained page takes a quarter of its pixels in each plane: 256 * 240 / 4 = 15360 bytes.
  // Three pages need 46080 and fit the 64 KB of a plane.
  EXPECT_EQ(unchained_pages.page_count, 3);
  EXPECT_NE(log().find("unchained VGA triple buffering page size :15360\n"), std::string::npos);
  osd_release_display();

  display_reset_state();
  platform_options.triplebuffer = 1;
  machine(384, 256);
  // Here a page is 384 * 256 / 4 = 24576 bytes, and three would need 73728, more than a plane's
  // 65536. The display still opens, with the option switched off.
  ASSERT_NE(osd_open_display(384, 256, 8, 0), nullptr);
  EXPECT_EQ(platform_options.triplebuffer, 0);
  EXPECT_NE(log().find("tweaked mode 384x256 is too large to triple buffer\ntriple buffering disabled\n"),
            std::string::npos);
}

TEST_F(TweakTest, FifteenKilohertzModesFollowTheMonitor) {
  platform_options.monitor = 2;  // pal
  platform_options.gfx_width = 288;
  platform_options.gfx_height = 224;
  capture_console();
  // An explicitly requested size that the monitor setting rules out fails the open; no other mode
  // is substituted.
  EXPECT_EQ(osd_open_display(288, 224, 8, 0), nullptr);
  EXPECT_EQ(console(), "\n 288x224 15.75KHz mode only available if -monitor set to 'arcade' or 'ntsc' \n");

  // Chosen automatically: the first NTSC row that holds the picture.
  display_reset_state();
  platform_options.monitor = 1;
  platform_options.gfx_width = platform_options.gfx_height = 0;
  machine(256, 224);
  ASSERT_NE(osd_open_display(256, 224, 8, 0), nullptr) << log();
  EXPECT_EQ(display.gfx_width, 256);
  // The picture has 224 lines, but the row chosen for it has 240.
  EXPECT_EQ(display.gfx_height, 240);
  EXPECT_EQ(platform_options.scanlines, 0);
  EXPECT_NE(log().find("Using special NTSC video mode.\n"), std::string::npos);
  EXPECT_NE(log().find("15.75KHz mode (256x240) vesa:0 half:0 unchained:1\n"), std::string::npos);
  EXPECT_EQ(display_hardware().vga.crtc[0x00], 0x5D);
  osd_release_display();

  display_reset_state();
  platform_options.monitor = 3;
  platform_options.gfx_width = 300;
  platform_options.gfx_height = 200;
  capture_console();
  EXPECT_EQ(osd_open_display(256, 224, 8, 0), nullptr);
  EXPECT_EQ(console(), "\nNo 300x200 15.75KHz mode available.\n");
}

TEST_F(TweakTest, InterlacedArcadeModeThroughTheGenericDriver) {
  platform_options.monitor = 3;
  platform_options.triplebuffer = 1;
  platform_options.waitinterlace = 1;
  platform_options.waitvsync = 1;
  ASSERT_NE(osd_open_display(256, 192, 16, 0), nullptr) << log();
  const std::string text = log();
  EXPECT_NE(text.find("Game needs 16-bit colors. Using VESA\n"), std::string::npos);
  EXPECT_NE(text.find("15.75KHz: Not Mach64 Chipset\n"), std::string::npos);
  EXPECT_NE(text.find("Using Generic 15.75KHz SVGA driver\n"), std::string::npos);
  EXPECT_EQ(display.gfx_width, 640);
  EXPECT_EQ(display_hardware().vesa.virtual_width, 1280);  // twice the width
  EXPECT_EQ(platform_options.triplebuffer, 0);
  EXPECT_EQ(display.xmultiply, 4);
  EXPECT_EQ(display.ymultiply, 2);
  EXPECT_EQ(platform_options.scanlines, 1);  // interlaced: every other line
  EXPECT_EQ(display.update_screen, vesa16_blitters[vesa16_slot(4, 2, 1, 0)]);
  EXPECT_EQ(tweak_programmed_set().size(), 17u);
  EXPECT_EQ(display_hardware().vga.crtc[0x00], 0xC1);
  // Waiting for the interlace: two retraces per shown frame, no other waits.
  EXPECT_EQ(platform_options.waitvsync, 0);
  EXPECT_EQ(display.interlace_wait, 1);
  // With throttling off, the retraces counted below come from the interlace wait and not from
  // pacing the frame.
  present.throttle = 0;
  const int before = clock.retraces();
  osd_present_frame();
  // An interlaced picture is drawn as two fields, so a complete frame spans two retraces.
  EXPECT_EQ(clock.retraces(), before + 2);
}

TEST_F(TweakTest, Mach64PixelClockLadder) {
  // With reference frequency 50 and divider 100, Q equals the target.
  struct Case {
    // Q is target * divider / (2 * reference), here target * 100 / 100. The factor is the largest
    // available one that keeps N = Q * factor within 255: 70 takes 3 (210), since 4 would give
    // 280. Without the external divider the factor is 2 to the power of post; with it, 3, 6 or 12.
    // A Q above 255 is cut to 255 and flagged.
    int target, q, factor, post, ext, n;
    bool too_big;
  } cases[] = {
      {300, 255, 1, 0, 0, 255, true}, {200, 200, 1, 0, 0, 200, false}, {100, 100, 2, 1, 0, 200, false},
      {70, 70, 3, 0, 1, 210, false},  {50, 50, 4, 2, 0, 200, false},   {40, 40, 6, 2, 1, 240, false},
      {30, 30, 8, 3, 0, 240, false},  {20, 20, 12, 3, 1, 240, false},
  };
  for (const Case& c : cases) {
    const Mach64Clock k = mach64_pixel_clock(c.target, 0, 1000, 50, 100);
    EXPECT_EQ(k.q, c.q) << c.target;
    EXPECT_EQ(k.factor, c.factor) << c.target;
    EXPECT_EQ(k.post_div, c.post) << c.target;
    EXPECT_EQ(k.external_div, c.ext) << c.target;
    EXPECT_EQ(k.n, c.n) << c.target;
    EXPECT_EQ(k.q_too_big, c.too_big) << c.target;
  }
  // 14 MHz from a 14.318 MHz reference divided by 33, limited to the card's range.
  const Mach64Clock k = mach64_pixel_clock(1400, 800, 13500, 1432, 33);
  EXPECT_EQ(k.q, 16);
  EXPECT_EQ(k.factor, 12);
  // N is rounded from the unrounded Q: 1400 * 33 / (2 * 1432) = 16.13, times 12 is 193.6, so 194
  // and not 16 * 12 = 192.
  EXPECT_EQ(k.n, 194);
  // Worked back from N: 2 * 1432 * 194 / (33 * 12) = 1403, slightly above the 1400 asked for.
  EXPECT_EQ(k.actual, 1403);
  // The target of 100 is first raised to 800: 800 * 100 / (2 * 1000) = 40.
  EXPECT_EQ(mach64_pixel_clock(100, 800, 13500, 1000, 100).q, 40);  // raised to the minimum

  // With a relocatable base the registers lie 4 bytes apart and the first index is used (3 * 4 =
  // 0Ch). Otherwise the second index selects a port in steps of 1024 from 2ECh.
  EXPECT_EQ(mach64_register_port(0x7c00, true, 3, 9), 0x7c0c);
  EXPECT_EQ(mach64_register_port(0, false, 3, 9), 0x2ec + 9 * 1024);
  EXPECT_STREQ(mach64_clock_names[4], "Internal");
}

TEST_F(TweakTest, Mach64DspSettings) {
  struct Case {
    int depth, mclk, size, type, xclks, latency;
    bool ok;
  } cases[] = {
      {8, 10000, 1, 3, 2239, 8, true}, {8, 9000, 1, 5, 2189, 9, true},  {16, 10000, 2, 3, 3655, 6, true},
      {15, 6000, 4, 4, 3679, 8, true}, {24, 10000, 1, 1, 0, 0, false},
  };
  for (const Case& c : cases) {
    // The 24-bit row is the refused case: ok is false, and the clocks and latency stay 0.
    const Mach64Dsp d = mach64_dsp(c.depth, c.mclk, c.size, c.type);
    EXPECT_EQ(d.ok, c.ok) << c.depth;
    EXPECT_EQ(d.xclks, c.xclks) << c.depth;
    EXPECT_EQ(d.latency, c.latency) << c.depth;
    // These three values are the same for each accepted row, so they are not columns of the table;
    // for the refused depth they are left unchecked.
    if (c.ok) {
      EXPECT_EQ(d.dsp_on, 106);
      EXPECT_EQ(d.dsp_off, 206);
      EXPECT_EQ(d.precision, 5);
    }
  }
}

}  // namespace
