// The TMS9900's instructions one at a time, as a table: the program words at
// 0x0100 with the workspace at 0x8300, the registers before and after, the
// status bits that the instruction defines, the PC after it and the cycles
// charged (base plus the operand modes' extras).
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "cpu/tms9900/test_machine.h"

namespace {

// The table holds literal addresses that follow from START, such as 0x010C for a taken JEQ and
// 0x0104 for the return address of BL, so moving START means editing those rows too.
constexpr unsigned WP = 0x8300, START = 0x0100;
// One- and two-letter names keep the rows narrow; a row ORs them together for its mask, its
// expected status and its starting status.
constexpr unsigned L = TMS9900_ST_LGT, A = TMS9900_ST_AGT, EQ = TMS9900_ST_EQ, C = TMS9900_ST_C,
                   OV = TMS9900_ST_OV, OP = TMS9900_ST_OP, X = TMS9900_ST_X;
// In a subtraction C set means that no borrow occurred: 0x1234 - 0x1234 expects EQ | C, while 1 -
// 2 expects C clear. OP is not in this set, so the byte rows that use it, SB and AB, leave parity
// unchecked.
constexpr unsigned ARITH = L | A | EQ | C | OV;  // the bits an arithmetic instruction defines
// The bits set by comparing a result with zero, or two operands with each other. L is the unsigned
// and A the signed comparison, so moving 0x8000 expects L alone and loading 0x1234 expects both.
// Rows with this mask say nothing about C or OV.
constexpr unsigned LAE = L | A | EQ;

using Regs = std::vector<std::pair<int, unsigned>>;
using Words = std::vector<std::pair<unsigned, unsigned>>;

// Rows are filled by position and may stop after cycles, the later members having defaults. A new
// member therefore belongs at the end, with a default of its own, or the existing rows would
// shift.
struct Case {
  const char* name;
  // Usually one instruction with its operand words. The 0x0320 row holds two, because the first
  // costs no cycles and the same run goes on into the LI behind it.
  std::vector<unsigned> program;
  // Pairs of register number and value, written before the run.
  Regs before;
  // Only the registers listed are compared, so an empty list checks none. To show that a register
  // is left alone a row must repeat its old value, as the DIV overflow row does for R0 and R1.
  Regs after;
  // st may hold only bits that are also in st_mask, or the comparison can never succeed. A mask of
  // 0 with st 0 skips the status check. The CLR row uses LAE with 0 to show that a zero result
  // does not set EQ there.
  unsigned st_mask, st;  // (ST & st_mask) == st afterwards
  // The exact charge. Operand modes add to the base: MOV costs 14, and two @ operands at 8 each
  // make 30. Shifts cost 12 plus 2 per position, and 8 more when the count comes from R0, so 16
  // positions taken from R0 cost 12 + 32 + 8 = 52.
  int cycles;
  // Because 0 is the default marker, a row cannot expect the PC to end at address 0. Taken jumps
  // need the target spelled out: JMP -1 at 0x0100 gives 0x0102 - 2 = 0x0100.
  unsigned pc = 0;       // 0: the word after the program
  // Pairs of address and whole word, so a byte store is checked through the word around it: 0xAB
  // written to 0x2001 turns the word at 0x2000 from 0x1234 into 0x12AB.
  Words memory_before = {}, memory_after = {};
  // Mainly for the conditional jumps, whose outcome depends on it: JH starts with L | EQ and must
  // not jump, because EQ is set.
  unsigned st_before = 0;
};

// clang-format off
const Case cases[] = {
    // ---- two-operand group ----
    {"A R1,R2 overflows",       {0xA081},            {{1, 0x7FFF}, {2, 0x0001}}, {{2, 0x8000}}, ARITH, L | OV,     14},
    {"A carries to zero",       {0xA081},            {{1, 0xFFFF}, {2, 0x0001}}, {{2, 0x0000}}, ARITH, EQ | C,     14},
    {"S R1,R2 borrows",         {0x6081},            {{1, 0x0002}, {2, 0x0001}}, {{2, 0xFFFF}}, ARITH, L,          14},
    {"S equal: no borrow",      {0x6081},            {{1, 0x1234}, {2, 0x1234}}, {{2, 0x0000}}, ARITH, EQ | C,     14},
    {"S signed overflow",       {0x6081},            {{1, 0x0001}, {2, 0x8000}}, {{2, 0x7FFF}}, ARITH, L | A | C | OV, 14},
    {"C -1 with 1",             {0x8081},            {{1, 0xFFFF}, {2, 0x0001}}, {{2, 0x0001}}, LAE,   L,          14},
    {"C 1 with -1",             {0x8081},            {{1, 0x0001}, {2, 0xFFFF}}, {},            LAE,   A,          14},
    {"C equal",                 {0x8081},            {{1, 0x4444}, {2, 0x4444}}, {},            LAE,   EQ,         14},
    {"MOV R1,R2",               {0xC081},            {{1, 0x8000}},              {{2, 0x8000}}, LAE,   L,          14},
    {"MOV zero",                {0xC081},            {{1, 0x0000}, {2, 0x5555}}, {{2, 0x0000}}, LAE,   EQ,         14},
    {"MOVB R1,R2 even parity",  {0xD081},            {{1, 0x8100}, {2, 0x1234}}, {{2, 0x8134}}, LAE | OP, L,       14},
    {"MOVB R1,R2 odd parity",   {0xD081},            {{1, 0x0100}, {2, 0x1234}}, {{2, 0x0134}}, LAE | OP, L | A | OP, 14},
    {"SOC R1,R2",               {0xE081},            {{1, 0x0F00}, {2, 0x00F0}}, {{2, 0x0FF0}}, LAE,   L | A,      14},
    {"SZC R1,R2",               {0x4081},            {{1, 0x0FF0}, {2, 0x0FFF}}, {{2, 0x000F}}, LAE,   L | A,      14},
    {"SZCB R1,R2",              {0x5081},            {{1, 0x0F00}, {2, 0x0F77}}, {{2, 0x0077}}, LAE,   EQ,         14},
    {"SB byte borrow",          {0x7081},            {{1, 0x0200}, {2, 0x0155}}, {{2, 0xFF55}}, ARITH, L,          14},
    {"CB bytes signed",         {0x9081},            {{1, 0x7F00}, {2, 0x8000}}, {},            LAE,   A,          14},
    {"AB byte carry",           {0xB081},            {{1, 0x8000}, {2, 0x80AA}}, {{2, 0x00AA}}, ARITH, EQ | C | OV, 14},
    {"AB *R1+,R2: +1, 6 extra", {0xB0B1},            {{1, 0x2001}, {2, 0x0100}}, {{1, 0x2002}, {2, 0x0400}}, LAE, L | A, 20,
     0, {{0x2000, 0x1203}}},
    {"MOV *R1,R2: 4 extra",     {0xC091},            {{1, 0x2000}},              {{2, 0xBEEF}}, 0, 0,              18,
     0, {{0x2000, 0xBEEF}}},
    {"MOV *R1+,R2: +2, 8 extra",{0xC0B1},            {{1, 0x2000}},              {{1, 0x2002}, {2, 0xBEEF}}, 0, 0, 22,
     0, {{0x2000, 0xBEEF}}},
    {"MOV @>2000(R3),@>2002",   {0xC823, 0x1000, 0x2002}, {{3, 0x1000}},         {},            0, 0,              30,
     0, {{0x2000, 0x1357}}, {{0x2002, 0x1357}}},
    {"MOVB to an odd address",  {0xD801, 0x2001},    {{1, 0xAB00}},              {},            0, 0,              22,
     0, {{0x2000, 0x1234}}, {{0x2000, 0x12AB}}},
    // ---- format III and IX ----
    {"COC all ones present",    {0x2081},            {{1, 0x0101}, {2, 0x0F0F}}, {},            EQ,    EQ,         14},
    {"COC one missing",         {0x2081},            {{1, 0x0110}, {2, 0x0F0F}}, {},            EQ,    0,          14},
    {"CZC all zero",            {0x2481},            {{1, 0x00F0}, {2, 0x0F0F}}, {},            EQ,    EQ,         14},
    {"XOR R1,R2",               {0x2881},            {{1, 0xFF00}, {2, 0x0FF0}}, {{2, 0xF0F0}}, LAE,   L,          14},
    {"MPY R1,R2",               {0x3881},            {{1, 0x1000}, {2, 0x0100}}, {{2, 0x0010}, {3, 0x0000}}, 0, 0, 52},
    {"MPY unsigned",            {0x3881},            {{1, 0xFFFF}, {2, 0xFFFF}}, {{2, 0xFFFE}, {3, 0x0001}}, 0, 0, 52},
    {"DIV R1,R2",               {0x3C81},            {{1, 5}, {2, 0}, {3, 17}},  {{2, 3}, {3, 2}}, OV, 0,          92},
    {"DIV R2,R0 overflow",      {0x3C02},            {{0, 5}, {1, 0}, {2, 5}},   {{0, 5}, {1, 0}}, OV, OV,         16},
    // ---- single-operand group ----
    {"NEG R1",                  {0x0501},            {{1, 0x0001}},              {{1, 0xFFFF}}, ARITH, L,          12},
    {"NEG 0x8000 overflows",    {0x0501},            {{1, 0x8000}},              {{1, 0x8000}}, ARITH, L | OV,     12},
    {"ABS negative: 14",        {0x0741},            {{1, 0xFFFE}},              {{1, 0x0002}}, LAE | OV, L,       14},
    {"ABS positive: 12",        {0x0741},            {{1, 0x0002}},              {{1, 0x0002}}, LAE | OV, L | A,   12},
    {"INC R1 overflows",        {0x0581},            {{1, 0x7FFF}},              {{1, 0x8000}}, ARITH, L | OV,     10},
    {"INCT R1",                 {0x05C1},            {{1, 0xFFFE}},              {{1, 0x0000}}, ARITH, EQ | C,     10},
    {"DEC R1 to zero",          {0x0601},            {{1, 0x0001}},              {{1, 0x0000}}, ARITH, EQ | C,     10},
    {"DEC 0",                   {0x0601},            {{1, 0x0000}},              {{1, 0xFFFF}}, ARITH, L,          10},
    {"DECT R1",                 {0x0641},            {{1, 0x0005}},              {{1, 0x0003}}, ARITH, L | A | C,  10},
    {"CLR R1: no status",       {0x04C1},            {{1, 0x1234}},              {{1, 0x0000}}, LAE,   0,          10},
    {"SETO R1",                 {0x0701},            {},                         {{1, 0xFFFF}}, LAE,   0,          10},
    {"INV R1",                  {0x0541},            {{1, 0x00FF}},              {{1, 0xFF00}}, LAE,   L,          10},
    {"SWPB R1",                 {0x06C1},            {{1, 0x1234}},              {{1, 0x3412}}, 0,     0,          10},
    {"B *R1",                   {0x0451},            {{1, 0x0400}},              {},            0,     0,          12, 0x0400},
    {"BL @>0200",               {0x06A0, 0x0200},    {},                         {{11, 0x0104}}, 0,    0,          20, 0x0200},
    {"code 14 decodes *R1+",    {0x07B1},            {{1, 0x2000}},              {{1, 0x2002}}, 0,     0,          14},
    // ---- shifts ----
    {"SRA R1,4",                {0x0841},            {{1, 0x8010}},              {{1, 0xF801}}, ARITH, L,          20},
    {"SRL R1,1",                {0x0911},            {{1, 0x0003}},              {{1, 0x0001}}, LAE | C, L | A | C, 14},
    {"SRC R1,4",                {0x0B41},            {{1, 0x1234}},              {{1, 0x4123}}, LAE | C, L | A,    20},
    {"SLA R1,1 sign change",    {0x0A11},            {{1, 0x4000}},              {{1, 0x8000}}, ARITH, L | OV,     14},
    {"SLA R1,0 counts 16 of R0",{0x0A01},            {{0, 0x0010}, {1, 0x0001}}, {{1, 0x0000}}, ARITH, EQ | C | OV, 12 + 32 + 8},
    {"SRL R1,0 with R0 = 3",    {0x0901},            {{0, 0x0003}, {1, 0x00F0}}, {{1, 0x001E}}, LAE | C, L | A,    12 + 6 + 8},
    // ---- jumps and CRU bits ----
    {"JMP -1 loops",            {0x10FF},            {},                         {},            0,     0,          10, 0x0100},
    {"JEQ taken",               {0x1305},            {},                         {},            0,     0,          10, 0x010C, {}, {}, EQ},
    {"JEQ not taken",           {0x1305},            {},                         {},            0,     0,           8},
    {"JH needs L> and not EQ",  {0x1B05},            {},                         {},            0,     0,           8, 0, {}, {}, L | EQ},
    {"JL taken",                {0x1A02},            {},                         {},            0,     0,          10, 0x0106},
    {"JLT taken",               {0x1102},            {},                         {},            0,     0,          10, 0x0106, {}, {}, L},
    {"JGT not taken",           {0x1502},            {},                         {},            0,     0,           8, 0, {}, {}, L},
    {"JNC taken",               {0x1702},            {},                         {},            0,     0,          10, 0x0106},
    {"JOC taken",               {0x1802},            {},                         {},            0,     0,          10, 0x0106, {}, {}, C},
    {"JNO not taken",           {0x1902},            {},                         {},            0,     0,           8, 0, {}, {}, OV},
    {"JHE taken on EQ",         {0x1402},            {},                         {},            0,     0,          10, 0x0106, {}, {}, EQ},
    {"JLE taken on not L>",     {0x1202},            {},                         {},            0,     0,          10, 0x0106},
    {"JNE backwards",           {0x16FE},            {},                         {},            0,     0,          10, 0x00FE},
    // ---- immediate and control ----
    {"LI R1,>1234",             {0x0201, 0x1234},    {},                         {{1, 0x1234}}, LAE,   L | A,      12},
    {"AI R1,1 carries",         {0x0221, 0x0001},    {{1, 0xFFFF}},              {{1, 0x0000}}, ARITH, EQ | C,     14},
    {"ANDI R1",                 {0x0241, 0x00F0},    {{1, 0x0FFF}},              {{1, 0x00F0}}, LAE,   L | A,      14},
    {"ORI R1",                  {0x0261, 0x8000},    {{1, 0x0001}},              {{1, 0x8001}}, LAE,   L,          14},
    {"CI R1 equal",             {0x0281, 0x0005},    {{1, 0x0005}},              {},            LAE,   EQ,         14},
    {"CI R1 below",             {0x0281, 0x0005},    {{1, 0x0004}},              {},            LAE,   0,          14},
    {"STWP R3",                 {0x02A3},            {},                         {{3, WP}},     0,     0,           8},
    {"LIMI 3",                  {0x0300, 0x0003},    {},                         {},            0x000F, 3,         16},
    {"0x0320 costs nothing",    {0x0320, 0x0201, 0x0007}, {},                    {{1, 0x0007}}, 0,     0,          12},
    {"illegal 0x0000",          {0x0000},            {},                         {},            0,     0,           6},
    {"illegal 0x0C00",          {0x0C00},            {},                         {},            0,     0,           6},
};
// clang-format on

class Instruction : public ::testing::TestWithParam<Case> {};

// Runs one row on a machine of its own: program and state are put in place, a single slice is run,
// and its cycles, registers, memory, status and PC are compared. The comparisons are independent,
// so one run reports every mismatch of the row.
TEST_P(Instruction, Executes) {
  const Case& c = GetParam();
  Tms9900TestMachine tm;
  // ASSERT ends the test here, since no result from a machine that is not ok would mean anything.
  ASSERT_TRUE(tm.ok());
  tm.load(START, {});
  unsigned a = START;
  // Successive words lie two bytes apart: LI R1,>1234 puts 0x0201 at 0x0100 and 0x1234 at 0x0102.
  for (unsigned w : c.program) tm.set_word(a, w), a += 2;
  // Must come before the registers are written, because they are words in the memory that WP
  // points at.
  tms9900.wp = WP;
  tms9900.pc = START;
  tms9900.st = uint16_t(c.st_before);
  // OP is worked out from this global when the status is read, so a byte left by an earlier row
  // would leak into this one. Zero has an even number of ones and gives OP clear.
  tms9900_parity_byte = 0;
  for (auto [n, v] : c.before) tm.set_reg(n, v);
  // Written last, so an entry that overlapped the program or the workspace would replace what was
  // put there before.
  for (auto [addr, v] : c.memory_before) tm.set_word(addr, v);
  // A slice of one cycle still completes the instruction it starts, and the return value is the
  // full cost, 14 for A R1,R2. An instruction that charges nothing leaves the slice open, so the
  // next one runs as well.
  const int used = tms9900_run(1);
  EXPECT_EQ(used, c.cycles);
  // The registers are read through the current WP. No row changes it; one that did would be
  // compared against the new workspace.
  for (auto [n, v] : c.after) EXPECT_EQ(tm.reg(n), v) << "R" << n;
  for (auto [addr, v] : c.memory_after) EXPECT_EQ(tm.word(addr), v) << std::hex << addr;
  // Read through tms9900_status() rather than the st field, because the function brings OP up to
  // date. Moving the byte 0x01 expects OP set, and moving 0x81, with two ones, expects it clear.
  EXPECT_EQ(tms9900_status() & c.st_mask, c.st) << std::hex << tms9900_status();
  // A one-word row without a pc expects 0x0102, a two-word row 0x0104.
  EXPECT_EQ(tms9900.pc, c.pc ? c.pc : START + 2 * c.program.size());
}

// GoogleTest accepts only letters, digits and underscores in a parameter name and requires it to
// be unique. The leading index keeps names apart that become equal once punctuation is replaced:
// the first row becomes 0_A_R1_R2_overflows. Inserting a row renumbers those after it, which
// matters to saved test filters.
std::string case_name(const ::testing::TestParamInfo<Case>& info) {
  std::string s = std::to_string(info.index) + "_";
  // Without the cast a negative char would be undefined behaviour in isalnum.
  for (const char* p = info.param.name; *p; ++p) s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return s;
}
// Each row becomes a test of its own, so it can be run alone and a failure carries the row's name,
// for example Table/Instruction.Executes/0_A_R1_R2_overflows.
INSTANTIATE_TEST_SUITE_P(Table, Instruction, ::testing::ValuesIn(cases), case_name);

}  // namespace
