// The picture processor driven through its handlers on the tests'
// cartridge: toggles, read skip, CHR reads through the page table, mirroring
// stores, palette entries, scroll rules, sprite memory and the line interrupt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "systems/nintendo/nes_fixture.h"

namespace {

TEST_F(NesCartridge, ReadAfterAnAddressWriteIsSkippedOnce) {
  cart(0, 1, 0);
  picture_[0x2345] = 0x11;
  picture_[0x2346] = 0x22;
  address(0x2345);
  EXPECT_EQ(ppu_r(7), 0);
  EXPECT_EQ(nes_ppu.PPU_Addr, 0x2345);
  EXPECT_EQ(ppu_r(7), 0x11);
  EXPECT_EQ(ppu_r(7), 0x22);
}

TEST_F(NesCartridge, ChrRomReadsGoThroughThePageTable) {
  cart(3, 1, 2);
  vrom_[0x2000 + 5] = 0x77;  // CHR bank 1, byte 5
  nes_mapper_dispatch_w(0, 1);
  address(0x0005);
  ppu_r(7);
  EXPECT_EQ(ppu_r(7), 0x77);
}

TEST_F(NesCartridge, StatusReadsKeepTheVerticalBlankAndClearTheToggles) {
  cart(0, 1, 0);
  nes_ppu.PPU_Status = 0xc0;
  ppu_w(6, 0x21);  // the address toggle is now set
  EXPECT_EQ(ppu_r(2), 0xc0);
  EXPECT_EQ(ppu_r(2), 0x80);
  ppu_w(6, 0x23);  // a first write again: the high byte
  ppu_w(6, 0x45);
  EXPECT_EQ(nes_ppu.PPU_Addr, 0x2345);
}

TEST_F(NesCartridge, VerticalScrollOnlyOutsideTheVisibleLines) {
  cart(0, 1, 0);
  struct {
    int line, value, stored;
  } cases[] = {{100, 0x20, 0}, {250, 0x20, 0x20}, {250, 0xf0, -16}};
  for (const auto& c : cases) {
    nes_ppu.ppu_scanline = c.line;
    ppu_w(5, 7);  // x
    ppu_w(5, c.value);
    EXPECT_EQ(nes_ppu.PPU_Scroll_Y, c.stored) << c.line << " " << c.value;
    EXPECT_EQ(nes_ppu.PPU_Scroll_X, 7);
  }
}

TEST_F(NesCartridge, SplitFixMakesAMidFrameAddressTheScroll) {
  for (int fix : {0, 1}) {
    cart(0, 1, 0);
    set_ports(0, fix);
    nes_ppu.ppu_scanline = 100;
    nes_ppu.ppu_lines_since_split = 100;
    address(0x2c43);  // table 0x2C00, row 2 column 3, fine y 2
    EXPECT_EQ(nes_ppu.PPU_Addr, 0x2c43);
    EXPECT_EQ(nes_ppu.PPU_Scroll_X, fix ? 24 : 0);
    EXPECT_EQ(nes_ppu.PPU_Scroll_Y, fix ? 2 * 8 + 2 : 0);
    EXPECT_EQ(nes_ppu.PPU_name_table, fix ? 0x2c00 : 0x2000);
    EXPECT_EQ(nes_ppu.ppu_lines_since_split, fix ? 0 : 100);
  }
}

TEST_F(NesCartridge, SpriteAddressWrapsAfter256Writes) {
  cart(0, 1, 0);
  ppu_w(3, 0);
  for (int i = 0; i < 256; ++i) ppu_w(4, i);
  ppu_w(4, 0xaa);
  EXPECT_EQ(sprites_[0], 0xaa);
  EXPECT_EQ(sprites_[255], 0xff);
  EXPECT_EQ(nes_ppu.ppu_sprite_addr, 1);
}

TEST_F(NesCartridge, PaletteWritesSetTheColourTable) {
  cart(0, 1, 0);
  address(0x3f10);
  ppu_w(7, 0x21);  // the background colour: every pen-0 entry
  ppu_w(7, 0x16);  // entry 0x11
  address(0x3f04);
  ppu_w(7, 0x30);  // a multiple of 4 other than 0: no entry
  EXPECT_EQ(nes_ppu.ppu_background_colour, 0x21);
  for (int e = 0; e < 32; e += 4) EXPECT_EQ(colortable_[size_t(e)], 100 + 0x21) << e;
  EXPECT_EQ(colortable_[0x11], 100 + 0x16);
  EXPECT_EQ(picture_[0x3f04], 0x30);
}

// Palette memory: 32 bytes, repeated through 0x3FFF, the sprite palettes'
// pen-0 bytes shared with the background palettes'; the backdrop is what
// 0x3F00 (or 0x3F10) holds, the other pen-0 bytes show no colour; name-table
// mirroring stays out of the palette. Each case under both renderers.
TEST_F(NesCartridge, PaletteWritesAsTheChipStoresAndShowsThem) {
  using Pairs = std::vector<std::pair<int, int>>;
  struct {
    const char* what;
    int mirroring;
    Pairs writes;   // picture address, byte
    Pairs entries;  // colour-table entry, colour it shows
    Pairs reads;    // picture address, byte read back through 0x2007
    Pairs stored;   // picture memory address, byte there
  } cases[] = {
      {"0x3F10 is 0x3F00, the backdrop", NES_MIRROR_VERTICAL, {{0x3f10, 0x0f}},
       {{0, 0x0f}, {4, 0x0f}, {16, 0x0f}, {28, 0x0f}}, {{0x3f00, 0x0f}, {0x3f10, 0x0f}}, {}},
      {"the last of 0x3F00 and 0x3F10 gives the backdrop", NES_MIRROR_VERTICAL, {{0x3f10, 0x0f}, {0x3f00, 0x21}},
       {{0, 0x21}, {12, 0x21}, {20, 0x21}}, {{0x3f10, 0x21}}, {}},
      {"0x3F14 is 0x3F04 and shows no colour", NES_MIRROR_VERTICAL, {{0x3f00, 0x0f}, {0x3f14, 0x30}},
       {{4, 0x0f}, {20, 0x0f}}, {{0x3f04, 0x30}, {0x3f14, 0x30}}, {}},
      {"0x3F08 and 0x3F1C show no colour", NES_MIRROR_VERTICAL, {{0x3f00, 0x0f}, {0x3f08, 0x00}, {0x3f1c, 0x00}},
       {{8, 0x0f}, {28, 0x0f}}, {{0x3f18, 0x00}, {0x3f0c, 0x00}}, {}},
      {"0x3F21 and 0x3F3C repeat 0x3F01 and 0x3F1C", NES_MIRROR_VERTICAL, {{0x3f21, 0x11}, {0x3f3c, 0x16}},
       {{1, 0x11}}, {{0x3f01, 0x11}, {0x3f0c, 0x16}}, {}},
      {"each palette group has its own entries", NES_MIRROR_VERTICAL,
       {{0x3f09, 0x06}, {0x3f0f, 0x2a}, {0x3f11, 0x16}, {0x3f1f, 0x12}},
       {{9, 0x06}, {15, 0x2a}, {17, 0x16}, {31, 0x12}}, {}, {}},
      {"a name-table write at 0x3B10 stays out of the palette", NES_MIRROR_HORIZONTAL,
       {{0x3f10, 0x0f}, {0x3b10, 0x55}}, {{0, 0x0f}}, {{0x3f10, 0x0f}}, {{0x3b10, 0x55}}},
      {"a palette write stays out of the name-table area", NES_MIRROR_VERTICAL, {{0x3f01, 0x16}}, {{1, 0x16}},
       {}, {{0x3701, 0}, {0x3b01, 0}}},
  };
  for (int renderer : {0, 1}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (renderer ? " (Experimental)" : " (Scanline)"));
      cart(0, 1, 0);
      picture_.fill(0);
      colortable_.fill(0);
      set_ports(renderer, 0);
      nes_mirroring = c.mirroring;
      for (auto [a, d] : c.writes) {
        address(a);
        ppu_w(7, d);
      }
      for (auto [e, colour] : c.entries) EXPECT_EQ(colortable_[size_t(e)], 100 + colour) << "entry " << e;
      for (auto [a, d] : c.reads) {
        address(a);
        ppu_r(7);  // the read after an address write is skipped
        EXPECT_EQ(ppu_r(7), d) << std::hex << "read at " << a;
      }
      for (auto [a, d] : c.stored) EXPECT_EQ(picture_[size_t(a)], d) << std::hex << "byte at " << a;
    }
  }
}

TEST_F(NesCartridge, NameTableWritesAreMirrored) {
  struct {
    int mirroring, four_screen, renderer, mirror;
  } cases[] = {{NES_MIRROR_VERTICAL, 0, 0, 0x2800},
               {NES_MIRROR_HORIZONTAL, 0, 0, 0x2400},
               {NES_MIRROR_VERTICAL, 0, 1, 0x2800},
               {NES_MIRROR_VERTICAL, 1, 0, -1}};
  for (const auto& c : cases) {
    cart(0, 1, 0);
    picture_.fill(0);
    set_ports(c.renderer, 0);
    nes_mirroring = c.mirroring;
    nes_four_screen = c.four_screen;
    address(0x2000);
    ppu_w(7, 0x5a);
    EXPECT_EQ(picture_[0x2000], 0x5a);
    EXPECT_EQ(picture_[0x2800], c.mirror == 0x2800 ? 0x5a : 0) << c.mirroring << c.renderer << c.four_screen;
    EXPECT_EQ(picture_[0x2400], c.mirror == 0x2400 ? 0x5a : 0) << c.mirroring << c.renderer << c.four_screen;
  }
}

TEST_F(NesCartridge, PatternRamWritesMarkTheirTiles) {
  cart(0, 1, 0);
  address(0x0123);
  ppu_w(7, 0x99);
  EXPECT_EQ(vram_[0x123], 0x99);
  EXPECT_EQ(nes_tile_dirty[0x12], 1);
}

TEST_F(NesCartridge, LineInterruptCountsTheFrame) {
  cart(4, 4, 1);
  ppu_w(0, 0x80);  // NMI on
  // MMC3 counter 3 with IRQs on: the IRQ on the third visible line.
  nes_mapper_dispatch_w(0x4000, 3);
  nes_mapper_dispatch_w(0x6001, 0);
  std::vector<int> codes;
  for (int line = 0; line < NES_LINES; ++line) codes.push_back(nes_scanline_interrupt());
  EXPECT_EQ(codes[0], M6502_INT_NONE);
  EXPECT_EQ(codes[1], M6502_INT_NONE);
  EXPECT_EQ(codes[2], M6502_INT_IRQ);
  EXPECT_EQ(codes[3], M6502_INT_NONE);
  // The NMI of the vertical blank at line 242, once.
  for (int line = 3; line < NES_LINES; ++line)
    EXPECT_EQ(codes[size_t(line)], line == 242 ? M6502_INT_NMI : M6502_INT_NONE) << line;
  EXPECT_EQ(nes_ppu.ppu_scanline, 0);
  EXPECT_EQ(nes_ppu.PPU_Status & PPU_STATUS_VBLANK, 0);
}

TEST_F(NesCartridge, SpriteZeroFlagAtItsLine) {
  cart(0, 1, 0);
  sprites_[0] = 50;
  for (int line = 0; line < 57; ++line) nes_scanline_interrupt();
  EXPECT_EQ(nes_ppu.PPU_Status & PPU_STATUS_SPRITE0, 0);
  nes_scanline_interrupt();  // line 57 = Y + 7
  EXPECT_EQ(nes_ppu.PPU_Status & PPU_STATUS_SPRITE0, PPU_STATUS_SPRITE0);
}

}  // namespace
