// The NES test cartridges through the system harness, as `orvo nes IMAGE`
// runs headless: the mapper-0 cartridge's picture under both renderers
// (golden hashes, a few pixels checked by meaning), its tone measured from the
// WAV device, its pad reads and its scrolling in both directions under either
// mirroring; the MMC1, MMC3 and mapper-2 cartridges' bank switches as their
// programs saw them, the MMC3's line IRQ splitting its picture and the
// mapper-2 cartridge's pattern RAM; the identifier, and the images the
// loader must refuse or mend.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/driver.h"
#include "core/host/files.h"
#include "harness/frame_check.h"
#include "harness/system_run.h"
#include "input/inptport.h"
#include "systems/nintendo/nes.h"
#include "temp_dir.h"

namespace {

constexpr int FRAMES = 30;

// Picks the "Renderer" setting (0 Scanline, 1 Experimental) in the running
// machine's copy of the ports; the input pass takes it from the next frame on.
void choose_renderer(int value) {
  for (InputPort* r = Machine->ports; r && r->type != IPT_ROWS_END; ++r)
    if (r->type == IPT_DIP_NAME && r->name && std::strcmp(r->name, "Renderer") == 0) r->default_value = uint16_t(value);
}

void expect_golden(const RunFrame& f, uint64_t golden, const std::string& name) {
  const uint64_t hash = fnv1a(f.rgb);
  if (hash != golden) {
    f.write_png(name + ".png");
    ADD_FAILURE() << "frame hash 0x" << std::hex << hash << " differs from the golden 0x" << golden
                  << "; picture written to " << name << ".png";
  }
}

struct RendererCase {
  const char* name;
  int renderer;
  uint64_t golden;
};

class NesRenderers : public ::testing::TestWithParam<RendererCase> {};

// The cartridge waits four frames before it draws; the renderer is chosen at
// the end of the first.
TEST_P(NesRenderers, DrawTheCartridgesPictureAndPlayItsTone) {
  const RendererCase c = GetParam();
  SystemRun run("nes");
  run.rompath(NES_CART_DIR).image("test.nes");
  int renderer_seen = -1;
  run.each_frame([&](int n) {
    if (n == 1) choose_renderer(c.renderer);
    if (n == 2) renderer_seen = inport_read(2);
  });
  const size_t vars = run.watch(0x10, 8);
  ASSERT_TRUE(run.run(FRAMES)) << run.output();
  EXPECT_EQ(renderer_seen, c.renderer);
  const RunFrame& f = run.frame();
  ASSERT_EQ(f.width, 256);
  ASSERT_EQ(f.height, 240);
  // Row 0 of tile 1: left half pen 1 (colour 0x16), right half pen 0 (the
  // background colour 0x21); its row 4 pen 2 (0x2A); the odd tile rows pen 3.
  // The first attribute block's top-right quarter uses palette 1 (0x12 ...).
  EXPECT_EQ(f.at(64, 0), 0xd82800u);
  EXPECT_EQ(f.at(68, 0), 0x3cbcfcu);
  EXPECT_EQ(f.at(64, 4), 0x4cdc48u);
  EXPECT_EQ(f.at(64, 8), 0xfcfcfcu);
  EXPECT_EQ(f.at(16, 0), 0x2038ecu);
  // Sprite 0 (pen 1 of sprite palette 0, 0x27) at (120, 100), on top of
  // sprite 5 (pen 3 of sprite palette 1, 0x20), which shows right of it.
  EXPECT_EQ(f.at(120, 100), 0xfc9838u);
  EXPECT_EQ(f.at(130, 100), 0xfcfcfcu);
  // The behind-background sprite at (44, 32): it shows only where the
  // background has pen 0 (x 44-47 of tile rows 0-3), not over pen 1 or 2.
  EXPECT_EQ(f.at(44, 32), 0xfc9838u);
  EXPECT_EQ(f.at(48, 32), 0xd82800u);
  EXPECT_EQ(f.at(44, 36), 0x4cdc48u);
  expect_golden(f, c.golden, std::string("nes_cart_") + c.name);
  const std::vector<uint8_t>& v = run.watched(vars);
  EXPECT_EQ(v[2], 0xc0);  // vertical blank and sprite 0 reached
  EXPECT_EQ(v[3], 0x80);  // the second read: only the vertical blank stays
  EXPECT_EQ(v[4], 0x00);  // 0x4015 alternates
  EXPECT_EQ(v[5], 0xff);
  EXPECT_EQ(v[6], 0x00);  // the read after an address write is skipped
  EXPECT_EQ(v[7], 0x01);  // then the tile byte at 0x2000
  // PSG period 0xFD -> 440 Hz; the tone as the WAV device got it.
  EXPECT_EQ(run.sound().rate, 44100);
  EXPECT_NEAR(run.sound().tone(0.25), 440.0, 440.0 * 0.005);
}

INSTANTIATE_TEST_SUITE_P(Both, NesRenderers,
                         ::testing::Values(RendererCase{"scanline", 0, 0x8de586923040f2b5ull},
                                           RendererCase{"experimental", 1, 0x8de586923040f2b5ull}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NesCart, PadReadsComeBitByBitAndRightScrolls) {
  SystemRun run("nes");
  run.rompath(NES_CART_DIR).image("test.nes");
  // Right and A held from frame 10 to 14.
  run.press("RIGHT", 9, 5).press("LCTRL", 9, 5);
  std::vector<uint8_t> raw;
  int pad = -1, scroll_at_20 = -1;
  run.each_frame([&](int n) {
    if (n == 12) {
      for (int i = 0; i < 9; ++i) raw.push_back(uint8_t(SystemRun::peek(0x300 + i)));
      pad = SystemRun::peek(0x10);
    }
    if (n == 20) scroll_at_20 = SystemRun::peek(0x18);
  });
  const size_t vars = run.watch(0x10, 9);
  ASSERT_TRUE(run.run(FRAMES)) << run.output();
  // A, B, select, start, up, down, left, right, then A again; each | 0x40.
  EXPECT_EQ(raw, (std::vector<uint8_t>{0x41, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x41, 0x41}));
  EXPECT_EQ(pad, 0x81);
  EXPECT_EQ(run.watched(vars)[0], 0x00);
  // Five frames of right: scrolled five pixels and stayed there.
  EXPECT_EQ(scroll_at_20, 5);
  EXPECT_EQ(run.watched(vars)[8], 5);
  // Horizontal scroll 5: only the last 3 pixels of the first tile column
  // show at the left edge (its right half, the background colour), then
  // the next tile's red left half.
  const RunFrame& f = run.frame();
  EXPECT_EQ(f.at(2, 0), 0x3cbcfcu);
  EXPECT_EQ(f.at(3, 0), 0xd82800u);
}

// The mapper-0 program's image with other header bytes.
std::vector<uint8_t> test_cart_with(int flags6, int flags7, const char* tail) {
  std::ifstream in(std::string(NES_CART_DIR) + "/test.nes", std::ios::binary);
  std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (image.size() < 16) return image;
  image[6] = uint8_t(flags6);
  image[7] = uint8_t(flags7);
  for (int i = 0; i < 8; ++i) image[8 + size_t(i)] = uint8_t(tail[i]);
  return image;
}

void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Eight frames of DOWN scroll the picture up one tile row, so that the lines
// from 232 on (y 240 on) come from the name table below, 0x2800. With
// vertical mirroring it holds the copy of 0x2000 (row 0: tile 1 again); with
// horizontal mirroring the copy went to 0x2400 and 0x2800 is empty (the
// background colour).
TEST(NesCart, VerticalScrollPastTheLastRowContinuesInTheTableBelow) {
  for (const int flags6 : {0x01, 0x00}) {
    SystemRun run("nes");
    write_file(run.rom_dir() + "/cart.nes", test_cart_with(flags6, 0, "\0\0\0\0\0\0\0\0"));
    run.image("cart.nes").press("DOWN", 9, 8);
    const size_t scroll = run.watch(0x19, 1);
    ASSERT_TRUE(run.run(FRAMES)) << run.output();
    ASSERT_EQ(run.watched(scroll)[0], 8);
    const RunFrame& f = run.frame();
    const bool vertical = flags6 & 1;
    // Line 0 shows row 1 (tile 2, pen 3: white), line 8 row 2 (tile 1: red
    // left half).
    EXPECT_EQ(f.at(64, 0), 0xfcfcfcu) << flags6;
    EXPECT_EQ(f.at(64, 8), 0xd82800u) << flags6;
    EXPECT_EQ(f.at(64, 232), vertical ? 0xd82800u : 0x3cbcfcu) << flags6;
    EXPECT_EQ(f.at(64, 236), vertical ? 0x4cdc48u : 0x3cbcfcu) << flags6;
    EXPECT_EQ(f.at(64, 231), 0xfcfcfcu) << flags6;  // row 29 of 0x2000 (tile 2)
  }
}

// The "Experimental" renderer copies its four-table bitmap with the scroll:
// scrolled by the pad (12 pixels) in either direction, under either
// mirroring, its frame is the "Scanline" renderer's. Compared: the part of
// the screen that shows name table 0 and its copy. The table the scroll
// brings in from the right (0x2400) or from below (0x2800) differs on
// purpose: where it is no copy of table 0 it was drawn once at the first
// frame, before the palette was loaded, and this renderer redraws only the
// tiles whose name-table bytes change.
TEST(NesCart, BothRenderersDrawTheScrolledPictureAlike) {
  constexpr int SCROLL = 12;
  for (const int flags6 : {0x01, 0x00}) {
    for (const bool right : {true, false}) {
      RunFrame frames[2];
      for (int renderer : {0, 1}) {
        SystemRun run("nes");
        write_file(run.rom_dir() + "/cart.nes", test_cart_with(flags6, 0, "\0\0\0\0\0\0\0\0"));
        run.image("cart.nes").press(right ? "RIGHT" : "DOWN", 9, SCROLL);
        run.each_frame([&](int n) {
          if (n == 1) choose_renderer(renderer);
        });
        ASSERT_TRUE(run.run(FRAMES)) << run.output();
        frames[renderer] = run.frame();
      }
      const int width = right ? 256 - SCROLL : 256, height = right ? 240 : 240 - SCROLL;
      int differ = 0;
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) differ += frames[0].at(x, y) != frames[1].at(x, y);
      EXPECT_EQ(differ, 0) << (right ? "RIGHT" : "DOWN") << " with flags 6 = " << flags6;
    }
  }
}

struct MapperCase {
  const char* cart;
  std::vector<uint8_t> seen;  // the bytes the program stored from 0x0400 on
  uint8_t ram_marker;         // what it left at 0x6000
};

class NesMapperCarts : public ::testing::TestWithParam<MapperCase> {};

TEST_P(NesMapperCarts, SwitchBanksUnderTheRunningProgram) {
  const MapperCase& c = GetParam();
  SystemRun run("nes");
  run.rompath(NES_CART_DIR).image(c.cart);
  const size_t seen = run.watch(0x400, int(c.seen.size()));
  const size_t marker = run.watch(0x6000, 1);
  ASSERT_TRUE(run.run(10)) << run.output();
  EXPECT_EQ(run.watched(seen), c.seen);
  EXPECT_EQ(run.watched(marker)[0], c.ram_marker);
}

INSTANTIATE_TEST_SUITE_P(
    Carts, NesMapperCarts,
    ::testing::Values(
        // MMC1: bank 1, bank 2, bank 0 after a reset write mid-sequence; CHR
        // 4 KB bank 3 low, bank 1 high; done.
        MapperCase{"mmc1.nes", {0xb1, 0xb2, 0xb0, 0xc3, 0xc1, 0, 0, 0, 0xaa}, 0x5a},
        // MMC3: reset layout, command 6, command 7, a second data write
        // ignored, select_high moves the second-last bank to 0x8000 and
        // command 6 then goes to 0xC000, 1 KB CHR page, inverted page; done.
        MapperCase{"mmc3.nes", {0xa6, 0xa2, 0xa3, 0xa3, 0xa6, 0xa1, 0xa6, 0xd5, 0xd3, 0xaa}, 0x3c},
        // Mapper 2: bank 1, bank 2 at 0x8000; the pattern RAM byte read back.
        MapperCase{"unrom.nes", {0xe1, 0xe2, 0xaa, 0, 0, 0, 0, 0, 0xaa}, 0x00}),
    [](const auto& info) { return std::string(info.param.cart).substr(0, 4); });

// The mapper-2 cartridge has no CHR ROM: the tile it wrote into pattern RAM
// is decoded at the frame's end and drawn from then on (pens 1 and 0 in turn).
TEST(NesCart, PatternRamCartridgeDrawsTheTileItWrote) {
  SystemRun run("nes");
  run.rompath(NES_CART_DIR).image("unrom.nes");
  ASSERT_TRUE(run.run(10)) << run.output();
  const RunFrame& f = run.frame();
  for (int y : {0, 7, 239}) {
    EXPECT_EQ(f.at(0, y), 0xd82800u) << y;
    EXPECT_EQ(f.at(1, y), 0x000000u) << y;
    EXPECT_EQ(f.at(254, y), 0xd82800u) << y;
  }
}

TEST(NesCart, Mmc3RaisesItsIrqOnTheThirdLineOfEveryFrame) {
  SystemRun run("nes");
  run.rompath(NES_CART_DIR).image("mmc3.nes");
  int at_10 = -1, at_20 = -1;
  run.each_frame([&](int n) {
    if (n == 10) at_10 = SystemRun::peek(0x420);
    if (n == 20) at_20 = SystemRun::peek(0x420);
  });
  ASSERT_TRUE(run.run(20)) << run.output();
  EXPECT_EQ(at_20 - at_10, 10);
  // The counter of 3 runs out on the third visible line (line 2): lines 0-2
  // show the columns unscrolled (red at x 0, green at x 8), the lines from 3
  // on scrolled by the IRQ handler by one tile.
  const RunFrame& f = run.frame();
  for (int y : {0, 2, 3, 239}) {
    EXPECT_EQ(f.at(0, y), y < 3 ? 0xd82800u : 0x4cdc48u) << "line " << y;
    EXPECT_EQ(f.at(8, y), y < 3 ? 0x4cdc48u : 0xd82800u) << "line " << y;
  }
}

// --- images the loader refuses or mends ---

std::vector<uint8_t> ines(int prg, int chr, int flags6, int flags7, const char* tail = "") {
  std::vector<uint8_t> image = {'N', 'E', 'S', 0x1a, uint8_t(prg), uint8_t(chr), uint8_t(flags6), uint8_t(flags7)};
  for (int i = 0; i < 8; ++i) image.push_back(uint8_t(tail[0] ? tail[i] : 0));
  return image;
}


struct BadImage {
  const char* name;
  std::vector<uint8_t> bytes;
  const char* message;
};

class NesBadImages : public ::testing::TestWithParam<BadImage> {};

TEST_P(NesBadImages, AreRefusedWithAClearMessage) {
  const BadImage& c = GetParam();
  SystemRun run("nes");
  write_file(run.rom_dir() + "/bad.nes", c.bytes);
  run.image("bad.nes");
  EXPECT_FALSE(run.run(5));
  EXPECT_NE(run.output().find("Image load failed."), std::string::npos) << run.output();
  EXPECT_NE(run.output().find(c.message), std::string::npos) << run.output();
}

// A header and `bytes` bytes of zeros after it.
std::vector<uint8_t> ines_with(int prg, int chr, int flags6, size_t bytes) {
  std::vector<uint8_t> v = ines(prg, chr, flags6, 0);
  v.resize(v.size() + bytes);
  return v;
}

INSTANTIATE_TEST_SUITE_P(
    Headers, NesBadImages,
    ::testing::Values(BadImage{"empty", {}, "bad.nes"}, BadImage{"two_bytes", {'N', 'E'}, "shorter than an iNES header"},
                      BadImage{"not_nes", {'S', 'N', 'E', 0x1a, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "not an iNES image"},
                      BadImage{"header_only", ines(1, 1, 0, 0), "shorter than the PRG"},
                      BadImage{"short_header", {'N', 'E', 'S', 0x1a, 1, 1}, "shorter than an iNES header"},
                      BadImage{"no_prg", ines(0, 1, 0, 0), "declares no PRG banks"},
                      BadImage{"prg_cut_short", ines_with(2, 0, 0, 0x4000), "shorter than the PRG"},
                      BadImage{"chr_cut_short", ines_with(1, 2, 0, 0x4000 + 0x2000), "shorter than the CHR"},
                      BadImage{"trainer_cut_short", ines_with(1, 0, 0x04, 100), "shorter than its trainer"},
                      BadImage{"mmc1_huge_counts", ines_with(255, 255, 0x10, 0x100), "shorter than the PRG"}),
    [](const auto& info) { return std::string(info.param.name); });


TEST(NesLoader, UnsupportedMapperRunsAsMapperZeroAndTextHeadersIgnoreByte7) {
  // Mapper 0x36 (byte 7's high nibble 3, byte 6's 6) is not in the catalogue.
  {
    SystemRun run("nes");
    write_file(run.rom_dir() + "/odd.nes", test_cart_with(0x61, 0x30, "\0\0\0\0\0\0\0\0"));
    run.image("odd.nes");
    const size_t frames = run.watch(0x11, 1);
    ASSERT_TRUE(run.run(FRAMES)) << run.output();
    EXPECT_NE(run.output().find("Mapper 54 is not yet supported, defaulting to no mapper."), std::string::npos)
        << run.output();
    EXPECT_GT(run.watched(frames)[0], 20);
  }
  // "DiskDude!" in bytes 7-15: byte 7 counts as 0, the mapper is byte 6's (0).
  {
    SystemRun run("nes");
    write_file(run.rom_dir() + "/dude.nes", test_cart_with(0x01, 'D', "iskDude!"));
    run.image("dude.nes");
    const size_t frames = run.watch(0x11, 1);
    ASSERT_TRUE(run.run(FRAMES)) << run.output();
    EXPECT_EQ(run.output().find("not yet supported"), std::string::npos) << run.output();
    EXPECT_GT(run.watched(frames)[0], 20);
  }
}

TEST(NesLoader, IdentifierWantsTheMarkInTheFirstThreeBytes) {
  TempDir dir;
  fileio_reset();
  decompose_rom_sample_path(dir.path().c_str(), "");
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    int nes;
  } cases[] = {{"ines.nes", {'N', 'E', 'S', 0x1a, 1}, 1}, {"mark_only.nes", {'N', 'E', 'S'}, 1},
               {"two_bytes.nes", {'N', 'E'}, 0},        {"other.nes", {'S', 'N', 'E', 'S'}, 0},
               {"empty.nes", {}, 0}};
  for (const auto& c : cases) {
    dir.write(c.name, c.bytes);
    EXPECT_EQ(nes_id_rom(c.name, "nes"), c.nes) << c.name;
  }
  EXPECT_EQ(nes_id_rom("absent.nes", "nes"), 0);
  fileio_reset();
}

TEST(NesLoader, TrainerLandsAt0x7000) {
  std::vector<uint8_t> image = test_cart_with(0x05, 0, "\0\0\0\0\0\0\0\0");
  std::vector<uint8_t> trainer(512);
  for (size_t i = 0; i < trainer.size(); ++i) trainer[i] = uint8_t(i * 7 + 1);
  image.insert(image.begin() + 16, trainer.begin(), trainer.end());
  SystemRun run("nes");
  write_file(run.rom_dir() + "/trainer.nes", image);
  run.image("trainer.nes");
  const size_t at = run.watch(0x7000, 512);
  const size_t frames = run.watch(0x11, 1);
  ASSERT_TRUE(run.run(10)) << run.output();
  EXPECT_EQ(run.watched(at), trainer);
  EXPECT_GT(run.watched(frames)[0], 0);
}

}  // namespace
