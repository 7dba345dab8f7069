// The ATI Mach64 15.75 kHz driver on a presented card: detection through the
// BIOS and the scratch register, the clock details, the 640x480 mode's PLL,
// CRTC and DSP writes, the DSP restore, and the modes it refuses.
#include "platform/display_fixture.h"

namespace {

class Mach64Test : public DisplayTest {
 protected:
  Mach64Model& card = display_hardware().mach64;
  static constexpr uint32_t BIOS_DSP_CONFIG = 0x00a30abc, BIOS_DSP_ON_OFF = 0x01230456;

  void SetUp() override {
    DisplayTest::SetUp();
    card.present = true;
    card.io_base = 0x7c00;
    card.block_decoding = true;
    card.reg[MACH64_CONFIG_CHIP_ID] = 0x3a004754;  // "GT", revision 0x3a
    card.reg[MACH64_MEM_CNTL] = 1;                  // memory size code 1
    card.reg[MACH64_CONFIG_STAT0] = 3;              // memory type 3
    card.reg[MACH64_DSP_CONFIG] = BIOS_DSP_CONFIG;
    card.reg[MACH64_DSP_ON_OFF] = BIOS_DSP_ON_OFF;
    card.pll[MACH64_PLL_VCLK_POST_DIV] = 0x15;      // clocks 0-2 keep their codes
    platform_options.monitor = 3;
  }
  // The VESA mode the display would have opened, then the ATI driver.
  const Svga15kDriver* vesa_then_ati(int width, int height, int depth = 16) {
    DisplayHardware& hw = display_hardware();
    hw.set_color_depth(depth);
    EXPECT_EQ(hw.set_gfx_mode(VESA2L, width, height, 0, 0), 0) << hw.error;
    const Svga15kDriver* d = svga15k_choose_driver();
    EXPECT_STREQ(d->name, "ATI");
    return d;
  }
  bool logged(const std::string& line) { return log().find(line) != std::string::npos; }
};

TEST_F(Mach64Test, ArcadeModeProgramsClockCrtcAndDspAndRestoresTheDsp) {
  card.record = true;
  ASSERT_NE(osd_open_display(256, 192, 16, 0), nullptr) << log();
  for (const char* line :
       {"15.75KHz: Clock type Internal (4)\n", "15.75KHz: Reference frequency 1432\n",
        "15.75KHz: Reference divider 67\n", "15.75KHz: Memory clock 6000\n", "15.75KHz: Chip type GT, revision 58\n",
        "Using ATI 15.75KHz SVGA driver\n", "15.75KHz: 640x480 mode Attempting to use 14MHz Clock\n",
        "15.75KHz: Q:32\n", "15.75KHz: MACH64 N val:197\n", "15.75KHz: MACH64 Post Div val:2\n",
        "15.75KHz: MACH64 external div:1\n", "15.75KHz: tgt MHz:14, act MHz:14, tgt HzTot:111, act HzTot:111\n",
        "15.75KHz: Offset:160 ,Interlace:0 ,Dis. Double:1\n", "15.75KHz: H total 111, H display 80, H sync offset 83\n",
        "15.75KHz: V total 265, V display 240, V sync offset 243\n", "15.75KHz: Programming the DSP\n"})
    EXPECT_TRUE(logged(line)) << line << log();
  EXPECT_FALSE(logged("Not Mach64"));
  EXPECT_EQ(card.reg[MACH64_SCRATCH_REG0], 0u);  // the scratch register is given back

  // Clock 3: N 197, post divider code 2 (bits 6-7), external divider (bit 7).
  EXPECT_EQ(card.pll[MACH64_PLL_VCLK0_FB_DIV + 3], 197);
  EXPECT_EQ(card.pll[MACH64_PLL_VCLK_POST_DIV], 0x95);
  EXPECT_EQ(card.pll[MACH64_PLL_EXT_CNTL], 0x80);
  EXPECT_EQ(card.reg[MACH64_CLOCK_CNTL] & 3, 3u);
  // 111 x 8 pixels a line, 240 of 265 lines a field; the software-doubled
  // picture shows every other line: twice the pitch, no interlace, no double scan.
  EXPECT_EQ(card.reg[MACH64_CRTC_H_TOTAL_DISP], 110u | 79u << 16);
  EXPECT_EQ(card.reg[MACH64_CRTC_V_TOTAL_DISP], 264u | 239u << 16);
  EXPECT_EQ(card.reg[MACH64_CRTC_V_SYNC_STRT_WID], 243u | 3u << 16);
  EXPECT_EQ(card.reg[MACH64_CRTC_OFF_PITCH] >> 22, 160u);
  EXPECT_EQ(card.reg[MACH64_CRTC_GEN_CNTL] & 3, 0u);
  EXPECT_EQ(card.reg[MACH64_CRTC_GEN_CNTL] >> 8 & 7, 4u);  // still 16 bits a pixel
  // 15/16 bits at memory clock 6000: 3679 clocks, latency 8, precision 5; on 106, off 206.
  EXPECT_EQ(card.reg[MACH64_DSP_CONFIG], 3679u | 8u << 16 | 5u << 20);
  EXPECT_EQ(card.reg[MACH64_DSP_ON_OFF], 206u | 106u << 16);
  EXPECT_EQ(display_hardware().vesa.virtual_width, 640);

  card.writes.clear();
  osd_release_display();
  const std::vector<Mach64Model::RegWrite> restore = {{MACH64_DSP_CONFIG, BIOS_DSP_CONFIG},
                                                      {MACH64_DSP_ON_OFF, BIOS_DSP_ON_OFF}};
  EXPECT_EQ(card.writes, restore);
}

TEST_F(Mach64Test, UnsupportedModesAreRefusedWithTheirMessage) {
  struct Case {
    int width, height, depth;
    const char* message;
  } cases[] = {
      {800, 600, 16, "15.75KHz: Unsupported SVGA 15.75KHz mode (100 chars)\n"},
      {640, 400, 16, "15.75KHz: Unsupported SVGA 15.75KHz height (400)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Svga15kDriver* d = vesa_then_ati(c.width, c.height, c.depth);
    card.record = true;
    card.writes.clear();
    EXPECT_EQ(d->set_mode(0, c.width, c.height), 0);
    EXPECT_TRUE(logged(c.message)) << log();
    EXPECT_TRUE(card.writes.empty());  // nothing programmed
    d->reset();
    EXPECT_TRUE(card.writes.empty());  // nor restored
  }
  const Svga15kDriver* d = vesa_then_ati(640, 480);
  display_hardware().vesa.depth = 24;
  EXPECT_EQ(d->set_mode(1, 640, 480), 0);
  EXPECT_TRUE(logged("15.75KHz: Unsupported colour depth for ATI driver (24)\n"));
}

TEST_F(Mach64Test, SparseDecodingInterlacesWithoutTouchingTheDsp) {
  card.block_decoding = false;
  card.io_base = 0;  // the standard sparse base, 2ECh
  const Svga15kDriver* d = vesa_then_ati(640, 480, 8);
  display.ymultiply = 1;
  card.record = true;
  ASSERT_EQ(d->set_mode(1, 640, 480), 1) << log();
  EXPECT_TRUE(logged("15.75KHz: Decided NOT to program the DSP\n"));
  EXPECT_TRUE(logged("15.75KHz: Offset:80 ,Interlace:1 ,Dis. Double:1\n")) << log();
  EXPECT_EQ(d->interlaced, 1);
  EXPECT_EQ(card.reg[MACH64_CRTC_GEN_CNTL] & 3, 2u);  // interlace on, double scan off
  EXPECT_EQ(card.reg[MACH64_DSP_CONFIG], BIOS_DSP_CONFIG);
  for (const Mach64Model::RegWrite& w : card.writes) EXPECT_NE(w.reg, MACH64_DSP_CONFIG);
  // The writes reached the sparse ports: CRTC_H_TOTAL_DISP at 2ECh.
  EXPECT_EQ(card.in(0x2ec), 110u | 79u << 16);
  card.writes.clear();
  d->reset();
  EXPECT_TRUE(card.writes.empty());
}

TEST_F(Mach64Test, DetectionNeedsTheScratchRegisterAndAnInternalClock) {
  card.bios_clock.type = 2;
  EXPECT_STREQ(svga15k_choose_driver()->name, "Generic");
  EXPECT_TRUE(logged("15.75KHz: Clock type STG1703 (2)\n"));
  EXPECT_TRUE(logged("15.75KHz: Clock type not supported, only internal clocks implemented\n"));
  card.present = false;
  EXPECT_STREQ(svga15k_choose_driver()->name, "Generic");
  EXPECT_TRUE(logged("15.75KHz: Not Mach64 Chipset\n"));
}

}  // namespace
