// The ZX Spectrum 48K through the system harness: OpenSE BASIC (a free ROM,
// read in place through a link named as the ROM list asks) boots to its
// start-up screen and answers a typed line; an SNA snapshot built here around
// an own program is restored at the first fetch and again after a reset; the
// keyboard ports, the cell flags and the colour table by their rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/cpuintrf.h"
#include "core/interrupts.h"
#include "core/memory.h"
#include "harness/program_run.h"
#include "harness/system_run.h"
#include "systems/sinclair/spectrum.h"
#include "systems/sinclair/spectrum_sna.h"

namespace fs = std::filesystem;

namespace {

// A run of the Spectrum with OpenSE BASIC as its ROM.
class Spectrum : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(OPENSE_ROM)) GTEST_SKIP() << "no OpenSE BASIC ROM at " << OPENSE_ROM;
    fs::create_directories(fs::path(run.rom_dir()) / "spectrum");
    fs::create_symlink(OPENSE_ROM, fs::path(run.rom_dir()) / "spectrum" / "spectrum.rom");
  }
  SystemRun run{"spectrum"};
};

// Presses each key of `keys` for 3 frames, 12 frames apart, from `frame` on;
// "+" is Symbol Shift with K. The frame after the last key.
int type(SystemRun& run, int frame, const std::vector<std::string>& keys) {
  for (const std::string& k : keys) {
    if (k == "+") {
      run.press("LSHIFT", frame, 10).press("K", frame + 3, 3);
      frame += 15;
    } else {
      run.press(k, frame, 3);
      frame += 12;
    }
  }
  return frame;
}

TEST_F(Spectrum, OpenSeBasicBootsAndAnswersATypedLine) {
  ASSERT_TRUE(run.run(150)) << run.output();
  EXPECT_EQ(run.key_waits(), 1) << "the ROM's CRC differs from the listed one";
  EXPECT_EQ(run.frame().crc32(), 0x19062b2bu) << "the start-up screen";

  SystemRun line("spectrum");
  line.rompath(run.rom_dir());
  const int end = type(line, 150, {"P", "R", "I", "N", "T", "SPACE", "2", "+", "2", "ENTER"});
  ASSERT_TRUE(line.run(end + 48)) << line.output();
  EXPECT_EQ(line.frame().crc32(), 0x3f621c29u) << "4 and OK on the screen";
}

// The test snapshot around the assembled program.
std::string snapshot() {
  std::ifstream in(SPECTRUM_PROGRAM, std::ios::binary);
  return spectrum_sna::snapshot(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

int bus_byte(uint32_t a) { return SystemRun::peek(a); }
void bus_write(uint32_t a, int v) {
  const int previous = cpu_enter(0);
  bus16_write_byte(int(a), v);
  cpu_leave(0, previous);
}

TEST_F(Spectrum, SnapshotIsRestoredAtTheFirstFetchAndAfterEveryReset) {
  const fs::path sna = fs::path(run.rom_dir()) / "test.sna";
  write_file(sna, snapshot());
  run.image(sna.string());
  const size_t stored = run.watch(0x9000, 6);
  int marker_after_reset = -1;
  run.each_frame([&](int n) {
    if (n == 10) {
      bus_write(0x9005, 0);  // gone until the snapshot is restored again
      machine_request_reset();
    }
    if (n == 20) marker_after_reset = bus_byte(0x9005);
  });
  ASSERT_TRUE(run.run(30)) << run.output();
  // SP popped past the program's address; IX and I from the header.
  EXPECT_EQ(run.watched(stored), (std::vector<uint8_t>{0x02, 0xff, 0x34, 0x12, 0x3f, 0x5a}));
  EXPECT_EQ(marker_after_reset, 0x5a);
  const RunFrame& f = run.frame();
  EXPECT_EQ(f.at(0, 0), 0xffffffu);   // the pattern's ink: bright white
  EXPECT_EQ(f.at(1, 0), 0x000000u);   // its paper: bright black
  EXPECT_EQ(f.at(0, 64), 0x0000bfu);  // the middle third: blue paper
  EXPECT_EQ(f.at(0, 128), 0x000000u);  // untouched: attribute 0, black on black
}

TEST_F(Spectrum, SnapshotOfAnotherLengthIsRefused) {
  const fs::path sna = fs::path(run.rom_dir()) / "short.sna";
  write_file(sna, snapshot().substr(0, SNA_LENGTH - 1));
  run.image(sna.string());
  EXPECT_FALSE(run.run(5));
  EXPECT_NE(run.output().find("short.sna: not a 48K snapshot"), std::string::npos) << run.output();
}

TEST_F(Spectrum, KeyboardPortsAndCellFlags) {
  // Keys held during frames 11-13: Space (row 7 bit 0) and Z (row 0 bit 1).
  run.press("SPACE", 10, 3).press("Z", 10, 3);
  struct {
    int port, value;
  } ports[] = {
      {0x7ffe, 0xfe},  // Space
      {0xfefe, 0xfd},  // Z
      {0xfbfe, 0xff},  // a row with nothing held
      {0x7efe, 0xfc},  // rows 0 and 7 together: the AND of both
      {0x00fe, 0xfc},  // every row
  };
  std::vector<int> read;
  std::vector<int> flags_set;
  run.each_frame([&](int n) {
    if (n == 12) {
      const int previous = cpu_enter(0);
      for (const auto& p : ports) read.push_back(io_port_read(p.port));
      cpu_leave(0, previous);
    }
    if (n == 20) {  // every flag was cleared by the last frame's drawing
      bus_write(0x4000 + 0x0100 * 3 + 5, 0xff);  // pixel row 3 of cell 5
      bus_write(0x4800, 0xff);                    // cell 0 of the middle third
      bus_write(0x5800 + 700, 0x47);              // an attribute
      const uint8_t* flags = spectrum_dirty_flags();
      for (int i = 0; i < 768; ++i)
        if (flags[i]) flags_set.push_back(i);
    }
  });
  ASSERT_TRUE(run.run(25)) << run.output();
  ASSERT_EQ(read.size(), std::size(ports));
  for (size_t i = 0; i < read.size(); ++i) EXPECT_EQ(read[i], ports[i].value) << std::hex << ports[i].port;
  EXPECT_EQ(flags_set, (std::vector<int>{5, 256, 700}));
}

TEST(SpectrumColours, AttributesGivePaperAndInk) {
  uint8_t palette[16 * 3];
  uint16_t table[256];
  spectrum_build_palette(palette, table, nullptr);
  EXPECT_EQ(palette[3 * 1 + 2], 191);   // blue
  EXPECT_EQ(palette[3 * 6 + 0], 191);   // yellow: red and green
  EXPECT_EQ(palette[3 * 6 + 1], 191);
  EXPECT_EQ(palette[3 * 15 + 0], 255);  // bright white
  struct {
    int attribute, paper, ink;
  } cases[] = {{0x47, 8, 15}, {0x38, 7, 0}, {0x0a, 1, 2}, {0x7f, 15, 15}};
  for (const auto& c : cases) {
    EXPECT_EQ(table[2 * c.attribute], c.paper) << std::hex << c.attribute;
    EXPECT_EQ(table[2 * c.attribute + 1], c.ink) << std::hex << c.attribute;
  }
}

TEST(SpectrumWindow, BootsInAWindowUnderXvfb) {
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the spectrum_window_xvfb test";
  if (!fs::exists(OPENSE_ROM)) GTEST_SKIP() << "no OpenSE BASIC ROM";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  ProgramRun window;
  const fs::path roms = fs::path(window.dir().path()) / "roms";
  fs::create_directories(roms / "spectrum");
  fs::create_symlink(OPENSE_ROM, roms / "spectrum" / "spectrum.rom");
  const ProgramRun::Shown shown = window.run_shown(
      {"spectrum", "-rompath", roms.string(), "-ignorecfg", "-frameskip", "0", "-soundcard", "0"}, 150);
  EXPECT_EQ(shown.status, 0) << shown.out;
  EXPECT_TRUE(shown.window_open);
  EXPECT_EQ(shown.frame(256, 192).crc32(), 0x19062b2bu);
}

}  // namespace
