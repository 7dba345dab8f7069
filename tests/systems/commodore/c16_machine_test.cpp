// The C16 / Plus/4 machine: the RAM mirrors of the three memory settings,
// the ROM banks behind 0xFDD0 + n, ROM and RAM on, the CPU port, the
// keyboard latch and matrix, the TED's memory fetch, the drive settings and
// the image loader's limits.
#include <gtest/gtest.h>

#include <vector>

#include "c16_fixture.h"
#include "core/image_problem.h"
#include "input/input.h"

namespace {

int rd(int a) { return bus16_read_byte(a); }
void wr(int a, int d) { bus16_write_byte(a, d); }

class C16Machine : public C16Fixture {};

TEST_F(C16Machine, RamMirrorsFollowTheMemorySetting) {
  const struct {
    int setting, write;
    std::vector<int> same;  // addresses that read the byte back (RAM on)
    std::vector<int> other;  // addresses that do not
  } cases[] = {
      {C16_MEMORY_16K, 0x4123, {0x0123, 0x4123, 0x8123, 0xc123}, {}},
      {C16_MEMORY_16K, 0xff45, {0x3f45, 0x7f45, 0xbf45}, {}},
      {C16_MEMORY_16K, 0xfc10, {0x3c10, 0xbc10}, {}},
      {C16_MEMORY_32K, 0x8123, {0x0123, 0x8123}, {0x4123}},
      {C16_MEMORY_32K, 0xc123, {0x4123, 0xc123}, {0x0123}},
      {C16_MEMORY_32K, 0xff25, {0x7f25}, {0x3f25}},
      {C16_MEMORY_64K, 0xc123, {0xc123}, {0x4123, 0x0123, 0x8123}},
      {C16_MEMORY_64K, 0xff50, {0xff50}, {0x7f50, 0x3f50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "setting " << c.setting << " write " << std::hex << c.write);
    std::fill(region_.begin(), region_.end() - 1, 0);
    use_inputs(C16_JOY1_ON | C16_JOY2_ON | c.setting);
    start();
    c16_ram_on_w(0, 0);
    wr(c.write, 0x5a);
    for (int a : c.same) EXPECT_EQ(rd(a), 0x5a) << std::hex << a;
    for (int a : c.other) EXPECT_NE(rd(a), 0x5a) << std::hex << a;
    mem_release();
  }
  EXPECT_EQ(region_[C16_REGION_SIZE], 0xee);
}

TEST_F(C16Machine, WritesGoToRamWhileRomShows) {
  start();
  region_[C16_KERNAL + 0x0123] = 0x77;
  wr(0xc123, 0x11);  // 16 KB: RAM 0x0123
  EXPECT_EQ(rd(0xc123), 0x77);
  EXPECT_EQ(rd(0x0123), 0x11);
  wr(0xff3f, 0);  // RAM on
  EXPECT_EQ(rd(0xc123), 0x11);
  wr(0xff3e, 0);  // ROM on
  EXPECT_EQ(rd(0xc123), 0x77);
}

TEST_F(C16Machine, BankSelectTakesTheAddressNotTheData) {
  use_driver(driver_plus4);
  use_inputs();
  const int low[4] = {C16_BASIC, C16_FUNCTION_LO, 0x20000, 0x28000};
  const int high[4] = {C16_KERNAL, C16_FUNCTION_HI, 0x24000, 0x2c000};
  for (int i = 0; i < 4; ++i) {
    region_[size_t(low[i])] = uint8_t(0x10 + i);
    region_[size_t(high[i])] = uint8_t(0x20 + i);
    region_[size_t(high[i] + 0x3f20)] = uint8_t(0x30 + i);
  }
  region_[C16_KERNAL + 0x3c00] = 0x99;
  start();
  for (int n = 0; n < 16; ++n) {
    SCOPED_TRACE(n);
    wr(0xfdd0 + n, 0xff - n);
    EXPECT_EQ(rd(0x8000), 0x10 + (n & 3));
    EXPECT_EQ(rd(0xc000), 0x20 + (n >> 2));
    EXPECT_EQ(rd(0xff20), 0x30 + (n >> 2));
    EXPECT_EQ(rd(0xfc00), 0x99);  // always the KERNAL's page
    // The TED's fetch sees the same ROMs from 0x18000 and 0x1C000.
    EXPECT_EQ(c16_dma_read(0x18000), 0x10 + (n & 3));
    EXPECT_EQ(c16_dma_read(0x1c000), 0x20 + (n >> 2));
  }
  // Register 19 bit 0 reads the ROM-on flag.
  EXPECT_EQ(ted7360_register_r(19) & 1, 1);
  wr(0xff3f, 0);
  EXPECT_EQ(ted7360_register_r(19) & 1, 0);
}

TEST_F(C16Machine, CpuPortAndKeyboardLatch) {
  start();
  wr(0x0000, 0x0f);
  wr(0x0001, 0x00);
  EXPECT_EQ(rd(0x0000), 0x0f);
  EXPECT_EQ(rd(0x0001), 0x80);
  wr(0x0001, 0xff);
  EXPECT_EQ(rd(0x0001), 0x8f);

  wr(0xfd30, 0xfe);  // row 0
  c16_frame_callback();
  EXPECT_EQ(rd(0xfd30), 0xfe);
  keys_.hold(STDKEY_OPENBRACE);  // "At"
  input_frame();
  c16_frame_callback();
  EXPECT_EQ(rd(0xfd30), 0x7e);
  EXPECT_EQ(rd(0xfd10), 0x00);
  wr(0xfd15, 0xfd);  // the other latch: row 1 ("At" is not in it)
  EXPECT_EQ(c16_keyboard_matrix_read(), 0xff);
  keys_.release_all();
  keys_.hold(STDKEY_RSHIFT);  // the second shift key is row 1 bit 7
  input_frame();
  c16_frame_callback();
  EXPECT_EQ(c16_keyboard_matrix_read(), 0x7f);
}

TEST_F(C16Machine, JoysticksShowWhenSelectedInRegisterEight) {
  start();
  keys_.hold(STDKEY_0_PAD);  // joystick 1 fire
  input_frame();
  c16_frame_callback();
  c16_keyboard_latch_w(0, 0xff);
  ted7360.reg[8] = 0xff;
  EXPECT_EQ(c16_keyboard_matrix_read(), 0xff);
  ted7360.reg[8] = 0xfb;  // bit 2 clear: joystick 1
  EXPECT_EQ(c16_keyboard_matrix_read(), 0xbf);
}

TEST_F(C16Machine, DriveSettingOffLeavesTheInterfaceUnmapped) {
  use_inputs(C16_JOY1_ON | C16_DRIVE9_ON);
  start();
  wr(0xfee3, 0xff);
  EXPECT_EQ(c1551_drive[0].ddr[0], 0);
  EXPECT_EQ(rd(0xfee3), 0);
  wr(0xfec3, 0xff);
  EXPECT_EQ(c1551_drive[1].ddr[0], 0xff);
  EXPECT_EQ(rd(0xfec3), 0xff);
}

TEST_F(C16Machine, IrqLineIsDrivenOnlyOnChange) {
  start();
  c16_irq_line(1);
  EXPECT_EQ(c16_state.irq_level, 1);
  c16_irq_line(0);
  EXPECT_EQ(c16_state.irq_level, 0);
}

TEST_F(C16Machine, ProgramsLoadAtTheirAddressAndRomsFillTheCartridgeSlots) {
  run_options.rom_names[0] = write_file("cart.bin", std::vector<uint8_t>(0x4000, 0xc1));
  run_options.rom_names[1] = write_file("hello.prg", {0x01, 0x10, 0xaa, 0xbb});
  run_options.rom_names[2] = write_file("sig.xyz", {0, 0, 0, 0, 0, 0, 0, 'C', 'B', 'M'});
  EXPECT_EQ(c16_check_images(), 0);
  start();
  EXPECT_EQ(region_[0x20000], 0xc1);
  EXPECT_EQ(region_[0x23fff], 0xc1);
  EXPECT_EQ(region_[0x1001], 0xaa);
  EXPECT_EQ(region_[0x1002], 0xbb);
  // The address carries on from the program's end.
  EXPECT_EQ(region_[0x1003 + 7], 'C');
}

TEST_F(C16Machine, ImagesPastTheirSlotOrTheAddressSpaceAreRefused) {
  std::vector<uint8_t> big_prg(2 + 0x1001, 0);
  big_prg[1] = 0xf0;
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"big.prg", big_prg, "0x1001 bytes at 0xF000 pass the end of the 64 KB address space"},
      {"big.rom", std::vector<uint8_t>(0x4001, 0), "0x4001 bytes at 0x20000 pass the end of their 16 KB ROM slot"},
      {"short.prg", {0x01}, "1 bytes: shorter than a .prg's 2-byte load address"},
      {"other.txt", {1, 2, 3}, "not a C16 image"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    image_problem_clear();
    run_options.rom_names[0] = write_file(c.name, c.bytes);
    EXPECT_EQ(c16_check_images(), 1);
    EXPECT_NE(image_problem_line().find(c.reason), std::string::npos) << image_problem_line();
  }
  EXPECT_EQ(region_[C16_REGION_SIZE], 0xee);
}

}  // namespace
