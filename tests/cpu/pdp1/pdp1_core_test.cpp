// The PDP-1 core's frame: reset, XCT without host recursion (a self-XCT only
// spends its slices and leaves the PC at the XCT), the faults that halt the
// CPU instead of ending the program (undefined instruction or shift, more
// than 20 indirections, an IOT without a hook), the IOT hook, a PC run past
// the mapped words, register access, the texts and the row.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/errorlog.h"
#include "cpu/cpu_table.h"
#include "cpu/pdp1/test_machine.h"

namespace {

// Runs `fn` with the error log open and returns what was logged.
template <typename Fn>
std::string logged(Fn fn) {
  FILE* log = std::tmpfile();
  if (!log) return "<no log>";
  errorlog_attach(log);
  fn();
  errorlog_attach(nullptr);
  std::rewind(log);
  std::string text;
  for (int c; (c = std::fgetc(log)) != EOF;) text += char(c);
  std::fclose(log);
  return text;
}

TEST(Pdp1Core, ResetClearsEverythingStartsAtFourWithSwitchFive) {
  Pdp1TestMachine tm;
  pdp1.ac = 1, pdp1.io = 2, pdp1.ov = 1, pdp1.flag3 = 1, pdp1.sense2 = 1, pdp1.halted = 1;
  pdp1_reset_core(nullptr);
  EXPECT_EQ(pdp1.pc, 4u);
  EXPECT_EQ(pdp1.sense5, 1u);
  EXPECT_EQ(pdp1.ac + pdp1.io + pdp1.ov + pdp1.flag3 + pdp1.sense2 + pdp1.halted, 0u);
}

// SZS n skips while switch n is off; every switch, 1 included, is its own.
TEST(Pdp1Core, EachSenseSwitchFieldTestsItsSwitch) {
  for (int n = 1; n <= 6; ++n)
    for (unsigned on : {0u, 1u}) {
      Pdp1TestMachine tm;
      pdp1_write_register(PDP1_REG_SENSE1 + n - 1, on);
      tm[0100] = 0640000 | uint32_t(n) << 3;  // SZS n
      pdp1.pc = 0100;
      pdp1_run(1);
      EXPECT_EQ(pdp1.pc, on ? 0101u : 0102u) << "switch " << n << (on ? " on" : " off");
    }
}

TEST(Pdp1Core, ASelfXctOnlySpendsTheSliceAndStaysAtTheXct) {
  for (uint32_t xct : {0100100u, 0110200u}) {  // XCT 100 at 100; XCT i 200 with 200 -> 100
    Pdp1TestMachine tm;
    tm[0100] = xct;
    tm[0200] = 0100;
    pdp1.pc = 0100;
    for (int slice = 0; slice < 3; ++slice) {
      const int used = pdp1_run(1'000'000);
      EXPECT_GE(used, 1'000'000);
      EXPECT_LT(used, 1'000'000 + 20);
      EXPECT_EQ(pdp1.pc, 0100u);
      EXPECT_EQ(pdp1.halted, 0u);
    }
  }
}

TEST(Pdp1Core, AnXctChainEndsInTheInstructionItExecutes) {
  Pdp1TestMachine tm;
  tm.load(0100, {0100200});
  tm[0200] = 0100201;  // XCT 201
  tm[0201] = 0700042;  // LAW 42
  pdp1.pc = 0100;
  EXPECT_EQ(pdp1_run(15), 5 + 5 + 5);
  EXPECT_EQ(pdp1.ac, 042u);
  EXPECT_EQ(pdp1.pc, 0101u);
}

struct Fault {
  const char* name;
  uint32_t word;
  const char* log;
};
const Fault faults[] = {
    {"word 0", 0000000, "Undefined instruction: 0000000 at 0000101\n"},
    {"opcode 12", 0120000, "Undefined instruction: 0120000 at 0000101\n"},
    {"opcode 74", 0740000, "Undefined instruction: 0740000 at 0000101\n"},
    {"beyond 18 bits", 01000000, "Undefined instruction: 01000000 at 0000101\n"},
    {"shift kind 4", 0664001, "Undefined shift: 0664001 at 0000101\n"},
    {"indirection loop", 0210200,
     "Massive indirection (>20), assuming emulator fault... bye at:\nPC:0000100 Y=0000200\n"},
    {"IOT without a hook", 0720000, "No external IOT function given (IO=0000055)\n"},
};

TEST(Pdp1Core, FaultsHaltTheCpuWhichThenConsumesItsSlices) {
  for (const Fault& f : faults) {
    Pdp1TestMachine tm;
    tm[0100] = f.word;
    tm[0101] = 0700001;  // LAW 1, never reached
    tm[0200] = 0010200;  // an indirect word pointing at itself
    pdp1.pc = 0100;
    pdp1.io = 055;
    EXPECT_EQ(logged([] { EXPECT_EQ(pdp1_run(100), 100); }), f.log) << f.name;
    EXPECT_EQ(pdp1.halted, 1u) << f.name;
    EXPECT_EQ(pdp1_run(1000), 1000) << f.name;
    EXPECT_EQ(pdp1.pc, 0101u) << f.name;
    EXPECT_EQ(pdp1.ac, 0u) << f.name;
    pdp1_reset_core(nullptr);  // a reset starts it again
    EXPECT_EQ(pdp1.halted, 0u);
  }
}

TEST(Pdp1Core, TwentyIndirectionsAreStillFine) {
  Pdp1TestMachine tm;
  tm[0100] = 0210200;
  for (unsigned a = 0200; a < 0223; ++a) tm[a] = 0010000 | (a + 1);  // 200 -> .. -> 223
  tm[0223] = 0300;
  tm[0300] = 0777;
  pdp1.pc = 0100;
  // LAC i 200 reads the 20 words 200-223 (the last without i): 20 levels of 5.
  EXPECT_EQ(pdp1_run(1), 10 + 5 * 20);
  EXPECT_EQ(pdp1.halted, 0u);
  EXPECT_EQ(pdp1.ac, 0777u);
}

uint32_t iot_word;
int iot_hook(uint32_t* io, uint32_t word) {
  iot_word = word;
  *io ^= 0777;
  return 7;
}

TEST(Pdp1Core, IotGoesToTheHookWithItsCycles) {
  Pdp1TestMachine tm;
  pdp1_iot_hook = iot_hook;
  tm[0100] = 0730011;
  pdp1.pc = 0100;
  pdp1.io = 0123000;
  EXPECT_EQ(pdp1_run(1), 7);
  EXPECT_EQ(iot_word, 0730011u);
  EXPECT_EQ(pdp1.io, 0123777u);
  pdp1_reset_core(nullptr);
  EXPECT_EQ(pdp1_iot_hook, iot_hook);  // the hook outlives resets
}

TEST(Pdp1Core, HaltIsLoggedAndIgnored) {
  Pdp1TestMachine tm;
  tm.load(0100, {0760400, 0700003});
  pdp1.pc = 0100;
  EXPECT_EQ(logged([] { pdp1_run(10); }), "PDP1 Program executed HALT: at 0000101\nHALT ignored...\n");
  EXPECT_EQ(pdp1.ac, 3u);
}

TEST(Pdp1Core, APcRunPastTheMappedWordsStaysInsideTheBus) {
  {  // every bus address mapped: the PC grows past 0xFFFF, the reads wrap
    Pdp1TestMachine tm;
    tm[0xffff] = 0700005;  // LAW 5
    tm[0x0000] = 0700007;  // LAW 7
    pdp1.pc = 0xffff;
    pdp1_run(5);
    EXPECT_EQ(pdp1.pc, 0x10000u);
    pdp1_run(5);
    EXPECT_EQ(pdp1.ac, 7u);
    EXPECT_EQ(pdp1.pc, 0x10001u);
  }
  {  // only the machine's 4,096 words: past them the bus answers unmapped
    Pdp1TestMachine tm(pdp1_test::small_read_map, pdp1_test::small_write_map);
    tm[07777] = 0700005;
    pdp1.pc = 07777;
    EXPECT_EQ(pdp1_run(5), 5);
    EXPECT_EQ(pdp1.pc, 010000u);
    pdp1_run(100);  // a word of 0 there: undefined, the CPU halts
    EXPECT_EQ(pdp1.halted, 1u);
  }
}

TEST(Pdp1Core, RegistersTextsAndTheRow) {
  Pdp1TestMachine tm;
  for (int n = 1; n <= 19; ++n) pdp1_write_register(n, unsigned(n));
  EXPECT_EQ(pdp1.pc, 1u);
  EXPECT_EQ(pdp1.ac, 2u);
  EXPECT_EQ(pdp1.f, 7u);
  EXPECT_EQ(pdp1.flag1, 8u);
  EXPECT_EQ(pdp1.sense1, 14u);
  EXPECT_EQ(pdp1.sense6, 19u);
  for (int n = 1; n <= 19; ++n) EXPECT_EQ(pdp1_read_register(n), unsigned(n));
  EXPECT_EQ(pdp1_read_register(20), 0u);
  pdp1_write_register(0, 5);
  EXPECT_EQ(pdp1_read_sp(), 0u);
  pdp1.ac = 0654321;
  EXPECT_STREQ(pdp1_describe(nullptr, PDP1_REG_AC), "AC:0654321");
  EXPECT_STREQ(pdp1_describe(nullptr, PDP1_REG_S6), "S6:0000023");
  EXPECT_STREQ(pdp1_describe(nullptr, CORE_INFO_NAME), "PDP1");
  EXPECT_STREQ(pdp1_describe(nullptr, CORE_INFO_FAMILY), "DEC PDP-1");
  EXPECT_STREQ(pdp1_describe(nullptr, CORE_INFO_VERSION), "1.1");
  EXPECT_STREQ(pdp1_describe(nullptr, CORE_INFO_SOURCE), "src/cpu/pdp1/pdp1");
  tm[0300] = 0640110;
  char text[16];
  EXPECT_EQ(pdp1_disassemble(text, 0300), 1u);
  EXPECT_STREQ(text, "0640110");
  const CpuCore& row = *cpu_cores[CPU_PDP1];
  EXPECT_EQ(row.type_id, CPU_PDP1);
  EXPECT_EQ(row.run, pdp1_run);
  EXPECT_EQ(row.bus_read, bus16_spec.read);
  EXPECT_EQ(row.cycles_left, &pdp1_cycles_left);
  EXPECT_EQ(row.address_bits, 18);
  EXPECT_EQ(row.irq_lines, 0);
  EXPECT_EQ(row.read_context(nullptr), int(sizeof(Pdp1Context)));
}

}  // namespace
