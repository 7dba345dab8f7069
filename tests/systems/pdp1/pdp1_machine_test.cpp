// The PDP-1 machine through the system harness, part by part: the program
// file (found in any case, refused when short, cut when long, its words
// kept to 18 bits), the in-out transfer devices, the display's scaling, its
// one-frame points and its capped list, and the typewriter's codes and case.
// The idle program runs underneath; the tests call the machine's own
// routines between frames, as the PDP-1 would from an IOT.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cpuintrf.h"
#include "cpu/pdp1/pdp1.h"
#include "log_capture.h"
#include "systems/pdp1/pdp1.h"
#include "systems/pdp1/pdp1_fixture.h"

namespace {

using pdp1_fixture::give;
using pdp1_fixture::idle_program;

// One IOT as the program would give it, with AC and IO set first; the
// registers the test touched are put back so that the program goes on.
struct Iot {
  uint32_t io = 0, flag1 = 0;
  int cycles = 0;
};
Iot iot(unsigned device, uint32_t ac = 0, uint32_t io = 0, unsigned flag1 = 1) {
  const unsigned saved[] = {cpu_read_register_of(0, PDP1_REG_AC), cpu_read_register_of(0, PDP1_REG_IO),
                            cpu_read_register_of(0, PDP1_REG_Y), cpu_read_register_of(0, PDP1_REG_FLAG1)};
  cpu_write_register_of(0, PDP1_REG_AC, ac);
  cpu_write_register_of(0, PDP1_REG_Y, device);
  cpu_write_register_of(0, PDP1_REG_FLAG1, flag1);
  Iot r;
  r.io = io;
  r.cycles = pdp1_iot(&r.io, 0720000 | device);
  r.flag1 = cpu_read_register_of(0, PDP1_REG_FLAG1);
  cpu_write_register_of(0, PDP1_REG_AC, saved[0]);
  cpu_write_register_of(0, PDP1_REG_IO, saved[1]);
  cpu_write_register_of(0, PDP1_REG_Y, saved[2]);
  cpu_write_register_of(0, PDP1_REG_FLAG1, saved[3]);
  return r;
}

// --- the program file ---

TEST(Pdp1Program, FoundInEitherCaseWithItsWordsKeptTo18Bits) {
  for (const char* name : {"spacewar.bin", "SPACEWAR.BIN"}) {
    SystemRun run("pdp1");
    std::vector<uint32_t> m = pdp1_fixture::memory(idle_program);
    m[0100] = 0xfffc0123;  // bits above the 18: dropped at load
    m[07777] = 0777777;
    pdp1_fixture::write_file(std::filesystem::path(run.rom_dir()) / name, pdp1_fixture::image(m));
    std::vector<int> words;
    run.each_frame([&](int n) {
      if (n == 1)
        for (int a : {0004, 0100, 07777, 010000}) words.push_back(pdp1_memory_r(a));
    });
    ASSERT_TRUE(run.run(2)) << name << ": " << run.output();
    EXPECT_EQ(words, (std::vector<int>{0600004, 0000443, 0777777, 0})) << name;
  }
}

TEST(Pdp1Program, ShortMissingAndLongFiles) {
  struct Case {
    const char* what;
    size_t bytes;  // of the image written; 0: no file at all
    bool runs;
    const char* says;
  } cases[] = {
      {"missing", 0, false, "PDP1: can't find SPACEWAR.BIN"},
      {"one byte short", PDP1_PROGRAM_BYTES - 1, false, "PDP1: spacewar.bin has 16383 bytes, not the 16384"},
      {"a single word", 4, false, "spacewar.bin: shorter than 16,384 bytes"},
      {"exactly the program", PDP1_PROGRAM_BYTES, true, ""},
      {"twice as long", 2 * PDP1_PROGRAM_BYTES, true, ""},  // the rest is not read
  };
  for (const Case& c : cases) {
    SystemRun run("pdp1");
    std::string bytes = pdp1_fixture::image(pdp1_fixture::memory(idle_program));
    bytes += std::string(bytes.size(), '\xff');
    if (c.bytes) pdp1_fixture::write_file(std::filesystem::path(run.rom_dir()) / "spacewar.bin", bytes.substr(0, c.bytes));
    int beyond = -1;
    run.each_frame([&](int) { beyond = pdp1_memory_r(PDP1_PROGRAM_WORDS); });
    EXPECT_EQ(run.run(2), c.runs) << c.what << ": " << run.output();
    EXPECT_NE(run.output().find(c.says), std::string::npos) << c.what << ": " << run.output();
    if (c.runs) {
      EXPECT_EQ(beyond, 0) << c.what;
    }
  }
}

TEST(Pdp1Program, AGivenFileNameIsIgnoredAndTheConsoleSaysSo) {
  SystemRun run("pdp1");
  give(run, idle_program);
  run.dir().write("roms/other.bin", std::string("any file"));  // a named image must be there
  run.image("other.bin");
  ASSERT_TRUE(run.run(1)) << run.output();
  EXPECT_NE(run.output().find("PDP1: file specified, but ignored: other.bin (the PDP-1 runs spacewar.bin)"),
            std::string::npos)
      << run.output();
}

// --- the in-out transfers ---

TEST(Pdp1Iot, DevicesGiveTheirIoFlagAndCycles) {
  struct Case {
    unsigned device;
    uint32_t io_after, flag1_after;
    int cycles;
    const char* logged;  // "" for none
  } cases[] = {
      {000, 0123456, 1, 5, ""},
      {001, 0123456, 0, 10, "Warning, RPA instruction not fully emulated: io=0123456, y=0000001"},
      {004, 022, 1, 10, "Warning, TYI instruction not fully emulated: io=0123456, y=0000004"},
      {007, 0123456, 1, 10, ""},
      {011, 0, 1, 10, ""},  // nothing pressed
      {030, 0, 0, 5, "Warning, RRB instruction not fully emulated: io=0123456, y=0000030"},
      {005, 0123456, 1, 5, "Not supported IOT command: io=0123456, y=0000005"},
      {077, 0123456, 1, 5, "Not supported IOT command: io=0123456, y=0000077"},
  };
  SystemRun run("pdp1");
  give(run, idle_program);
  LogCapture log;
  std::vector<Iot> got;
  std::vector<std::string> logs;
  int code_after_tyi = -1;
  run.each_frame([&](int n) {
    if (n != 2) return;
    log.take();
    for (const Case& c : cases) {
      pdp1_typewriter_set_code(0422);  // TYI reads its low 6 bits
      got.push_back(iot(c.device, 0, 0123456));
      if (c.device == 004) code_after_tyi = pdp1_typewriter_code();
      logs.push_back(log.take());
    }
  });
  ASSERT_TRUE(run.run(3)) << run.output();
  ASSERT_EQ(got.size(), std::size(cases));
  for (size_t i = 0; i < got.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(got[i].io, c.io_after) << std::oct << "device " << c.device;
    EXPECT_EQ(got[i].flag1, c.flag1_after) << std::oct << "device " << c.device;
    EXPECT_EQ(got[i].cycles, c.cycles) << std::oct << "device " << c.device;
    if (*c.logged) {
      EXPECT_NE(logs[i].find(c.logged), std::string::npos) << logs[i];
    } else {
      EXPECT_EQ(logs[i], "") << std::oct << "device " << c.device;
    }
  }
  EXPECT_EQ(code_after_tyi, 0) << "TYI takes the code";
}

TEST(Pdp1Iot, ControlBoxesComeAsTheGameReadsThem) {
  struct Case {
    std::vector<std::string> keys;
    uint32_t io;
  } cases[] = {
      {{"F", "RIGHT"}, 0x20001},  // Fire 1 and Spin Right 2
      {{"A", "S", "D", "F"}, 0x0000f},
      {{"LEFT", "RIGHT", "UP", "DOWN"}, 0x3c000},
      {{}, 0},
  };
  for (const Case& c : cases) {
    SystemRun run("pdp1");
    give(run, idle_program);
    for (const std::string& k : c.keys) run.press(k, 1, 2);
    uint32_t io = 0777777;
    run.each_frame([&](int n) {
      if (n == 2) io = iot(011, 0, 0777777).io;
    });
    ASSERT_TRUE(run.run(3)) << run.output();
    EXPECT_EQ(io, c.io) << std::hex << (c.keys.empty() ? "none" : c.keys[0]);
  }
}

// --- the display ---

TEST(Pdp1Display, DpyScalesTheCentredWordsOntoTheScreen) {
  struct Case {
    uint32_t ac, io;
    int x, y;  // -1: dropped
  } cases[] = {
      {0, 0, 256, 255},              // the centre
      {0377776, 0, 511, 255},        // 0x1FFFE: the last column
      {0377777, 0, -1, -1},          // 0x1FFFF: x = 512, dropped
      {0, 0377777, -1, -1},          // y = 512, dropped
      {0, 0377776, 256, 0},          // the top row
      {0400000, 0400000, 0, 511},    // the most negative: the bottom left corner
      {0777777, 0777777, 255, 256},  // minus zero: one below the centre's scale
  };
  SystemRun run("pdp1");
  give(run, idle_program);
  std::vector<std::vector<Pdp1Point>> plotted;
  run.each_frame([&](int n) {
    if (n != 1) return;
    for (const Case& c : cases) {
      const int before = pdp1_points_filled();
      iot(007, c.ac, c.io);
      plotted.emplace_back(pdp1_filled_points() + before, pdp1_filled_points() + pdp1_points_filled());
    }
  });
  ASSERT_TRUE(run.run(2)) << run.output();
  ASSERT_EQ(plotted.size(), std::size(cases));
  for (size_t i = 0; i < plotted.size(); ++i) {
    const Case& c = cases[i];
    if (c.x < 0) {
      EXPECT_TRUE(plotted[i].empty()) << std::oct << c.ac << " " << c.io;
      continue;
    }
    ASSERT_EQ(plotted[i].size(), 1u) << std::oct << c.ac << " " << c.io;
    EXPECT_EQ(plotted[i][0].x, c.x) << std::oct << c.ac << " " << c.io;
    EXPECT_EQ(plotted[i][0].y, c.y) << std::oct << c.ac << " " << c.io;
  }
}

TEST(Pdp1Display, APointIsLitForTheOneFrameAfterItWasPlotted) {
  SystemRun run("pdp1");
  give(run, idle_program);
  std::vector<uint32_t> centre, other;
  run.each_frame([&](int n) {
    const RunFrame f = screen_frame();
    centre.push_back(f.at(256, 255));
    other.push_back(f.at(511, 0));
    if (n == 2) iot(007, 0, 0);              // shown by frame 3's end
    if (n == 3) iot(007, 0377776, 0377776);  // and this one by frame 4's
  });
  ASSERT_TRUE(run.run(5)) << run.output();
  EXPECT_EQ(centre, (std::vector<uint32_t>{0, 0, 0xffffff, 0, 0}));
  EXPECT_EQ(other, (std::vector<uint32_t>{0, 0, 0, 0xffffff, 0}));
}

TEST(Pdp1Display, AFullListReplacesItsLastPointAndLogsOncePerFrame) {
  SystemRun run("pdp1");
  give(run, idle_program);
  LogCapture log;
  int count = 0;
  Pdp1Point last{}, before_last{};
  std::vector<std::string> logged;
  run.each_frame([&](int n) {
    if (n == 1) log.take();
    if (n == 1 || n == 2) {
      for (int i = 0; i < PDP1_POINT_MAX; ++i) pdp1_plot(0x20000, 0x20000);  // the centre
      pdp1_plot(0, 0x3fffe);                                                  // (0, 0)
      pdp1_plot(0x3fffe, 0);                                                  // (511, 511)
      count = pdp1_points_filled();
      last = pdp1_filled_points()[PDP1_POINT_MAX - 1];
      before_last = pdp1_filled_points()[PDP1_POINT_MAX - 2];
      logged.push_back(log.take());
    }
  });
  ASSERT_TRUE(run.run(3)) << run.output();
  EXPECT_EQ(count, PDP1_POINT_MAX);
  EXPECT_EQ(last.x, 511);
  EXPECT_EQ(last.y, 511);
  EXPECT_EQ(before_last.x, 256);
  const std::string line = "*** Warning! PDP1 Point list overflow!\n";
  ASSERT_EQ(logged.size(), 2u);
  for (const std::string& l : logged) EXPECT_EQ(l, line) << "one line a frame";
  // The frame after shows them: the last point took the other's place.
  EXPECT_EQ(run.frame().at(511, 511), 0xffffffu);
  EXPECT_EQ(run.frame().at(0, 0), 0u);
}

TEST(Pdp1Display, PaletteAndColourTable) {
  uint8_t palette[12];
  uint16_t table[4];
  pdp1_build_palette(palette, table, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(palette, palette + 12),
            (std::vector<uint8_t>{0, 0, 0, 255, 255, 255, 85, 85, 85, 128, 128, 128}));
  EXPECT_EQ(std::vector<uint16_t>(table, table + 4), (std::vector<uint16_t>{0, 1, 1, 0}));
}

// --- the typewriter ---

TEST(Pdp1Typewriter, KeysGiveTheirCodeInTheCurrentCase) {
  // Keys pressed one at a time, one frame each, two frames apart; what the
  // scan at that frame's end left (code, case, flag 1).
  struct Case {
    const char* key;
    int code, upper;
  } cases[] = {
      {"S", 022, 0},      {"A", 061, 0},      {"ENTER", 077, 0}, {"SPACE", 0, 0},
      {"1", 001, 0},      {".", 073, 0},   {"LSHIFT", 074, 1},  // into upper case
      {"S", 022, 1},      {"/", 001, 1},  // upper case: '"' on the / key
      {"1", 0, 1},        {"LSHIFT", 072, 0},  // back to lower case
      {"/", 021, 0},
  };
  SystemRun run("pdp1");
  give(run, idle_program);
  for (size_t i = 0; i < std::size(cases); ++i) run.press(cases[i].key, int(3 * i + 1), 1);
  std::vector<int> codes, cases_seen;
  std::vector<unsigned> flags;
  run.each_frame([&](int n) {
    if (n % 3 != 2) return;
    codes.push_back(pdp1_typewriter_code());
    cases_seen.push_back(pdp1_typewriter_case());
    flags.push_back(cpu_read_register_of(0, PDP1_REG_FLAG1));
  });
  ASSERT_TRUE(run.run(int(3 * std::size(cases) + 1))) << run.output();
  ASSERT_EQ(codes.size(), std::size(cases));
  for (size_t i = 0; i < codes.size(); ++i) {
    const Case& c = cases[i];
    const bool struck = !(c.code == 0 && std::string(c.key) == "1");
    EXPECT_EQ(codes[i], c.code) << i << " " << c.key;
    EXPECT_EQ(cases_seen[i], c.upper) << i << " " << c.key;
    EXPECT_EQ(flags[i], struck ? 1u : 0u) << i << " " << c.key;
  }
}

TEST(Pdp1Typewriter, HoldingShiftFlipsTheCaseEveryFrame) {
  SystemRun run("pdp1");
  give(run, idle_program);
  run.press("LSHIFT", 0, 4);
  std::vector<int> codes;
  run.each_frame([&](int) { codes.push_back(pdp1_typewriter_code()); });
  ASSERT_TRUE(run.run(5)) << run.output();
  EXPECT_EQ(codes, (std::vector<int>{074, 072, 074, 072, 0}));
}

}  // namespace
