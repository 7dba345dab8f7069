// The PC-Engine through the system harness, as `orvo pce test.pce` runs
// headless: the own test HuCard (assembled with ca65) draws a scrolled
// background, sprites (plain, flipped, and two whose cells lie past the video
// RAM) and a raster split at line 100, takes raster, sprite-copy and
// vertical-blank interrupts, reads the pad and counts its runs in backup RAM.
// Its frame is compared with a golden picture and by meaning; its variables
// are read from work RAM. The VDC and VCE protocols are driven through their
// handlers inside a running machine, and the line renderer's map addressing
// and sprite shapes are drawn from prepared video RAM; the loader's header
// rule and bad images are tables of cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/bitmap.h"
#include "core/driver.h"
#include "file_size_limit.h"
#include "harness/system_run.h"
#include "systems/pce/pce.h"
#include "systems/pce/pce_video.h"
#include "video/palette.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t VARS = 0x1f0000;  // the HuCard's zero page
enum Var {
  FRAMES = 0,
  RASTERS = 1,
  PAD = 2,
  STATUS = 3,
  STATUS_AGAIN = 4,
  COPIES = 5,
  SCROLL = 6,
  SPRITE_X = 7,
  BOOTS = 8,
  VRAM_FIRST = 9,
  VRAM_SECOND = 11,
};
constexpr int RUN_FRAMES = 60;

// The picture's place in the screen: 256 x 239 centred in 360 x 256.
constexpr int LEFT = 180 - 128, TOP = 128 - 239 / 2;
constexpr uint32_t WHITE = 0xe0e0e0, BLUE = 0x0000e0, RED = 0xe00000, GREEN = 0x00e000, BLACK = 0;

std::string card() { return std::string(PCE_CARD_DIR) + "/test.pce"; }

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
void write_file(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// Compares a frame with its golden picture; on a mismatch the frame is left
// as a PNG beside the test for a look.
void expect_golden(const RunFrame& f, const char* name) {
  RunFrame golden;
  const std::string file = std::string(PCE_GOLDEN_DIR) + "/" + name;
  if (!RunFrame::read_png(file, &golden) || golden.rgb != f.rgb || golden.width != f.width) {
    const std::string out = std::string("pce_") + name;
    f.write_png(out);
    ADD_FAILURE() << "the frame differs from " << file << "; written to " << out;
  }
}

TEST(PceCard, BootsDrawsTheSplitAndSpritesAndTakesItsInterrupts) {
  SystemRun run("pce");
  run.image(card());
  const size_t vars = run.watch(VARS, 16);
  int height = -1, width = -1;
  run.each_frame([&](int n) {
    if (n != RUN_FRAMES) return;
    height = pce_video.screen_height;
    width = pce_video.screen_width;
  });
  ASSERT_TRUE(run.run(RUN_FRAMES)) << run.output();
  const std::vector<uint8_t>& v = run.watched(vars);
  // One vertical blank, one raster interrupt and one sprite-table copy (asked
  // for by register 19 every frame) a frame.
  EXPECT_EQ(v[FRAMES], RUN_FRAMES);
  EXPECT_EQ(v[RASTERS], RUN_FRAMES);
  EXPECT_EQ(v[COPIES], RUN_FRAMES);
  // The raster bit reads set once, then clear.
  EXPECT_EQ(v[STATUS], PCE_STATUS_RASTER);
  EXPECT_EQ(v[STATUS_AGAIN], 0);
  EXPECT_EQ(v[PAD], 0xff);
  EXPECT_EQ(v[BOOTS], 1);
  // Tile 100h's first word, read twice through register 2: the read address
  // does not step.
  EXPECT_EQ(v[VRAM_FIRST] | v[VRAM_FIRST + 1] << 8, 0x0ff0);
  EXPECT_EQ(v[VRAM_SECOND] | v[VRAM_SECOND + 1] << 8, 0x0ff0);
  // Register 13 written as EFh, 00h: 239 lines; register 11 1Fh: 256 pixels.
  EXPECT_EQ(height, 239);
  EXPECT_EQ(width, 256);

  const RunFrame& f = run.frame();
  ASSERT_EQ(f.width, 360);
  ASSERT_EQ(f.height, 256);
  // Outside the picture nothing is drawn; lines 239-261 draw nothing.
  EXPECT_EQ(f.at(LEFT - 1, 100), BLACK);
  EXPECT_EQ(f.at(LEFT + 256, 100), BLACK);
  EXPECT_EQ(f.at(100, TOP - 1), BLACK);
  EXPECT_EQ(f.at(100, TOP + 239), BLACK);
  EXPECT_NE(f.at(100, TOP + 238), BLACK);
  // Below the split (line 101 on) the background is not scrolled: tile
  // 100h's red and green halves from column 0; above it, it is.
  EXPECT_EQ(f.at(LEFT, TOP + 101), RED);
  EXPECT_EQ(f.at(LEFT + 4, TOP + 101), GREEN);
  std::vector<uint32_t> above, below;
  for (int x = 0; x < 8; ++x) above.push_back(f.at(LEFT + x, TOP + 99)), below.push_back(f.at(LEFT + x, TOP + 101));
  EXPECT_NE(above, below) << "no raster split";
  // Sprite 0 at (100, 50): its left column colour 3, then colour 1, colour 3
  // in the middle; sprite 1 at (140, 50) is flipped: the column is on its right.
  EXPECT_EQ(f.at(LEFT + 100, TOP + 50), BLUE);
  EXPECT_EQ(f.at(LEFT + 101, TOP + 50), WHITE);
  EXPECT_EQ(f.at(LEFT + 108, TOP + 58), BLUE);
  EXPECT_EQ(f.at(LEFT + 140, TOP + 50), WHITE);
  EXPECT_EQ(f.at(LEFT + 155, TOP + 50), BLUE);
  expect_golden(f, "test_card.png");
}

TEST(PceCard, PadReadsThroughTheSelectLine) {
  // Right and button I (LCTRL) held during frames 11-20.
  SystemRun run("pce");
  run.image(card()).press("RIGHT", 10, 10).press("LCTRL", 10, 10);
  int held = -1;
  run.each_frame([&](int n) {
    if (n == 15) held = SystemRun::peek(VARS + PAD);
  });
  const size_t vars = run.watch(VARS, 16);
  ASSERT_TRUE(run.run(30)) << run.output();
  // Directions (select 1) in the high nibble, buttons (select 0) in the low.
  EXPECT_EQ(held, 0xff & ~0x20 & ~0x02);
  EXPECT_EQ(run.watched(vars)[PAD], 0xff);
  // Ten frames of RIGHT moved sprite 0 ten pixels; the copy put it on screen.
  EXPECT_EQ(run.watched(vars)[SPRITE_X], 100 + 10);
  EXPECT_EQ(pce_joypad.select, 0);
}

// Backup RAM lives in HI/pce.hi of the run's directory: written at the end of
// one run, loaded at the next; a short file leaves the rest cleared.
TEST(PceBackupRam, KeptFromOneRunToTheNext) {
  SystemRun run("pce");
  run.image(card());
  const size_t boots = run.watch(VARS + BOOTS, 1);
  ASSERT_TRUE(run.run(5)) << run.output();
  EXPECT_EQ(run.watched(boots)[0], 1);
  const fs::path file = run.dir() / "HI/pce.hi";
  ASSERT_EQ(fs::file_size(file), size_t(PCE_BRAM_SIZE));
  ASSERT_TRUE(run.run(5)) << run.output();
  EXPECT_EQ(run.watched(boots)[0], 2);
  EXPECT_EQ(uint8_t(read_file(file)[0]), 2);

  std::string short_file(100, char(0xaa));
  short_file[0] = 5;
  write_file(file, short_file);
  const size_t kept = run.watch(PCE_BRAM_START + 99, 2);
  ASSERT_TRUE(run.run(5)) << run.output();
  EXPECT_EQ(run.watched(boots)[0], 6);
  EXPECT_EQ(run.watched(kept), (std::vector<uint8_t>{0xaa, 0x00}));
  EXPECT_EQ(fs::file_size(file), size_t(PCE_BRAM_SIZE));
}

// A save cut short (a file-size limit stands in for a full disk) keeps the
// last whole backup RAM file; the run says so and ends with a failing status.
TEST(PceBackupRam, FailedSaveKeepsTheLastFile) {
  SystemRun run("pce");
  run.image(card()).sound_device(-1);
  const size_t boots = run.watch(VARS + BOOTS, 1);
  ASSERT_TRUE(run.run(3)) << run.output();
  const fs::path file = run.dir() / "HI/pce.hi";
  const std::string saved = read_file(file);
  {
    FileSizeLimit limit(PCE_BRAM_SIZE / 2);
    EXPECT_FALSE(run.run(3)) << run.output();
  }
  EXPECT_EQ(run.frames_run(), 3);
  EXPECT_NE(run.output().find("The backup RAM of pce could not be written; any previous file is kept\n"),
            std::string::npos)
      << run.output();
  EXPECT_EQ(run.watched(boots)[0], 2);
  EXPECT_EQ(read_file(file), saved);
  int entries = 0;
  for (const auto& e : fs::directory_iterator(file.parent_path())) entries += e.is_regular_file();
  EXPECT_EQ(entries, 1) << "a temporary file was left";
  ASSERT_TRUE(run.run(3)) << run.output();
  EXPECT_EQ(run.watched(boots)[0], 2);
}

// The header rule: a size with bit 200h set begins with a 512-byte header.
// Each image holds the test HuCard at bank 0 (after the header, if any); it
// only boots when bank 0 lands at 0.
TEST(PceImages, HeaderIsSkippedByTheSizeRule) {
  const std::string hucard = read_file(card());
  ASSERT_EQ(hucard.size(), 0x2000u);
  const struct {
    const char* name;
    size_t header, total;
  } cases[] = {
      {"header_2m.pce", 512, 0x200000 + 512},
      {"plain_1m.pce", 0, 0x100000},
      {"header_8k.pce", 512, 0x2000 + 512},
  };
  for (const auto& c : cases) {
    SystemRun run("pce");
    std::string image(c.header, char(0x5a));
    image += hucard;
    image.resize(c.total, char(0x11));
    write_file(fs::path(run.rom_dir()) / c.name, image);
    run.image(c.name);
    const size_t frames = run.watch(VARS + FRAMES, 1);
    const size_t past = run.watch(uint32_t(c.total - c.header), 1);
    const size_t end = run.watch(uint32_t(c.total - c.header - 1), 1);
    int region_size = -1;
    run.each_frame([&](int) { region_size = Machine->region_size[0]; });
    ASSERT_TRUE(run.run(10)) << c.name << "\n" << run.output();
    EXPECT_EQ(run.watched(frames)[0], 10) << c.name;
    EXPECT_EQ(region_size, PCE_BLOCK_SIZE) << c.name;  // the block as allocated
    if (c.total - c.header < PCE_BRAM_START) {
      EXPECT_EQ(run.watched(end)[0], uint8_t(image.back())) << c.name;  // the image's last byte
      EXPECT_EQ(run.watched(past)[0], 0x00) << c.name;  // past it: 0
    }
  }
}

TEST(PceImages, EachBadImageGivesItsOwnReason) {
  const struct {
    const char* image;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"absent.pce", "", "absent.pce: no such file\n"},
      {"empty.pce", "", "empty.pce: empty\n"},
      {"header.pce", std::string(512, 'h'), "header.pce: only a 512-byte header, no HuCard data\n"},
      {"", "", "no image named (orvo pce IMAGE)\n"},
  };
  for (const auto& c : cases) {
    SystemRun run("pce");
    if (std::string(c.image) != "absent.pce" && *c.image) write_file(fs::path(run.rom_dir()) / c.image, c.bytes);
    if (*c.image) run.image(c.image);
    EXPECT_FALSE(run.run(5)) << c.image;
    EXPECT_NE(run.output().find(c.reason), std::string::npos) << run.output();
  }
}

// The VDC and VCE driven through their handlers inside a running machine
// (the HuCard idles between interrupts; the checks run after its frame).
class PceVideoPorts : public ::testing::Test {
 protected:
  template <typename Check>
  void in_machine(Check check) {
    SystemRun run("pce");
    run.image(card());
    run.each_frame([&](int n) {
      if (n == 3) check();
    });
    ASSERT_TRUE(run.run(3)) << run.output();
    // The checks' own messages were printed while the run's output was caught.
    if (HasFailure()) std::fputs(run.output().c_str(), stdout);
  }
  static void reg(int n, int value) {
    pce_vdc_port_w(0, n);
    pce_vdc_port_w(2, value & 0xff);
    pce_vdc_port_w(3, value >> 8);
  }
  // The pen drawn at (x, line) of the picture in the line bitmap, when it is
  // pen 0 or one of `count` pens from `first` (whose colours differ); else -1.
  static int pen_at(int line, int x, int first, int count) {
    const PixelBitmap* b = pce_video.bitmap;
    const int row = line + pce_picture_clip().top, col = x + pce_picture_clip().left;
    const int pixel = b->depth == 16 ? b->row16(row)[col] : b->row8(row)[col];
    if (pixel == Machine->pens[0]) return 0;
    for (int pen = first; pen < first + count; ++pen)
      if (pixel == Machine->pens[pen]) return pen;
    return -1;
  }
};

TEST_F(PceVideoPorts, WritesLatchStepByTheIncrementAndWrap) {
  in_machine([] {
    const struct {
      int control_high, step;
    } steps[] = {{0x00, 1}, {0x08, 32}, {0x10, 64}, {0x18, 128}};
    for (const auto& s : steps) {
      reg(5, s.control_high << 8 | 0xcc);
      reg(0, 0x7ff0);
      pce_vdc_port_w(0, 2);
      pce_vdc_port_w(2, 0x34);
      pce_vdc_port_w(3, 0x12);
      pce_vdc_port_w(2, 0x78);
      pce_vdc_port_w(3, 0x56);
      EXPECT_EQ(pce_video.vdc_increment, s.step);
      EXPECT_EQ(pce_video.vram[0x7ff0], 0x1234) << s.step;
      // The write address wraps within the 32,768 words.
      EXPECT_EQ(pce_video.vram[(0x7ff0 + s.step) & 0x7fff], 0x5678) << s.step;
      EXPECT_EQ(pce_video.vdc_regs[0], (0x7ff0 + 2 * s.step) & 0x7fff) << s.step;
      EXPECT_EQ(pce_video.vdc_latch, 0);
    }
    // The read address is masked as well; reads do not step it.
    pce_video.vram[0x0123] = 0xbeef;
    reg(1, 0x8123);
    pce_vdc_port_w(0, 2);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(pce_vdc_port_r(2), 0xef);
      EXPECT_EQ(pce_vdc_port_r(3), 0xbe);
    }
    // Another register selected: the data bytes read 0.
    pce_vdc_port_w(0, 5);
    EXPECT_EQ(pce_vdc_port_r(2), 0);
  });
}

TEST_F(PceVideoPorts, WidthHeightAndStatusBits) {
  in_machine([] {
    reg(11, 0x00ff);  // low 6 bits: 63
    EXPECT_EQ(pce_video.screen_width, 63 * 8 + 8);
    reg(13, 0x01ef);
    EXPECT_EQ(pce_video.screen_height, 0x1ef);
    reg(13, 0x00ef);
    EXPECT_EQ(pce_video.screen_height, 239);
    pce_video.vdc_status = 0xff;
    EXPECT_EQ(pce_vdc_port_r(0), 0xff);
    EXPECT_EQ(pce_vdc_port_r(0), 0xff & ~(PCE_STATUS_RASTER | PCE_STATUS_SATB | PCE_STATUS_VBLANK));
  });
}

TEST_F(PceVideoPorts, EntryZeroIsCopiedIntoEverySixteenthButOnlyItsColourChanges) {
  in_machine([] {
    palette_update_pens();
    uint8_t r16, g16, b16;
    palette_get_color(16, &r16, &g16, &b16);
    pce_vce_port_w(2, 0);
    pce_vce_port_w(3, 0);
    pce_vce_port_w(4, 0x38);  // red 7
    pce_vce_port_w(5, 0x01);  // green 4
    EXPECT_EQ(pce_video.vce_index, 1);
    palette_update_pens();
    uint8_t r, g, b;
    palette_get_color(0, &r, &g, &b);
    EXPECT_EQ(r, 7 * 32);
    EXPECT_EQ(g, 4 * 32);
    EXPECT_EQ(b, 0);
    for (int entry : {16, 32, 256, 496}) {
      pce_vce_port_w(2, entry & 0xff);
      pce_vce_port_w(3, entry >> 8);
      EXPECT_EQ(pce_vce_port_r(4), 0x38) << entry;
      EXPECT_EQ(pce_vce_port_r(5), 0x01) << entry;
      EXPECT_EQ(pce_video.vce_index, entry + 1);  // the high byte's read steps
    }
    uint8_t r2, g2, b2;
    palette_get_color(16, &r2, &g2, &b2);
    EXPECT_EQ(r2, r16);
    EXPECT_EQ(g2, g16);
    EXPECT_EQ(b2, b16);
    // The index wraps at 512.
    pce_vce_port_w(2, 0xff);
    pce_vce_port_w(3, 0x01);
    pce_vce_port_w(5, 0);
    EXPECT_EQ(pce_video.vce_index, 0);
  });
}

// The line routine's interrupts and the sprite-table copy, by register
// settings: the result of the call that reaches the line, the status after
// it, and whether the table was copied from register 19's address.
TEST_F(PceVideoPorts, LineRoutineRaisesItsInterruptsAndCopiesTheSpriteTable) {
  in_machine([] {
    const struct {
      const char* what;
      int control, copy_control;
      bool request;
      int line, result, status;
      bool copied;
    } cases[] = {
        {"nothing enabled", 0x0000, 0x00, false, 256, 0, PCE_STATUS_VBLANK, false},
        {"vertical-blank interrupt", 0x0008, 0x00, false, 256, PCE_VIDEO_IRQ, PCE_STATUS_VBLANK, false},
        {"copy every frame", 0x0000, 0x10, false, 256, 0, PCE_STATUS_VBLANK | PCE_STATUS_SATB, true},
        {"copy with its interrupt", 0x0000, 0x11, false, 256, PCE_VIDEO_IRQ, PCE_STATUS_VBLANK | PCE_STATUS_SATB, true},
        {"copy on request", 0x0000, 0x00, true, 256, 0, PCE_STATUS_VBLANK | PCE_STATUS_SATB, true},
        {"raster at line 100", 0x0004, 0x00, false, 100, PCE_VIDEO_IRQ, PCE_STATUS_RASTER, false},
        {"raster not enabled", 0x0000, 0x00, false, 100, 0, 0, false},
        {"raster on another line", 0x0004, 0x00, false, 101, 0, 0, false},
    };
    for (const auto& c : cases) {
      reg(5, c.control);
      reg(6, 64 + 100);
      reg(15, c.copy_control);
      pce_video.vdc_regs[19] = 0x4000;
      pce_video.satb_request = c.request;
      pce_video.vram[0x4000] = 0x1234;
      pce_video.sprite_table[0][0] = 0;
      pce_video.vdc_status = 0;
      pce_video.line = c.line - 1;
      EXPECT_EQ(pce_scanline_interrupt(), c.result) << c.what;
      EXPECT_EQ(pce_video.vdc_status, c.status) << c.what;
      EXPECT_EQ(pce_video.sprite_table[0][0] == 0x1234, c.copied) << c.what;
      EXPECT_FALSE(pce_video.satb_request) << c.what;
    }
    // The line counter wraps after 262 calls.
    pce_video.line = PCE_LINES - 1;
    pce_scanline_interrupt();
    EXPECT_EQ(pce_video.line, 0);
  });
}

// The select line's rises step the pad number; bit 1 clears it.
TEST(PceJoypad, SelectLineStepsThePadNumber) {
  const struct {
    std::vector<int> writes;
    int pad, select;
  } cases[] = {
      {{1}, 1, 1},
      {{1, 1, 1}, 1, 1},  // no rise while it stays 1
      {{1, 0, 1, 0, 1}, 3, 1},
      {{1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}, 1, 1},  // modulo 8
      {{1, 0, 1, 2}, 0, 0},
      {{1, 0, 3}, 0, 1},  // the rise, then the clear
  };
  for (const auto& c : cases) {
    pce_joypad = PceJoypad{};
    for (int w : c.writes) pce_joypad_w(0, w);
    EXPECT_EQ(pce_joypad.pad, c.pad) << c.writes.size();
    EXPECT_EQ(pce_joypad.select, c.select) << c.writes.size();
  }
}

// Tile numbers, map sizes and sprite cells past the video RAM's words are
// masked: every fetch stays inside it (AddressSanitizer builds check it).
TEST_F(PceVideoPorts, OutOfRangeTilesAndSpritesStayInVideoRam) {
  in_machine([] {
    for (int i = 0; i < PCE_VRAM_WORDS; ++i) pce_video.vram[i] = 0xffff;  // tile FFFh, palette 15 everywhere
    reg(5, 0x00cc);
    reg(7, 0xffff);
    reg(8, 0xffff);
    reg(9, 0x0070);  // 128 x 64 map
    reg(11, 0x003f);  // 512 pixels: wider than the bitmap
    for (int s = 0; s < 64; ++s) {
      pce_video.sprite_table[s][0] = 0x3ff;
      pce_video.sprite_table[s][1] = uint16_t(0x21 + s);
      pce_video.sprite_table[s][2] = 0xffff;
      pce_video.sprite_table[s][3] = uint16_t(s & 1 ? 0xb90f : 0x310f);
    }
    for (int line = 0; line < 512; ++line) pce_draw_line(line);
    reg(19, 0x7fff);  // the copy's source runs past the end and wraps
    for (int i = 0; i < PCE_LINES; ++i) pce_scanline_interrupt();
    EXPECT_EQ(pce_video.sprite_table[0][0], 0xffff);
  });
}

// The background's map addressing by map size and scroll: the map is tile
// 700h (blank) everywhere but one entry, tile 600h in palette 2, whose row r
// is value 8 + r; that entry must show as 8 pixels at the expected column
// with the expected tile row.
TEST_F(PceVideoPorts, BackgroundMapByScrollAndMapSize) {
  in_machine([] {
    constexpr int MARK_PEN = 2 * 16 + 8;
    for (int row = 0; row < 8; ++row) {
      pce_vce_port_w(2, (MARK_PEN + row) & 0xff);
      pce_vce_port_w(3, 0);
      pce_vce_port_w(4, (row + 1) << 4);
      pce_vce_port_w(5, 0);
    }
    palette_update_pens();
    auto mark_at = [](int line, int x) { return pen_at(line, x, MARK_PEN, 8); };
    const struct {
      const char* what;
      int control, map_size, x_scroll, y_scroll, line;
      unsigned address;  // of the map entry shown
      int x, tile_row;   // -1: the line is blank
    } cases[] = {
        {"no scroll", 0x80, 0x00, 0, 0, 11, 1 * 32 + 2, 16, 3},
        {"fine x scroll", 0x80, 0x00, 3, 0, 0, 2, 13, 0},
        {"a 32-wide map wraps", 0x80, 0x00, 8 * 40, 0, 0, 20, 96, 0},
        {"64-wide map", 0x80, 0x10, 8 * 40, 0, 9, 1 * 64 + 60, 160, 1},
        {"a 64-wide map wraps", 0x80, 0x10, 8 * 60, 0, 9, 1 * 64 + 2, 48, 1},
        {"128-wide map", 0x80, 0x20, 8 * 100, 0, 8, 1 * 128 + 110, 80, 0},
        {"width bits 3: 128 as well", 0x80, 0x30, 8 * 120, 0, 8, 1 * 128 + 5, 104, 0},
        {"y scroll", 0x80, 0x00, 0, 5, 3, 1 * 32 + 4, 32, 0},
        {"a 32-high map wraps at 256", 0x80, 0x00, 0, 250, 7, 4, 32, 1},
        {"a 64-high map runs on past 256", 0x80, 0x40, 0, 250, 7, 32 * 32 + 4, 32, 1},
        {"a 64-high map wraps at 512", 0x80, 0x40, 0, 0x1fa, 7, 4, 32, 1},
        {"64 x 64 map", 0x80, 0x50, 8 * 3, 300, 4, 38 * 64 + 10, 56, 0},
        {"background off: the line is blank", 0x40, 0x00, 0, 0, 11, 1 * 32 + 2, 16, -1},
    };
    for (const auto& c : cases) {
      std::fill_n(pce_video.vram, PCE_VRAM_WORDS, uint16_t(0));
      std::fill_n(pce_video.vram, 0x2000, uint16_t(0x0700));  // every map size's entries
      for (int row = 0; row < 8; ++row) {  // planes 0 and 1, then 2 and 3, a byte each
        pce_video.vram[0x6000 + row] = uint16_t((row & 1 ? 0x00ff : 0) | (row & 2 ? 0xff00 : 0));
        pce_video.vram[0x6008 + row] = uint16_t((row & 4 ? 0x00ff : 0) | 0xff00);
      }
      pce_video.vram[c.address] = 0x2600;
      reg(5, c.control);
      reg(7, c.x_scroll);
      reg(8, c.y_scroll);
      reg(9, c.map_size);
      pce_draw_line(c.line);
      const int mark = c.tile_row < 0 ? 0 : MARK_PEN + c.tile_row;
      for (int x = c.x; x < c.x + 8; ++x) EXPECT_EQ(mark_at(c.line, x), mark) << c.what << ", x " << x;
      if (c.x > 0) {
        EXPECT_EQ(mark_at(c.line, c.x - 1), 0) << c.what;
      }
      EXPECT_EQ(mark_at(c.line, c.x + 8), 0) << c.what;
    }
  });
}

// Sprite sizes, flips, cell order and priority on one drawn line. Cell k of
// the eight from cell 100h on is value k + 1, except its column 0 (15) and
// its line 0 (14), so each pixel tells which cell, line and column it came
// from; 0 is the background (all zero video RAM: pen 0).
TEST_F(PceVideoPorts, SpritesBySizeAndFlip) {
  in_machine([] {
    constexpr unsigned CELL = 0x100;
    constexpr int X = 40, Y = 20;  // the sprite's left pixel and top line
    auto value_at = [](int k, int line, int column) { return column == 0 ? 15 : line == 0 ? 14 : k + 1; };
    std::fill_n(pce_video.vram, PCE_VRAM_WORDS, uint16_t(0));
    for (int k = 0; k < 8; ++k)
      for (int line = 0; line < 16; ++line)
        for (int column = 0; column < 16; ++column)
          for (int plane = 0; plane < 4; ++plane)
            if ((value_at(k, line, column) >> plane) & 1)
              pce_video.vram[(CELL + k) * 64 + plane * 16 + line] |= uint16_t(0x8000 >> column);
    // Sprite palette 0's colours 1-15 made distinct, so that pens tell them apart.
    for (int value = 1; value < 16; ++value) {
      pce_vce_port_w(2, value);
      pce_vce_port_w(3, 1);
      pce_vce_port_w(4, value << 4 & 0xff);
      pce_vce_port_w(5, value >> 4);
    }
    palette_update_pens();
    reg(5, 0x00c0);  // background and sprites, no interrupts
    reg(7, 0);
    reg(8, 0);
    // Sprite palette 0's value, 0 for the background's pen 0.
    auto pixel_value = [](int line, int x) {
      const int pen = pen_at(line, x, 257, 15);
      return pen > 0 ? pen - 256 : pen;
    };
    struct Sprite {
      int y, x, attr;
      unsigned cell = CELL;
    };
    const struct {
      const char* what;
      std::vector<Sprite> sprites;  // sprite 0 first
      int line;                     // within the sprite
      std::vector<std::pair<int, int>> pixels;  // column from X, value
    } cases[] = {
        {"16 x 16", {{Y, X, 0x0000}}, 0, {{0, 15}, {1, 14}, {15, 14}, {16, 0}, {-1, 0}}},
        {"16 x 16, second line", {{Y, X, 0x0000}}, 1, {{0, 15}, {1, 1}, {15, 1}}},
        {"horizontal flip", {{Y, X, 0x0800}}, 1, {{0, 1}, {14, 1}, {15, 15}, {16, 0}}},
        {"vertical flip: the last line shows line 0", {{Y, X, 0x8000}}, 15, {{0, 15}, {1, 14}}},
        {"32 wide: cells 0 and 1", {{Y, X, 0x0100}}, 1, {{0, 15}, {1, 1}, {16, 15}, {17, 2}, {31, 2}, {32, 0}}},
        {"32 wide, flipped: cell 1 on the left", {{Y, X, 0x0900}}, 1, {{0, 2}, {15, 15}, {16, 1}, {31, 15}}},
        {"32 high: the second cell row is cell 2", {{Y, X, 0x1000}}, 17, {{0, 15}, {1, 3}}},
        {"64 high: the fourth cell row is cell 6", {{Y, X, 0x2000}}, 49, {{1, 7}}},
        {"64 high, flipped: line 1 shows cell 6's line 14", {{Y, X, 0xa000}}, 1, {{1, 7}}},
        {"32 x 64 flipped both ways: line 0 shows cell 7's line 15", {{Y, X, 0xb900}}, 0, {{0, 8}, {15, 15}, {16, 7}}},
        {"below the sprite", {{Y, X, 0x0000}}, 16, {{0, 0}, {1, 0}}},
        {"sprite 0 covers sprite 1", {{Y, X, 0x0000}, {Y, X + 8, 0x0100}}, 1,
         {{7, 1}, {8, 1}, {15, 1}, {24, 15}, {25, 2}}},
        {"a blank sprite 0 lets sprite 1 show", {{Y, X, 0x0000, CELL + 8}, {Y, X, 0x0000}}, 1, {{0, 15}, {1, 1}}},
        {"left of the picture: the rest shows", {{Y, -8, 0x0000}}, 1, {{-X, 1}, {-X + 7, 1}, {-X + 8, 0}}},
    };
    for (const auto& c : cases) {
      for (auto& s : pce_video.sprite_table) s[0] = s[1] = s[2] = s[3] = 0;
      for (size_t i = 0; i < c.sprites.size(); ++i) {
        const Sprite& s = c.sprites[i];
        pce_video.sprite_table[i][0] = uint16_t(s.y + 64);
        pce_video.sprite_table[i][1] = uint16_t(s.x + 32);
        pce_video.sprite_table[i][2] = uint16_t(s.cell * 2);
        pce_video.sprite_table[i][3] = uint16_t(s.attr);
      }
      pce_draw_line(Y + c.line);
      for (const auto& [column, value] : c.pixels)
        EXPECT_EQ(pixel_value(Y + c.line, X + column), value) << c.what << ", column " << column;
    }
  });
}

// As a user runs it in a window: the usage notice and, the system being
// flagged broken, the problem list wait for O and K, the information screens
// for a key each; the keys are typed on those screens. Nothing may hang.
TEST(PceWindow, RunsInAWindowUnderXvfb) {
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the pce_window_xvfb test";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  SystemRun run("pce");
  std::vector<std::string> typed;
  for (int i = 0; i < 8; ++i) typed.insert(typed.end(), {"O", "", "K", ""});
  run.image(card()).as_user().start_keys(typed);
  const size_t frames = run.watch(VARS + FRAMES, 1);
  ASSERT_TRUE(run.run(RUN_FRAMES)) << run.output();
  EXPECT_GE(run.start_frames().size(), 3u);
  EXPECT_EQ(run.watched(frames)[0], RUN_FRAMES);
  expect_golden(run.frame(), "test_card.png");
}

}  // namespace
