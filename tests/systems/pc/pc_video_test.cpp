// The colour adapter's modes under the harness: the mode floppy's boot
// sector (pc_modes.asm) sets each mode through GLaBIOS's INT 10h and fills
// the screen; golden frames of each, and the colour-select register's
// foreground colour and palette in the graphics modes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/driver.h"
#include "harness/system_run.h"
#include "input/inptport.h"
#include "pc_bios_present.h"
#include "pc_images.h"
#include "systems/pc/pc_video.h"

namespace {

// A run of the mode floppy in `mode`; `hook` at the end of the last frame.
struct ModeRun {
  explicit ModeRun(int mode, std::function<void()> hook = nullptr) : run("pccga") {
    std::vector<uint8_t> boot(512);
    if (FILE* f = std::fopen(PC_ROM_DIR "/pc_modes.bin", "rb")) {
      ok = std::fread(boot.data(), 1, boot.size(), f) == boot.size();
      std::fclose(f);
    }
    std::vector<uint8_t> disk = pc_test_floppy(boot);
    disk[512] = uint8_t(mode);
    if (FILE* f = std::fopen((run.rom_dir() + "/modes.dsk").c_str(), "wb")) {
      ok = ok && std::fwrite(disk.data(), 1, disk.size(), f) == disk.size();
      std::fclose(f);
    }
    run.rompath(PC_ROM_DIR).image("modes.dsk").sound_device(-1);
    done = run.watch(0x0503, 1);
    if (hook) run.each_frame([hook](int frame) {
        if (frame == FRAMES - 1) hook();
      });
    ok = ok && run.run(FRAMES) && run.watched(done)[0] == 0x5a;
  }
  static constexpr int FRAMES = 760;
  SystemRun run;
  size_t done = 0;
  bool ok = false;
};

TEST(PcCga, EachModeDrawsItsPattern) {
  SKIP_WITHOUT_GLABIOS();
  struct Case {
    int mode;
    int adapter_mode;  // the mode register as the BIOS sets it, AND 0x3B
    uint32_t golden;
  };
  const Case cases[] = {
      {0x01, 0x28, 0x2BAAE09A}, {0x03, 0x29, 0xEFC62277}, {0x04, 0x2a, 0x437A7F01}, {0x06, 0x1a, 0x38E9C6AA},
  };
  for (const Case& c : cases) {
    ModeRun m(c.mode);
    ASSERT_TRUE(m.ok) << m.run.output();
    EXPECT_EQ(pc_video.cga.mode & 0x3b, c.adapter_mode) << c.mode;
    EXPECT_EQ(m.run.frame().crc32(), c.golden) << "mode " << c.mode;
    // "Fill odd scanlines" is on: every odd row repeats the row above it
    // (in the graphics modes; a text cursor may end on an even row).
    if (c.mode < 4) continue;
    bool doubled = true;
    for (int y = 0; y < 400; y += 2)
      for (int x = 0; x < 640; x += 3) doubled &= m.run.frame().at(x, y) == m.run.frame().at(x, y + 1);
    EXPECT_TRUE(doubled) << "mode " << c.mode;
  }
}

TEST(PcCga, WithoutFillTheOddRowsStayBlack) {
  SKIP_WITHOUT_GLABIOS();
  // "Fill odd scanlines" switched off for the last frame: everything is
  // drawn again on the even rows only, in every mode.
  for (int mode : {0x01, 0x03, 0x04, 0x06}) {
    ModeRun m(mode, [] {
      for (InputPort* p = Machine->ports; p->type != IPT_ROWS_END; ++p)
        if ((p->type & IPT_TYPE_MASK) == IPT_DIP_NAME && std::strcmp(p->name, "Fill odd scanlines") == 0)
          p->default_value = uint16_t(p->default_value & ~p->mask);
    });
    ASSERT_TRUE(m.ok) << m.run.output();
    bool odd_black = true, even_lit = false;
    for (int y = 0; y < 400; y += 2)
      for (int x = 0; x < 640; ++x) {
        odd_black &= m.run.frame().at(x, y + 1) == 0;
        even_lit |= m.run.frame().at(x, y) != 0;
      }
    EXPECT_TRUE(odd_black) << "mode " << mode;
    EXPECT_TRUE(even_lit) << "mode " << mode;
  }
}

TEST(PcCga, ColourSelectSetsTheForegroundAndThePalette) {
  SKIP_WITHOUT_GLABIOS();
  ModeRun hi(0x06, [] { pc_cga_port_w(9, 0x1f); });
  ASSERT_TRUE(hi.ok);
  EXPECT_EQ(pc_video.cga.palette_code, 1);
  // Byte 7 at offset 1: pixels 5-7 of the second byte are lit.
  EXPECT_EQ(hi.run.frame().at(8 + 5, 0), 0xfefefeu);
  EXPECT_EQ(hi.run.frame().at(0, 0), 0x000000u);
  ModeRun lo(0x04);
  ASSERT_TRUE(lo.ok);
  // Byte 7 = pixels 0, 0, 1, 3 in palette 1 of the BIOS: black, black, cyan, white.
  EXPECT_EQ(lo.run.frame().at(8 + 4, 0), 0x00ffffu);
  EXPECT_EQ(lo.run.frame().at(8 + 6, 0), 0xffffffu);
}

}  // namespace
