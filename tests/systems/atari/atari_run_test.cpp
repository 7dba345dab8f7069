// The Atari 800, 800XL and 5200 end to end through the system harness, as `orvo
// a800 cart.rom` runs headless: the stand-in OS (its CRC is not the listed
// one, so the loader waits for a key once, which the harness answers) shows
// its screen, plays its tone and starts the test cartridge (the XL's
// cartridge sense follows what fills its window); the keyboard
// reaches POKEY; the cartridge bank, the XL's memory control and the PIA
// are driven from the frame hook; the 5200's stand-in BIOS starts its
// cartridge, whose images are laid out through 0x4000-0xBFFF. With AltirraOS and Altirra BASIC from the
// shared test data (when present) the machines reach BASIC's prompt and
// boot the test disk. The same run in a window closes the file.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/memory.h"
#include "harness/program_run.h"
#include "input/inptport.h"
#include "harness/system_run.h"
#include "platform/audio_kit.h"
#include "systems/atari/atari.h"

namespace {

// The test OS's variables: frames, KBCODE, SKSTAT, cartridge marker,
// PORTB, cartridge found, last held key.
constexpr uint32_t VARS = 0x80;
constexpr int FRAMES = 60;
constexpr uint32_t GOLDEN_OS = 0x29066dca;    // crc32 of the test OS's frame
constexpr uint32_t GOLDEN_CART = 0x2cab24d2;  // the same with the cartridge's line
constexpr int CLOCK = 1778400;

uint32_t colour(int atari_colour) {
  const uint8_t* c = atari_palette + 3 * (atari_colour / 2);
  return uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
}

void poke(uint32_t address, int value) {
  const int previous = cpu_enter(0);
  bus16_write_byte(int(address), value);
  cpu_leave(0, previous);
}

std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// ATASCII text as ANTIC's internal character codes.
std::vector<uint8_t> internal_codes(const std::string& text) {
  std::vector<uint8_t> out;
  for (unsigned char c : text) out.push_back(uint8_t(c < 0x20 ? c + 0x40 : c < 0x60 ? c - 0x20 : c));
  return out;
}

bool holds(const std::vector<uint8_t>& memory, const std::string& text) {
  const std::vector<uint8_t> codes = internal_codes(text);
  return std::search(memory.begin(), memory.end(), codes.begin(), codes.end()) != memory.end();
}

class AtariRun : public ::testing::Test {
 protected:
  explicit AtariRun(const char* system = "a800") : run(system) { run.rompath(ORVO_ATARI_ROMS); }
  SystemRun run;
};

class A800Run : public AtariRun {};
class A800xlRun : public AtariRun {
 protected:
  A800xlRun() : AtariRun("a800xl") {}
};

TEST_F(A800Run, TestOsShowsItsScreenAndPlaysItsTone) {
  const size_t vars = run.watch(VARS, 7);
  ASSERT_TRUE(run.run(FRAMES)) << run.output();
  EXPECT_EQ(run.key_waits(), 1) << "the stand-in OS's CRC differs: the loader waits once";
  const std::vector<uint8_t>& v = run.watched(vars);
  EXPECT_NEAR(v[0], FRAMES, 2);  // one vertical blank a frame
  EXPECT_EQ(v[4], 0xfd);         // PORTB reads its outputs back
  EXPECT_EQ(v[5], 0);            // no cartridge: 0xBFFC is RAM

  const RunFrame& f = run.frame();
  ASSERT_EQ(f.width, 384);
  ASSERT_EQ(f.height, 248);
  // The 40-column playfield from colour clock 48 (x 32) on line 32 (row 20):
  // blocks in the corners in PF2's hue at PF1's luminance on PF2's blue,
  // the border black.
  EXPECT_EQ(f.at(0, 100), colour(0x00));
  EXPECT_EQ(f.at(32, 20), colour(0x9e));
  EXPECT_EQ(f.at(40, 20), colour(0x94));
  EXPECT_EQ(f.at(351, 20), colour(0x9e));
  EXPECT_EQ(f.at(32, 20 + 23 * 8), colour(0x9e));
  EXPECT_EQ(f.at(32, 20 + 24 * 8), colour(0x00));
  if (f.crc32() != GOLDEN_OS) {
    f.write_png("a800_frame.png");
    ADD_FAILURE() << "frame crc32 " << std::hex << f.crc32() << " differs; picture written to a800_frame.png";
  }
  // AUDF1 71 on the 64 kHz clock: 1,778,400 / 28 / 2 / 72.
  EXPECT_NEAR(run.sound().tone(0.5), CLOCK / 28.0 / 2 / 72, 2.0);
}

TEST_F(A800Run, CartridgeStartsAndItsBankIsReadOnly) {
  int ram_probe = -1, rom_probe = -1, rom_byte = -1;
  run.image("cart.rom").each_frame([&](int n) {
    if (n != 30) return;
    rom_byte = SystemRun::peek(0xa000);
    poke(0xa000, rom_byte ^ 0xff);
    rom_probe = SystemRun::peek(0xa000);
    poke(0x9fff, 0x5a);
    ram_probe = SystemRun::peek(0x9fff);
  });
  const size_t vars = run.watch(VARS, 7);
  const size_t header = run.watch(0xbffa, 6);
  ASSERT_TRUE(run.run(FRAMES)) << run.output();
  const std::vector<uint8_t>& v = run.watched(vars);
  EXPECT_EQ(v[3], 0xc7);
  EXPECT_EQ(v[5], 1);
  EXPECT_EQ(run.watched(header), (std::vector<uint8_t>{0x00, 0xa0, 0x00, 0x04, 0x19, 0xa0}));
  EXPECT_EQ(rom_byte, 0xa9);  // LDA #
  EXPECT_EQ(rom_probe, rom_byte) << "a write to the cartridge reached it";
  EXPECT_EQ(ram_probe, 0x5a);
  const RunFrame& f = run.frame();
  if (f.crc32() != GOLDEN_CART) {
    f.write_png("a800_cart_frame.png");
    ADD_FAILURE() << "frame crc32 " << std::hex << f.crc32() << " differs; picture written to a800_cart_frame.png";
  }
  EXPECT_NEAR(run.sound().tone(0.5), CLOCK / 28.0 / 2 / 36, 2.0);  // the cartridge's octave
}

TEST_F(A800Run, WithoutCartridgeTheAreaIsRam) {
  int probe = -1;
  run.each_frame([&](int n) {
    if (n == 10) poke(0xb123, 0x3c);
    if (n == 11) probe = SystemRun::peek(0xb123);
  });
  ASSERT_TRUE(run.run(12)) << run.output();
  EXPECT_EQ(probe, 0x3c);
}

TEST_F(A800Run, ShortCartridgeRepeatsWithinItsBlock) {
  // 4 KB: the cartridge's code and, at its end, the header of the 8 KB one.
  std::string cart = file_bytes(std::string(ORVO_ATARI_ROMS) + "/a800/cart.rom");
  ASSERT_EQ(cart.size(), 0x2000u);
  std::string small = cart.substr(0, 0x1000);
  small.replace(0xffa, 6, cart.substr(0x1ffa, 6));
  run.dir().write("roms/a800/small.rom", small);
  const size_t vars = run.watch(VARS, 6);
  const size_t mirror = run.watch(0xb000, 2);
  ASSERT_TRUE(run.image("small.rom").run(30)) << run.output();
  EXPECT_EQ(run.watched(vars)[3], 0xc7) << "the header at 0xBFFA was not there";
  EXPECT_EQ(run.watched(mirror), (std::vector<uint8_t>{uint8_t(cart[0]), uint8_t(cart[1])}));
}

TEST_F(A800Run, MissingCartridgeFailsTheImageLoad) {
  EXPECT_FALSE(run.image("nothere.rom").run(5));
  EXPECT_EQ(run.frames_run(), 0);
  EXPECT_NE(run.output().find("Image load failed."), std::string::npos) << run.output();
  EXPECT_NE(run.output().find("nothere.rom"), std::string::npos) << run.output();
}

// Key press and release through POKEY: the code of the last held key the
// OS saw, and SKSTAT's key-down bit (0 while held) after the release.
TEST_F(A800Run, KeysReachPokeyWithShiftCtrlAndBreak) {
  struct Case {
    std::vector<std::string> keys;
    int code;
  };
  const std::vector<Case> cases = {
      {{"A"}, 0x3f},
      {{"A", "LSHIFT"}, 0x7f},
      {{"A", "LCTRL"}, 0xbf},
      {{"Y"}, 0x2b},
      {{"ENTER"}, 0x0c},
      {{"PGUP"}, 0x00},  // BREAK: no key code
  };
  for (const Case& c : cases) {
    SystemRun r("a800");
    r.rompath(ORVO_ATARI_ROMS);
    for (const std::string& k : c.keys) r.press(k, 20, 10);
    int held_skstat = -1;
    r.each_frame([&](int n) {
      if (n == 25) held_skstat = SystemRun::peek(VARS + 2);
    });
    const size_t vars = r.watch(VARS, 7);
    ASSERT_TRUE(r.run(40)) << c.keys[0] << "\n" << r.output();
    const std::vector<uint8_t>& v = r.watched(vars);
    EXPECT_EQ(v[6], c.code) << c.keys[0];
    if (c.code) {
      EXPECT_EQ(held_skstat & 4, 0) << c.keys[0] << ": the key reads as held";
    }
    EXPECT_EQ(v[2] & 4, 4) << c.keys[0] << ": released";
    EXPECT_EQ(v[1], 0x09) << c.keys[0] << ": the release sends no key";
  }
}

TEST_F(A800Run, CtrlAltF2SwapsToTheSecondLayout) {
  run.press("LCTRL", 10, 3).press("ALT", 10, 3).press("F2", 10, 3);
  run.press("Y", 20, 3);
  int y_code = -1;
  run.each_frame([&](int n) {
    if (n == 22) y_code = SystemRun::peek(VARS + 6);
  });
  run.press("Z", 30, 3);
  const size_t vars = run.watch(VARS, 7);
  ASSERT_TRUE(run.run(40)) << run.output();
  EXPECT_EQ(y_code, 0x17);
  EXPECT_EQ(run.watched(vars)[6], 0x2b);
}

// F4 flips "Cursor keys act as" (port 0 bit 7) and is the console Reset
// key (bit 3) at once. While the cursor keys act as the joystick, UP gives
// no key code; after the flip it sends Ctrl+minus's code 0x8E.
TEST_F(A800Run, F4TogglesTheCursorKeysAndPressesReset) {
  int before = -1, held = -1, after = -1, up_as_joystick = -1;
  run.press("UP", 5, 3).press("F4", 12, 2).press("UP", 20, 3);
  run.each_frame([&](int n) {
    if (n == 2) before = inport_read(0);
    if (n == 7) up_as_joystick = SystemRun::peek(VARS + 6);
    if (n == 13) held = inport_read(0);
    if (n == 17) after = inport_read(0);
  });
  const size_t vars = run.watch(VARS, 7);
  ASSERT_TRUE(run.run(25)) << run.output();
  EXPECT_EQ(before & 0x88, 0x88);  // joystick; Reset up
  EXPECT_EQ(held & 0x08, 0) << "F4 is the Reset key too";
  EXPECT_EQ(after & 0x88, 0x08);  // cursor; Reset up
  EXPECT_EQ(up_as_joystick, 0);
  EXPECT_EQ(run.watched(vars)[6], 0x8e);
}

// A 16 KB left cartridge and a right one: the right one's 8 KB replace the
// left one's second half in area B, which no mapping shows.
TEST_F(A800Run, RightCartridgeGoesOverTheLeftOnesSecondHalf) {
  std::string left = file_bytes(std::string(ORVO_ATARI_ROMS) + "/a800/cart.rom");
  left += std::string(0x2000, '\x11');
  run.dir().write("roms/a800/left16.rom", left);
  run.dir().write("roms/a800/right.rom", std::string(0x2000, '\x22'));
  int area_b = -1, shown = -1;
  run.image("left16.rom").image("right.rom").each_frame([&](int n) {
    if (n != 5) return;
    area_b = Machine->region_base[0][ATARI_AREA_B + 0x100];
    shown = SystemRun::peek(0xa000);
  });
  const size_t vars = run.watch(VARS, 7);
  ASSERT_TRUE(run.run(10)) << run.output();
  EXPECT_EQ(area_b, 0x22);
  EXPECT_EQ(shown, uint8_t(left[0]));
  EXPECT_EQ(run.watched(vars)[3], 0xc7);
}

// PIA port A: output bits where the direction says so, the joysticks of
// input port 1 elsewhere; the control registers read back; the block
// repeats every four bytes.
TEST_F(A800Run, PiaMixesOutputsAndJoystickInputs) {
  std::vector<int> got;
  run.press("RIGHT", 9, 4).each_frame([&](int n) {
    if (n == 5) {
      poke(0xd302, 0x30);  // port A: direction register
      poke(0xd300, 0x0f);
      poke(0xd302, 0x34);  // data register
      poke(0xd300, 0x05);
      got.push_back(SystemRun::peek(0xd300));
      got.push_back(SystemRun::peek(0xd302));
      got.push_back(SystemRun::peek(0xd3f6));  // PACTL again
      poke(0xd302, 0x30);
      poke(0xd300, 0x00);  // all inputs
      poke(0xd302, 0x34);
      got.push_back(SystemRun::peek(0xd300));
    }
    if (n == 11) got.push_back(SystemRun::peek(0xd300));
  });
  ASSERT_TRUE(run.run(12)) << run.output();
  EXPECT_EQ(got, (std::vector<int>{0xf5, 0x34, 0x34, 0xff, 0xf7}));
}

// The XL's port B: bit 0 the OS ROM, bit 1 BASIC (0 = on), bit 7 the
// self-test ROM (0 = on). Each case writes PORTB, then probes with a write.
TEST_F(A800xlRun, PortBSwitchesOsBasicAndSelfTest) {
  struct Probe {
    int portb;
    uint32_t address;
    bool ram;  // a write there reads back
  };
  const std::vector<Probe> probes = {
      {0xff, 0xc000, false}, {0xff, 0xe000, false}, {0xfe, 0xc000, true}, {0xfe, 0xe000, true},
      {0xff, 0xa000, true},  {0xfd, 0xa000, false}, {0xff, 0x5000, true}, {0x7f, 0x5000, false},
  };
  std::vector<int> results;
  int selftest = -1, os_after_ram = -1, os_rom = -1;
  run.image("cart.rom").each_frame([&](int n) {
    if (n != 10) return;
    for (const Probe& p : probes) {
      poke(0xd301, p.portb);
      const int before = SystemRun::peek(p.address);
      poke(p.address, before ^ 0xff);
      results.push_back(SystemRun::peek(p.address) != before);
      poke(p.address, before);
    }
    poke(0xd301, 0x7f);
    selftest = SystemRun::peek(0x5000);  // the filler of the test OS's image
    poke(0xd301, 0xfe);
    poke(0xfff0, 0x11);  // RAM under the OS
    poke(0xd301, 0xff);
    os_rom = SystemRun::peek(0xfff0);
    poke(0xd301, 0xfe);
    os_after_ram = SystemRun::peek(0xfff0);
    poke(0xd301, 0xfd);
  });
  const size_t vars = run.watch(VARS, 7);
  ASSERT_TRUE(run.run(20)) << run.output();
  for (size_t i = 0; i < probes.size(); i++)
    EXPECT_EQ(results.at(i), probes[i].ram) << "PORTB " << std::hex << probes[i].portb << " at " << probes[i].address;
  EXPECT_EQ(selftest, 0xea);
  EXPECT_EQ(os_rom, 0xff);
  EXPECT_EQ(os_after_ram, 0x11);
  EXPECT_EQ(run.watched(vars)[3], 0xc7) << "the cartridge over BASIC did not start";
}

// The XL's cartridge-sense line (TRIG3) and the window at 0xA000-0xBFFF
// with port B's BASIC bit on (0xFD, as the OS leaves it): BASIC or a
// cartridge there, TRIG3 reads 1 and the window is ROM; with neither the XL
// runs as one with no cartridge, TRIG3 0 and the window RAM. The stand-in OS
// shows its screen and reads the keys either way.
TEST_F(A800xlRun, CartridgeSenseAndWindowFollowWhatIsThere) {
  struct Case {
    const char* what;
    bool basic, cart;
    int trig3;
    bool window_ram;
  };
  const std::vector<Case> cases = {
      {"nothing", false, false, 0, true},
      {"basic.rom", true, false, 1, false},
      {"a cartridge", false, true, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SystemRun r("a800xl");
    r.rompath(ORVO_ATARI_ROMS);
    if (c.basic) r.dir().write("roms/a800xl/basic.rom", std::string(0x2000, '\x60'));
    if (c.cart) r.image("cart.rom");
    int trig3 = -1, portb = -1;
    bool window_ram = false;
    r.press("A", 30, 5).each_frame([&](int n) {
      if (n != 20) return;
      trig3 = SystemRun::peek(0xd013);
      portb = SystemRun::peek(0xd301);
      const int before = SystemRun::peek(0xb123);
      poke(0xb123, before ^ 0xff);
      window_ram = SystemRun::peek(0xb123) != before;
      poke(0xb123, before);
    });
    const size_t vars = r.watch(VARS, 7);
    ASSERT_TRUE(r.run(FRAMES)) << r.output();
    EXPECT_EQ(portb, 0xfd);
    EXPECT_EQ(trig3, c.trig3);
    EXPECT_EQ(window_ram, c.window_ram);
    const std::vector<uint8_t>& v = r.watched(vars);
    EXPECT_NEAR(v[0], FRAMES, 2);
    EXPECT_EQ(v[6], 0x3f) << "A reached the OS";
    if (!c.cart) {
      EXPECT_EQ(v[5], 0) << "no cartridge started";
      EXPECT_EQ(r.frame().crc32(), GOLDEN_OS);
    }
  }
}

TEST_F(A800xlRun, BasicShorterThan8KFailsTheLoad) {
  run.dir().write("roms/a800xl/basic.rom", std::string(0x1000, '\x60'));
  EXPECT_FALSE(run.run(5));
  EXPECT_EQ(run.frames_run(), 0);
  EXPECT_NE(run.output().find("Image load failed."), std::string::npos) << run.output();
}

// --- the 5200 ---

constexpr uint32_t GOLDEN_5200 = 0xf9bafbc5;

class A5200Run : public AtariRun {
 protected:
  A5200Run() : AtariRun("a5200") {}
};

TEST_F(A5200Run, BiosStartsTheMirroredCartridgeThroughItsHeader) {
  const size_t vars = run.watch(VARS, 7);
  const size_t header = run.watch(0xbffe, 2);
  run.image("cart.bin").press("1 PAD", 30, 5);
  ASSERT_TRUE(run.run(FRAMES)) << run.output();
  const std::vector<uint8_t>& v = run.watched(vars);
  EXPECT_NEAR(v[0], FRAMES, 2);
  EXPECT_EQ(v[3], 0xc5) << "the cartridge did not start";
  EXPECT_EQ(v[6], 0x3f) << "keypad 1: code 0x0F with 0x30";
  EXPECT_EQ(run.watched(header), (std::vector<uint8_t>{0x00, 0xa0}));
  const RunFrame& f = run.frame();
  EXPECT_EQ(f.at(100, 100), colour(0x46));
  if (f.crc32() != GOLDEN_5200) {
    f.write_png("a5200_frame.png");
    ADD_FAILURE() << "frame crc32 " << std::hex << f.crc32() << " differs; picture written to a5200_frame.png";
  }
  EXPECT_NEAR(run.sound().tone(0.5), CLOCK / 28.0 / 2 / 72, 2.0);
}

// Where each 8 KB block of the cartridge area shows which part of the image
// (each 4 KB of a test image starts with its own number).
TEST(A5200Cartridge, ImagesAreLaidOutThroughTheArea) {
  struct Case {
    int kilobytes;
    std::vector<int> blocks;  // the image's 4 KB number at 0x4000, 0x5000 ... 0xB000
  };
  const std::vector<Case> cases = {
      {32, {0, 1, 2, 3, 4, 5, 6, 7}},
      {16, {0, 1, 0, 1, 2, 3, 2, 3}},
      {8, {0, 1, 0, 1, 0, 1, 0, 1}},
      {4, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SystemRun run("a5200");
    run.rompath(ORVO_ATARI_ROMS);
    std::string image(size_t(c.kilobytes) * 1024, '\0');
    for (size_t k = 0; k < image.size() / 4096; k++) image[k * 4096] = char(k);
    run.dir().write("roms/a5200/layout.bin", image);
    std::vector<size_t> watches;
    for (int b = 0; b < 8; b++) watches.push_back(run.watch(uint32_t(0x4000 + b * 0x1000), 1));
    ASSERT_TRUE(run.image("layout.bin").run(2)) << run.output();
    std::vector<int> got;
    for (size_t w : watches) got.push_back(run.watched(w)[0]);
    EXPECT_EQ(got, c.blocks) << c.kilobytes << " KB";
  }
}

TEST_F(A5200Run, KeypadBreakAndRelease) {
  run.image("cart.bin").press("F7", 20, 3).press("5 PAD", 30, 3);
  int after_break = -1;
  run.each_frame([&](int n) {
    if (n == 25) after_break = SystemRun::peek(VARS + 6);
  });
  const size_t vars = run.watch(VARS, 7);
  ASSERT_TRUE(run.run(40)) << run.output();
  EXPECT_EQ(after_break, 0) << "BREAK sent a key code";
  EXPECT_EQ(run.watched(vars)[6], 0x3a);  // keypad 5: 0x0A with 0x30
  EXPECT_EQ(run.watched(vars)[2] & 4, 4) << "released";
}

// --- with AltirraOS and Altirra BASIC (shared test data) ---

const std::string altirra_dir = ORVO_ALTIRRA_ROMS;

bool altirra_present() { return std::filesystem::exists(altirra_dir + "/altirraos-800.rom"); }

void link_rom(const SystemRun& run, const std::string& system, const std::string& from, const std::string& as) {
  const std::string to = run.rom_dir() + "/" + system + "/" + as;
  std::filesystem::create_directories(run.rom_dir() + "/" + system);
  std::filesystem::create_symlink(altirra_dir + "/" + from, to);
}

// The screen memory at the OS's SAVMSC at the last frame.
std::vector<uint8_t> screen_memory(SystemRun& run, int frames) {
  std::vector<uint8_t> screen;
  run.each_frame([&](int n) {
    if (n != frames) return;
    const int savmsc = SystemRun::peek(0x58) | SystemRun::peek(0x59) << 8;
    for (int i = 0; i < 40 * 24; i++) screen.push_back(uint8_t(SystemRun::peek(uint32_t(savmsc + i))));
  });
  return run.run(frames) ? screen : std::vector<uint8_t>{};
}

TEST(AltirraRun, A800ReachesBasicsPrompt) {
  if (!altirra_present()) GTEST_SKIP() << "no AltirraOS in " << altirra_dir;
  SystemRun run("a800");
  link_rom(run, "a800", "altirraos-800.rom", "atariosb.rom");
  link_rom(run, "a800", "atbasic.rom", "basic.rom");
  run.image("basic.rom");
  const std::vector<uint8_t> screen = screen_memory(run, 300);
  ASSERT_FALSE(screen.empty()) << run.output();
  EXPECT_TRUE(holds(screen, "Ready")) << "no prompt in screen memory";
}

TEST(AltirraRun, A800xlReachesBasicsPrompt) {
  if (!altirra_present()) GTEST_SKIP() << "no AltirraOS in " << altirra_dir;
  SystemRun run("a800xl");
  link_rom(run, "a800xl", "altirraos-xl.rom", "atarixl.rom");
  link_rom(run, "a800xl", "atbasic.rom", "basic.rom");
  const std::vector<uint8_t> screen = screen_memory(run, 300);
  ASSERT_FALSE(screen.empty()) << run.output();
  EXPECT_TRUE(holds(screen, "Ready")) << "no prompt in screen memory";
}

// Without basic.rom AltirraOS XL finds no cartridge: it builds its display
// list and shows its own screen instead of jumping into an empty window.
TEST(AltirraRun, A800xlWithoutBasicShowsItsOwnScreen) {
  if (!altirra_present()) GTEST_SKIP() << "no AltirraOS in " << altirra_dir;
  SystemRun run("a800xl");
  link_rom(run, "a800xl", "altirraos-xl.rom", "atarixl.rom");
  const size_t dlist = run.watch(0x230, 2);
  const size_t trig3 = run.watch(0xd013, 1);
  const size_t ram = run.watch(0x0000, 0xc000);
  ASSERT_TRUE(run.run(300)) << run.output();
  EXPECT_NE(run.watched(dlist), (std::vector<uint8_t>{0, 0})) << "no display list";
  EXPECT_EQ(run.watched(trig3)[0], 0);
  EXPECT_TRUE(holds(run.watched(ram), "AltirraOS")) << "no text of its own on the screen";
}

TEST(AltirraRun, A5200BiosStartsTheTestCartridge) {
  if (!altirra_present()) GTEST_SKIP() << "no AltirraOS in " << altirra_dir;
  SystemRun run("a5200");
  link_rom(run, "a5200", "altirraos-5200.rom", "5200.rom");
  run.dir().write("roms/a5200/cart.bin", file_bytes(std::string(ORVO_ATARI_ROMS) + "/a5200/cart.bin"));
  const size_t marker = run.watch(0x83, 1);
  ASSERT_TRUE(run.image("cart.bin").run(300)) << run.output();
  EXPECT_EQ(run.watched(marker)[0], 0xc5);
  EXPECT_EQ(run.frame().crc32(), GOLDEN_5200);
}

TEST(AltirraRun, A800BootsTheTestDisk) {
  if (!altirra_present()) GTEST_SKIP() << "no AltirraOS in " << altirra_dir;
  SystemRun run("a800");
  link_rom(run, "a800", "altirraos-800.rom", "atariosb.rom");
  run.dir().write("roms/a800/boot.atr", file_bytes(std::string(ORVO_ATARI_ROMS) + "/a800/boot.atr"));
  run.image("boot.atr");
  const size_t marker = run.watch(0x600, 2);
  const std::vector<uint8_t> screen = screen_memory(run, 300);
  ASSERT_FALSE(screen.empty()) << run.output();
  EXPECT_EQ(run.watched(marker)[0], 0xb7) << "the boot sector did not run";
  EXPECT_EQ(run.watched(marker)[1], 1) << "the OS's sector write failed";
  EXPECT_TRUE(holds(screen, "BOOT OK"));
  // The boot sector wrote itself to sector 2: the file holds it.
  const std::string disk = run.dir().read("roms/a800/boot.atr");
  ASSERT_EQ(disk.size(), 16u + 720 * 128);
  EXPECT_EQ(disk.substr(16 + 128, 128), disk.substr(16, 128));
}

// The same run in a window: SDL's dummy video driver here, a real X11
// window under Xvfb through the a800_xvfb test (which keeps the screenshot).
class A800Window : public ::testing::Test {
 protected:
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
  void boot_and_check(const char* screenshot) {
    std::vector<uint8_t> picture;
    program_run.at_last_frame = [&] { picture = screen_frame().rgb; };
    const int status = program.run({"a800", "cart.rom", "-rompath", ORVO_ATARI_ROMS, "-frameskip", "0",
                                    "-soundcard", std::to_string(AUDIO_DEVICE_NULL)},
                                   FRAMES);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(program_run.frames, FRAMES);
    RunFrame f;
    f.width = 384, f.height = 248, f.rgb = picture;
    EXPECT_EQ(f.crc32(), GOLDEN_CART);
    const int w = program_run.window_width, h = program_run.window_height;
    const std::vector<uint32_t>& px = program_run.window_pixels;
    if (px.empty()) return;
    ASSERT_EQ(px.size(), size_t(w) * size_t(h));
    if (screenshot) write_window_ppm(screenshot);
    EXPECT_TRUE(window_shows(colour(0x94)));
    EXPECT_TRUE(window_shows(colour(0x9e)));
  }
  ProgramRun program;
};

TEST_F(A800Window, DummyVideoDriver) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  boot_and_check(nullptr);
}

TEST_F(A800Window, X11WindowUnderXvfb) {
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the a800_xvfb test";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  boot_and_check(ORVO_SCREENSHOT_DIR "/a800_window.ppm");
  if (program_run.window_pixels.empty()) GTEST_SKIP() << "no X server: " << SDL_GetError();
}

}  // namespace
