// A whole run from the command line: a test system with a tiny Z80 program in
// a ROM file of a temporary directory starts, runs frames headless, writes to
// a port and quits with status 0. The display is an in-memory bitmap and the
// user interface's quit request comes after a fixed number of frames.
#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

#include <csignal>

#include "core/bitmap.h"
#include "core/cpuintrf.h"
#include "core/host/files.h"
#include "core/machine_services.h"
#include "core/romload.h"
#include "cpu/cpu_table.h"
#include "machine/machine.h"
#include "platform/devices.h"
#include "platform/frontend.h"
#include "temp_dir.h"

namespace {

// LD A,42h; loop: OUT (10h),A; INC A; JP loop
constexpr uint8_t program[16] = {0x3e, 0x42, 0xd3, 0x10, 0x3c, 0xc3, 0x02, 0x00};

uint32_t program_crc() { return uint32_t(crc32(0, program, sizeof program)); }

std::vector<int> port_writes;
int frames = 0, saves = 0;

void port_10_w(int, int data) {
  if (port_writes.size() < 1000) port_writes.push_back(data);
}

constexpr MemReadRange reads[] = {{0x0000, 0x3fff, MAP_ROM}, {0x4000, 0xffff, MAP_RAM}, {}};
constexpr MemWriteRange writes[] = {{0x4000, 0xffff, MAP_RAM}, {}};
constexpr PortWriteRange port_writes_map[] = {{0x10, 0x10, port_10_w}, {}};

const MachineSetup setup = [] {
  MachineSetup s;
  s.cpus[0] = {.type = CPU_Z80, .clock = 3579545, .region = 0, .read_map = reads, .write_map = writes,
               .port_write_map = port_writes_map};
  s.frame_rate = 60;
  s.bitmap_width = 64;
  s.bitmap_height = 64;
  s.visible_rect = {0, 63, 0, 63};
  s.color_count = 2;
  return s;
}();

RomModule roms[] = {
    rom_region(0x10000, 0),
    rom_load("z80test.rom", 0x0000, sizeof program, 0),  // CRC set by the test
    rom_end(),
};

const SystemDriver z80test = {.source_path = "tests/platform/run_test.cpp", .name = "z80test",
                              .description = "Z80 Test Machine", .year = "2026", .manufacturer = "ORVO",
                              .setup = &setup, .roms = roms};
const SystemDriver* const list[] = {&z80test, nullptr};

TEST(WholeProgram, TestSystemRunsFramesAndQuits) {
  TempDir dir;
  const std::string cwd = std::filesystem::current_path().string();
  std::filesystem::current_path(dir.path());
  fileio_reset();
  roms[1].crc = program_crc();
  dir.write("ROMS/z80test/z80test.rom", std::vector<uint8_t>(std::begin(program), std::end(program)));
  port_writes.clear();
  frames = saves = 0;

  MachineServices& m = machine_services;
  m.open_devices = [] { return 0; };
  m.close_devices = [] {};
  m.open_display = [](int w, int h, int depth, int) { return osd_make_bitmap(w, h, depth); };
  m.release_display = [] { osd_discard_bitmap(Machine->screen); };
  m.present_frame = [] {};
  m.show_disclaimer = [] { return 0; };
  m.show_warnings = [] { return 0; };
  m.save_settings = [] { saves++; };
  m.ui_frame_update = [] { return ++frames >= 5 ? 1 : 0; };

  std::vector<std::string> words = {"orvo", "Z80TEST", "-soundcard", "0"};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  testing::internal::CaptureStdout();
  const int status = frontend_main(int(words.size()), argv.data(), list);
  const std::string out = testing::internal::GetCapturedStdout();
  machine_services_reset();
  std::filesystem::current_path(cwd);
  fileio_reset();

  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(frames, 5);
  EXPECT_EQ(saves, 1);  // settings saved once after the main loop
  ASSERT_GE(port_writes.size(), 3u);
  EXPECT_EQ(port_writes[0], 0x42);
  EXPECT_EQ(port_writes[1], 0x43);
  EXPECT_EQ(port_writes[2], 0x44);
  EXPECT_EQ(Machine->audio_rate, 0);  // -soundcard 0: no sound
}

}  // namespace

namespace {

// An interrupt from the keyboard: the register dump of every CPU on the
// standard error stream, under a line that says what it is, and a request to
// end the run as the cancel key does; a second interrupt before the run has
// ended gives SIGINT's default end.
TEST(WholeProgramDeathTest, InterruptDumpsTheRegisters) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        MachineSetup two = setup;
        two.cpus[1] = two.cpus[0];
        Machine->setup = &two;
        cpu_set_core_table(cpu_cores);
        cpu_setup_all();
        frontend_install_signal_handlers();
        machine_clear_quit_request();
        std::raise(SIGINT);
        if (!machine_quit_requested()) std::exit(3);
        std::raise(SIGINT);
      },
      testing::KilledBySignal(SIGINT),
      "orvo: interrupted, the run ends; the registers of each CPU at the interrupt:\nCPU #0 \\[Z80\\](.|\n)*CPU #1 "
      "\\[Z80\\]");
}

}  // namespace
