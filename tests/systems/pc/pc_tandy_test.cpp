// The Tandy 1000TX on a stand-in ROM of our own (pc_tandy.asm, built with
// nasm as "tandy1t.rom"): its bank register with its trace line, array
// registers and modes (golden frames), and the SN76496's tone from the WAV
// device.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "core/driver.h"
#include "core/errorlog.h"
#include "harness/system_run.h"
#include "systems/pc/pc_video.h"
#include "video/palette.h"

namespace {

constexpr int FRAMES = 60;

// A run of the stand-in ROM in mode `mode` (its byte at 0x8000).
struct TandyRun {
  explicit TandyRun(int mode, std::function<void(int)> hook = nullptr) : run("tandy1t") {
    std::vector<uint8_t> rom(0x10000);
    if (FILE* f = std::fopen(PC_ROM_DIR "/pc_tandy.bin", "rb")) {
      ok = std::fread(rom.data(), 1, rom.size(), f) == rom.size();
      std::fclose(f);
    }
    rom[0x8000] = uint8_t(mode);
    const std::string dir = run.rom_dir() + "/tandy1t";
    mkdir(dir.c_str(), 0755);
    if (FILE* f = std::fopen((dir + "/tandy1t.rom").c_str(), "wb")) {
      ok = ok && std::fwrite(rom.data(), 1, rom.size(), f) == rom.size();
      std::fclose(f);
    }
    run.rompath(PC_ROM_DIR);
    done = run.watch(0x0503, 1);
    if (hook) run.each_frame(hook);
    ok = ok && run.run(FRAMES) && run.watched(done)[0] == 0x5a;
  }
  SystemRun run;
  size_t done = 0;
  bool ok = false;
};

TEST(PcTandy, EachModeDrawsItsPattern) {
  struct Case {
    const char* what;
    int mode;
    uint32_t golden;
  };
  const Case cases[] = {
      {"40 x 25 text", 0, 0xF0FB5DE4},
      {"320 x 200 in 16 colours", 1, 0xEB9CFB73},
      {"640 x 200 in four colours", 2, 0xC4CCBE58},
      {"two banks of 16 colours", 3, 0x7B415CE7},
      {"80 x 25 text", 4, 0x9142B479},
      {"320 x 200 in four colours", 5, 0xEEEDB191},
      {"640 x 200 in two colours", 6, 0x8F93CCCF},
  };
  for (const Case& c : cases) {
    TandyRun t(c.mode);
    ASSERT_TRUE(t.ok) << t.run.output();
    EXPECT_EQ(t.run.frame().crc32(), c.golden) << c.what;
  }
}

TEST(PcTandy, TwoBankSixteenColoursPaintWholeCells) {
  TandyRun t(3);
  ASSERT_TRUE(t.ok);
  // Byte 7 (offset 1) = colours 0 and 7, each 4 pixels wide, through the
  // reversed array: IRGB 15 (white), then IRGB 8 (intensity alone: black).
  // Byte 14 (offset 2) = colours 0 and 14: white, then IRGB 1 (blue).
  for (int x = 8; x < 12; ++x) EXPECT_EQ(t.run.frame().at(x, 0), 0xfefefeu) << x;
  for (int x = 12; x < 16; ++x) EXPECT_EQ(t.run.frame().at(x, 0), 0x000000u) << x;
  for (int x = 20; x < 24; ++x) EXPECT_EQ(t.run.frame().at(x, 0), 0x00007fu) << x;
}

TEST(PcTandy, BankRegisterAndArray) {
  int window_byte = -1, shown = -1;
  uint8_t r = 0, g = 0, b = 0;
  uint8_t r14 = 0, g14 = 0, b14 = 0;
  TandyRun t(0, [&](int frame) {
    if (frame == FRAMES) palette_get_color(12, &r, &g, &b);  // the palette's change of the frame before
    if (frame != FRAMES - 1) return;
    // processor page 0 (0x80000), display page 7 (0x9C000)
    pc_t1t_port_w(15, 0x07);
    pc_t1t_vram_w(0, 0x55);
    window_byte = Machine->region_base[0][0x80000];
    shown = int(pc_video.t1t.display_page - Machine->region_base[0]);
    // Index 0x2E is register 14 (the index is taken AND 31): no colour.
    palette_get_color(14, &r14, &g14, &b14);
    pc_t1t_port_w(10, 0x2e);
    pc_t1t_port_w(14, 0x1c);
    EXPECT_EQ(pc_video.t1t.array[14], 0x1c);
    uint8_t r2, g2, b2;
    palette_get_color(14, &r2, &g2, &b2);
    EXPECT_EQ(r2 << 16 | g2 << 8 | b2, r14 << 16 | g14 << 8 | b14);
    pc_t1t_port_w(10, 0x1c);
    pc_t1t_port_w(14, 0x0e);
    EXPECT_EQ(pc_t1t_port_r(15), 0x07);
  });
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(window_byte, 0x55);
  EXPECT_EQ(shown, 0x9c000);
  EXPECT_EQ(r << 16 | g << 8 | b, 0xfefe00);
}

TEST(PcTandy, BankWriteTracesBothPages) {
  // 0x3DF = 0x3F: processor and display page both 7 (0x9C000), bits 7-6 0;
  // the trace line names the byte and both pages; the same byte again is
  // no change and writes nothing.
  std::string trace;
  int cpu_page = -1, display_page = -1;
  TandyRun t(0, [&](int frame) {
    if (frame != FRAMES - 1) return;
    pc_t1t_port_w(15, 0x07);  // from another value
    FILE* saved = errorlog;
    errorlog = std::tmpfile();
    ASSERT_TRUE(errorlog);
    pc_t1t_port_w(15, 0x3f);
    pc_t1t_port_w(15, 0x3f);
    cpu_page = int(pc_video.t1t.cpu_page - Machine->region_base[0]);
    display_page = int(pc_video.t1t.display_page - Machine->region_base[0]);
    std::rewind(errorlog);
    char line[256];
    while (std::fgets(line, sizeof line, errorlog)) trace += line;
    std::fclose(errorlog);
    errorlog = saved;
  });
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(cpu_page, 0x9c000);
  EXPECT_EQ(display_page, 0x9c000);
  // "%11.6f: " and the tag in 24 columns.
  const std::string value = "t1t_bank_w              $3f: display ram $9c000, video ram $9c000\n";
  ASSERT_EQ(trace.size(), 13 + value.size()) << trace;
  EXPECT_EQ(trace.substr(11, 2), ": ");
  EXPECT_EQ(trace.substr(13), value);
}

TEST(PcTandy, SoundGeneratorTone) {
  TandyRun t(1);
  ASSERT_TRUE(t.ok);
  // 2,386,360 / (32 x 169) = 441.3 Hz
  EXPECT_NEAR(t.run.sound().tone(0.5), 2386360.0 / (32 * 169), 2386360.0 / (32 * 169) * 0.005);
}

}  // namespace
