// 6809 opcode tables: mnemonic, addressing mode and cycle count of every
// opcode of the three pages, in opcode order. The run loop charges the count
// before it executes the instruction; indexed forms add their post-byte's
// extra cycles, PSH/PUL one per byte moved, RTI 9 for an entire frame and a
// taken long conditional branch 1.
//
// Legend: inh inherent, imm immediate, dir direct, idx indexed, ext extended,
// rel 8-bit relative, lrl 16-bit relative, pfx page prefix, ill undefined
// (logged). "ST? #" are the undefined store-immediates (not logged).
#pragma once
#include <array>
#include <cstdint>

namespace m6809_table {

// The mode alone doesn't give an instruction's length. LDA and LDX are both imm, yet take one and
// two operand bytes, and PSHS, TFR and CWAI are imm because a post-byte follows the opcode. inh
// comes first, so it has the value 0, and a zero-filled entry would read as a valid inherent
// instruction rather than as ill.
enum M6809Mode : uint8_t { inh, imm, dir, idx, ext, rel, lrl, pfx, ill };

// One decoded opcode. The struct stays an aggregate so that the tables can be written as brace
// lists and built at compile time.
struct M6809Op {
  const char* name;
  M6809Mode mode;
  // Base count only. LBNE holds 5 and costs 6 when taken; PSHS holds 5 and costs 8 when it pushes
  // A and X, three bytes.
  uint8_t cycles;
};

// Indexed directly by the opcode byte, so an entry's position is its opcode: inserting or dropping
// one shifts everything after it. Each line holds four opcodes and the trailing comment marks the
// first of sixteen. PG2 (0x10) and PG3 (0x11) cost 0 because the page 2 and 3 counts already
// contain the prefix; a nonzero count here would charge it twice.
inline constexpr M6809Op m6809_page1[256] = {
    {"NEG", dir, 6},   {"???", ill, 2},  {"???", ill, 2},  {"COM", dir, 6},   // 00
    {"LSR", dir, 6},   {"???", ill, 2},  {"ROR", dir, 6},  {"ASR", dir, 6},
    {"ASL", dir, 6},   {"ROL", dir, 6},  {"DEC", dir, 6},  {"???", ill, 2},
    {"INC", dir, 6},   {"TST", dir, 6},  {"JMP", dir, 3},  {"CLR", dir, 6},
    {"PG2", pfx, 0},   {"PG3", pfx, 0},  {"NOP", inh, 2},  {"SYNC", inh, 4},  // 10
    {"???", ill, 2},   {"???", ill, 2},  {"LBRA", lrl, 5}, {"LBSR", lrl, 9},
    {"???", ill, 2},   {"DAA", inh, 2},  {"ORCC", imm, 3}, {"???", ill, 2},
    {"ANDCC", imm, 3}, {"SEX", inh, 2},  {"EXG", imm, 8},  {"TFR", imm, 6},
    {"BRA", rel, 3},   {"BRN", rel, 3},  {"BHI", rel, 3},  {"BLS", rel, 3},   // 20
    {"BCC", rel, 3},   {"BCS", rel, 3},  {"BNE", rel, 3},  {"BEQ", rel, 3},
    {"BVC", rel, 3},   {"BVS", rel, 3},  {"BPL", rel, 3},  {"BMI", rel, 3},
    {"BGE", rel, 3},   {"BLT", rel, 3},  {"BGT", rel, 3},  {"BLE", rel, 3},
    {"LEAX", idx, 4},  {"LEAY", idx, 4}, {"LEAS", idx, 4}, {"LEAU", idx, 4},  // 30
    {"PSHS", imm, 5},  {"PULS", imm, 5}, {"PSHU", imm, 5}, {"PULU", imm, 5},
    {"???", ill, 2},   {"RTS", inh, 5},  {"ABX", inh, 3},  {"RTI", inh, 6},
    {"CWAI", imm, 20}, {"MUL", inh, 11}, {"???", ill, 2},  {"SWI", inh, 19},
    {"NEGA", inh, 2},  {"???", ill, 2},  {"???", ill, 2},  {"COMA", inh, 2},  // 40
    {"LSRA", inh, 2},  {"???", ill, 2},  {"RORA", inh, 2}, {"ASRA", inh, 2},
    {"ASLA", inh, 2},  {"ROLA", inh, 2}, {"DECA", inh, 2}, {"???", ill, 2},
    {"INCA", inh, 2},  {"TSTA", inh, 2}, {"???", ill, 2},  {"CLRA", inh, 2},
    {"NEGB", inh, 2},  {"???", ill, 2},  {"???", ill, 2},  {"COMB", inh, 2},  // 50
    {"LSRB", inh, 2},  {"???", ill, 2},  {"RORB", inh, 2}, {"ASRB", inh, 2},
    {"ASLB", inh, 2},  {"ROLB", inh, 2}, {"DECB", inh, 2}, {"???", ill, 2},
    {"INCB", inh, 2},  {"TSTB", inh, 2}, {"???", ill, 2},  {"CLRB", inh, 2},
    {"NEG", idx, 6},   {"???", ill, 2},  {"???", ill, 2},  {"COM", idx, 6},   // 60
    {"LSR", idx, 6},   {"???", ill, 2},  {"ROR", idx, 6},  {"ASR", idx, 6},
    {"ASL", idx, 6},   {"ROL", idx, 6},  {"DEC", idx, 6},  {"???", ill, 2},
    {"INC", idx, 6},   {"TST", idx, 6},  {"JMP", idx, 3},  {"CLR", idx, 6},
    {"NEG", ext, 7},   {"???", ill, 2},  {"???", ill, 2},  {"COM", ext, 7},   // 70
    {"LSR", ext, 7},   {"???", ill, 2},  {"ROR", ext, 7},  {"ASR", ext, 7},
    {"ASL", ext, 7},   {"ROL", ext, 7},  {"DEC", ext, 7},  {"???", ill, 2},
    {"INC", ext, 7},   {"TST", ext, 7},  {"JMP", ext, 4},  {"CLR", ext, 7},
    {"SUBA", imm, 2},  {"CMPA", imm, 2}, {"SBCA", imm, 2}, {"SUBD", imm, 4},  // 80
    {"ANDA", imm, 2},  {"BITA", imm, 2}, {"LDA", imm, 2},  {"STA #", imm, 2},
    {"EORA", imm, 2},  {"ADCA", imm, 2}, {"ORA", imm, 2},  {"ADDA", imm, 2},
    {"CMPX", imm, 4},  {"BSR", rel, 7},  {"LDX", imm, 3},  {"STX #", imm, 2},
    {"SUBA", dir, 4},  {"CMPA", dir, 4}, {"SBCA", dir, 4}, {"SUBD", dir, 6},  // 90
    {"ANDA", dir, 4},  {"BITA", dir, 4}, {"LDA", dir, 4},  {"STA", dir, 4},
    {"EORA", dir, 4},  {"ADCA", dir, 4}, {"ORA", dir, 4},  {"ADDA", dir, 4},
    {"CMPX", dir, 6},  {"JSR", dir, 7},  {"LDX", dir, 5},  {"STX", dir, 5},
    {"SUBA", idx, 4},  {"CMPA", idx, 4}, {"SBCA", idx, 4}, {"SUBD", idx, 6},  // A0
    {"ANDA", idx, 4},  {"BITA", idx, 4}, {"LDA", idx, 4},  {"STA", idx, 4},
    {"EORA", idx, 4},  {"ADCA", idx, 4}, {"ORA", idx, 4},  {"ADDA", idx, 4},
    {"CMPX", idx, 6},  {"JSR", idx, 7},  {"LDX", idx, 5},  {"STX", idx, 5},
    {"SUBA", ext, 5},  {"CMPA", ext, 5}, {"SBCA", ext, 5}, {"SUBD", ext, 7},  // B0
    {"ANDA", ext, 5},  {"BITA", ext, 5}, {"LDA", ext, 5},  {"STA", ext, 5},
    {"EORA", ext, 5},  {"ADCA", ext, 5}, {"ORA", ext, 5},  {"ADDA", ext, 5},
    {"CMPX", ext, 7},  {"JSR", ext, 8},  {"LDX", ext, 6},  {"STX", ext, 6},
    {"SUBB", imm, 2},  {"CMPB", imm, 2}, {"SBCB", imm, 2}, {"ADDD", imm, 4},  // C0
    {"ANDB", imm, 2},  {"BITB", imm, 2}, {"LDB", imm, 2},  {"STB #", imm, 2},
    {"EORB", imm, 2},  {"ADCB", imm, 2}, {"ORB", imm, 2},  {"ADDB", imm, 2},
    {"LDD", imm, 3},   {"STD #", imm, 2}, {"LDU", imm, 3}, {"STU #", imm, 3},
    {"SUBB", dir, 4},  {"CMPB", dir, 4}, {"SBCB", dir, 4}, {"ADDD", dir, 6},  // D0
    {"ANDB", dir, 4},  {"BITB", dir, 4}, {"LDB", dir, 4},  {"STB", dir, 4},
    {"EORB", dir, 4},  {"ADCB", dir, 4}, {"ORB", dir, 4},  {"ADDB", dir, 4},
    {"LDD", dir, 5},   {"STD", dir, 5},  {"LDU", dir, 5},  {"STU", dir, 5},
    {"SUBB", idx, 4},  {"CMPB", idx, 4}, {"SBCB", idx, 4}, {"ADDD", idx, 6},  // E0
    {"ANDB", idx, 4},  {"BITB", idx, 4}, {"LDB", idx, 4},  {"STB", idx, 4},
    {"EORB", idx, 4},  {"ADCB", idx, 4}, {"ORB", idx, 4},  {"ADDB", idx, 4},
    {"LDD", idx, 5},   {"STD", idx, 5},  {"LDU", idx, 5},  {"STU", idx, 5},
    {"SUBB", ext, 5},  {"CMPB", ext, 5}, {"SBCB", ext, 5}, {"ADDD", ext, 7},  // F0
    {"ANDB", ext, 5},  {"BITB", ext, 5}, {"LDB", ext, 5},  {"STB", ext, 5},
    {"EORB", ext, 5},  {"ADCB", ext, 5}, {"ORB", ext, 5},  {"ADDB", ext, 5},
    {"LDD", ext, 6},   {"STD", ext, 6},  {"LDU", ext, 6},  {"STU", ext, 6},
};

// Pages 2 and 3 define few opcodes: their rows are listed here and spread over
// 256-entry tables; every other second byte is undefined (logged, 2 cycles).
// Counts include the prefix.
struct M6809PageRow {
  // The byte after the prefix, not the prefix itself. Being eight bits wide, it can't index past
  // the 256 entries.
  uint8_t opcode;
  M6809Op op;
};

// Row order is free, since each row carries its own opcode. LBRA and LBSR are absent because they
// sit on page 1, at 0x16 and 0x17. The prefix shows in the counts: CMPY immediate is 5 where page
// 1's CMPX immediate is 4.
inline constexpr M6809PageRow m6809_page2_rows[] = {
    {0x21, {"LBRN", lrl, 5}}, {0x22, {"LBHI", lrl, 5}}, {0x23, {"LBLS", lrl, 5}}, {0x24, {"LBCC", lrl, 5}},
    {0x25, {"LBCS", lrl, 5}}, {0x26, {"LBNE", lrl, 5}}, {0x27, {"LBEQ", lrl, 5}}, {0x28, {"LBVC", lrl, 5}},
    {0x29, {"LBVS", lrl, 5}}, {0x2A, {"LBPL", lrl, 5}}, {0x2B, {"LBMI", lrl, 5}}, {0x2C, {"LBGE", lrl, 5}},
    {0x2D, {"LBLT", lrl, 5}}, {0x2E, {"LBGT", lrl, 5}}, {0x2F, {"LBLE", lrl, 5}}, {0x3F, {"SWI2", inh, 20}},
    {0x83, {"CMPD", imm, 5}}, {0x8C, {"CMPY", imm, 5}}, {0x8E, {"LDY", imm, 4}},  {0x8F, {"STY #", imm, 4}},
    {0x93, {"CMPD", dir, 7}}, {0x9C, {"CMPY", dir, 7}}, {0x9E, {"LDY", dir, 6}},  {0x9F, {"STY", dir, 6}},
    {0xA3, {"CMPD", idx, 7}}, {0xAC, {"CMPY", idx, 7}}, {0xAE, {"LDY", idx, 6}},  {0xAF, {"STY", idx, 6}},
    {0xB3, {"CMPD", ext, 8}}, {0xBC, {"CMPY", ext, 8}}, {0xBE, {"LDY", ext, 7}},  {0xBF, {"STY", ext, 7}},
    {0xCE, {"LDS", imm, 4}},  {0xCF, {"STS #", imm, 4}},
    {0xDE, {"LDS", dir, 6}},  {0xDF, {"STS", dir, 6}},
    {0xEE, {"LDS", idx, 6}},  {0xEF, {"STS", idx, 6}},
    {0xFE, {"LDS", ext, 7}},  {0xFF, {"STS", ext, 7}},
};

// The same second byte means something else on each page: 0x83 is SUBD on page 1, CMPD on page 2
// and CMPU here.
inline constexpr M6809PageRow m6809_page3_rows[] = {
    {0x3F, {"SWI3", inh, 20}},
    {0x83, {"CMPU", imm, 5}}, {0x8C, {"CMPS", imm, 5}},
    {0x93, {"CMPU", dir, 7}}, {0x9C, {"CMPS", dir, 7}},
    {0xA3, {"CMPU", idx, 7}}, {0xAC, {"CMPS", idx, 7}},
    {0xB3, {"CMPU", ext, 8}}, {0xBC, {"CMPS", ext, 8}},
};

// Spreads a row list over a full page. N is deduced from the array, so rows can be added without
// keeping a count. If two rows name the same opcode, the later one wins.
template <size_t N>
constexpr std::array<M6809Op, 256> m6809_page(const M6809PageRow (&rows)[N]) {
  std::array<M6809Op, 256> t{};
  // Fill first, then overwrite. Without this pass the gaps would keep their zero values: a null
  // name, mode inh and 0 cycles.
  for (auto& op : t) op = {"???", ill, 2};
  for (const auto& row : rows) t[row.opcode] = row.op;
  return t;
}

// Both pages are computed by the compiler, so a lookup costs a plain array index and needs no
// initialisation at startup.
inline constexpr auto m6809_page2 = m6809_page(m6809_page2_rows);
inline constexpr auto m6809_page3 = m6809_page(m6809_page3_rows);

// Compile-time checks against the opcode map's regular structure.
static_assert([] {
  // Counts ill entries only. The store-immediates are imm and stay out of the total, and the two
  // prefixes are pfx.
  int undefined = 0;
  for (const auto& op : m6809_page1) undefined += op.mode == ill;
  return undefined == 28;
}());
// Spot checks that notice a shift. With an entry lost before 0x3F, that slot would hold NEGA's 2
// cycles instead of SWI's 19; with one lost between 0x40 and 0xBD, the latter would hold LDX's 6
// instead of JSR's 8. The page 2 check proves that a row reaches the last index.
static_assert(m6809_page1[0x3F].cycles == 19 && m6809_page1[0xBD].cycles == 8 && m6809_page2[0xFF].cycles == 7);

// N, Z and V after INC and DEC, indexed by the result.
inline constexpr auto m6809_inc_flags = [] {
  std::array<uint8_t, 256> t{};
  // v is an int because a uint8_t would wrap from 255 to 0 and the loop would never end.
  for (int v = 0; v < 256; ++v)
    t[size_t(v)] = uint8_t((v & 0x80 ? 0x08 : 0) | (v == 0 ? 0x04 : 0) | (v == 0x80 ? 0x02 : 0));
  return t;
}();
// Differs from the INC table only in V, which marks 0x80 - 1 = 0x7F and gives 0x02. 0x00 - 1 =
// 0xFF gives 0x08, negative without overflow.
inline constexpr auto m6809_dec_flags = [] {
  std::array<uint8_t, 256> t{};
  for (int v = 0; v < 256; ++v)
    t[size_t(v)] = uint8_t((v & 0x80 ? 0x08 : 0) | (v == 0 ? 0x04 : 0) | (v == 0x7F ? 0x02 : 0));
  return t;
}();

}  // namespace m6809_table
