// The Genesis video chip through its ports (command words, registers, the
// data port, transfers, fill, status) and its frame renderer on prepared
// memories (layer order, sprite links and priority, scroll modes). The
// renderer draws colour numbers here: the pen of colour i is i.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/bitmap.h"
#include "core/driver.h"
#include "systems/sega/genesis.h"
#include "systems/sega/genesis_vdp.h"

namespace {

GenesisVdp& v = genesis_vdp;

void ctrl(int word) { genesis_vdp_control_port_w(0, word); }
void data(int word) { genesis_vdp_data_port_w(0, word); }
void reg(int n, int value) { ctrl(0x8000 | n << 8 | value); }
// The two command words of an access code at a byte address.
void command(int code, int address) {
  ctrl((code & 3) << 14 | (address & 0x3fff));
  ctrl((code >> 2) << 4 | address >> 14);
}

class GenesisVdpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = *Machine;
    Machine->setup = driver_genesis.setup;
    Machine->color_depth = 8;
    v = GenesisVdp{};
    ASSERT_EQ(genesis_vh_start(), 0);
    for (int i = 0; i < 64; ++i) v.pen[i] = uint16_t(i);
  }
  void TearDown() override {
    genesis_vh_stop();
    *Machine = saved_;
  }
  MachineInstance saved_;
};

TEST_F(GenesisVdpTest, CommandWordsDecodeAddressAndCode) {
  struct Case {
    int first, second;
    int address, code;
  } cases[] = {
      {0x4000, 0x0000, 0x0000, 1}, {0xc000, 0x0000, 0x0000, 3},    {0x0000, 0x0020, 0x0000, 8},
      {0x4000, 0x0010, 0x0000, 5}, {0x0000, 0x0010, 0x0000, 4},    {0x7c00, 0x0003, 0xfc00, 1},
      {0x6000, 0x0083, 0xe000, 0x21}, {0x3fff, 0x0002, 0xbfff, 0}, {0xc07e, 0x00f0, 0x007e, 0x3f},
  };
  for (const Case& c : cases) {
    ctrl(c.first);
    EXPECT_EQ(v.first_word, 0);
    ctrl(c.second);
    EXPECT_EQ(v.first_word, 1);
    EXPECT_EQ(v.address, c.address) << std::hex << c.first << " " << c.second;
    EXPECT_EQ(v.code, c.code) << std::hex << c.first << " " << c.second;
  }
}

TEST_F(GenesisVdpTest, ARegisterWriteBetweenTheWordsStartsAFreshCommand) {
  ctrl(0x4000);  // a first word
  reg(15, 2);
  EXPECT_EQ(v.increment, 2);
  EXPECT_EQ(v.first_word, 1);
  ctrl(0xc004);  // first again: colour RAM write at 4
  ctrl(0x0000);
  EXPECT_EQ(v.code, 3);
  EXPECT_EQ(v.address, 4);
  data(0x0eee);
  EXPECT_EQ(v.cram[2], 0x0eee);
}

TEST_F(GenesisVdpTest, DataPortWritesStepAndMarkChanges) {
  reg(15, 2);
  std::memset(v.tile_changed, 0, sizeof v.tile_changed);
  command(1, 0);
  for (int w : {0x1111, 0x2222, 0x3333}) data(w);
  EXPECT_EQ(v.vram[0], 0x1111);
  EXPECT_EQ(v.vram[1], 0x2222);
  EXPECT_EQ(v.vram[2], 0x3333);
  EXPECT_EQ(v.vram[3], 0);
  EXPECT_EQ(v.tile_changed[0][0], 1);
  EXPECT_EQ(v.tile_changed[1][0], 1);
  EXPECT_EQ(v.tile_changed[0][1], 0);
  // Colour RAM and vertical-scroll RAM read back what was written.
  std::memset(v.colour_changed, 0, sizeof v.colour_changed);
  command(3, 4);
  data(0x0a4e);
  command(8, 4);
  EXPECT_EQ(genesis_vdp_data_port_r(0), 0x0a4e);
  EXPECT_EQ(v.colour_changed[2], 1);
  command(5, 6);
  data(0x0123);
  command(4, 6);
  EXPECT_EQ(genesis_vdp_data_port_r(0), 0x0123);
  command(0, 2);
  EXPECT_EQ(genesis_vdp_data_port_r(0), 0x2222);
  EXPECT_EQ(genesis_vdp_data_port_r(0), 0x3333);  // stepped by 2
  // A byte write keeps the other byte of the word.
  command(1, 0);
  genesis_vdp_data_port_w(0, int(0xff0000abu));
  EXPECT_EQ(v.vram[0], 0x11ab);
}

TEST_F(GenesisVdpTest, AddressesAndBasesStayInsideTheirMemories) {
  reg(15, 2);
  command(3, 0x84);  // colour RAM is 128 bytes: entry 2
  data(0x0111);
  EXPECT_EQ(v.cram[2], 0x0111);
  command(5, 0xce);  // vertical-scroll RAM decodes 7 bits: entry 39
  data(0x0222);
  EXPECT_EQ(v.vsram[39], 0x0222);
  command(5, 0x50);  // past its 40 entries: dropped, read as 0
  data(0x0333);
  command(4, 0x50);
  EXPECT_EQ(genesis_vdp_data_port_r(0), 0);
  command(8, 0xfe);
  EXPECT_EQ(genesis_vdp_data_port_r(0), v.cram[63]);
  for (int n : {2, 3, 4, 5, 13}) reg(n, 0xff);
  EXPECT_EQ(v.plane_a, 0xe000u);
  EXPECT_EQ(v.window, 0xf800u);
  EXPECT_EQ(v.plane_b, 0xe000u);
  EXPECT_EQ(v.sprites, 0xfe00u);
  EXPECT_EQ(v.hscroll, 0xfc00u);
  reg(16, 0x31);
  EXPECT_EQ(v.plane_w, 64);
  EXPECT_EQ(v.plane_h, 128);
  reg(16, 0x22);
  EXPECT_EQ(v.plane_w, 2);
  EXPECT_EQ(v.plane_h, 2);
}

// Transfers and the fill, with the source regions as the machine has them.
class GenesisTransferTest : public GenesisVdpTest {
 protected:
  void SetUp() override {
    GenesisVdpTest::SetUp();
    cart_.assign(GENESIS_CART_BUFFER, 0);
    Machine->region_base[0] = cart_.data();
    Machine->region_size[0] = GENESIS_CART_BUFFER;
    for (int i = 0; i < 0x10000; i += 2) {
      genesis_work_ram[i] = uint8_t(i >> 1);       // low byte: word index
      genesis_work_ram[i + 1] = uint8_t(i >> 9);   // high byte
    }
    reg(1, 0x10);  // transfers on
    reg(15, 2);
  }
  // Length in words and the 68000 source address; mode from register 23.
  void setup(int length, uint32_t source, int mode) {
    reg(19, length & 0xff);
    reg(20, length >> 8);
    reg(21, (source >> 1) & 0xff);
    reg(22, (source >> 9) & 0xff);
    reg(23, mode << 6 | ((source >> 17) & 0x7f));
  }
  static uint16_t ram_word(uint32_t a) { return uint16_t(genesis_work_ram[a & 0xffff] | genesis_work_ram[(a + 1) & 0xffff] << 8); }
  std::vector<uint8_t> cart_;
};

TEST_F(GenesisTransferTest, SixteenWordsFromWorkRam) {
  std::memset(v.tile_changed, 0, sizeof v.tile_changed);
  setup(0x10, 0xff0100, 1);
  command(0x21, 0x1000);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(v.vram[0x800 + i], ram_word(0x100 + 2 * i)) << i;
  EXPECT_EQ(v.vram[0x800 + 16], 0);
  EXPECT_EQ(v.tile_changed[0][0x1000 >> 5], 1);
  EXPECT_EQ(v.tile_changed[1][(0x1000 >> 5) + 1], 0);
}

TEST_F(GenesisTransferTest, SourcesWrapAndDestinationsStayInside) {
  // Work RAM's last two words, then its first two.
  setup(4, 0xfffffc, 1);
  command(0x21, 0xfffc);  // and the destination wraps at 64 KB
  EXPECT_EQ(v.vram[0x7ffe], ram_word(0xfffc));
  EXPECT_EQ(v.vram[0x7fff], ram_word(0xfffe));
  EXPECT_EQ(v.vram[0], ram_word(0));
  EXPECT_EQ(v.vram[1], ram_word(2));
  // The cartridge's last word, then its first.
  cart_[0x3ffffe] = 0x34, cart_[0x3fffff] = 0x12;
  cart_[0] = 0x78, cart_[1] = 0x56;
  setup(2, 0x3ffffe, 0);
  std::memset(v.colour_changed, 0, sizeof v.colour_changed);
  command(0x23, 0x7e);  // into colour RAM: entry 63, then entry 0
  EXPECT_EQ(v.cram[63], 0x1234);
  EXPECT_EQ(v.cram[0], 0x5678);
  EXPECT_EQ(v.colour_changed[63], 1);
  EXPECT_EQ(v.colour_changed[0], 1);
  EXPECT_EQ(v.colour_changed[1], 0);
  // 80 words into vertical-scroll RAM: its 40 entries take the first 40
  // (addresses 0x50-0x7F are dropped), then addresses 0x80 on wrap to 0.
  setup(80, 0xff0000, 1);
  command(0x25, 0);
  EXPECT_EQ(v.vsram[0], ram_word(2 * 64));
  EXPECT_EQ(v.vsram[15], ram_word(2 * 79));
  EXPECT_EQ(v.vsram[16], ram_word(2 * 16));
  EXPECT_EQ(v.vsram[39], ram_word(2 * 39));
}

TEST_F(GenesisTransferTest, FillAtTheNextDataWrite) {
  setup(4, 0, 2);
  command(0x21, 0x100);
  EXPECT_EQ(v.vram[0x80], 0);  // armed, not done
  data(0xabcd);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(v.vram[0x80 + i], 0xabcd) << i;
  EXPECT_EQ(v.vram[0x84], 0);
  // A fill of colour RAM past its end wraps inside it.
  setup(0x400, 0, 2);
  command(0x23, 0x7c);
  data(0x0e0e);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(v.cram[i], 0x0e0e) << i;
  // Transfers off: the same command is a plain write.
  reg(1, 0x00);
  command(0x21, 0x200);
  data(0x1234);
  EXPECT_EQ(v.vram[0x100], 0);
}

// Every register at its highest value, the longest transfers and fills into
// every memory, then a frame of video RAM full of 0xFF (the largest sprites,
// links and positions everywhere): everything stays inside its memory (the
// sanitizer build checks).
TEST_F(GenesisTransferTest, HostileRegistersStayInside) {
  for (int n = 0; n < 32; ++n) reg(n, 0xff);
  reg(1, 0x7c);  // transfers on, 240 lines
  for (int mode : {0, 1, 2, 3}) {
    for (int code : {0x21, 0x23, 0x25, 0x20, 0x3f}) {
      setup(0xffff, 0xfffffe, mode);
      command(code, 0xffff);
      data(0xffff);
    }
  }
  std::memset(v.vram, 0xff, sizeof v.vram);
  std::memset(v.vsram, 0x7f, sizeof v.vsram);
  reg(11, 0x07);
  for (int n : {2, 4, 5, 13, 16}) reg(n, 0xff);
  genesis_render_frame(0);
  genesis_draw_sprites(0x8000);
  genesis_draw_sprites(0);
  EXPECT_EQ(genesis_draw_lines(v.frame, 0, 240), 239);
}

TEST_F(GenesisVdpTest, StatusBitThreeFlickers) {
  int seen[2] = {};
  for (int i = 0; i < 64; ++i) {
    const int s = genesis_vdp_status_r(0);
    EXPECT_EQ(s & ~0x08, 0);
    seen[s >> 3]++;
  }
  EXPECT_GT(seen[0], 0);
  EXPECT_GT(seen[1], 0);
  EXPECT_EQ(genesis_hv_counter_r(0), 0);
}

// --- the renderer ---

constexpr int BACKDROP = 63;

class GenesisRenderTest : public GenesisVdpTest {
 protected:
  void SetUp() override {
    GenesisVdpTest::SetUp();
    reg(2, 0x30);   // plane A 0xC000
    reg(4, 0x07);   // plane B 0xE000
    reg(5, 0x6c);   // sprites 0xD800
    reg(7, BACKDROP);
    reg(12, 0x81);  // 320 wide
    reg(13, 0x3f);  // horizontal scroll 0xFC00
    reg(16, 0x01);  // 64 x 32 cells
    for (int t = 1; t < 16; ++t) solid_tile(t, t);
  }
  // Tile t with every pixel p.
  void solid_tile(int t, int p) {
    for (int i = 0; i < 16; ++i) v.vram[t * 16 + i] = uint16_t(p * 0x1111);
  }
  void name(uint32_t base, int row, int column, int entry) { v.vram[(base >> 1) + row * 64 + column] = uint16_t(entry); }
  void sprite(int n, int x, int y, int size, int link, int attributes) {
    uint16_t* s = &v.vram[(0xd800 >> 1) + n * 4];
    s[0] = uint16_t(y), s[1] = uint16_t(size << 8 | link), s[2] = uint16_t(attributes), s[3] = uint16_t(x);
  }
  void hscroll(int word, int value) { v.vram[(0xfc00 >> 1) + word] = uint16_t(value); }
  // The tests write tiles straight into video RAM: all are marked changed.
  int draw() {
    std::memset(v.tile_changed, 1, sizeof v.tile_changed);
    return genesis_draw_lines(v.frame, 0, 224);
  }
  int at(int x, int y) const { return v.frame->row8(y)[x]; }
  void sprites() {
    genesis_draw_sprites(0x8000);
    genesis_draw_sprites(0);
  }
};

TEST_F(GenesisRenderTest, LayerOrderByThePriorityBits) {
  const uint32_t words[8] = {0x41230, 0x41230, 0x42310, 0x42130, 0x41320, 0x41230, 0x43120, 0x41230};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(genesis_layer_order[i], words[i]) << i;
  // Plane A colour 1, plane B colour 2, a sprite colour 3 of palette 1.
  const int a = 1, b = 2, s = 16 + 3;
  const int winner[8] = {s, s, b, s, a, s, a, s};
  for (int i = 0; i < 8; ++i) {
    const int pa = i >> 2 & 1, pb = i >> 1 & 1, ps = i & 1;
    name(0xc000, 0, 0, pa << 15 | 1);
    name(0xe000, 0, 0, pb << 15 | 2);
    sprite(0, 128, 128, 0, 0, ps << 15 | 1 << 13 | 3);
    sprites();
    draw();
    EXPECT_EQ(at(0, 0), winner[i]) << "A " << pa << " B " << pb << " sprite " << ps;
  }
  EXPECT_EQ(at(8, 0), BACKDROP);  // nothing there: the backdrop
}

TEST_F(GenesisRenderTest, TransparentPixelsShowTheLayerBelow) {
  name(0xc000, 0, 0, 0x8000 | 0);  // high priority, tile 0: transparent
  name(0xe000, 0, 0, 5);
  draw();
  EXPECT_EQ(at(3, 3), 5);
  // Palettes: plane B palette 2 gives colours 32-47.
  name(0xe000, 0, 1, 2 << 13 | 7);
  draw();
  EXPECT_EQ(at(8, 0), 32 + 7);
}

TEST_F(GenesisRenderTest, SpriteLinksOrderAndPriority) {
  // Two overlapping 8 x 8 sprites of equal priority: the earlier shows.
  sprite(0, 128, 128, 0, 1, 1);
  sprite(1, 132, 128, 0, 0, 2);
  sprites();
  draw();
  EXPECT_EQ(at(0, 0), 1);
  EXPECT_EQ(at(4, 0), 1);
  EXPECT_EQ(at(11, 0), 2);
  // The later one high priority: it shows wherever they overlap.
  sprite(1, 132, 128, 0, 0, 0x8000 | 2);
  sprites();
  draw();
  EXPECT_EQ(at(4, 0), 2);
  EXPECT_EQ(at(3, 0), 1);
  // A sprite at 0, 0 is off screen; the walk ends at link 0 (sprite 2 unseen).
  sprite(0, 0, 0, 0, 0, 4);
  sprite(2, 128, 136, 0, 0, 6);
  sprites();
  draw();
  EXPECT_EQ(at(0, 0), BACKDROP);
  EXPECT_EQ(at(0, 8), BACKDROP);
  // A list that links back on itself is walked at most 256 entries.
  sprite(0, 128, 128, 0, 1, 4);
  sprite(1, 128, 136, 0, 1, 6);
  sprites();
  draw();
  EXPECT_EQ(at(0, 0), 4);
  EXPECT_EQ(at(0, 8), 6);
  // The visible part of the sprite bitmap is clear again after a frame.
  for (int y = 0; y < 224; ++y)
    for (int x = 0; x < 320; ++x)
      ASSERT_EQ(v.sprite_map[size_t(y + 128) * GENESIS_SPRITE_MAP + x + 128], 0) << x << " " << y;
}

TEST_F(GenesisRenderTest, SpriteCellsRunDownColumnsAndFlip) {
  struct Case {
    const char* name;
    int flips;
    int top_left, bottom_left, top_right;
  } cases[] = {
      {"plain", 0x0000, 1, 2, 3}, {"h", 0x0800, 3, 4, 1}, {"v", 0x1000, 2, 1, 4}, {"hv", 0x1800, 4, 3, 2}};
  for (const Case& c : cases) {
    sprite(0, 128, 128, 0x05, 0, c.flips | 1);  // 2 x 2 cells: tiles 1 2 down, 3 4 down
    sprites();
    draw();
    EXPECT_EQ(at(0, 0), c.top_left) << c.name;
    EXPECT_EQ(at(0, 8), c.bottom_left) << c.name;
    EXPECT_EQ(at(8, 0), c.top_right) << c.name;
  }
  // Pixels flip inside the tile too: a tile with one pixel at column 0, row 0.
  std::memset(&v.vram[20 * 16], 0, 32);
  v.vram[20 * 16] = 0x9000;
  sprite(0, 128, 128, 0, 0, 0x1800 | 20);
  sprites();
  draw();
  EXPECT_EQ(at(7, 7), 9);
  EXPECT_EQ(at(0, 0), BACKDROP);
}

TEST_F(GenesisRenderTest, HorizontalScrollModes) {
  name(0xc000, 0, 0, 1);  // plane A column 0 of every line of row 0
  struct Case {
    const char* name;
    int mode;
    int word, value;
    int line, x;  // where plane column 0 shows on that line
  } cases[] = {
      {"whole screen", 0, 0, 8, 0, 8},
      {"wraps at the plane width", 0, 0, -200, 0, 312},
      {"per strip", 2, 16, 24, 8, 24},  // word 16: lines 8-15
      {"per line", 3, 2 * 5, 40, 5, 40},
  };
  for (const Case& c : cases) {
    std::memset(&v.vram[0xfc00 >> 1], 0, 0x400);
    reg(11, c.mode);
    hscroll(c.word, c.value);
    name(0xc000, 1, 0, 1);
    draw();
    const int line = c.line;
    // Plane A row 0/1 column 0 (8 pixels of colour 1) starts at x.
    EXPECT_EQ(at(c.x, line), 1) << c.name;
    EXPECT_EQ(at((c.x + 8) % 320, line), BACKDROP) << c.name;
    if (c.x > 0) {
      EXPECT_EQ(at(c.x - 1, line), BACKDROP) << c.name;
    }
  }
  // Per strip: strip 0 (lines 0-7) takes word 0, unscrolled.
  reg(11, 2);
  std::memset(&v.vram[0xfc00 >> 1], 0, 0x400);
  hscroll(16, 24);
  draw();
  EXPECT_EQ(at(0, 7), 1);
  EXPECT_EQ(at(24, 8), 1);
  EXPECT_EQ(at(0, 8), BACKDROP);
}

TEST_F(GenesisRenderTest, VerticalScrollPerSixteenPixelColumn) {
  // Plane A row 1 (lines 8-15) coloured 3 across the plane.
  for (int c = 0; c < 64; ++c) name(0xc000, 1, c, 3);
  reg(11, 0x04);
  v.vsram[2] = 8;  // column 16-31's plane A moves up 8 lines
  v.vsram[5] = 0;
  draw();
  EXPECT_EQ(at(0, 0), BACKDROP);
  EXPECT_EQ(at(15, 8), 3);
  EXPECT_EQ(at(16, 0), 3);
  EXPECT_EQ(at(31, 0), 3);
  EXPECT_EQ(at(32, 0), BACKDROP);
  EXPECT_EQ(at(16, 8), BACKDROP);
  // Mode 0: words 0 and 1 for the whole line.
  reg(11, 0x00);
  v.vsram[0] = 8;
  draw();
  EXPECT_EQ(at(0, 0), 3);
  EXPECT_EQ(at(300, 0), 3);
}

// A tile written through the data port is drawn anew in the next frame.
TEST_F(GenesisRenderTest, TilesWrittenThroughThePortAreRedrawn) {
  name(0xe000, 0, 0, 2);
  draw();
  EXPECT_EQ(at(0, 0), 2);
  reg(15, 2);
  command(1, 2 * 32);  // tile 2, row 0
  data(0x5555);
  data(0x5555);
  EXPECT_EQ(genesis_draw_lines(v.frame, 0, 224), 223);
  EXPECT_EQ(at(0, 0), 5);
  EXPECT_EQ(at(0, 1), 2);
}

TEST_F(GenesisRenderTest, EveryLineIsDrawnAndTheCountCaps) {
  for (int c = 0; c < 64; ++c)
    for (int r = 0; r < 32; ++r) name(0xe000, r, c, 2);
  EXPECT_EQ(draw(), 223);
  EXPECT_EQ(at(0, 223), 2);
  EXPECT_EQ(at(319, 223), 2);
  reg(1, 0x08);  // 240 lines: the frame bitmap keeps its 224
  EXPECT_EQ(genesis_draw_lines(v.frame, 0, v.lines), 239);
}

}  // namespace
