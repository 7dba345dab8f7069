// The Oric through the system harness on the stand-in ROM: test.tap
// autoloaded at 4 s (its text screen, the tape traps for "../x" and GAME,
// the hi-res screen), the AY tone, a key through the VIA; the VIA's sound
// bus and keyboard row from a frame hook; tape blocks of our own, hostile
// ones among them; the screen's attributes; the run in a window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/cpuintrf.h"
#include "core/memory.h"
#include "harness/system_run.h"
#include "harness/window_run.h"
#include "sound/ay8910.h"
#include "systems/oric/oric.h"

namespace {

constexpr uint32_t TEXT_GOLDEN = 0xaa6b9c88, HIRES_GOLDEN = 0x1f0a436b;

constexpr uint32_t rgb(int c) {
  return (c & 1 ? 0xcf0000u : 0) | (c & 2 ? 0xcf00u : 0) | (c & 4 ? 0xcfu : 0);
}

// A block: 8 bytes, end and start high byte first, a byte, the name, data.
std::string block(int start, const std::string& data, const std::string& name = "T", int end = -1) {
  if (end < 0) end = start + int(data.size());
  std::string b = "\x16\x16\x16\x24\0\0\0\0";
  b.resize(8);
  b += char(end >> 8), b += char(end & 0xff), b += char(start >> 8), b += char(start & 0xff), b += '\0';
  return b + name + '\0' + data + '\0';
}

struct OricRun {
  explicit OricRun(const char* system = "oric1") : run(system) { run.rompath(ORVO_ORIC_ROMS); }
  SystemRun& with(const std::string& tape, const std::string& name = "own.tap") {
    run.dir().write("roms/" + name, tape);
    return run.image(name);
  }
  SystemRun run;
};

void check_frame(const RunFrame& f, uint32_t golden, const char* name) {
  if (f.crc32() == golden) return;
  f.write_png(name);
  ADD_FAILURE() << name << ": frame crc32 " << std::hex << f.crc32() << " differs";
}

TEST(OricProgram, AutoloadsShowsTextAndHiresPlaysTheToneReadsTheKey) {
  OricRun o;
  RunFrame text;
  int pc_at_load = -1, loaded_at = -1;
  o.run.each_frame([&](int n) {
    if (loaded_at < 0 && SystemRun::peek(0x0600) == 0xa9) loaded_at = n, pc_at_load = int(cpu_read_pc());
  });
  const size_t vars = o.run.watch(0x10, 2), game = o.run.watch(0x0700, 2), mode = o.run.watch(0x21, 1);
  ASSERT_TRUE(o.run.image("test.tap").press("SPACE", 300, 3).run(360)) << o.run.output();
  EXPECT_NEAR(loaded_at, 240, 1) << "4 s";
  EXPECT_GE(pc_at_load, 0x0600);
  EXPECT_LT(pc_at_load, 0x0700);
  EXPECT_EQ(o.run.watched(vars)[0], 1) << "SPACE seen";
  EXPECT_EQ(o.run.watched(game), (std::vector<uint8_t>{'G', 'M'}));
  EXPECT_EQ(o.run.watched(mode)[0], 1);
  EXPECT_NE(o.run.output().find("\"../x\" is not a plain file name"), std::string::npos) << o.run.output();
  EXPECT_NEAR(o.run.sound().tone(1.0), 1000000.0 / 16 / 142, 1000000.0 / 16 / 142 * 0.005);
  check_frame(o.run.frame(), HIRES_GOLDEN, "oric_hires.png");
}

TEST(OricProgram, TextScreenWithAttributes) {
  OricRun o;
  ASSERT_TRUE(o.run.image("test.tap").run(270)) << o.run.output();
  const RunFrame& f = o.run.frame();
  ASSERT_EQ(f.width, 240);
  ASSERT_EQ(f.height, 224);
  // Row 0: the ink attribute's cell on the row's black paper, the paper
  // attribute's cell blue, then red on blue.
  for (int x = 0; x < 6; ++x) EXPECT_EQ(f.at(x, 3), rgb(0)) << x;
  for (int x = 6; x < 12; ++x) EXPECT_EQ(f.at(x, 3), rgb(4)) << x;
  bool red = false;
  for (int x = 12; x < 42; ++x) {
    EXPECT_TRUE(f.at(x, 3) == rgb(4) || f.at(x, 3) == rgb(1)) << x;
    red = red || f.at(x, 3) == rgb(1);
  }
  EXPECT_TRUE(red);
  EXPECT_EQ(f.at(100, 3), rgb(4)) << "the row's paper to its end";
  // Row 1 starts again white on black.
  EXPECT_EQ(f.at(0, 8), rgb(0));
  // The inverse A on row 2: black ink on white paper, and white on black
  // beside it.
  int white = 0, black = 0;
  for (int k = 0; k < 8; ++k)
    for (int x = 18; x < 24; ++x) {
      const uint32_t p = f.at(x, 16 + k);
      EXPECT_TRUE(p == rgb(7) || p == rgb(0)) << x;
      (p == rgb(7) ? white : black) += 1;
    }
  EXPECT_GT(white, 0);
  EXPECT_GT(black, 0);
  EXPECT_EQ(f.at(12, 16), rgb(0)) << "a space: paper";
  check_frame(f, TEXT_GOLDEN, "oric_text.png");
}

// PCR 0xEE latches the register number from port A, 0xEC writes the value;
// register 14 is the keyboard's column mask.
TEST(OricVia, SoundBusAndKeyboardRow) {
  // One bus cycle as the ROM makes it: the value on port A, the PCR's
  // BC1/BDIR pair, then back to idle (0xCC).
  auto cycle = [](int pcr, int value) {
    oric_via_w(1, value);
    oric_via_w(12, pcr);
    oric_via_w(12, 0xcc);
  };
  OricRun o;
  int r7 = -1, kept = -1, mask = -1, key_bit = -1, no_key_bit = -1, r0 = -1;
  o.run.each_frame([&](int n) {
    if (n == 5) {
      oric_via_w(3, 0xff);
      cycle(0xee, 7);     // select register 7
      cycle(0xec, 0x38);  // write 0x38 there
      ay8910_0_latch_write(0, 7);
      r7 = ay8910_0_read(0);
      cycle(0xee, 7);
      oric_via_w(12, 0xcc);
      oric_via_w(1, 0x2a);  // idle: no bus cycle
      ay8910_0_latch_write(0, 7);
      kept = ay8910_0_read(0);
      cycle(0xee, 14);
      cycle(0xec, 0xfe);
      mask = oric_column_mask();
      oric_via_w(0, 4);
      r0 = oric_via_r(0);
    }
    if (n == 11) {
      oric_via_w(0, 4);  // row 4 with SPACE held
      key_bit = oric_via_r(0) & 0x08;
      oric_via_w(0, 3);
      no_key_bit = oric_via_r(0) & 0x08;
    }
  });
  ASSERT_TRUE(o.with(block(0x0600, "\x4c\x00\x06")).press("SPACE", 10, 2).run(12)) << o.run.output();
  EXPECT_EQ(r7, 0x38);
  EXPECT_EQ(kept, 0x38);
  EXPECT_EQ(mask, 0xfe);
  EXPECT_EQ(r0, 4) << "no key: bit 3 clear";
  EXPECT_EQ(key_bit, 0x08);
  EXPECT_EQ(no_key_bit, 0);
}

// The 0x03FA trap and blocks of our own, loaded from a frame hook.
TEST(OricTape, BlocksLoadBoundedAndBasicStartsAtC96B) {
  OricRun o;
  o.run.dir().write("roms/oric1/basic.tap", block(0x0501, "\x01\x02\x03") + block(0x0800, "\x99"));
  // A name running off the file; a header shorter than 14 bytes; data
  // running into the ROM.
  o.run.dir().write("roms/oric1/noname.tap", std::string("\x16\x16\x16\x24\0\0\0\0\x06\x10\x06\x00\0NAME", 17));
  o.run.dir().write("roms/oric1/short.tap", std::string("\x16\x16\x16\x24\0\0\0\0\x06\x10\x06\x00\0", 13));
  o.run.dir().write("roms/oric1/rom.tap", block(0xbffe, "ABCD", "R", 0xc004));
  struct Got {
    int basic_pc = -1, r64 = -1, first = -1, second = -1, next_pc = -1;
    int noname = -1, short_tape = -1, rom_byte = -1, below = -1, e_low = -1;
  } got;
  auto trap_for = [](const char* name) {
    for (int i = 0;; ++i) {
      bus16_write_byte(0x35 + i, name[i]);
      if (!name[i]) break;
    }
    oric_via_w(0xfa, 0x69);
  };
  o.run.each_frame([&](int n) {
    if (n != 2) return;
    trap_for("basic");
    got.basic_pc = oric_tape_state().start;
    got.r64 = SystemRun::peek(0x64);
    got.first = SystemRun::peek(0x0503);
    trap_for("anything");  // the tape in memory: its next block
    got.second = SystemRun::peek(0x0800);
    got.next_pc = oric_tape_state().start;
    trap_for("noname");
    got.noname = oric_tape_state().position;
    trap_for("short");
    got.short_tape = SystemRun::peek(0x0600);
    trap_for("rom");
    got.rom_byte = SystemRun::peek(0xc000);
    got.below = SystemRun::peek(0xbfff);
    got.e_low = SystemRun::peek(0x9c) | SystemRun::peek(0x9d) << 8;
  });
  ASSERT_TRUE(o.with(block(0x0600, "\x4c\x00\x06")).run(2)) << o.run.output();
  EXPECT_EQ(got.basic_pc, 0xc96b);
  EXPECT_EQ(got.r64, 0);
  EXPECT_EQ(got.first, 3);
  EXPECT_EQ(got.second, 0x99);
  EXPECT_EQ(got.next_pc, 0x0800);
  EXPECT_EQ(got.noname, 0) << "a name without its end: no block";
  EXPECT_EQ(got.short_tape, 0x55) << "a short header loads nothing";
  EXPECT_NE(got.rom_byte, 'C') << "data stops below the ROM";
  EXPECT_EQ(got.below, 'B');
  EXPECT_EQ(got.e_low, 0xc002);
}

TEST(OricTape, GuestNamesThatAreNotPlainFileNamesAreRefused) {
  for (const char* bad : {"../x", "a/b", "a\\b", "..", "\x01x"}) EXPECT_FALSE(oric_tape_name_safe(bad)) << bad;
  for (const char* good : {"GAME", "my game.tap", "x.y"}) EXPECT_TRUE(oric_tape_name_safe(good)) << good;
}

TEST(OricBoot, BasicImageStartsTheCpuAtC96BAtTheAutoload) {
  OricRun o;
  int pc = -1, r64 = -1;
  o.run.each_frame([&](int n) {
    if (n == 245) pc = int(cpu_read_pc()), r64 = SystemRun::peek(0x64);
  });
  ASSERT_TRUE(o.with(block(0x0501, "\x00\x00\x00")).run(245)) << o.run.output();
  EXPECT_GE(pc, 0xc96b);
  EXPECT_LE(pc, 0xc96d);
  EXPECT_EQ(r64, 0);
}

TEST(OricBoot, RamFilledAndSplashShownAndMissingImageRefused) {
  OricRun o;
  int ram = -1;
  o.run.each_frame([&](int n) {
    if (n == 1) ram = SystemRun::peek(0x8000);
  });
  ASSERT_TRUE(o.run.run(60)) << o.run.output();
  EXPECT_EQ(ram, 0x55);
  // The splash: paper with ink bars on rows 7 (from column 17), 12, 20, 26.
  const RunFrame& f = o.run.frame();
  EXPECT_EQ(f.at(6 * 17 + 2, 8 * 7 + 3), rgb(7));
  EXPECT_EQ(f.at(6 * 10, 8 * 7 + 3), rgb(0));
  EXPECT_EQ(f.at(6 * 30, 8 * 20 + 3), rgb(7));
  EXPECT_EQ(f.at(6 * 30, 8 * 8 + 3), rgb(0));
  OricRun absent;
  absent.run.image("absent.tap");
  EXPECT_FALSE(absent.run.run(250));
  EXPECT_EQ(absent.run.frames_run(), 0);
  EXPECT_NE(absent.run.output().find("Image load failed.\nabsent.tap: no such file"), std::string::npos)
      << absent.run.output();
}

// Tapes named on the command line that the autoload could not use are
// refused before the machine starts, not found wanting at 4 s.
TEST(OricBoot, TapesWithoutASyncMarkOrANameEndAreRefused) {
  const struct {
    std::string tape;
    const char* says;
  } cases[] = {
      {std::string(64, '\x16'), "not an Oric tape (no 16 16 16 24 at its start)"},
      {std::string("\x16\x16\x16\x24\0\0\0\0\x06\x10\x06\x00\0NAME", 17),
       "not an Oric tape (the name of its first block runs to the end of the file)"},
      {std::string("\x16\x16\x16\x24\0\0\0\0\x06\x10\x06\x00\0", 13),
       "not an Oric tape (at least 14 bytes, not 13 bytes)"},
  };
  for (const auto& c : cases) {
    OricRun o;
    EXPECT_FALSE(o.with(c.tape).run(10));
    EXPECT_NE(o.run.output().find(std::string("own.tap: ") + c.says), std::string::npos) << o.run.output();
  }
}

TEST(OricWindow, RunsInAWindowUnderXvfb) {
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the oric1_window_xvfb test";
  const WindowRun r = run_in_window({"oric1", "test.tap", "-rompath", std::string(ORVO_ORIC_ROMS)}, 60);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(program_run.frames, 60) << r.output;
  EXPECT_TRUE(r.window_open);
  ASSERT_FALSE(program_run.window_pixels.empty());
  EXPECT_TRUE(window_shows(0xcfcfcf)) << "the splash's white bars";
}

}  // namespace
