// Short PDP-1 programs without IOT, each with the end state worked out by hand
// from the instruction descriptions, in a table beside the program: AC, IO,
// OV, the PC, memory words, and the cycles up to the final JMP-to-itself (the
// run is given exactly those cycles, so it stops on the final JMP). Octal
// throughout. Where this core differs from the machine on purpose, the table
// says so with its reason.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "cpu/pdp1/test_machine.h"

namespace {

struct Program {
  const char* name;
  std::vector<std::pair<unsigned, uint32_t>> words;  // address, word
  int cycles;                                        // up to the final JMP
  uint32_t ac, io, ov, pc;
  std::vector<std::pair<unsigned, uint32_t>> memory;
};

// clang-format off
const Program programs[] = {
    // Sum of 1..10 with an ISP counter from -10. The counter's last step is
    // -1 + 1: this core makes it +0 (positive), so ISP skips after ten rounds.
    // 35 + 10 x 45 - 5 (the last JMP is skipped) + 10 cycles.
    {"sum 1..10 through ISP",
     {{0100, 0710012},   // LAW i 12     AC = -10
      {0101, 0240200},   // DAC 200      counter
      {0102, 0340201},   // DZM 201      sum
      {0103, 0340202},   // DZM 202      i
      {0104, 0440202},   // IDX 202      loop: AC = ++i
      {0105, 0400201},   // ADD 201
      {0106, 0240201},   // DAC 201
      {0107, 0460200},   // ISP 200
      {0110, 0600104},   // JMP 104
      {0111, 0200201},   // LAC 201
      {0112, 0600112}},  // JMP 112
     490, 067, 0, 0, 0112, {{0200, 0}, {0201, 067}, {0202, 012}}},

    // 17 multiply steps: 0100000 x 5 = 01200000 lands in AC:IO one place
    // to the left (AC:IO = product x 2): AC 1, IO 0200000.
    {"multiply with 17 MUS",
     {{0100, 0220200},   // LIO 200      multiplier 5
      {0101, 0700000},   // LAW 0
      {0102, 0540201}, {0103, 0540201}, {0104, 0540201}, {0105, 0540201}, {0106, 0540201},
      {0107, 0540201}, {0110, 0540201}, {0111, 0540201}, {0112, 0540201}, {0113, 0540201},
      {0114, 0540201}, {0115, 0540201}, {0116, 0540201}, {0117, 0540201}, {0120, 0540201},
      {0121, 0540201}, {0122, 0540201},  // 17 x MUS 201
      {0123, 0600123},   // JMP 123
      {0200, 5}, {0201, 0100000}},
     15 + 170, 1, 0200000, 0, 0123, {}},

    // Three divide steps of AC:IO = 1:400000 by 5 (each: AC:IO rotates left,
    // IO bit 0 inverted, then AC - 5 or, after a negative AC, AC + 5 + 1).
    // Step 1: AC 3 - 5 = -2 (777775), IO 1; step 2: -5 (777772) + 6 = 1, IO 2;
    // step 3: 2 - 5 = 777774, IO 5.
    {"three DIS steps",
     {{0100, 0200200},   // LAC 200
      {0101, 0220201},   // LIO 201
      {0102, 0560202}, {0103, 0560202}, {0104, 0560202},  // DIS 202
      {0105, 0600105},
      {0200, 1}, {0201, 0400000}, {0202, 5}},
     20 + 30, 0777774, 5, 0, 0105, {}},

    // Overflow set and cleared by SZO, and minus zero. The machine keeps -0
    // for -0 + -0; this core gives +0, so the SUB of -1 that follows gives 1.
    {"overflow and minus zero",
     {{0100, 0200200},   // LAC 200      377777
      {0101, 0400201},   // ADD 201      400000, OV
      {0102, 0641000},   // SZO          OV set: no skip; clears OV
      {0103, 0240202},   // DAC 202
      {0104, 0641000},   // SZO          OV clear: skips
      {0105, 0340202},   // DZM 202      (skipped)
      {0106, 0200203},   // LAC 203      -0
      {0107, 0400203},   // ADD 203      -0 + -0 = +0 here
      {0110, 0420204},   // SUB 204      0 - (-1) = 1
      {0111, 0600111},
      {0200, 0377777}, {0201, 1}, {0203, 0777777}, {0204, 0777776}},
     70, 1, 0, 0, 0111, {{0202, 0400000}}},

    // Rotates and shifts: RAL 3 of 123456 = 234561; RCR 9 of AC:IO
    // 234561:654321 = 321234:561654; SAR 2 = 064247; SIL 1 of the negative
    // IO 561654 keeps the sign and fills with it: 743531.
    {"shifts and rotates",
     {{0100, 0200200},   // LAC 200
      {0101, 0661007},   // RAL 3
      {0102, 0220201},   // LIO 201
      {0103, 0673777},   // RCR 9
      {0104, 0675003},   // SAR 2
      {0105, 0666001},   // SIL 1
      {0106, 0600106},
      {0200, 0123456}, {0201, 0654321}},
     10 + 5 + 10 + 5 + 5 + 5, 064247, 0743531, 0, 0106, {}},

    // Skips on program flags and sense switches (5 is on after reset), IDX 200
    // counting what was not skipped. SZF 7 always skips here; the machine
    // skips only when all six flags are 0 (flag 2 is set), so it would count 4.
    {"flags and switches",
     {{0100, 0760012},   // STF 2
      {0101, 0640002},   // SZF 2        flag 2 set: no skip
      {0102, 0440200},   // IDX 200      1
      {0103, 0640003},   // SZF 3        flag 3 clear: skips
      {0104, 0440200},
      {0105, 0640050},   // SZS 5        switch 5 on: no skip
      {0106, 0440200},   // IDX 200      2
      {0107, 0640020},   // SZS 2        switch 2 off: skips
      {0110, 0440200},
      {0111, 0640007},   // SZF 7        always skips here
      {0112, 0440200},
      {0113, 0650200},   // SPA i        AC 2 is positive: inverted, no skip
      {0114, 0440200},   // IDX 200      3
      {0115, 0760007},   // CLF 7        all flags clear
      {0116, 0600116}},
     5 + 5 + 10 + 5 + 5 + 10 + 5 + 5 + 5 + 10 + 5, 3, 0, 0, 0116, {{0200, 3}}},

    // A subroutine entered by JDA (the argument stored at its entry) that
    // plants its return with DAP, then JSP and a return through JMP i.
    {"JDA, DAP, JSP and JMP i",
     {{0100, 0700007},   // LAW 7
      {0101, 0170200},   // JDA 200      M[200] = 7, AC = 102, PC = 201
      {0102, 0620300},   // JSP 300      (return here) AC = 103
      {0103, 0600103},   // JMP 103
      {0201, 0260203},   // DAP 203      M[203] = JMP 102
      {0202, 0440200},   // IDX 200      8
      {0203, 0600000},   // JMP -> 102
      {0300, 0240310},   // DAC 310
      {0301, 0610310}},  // JMP i 310    -> 103
     5 + 10 + 10 + 10 + 5 + 5 + 10 + 10, 0103, 0, 0, 0103, {{0200, 010}, {0203, 0600102}, {0310, 0103}}},

    // An indirect chain of three levels (5 cycles each) for LAC, DAC and JMP.
    {"indirect chains",
     {{0100, 0210200},   // LAC i 200    200 -> i 201 -> i 202 -> 300
      {0101, 0250210},   // DAC i 210    210 -> 301
      {0102, 0610211},   // JMP i 211    211 -> i 212 -> 104
      {0104, 0600104},
      {0200, 0010201}, {0201, 0010202}, {0202, 0000300}, {0300, 0424242},
      {0210, 0000301}, {0211, 0010212}, {0212, 0000104}},
     25 + 15 + 15, 0424242, 0, 0, 0104, {{0301, 0424242}}},
};
// clang-format on

TEST(Pdp1Programs, ReachTheirTabledEndStates) {
  for (const Program& p : programs) {
    Pdp1TestMachine tm;
    for (auto [a, w] : p.words) tm[a] = w;
    pdp1.pc = 0100;
    EXPECT_EQ(pdp1_run(p.cycles), p.cycles) << p.name;
    EXPECT_EQ(pdp1.ac, p.ac) << p.name << " AC " << std::oct << pdp1.ac;
    EXPECT_EQ(pdp1.io, p.io) << p.name << " IO " << std::oct << pdp1.io;
    EXPECT_EQ(pdp1.ov, p.ov) << p.name;
    EXPECT_EQ(pdp1.pc, p.pc) << p.name << " PC " << std::oct << pdp1.pc;
    for (auto [a, v] : p.memory) EXPECT_EQ(tm[a], v) << p.name << " at " << std::oct << a;
    // The final JMP to itself only spends time.
    EXPECT_EQ(pdp1_run(50), 50);
    EXPECT_EQ(pdp1.pc, p.pc) << p.name;
    EXPECT_EQ(pdp1.halted, 0u) << p.name;
  }
}

}  // namespace
