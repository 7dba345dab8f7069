// The PDP-1's instructions one at a time, as a table: the word at 0100 (octal
// throughout), the registers and memory before and after, and the cycles.
// Where this core differs from the machine on purpose, the row says so.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "cpu/pdp1/test_machine.h"

namespace {

// Each row's instruction sits here, and the table spells out addresses that follow from it: pc is
// 0101 when execution falls through and 0102 after a skip. JSP, JDA and CAL put the return address
// 0101 in AC, with OV as the top bit, so JSP with OV set expects 0400101. Moving START means
// reworking those rows.
constexpr uint32_t START = 0100;
using Memory = std::vector<std::pair<unsigned, uint32_t>>;

// Members left out of a row's braces are 0, in the order AC, IO, OV: {1, 0, 1} is AC 1 with OV
// set, and {} is all clear. That holds for the expected state too, so a row must repeat a register
// that keeps its value, as SAD does with {5} before and {5} after.
struct State {
  uint32_t ac = 0, io = 0, ov = 0;
};
// Rows fill this aggregate by position, so reordering or inserting a field changes the meaning of
// the whole table.
struct Case {
  const char* name;
  // The full 18-bit word. For memory instructions the i bit is 0010000 and the address is the low
  // 12 bits: LAC i 200 is 0200000 + 0010000 + 0200 = 0210200.
  uint32_t word;
  State before;
  // Address and word pairs. Words not listed are 0, because the test machine clears its memory for
  // each row.
  Memory memory_before;
  State after;
  // Only the addresses listed here are compared, so an empty list checks nothing and a stray write
  // elsewhere goes unnoticed. A row that must prove a store has to name the address, as CAL does
  // with 0100, where AC replaces the instruction itself.
  Memory memory_after;
  // For a jump this is the target, except that JDA 200 stores AC at 0200 and goes on at 0201.
  uint32_t pc;  // after the instruction
  // The exact count, 5 per memory access in these rows: LAW takes 5, LAC 10 and LAC i 15. An XCT
  // includes what it executes, so XCT of a LAC is 5 + 10 = 15.
  int cycles;
};

// clang-format off
const Case cases[] = {
    // ---- arithmetic ----
    {"ADD -1 + 1 is +0",            0400200, {0777776}, {{0200, 1}},            {0},            {}, 0101, 10},
    {"ADD carry comes round, OV",   0400200, {0400000}, {{0200, 0400000}},      {1, 0, 1},      {}, 0101, 10},
    {"ADD -1 + 2: no OV",           0400200, {0777776}, {{0200, 2}},            {1},            {}, 0101, 10},
    {"ADD positive overflow",       0400200, {0377777}, {{0200, 1}},            {0400000, 0, 1}, {}, 0101, 10},
    {"ADD keeps an OV set",         0400200, {1, 0, 1}, {{0200, 1}},            {2, 0, 1},      {}, 0101, 10},
    // The machine gives -0 for -0 + -0; this core gives +0 (no overflow).
    {"ADD -0 + -0 is +0 here",      0400200, {0777777}, {{0200, 0777777}},      {0},            {}, 0101, 10},
    {"SUB 5 - 3",                   0420200, {5},       {{0200, 3}},            {2},            {}, 0101, 10},
    {"SUB 3 - 3 is +0",             0420200, {3},       {{0200, 3}},            {0},            {}, 0101, 10},
    {"SUB overflow",                0420200, {0400000}, {{0200, 1}},            {0377777, 0, 1}, {}, 0101, 10},
    {"SUB -1 - -1",                 0420200, {0777776}, {{0200, 0777776}},      {0},            {}, 0101, 10},
    {"SUB -0 - 0: no OV",           0420200, {0777777}, {{0200, 0}},            {0},            {}, 0101, 10},
    {"IDX -1 gives +0",             0440200, {},        {{0200, 0777776}},      {0},            {{0200, 0}}, 0101, 10},
    {"IDX 5",                       0440200, {},        {{0200, 5}},            {6},            {{0200, 6}}, 0101, 10},
    {"ISP negative: no skip",       0460200, {},        {{0200, 0777775}},      {0777776},      {{0200, 0777776}}, 0101, 10},
    {"ISP reaching +0 skips",       0460200, {},        {{0200, 0777776}},      {0},            {{0200, 0}}, 0102, 10},
    {"MUS adds when IO bit 0 is 1", 0540200, {0, 1},    {{0200, 3}},            {1, 0400000},   {}, 0101, 10},
    {"MUS only shifts on 0",        0540200, {2, 2},    {{0200, 3}},            {1, 1},         {}, 0101, 10},
    {"DIS positive: subtracts",     0560200, {0, 0400000}, {{0200, 1}},         {0, 1},         {}, 0101, 10},
    {"DIS negative: adds",          0560200, {0777776, 0}, {{0200, 2}},         {0, 0},         {}, 0101, 10},
    // ---- logic, loads and stores ----
    {"AND",                         0020200, {0707070}, {{0200, 0770077}},      {0700070},      {}, 0101, 10},
    {"IOR",                         0040200, {0707070}, {{0200, 0070007}},      {0777077},      {}, 0101, 10},
    {"XOR",                         0060200, {0707070}, {{0200, 0777777}},      {0070707},      {}, 0101, 10},
    {"LAC",                         0200200, {},        {{0200, 0123456}},      {0123456},      {}, 0101, 10},
    {"LAC i, one level",            0210200, {},        {{0200, 0300}, {0300, 7}}, {7},         {}, 0101, 15},
    {"LIO",                         0220200, {},        {{0200, 0654321}},      {0, 0654321},   {}, 0101, 10},
    {"DAC",                         0240200, {0123456}, {},                     {0123456},      {{0200, 0123456}}, 0101, 10},
    {"DAP: the address part",       0260200, {0123456}, {{0200, 0765432}},      {0123456},      {{0200, 0763456}}, 0101, 10},
    {"DIO",                         0320200, {0, 0555}, {},                     {0, 0555},      {{0200, 0555}}, 0101, 10},
    {"DZM",                         0340200, {},        {{0200, 0777}},         {},             {{0200, 0}}, 0101, 10},
    {"SAD differs: skips",          0500200, {5},       {{0200, 6}},            {5},            {}, 0102, 10},
    {"SAD equal",                   0500200, {5},       {{0200, 5}},            {5},            {}, 0101, 10},
    {"SAS equal: skips",            0520200, {5},       {{0200, 5}},            {5},            {}, 0102, 10},
    {"LAW 5",                       0700005, {0777},    {},                     {5},            {}, 0101, 5},
    {"LAW i 5",                     0710005, {},        {},                     {0777772},      {}, 0101, 5},
    // ---- jumps ----
    {"JMP",                         0600200, {},        {},                     {},             {}, 0200, 5},
    {"JMP i",                       0610200, {},        {{0200, 0300}},         {},             {}, 0300, 10},
    {"JSP with OV",                 0620200, {0, 0, 1}, {},                     {0400101, 0, 1}, {}, 0200, 5},
    {"JDA 200",                     0170200, {0777, 0, 1}, {},                  {0400101, 0, 1}, {{0200, 0777}}, 0201, 10},
    {"CAL stores at 100",           0160000, {0555},    {},                     {0101},         {{0100, 0555}}, 0101, 10},
    {"XCT of a LAC",                0100200, {},        {{0200, 0200300}, {0300, 7}}, {7},      {}, 0101, 15},
    {"XCT i of a JMP",              0110200, {},        {{0200, 0300}, {0300, 0600400}}, {},    {}, 0400, 15},
    // ---- skip group (i inverts; SZO then clears OV) ----
    {"SZA on 0 skips",              0640100, {0},       {},                     {0},            {}, 0102, 5},
    {"SZA i on 5 skips",            0650100, {5},       {},                     {5},            {}, 0102, 5},
    {"SZA i on 0",                  0650100, {0},       {},                     {0},            {}, 0101, 5},
    {"SPA on positive",             0640200, {1},       {},                     {1},            {}, 0102, 5},
    {"SMA on negative",             0640400, {0400000}, {},                     {0400000},      {}, 0102, 5},
    {"SZO with OV 0 skips",         0641000, {},        {},                     {},             {}, 0102, 5},
    {"SZO with OV 1 clears it",     0641000, {0, 0, 1}, {},                     {0, 0, 0},      {}, 0101, 5},
    {"SPI on negative IO",          0642000, {0, 0400000}, {},                  {0, 0400000},   {}, 0101, 5},
    {"SZA SPA: either holds",       0640300, {1},       {},                     {1},            {}, 0102, 5},
    {"SZS 2 with switch 2 off",     0640020, {},        {},                     {},             {}, 0102, 5},
    {"SZS 5: on at reset",          0640050, {},        {},                     {},             {}, 0101, 5},
    // ---- shift group (count = ones in bits 8-0) ----
    {"RAL 1",                       0661001, {0400001}, {},                     {0000003},      {}, 0101, 5},
    {"RAR 9",                       0671777, {0000777}, {},                     {0777000},      {}, 0101, 5},
    {"RIL 1",                       0662001, {0, 0400000}, {},                  {0, 1},         {}, 0101, 5},
    {"RIR 1",                       0672001, {0, 1},    {},                     {0, 0400000},   {}, 0101, 5},
    {"RCL 3",                       0663007, {1, 0400000}, {},                  {014, 0},       {}, 0101, 5},
    {"RCR 1",                       0673001, {1, 0},    {},                     {0, 0400000},   {}, 0101, 5},
    {"SAL 2 doubles -1 twice",      0665003, {0777776}, {},                     {0777773},      {}, 0101, 5},
    {"SAL 2 of 3",                  0665003, {3},       {},                     {014},          {}, 0101, 5},
    {"SAR 2 halves -4 twice",       0675003, {0777773}, {},                     {0777776},      {}, 0101, 5},
    {"SIL 1",                       0666001, {0, 1},    {},                     {0, 2},         {}, 0101, 5},
    {"SIR 1 copies the sign",       0676001, {0, 0400002}, {},                  {0, 0600001},   {}, 0101, 5},
    {"SCL 1 keeps AC's sign",       0667001, {0200000, 0400000}, {},            {1, 0},         {}, 0101, 5},
    {"SCR 1 copies AC's sign",      0677001, {0400001, 0}, {},                  {0600000, 0400000}, {}, 0101, 5},
    {"no count bits: nothing",      0661000, {0123},    {},                     {0123},         {}, 0101, 5},
    // ---- operate group ----
    {"CLA",                         0760200, {5, 5},    {},                     {0, 5},         {}, 0101, 5},
    {"CLI",                         0764000, {5, 5},    {},                     {5, 0},         {}, 0101, 5},
    {"CMA",                         0761000, {0},       {},                     {0777777},      {}, 0101, 5},
    {"CLA CMA",                     0761200, {5},       {},                     {0777777},      {}, 0101, 5},
    // The machine stops; this core logs the HALT and goes on.
    {"HLT is ignored",              0760400, {5},       {},                     {5},            {}, 0101, 5},
};
// clang-format on

class Instruction : public ::testing::TestWithParam<Case> {};

// Runs once per table row. The CPU state is the global pdp1, so the row's values must be set after
// the machine is built, whose constructor resets the core.
TEST_P(Instruction, Executes) {
  const Case& c = GetParam();
  // Building the machine anew keeps rows independent: memory is zeroed, registers are cleared and
  // sense switch 5 is on, which the SZS 5 row relies on.
  Pdp1TestMachine tm;
  // An assertion rather than an expectation: without working memory handlers the row must not go
  // on to run the CPU.
  ASSERT_TRUE(tm.ok());
  pdp1.pc = START;
  pdp1.ac = c.before.ac, pdp1.io = c.before.io, pdp1.ov = c.before.ov;
  tm[START] = c.word;
  // Written after the instruction word, so a pair for 0100 would replace the instruction under
  // test.
  for (auto [a, v] : c.memory_before) tm[a] = v;
  // A budget of one cycle executes exactly one instruction: the core finishes what it has started
  // and returns the cycles really used, which is why a run of 1 can answer 10 or 15.
  EXPECT_EQ(pdp1_run(1), c.cycles);
  // The octal value is added to the failure message because the table is in octal while the
  // comparison itself prints decimal.
  EXPECT_EQ(pdp1.ac, c.after.ac) << std::oct << pdp1.ac;
  EXPECT_EQ(pdp1.io, c.after.io) << std::oct << pdp1.io;
  EXPECT_EQ(pdp1.ov, c.after.ov);
  EXPECT_EQ(pdp1.pc, c.pc) << std::oct << pdp1.pc;
  for (auto [a, v] : c.memory_after) EXPECT_EQ(tm[a], v) << std::oct << a;
  // Catches a word the core rejects as undefined, since such a fault halts the CPU. The HLT row
  // passes as well, because this core carries on after a HLT.
  EXPECT_EQ(pdp1.halted, 0u);
}

// GoogleTest accepts only letters, digits and underscores in a parameter name and needs each to be
// unique. Other characters become underscores and the row index goes in front, so names that
// collapse to the same text still differ: row 0, "ADD -1 + 1 is +0", becomes 0_ADD__1___1_is__0.
std::string case_name(const ::testing::TestParamInfo<Case>& info) {
  std::string s = std::to_string(info.index) + "_";
  // The cast matters because isalnum is undefined for negative values other than EOF, which a
  // plain char can hold.
  for (const char* p = info.param.name; *p; ++p) s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return s;
}
// Tests appear as Table/Instruction.Executes/ plus the case name. Inserting a row shifts the index
// of those after it, so a filter is steadier when it matches the text part.
INSTANTIATE_TEST_SUITE_P(Table, Instruction, ::testing::ValuesIn(cases), case_name);

}  // namespace
