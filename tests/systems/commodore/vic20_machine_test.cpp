// VIC-20 driver: the RAM expansions by setting, the RAM fill at a start,
// colour RAM and the VIC's view of memory, the image identifier and loader
// (with the refusals of images that do not fit), and the keyboard, joystick
// and paddle buttons as the VIAs read them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/image_problem.h"
#include "input/input.h"
#include "vic20_fixture.h"

namespace {

class Vic20Machine : public Vic20Fixture {};

constexpr int kBlocks[] = {0x0400, 0x2000, 0x4000, 0x6000, 0xa000};

TEST_F(Vic20Machine, TheRamSettingDecidesWhichBlocksHoldRam) {
  const struct {
    int setting;
    bool present[5];  // by kBlocks
  } cases[] = {
      {VC20_RAM_NONE, {false, false, false, false, false}},
      {VC20_RAM_3K, {true, false, false, false, false}},
      {VC20_RAM_8K, {false, true, false, false, false}},
      {VC20_RAM_16K, {false, true, true, false, false}},
      {VC20_RAM_32K, {false, true, true, true, true}},
      {VC20_RAM_CUSTOM | 0x08 | 0x40, {true, false, false, true, false}},
      {VC20_RAM_CUSTOM | 0xf8, {true, true, true, true, true}},
      {VC20_RAM_CUSTOM, {false, false, false, false, false}},
      {VC20_RAM_3K | 0x80, {true, false, false, false, false}},  // the custom bits count only with "Custom"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    mem_release();
    use_inputs(VC20_PORT_RAM, c.setting);
    start();
    for (int i = 0; i < 5; ++i) {
      const int a = kBlocks[i] + 0x123;
      EXPECT_EQ(vc20_block_present(kBlocks[i], c.setting), c.present[i]) << std::hex << kBlocks[i];
      ram()[a] = 0xc3;  // the region's byte: what an absent block (or a cartridge) shows
      bus16_write_byte(a, 0x5a);
      EXPECT_EQ(bus16_read_byte(a), c.present[i] ? 0x5a : 0xc3) << std::hex << a;
    }
  }
}

TEST_F(Vic20Machine, AStartFillsLowRamAndColourRamInBlocks) {
  start();
  const struct {
    int address, value;
  } bytes[] = {{0x0000, 0xff}, {0x003f, 0xff}, {0x0040, 0x00}, {0x0080, 0xff}, {0x03ff, 0x00},
               {0x9400, 0xff}, {0x9440, 0xf0}, {0x97ff, 0xf0}, {0x0400, 0x00}, {0x1000, 0x00}};
  for (const auto& b : bytes) EXPECT_EQ(ram()[b.address], b.value) << std::hex << b.address;
}

TEST_F(Vic20Machine, ColourRamKeepsItsNibbleAndTheVicSeesItWithEachByte) {
  start();
  bus16_write_byte(0x9605, 0x3a);
  EXPECT_EQ(ram()[0x9605], 0xfa);
  ram()[0x8010] = 0x81;  // the character ROM
  ram()[0x1e05] = 0x42;  // screen RAM
  ram()[0x0005] = 0x24;
  const struct {
    int vic, value;
  } fetches[] = {
      {0x0010, 0xf81},  // character ROM, colour cell 0x010 (filled with 0xFF: nibble F)
      {0x3e05, 0xa42},  // CPU 0x1E05, colour cell 0x205 (CPU 0x9605)
      {0x2005, 0xf24},  // CPU 0x0005, colour cell 0x005
      {0x1000, 0xfff},  // CPU 0x9000 and above: nothing
      {0x7e05, 0xa42},  // 14 bits only
  };
  for (const auto& f : fetches) EXPECT_EQ(vc20_dma_read(f.vic), f.value) << std::hex << f.vic;
}

// --- images ---

std::vector<uint8_t> bytes(int n, int seed = 7) {
  std::vector<uint8_t> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[size_t(i)] = uint8_t(i * seed + 1);
  return v;
}
std::vector<uint8_t> prg(int address, int n) {
  std::vector<uint8_t> v = {uint8_t(address), uint8_t(address >> 8)};
  for (uint8_t b : bytes(n)) v.push_back(b);
  return v;
}
std::vector<uint8_t> signed_image(int n) {
  std::vector<uint8_t> v = bytes(n);
  const uint8_t signature[] = {0x41, 0x30, 0x20, 0xc3, 0xc2, 0xcd};
  for (int i = 0; i < 6; ++i) v[size_t(4 + i)] = signature[i];
  return v;
}

TEST_F(Vic20Machine, ImagesAreRecognisedBySignatureOrExtension) {
  dir_.write("cart", signed_image(64));
  dir_.write("plain", bytes(64));
  for (const char* name : {"x.a0", "x.A0", "x.20", "x.40", "x.60", "x.bin", "x.ROM", "x.prg", "x.txt"})
    dir_.write(name, bytes(64));
  const struct {
    const char* name;
    int fits;
  } cases[] = {{"cart", 1}, {"plain", 0}, {"x.a0", 1}, {"x.A0", 1}, {"x.20", 1}, {"x.40", 1}, {"x.60", 1},
               {"x.bin", 1}, {"x.ROM", 1}, {"x.prg", 1}, {"x.txt", 0}, {"missing.a0", 0}};
  for (const auto& c : cases) EXPECT_EQ(vc20_rom_id(c.name, "vic20"), c.fits) << c.name;
  EXPECT_NE(log_.text().find("rom missing.a0 not found\n"), std::string::npos);
}

TEST_F(Vic20Machine, ImagesLoadWhereTheirNameOrHeaderSaysAndOnlyIfTheyFit) {
  const struct {
    const char* name;
    std::vector<uint8_t> image;  // empty: no file
    int address;                 // where the first data byte lands; 0: refused
    const char* reason;
  } cases[] = {
      {"a.a0", bytes(100), 0xa000, nullptr},
      {"b.A0", bytes(0x6000), 0xa000, nullptr},  // exactly up to 0xFFFF
      {"c.60", bytes(0x2000), 0x6000, nullptr},
      {"d.20", bytes(0x100), 0x2000, nullptr},
      {"e.40", bytes(0x100), 0x4000, nullptr},
      {"f.bin", bytes(0x4000), 0x4000, nullptr},  // 16 KB without an address: 0x4000
      {"g.rom", bytes(0x2000), 0xa000, nullptr},
      {"cart16", signed_image(0x4000), 0x4000, nullptr},
      {"h.prg", prg(0x1001, 300), 0x1001, nullptr},
      {"i.prg", prg(0xfff0, 16), 0xfff0, nullptr},
      {"big.a0", bytes(0x6001), 0, "0x6001 bytes at 0xA000 pass the end of the 64 KB address space"},
      {"j.60", bytes(0xa001), 0, "0xA001 bytes at 0x6000 pass the end"},
      {"k.prg", prg(0xfff0, 17), 0, "0x11 bytes at 0xFFF0 pass the end"},
      {"l.prg", {0x01}, 0, "1 bytes: shorter than a .prg's 2-byte load address"},
      {"notes.txt", bytes(10), 0, "not a VIC-20 image"},
      {"missing.a0", {}, 0, "missing.a0: no such file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::fill(region_.begin(), region_.end() - 1, 0);
    image_problem_clear();
    if (!c.image.empty()) dir_.write(c.name, c.image);
    run_options.rom_names[0] = c.name;
    const int checked = vc20_check_images();
    EXPECT_EQ(region_[0xa000], 0) << "a check reads nothing";
    EXPECT_EQ(vc20_load_images(true), checked);
    if (c.address) {
      EXPECT_EQ(checked, 0) << image_problem_line();
      const bool is_prg = std::string(c.name).ends_with(".prg");
      const size_t size = c.image.size() - (is_prg ? 2 : 0);
      EXPECT_TRUE(std::equal(c.image.end() - long(size), c.image.end(), region_.begin() + c.address));
    } else {
      EXPECT_EQ(checked, 1);
      EXPECT_NE(image_problem_line().find(c.reason), std::string::npos) << image_problem_line();
    }
    EXPECT_EQ(region_[0x10000], 0xee) << "nothing past the region";
  }
  EXPECT_NE(log_.text().find("loading rom h.prg at 1001 size:012c\n"), std::string::npos);
  EXPECT_NE(log_.text().find("rom prg 1001\n"), std::string::npos);
}

// --- keyboard and joystick ---

TEST_F(Vic20Machine, ColumnSelectsGiveTheRowsOfTheHeldKeys) {
  const struct {
    std::vector<int> keys;  // standard key codes
    int port_b, port_a;
  } cases[] = {
      {{}, 0x00, 0xff},
      {{STDKEY_A}, 0xfb, 0xfd},  // column 2, row 1
      {{STDKEY_A}, 0xff, 0xff},
      {{STDKEY_A}, 0x00, 0xfd},
      {{STDKEY_A, STDKEY_Q}, 0xbb, 0xfc},  // Q: column 6, row 0
      {{STDKEY_A, STDKEY_Q}, 0xbf, 0xfe},
      {{STDKEY_ENTER}, 0xfd, 0x7f},
      {{STDKEY_UP}, 0xe7, 0x3f},  // Special CRSR Up: CRSR-DOWN UP and the right shift
      {{STDKEY_UP}, 0xf7, 0x7f},
      {{STDKEY_UP}, 0xef, 0xbf},
      {{STDKEY_LEFT}, 0xfb, 0x7f},  // Special CRSR Left: CRSR-RIGHT LEFT and the right shift
      {{STDKEY_LEFT}, 0xef, 0xbf},
      {{STDKEY_LEFT}, 0xf7, 0xff},
      {{STDKEY_PGUP}, 0x00, 0xff},  // RESTORE is not wired
  };
  for (const auto& c : cases) {
    keys_.release_all();
    for (int k : c.keys) keys_.hold(k);
    input_frame();
    via1_write_portb(0, c.port_b);
    EXPECT_EQ(via1_read_porta(0), c.port_a) << "port B " << std::hex << c.port_b;
  }
  EXPECT_NE(log_.text().find("via1_write_portb: $BF\n"), std::string::npos);
}

TEST_F(Vic20Machine, ShiftLockLatchesTheLeftShift) {
  via1_write_portb(0, 0xf7);
  keys_.hold(STDKEY_CAPSLOCK);
  input_frame();
  keys_.release_all();
  input_frame();
  EXPECT_EQ(via1_read_porta(0), 0xfd);
  keys_.hold(STDKEY_CAPSLOCK);
  input_frame();
  keys_.release_all();
  input_frame();
  EXPECT_EQ(via1_read_porta(0), 0xff);
}

TEST_F(Vic20Machine, JoystickAndPaddleButtonsReadThroughBothVias) {
  const struct {
    int devices;
    std::vector<int> keys;
    int via0_a, via1_b;
  } cases[] = {
      {VC20_JOYSTICK_ON | VC20_PADDLES_ON, {}, 0xff, 0xff},
      {VC20_JOYSTICK_ON | VC20_PADDLES_ON, {STDKEY_8_PAD, STDKEY_0_PAD}, 0xdb, 0xff},  // up, fire
      {VC20_JOYSTICK_ON, {STDKEY_6_PAD}, 0xff, 0x7f},                                 // right
      {VC20_JOYSTICK_ON | VC20_PADDLES_ON, {STDKEY_1_PAD, STDKEY_3_PAD}, 0xed, 0xff}, // paddle buttons
      {VC20_JOYSTICK_ON, {STDKEY_1_PAD}, 0xff, 0xff},
      {VC20_PADDLES_ON, {STDKEY_2_PAD, STDKEY_1_PAD}, 0xef, 0xff},  // no joystick: down unread
      {0, {STDKEY_4_PAD, STDKEY_6_PAD}, 0xff, 0xff},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.devices);
    use_inputs(VC20_PORT_DEVICES, c.devices);
    for (int k : c.keys) keys_.hold(k);
    input_frame();
    EXPECT_EQ(via0_read_porta(0), c.via0_a);
    EXPECT_EQ(via1_read_portb(0), c.via1_b);
    keys_.release_all();
  }
}

}  // namespace
