// The 65C02 table: the NMOS table with 59 undefined opcodes given the CMOS
// operations (zero page indirect, TSB/TRB, STZ, PHX/PHY/PLX/PLY, INC/DEC A,
// BRA, JMP (abs,X), the Rockwell/WDC bit instructions RMB/SMB/BBR/BBS). Every
// other entry is the 6502's own handler: decimal mode without the CMOS extra
// cycle, JMP (abs) with its page wrap, and the NMOS cycle counts. The other 46
// undefined opcodes stay one-byte, two-cycle logged no-operations.
#include "cpu/m6502/m6502_run.h"

using namespace m6502_ops;

namespace {

uint8_t tsb(Cpu& c, uint8_t m) {
  set_z(c, !(c.a & m));
  return m | c.a;
}
uint8_t trb(Cpu& c, uint8_t m) {
  set_z(c, !(c.a & m));
  return m & ~c.a;
}
uint8_t stz(Cpu&) { return 0; }
template <uint8_t Cpu::*Reg>
void push_reg(Cpu& c) {
  push(c, c.*Reg);
}
template <uint8_t Cpu::*Reg>
void pull_reg(Cpu& c) {
  set_nz(c, c.*Reg = uint8_t(pull(c)));
}
template <int Bit, bool Set>
uint8_t set_bit(Cpu&, uint8_t m) {
  return Set ? uint8_t(m | 1 << Bit) : uint8_t(m & ~(1 << Bit));
}

// JMP (abs,X): the pointer is read at abs + X, as the chip does, so that jump
// tables indexed by X work; one cycle more when the index crosses a page.
void jmp_iax(Cpu& c) {
  unsigned base = operand_word(c);
  unsigned p = (base + c.x) & 0xffff;
  if ((base & 0xff) + c.x > 0xff) take(c, 1);
  jump(c, rd16(c, p));
}

// BBRn / BBSn zp, rel: test bit n of a zero-page byte, then branch on it.
template <int Bit, bool Set>
void bbx(Cpu& c) {
  take(c, 5);
  unsigned z = set_zp(c, operand(c));
  r.ea = z;
  bool bit_set = rd_zp(c, z) & (1 << Bit);
  take(c, 2);
  if (bit_set == Set)
    branch_taken(c);
  else
    pc_step(c, 1);
}

template <int N>
constexpr OpPatch rmb{0x07 + 0x10 * N, {"RMB", modify<5, Zpg, set_bit<N, false>>}};
template <int N>
constexpr OpPatch smb{0x87 + 0x10 * N, {"SMB", modify<5, Zpg, set_bit<N, true>>}};
template <int N>
constexpr OpPatch bbr{0x0f + 0x10 * N, {"BBR", bbx<N, false>}};
template <int N>
constexpr OpPatch bbs{0x8f + 0x10 * N, {"BBS", bbx<N, true>}};

// Legend as in m6502_table.h; Izp = (zp).
constexpr std::array<OpPatch, 59> cmos_patches = {{
    {0x04, {"TSB", modify<3, Zpg, tsb>}},
    {0x0C, {"TSB", modify<2, Abs, tsb>}},
    {0x12, {"ORA", read<3, Izp, ora>}},
    {0x14, {"TRB", modify<3, Zpg, trb>}},
    {0x1A, {"INC", accumulator<2, inc>}},
    {0x1C, {"TRB", modify<4, Abs, trb>}},
    {0x32, {"AND", read<3, Izp, and_>}},
    {0x34, {"BIT", read<4, Zpx, bit>}},
    {0x3A, {"DEC", accumulator<2, dec>}},
    {0x3C, {"BIT", read<4, Abx, bit>}},
    {0x52, {"EOR", read<3, Izp, eor>}},
    {0x5A, {"PHY", imp<3, push_reg<&Cpu::y>>}},
    {0x64, {"STZ", write<2, Zpg, stz>}},
    {0x72, {"ADC", read<3, Izp, adc>}},
    {0x74, {"STZ", write<4, Zpx, stz>}},
    {0x7A, {"PLY", imp<4, pull_reg<&Cpu::y>>}},
    {0x7C, {"JMP", imp<2, jmp_iax>}},
    {0x80, {"BRA", imp<2, branch_taken>}},
    {0x89, {"BIT", imm<2, bit>}},
    {0x92, {"STA", write<4, Izp, sta>}},
    {0x9C, {"STZ", write<4, Abs, stz>}},
    {0x9E, {"STZ", write<5, Abx, stz>}},
    {0xB2, {"LDA", read<3, Izp, lda>}},
    {0xD2, {"CMP", read<3, Izp, cmp>}},
    {0xDA, {"PHX", imp<3, push_reg<&Cpu::x>>}},
    {0xF2, {"SBC", read<3, Izp, sbc>}},
    {0xFA, {"PLX", imp<4, pull_reg<&Cpu::x>>}},
    rmb<0>, rmb<1>, rmb<2>, rmb<3>, rmb<4>, rmb<5>, rmb<6>, rmb<7>,
    smb<0>, smb<1>, smb<2>, smb<3>, smb<4>, smb<5>, smb<6>, smb<7>,
    bbr<0>, bbr<1>, bbr<2>, bbr<3>, bbr<4>, bbr<5>, bbr<6>, bbr<7>,
    bbs<0>, bbs<1>, bbs<2>, bbs<3>, bbs<4>, bbs<5>, bbs<6>, bbs<7>,
}};

constexpr OpTable m65c02_rows = patched(m6502_rows, cmos_patches);
static_assert(count_undefined(m65c02_rows) == 46);

}  // namespace

constinit const M6502HandlerTable m65c02_handlers = handlers_of(m65c02_rows);
constinit const M6502MnemonicTable m65c02_mnemonics = names_of(m65c02_rows);
int m6502_ops::run_cmos(int cycles) { return run_rows<m65c02_rows>(cycles); }
