// The 6510 table: the NMOS table with 92 of the undefined opcodes given the
// undocumented operations of the NMOS family as this core defines them. Their
// cycle counts are the core's own (several below the chip's). Deliberately
// unlike the silicon: SAX and SHA (zp),Y set N and Z, SHA (zp),Y stores plain
// A & X, LXA loads the operand without any part of the old A, ARR takes C from
// bit 0. The 13 opcodes 02 12 22 32 42 52 62 72 92 B2 D2 F2 9E stay undefined
// (logged no-operations; none stops the CPU).
#include "cpu/m6502/m6502_run.h"

using namespace m6502_ops;

namespace {

// --- read-modify-write combinations ---
uint8_t slo(Cpu& c, uint8_t m) {
  set_flag(c, M6502_C, m & 0x80);
  m = uint8_t(m << 1);
  set_nz(c, c.a |= m);
  return m;
}
uint8_t rla(Cpu& c, uint8_t m) {
  uint8_t v = uint8_t(m << 1 | (c.p & M6502_C));
  set_flag(c, M6502_C, m & 0x80);
  set_nz(c, c.a &= v);
  return v;
}
uint8_t sre(Cpu& c, uint8_t m) {
  set_flag(c, M6502_C, m & 0x01);
  m >>= 1;
  set_nz(c, c.a ^= m);
  return m;
}
uint8_t rra(Cpu& c, uint8_t m) {
  uint8_t v = uint8_t(m >> 1 | (c.p & M6502_C) << 7);
  set_flag(c, M6502_C, m & 0x01);
  adc(c, v);
  return v;
}
uint8_t dcp(Cpu& c, uint8_t m) {
  cmp(c, --m);
  return m;
}
uint8_t isb(Cpu& c, uint8_t m) {
  sbc(c, ++m);
  return m;
}

// --- stores and loads ---
uint8_t sax(Cpu& c) {
  uint8_t v = c.a & c.x;
  set_nz(c, v);
  return v;
}
void lax(Cpu& c, uint8_t m) { set_nz(c, c.a = c.x = m); }
void las(Cpu& c, uint8_t m) {
  set_nz(c, c.a = c.x = m & c.s);
  c.s = c.a;
}

// SHA abs,Y / TAS / SHY: the stored byte is masked with the high byte of the
// operand word plus one, whatever the index adds.
template <uint8_t Cpu::*Index>
unsigned indexed_high(Cpu& c, unsigned& ea) {
  unsigned w = operand_word(c);
  r.ea = ea = (w + c.*Index) & 0xffff;
  return ((w >> 8) + 1) & 0xff;
}
void sha_aby(Cpu& c) {
  unsigned ea, h = indexed_high<&Cpu::y>(c, ea);
  wr(c, ea, c.a & c.x & h);
}
void tas(Cpu& c) {
  unsigned ea, h = indexed_high<&Cpu::y>(c, ea);
  c.s = c.a & c.x;
  wr(c, ea, int(c.s & h));
}
void shy(Cpu& c) {
  unsigned ea, h = indexed_high<&Cpu::x>(c, ea);
  wr(c, ea, c.y & h);
}

// --- immediates ---
void anc(Cpu& c, uint8_t m) {
  set_nz(c, c.a &= m);
  set_flag(c, M6502_C, c.a & 0x80);
}
void alr(Cpu& c, uint8_t m) {
  uint8_t t = c.a & m;
  set_flag(c, M6502_C, t & 0x01);
  set_nz(c, c.a = t >> 1);
}
void arr(Cpu& c, uint8_t m) {
  uint8_t t = c.a & m;
  uint8_t old_c = c.p & M6502_C;
  set_flag(c, M6502_C, t & 0x01);
  set_nz(c, c.a = uint8_t(t >> 1 | old_c << 7));
}
// ANE: the chip's result depends on analogue effects; this core puts X & #
// into A, which is what the chip gives when its "magic" constant is all ones.
void ane(Cpu& c, uint8_t m) { set_nz(c, c.a = c.x & m); }
void lxa(Cpu& c, uint8_t m) { set_nz(c, c.a = c.x = m); }
void sbx(Cpu& c, uint8_t m) {
  uint8_t t = c.a & c.x;
  set_flag(c, M6502_C, t >= m);
  set_nz(c, c.x = uint8_t(t - m));
}

// One read-modify-write operation in its seven addressing modes, at base + the
// column offsets 00 (zp,X), 04 zp, 0C abs, 10 (zp),Y, 14 zp,X, 18 abs,Y, 1C abs,X.
template <auto Op, int AbyCycles, int AbxCycles>
constexpr std::array<OpPatch, 7> rmw_row(uint8_t base, const char* name) {
  return {{
      {uint8_t(base + 0x00), {name, modify<7, Izx, Op>}},
      {uint8_t(base + 0x04), {name, modify<5, Zpg, Op>}},
      {uint8_t(base + 0x0C), {name, modify<6, Abs, Op>}},
      {uint8_t(base + 0x10), {name, modify<6, Izy, Op>}},
      {uint8_t(base + 0x14), {name, modify<6, Zpx, Op>}},
      {uint8_t(base + 0x18), {name, modify<AbyCycles, Aby, Op>}},
      {uint8_t(base + 0x1C), {name, modify<AbxCycles, Abx, Op>}},
  }};
}

// Legend as in m6502_table.h; skip<n> = n-byte no-operation without data access.
constexpr std::array<OpPatch, 50> other_patches = {{
    {0x83, {"SAX", write<6, Izx, sax>}},
    {0x87, {"SAX", write<3, Zpg, sax>}},
    {0x8F, {"SAX", write<4, Abs, sax>}},
    {0x97, {"SAX", write<4, Zpy, sax>}},
    {0xA3, {"LAX", read<6, Izx, lax>}},
    {0xA7, {"LAX", read<3, Zpg, lax>}},
    {0xAF, {"LAX", read<5, Abs, lax>}},
    {0xB3, {"LAX", read<5, Izy, lax>}},
    {0xB7, {"LAX", read<4, Zpy, lax>}},
    {0xBF, {"LAX", read<6, Aby, lax>}},
    {0x93, {"SHA", write<5, Izy, sax>}},
    {0x9F, {"SHA", imp<6, sha_aby>}},
    {0x9B, {"TAS", imp<5, tas>}},
    {0x9C, {"SHY", imp<5, shy>}},
    {0xBB, {"LAS", read<4, Aby, las>}},
    {0x0B, {"ANC", imm<2, anc>}},
    {0x2B, {"ANC", imm<2, anc>}},
    {0x4B, {"ALR", imm<2, alr>}},
    {0x6B, {"ARR", imm<2, arr>}},
    {0x8B, {"ANE", imm<2, ane>}},
    {0xAB, {"LXA", imm<2, lxa>}},
    {0xCB, {"SBX", imm<2, sbx>}},
    {0xEB, {"SBC", imm<2, sbc>}},
    {0x80, {"NOP", skip<2>}},
    {0x82, {"NOP", skip<2>}},
    {0x89, {"NOP", skip<2>}},
    {0xC2, {"NOP", skip<2>}},
    {0xE2, {"NOP", skip<2>}},
    {0x04, {"NOP", skip<2>}},
    {0x44, {"NOP", skip<2>}},
    {0x64, {"NOP", skip<2>}},
    {0x14, {"NOP", skip<2>}},
    {0x34, {"NOP", skip<2>}},
    {0x54, {"NOP", skip<2>}},
    {0x74, {"NOP", skip<2>}},
    {0xD4, {"NOP", skip<2>}},
    {0xF4, {"NOP", skip<2>}},
    {0x0C, {"NOP", skip<3>}},
    {0x1C, {"NOP", skip<3>}},
    {0x3C, {"NOP", skip<3>}},
    {0x5C, {"NOP", skip<3>}},
    {0x7C, {"NOP", skip<3>}},
    {0xDC, {"NOP", skip<3>}},
    {0xFC, {"NOP", skip<3>}},
    {0x1A, {"NOP", skip<1>}},
    {0x3A, {"NOP", skip<1>}},
    {0x5A, {"NOP", skip<1>}},
    {0x7A, {"NOP", skip<1>}},
    {0xDA, {"NOP", skip<1>}},
    {0xFA, {"NOP", skip<1>}},
}};

constexpr OpTable m6510_rows = [] {
  OpTable t = patched(m6502_rows, rmw_row<slo, 4, 4>(0x03, "SLO"));
  t = patched(t, rmw_row<rla, 4, 4>(0x23, "RLA"));
  t = patched(t, rmw_row<sre, 4, 4>(0x43, "SRE"));
  t = patched(t, rmw_row<rra, 4, 4>(0x63, "RRA"));
  t = patched(t, rmw_row<dcp, 6, 7>(0xC3, "DCP"));
  t = patched(t, rmw_row<isb, 6, 7>(0xE3, "ISB"));
  return patched(t, other_patches);
}();
static_assert(count_undefined(m6510_rows) == 13);

}  // namespace

constinit const M6502HandlerTable m6510_handlers = handlers_of(m6510_rows);
constinit const M6502MnemonicTable m6510_mnemonics = names_of(m6510_rows);
int m6502_ops::run_6510(int cycles) { return run_rows<m6510_rows>(cycles); }
