#include "core/memory.h"
#include "cpu/cpu_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/errorlog.h"
#include "core/romload.h"
#include "log_capture.h"

namespace {

// What the test handlers saw: (offset, data) per call.
std::vector<std::pair<int, int>> calls;

int offset_r(int offset) {
  calls.emplace_back(offset, -1);
  return 0x100 + offset;
}
int word_r(int offset) {
  calls.emplace_back(offset, -1);
  return 0xab00 | (offset & 0xff);
}
int pdp1_word_r(int) { return 0x3ffff; }
void record_w(int offset, int data) { calls.emplace_back(offset, data); }
int port_a_r(int offset) { return 0xa0 + offset; }
int port_b_r(int) { return 0xb0; }
void port_w(int offset, int data) { calls.emplace_back(offset, data); }

class Memory : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    cpu_set_core_table(cpu_cores);
  }
  void TearDown() override {
    mem_release();
    for (int i = 0; i < MAX_REGIONS; ++i) {
      Machine->region_base[i] = nullptr;
      Machine->region_size[i] = 0;
      Machine->region_type[i] = 0;
    }
    Machine->setup = nullptr;
  }

  uint8_t* region(int n, int size, uint32_t type = 0) {
    regions_[n].assign(size, 0);
    Machine->region_base[n] = regions_[n].data();
    Machine->region_size[n] = size;
    Machine->region_type[n] = type;
    return regions_[n].data();
  }

  bool start() {
    Machine->setup = &setup_;
    const bool ok = mem_setup_cpus();
    mem_switch_to_cpu(0);
    return ok;
  }

  // The log written so far; the log starts empty again.
  std::string take_log() { return log_.take(); }

  MachineSetup setup_{};
  std::vector<uint8_t> regions_[MAX_REGIONS];
  LogCapture log_;
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// --- 16-bit byte bus ---

constexpr MemReadRange overlap_reads[] = {
    {0x0000, 0x0fff, MAP_RAM},
    {0x0000, 0xffff, offset_r},
    {},
};

TEST_F(Memory, EarlierRowWinsWhereRowsOverlap) {
  uint8_t* ram = region(0, 0x10000);
  ram[0x0010] = 0x5a;
  setup_.cpus[0] = {.type = CPU_Z80, .read_map = overlap_reads};
  ASSERT_TRUE(start());
  EXPECT_EQ(bus16_read_byte(0x0010), 0x5a);
  EXPECT_EQ(bus16_read_byte(0x2003), 0x100 + 0x2003);  // handler offset from its row's start
  EXPECT_EQ(bus16_read_byte(0x10010), 0x5a);           // the address wraps to 16 bits
}

constexpr MemReadRange unaligned_reads[] = {
    {0x1004, 0x1007, offset_r},
    {0x100a, 0x100b, offset_r},
    {0x0000, 0xffff, MAP_RAM},
    {},
};

TEST_F(Memory, UnalignedRangesShareOneSecondLevelTable) {
  uint8_t* ram = region(0, 0x10000);
  ram[0x1003] = 3, ram[0x1008] = 8, ram[0x100c] = 12;
  setup_.cpus[0] = {.type = CPU_Z80, .read_map = unaligned_reads};
  ASSERT_TRUE(start());
  EXPECT_GE(mem_read_lookup[0x100], MEM_ELEMENTS);  // a link
  EXPECT_TRUE(contains(take_log(), "used read  elements 1/64 , functions 15/64\n"));
  EXPECT_EQ(bus16_read_byte(0x1003), 3);
  EXPECT_EQ(bus16_read_byte(0x1004), 0x100);
  EXPECT_EQ(bus16_read_byte(0x1007), 0x103);
  EXPECT_EQ(bus16_read_byte(0x1008), 8);
  EXPECT_EQ(bus16_read_byte(0x100a), 0x100);
  EXPECT_EQ(bus16_read_byte(0x100c), 12);
  EXPECT_EQ(mem_read_lookup[0x101], MEM_ELEMENT_RAM);
}

constexpr MemReadRange rom_reads[] = {{0x0000, 0xffff, MAP_ROM}, {}};
constexpr MemWriteRange rom_writes[] = {{0x0000, 0x3fff, MAP_ROM}, {0x4000, 0xffff, MAP_RAM}, {}};

TEST_F(Memory, RomReadsAsMemoryAndDropsWritesWithALogLine) {
  uint8_t* ram = region(0, 0x10000);
  ram[0x0100] = 0x12;
  setup_.cpus[0] = {.type = CPU_Z80, .read_map = rom_reads, .write_map = rom_writes};
  ASSERT_TRUE(start());
  take_log();
  bus16_write_byte(0x0100, 0x55);
  bus16_write_byte(0x4000, 0x66);
  EXPECT_EQ(bus16_read_byte(0x0100), 0x12);
  EXPECT_EQ(bus16_read_byte(0x4000), 0x66);
  EXPECT_EQ(take_log(), "CPU #0 PC 0000: warning - write 55 to ROM address 0100\n");
}

constexpr MemReadRange small_reads[] = {{0x0000, 0x007f, MAP_RAM}, {}};

TEST_F(Memory, UnmappedAccessIsLoggedAndStaysInsideTheRegion) {
  uint8_t* ram = region(0, 0x100);
  ram[0x80] = 0x34;
  setup_.cpus[0] = {.type = CPU_Z80, .read_map = small_reads};
  ASSERT_TRUE(start());
  take_log();
  EXPECT_EQ(bus16_read_byte(0x0080), 0x34);  // unmapped, inside the region
  EXPECT_EQ(bus16_read_byte(0x8000), 0);     // unmapped, past the region: nothing read
  bus16_write_byte(0x0081, 0x77);
  bus16_write_byte(0x8000, 0x99);  // dropped (the sanitizer build sees any overrun)
  EXPECT_EQ(ram[0x81], 0x77);
  EXPECT_EQ(take_log(),
            "CPU #0 PC 0000: warning - read 34 from unmapped memory address 0080\n"
            "CPU #0 PC 0000: warning - read 00 from unmapped memory address 8000\n"
            "CPU #0 PC 0000: warning - write 77 to unmapped memory address 0081\n"
            "CPU #0 PC 0000: warning - write 99 to unmapped memory address 8000\n");
}

constexpr MemReadRange pdp1_reads[] = {{0x0000, 0xffff, pdp1_word_r}, {}};

TEST_F(Memory, HandlerResultIsPassedOnWhole) {
  region(0, 0x10000);
  setup_.cpus[0] = {.type = CPU_PDP1, .read_map = pdp1_reads};
  ASSERT_TRUE(start());
  EXPECT_EQ(bus16_read_byte(0x0123), 0x3ffff);
}

// Walked from the last row to the first, the first row is the 52nd function.
constexpr auto many_handler_reads = [] {
  std::array<MemReadRange, 53> rows{};
  for (int i = 0; i < 52; ++i) rows[i] = {i * 0x100, i * 0x100 + 0xff, offset_r};
  return rows;
}();

TEST_F(Memory, MoreThan51FunctionsTurnTheRestIntoMemory) {
  uint8_t* ram = region(0, 0x10000);
  ram[0x0010] = 0x42;
  setup_.cpus[0] = {.type = CPU_Z80, .read_map = many_handler_reads.data()};
  ASSERT_TRUE(start());
  EXPECT_TRUE(contains(take_log(), "read memory hardware pattern over !\n"));
  EXPECT_EQ(bus16_read_byte(0x0010), 0x42);
  EXPECT_EQ(bus16_read_byte(0x0110), 0x110);
}

// 65 ranges inside single first-level entries need 65 second-level tables.
constexpr auto many_unaligned_reads = [] {
  std::array<MemReadRange, 67> rows{};
  for (int i = 0; i < 65; ++i) rows[i] = {i * 0x10 + 1, i * 0x10 + 2, MAP_NOTHING};
  rows[65] = {0x0000, 0xffff, MAP_RAM};
  return rows;
}();

TEST_F(Memory, SpentSecondLevelPoolKeepsThePartialEntries) {
  uint8_t* ram = region(0, 0x10000);
  ram[0x0001] = 0x11, ram[0x0011] = 0x22;
  setup_.cpus[0] = {.type = CPU_Z80, .read_map = many_unaligned_reads.data()};
  ASSERT_TRUE(start());
  EXPECT_TRUE(contains(take_log(), "memory element size over \n"));
  EXPECT_EQ(bus16_read_byte(0x0001), 0x11);  // the 65th range got no table: still RAM
  EXPECT_EQ(bus16_read_byte(0x0011), 0);     // the others read nothing
}

// --- ports ---

constexpr PortReadRange z80_port_reads[] = {
    {0x30, 0x3f, port_a_r},
    {0x34, 0x34, port_b_r},
    {0x40, 0x40, nullptr},
    {},
};
constexpr PortWriteRange z80_port_writes[] = {{0x40, 0x40, nullptr}, {0x50, 0x5f, port_w}, {}};

TEST_F(Memory, PortsMaskScanAndInstall) {
  region(0, 0x10000);
  setup_.cpus[0] = {.type = CPU_Z80, .port_read_map = z80_port_reads, .port_write_map = z80_port_writes};
  setup_.cpus[1] = {.type = CPU_Z80 | CPU_WIDE_PORTS, .port_read_map = z80_port_reads};
  ASSERT_TRUE(start());
  take_log();
  EXPECT_EQ(io_port_read(0x1234), 0xa4);  // 0x34: the first matching row wins
  EXPECT_EQ(io_port_read(0x40), 0);       // a row without a handler, silently
  io_port_write(0x40, 1);
  io_port_write(0x155, 7);
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{5, 7}}));
  EXPECT_EQ(take_log(), "");
  EXPECT_EQ(io_port_read(0x60), 0);
  io_port_write(0x61, 0x12);
  EXPECT_EQ(take_log(),
            "CPU #0 PC 0000: warning - read unmapped I/O port 60\n"
            "CPU #0 PC 0000: warning - write 12 to unmapped I/O port 61\n");

  // A run-time install goes in front and the current list follows it.
  ASSERT_TRUE(port_install_read_handler(0, 0x34, 0x34, port_b_r));
  EXPECT_EQ(io_port_read(0x34), 0xb0);

  mem_switch_to_cpu(1);  // wide ports: 0x1234 is not 0x34
  EXPECT_EQ(io_port_read(0x1234), 0);
  EXPECT_EQ(take_log(), "CPU #0 PC 0000: warning - read unmapped I/O port 1234\n");
}

// --- banks and the opcode base ---

constexpr MemReadRange bank_reads[] = {{0x0000, 0x3fff, MAP_BANK1}, {0x4000, 0x7fff, MAP_BANK2},
                                       {0x8000, 0xffff, MAP_RAM},   {}};
constexpr MemWriteRange bank_writes[] = {{0x0000, 0x3fff, MAP_ROM}, {0x4000, 0x7fff, MAP_BANK2},
                                         {0x8000, 0xffff, MAP_RAM}, {}};

TEST_F(Memory, BankSwitchRepointsTheOpcodeBaseAtOnce) {
  region(0, 0x10000);
  std::vector<uint8_t> page_a(0x8000, 0xaa), page_b(0x8000, 0xbb), page_c(0x8000, 0xcc);
  page_c[0x0001] = 0xc1;
  setup_.cpus[0] = {.type = CPU_Z80, .read_map = bank_reads, .write_map = bank_writes};
  ASSERT_TRUE(start());
  mem_set_bank_base(1, page_a.data());
  mem_set_bank_base(2, page_c.data());
  bus16_set_opcode_base(0x0100);  // the PC (0 here) runs in bank 1
  EXPECT_EQ(mem_opcode_element, 1);
  EXPECT_EQ(mem_opcode_base[0x0100], 0xaa);
  mem_set_bank_base(1, page_b.data());
  EXPECT_EQ(mem_opcode_base[0x0100], 0xbb);
  EXPECT_EQ(mem_operand_base[0x0100], 0xbb);
  EXPECT_EQ(bus16_read_byte(0x0005), 0xbb);
  EXPECT_EQ(bus16_read_byte(0x4001), 0xc1);  // bank 2 seen from its row's start
  bus16_write_byte(0x4002, 0x99);
  EXPECT_EQ(page_c[0x0002], 0x99);

  // Bank functions can be replaced and restored.
  mem_set_bank_read_handler(2, offset_r);
  EXPECT_EQ(bus16_read_byte(0x4003), 0x103);
  mem_set_bank_read_handler(2, MAP_NOTHING);
  EXPECT_EQ(bus16_read_byte(0x4003), 0);
  mem_set_bank_read_handler(2, MAP_BANK1);  // bank 1's memory from bank 1's start
  EXPECT_EQ(bus16_read_byte(0x4003), 0xbb);
  mem_set_bank_read_handler(2, MAP_BANK2);
  EXPECT_EQ(bus16_read_byte(0x4001), 0xc1);
}

constexpr MemReadRange io_reads[] = {{0x0000, 0x0fff, offset_r}, {0x1000, 0xffff, MAP_RAM}, {}};

int hook_calls = 0;
int hook_sets_bases(int) {
  ++hook_calls;
  return -1;
}
int hook_once(int pc) {
  ++hook_calls;
  mem_set_opcode_hook(0, nullptr);
  return pc;
}

TEST_F(Memory, OpcodeBaseInHandlerSpaceAndHooks) {
  uint8_t* ram = region(0, 0x10000);
  setup_.cpus[0] = {.type = CPU_Z80, .read_map = io_reads};
  ASSERT_TRUE(start());
  bus16_set_opcode_base(0x2000);
  EXPECT_EQ(mem_opcode_base, ram);
  take_log();
  // Code under a function is fetched through it: the bases point at a window
  // of the whole address space holding the function's bytes for its range
  // and 0xFF elsewhere, never at the memory selected before.
  bus16_set_opcode_base(0x0100);
  EXPECT_NE(mem_opcode_base, ram);
  EXPECT_EQ(mem_operand_base, mem_opcode_base);
  for (int a : {0x0000, 0x0100, 0x0abc, 0x0fff}) EXPECT_EQ(mem_opcode_base[a], uint8_t(offset_r(a))) << a;
  EXPECT_EQ(mem_opcode_base[0x1000], 0xff);
  EXPECT_EQ(mem_opcode_base[0xffff], 0xff);
  EXPECT_EQ(take_log(), "CPU #0 PC 0000: warning - op-code execute on mapped i/o\n");
  bus16_set_opcode_base(0x2000);
  EXPECT_EQ(mem_opcode_base, ram);  // back to memory on the next jump out

  hook_calls = 0;
  mem_set_opcode_hook(0, hook_sets_bases);
  bus16_set_opcode_base(0x2000);  // not current yet
  EXPECT_EQ(hook_calls, 0);
  mem_switch_to_cpu(0);
  mem_opcode_element = 0xff;
  bus16_set_opcode_base(0x2000);
  EXPECT_EQ(hook_calls, 1);
  EXPECT_EQ(mem_opcode_element, 0xff);  // the hook set the bases: no lookup

  // A hook that removes itself stays current until the next switch.
  mem_set_opcode_hook(0, hook_once);
  mem_switch_to_cpu(0);
  bus16_set_opcode_base(0x2000);
  bus16_set_opcode_base(0x2000);
  EXPECT_EQ(hook_calls, 3);
  mem_switch_to_cpu(0);
  bus16_set_opcode_base(0x2000);
  EXPECT_EQ(hook_calls, 3);
}

// Code under the memory system's own elements (nothing, unmapped) goes into
// the window without calls of their functions: the window holds what they
// read over their range around pc (zeros; on a narrow bus the unmapped
// element's region bytes), at most the window's span of 8 KB, and 0xFF around
// it, and the log has the one op-code line, not a line per byte of a range
// the program may never reach. Each selection is made after one elsewhere, so
// that the window is rebuilt. (The 24-bit bus reads no window at all.)
constexpr MemReadRange narrow_own_reads[] = {{0x0000, 0x3fff, MAP_RAM}, {0x8000, 0xbfff, MAP_NOTHING}, {}};

TEST_F(Memory, CodeUnderTheOwnElementsIsWindowedWithoutTheirFunctions) {
  struct Pick {
    unsigned pc, first, last;
    bool region_bytes;  // else zeros
  };
  const Pick picks[] = {{0x9000, 0x8000, 0x9fff, false},
                        {0xa800, 0x9800, 0xb7ff, false},
                        {0x5001, 0x4001, 0x6000, true},
                        {0xffff, 0xefff, 0xffff, true}};
  uint8_t* ram = region(0, 0x10000);
  for (int i = 0; i < 0x10000; ++i) ram[i] = uint8_t(i * 7 + 1);
  setup_.cpus[0] = {.type = CPU_Z80, .read_map = narrow_own_reads};
  ASSERT_TRUE(start());
  for (const Pick& p : picks) {
    SCOPED_TRACE(p.pc);
    bus16_set_opcode_base(0);
    take_log();
    bus16_set_opcode_base(int(p.pc));
    EXPECT_EQ(take_log(), "CPU #0 PC 0000: warning - op-code execute on mapped i/o\n");
    ASSERT_NE(mem_opcode_base, ram);
    long wrong = 0, first_wrong = -1;
    for (unsigned a = 0; a < 0x10000; ++a) {
      const uint8_t want = a < p.first || a > p.last ? 0xff : p.region_bytes ? ram[a] : 0;
      if (mem_opcode_base[a] != want && wrong++ == 0) first_wrong = long(a);
    }
    EXPECT_EQ(wrong, 0) << "first at " << std::hex << first_wrong;
  }
  mem_release();
}

// The slice loop resumes the CPU whose view is live without rebuilding it:
// installs made meanwhile stand, the bases go back to those saved, a new
// hook takes effect; resuming another CPU is a full switch.
// A handler range longer than the fetch window's span (the KIM-1's 56 KB
// mirror) is read only around pc, and the bases stand for no element: a jump
// inside the part read keeps it, one outside reads the part around itself.
constexpr MemReadRange mirror_reads[] = {{0x0000, 0x1fff, MAP_RAM}, {0x2000, 0xffff, offset_r}, {}};

TEST_F(Memory, LongHandlerRangeIsReadAroundPcOnly) {
  region(0, 0x10000);
  setup_.cpus[0] = {.type = CPU_M6502, .read_map = mirror_reads, .write_map = bank_writes};
  ASSERT_TRUE(start());
  calls.clear();
  bus16_set_opcode_base(0x7472);
  EXPECT_LE(calls.size(), 0x2000u) << "handler reads for one selection";
  EXPECT_EQ(mem_opcode_base[0x7472], uint8_t(offset_r(0x7472 - 0x2000)));
  EXPECT_EQ(mem_opcode_element, 0xff) << "a jump anywhere comes back to the selection";
  calls.clear();
  bus16_reselect_opcode_base(0x7400);
  EXPECT_TRUE(calls.empty()) << "a loop inside the part reads nothing again";
  bus16_reselect_opcode_base(0xf000);
  EXPECT_EQ(mem_opcode_base[0xf000], uint8_t(offset_r(0xf000 - 0x2000)));
  EXPECT_EQ(mem_opcode_base[0x7472], 0xff) << "the last window's bytes are gone";
  bus16_set_opcode_base(0x0100);
  EXPECT_EQ(mem_opcode_element, MEM_ELEMENT_RAM);
}

TEST_F(Memory, ResumingTheLiveCpuKeepsItsViewAndResetsItsBases) {
  uint8_t* ram0 = region(0, 0x10000);
  uint8_t* ram1 = region(1, 0x10000);
  setup_.cpus[0] = {.type = CPU_Z80, .read_map = io_reads};
  setup_.cpus[1] = {.type = CPU_Z80, .region = 1, .read_map = rom_reads};
  ASSERT_TRUE(start());
  mem_switch_to_cpu(0);
  mem_install_read_handler(0, 0x2000, 0x20ff, offset_r);
  mem_operand_base = ram0 + 5;  // as a slice may leave them
  mem_opcode_element = 3;
  mem_resume_cpu(0);
  EXPECT_EQ(mem_operand_base, ram0);
  EXPECT_EQ(mem_opcode_base, ram0);
  EXPECT_EQ(mem_opcode_element, 0);
  EXPECT_EQ(bus16_read_byte(0x2003), 0x103);

  ram1[0x2003] = 0x77;
  mem_resume_cpu(1);
  EXPECT_EQ(mem_operand_base, ram1);
  EXPECT_EQ(bus16_read_byte(0x2003), 0x77);

  mem_resume_cpu(0);
  hook_calls = 0;
  mem_set_opcode_hook(0, hook_sets_bases);
  mem_resume_cpu(0);
  bus16_set_opcode_base(0x3000);
  EXPECT_EQ(hook_calls, 1);
  mem_set_opcode_hook(0, nullptr);
}

constexpr MemWriteRange ram_rom_writes[] = {{0x0000, 0xffff, MAP_RAM_ROM}, {}};

TEST_F(Memory, Cpu0FetchesOpcodesFromTheNamedOpcodeImage) {
  uint8_t* ram = region(0, 0x10000);
  uint8_t* opcodes = region(1, 0x10000);
  setup_.cpus[0] = {.type = CPU_Z80, .read_map = rom_reads, .write_map = ram_rom_writes};
  setup_.cpus[1] = {.type = CPU_Z80, .read_map = rom_reads};
  mem_rom_base = opcodes;  // what the lifecycle does for a decoded-opcode region
  ASSERT_TRUE(start());
  EXPECT_EQ(mem_opcode_base, opcodes);
  EXPECT_EQ(mem_operand_base, ram);
  bus16_write_byte(0x0200, 0x21);  // stored in both images
  EXPECT_EQ(ram[0x200], 0x21);
  EXPECT_EQ(opcodes[0x200], 0x21);
  mem_switch_to_cpu(1);  // the other CPUs use their region
  EXPECT_EQ(mem_opcode_base, ram);

  uint8_t stale = 0;
  mem_rom_base = &stale;  // not a region (any more): ignored
  ASSERT_TRUE(start());
  EXPECT_EQ(mem_opcode_base, ram);
}

// --- run-time installs ---

TEST_F(Memory, InstallReusesAMatchingHandlerElement) {
  uint8_t* ram = region(0, 0x10000);
  ram[0x5000] = 0x50;
  setup_.cpus[0] = {.type = CPU_Z80, .read_map = rom_reads};
  ASSERT_TRUE(start());
  take_log();
  EXPECT_EQ(mem_install_read_handler(0, 0x5000, 0x50ff, offset_r), ram + 0x5000);
  EXPECT_EQ(bus16_read_byte(0x5001), 0x101);
  std::string first = take_log();
  EXPECT_TRUE(contains(first, "Install new memory read handler:\n             cpu: 0\n"
                              "           start: 0x00005000\n             end: 0x000050ff\n"));
  EXPECT_TRUE(contains(first, "Done installing new memory handler.\n"
                              "used read  elements 0/64 , functions 14/64\n"));
  mem_install_read_handler(0, 0x5000, 0x50ff, offset_r);
  const std::string second = take_log();
  EXPECT_TRUE(contains(second, "handler match - use old one\n"));
  EXPECT_TRUE(contains(second, "functions 14/64\n"));

  mem_install_read_handler(0, 0x5000, 0x50ff, MAP_RAM);  // back to memory
  EXPECT_EQ(bus16_read_byte(0x5000), 0x50);
  mem_install_write_handler(0, 0x6000, 0x6fff, record_w);
  bus16_write_byte(0x6001, 0x44);
  EXPECT_EQ(calls.back(), std::make_pair(1, 0x44));
}

TEST_F(Memory, InstalledMemoryBeyondTheRegionReadsNothing) {
  region(0, 0x1000);
  setup_.cpus[0] = {.type = CPU_Z80, .read_map = small_reads};
  ASSERT_TRUE(start());
  take_log();
  EXPECT_EQ(mem_install_read_handler(0, 0x0f00, 0x1fff, MAP_RAM), Machine->region_base[0] + 0x0f00);
  EXPECT_TRUE(contains(take_log(), "memory 00001000-00001fff lies beyond the region: mapped to nothing\n"));
  EXPECT_EQ(bus16_read_byte(0x1800), 0);
  EXPECT_EQ(take_log(), "");
}

// --- external blocks ---

uint8_t* video_ram = nullptr;
int video_ram_size = 0;
constexpr MemReadRange block_reads[] = {
    {0x0000, 0x3fff, MAP_ROM},
    {0x8000, 0x8fff, MAP_RAM},
    {0xc000, 0xc0ff, offset_r},
    {},
};
constexpr MemWriteRange block_writes[] = {
    {0x8000, 0x8fff, MAP_RAM, &video_ram, &video_ram_size},
    {0xc000, 0xc0ff, record_w},
    {},
};

TEST_F(Memory, RowsBeyondTheRegionAreBackedByExternalBlocks) {
  uint8_t* rom = region(0, 0x4000);
  rom[0x0010] = 0x10;
  setup_.cpus[0] = {.type = CPU_Z80, .read_map = block_reads, .write_map = block_writes};
  ASSERT_TRUE(start());  // the system has no ROM list: blocks all the same
  const MemExternalBlock& ram = mem_external_blocks[0];
  EXPECT_EQ(ram.start, 0x8000);
  EXPECT_EQ(ram.end, 0x8fff);
  EXPECT_EQ(mem_external_blocks[1].start, 0xc000);
  EXPECT_EQ(mem_external_blocks[1].end, 0xc0ff);
  EXPECT_EQ(mem_external_blocks[2].data, nullptr);
  EXPECT_EQ(video_ram, ram.data);
  EXPECT_EQ(video_ram_size, 0x1000);

  bus16_write_byte(0x8010, 0x77);
  EXPECT_EQ(ram.data[0x10], 0x77);
  EXPECT_EQ(bus16_read_byte(0x8010), 0x77);
  EXPECT_EQ(bus16_read_byte(0x0010), 0x10);
  EXPECT_EQ(mem_host_pointer(0, 0x8010), ram.data + 0x10);
  EXPECT_EQ(mem_host_pointer(0, 0x0010), rom + 0x10);
  EXPECT_EQ(mem_host_pointer(0, 0x5000), nullptr);
  int first = 0, last = 0;
  EXPECT_EQ(mem_find_write_range(0, 0x8123, &first, &last), ram.data);
  EXPECT_EQ(first, 0x8000);
  EXPECT_EQ(last, 0x8fff);
  EXPECT_EQ(mem_find_write_range(0, 0x0123, &first, &last), rom);
  EXPECT_EQ(last, 0x3fff);

  bus16_set_opcode_base(0x8010);  // code in the block runs from the block
  EXPECT_EQ(mem_opcode_base + 0x8010, ram.data + 0x10);
  EXPECT_EQ(bus16_read_byte(0xc001), 0x101);
}

// Code that runs off the end of its memory (garbage, or a fuzzed image) keeps
// its opcode base until the next jump, and the core indexes it with every pc
// it steps to: through the region's margins (or an external block's) each
// such byte is open bus, inside the allocation. Each case selects the base
// at `pc` and reads it at every pc of the address space.
struct RunOffCase {
  const char* name;
  const MemReadRange* reads;
  int region_size;
  int bank_offset;  // bank 1's memory in the region; -1: no bank
  int pc;
  int first, last;  // the addresses whose bytes are the memory's own
};
constexpr MemReadRange run_off_bank_reads[] = {{0x0000, 0x7fff, MAP_RAM}, {0x8000, 0xbfff, MAP_BANK1}, {}};
constexpr MemReadRange run_off_ram_reads[] = {{0x0000, 0x3fff, MAP_RAM}, {0x4000, 0xffff, offset_r}, {}};
constexpr RunOffCase run_off_cases[] = {
    {"BankAtTheRegionsEnd", run_off_bank_reads, 0xc000, 0x8000, 0x8000, 0x8000, 0xbfff},
    {"BankAtTheRegionsStart", run_off_bank_reads, 0x10000, 0x0000, 0xbfff, 0x8000, 0xffff},
    {"RamOfASmallRegion", run_off_ram_reads, 0x4000, -1, 0x0000, 0x0000, 0x3fff},
    {"ExternalBlock", block_reads, 0x4000, -1, 0x8010, 0x8000, 0x8fff},
};

class RunOff : public Memory, public ::testing::WithParamInterface<RunOffCase> {};

TEST_P(RunOff, OpcodeBaseStaysInsideItsMemoryAtEveryPc) {
  const RunOffCase& c = GetParam();
  uint8_t* memory = region_allocate(size_t(c.region_size));
  ASSERT_NE(memory, nullptr);
  std::fill_n(memory, c.region_size, uint8_t(0x5a));
  Machine->region_base[0] = memory;
  Machine->region_size[0] = c.region_size;
  setup_.cpus[0] = {.type = CPU_Z80, .read_map = c.reads, .write_map = block_writes};
  ASSERT_TRUE(start());
  if (c.bank_offset >= 0) mem_set_bank_base(1, memory + c.bank_offset);
  bus16_set_opcode_base(c.pc);
  if (c.reads == block_reads) std::fill_n(mem_external_blocks[0].data, 0x1000, uint8_t(0x5a));
  int own = 0, open_bus = 0;
  for (int pc = 0; pc <= 0xffff; ++pc) {
    const uint8_t b = mem_operand_base[pc];
    own += b == 0x5a;
    open_bus += b == 0xff;
  }
  // The bank at the region's start reads the region's RAM below it as well.
  EXPECT_GE(own, c.last - c.first + 1);
  EXPECT_EQ(own + open_bus, 0x10000) << "every other byte is a margin's open bus";
  mem_release();
  Machine->region_base[0] = nullptr;
  region_release(memory);
}

INSTANTIATE_TEST_SUITE_P(Memory, RunOff, ::testing::ValuesIn(run_off_cases),
                         [](const ::testing::TestParamInfo<RunOffCase>& i) { return std::string(i.param.name); });

constexpr MemReadRange straddling_reads[] = {{0x3000, 0x5fff, MAP_RAM}, {0x5f00, 0x6000, MAP_NOTHING}, {}};

TEST_F(Memory, BlockTakesInARowThatEndsAtItsBound) {
  region(0, 0x4000);
  setup_.cpus[0] = {.type = CPU_Z80, .read_map = straddling_reads};
  ASSERT_TRUE(start());
  EXPECT_EQ(mem_external_blocks[0].start, 0x3000);
  EXPECT_EQ(mem_external_blocks[0].end, 0x6000);
  EXPECT_EQ(mem_external_blocks[1].data, nullptr);
  mem_external_blocks[0].data[0x100] = 0x31;
  EXPECT_EQ(bus16_read_byte(0x3100), 0x31);  // the whole row lives in the block
}

constexpr auto scattered_reads = [] {
  std::array<MemReadRange, 65> rows{};
  for (int i = 0; i < 64; ++i) rows[i] = {0x1000 + i * 0x10, 0x1000 + i * 0x10 + 7, MAP_RAM};
  return rows;
}();

TEST_F(Memory, FullExternalBlockTableFailsSetUp) {
  region(0, 0x100);
  setup_.cpus[0] = {.type = CPU_Z80, .read_map = scattered_reads.data()};
  testing::internal::CaptureStderr();
  EXPECT_FALSE(start());
  EXPECT_TRUE(contains(testing::internal::GetCapturedStderr(), "more than 63 external memory blocks"));
  EXPECT_EQ(mem_external_blocks[0].data, nullptr);  // released
  EXPECT_EQ(bus16_read_byte(0x1000), 0);
}

// --- word buses ---

constexpr MemReadRange word_reads[] = {
    {0x0000, 0x00ff, MAP_RAM}, {0x0100, 0x01ff, word_r}, {0x0200, 0x020f, MAP_BANK1}, {}};
constexpr MemWriteRange word_writes[] = {
    {0x0000, 0x00ff, MAP_RAM}, {0x0100, 0x01ff, record_w}, {0x0200, 0x020f, MAP_BANK1}, {}};

struct WordBusCase {
  const char* name;
  int type;
  int (*read_byte)(int);
  int (*read_word)(int);
  void (*write_byte)(int, int);
  void (*write_word)(int, int);
};

class WordBus : public Memory, public ::testing::WithParamInterface<WordBusCase> {};

TEST_P(WordBus, KeepMaskWritesAndByteLanes) {
  const WordBusCase& bus = GetParam();
  uint8_t* ram = region(0, 0x10000);
  setup_.cpus[0] = {.type = bus.type, .read_map = word_reads, .write_map = word_writes};
  ASSERT_TRUE(start());
  bus.write_word(0x0010, 0x1234);
  EXPECT_EQ(ram[0x10], 0x34);  // host 16-bit order
  EXPECT_EQ(ram[0x11], 0x12);
  EXPECT_EQ(bus.read_byte(0x0010), 0x12);
  EXPECT_EQ(bus.read_byte(0x0011), 0x34);
  bus.write_byte(0x0011, 0x56);
  EXPECT_EQ(bus.read_word(0x0010), 0x1256);

  bus.write_byte(0x0100, 0xab);
  bus.write_byte(0x0103, 0xcd);
  bus.write_word(0x0104, 0x12345);
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 0x00ffab00}, {2, int(0xff0000cd)}, {4, 0x2345}}));
  calls.clear();
  EXPECT_EQ(bus.read_byte(0x0106), 0xab);  // even address: high byte of the word at 6
  EXPECT_EQ(bus.read_byte(0x0107), 0x06);
  EXPECT_EQ(bus.read_word(0x0108), 0xab08);
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{6, -1}, {6, -1}, {8, -1}}));
}

// The 68000 passes odd word addresses on as they are; at the last byte of a
// bank they must not reach the byte behind it.
TEST_P(WordBus, OddWordAddressesMoveTheEvenWordBelow) {
  const WordBusCase& bus = GetParam();
  region(0, 0x10000);
  std::array<uint8_t, 17> bank{};
  bank[16] = 0x5a;  // just past the bank's 16 bytes
  setup_.cpus[0] = {.type = bus.type, .read_map = word_reads, .write_map = word_writes};
  ASSERT_TRUE(start());
  mem_set_bank_base(1, bank.data());
  bus.write_word(0x020f, 0xbeef);
  EXPECT_EQ(bank[14], 0xef);
  EXPECT_EQ(bank[15], 0xbe);
  EXPECT_EQ(bank[16], 0x5a);
  EXPECT_EQ(bus.read_word(0x020f), 0xbeef);
  EXPECT_EQ(bus.read_word(0x0011), bus.read_word(0x0010));
  if (bus.type == CPU_68000) {  // a long at the bank's last odd address but two
    bus24_write_long(0x020d, 0x1234abcd);
    EXPECT_EQ(bank[16], 0x5a);
    EXPECT_EQ(uint32_t(bus24_read_long(0x020d)), 0x1234abcdu);
    EXPECT_EQ(bus24_read_word(0x020c), 0x1234);
  }
}

INSTANTIATE_TEST_SUITE_P(Buses, WordBus,
                         ::testing::Values(WordBusCase{"Bus16be", CPU_TMS9900, bus16be_read_byte, bus16be_read_word,
                                                       bus16be_write_byte, bus16be_write_word},
                                           WordBusCase{"Bus24", CPU_68000, bus24_read_byte, bus24_read_word,
                                                       bus24_write_byte, bus24_write_word}),
                         [](const auto& info) { return std::string(info.param.name); });

constexpr MemReadRange long_reads[] = {{0x000000, 0x0001fd, MAP_RAM}, {0x0001fe, 0x0003ff, word_r}, {}};
constexpr MemWriteRange long_writes[] = {{0x000000, 0x0001ff, MAP_RAM}, {0x000200, 0x0003ff, record_w}, {}};

TEST_F(Memory, LongAccessesOnThe24BitBus) {
  region(0, 0x1000);
  setup_.cpus[0] = {.type = CPU_68000, .read_map = long_reads, .write_map = long_writes};
  ASSERT_TRUE(start());
  bus24_write_long(0x000020, 0x11223344);
  EXPECT_EQ(bus24_read_word(0x000020), 0x1122);
  EXPECT_EQ(bus24_read_byte(0x000023), 0x44);
  EXPECT_EQ(bus24_read_long(0x000020), 0x11223344);
  EXPECT_EQ(bus24_read_long(0x000022), 0x33440000);  // bit 1 set: two word reads

  EXPECT_EQ(uint32_t(bus24_read_long(0x000202)), 0xab04ab06u);  // two handler calls, high word first
  EXPECT_EQ(uint32_t(bus24_read_long(0x000200)), 0xab02ab04u);
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{4, -1}, {6, -1}, {2, -1}, {4, -1}}));
  calls.clear();
  bus24_write_long(0x000000, 0x00000000);
  EXPECT_EQ(uint32_t(bus24_read_long(0x0001fc)), 0x0000ab00u);  // RAM word, then handler word
  calls.clear();

  bus24_write_long(0x000202, int(0xdeadbeef));
  bus24_write_long(0x000204, 0x00010002);
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{2, 0xdead}, {4, 0xbeef}, {4, 1}, {6, 2}}));
}

// A 68000 in handler space reads its code through the bus: selecting the
// base there reads nothing through the handler (a window over its range,
// here 15 MB of it, would), and the bases stay on the memory they were on.
constexpr MemReadRange handler_space_reads[] = {{0x000000, 0x0fffff, MAP_RAM}, {0x100000, 0xffffff, offset_r}, {}};

TEST_F(Memory, The24BitBusReadsNoHandlerRangeForItsBase) {
  uint8_t* ram = region(0, 0x100000);
  setup_.cpus[0] = {.type = CPU_68000, .read_map = handler_space_reads, .write_map = long_writes};
  ASSERT_TRUE(start());
  bus24_set_opcode_base(0x000100);
  EXPECT_EQ(mem_opcode_base, ram);
  bus24_set_opcode_base(0x200000);
  EXPECT_TRUE(calls.empty()) << calls.size() << " handler reads";
  EXPECT_EQ(mem_opcode_base, ram);
  EXPECT_NE(mem_opcode_element, MEM_ELEMENT_RAM);
  bus24_set_opcode_base(0x000100);  // back in memory on the next jump out
  EXPECT_EQ(mem_opcode_element, MEM_ELEMENT_RAM);
}

// --- other buses ---

constexpr MemReadRange wide_reads[] = {{0x000000, 0x0fffff, MAP_RAM}, {}};
constexpr MemReadRange sound_reads[] = {{0x0000, 0x0fff, MAP_RAM}, {}};

TEST_F(Memory, With68000AndZ80TheZ80UsesTheWideUnmappedFunctions) {
  region(0, 0x100000);
  uint8_t* sound = region(1, 0x10000);
  sound[0x1000] = 0x99;
  setup_.cpus[0] = {.type = CPU_68000, .read_map = wide_reads};
  setup_.cpus[1] = {.type = CPU_Z80 | CPU_SOUND_ONLY, .region = 1, .read_map = sound_reads};
  ASSERT_TRUE(start());
  mem_switch_to_cpu(1);
  take_log();
  EXPECT_EQ(bus16_read_byte(0x1000), 0);
  bus16_write_byte(0x1000, 0x55);
  EXPECT_EQ(sound[0x1000], 0x99);
  EXPECT_EQ(take_log(),
            "CPU #0 PC 00000000: warning - read unmapped memory address 00001000\n"
            "CPU #0 PC 00000000: warning - write 55 to unmapped memory address 00001000\n");
}

constexpr MemReadRange i86_reads[] = {{0x00000, 0x9ffff, MAP_RAM}, {0xb8000, 0xb8fff, offset_r}, {}};
constexpr MemReadRange h6280_reads[] = {{0x000000, 0x0fffff, MAP_ROM}, {0x1f0000, 0x1f1fff, MAP_BANK3},
                                        {0x1fe000, 0x1fe3ff, offset_r}, {}};

TEST_F(Memory, TwentyAndTwentyOneBitBuses) {
  uint8_t* pc_ram = region(0, 0x100000);
  pc_ram[0x12345] = 0x45;
  setup_.cpus[0] = {.type = CPU_I86, .read_map = i86_reads};
  ASSERT_TRUE(start());
  EXPECT_EQ(bus20_read_byte(0x12345), 0x45);
  EXPECT_EQ(bus20_read_byte(0x112345), 0x45);  // 20 bits
  EXPECT_EQ(bus20_read_byte(0xb8010), 0x110);
  mem_release();

  uint8_t* rom = region(0, 0x200000);
  rom[0x0fffff] = 0xf0;
  std::vector<uint8_t> work(0x2000);
  work[0x0011] = 0x11;
  setup_.cpus[0] = {.type = CPU_H6280, .read_map = h6280_reads};
  ASSERT_TRUE(start());
  mem_set_bank_base(3, work.data());
  EXPECT_EQ(bus21_read_byte(0x0fffff), 0xf0);
  EXPECT_EQ(bus21_read_byte(0x1f0011), 0x11);  // banks answered directly
  EXPECT_EQ(bus21_read_byte(0x1fe002), 0x102);
  bus21_set_opcode_base(0x1f0000);
  EXPECT_EQ(mem_opcode_base, rom);
}

TEST_F(Memory, RegionsByIndexOrKind) {
  region(0, 0x100, 1);
  uint8_t* second = region(1, 0x200, 0x80000000u | 12);
  region(2, 0x300, 12);
  EXPECT_EQ(mem_region_base(1), second);
  EXPECT_EQ(mem_region_base(12), second);  // first region of kind 12
  EXPECT_EQ(mem_region_size(12), 0x200);
  EXPECT_EQ(mem_region_base(13), nullptr);
  EXPECT_EQ(mem_region_size(13), 0);
  EXPECT_EQ(mem_region_base(-1), nullptr);
}

// The checker that drivers put beside their maps.
static_assert(map_rows_valid(overlap_reads));
static_assert(map_rows_valid(rom_writes));
static_assert(map_rows_valid(z80_port_reads));
constexpr MemReadRange inverted_reads[] = {{0x2000, 0x1fff, MAP_RAM}, {}};
constexpr MemReadRange unended_reads[] = {{0x0000, 0xffff, MAP_RAM}};
constexpr MemReadRange ram_rom_reads[] = {{0x0000, 0xffff, MAP_RAM_ROM}, {}};
static_assert(!map_rows_valid(inverted_reads) && !map_rows_valid(unended_reads) &&
              !map_rows_valid(ram_rom_reads));

}  // namespace
