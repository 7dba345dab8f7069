// Colecovision driver: cartridge identification and loading, the memory map
// with its RAM mirrors, the video ports, the keypads and joysticks through
// the input ports, and the frame interrupt.
#include "cpu/cpu_table.h"
#include "systems/coleco/coleco.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chips/tms9928a.h"
#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "core/interrupts.h"
#include "core/memory.h"
#include "harness/held_keys.h"
#include "input/inptport.h"
#include "input/input.h"
#include "log_capture.h"
#include "platform/input_devices.h"
#include "temp_dir.h"

namespace {

// Drives the Colecovision driver's functions directly, without running a whole machine. The
// fixture stands a private MachineInstance in for the global Machine, with a 64 KB region, a
// temporary ROM folder, simulated keys and a captured log, and undoes this afterwards. Tests call
// only the set-up they need: mem_setup_cpus and mem_switch_to_cpu before bus or port access,
// coleco_vh_start before the video chip, use_inputs before the controllers. A key change reaches
// the controllers after the next frame().
class Coleco : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Machine;
    machine_ = MachineInstance{};
    Machine = &machine_;
    Machine->game = &driver_coleco;
    Machine->setup = driver_coleco.setup;
    region_.assign(0x10000 + 1, 0);
    region_[0x10000] = 0xee;  // a guard byte past the region shows an overrun
    Machine->region_base[0] = region_.data();
    // The size leaves out the guard byte, so the driver is told of exactly 64 KB.
    Machine->region_size[0] = 0x10000;
    saved_options_ = run_options;
    fileio_reset();
    // The temporary folder becomes the ROM path, so names passed to the loader resolve to files
    // the test wrote. It follows fileio_reset, which would otherwise act on the new path.
    decompose_rom_sample_path(dir_.path().c_str(), "");
  }
  void TearDown() override {
    // The input layer was given a pointer to keys_, which dies with the fixture, so it is detached
    // here.
    input_set_host(nullptr);
    mem_release();
    fileio_reset();
    run_options = saved_options_;
    // The mode is a global that outlives the fixture; left at 1, the next test would read the
    // joystick side instead of the keypad.
    coleco_joy_mode = 0;
    // Machine goes back last, so the releases above still run with the test's own instance in
    // place.
    Machine = saved_;
  }
  std::string log_text() { return log_.text(); }
  // A cartridge of `size` bytes, byte i = i * 7 + 1 (low 8 bits).
  void write_image(const std::string& name, size_t size) {
    std::vector<uint8_t> bytes(size);
    // The pattern repeats every 256 bytes and takes each byte value once per repeat, so a shifted
    // copy shows up. Both 3FFF and 7FFF, the last offsets checked below, give FA.
    for (size_t i = 0; i < size; i++) bytes[i] = uint8_t(i * 7 + 1);
    dir_.write(name, bytes);
    run_options.rom_names[0] = name;
  }
  // Ports copied as the core does, inputs from `keys`.
  void use_inputs() {
    // Counts the entries before the IPT_ROWS_END marker. The copy takes n + 1 of them so that the
    // marker ends the copied list too.
    int n = 0;
    while ((coleco_input_ports[n].type & IPT_TYPE_MASK) != IPT_ROWS_END) n++;
    ports_.assign(coleco_input_ports, coleco_input_ports + n + 1);
    // Machine keeps a raw pointer into ports_, so the vector must not be resized after this.
    Machine->ports = ports_.data();
    input_set_host(&keys_);
    inports_reset();
  }
  // Plays the input side of one frame: the held keys are read into the ports, then the vertical
  // blank is closed.
  void frame() {
    inports_update();
    inports_vblank_done();
  }

  TempDir dir_;
  HeldKeys keys_;
  MachineInstance machine_{};
  MachineInstance* saved_ = nullptr;
  RunOptions saved_options_;
  std::vector<uint8_t> region_;
  std::vector<InputPort> ports_;
  LogCapture log_;
};

// AA 55 and 55 AA are both accepted. A repeated AA, a one-byte file and a missing file are
// refused, while an empty name is accepted, in line with coleco_load_rom, which starts without a
// cartridge.
TEST_F(Coleco, IdentifiesImagesByTheirFirstTwoBytes) {
  dir_.write("a.rom", std::string("\xaa\x55rest", 6));
  dir_.write("b.rom", std::string("\x55\xaa", 2));
  dir_.write("c.rom", std::string("\xaa\xaa", 2));
  dir_.write("d.rom", std::string("\xaa", 1));
  EXPECT_EQ(coleco_id_rom("a.rom", "coleco"), 1);
  EXPECT_EQ(coleco_id_rom("b.rom", "coleco"), 1);
  EXPECT_EQ(coleco_id_rom("c.rom", "coleco"), 0);
  EXPECT_EQ(coleco_id_rom("d.rom", "coleco"), 0);
  EXPECT_EQ(coleco_id_rom("missing.rom", "coleco"), 0);
  EXPECT_EQ(coleco_id_rom("", "coleco"), 1);
  EXPECT_NE(log_text().find("---------coleco_id_rom-----\nGamename is a.rom \nfiletype is 10  \n"), std::string::npos);
}

TEST_F(Coleco, SixteenKilobyteCartridgeLeavesTheUpperHalfClear) {
  write_image("half.rom", 0x4000);
  ASSERT_EQ(coleco_load_rom(), 0);
  EXPECT_EQ(coleco_cartridge, region_.data() + 0x8000);
  EXPECT_EQ(region_[0x8000], 1);
  EXPECT_EQ(region_[0xbfff], uint8_t(0x3fff * 7 + 1));
  // The zeros are those SetUp filled the region with, so this shows that the loader wrote nothing
  // past the file's 16 KB.
  EXPECT_EQ(region_[0xc000], 0);
  EXPECT_EQ(region_[0xffff], 0);
}

TEST_F(Coleco, OversizedCartridgeIsCutToTheCartridgeSpace) {
  write_image("big.rom", 0xa000);
  ASSERT_EQ(coleco_load_rom(), 0);
  EXPECT_EQ(region_[0xffff], uint8_t(0x7fff * 7 + 1));
  // The image is 8 KB too long. Its byte 8000h would have put 01 over the guard, so EE proves that
  // the copy stopped at FFFF.
  EXPECT_EQ(region_[0x10000], 0xee);
  EXPECT_EQ(region_[0x7fff], 0);
}

TEST_F(Coleco, MissingCartridgeFailsAndNoNameRunsTheBiosAlone) {
  // A named but absent file is an error (1); an empty name only logs a warning and returns 0.
  run_options.rom_names[0] = "nowhere.rom";
  EXPECT_EQ(coleco_load_rom(), 1);
  EXPECT_NE(log_text().find("Coleco - Unable to locate cartridge: nowhere.rom\n"), std::string::npos);
  run_options.rom_names[0] = "";
  EXPECT_EQ(coleco_load_rom(), 0);
  EXPECT_NE(log_text().find("Coleco - warning: no cartridge specified!\n"), std::string::npos);
}

TEST_F(Coleco, MemoryMapMirrorsTheWorkRamAndProtectsTheRoms) {
  // The ROM bytes are placed straight in the region, because writes through the bus are expected
  // to have no effect there.
  region_[0x0000] = 0x31;
  region_[0x8000] = 0xaa;
  ASSERT_TRUE(mem_setup_cpus());
  mem_switch_to_cpu(0);
  EXPECT_EQ(coleco_ram, region_.data() + 0x6000);
  EXPECT_EQ(coleco_cartridge, region_.data() + 0x8000);
  bus16_write_byte(0x6000, 0x5a);
  // The work RAM is 1 KB seen eight times from 6000 to 7FFF. This write goes through the last copy
  // at offset 3FF, and the loop finds it at the end of each one, for example at 63FF.
  bus16_write_byte(0x7fff, 0xa5);
  for (int a = 0x6000; a < 0x8000; a += 0x400) {
    EXPECT_EQ(bus16_read_byte(a), 0x5a) << std::hex << a;
    EXPECT_EQ(bus16_read_byte(a + 0x3ff), 0xa5) << std::hex << a;
  }
  bus16_write_byte(0x0000, 0);
  bus16_write_byte(0x8000, 0);
  EXPECT_EQ(bus16_read_byte(0x0000), 0x31);
  EXPECT_EQ(bus16_read_byte(0x8000), 0xaa);
}

TEST_F(Coleco, VideoPortsReachTheChipByOffsetParity) {
  ASSERT_EQ(coleco_vh_start(), 0);
  EXPECT_EQ(tms9928a_state().vram_size, 0x4000);
  ASSERT_TRUE(mem_setup_cpus());
  mem_switch_to_cpu(0);
  io_port_write(0xbf, 0x00);
  // The chip takes an address as two control bytes, low first: 00 then 7F, which is 40 (write)
  // plus 3F, gives 3F00. Even ports carry data and odd ones control.
  io_port_write(0xbf, 0x7f);  // write set-up of 0x3f00 (ports 0xA0-0xBF mirror)
  io_port_write(0xbe, 0x99);
  EXPECT_EQ(tms9928a_state().vram[0x3f00], 0x99);
  io_port_write(0xa1, 0xf0);
  // With bit 7 set the second byte names a register instead: 87 stores the preceding F0 in
  // register 7.
  io_port_write(0xa1, 0x87);
  EXPECT_EQ(tms9928a_state().regs[7], 0xf0);
  tms9928a_frame_interrupt();
  EXPECT_EQ(io_port_read(0xa1), 0x80);
  EXPECT_EQ(io_port_read(0xa1), 0x00);  // the read cleared the frame flag
  coleco_vh_stop();
}

TEST_F(Coleco, KeypadCodes) {
  use_inputs();
  struct Case {
    int key, code;
  };
  const Case player1[] = {
      {STDKEY_0, 0x0a}, {STDKEY_1, 0x0d}, {STDKEY_2, 0x07}, {STDKEY_3, 0x0c},
      {STDKEY_4, 0x02}, {STDKEY_5, 0x03}, {STDKEY_6, 0x0e}, {STDKEY_7, 0x05},
      {STDKEY_8, 0x01}, {STDKEY_9, 0x0b}, {STDKEY_MINUS, 0x06}, {STDKEY_EQUALS, 0x09},
  };
  // The second keypad's codes equal those of player 1's 0 to 6, minus and equals; the table has no
  // keys for 7, 8 and 9.
  const Case player2[] = {
      {STDKEY_Z, 0x0a}, {STDKEY_X, 0x0d}, {STDKEY_C, 0x07}, {STDKEY_V, 0x0c}, {STDKEY_B, 0x02},
      {STDKEY_N, 0x03}, {STDKEY_M, 0x0e}, {STDKEY_H, 0x06}, {STDKEY_J, 0x09},
  };
  frame();
  EXPECT_EQ(coleco_controller_r(0x1c), 0xff);  // port 0xFC: nothing held
  EXPECT_EQ(coleco_controller_r(0x1f), 0xff);  // port 0xFF: controller 2
  for (const Case& c : player1) {
    // Releasing first leaves one key down at a time; an earlier key still held could win the scan
    // and hide this one's code.
    keys_.release_all();
    keys_.hold(c.key);
    frame();
    // The code fills the low four bits and the upper four stay 1 with no button held: key 1 reads
    // FD.
    EXPECT_EQ(coleco_controller_r(0x1c), 0xf0 | c.code) << "key " << c.key;
    EXPECT_EQ(coleco_controller_r(0x1e), 0xff) << "controller 2 unaffected";
  }
  for (const Case& c : player2) {
    keys_.release_all();
    keys_.hold(c.key);
    frame();
    EXPECT_EQ(coleco_controller_r(0x1e), 0xf0 | c.code) << "key " << c.key;
    EXPECT_EQ(coleco_controller_r(0x1c), 0xff);
  }
  // The digit port is scanned first: "3" wins over "8".
  keys_.release_all();
  keys_.hold(STDKEY_3);
  keys_.hold(STDKEY_8);
  frame();
  EXPECT_EQ(coleco_controller_r(0x1c) & 0x0f, 0x0c);
  // The keypad side's button shows in bit 6.
  keys_.release_all();
  keys_.hold(inputtype_default_key(IPT_FIRE1));
  frame();
  // FF with bit 6 cleared is BF; the low bits stay F because no keypad key is down.
  EXPECT_EQ(coleco_controller_r(0x1c), 0xbf);
}

TEST_F(Coleco, JoystickModeShowsTheJoystickPortUnchanged) {
  use_inputs();
  ASSERT_TRUE(mem_setup_cpus());
  mem_switch_to_cpu(0);
  // Up and the second fire button belong to the joystick side, so the same held inputs give two
  // different readings below.
  keys_.hold(inputtype_default_key(IPT_STICK_UP));
  keys_.hold(inputtype_default_key(IPT_FIRE2));
  frame();
  io_port_write(0xc5, 0x12);
  EXPECT_EQ(coleco_joy_mode, 1);
  // Up clears bit 0 and the button bit 6, which leaves BE.
  EXPECT_EQ(io_port_read(0xfc), 0xff & ~0x41);
  EXPECT_EQ(io_port_read(0xfe), 0xff);  // controller 2
  io_port_write(0x80, 0);
  EXPECT_EQ(coleco_joy_mode, 0);
  // Back in keypad mode the reading is FF although both inputs are still held. No new frame() is
  // needed, as the mode only picks which port is shown.
  EXPECT_EQ(io_port_read(0xfc), 0xff);
}

}  // namespace

namespace {

TEST_F(Coleco, FrameInterruptIsAnNmiOnlyWhileTheVideoInterruptIsEnabled) {
  ASSERT_EQ(coleco_vh_start(), 0);
  // The core table has to be in place before cpu_setup_all, which sets up the CPUs from it.
  cpu_set_core_table(cpu_cores);
  cpu_setup_all();
  cpu_lines[0].enable = 1;  // as the machine reset leaves it
  const CpuCore& z80 = *cpu_cores[CPU_Z80];
  EXPECT_EQ(coleco_vblank_interrupt(), z80.none_code);
  // Bit 5 (20h) of register 1 enables the chip's frame interrupt; with it set, the same call
  // returns the Z80's NMI code.
  tms9928a_set_register(1, 0x20);
  EXPECT_EQ(coleco_vblank_interrupt(), z80.nmi_code);
  // Reading the control port clears the frame flag left by the calls above, so the last check
  // starts with no interrupt pending.
  tms9928a_ctrl_port_read();
  tms9928a_set_register(1, 0x00);
  EXPECT_EQ(coleco_vblank_interrupt(), z80.none_code);
  coleco_vh_stop();
}

}  // namespace
