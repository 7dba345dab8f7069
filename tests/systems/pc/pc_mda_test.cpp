// The monochrome adapter inside a running pcmda, once GLaBIOS has given up
// booting: cells written from the frame hook and the frames captured there.
// The blink phases of attribute bit 7, the ninth pixel column of the
// line-drawing characters and the four-bank graphics mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "core/driver.h"
#include "harness/system_run.h"
#include "pc_bios_present.h"
#include "systems/pc/pc.h"
#include "systems/pc/pc_tiles.h"
#include "systems/pc/pc_video.h"
#include "video/tiles.h"

namespace {

constexpr int START = 800;       // GLaBIOS's "Disk Boot Fail" screen is up
constexpr int CELL_W = 9, CELL_H = 14;
constexpr int ROW = 24;          // the bottom row, which the BIOS leaves alone
constexpr uint32_t DARK = 0x000000, GREEN = 0x007f00, BRIGHT = 0x00ff00;

void put_cell(int column, int code, int attribute) {
  const int offset = 2 * (ROW * 80 + column);
  pc_mda_vram_w(offset, code);
  pc_mda_vram_w(offset + 1, attribute);
}

// The colours found in a cell of `f` (columns from..to of its 9).
std::vector<uint32_t> cell_colours(const RunFrame& f, int column, int from = 0, int to = CELL_W - 1) {
  std::vector<uint32_t> seen;
  for (int y = ROW * CELL_H; y < (ROW + 1) * CELL_H; ++y)
    for (int x = column * CELL_W + from; x <= column * CELL_W + to; ++x) {
      const uint32_t c = f.at(x, y);
      if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
    }
  std::sort(seen.begin(), seen.end());
  return seen;
}

// pcmda for `frames`, `hook(frame, picture)` at the end of each from START on.
void run_mda(int frames, std::function<void(int, const RunFrame&)> hook) {
  SystemRun run("pcmda");
  run.rompath(PC_ROM_DIR).sound_device(-1).each_frame([&](int frame) {
    if (frame >= START) hook(frame, screen_frame());
  });
  ASSERT_TRUE(run.run(frames)) << run.output();
}

TEST(PcMda, BlinkingCellsChangeEverySixteenFrames) {
  SKIP_WITHOUT_GLABIOS();
  // 0x87: green 'A' on black, then colour code 0x00 (black on black). 0x89:
  // code 0x09 (bright on bright), then code 0x00 again, not the
  // attribute's own background.
  std::map<uint32_t, std::vector<uint32_t>> phases;  // frame counter bit 4 -> colours
  int changes = 0, last = -1;
  run_mda(START + 40, [&](int frame, const RunFrame& f) {
    if (frame == START) {
      put_cell(0, 'A', 0x87);
      put_cell(1, 'A', 0x89);
      return;
    }
    const std::vector<uint32_t> a = cell_colours(f, 0), b = cell_colours(f, 1);
    const int lit = a.size() > 1;
    EXPECT_EQ(lit, pc_video.blink_phase == 0) << frame;
    EXPECT_EQ(b, (std::vector<uint32_t>{lit ? BRIGHT : DARK})) << frame;
    EXPECT_EQ(a, (lit ? std::vector<uint32_t>{DARK, GREEN} : std::vector<uint32_t>{DARK})) << frame;
    if (last >= 0 && lit != last) ++changes;
    last = lit;
  });
  EXPECT_EQ(changes, 2) << "39 frames hold two changes of a 16-frame phase";
}

TEST(PcMda, NinthColumnOnlyForLineDrawing) {
  SKIP_WITHOUT_GLABIOS();
  // Both characters get a font with every column lit, decoded again as the
  // machine's start decodes it; the ninth column repeats the eighth for
  // 0xB0-0xDF only.
  std::vector<uint32_t> c4, a41;
  run_mda(START + 2, [&](int frame, const RunFrame& f) {
    if (frame == START) {
      uint8_t* font = Machine->region_base[PC_FONT_REGION];
      for (int code : {0xc4, 0x41}) {
        for (int r = 0; r < 8; ++r) font[code * 8 + r] = font[0x800 + code * 8 + r] = 0xff;
        tileset_decode_one(Machine->gfx[PC_TEXT_SET], code, font, &pc_mda_text_layout);
      }
      pc_mda_clear_ninth_column();
      put_cell(0, 0xc4, 0x07);
      put_cell(1, 0x41, 0x07);
    } else {
      c4 = cell_colours(f, 0, 8, 8);
      a41 = cell_colours(f, 1, 8, 8);
    }
  });
  EXPECT_EQ(c4, std::vector<uint32_t>{GREEN});
  EXPECT_EQ(a41, std::vector<uint32_t>{DARK});
}

TEST(PcMda, GraphicsModeFourBanks) {
  SKIP_WITHOUT_GLABIOS();
  // Mode 0x0A: byte i of bank k shows the bits of (i + k) on the k-th
  // quarter of its character row; the BIOS's text page becomes pixels.
  RunFrame picture;
  run_mda(START + 2, [&](int frame, const RunFrame& f) {
    if (frame == START) {
      for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 0x2000; ++i) pc_mda_vram_w(k * 0x2000 + i, (i + k * 0x11) & 0xff);
      pc_mda_port_w(8, 0x0a);
    } else {
      picture = f;
    }
  });
  // Bank 1's first byte, 0x11, at the second quarter of row 0 (rows 3-5):
  // pixels 3 and 7 lit.
  const int quarter = CELL_H / 4;
  for (int x = 0; x < 8; ++x)
    EXPECT_EQ(picture.at(x, quarter), (0x11 >> (7 - x) & 1) ? BRIGHT : DARK) << x;
  EXPECT_EQ(picture.crc32(), 0x2BBFCFD5u) << "golden frame";
}

}  // namespace
