// TI-99/4A driver, handler by handler: the scratch-pad mirror and the byte
// lanes, the GROM port's address sequences and 8 KB wrap, the cartridge
// files (cut, padded, missing) and the bank switch, the TMS9901's modes,
// mask, clock register, decrementer and timer interrupt, the keyboard,
// joystick and alpha-lock reads, and the disk card's window and CRU bits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/image_problem.h"
#include "cpu/tms9900/tms9900.h"
#include "input/input.h"
#include "ti99_fixture.h"

namespace {

// Word-bus write data as the core hands it over: a byte to the even (high)
// or odd (low) address carries the mask of the other lane.
constexpr int high_byte(int b) { return (b & 0xff) << 8 | 0x00ff0000; }
constexpr int low_byte(int b) { return int((b & 0xff) | 0xff000000u); }

class Ti99Machine : public Ti99Fixture {};

TEST_F(Ti99Machine, ScratchPadIsSeenFourTimesAndKeepsTheUnwrittenLane) {
  cpu()[0x8300] = 0x34, cpu()[0x8301] = 0x12;  // word 0x1234 at 0x8300 (host order)
  for (int mirror : {0x0000, 0x0100, 0x0200}) EXPECT_EQ(ti99_scratchpad_r(mirror), 0x1234) << mirror;
  ti99_scratchpad_w(0x01fe, 0xbeef);  // 0x81FE: the pad's last word
  EXPECT_EQ(cpu_word(0x83fe), 0xbeef);
  ti99_scratchpad_w(0x0100, high_byte(0xab));
  EXPECT_EQ(cpu_word(0x8300), 0xab34);
  ti99_scratchpad_w(0x0200, low_byte(0xcd));
  EXPECT_EQ(cpu_word(0x8300), 0xabcd);
}

TEST_F(Ti99Machine, GromAddressSequences) {
  for (int i = 0; i < 0x10000; i++) grom()[i] = uint8_t(i ^ (i >> 8));
  const auto byte_at = [](int a) { return (a ^ (a >> 8)) & 0xff; };
  // 0x9C02 takes address bytes, 0x9800 reads data, 0x9802 reads the address.
  struct Step {
    int port;   // 0x9800, 0x9802, 0x9C00 or 0x9C02
    int value;  // written byte, or the expected high byte of a read
  };
  const struct {
    const char* what;
    std::vector<Step> steps;
    int address_after;
  } cases[] = {
      {"two address writes, then data", {{0x9c02, 0x60}, {0x9c02, 0x00}, {0x9800, byte_at(0x6000)}}, 0x6001},
      {"wrap inside the 8 KB GROM",
       {{0x9c02, 0x7f}, {0x9c02, 0xff}, {0x9800, byte_at(0x7fff)}, {0x9800, byte_at(0x6000)}}, 0x6001},
      {"the top GROM wraps to 0xE000", {{0x9c02, 0xff}, {0x9c02, 0xff}, {0x9800, byte_at(0xffff)}}, 0xe000},
      {"a data write only advances", {{0x9c02, 0x20}, {0x9c02, 0x10}, {0x9c00, 0x55}, {0x9800, byte_at(0x2011)}},
       0x2012},
      {"the read-back gives the advanced high byte", {{0x9c02, 0x3f}, {0x9c02, 0xfe}, {0x9802, 0x3f}}, 0xff00},
      {"an address read-back after a wrap", {{0x9c02, 0x5f}, {0x9c02, 0xff}, {0x9802, 0x40}}, 0x0000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const Step& s : c.steps) {
      switch (s.port) {
        case 0x9c02: ti99_grom_w(2, high_byte(s.value)); break;
        case 0x9c00: ti99_grom_w(0, high_byte(s.value)); break;
        case 0x9802: EXPECT_EQ(ti99_grom_r(2), s.value << 8); break;
        default: EXPECT_EQ(ti99_grom_r(0), s.value << 8); break;
      }
    }
    EXPECT_EQ(ti99_state.grom_address, c.address_after);
  }
  // Every access costs the peripheral bus's wait states.
  tms9900_cycles_left = 100;
  ti99_grom_r(0);
  ti99_grom_w(2, high_byte(0));
  EXPECT_EQ(tms9900_cycles_left, 100 - 2 * TI99_WAIT_STATES);
}

class Ti99Cartridge : public Ti99Fixture {
 protected:
  void files(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& list) {
    int i = 0;
    for (const auto& [name, bytes] : list) {
      if (!bytes.empty()) dir_.write(name, bytes);
      run_options.rom_names[i++] = name;
    }
  }
  static std::vector<uint8_t> filled(size_t n, uint8_t first) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; i++) v[i] = uint8_t(first + i);
    return v;
  }
};

TEST_F(Ti99Cartridge, FilesFillTheirSlotsCutOrPadded) {
  files({{"g.bin", filled(0xa000 + 0x3000, 1)},  // GROM 12 KB longer than its 40 KB
         {"c.bin", filled(0x1000, 0x40)}});      // ROM half its 8 KB
  std::fill(cpu() + 0x6000, cpu() + 0x8000, 0x99);
  testing::internal::CaptureStdout();
  ASSERT_EQ(ti99_rom_load(), 0);
  const std::string console = testing::internal::GetCapturedStdout();
  EXPECT_NE(console.find("g.bin: longer than the cartridge's GROM (40960 bytes): cut at its end"), std::string::npos)
      << console;
  EXPECT_EQ(grom()[0x6000], 1);
  EXPECT_EQ(grom()[0xffff], uint8_t(1 + 0x9fff));
  EXPECT_EQ(regions_[1][kRegion], kGuard);
  EXPECT_EQ(ti99_cartridge_r(0), 0x4041);  // big-endian words of the ROM
  EXPECT_EQ(ti99_cartridge_r(0x0ffe), (((0x40 + 0xffe) << 8) & 0xff00) | ((0x40 + 0xfff) & 0xff));
  EXPECT_EQ(ti99_cartridge_r(0x1000), 0);  // padded
  EXPECT_EQ(ti99_cartridge_r(0x1ffe), 0);
  EXPECT_EQ(ti99_state.banked, 0);
}

TEST_F(Ti99Cartridge, BankWrites) {
  const struct {
    int files;  // 2: GROM and ROM, 3: with the second bank
    std::vector<int> writes;
    int bank;        // selected after the writes
    int word_at_0;   // what 0x6000 reads then
  } cases[] = {
      {3, {}, 0, 0x0b00},
      {3, {0x0002}, 1, 0x0c00},
      {3, {0x0002, 0x0000}, 0, 0x0b00},
      {3, {0x1ffe}, 1, 0x0c00},  // bit 1 of any offset
      {3, {0x0004}, 0, 0x0b00},
      {2, {0x0002}, 0, 0x0b00},  // one bank: writes change nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.files << " files, " << c.writes.size() << " writes");
    std::vector<uint8_t> bank0(0x2000, 0), bank1(0x2000, 0);
    bank0[0] = 0x0b, bank1[0] = 0x0c;
    files({{"g.bin", {1}}, {"c.bin", bank0}, {c.files == 3 ? "d.bin" : "", bank1}});
    ASSERT_EQ(ti99_rom_load(), 0);
    for (int w : c.writes) ti99_cartridge_w(w, 0);
    EXPECT_EQ(ti99_state.bank, c.bank);
    EXPECT_EQ(ti99_cartridge_r(0), c.word_at_0);
    for (auto& n : run_options.rom_names) n.clear();
  }
}

TEST_F(Ti99Cartridge, OversizedBankIsCutAtItsEnd) {
  files({{"g.bin", {1}}, {"c.bin", filled(0x2000, 0)}, {"d.bin", filled(0x2000 + 0x801, 0x80)}});
  testing::internal::CaptureStdout();
  ASSERT_EQ(ti99_rom_load(), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("d.bin: longer than the cartridge's second ROM bank"),
            std::string::npos);
  ti99_cartridge_w(2, 0);
  EXPECT_EQ(ti99_cartridge_r(0x1ffe), ((0x80 + 0x1ffe) & 0xff) << 8 | ((0x80 + 0x1fff) & 0xff));
}

TEST_F(Ti99Cartridge, AMissingFileFailsTheLoadWithItsName) {
  files({{"g.bin", {1}}, {"nothere.bin", {}}});
  image_problem_clear();
  EXPECT_EQ(ti99_rom_load(), 1);
  EXPECT_NE(log_.text().find("TI99 - Unable to locate cartridge: nothere.bin\n"), std::string::npos);
  EXPECT_NE(image_problem_line().find("nothere.bin"), std::string::npos);
}

// --- TMS9901 ---

class Ti99Tms9901Test : public Ti99Fixture {};

TEST_F(Ti99Tms9901Test, CruWritesSetModeMaskAndClockRegister) {
  struct Write {
    int bit, value;
  };
  const struct {
    const char* what;
    std::vector<Write> writes;
    int clock_mode, mask, clock_register, written;
  } cases[] = {
      {"mask bits from CRU 1-14", {{2, 1}, {3, 1}, {14, 1}}, 0, 0x2006, 0, 0},
      {"CRU 15 is mask bit 14", {{15, 1}}, 0, 0x4000, 0, 0},
      {"a cleared bit", {{2, 1}, {3, 1}, {2, 0}}, 0, 0x0004, 0, 0},
      {"clock mode: the clock register instead", {{0, 1}, {1, 1}, {14, 1}}, 1, 0, 0x2001, 1},
      {"CRU 15 in clock mode: nothing", {{0, 1}, {15, 1}}, 1, 0, 0, 0},
      {"a column write leaves clock mode", {{0, 1}, {1, 1}, {0x12, 1}}, 0, 0, 1, 1},
      {"a DAC write leaves clock mode", {{0, 1}, {0x18, 0}}, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ti99_tms9901_reset();
    for (const Write& w : c.writes) cru(w.bit, w.value);
    EXPECT_EQ(ti99_9901.clock_mode, c.clock_mode);
    EXPECT_EQ(ti99_9901.mask, c.mask);
    EXPECT_EQ(ti99_9901.clock_register, c.clock_register);
    EXPECT_EQ(ti99_9901.clock_written, c.written);
  }
}

TEST_F(Ti99Tms9901Test, ClockRegisterOneInterruptsEveryCountWhileItsMaskBitIsSet) {
  cru(0, 1);
  cru(1, 1);  // clock register 1
  cru(0, 0);  // interrupt mode: the timer starts
  ASSERT_TRUE(ti99_9901.timer.live());
  cru(3, 1);  // the timer's mask bit (CRU 3, mask bit 2)
  const double count = 1 / TI99_TMS9901_COUNT_RATE;
  int interrupts = 0;
  for (int i = 0; i < 10; i++) {
    clock_->run_seconds(count);
    interrupts += ti99_9901.output;
    cru(3, 1);  // writing the mask bit clears the timer interrupt
    EXPECT_EQ(ti99_9901.output, 0);
  }
  EXPECT_EQ(interrupts, 10);
  cru(3, 0);
  clock_->run_seconds(3 * count);
  EXPECT_EQ(ti99_9901.output, 0) << "masked";
  EXPECT_EQ(ti99_9901.timer_interrupt, 1);
  cru(3, 1);  // unmasked again: the write itself clears the pending timer interrupt
  EXPECT_EQ(ti99_9901.output, 0);
}

TEST_F(Ti99Tms9901Test, ClockModeLatchesTheDecrementerAndShowsTheOutput) {
  cru(0, 1);
  for (int bit = 0; bit < 14; bit++) cru(1 + bit, (0x0300 >> bit) & 1);  // 768 counts
  cru(0, 0);
  clock_->run_seconds(0x40 / TI99_TMS9901_COUNT_RATE);
  cru(0, 1);  // 704 counts left: latched
  EXPECT_EQ(ti99_9901.latch, 0x02c0);
  EXPECT_EQ(cru_read(0), ((0x02c0 & 0x7f) << 1) | 1);
  EXPECT_EQ(cru_read(1), (0x02c0 >> 7) | 0x80);  // bit 15: the output is off
  clock_->run_seconds(0x10 / TI99_TMS9901_COUNT_RATE);
  EXPECT_EQ(cru_read(0), ((0x02c0 & 0x7f) << 1) | 1) << "the latch holds while in clock mode";
  // Leaving clock mode unwritten keeps the timer running on its period.
  cru(0, 0);
  clock_->run_seconds((0x02c0 - 0x10) / TI99_TMS9901_COUNT_RATE);
  EXPECT_EQ(ti99_9901.timer_interrupt, 1);
  // Without a timer the latch is 0.
  ti99_tms9901_reset();
  cru(0, 1);
  EXPECT_EQ(ti99_9901.latch, 0);
}

TEST_F(Ti99Tms9901Test, VideoInterruptDrivesTheOutputThroughMaskBitOne) {
  ti99_vdp_interrupt(1);
  EXPECT_EQ(ti99_9901.output, 0);
  EXPECT_EQ(cru_read(0) & 0x06, 0x02);  // CRU 2 reads 0 while pending, CRU 1 (external) 1
  cru(2, 1);
  EXPECT_EQ(ti99_9901.output, 1);
  ti99_vdp_interrupt(0);
  EXPECT_EQ(ti99_9901.output, 0);
  EXPECT_EQ(cru_read(0) & 0x06, 0x06);
}

TEST_F(Ti99Tms9901Test, KeyboardColumnsJoysticksAndAlphaLock) {
  use_inputs();
  keys_.hold(STDKEY_R);  // column 3, 0x40
  keys_.hold(STDKEY_M);  // column 3, 0x01
  keys_.hold(STDKEY_LCONTROL);  // column 0, 0x40
  input_frame();
  const auto select = [](int column, int alpha_select) {
    for (int b = 0; b < 3; b++) cru(0x12 + b, (column >> b) & 1);
    cru(0x15, alpha_select);
  };
  // CRU 3-10 are the column's lines 0-7: port 0 bits 3-7 and port 1 bits 0-2.
  const struct {
    int column, alpha_select;
    int port0, port1;
  } cases[] = {
      {3, 1, 0x06 | ((0xbe & 0x1f) << 3), 0xbe >> 5},
      {0, 1, 0x06 | ((0xbf & 0x1f) << 3), 0xbf >> 5},
      {5, 1, 0xfe, 0x07},
      {6, 1, 0xf6, 0x07},  // joystick 1: left Control is also its fire button
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    select(c.column, c.alpha_select);
    EXPECT_EQ(cru_read(0), c.port0);
    EXPECT_EQ(cru_read(1), c.port1);
    EXPECT_EQ(cru_read(2), c.column << 2);  // the outputs read back
  }
  // Alpha lock is a latched key read on CRU 7 while its select (CRU 21) is 0.
  keys_.release_all();
  keys_.hold(STDKEY_CAPSLOCK);
  input_frame();
  keys_.release_all();
  input_frame();
  select(5, 0);
  EXPECT_EQ(cru_read(0), 0x7e);
  EXPECT_EQ(cru_read(2), (5 << 2) | 0x20);
  select(5, 1);
  EXPECT_EQ(cru_read(0), 0xfe);
}

// --- disk card ---

class Ti99DiskTest : public Ti99Fixture {
 protected:
  void SetUp() override {
    Ti99Fixture::SetUp();
    cpu()[0x4000] = 0x02, cpu()[0x4001] = 0xaa;  // the DSR ROM's first word 0xAA02
    ti99_disk_init();
  }
};

TEST_F(Ti99DiskTest, CardOffReadsZeroAndIgnoresWrites) {
  EXPECT_EQ(ti99_disk_dsr_r(0x1ff0), 0);
  EXPECT_EQ(ti99_disk_dsr_r(0x0000), 0);
  ti99_disk_dsr_w(0x1ffa, high_byte(~0x12));
  cru(0x880, 1);
  EXPECT_EQ(ti99_disk_dsr_r(0x0000), 0xaa02);
  EXPECT_EQ(ti99_disk_dsr_r(0x1ff2), 0xff00) << "track register 0, inverted";
  ti99_disk_dsr_w(0x1ffa, high_byte(~0x12));
  EXPECT_EQ(ti99_disk_dsr_r(0x1ff2), (~0x12 & 0xff) << 8);
  ti99_disk_dsr_w(0x1ffa, low_byte(0x34));  // the low lane reaches nothing
  EXPECT_EQ(ti99_disk_dsr_r(0x1ff2), (~0x12 & 0xff) << 8);
  EXPECT_EQ(cru_read(0x110), 0x40);
}

TEST_F(Ti99DiskTest, ReadsASectorThroughTheInvertedWindow) {
  std::vector<uint8_t> disk(92160);
  for (size_t i = 0; i < disk.size(); i++) disk[i] = uint8_t(i * 13 + (i >> 8));
  dir_.write("t.dsk", disk);
  run_options.floppy_names[0] = "t.dsk";
  cru(0x880, 1);
  cru(0x884, 1);  // drive 0: its image opens
  EXPECT_EQ(ti99_disk.drive, 0);
  ASSERT_NE(wd179x_drive(0)->image, nullptr);
  EXPECT_EQ(wd179x_drive(0)->sec_per_track, 9);
  EXPECT_EQ(wd179x_drive(0)->density, WD179X_DENSITY_FM);
  const auto command = [](int offset, int value) { ti99_disk_dsr_w(offset, high_byte(~value)); };
  command(0x1ffa, 3);     // track register
  command(0x1ffe, 3);     // data register: the seek's target
  command(0x1ff8, 0x10);  // seek
  command(0x1ffc, 4);     // sector 4
  command(0x1ff8, 0x80);  // read sector
  EXPECT_EQ(ti99_disk.drq, 1);
  for (int i = 0; i < 256; i++) {
    const size_t at = size_t((3 * 9 + 4) * 256 + i);
    ASSERT_EQ(ti99_disk_dsr_r(0x1ff6), (~disk[at] & 0xff) << 8) << i;
  }
  EXPECT_EQ(ti99_disk.drq, 0);
  EXPECT_EQ(ti99_disk.irq, 1);
  // The side picks the selected drive again with its head.
  cru(0x887, 1);
  EXPECT_EQ(wd179x_drive(0)->head, 1);
  EXPECT_EQ(ti99_disk.side, 1);
  // Deselecting another drive's bit changes nothing; its own bit does.
  cru(0x885, 0);
  EXPECT_EQ(ti99_disk.drive, 0);
  cru(0x884, 0);
  EXPECT_EQ(ti99_disk.drive, -1);
}

}  // namespace
