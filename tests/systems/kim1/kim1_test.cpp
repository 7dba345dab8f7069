// The KIM-1 through the system harness on the stand-in monitor: the test
// program's keypad, LEDs and cassette tone end to end; the RIOTs' timers,
// LED and cassette writes driven from a frame hook on a machine that only
// loops; the .kim loader's layouts and refusals; the run in a window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/timer.h"
#include "harness/system_run.h"
#include "harness/window_run.h"
#include "systems/kim1/kim1.h"

namespace {

constexpr uint32_t GOLDEN = 0x6f67250a;  // crc32 of the test program's frame with "3" shown

std::string kim(int address, const std::string& data, int count = -1) {
  if (count < 0) count = int(data.size());
  std::string k = "KIM1";
  k += char(address & 0xff), k += char(address >> 8), k += char(count & 0xff), k += char(count >> 8), k += '\0';
  return k + data;
}
const std::string kLoop = "\x4c\x00\x02";  // 0x0200: JMP 0x0200

struct Kim1Run {
  Kim1Run() { run.rompath(ORVO_KIM1_ROMS); }
  SystemRun& with(const std::string& image, const std::string& name = "own.kim") {
    run.dir().write("roms/" + name, image);
    return run.image(name);
  }
  SystemRun run{"kim1"};
};

uint32_t led_colour(int brightness) {
  const int k = brightness;
  return uint32_t((k + 1) * (k + 1) - 1) << 16 | uint32_t((k + 1) * (k + 1) / 4) << 8;
}

TEST(Kim1Program, KeyThreeShowsOnTheDigitsAndTheTapeLinePlays500Hz) {
  Kim1Run k;
  int before = -1;
  k.run.each_frame([&](int n) {
    if (n == 19) before = SystemRun::peek(0x10);
  });
  const size_t vars = k.run.watch(0x10, 3);
  ASSERT_TRUE(k.run.image("test.kim").press("3", 20, 5).run(90)) << k.run.output();
  EXPECT_EQ(before, 0x10) << "no key yet";
  EXPECT_EQ(k.run.watched(vars)[0], 3);

  // Digit 0 shows "3": segments a, b, c, d, g lit, e and f dark.
  const RunFrame& f = k.run.frame();
  ASSERT_EQ(f.width, 600);
  ASSERT_EQ(f.height, 768);
  const int x = 600 - 212, y = 408;
  const uint32_t lit = f.at(x + 9, y);  // segment a
  EXPECT_TRUE(lit == led_colour(15) || lit == led_colour(14)) << std::hex << lit;
  EXPECT_EQ(f.at(x + 9, y + 11), lit);   // g
  EXPECT_EQ(f.at(x + 9, y + 22), lit);   // d
  EXPECT_EQ(f.at(x + 16, y + 4), lit);   // b
  EXPECT_EQ(f.at(x + 14, y + 16), lit);  // c
  EXPECT_NE(f.at(x + 4, y + 4), lit);    // f
  EXPECT_NE(f.at(x + 2, y + 16), lit);   // e
  if (f.crc32() != GOLDEN) {
    f.write_png("kim1_frame.png");
    ADD_FAILURE() << "frame crc32 " << std::hex << f.crc32() << " differs; picture in kim1_frame.png";
  }

  // RIOT 0's timer at divide by 8, 125 ticks: the cassette bit toggles every
  // millisecond, 500 Hz into the DAC.
  EXPECT_NEAR(k.run.sound().tone(1.0), 500.0, 2.5);
}

// A timer write at each rate and both interrupt settings: the tick rate, the
// period of (v + 1) ticks and what the count reads at once.
TEST(Kim1Riot, TimerWritesSetRateAndPeriodAndReadBackTheCount) {
  struct Case {
    int offset, value;
    double rate;
    bool irq;
  };
  constexpr Case cases[] = {
      {0x04, 255, 1000000.0, false}, {0x05, 99, 125000.0, false}, {0x06, 9, 15625.0, false},
      {0x07, 0, 976.5625, false},    {0x0c, 1, 1000000.0, true},  {0x0e, 9, 15625.0, true},
      {0x0f, 3, 976.5625, true},
  };
  Kim1Run k;
  std::vector<std::string> faults;
  k.run.each_frame([&](int n) {
    if (n != 2) return;
    for (const Case& c : cases) {
      m6530_w(0, c.offset, c.value);
      const Kim1Riot& r = kim1_riot(0);
      const double period = timer_remaining(r.timer);
      const int count = m6530_0_r(c.offset & 8 ? 0x0c : 0x04);
      const std::string at = "offset " + std::to_string(c.offset) + ": ";
      if (r.tick_rate != c.rate) faults.push_back(at + "rate " + std::to_string(r.tick_rate));
      if (std::fabs(period - (c.value + 1) / c.rate) > 2e-6) faults.push_back(at + "period " + std::to_string(period));
      if (count != ((c.value + 1) & 0xff) && count != c.value) faults.push_back(at + "count " + std::to_string(count));
      if (r.irq_enable != c.irq) faults.push_back(at + "interrupt flag");
      if (r.status & RIOT_TIMER_FLAG) faults.push_back(at + "flag not cleared");
    }
  });
  ASSERT_TRUE(k.with(kim(0x200, kLoop)).run(3)) << k.run.output();
  EXPECT_TRUE(faults.empty()) << faults.front();
}

// Divide by 64 with the interrupt on, 10 ticks: 640 us later the flag is
// set; a status read returns it and clears it. The timers run from the start
// at 256 ticks of 1 us.
TEST(Kim1Riot, TimerRunsOutAfter640MicrosecondsAndTheStatusReadClearsIt) {
  Kim1Run k;
  double period = 0, initial = 0;
  int flag = -1, status = -1, after = -1;
  k.run.each_frame([&](int n) {
    if (n == 1) initial = timer_remaining(kim1_riot(1).timer) <= 256e-6 ? 1.0 / kim1_riot(1).tick_rate : 0;
    if (n == 2) {
      m6530_w(0, 0x0e, 9);
      period = timer_remaining(kim1_riot(0).timer);
    }
    if (n == 3) {
      flag = kim1_riot(0).status & RIOT_TIMER_FLAG;
      status = m6530_0_r(0x0f);
      after = kim1_riot(0).status;
    }
  });
  ASSERT_TRUE(k.with(kim(0x200, "\x78" + kLoop.substr(0, 1) + "\x01\x02")).run(4)) << k.run.output();  // SEI; JMP $0201
  EXPECT_DOUBLE_EQ(initial, 1e-6);
  EXPECT_NEAR(period, 640e-6, 1e-7);
  EXPECT_EQ(flag, RIOT_TIMER_FLAG);
  EXPECT_EQ(status & 0x80, 0x80);
  EXPECT_EQ(after, 0);
}

// RIOT 1's port A with bit 7 lights the digit port B selects (4-9); the
// brightness falls by one a frame. Port B 0x27 / 0xA7 is the cassette bit.
TEST(Kim1Riot, PortWritesLightDigitsAndDecayOnePerFrame) {
  struct Write {
    int digit_select, segments, lit_digit;  // lit_digit -1: no digit changes
  };
  constexpr Write writes[] = {
      {0x0a, 0x86, 1}, {0x08, 0xff, 0}, {0x12, 0xbf, 5}, {0x0c, 0x06, -1}, {0x06, 0x86, -1}, {0x14, 0x86, -1},
  };
  Kim1Run k;
  std::vector<std::string> faults;
  int decayed = -1, pads = -1;
  k.run.each_frame([&](int n) {
    if (n == 2) {
      m6530_w(1, 3, 0xff);
      for (const Write& w : writes) {
        std::vector<uint8_t> before(kim1_state(), kim1_state() + 12);
        m6530_w(1, 2, w.digit_select);
        m6530_w(1, 0, w.segments);
        for (int d = 0; d < 6; ++d) {
          const bool lit = d == w.lit_digit;
          const int seg = kim1_state()[2 * d], bright = kim1_state()[2 * d + 1];
          if (lit && (seg != (w.segments & 0x7f) || bright != 15))
            faults.push_back("select " + std::to_string(w.digit_select) + ": digit " + std::to_string(d) + " not lit");
          if (!lit && (seg != before[size_t(2 * d)] || bright != before[size_t(2 * d + 1)]))
            faults.push_back("select " + std::to_string(w.digit_select) + ": digit " + std::to_string(d) + " changed");
        }
      }
      m6530_w(1, 2, 0x00);
      pads = m6530_1_r(0x10);
    }
    if (n == 5) decayed = kim1_state()[3];
  });
  ASSERT_TRUE(k.with(kim(0x200, kLoop)).run(5)) << k.run.output();
  EXPECT_TRUE(faults.empty()) << faults.front();
  EXPECT_EQ(decayed, 12) << "three frame routines since the write";
  EXPECT_EQ(pads, 0xff) << "offsets 16-63 read 0xFF";
}

TEST(Kim1Machine, VectorsComeFromTheMirrorAndRamVectorsArePreset) {
  Kim1Run k;
  std::vector<int> got;
  k.run.each_frame([&](int n) {
    if (n != 1) return;
    for (int a : {0xfffc, 0xfffd, 0x1ffc, 0x1ffd, 0x17fa, 0x17fb, 0x17fe, 0x17ff, 0x2200, 0xe200})
      got.push_back(SystemRun::peek(uint32_t(a)));
  });
  ASSERT_TRUE(k.with(kim(0x200, kLoop)).run(1)) << k.run.output();
  ASSERT_EQ(got.size(), 10u);
  EXPECT_EQ(got[0], got[2]);
  EXPECT_EQ(got[1], got[3]);
  EXPECT_EQ(got[1], 0x1c) << "the stand-in monitor's reset";
  EXPECT_EQ(std::vector<int>(got.begin() + 4, got.begin() + 8), (std::vector<int>{0x00, 0x1c, 0x00, 0x1c}));
  EXPECT_EQ(got[8], 0x4c);
  EXPECT_EQ(got[9], 0x4c);
}

TEST(Kim1Image, LoadsItsBytesAtItsAddress) {
  Kim1Run k;
  const size_t at = k.run.watch(0x200, 4);
  // A9 01 00 at 0x0200: LDA #1, BRK, which the monitor's IRQ vector sends
  // back to the reset and so to 0x0200 again.
  ASSERT_TRUE(k.with(kim(0x200, std::string("\xa9\x01\x00", 3))).run(2)) << k.run.output();
  EXPECT_EQ(k.run.watched(at), (std::vector<uint8_t>{0xa9, 0x01, 0x00, 0x00}));
}

TEST(Kim1Image, RefusesAShortOrForeignImageAndSaysSo) {
  struct Case {
    std::string image, message;
  };
  const Case cases[] = {
      {kim(0x200, kLoop, 10), "not a KIM-1 program (shorter than its header's byte count)"},
      {"KIM1\x00\x02", "not a KIM-1 program (at least 9 bytes, not "},
      {"KIM2" + kim(0x200, kLoop).substr(4), "not a KIM-1 program (no \"KIM1\" at its start)"},
  };
  for (const Case& c : cases) {
    Kim1Run k;
    EXPECT_FALSE(k.with(c.image).run(2)) << c.message;
    EXPECT_EQ(k.run.status(), 1);
    EXPECT_NE(k.run.output().find(c.message), std::string::npos) << k.run.output();
  }
  Kim1Run missing;
  missing.run.image("nowhere.kim");
  EXPECT_FALSE(missing.run.run(2));
  EXPECT_NE(missing.run.output().find("Image load failed.\nnowhere.kim: no such file"), std::string::npos)
      << missing.run.output();
}

TEST(Kim1Image, IdentifiesItsOwnMagic) {
  Kim1Run k;
  int own = -1, other = -1, none = -1;
  k.run.dir().write("roms/kim1/other.bin", "KIM2....");
  k.run.each_frame([&](int n) {
    if (n != 1) return;
    own = kim1_rom_id("own.kim", "kim1");
    other = kim1_rom_id("other.bin", "kim1");
    none = kim1_rom_id("absent.kim", "kim1");
  });
  ASSERT_TRUE(k.with(kim(0x200, kLoop)).run(1)) << k.run.output();
  EXPECT_EQ(own, 1);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(none, 0);
}

TEST(Kim1Window, RunsInAWindowUnderXvfb) {
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the kim1_window_xvfb test";
  const WindowRun r = run_in_window({"kim1", "test.kim", "-rompath", std::string(ORVO_KIM1_ROMS)}, 60);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(program_run.frames, 60) << r.output;
  EXPECT_TRUE(r.window_open);
  ASSERT_FALSE(program_run.window_pixels.empty());
  EXPECT_TRUE(window_shows(0xffffff)) << "the key legends";
}

}  // namespace
