// The Dragon 32 and the Color Computer end to end through the system
// harness, on the stub ROM: the test cartridge's text, semigraphics and
// graphics frames (golden hashes and a few pixels), its DAC tone measured
// from the WAV capture, a scripted key and the joystick comparator read by
// the program, the disk sector it reads and writes back complemented, and the
// cassette that the stub ROM decodes into the text screen.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "systems/dragon/dragon_fixture.h"

namespace {

using dragon_fixture::DragonRun;
namespace img = dragon_images;

// The frames the tests look at: one in each of the cartridge's layouts.
constexpr int TEXT_FRAME = 25, SG6_FRAME = 55, GRAPHICS2_FRAME = 85, GRAPHICS4_FRAME = 115;
constexpr int FRAMES = 180;

struct CartridgeRun {
  std::map<int, RunFrame> frames;
  std::vector<uint8_t> vars, sector;
  std::string disk;
};

CartridgeRun run_cartridge(const std::string& system, bool disk) {
  DragonRun d(system);
  d.with_cartridge(disk).press("A", 5, 10);
  CartridgeRun r;
  d.run.each_frame([&](int n) {
    if (n == TEXT_FRAME || n == SG6_FRAME || n == GRAPHICS2_FRAME || n == GRAPHICS4_FRAME) r.frames[n] = screen_frame();
  });
  const size_t vars = d.run.watch(0x0115, 14), sector = d.run.watch(0x2000, 256);
  EXPECT_TRUE(d.run.run(FRAMES)) << d.run.output();
  r.vars = d.run.watched(vars);
  r.sector = d.run.watched(sector);
  if (disk) r.disk = d.disk_after();
  const double expected = img::TONE_HZ, measured = d.run.sound().tone(0.8);
  EXPECT_NEAR(measured, expected, expected * 0.005) << system << ": the DAC square wave";
  return r;
}

// Variables at 0x0115.. of the cartridge, by address.
int var(const CartridgeRun& r, int address) { return r.vars[size_t(address - 0x0115)]; }

constexpr uint32_t GREEN = 0x00ff00, BLACK = 0x000000, BUFF = 0xffffff, YELLOW = 0xffff00, RED = 0xff0000;
// The golden frames of the four layouts (checked pixel by pixel below).
constexpr uint32_t GOLDEN_TEXT = 0x1C24605B, GOLDEN_SG6 = 0x419CE839, GOLDEN_GRAPHICS2 = 0x6F59F677,
                   GOLDEN_GRAPHICS4 = 0x30F08E99;

TEST(DragonRun, ColorComputerCartridge) {
  const CartridgeRun r = run_cartridge("coco", true);
  // Column 1 driven: A (row 0) pressed clears bit 0; the comparator reads
  // set at DAC 0x80 (the centred stick's 0x80) and clear at 0x88.
  EXPECT_EQ(var(r, 0x0120), 0x7e);
  EXPECT_EQ(var(r, 0x0121), 0x80);
  EXPECT_EQ(var(r, 0x0122), 0x00);
  // Track 1 sector 2 read, its complement written to sector 3, status 0 after each.
  EXPECT_EQ(var(r, 0x0115), 0x00);
  EXPECT_EQ(var(r, 0x0116), 0x00);
  for (int k = 0; k < 256; ++k) ASSERT_EQ(r.sector[size_t(k)], img::disk_byte(1, 2, k)) << k;
  std::vector<uint8_t> expected = img::disk();
  for (int k = 0; k < 256; ++k) expected[size_t(4608 + 2 * 256 + k)] = uint8_t(~img::disk_byte(1, 2, k));
  ASSERT_EQ(r.disk.size(), expected.size());
  EXPECT_TRUE(r.disk == std::string(expected.begin(), expected.end())) << "only track 1 sector 3 changed";

  // Text: byte 0x01 (cell 1) is a green A on black; 0x41 (cell 65) black on
  // green; 0x9F (cell 159, row 4) a full semigraphics 4 block in yellow; 0x80
  // (cell 128) black.
  const RunFrame& text = r.frames.at(TEXT_FRAME);
  EXPECT_EQ(text.at(8 + 4, 3), GREEN);   // the top of the A
  EXPECT_EQ(text.at(8 + 0, 3), BLACK);
  EXPECT_EQ(text.at(8 * 1 + 4, 12 * 2 + 3), BLACK);
  EXPECT_EQ(text.at(8 * 1 + 0, 12 * 2 + 3), GREEN);
  EXPECT_EQ(text.at(8 * 31 + 3, 12 * 4 + 6), YELLOW);
  EXPECT_EQ(text.at(8 * 0 + 3, 12 * 4 + 6), BLACK);
  // Semigraphics 6: byte 0xFF (cell 255) has all six blocks in entry 3 (red).
  const RunFrame& sg6 = r.frames.at(SG6_FRAME);
  EXPECT_EQ(sg6.at(8 * 31 + 2, 12 * 7 + 2), RED);
  // Two colours with CSS: set bits buff, clear bits black; byte 0x0F at
  // 0x040F shows 4 black and 4 buff pixels.
  const RunFrame& g2 = r.frames.at(GRAPHICS2_FRAME);
  EXPECT_EQ(g2.at(8 * 15 + 0, 0), BLACK);
  EXPECT_EQ(g2.at(8 * 15 + 7, 0), BUFF);
  // Four colours, CSS clear: byte 0x1B (00 01 10 11) -> green, yellow, blue, red.
  const RunFrame& g4 = r.frames.at(GRAPHICS4_FRAME);
  EXPECT_EQ(g4.at(8 * 27 + 0, 0), GREEN);
  EXPECT_EQ(g4.at(8 * 27 + 3, 0), YELLOW);
  EXPECT_EQ(g4.at(8 * 27 + 7, 0), RED);

  EXPECT_EQ(text.crc32(), GOLDEN_TEXT);
  EXPECT_EQ(sg6.crc32(), GOLDEN_SG6);
  EXPECT_EQ(g2.crc32(), GOLDEN_GRAPHICS2);
  EXPECT_EQ(g4.crc32(), GOLDEN_GRAPHICS4);
}

TEST(DragonRun, Dragon32Cartridge) {
  const CartridgeRun r = run_cartridge("dragon32", false);
  // A lies in row 2 on the Dragon.
  EXPECT_EQ(var(r, 0x0120), 0x7b);
  EXPECT_EQ(var(r, 0x0121), 0x80);
  EXPECT_EQ(var(r, 0x0122), 0x00);
  // The same picture as on the Color Computer.
  EXPECT_EQ(r.frames.at(TEXT_FRAME).crc32(), GOLDEN_TEXT);
  EXPECT_EQ(r.frames.at(SG6_FRAME).crc32(), GOLDEN_SG6);
  EXPECT_EQ(r.frames.at(GRAPHICS2_FRAME).crc32(), GOLDEN_GRAPHICS2);
  EXPECT_EQ(r.frames.at(GRAPHICS4_FRAME).crc32(), GOLDEN_GRAPHICS4);
}

// The CoCo 3 (listed as not working: no GIME video) runs the cartridge from
// RAM block 56 on. Its start palette gives the same picture except that
// semigraphics colours 5 and 6 come out magenta and cyan (the Dragon's
// colour map has them the other way round).
TEST(DragonRun, Coco3Cartridge) {
  const CartridgeRun r = run_cartridge("coco3", true);
  EXPECT_EQ(var(r, 0x0120), 0x7e);
  EXPECT_EQ(var(r, 0x0115), 0x00);
  EXPECT_EQ(var(r, 0x0116), 0x00);
  EXPECT_EQ(r.sector[0], img::disk_byte(1, 2, 0));
  const RunFrame& text = r.frames.at(TEXT_FRAME);
  EXPECT_EQ(text.crc32(), 0x3A909559u);
  EXPECT_EQ(text.at(8 * 31 + 3, 12 * 4 + 6), YELLOW);  // 0x9F
  EXPECT_EQ(text.at(8 * 31 + 3, 12 * 6 + 6), 0xff00ffu);  // 0xDF: entry 5
  EXPECT_EQ(r.frames.at(GRAPHICS4_FRAME).crc32(), GOLDEN_GRAPHICS4);
}

// A map-type switch under the running program: the cartridge copies a
// routine to 0x1000, which in RAM mode puts a different copy of 0xC100-0xC109
// into the RAM behind the cartridge, goes back to ROM mode and jumps to
// 0xC100, where STA $FFDF switches to RAM mode under its own feet: the next
// instruction must come from RAM (0xAA into 0x0140), not from the ROM (0x55).
std::vector<uint8_t> map_switch_cartridge() {
  std::vector<uint8_t> c(0x10a, 0x12);
  img::place(c, 0x00, {
      0x10, 0xce, 0x7f, 0x00,  // C000       LDS   #$7F00
      0x8e, 0xc0, 0x40,        // C004       LDX   #$C040
      0xce, 0x10, 0x00,        // C007       LDU   #$1000
      0xc6, 0x30,              // C00A       LDB   #48
      0xa6, 0x80,              // C00C L     LDA   ,X+
      0xa7, 0xc0,              // C00E       STA   ,U+
      0x5a,                    // C010       DECB
      0x26, 0xf9,              // C011       BNE   L
      0x7e, 0x10, 0x00,        // C013       JMP   $1000
  });
  img::place(c, 0x40, {
      0xb7, 0xff, 0xdf,        // 1000       STA   $FFDF   RAM mode
      0x8e, 0x10, 0x20,        // 1003       LDX   #$1020
      0xce, 0xc1, 0x00,        // 1006       LDU   #$C100
      0xc6, 0x0a,              // 1009       LDB   #10
      0xa6, 0x80,              // 100B L2    LDA   ,X+
      0xa7, 0xc0,              // 100D       STA   ,U+
      0x5a,                    // 100F       DECB
      0x26, 0xf9,              // 1010       BNE   L2
      0xb7, 0xff, 0xde,        // 1012       STA   $FFDE   ROM mode
      0x7e, 0xc1, 0x00,        // 1015       JMP   $C100
  });
  img::place(c, 0x60, {
      0xb7, 0xff, 0xdf,        // 1020 (RAM C100) STA $FFDF
      0x86, 0xaa,              // 1023 (RAM C103) LDA #$AA
      0xb7, 0x01, 0x40,        // 1025 (RAM C105) STA $0140
      0x20, 0xfe,              // 1028 (RAM C108) BRA *
  });
  img::place(c, 0x100, {
      0xb7, 0xff, 0xdf,        // C100       STA   $FFDF   RAM mode under the PC
      0x86, 0x55,              // C103       LDA   #$55    (ROM; RAM has #$AA)
      0xb7, 0x01, 0x40,        // C105       STA   $0140
      0x20, 0xfe,              // C108       BRA   *
  });
  return c;
}

TEST(DragonRun, MapTypeSwitchUnderTheProgram) {
  for (const char* system : {"coco", "coco3"}) {
    SCOPED_TRACE(system);
    DragonRun d(system);
    d.run.dir().write("roms/switch.pak", img::pak(0xc000, map_switch_cartridge()));
    d.run.image("switch.pak");
    const size_t result = d.run.watch(0x0140, 1);
    ASSERT_TRUE(d.run.run(10)) << d.run.output();
    EXPECT_EQ(d.run.watched(result)[0], 0xaa);
  }
}

// CoCo 3 palette register 0 set to 0x3F: colour 0, the ink of semigraphics
// 4 bytes 0x8n, turns white and the register reads back.
TEST(DragonRun, Coco3PaletteRegister) {
  DragonRun d("coco3");
  const std::vector<uint8_t> program = {
      0x86, 0x3f,        // C000       LDA   #$3F
      0xb7, 0xff, 0xb0,  // C002       STA   $FFB0
      0x8e, 0x04, 0x00,  // C005       LDX   #$0400
      0x86, 0x8f,        // C008       LDA   #$8F    all four blocks, colour entry 0
      0xa7, 0x80,        // C00A L     STA   ,X+
      0x8c, 0x06, 0x00,  // C00C       CMPX  #$0600
      0x26, 0xf9,        // C00F       BNE   L
      0x20, 0xfe,        // C011       BRA   *
  };
  d.run.dir().write("roms/palette.pak", img::pak(0xc000, program));
  d.run.image("palette.pak");
  const size_t reg = d.run.watch(0xffb0, 2);
  ASSERT_TRUE(d.run.run(10)) << d.run.output();
  EXPECT_EQ(d.run.watched(reg)[0], 0x3f);
  EXPECT_EQ(d.run.watched(reg)[1], 54);  // register 1 keeps its start value
  EXPECT_EQ(d.run.frame().at(0, 0), BUFF);
  EXPECT_EQ(d.run.frame().at(255, 191), BUFF);
}

TEST(DragonRun, StubDecodesTheCassette) {
  DragonRun d("coco");
  d.with_cassette();
  const size_t screen = d.run.watch(0x0400, 16), motor = d.run.watch(0x008f, 3);
  ASSERT_TRUE(d.run.run(60)) << d.run.output();
  const std::vector<uint8_t> expected = img::cassette();
  EXPECT_EQ(d.run.watched(screen), expected);
  // The motor handler's marks at 0x8F and 0x91.
  EXPECT_EQ(d.run.watched(motor)[0], 3);
  EXPECT_EQ(d.run.watched(motor)[2], 2);
}

}  // namespace
