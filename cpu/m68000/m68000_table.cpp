// The 65,536-entry dispatch table, built from the families' claim rows: each
// row is an opcode pattern plus the addressing modes it accepts, with one
// handler per mode. Every word no family claims is an illegal instruction.
#include "cpu/m68000/m68000_ops.h"

std::array<M68000Handler, 0x10000> m68000_dispatch_table;
std::array<uint8_t, 0x10000> m68000_word_family;

// Family 0 is the illegal-instruction handler; the others in claim order.
const char* const m68000_family_names[] = {
    "illegal",
    "MOVE, MOVEA",
    "immediate, bit, MOVEP",
    "LEA, PEA, SR moves",
    "ADDQ, SUBQ, Scc, DBcc, Bcc, BSR, MOVEQ",
    "add, subtract, compare",
    "logical, EXG",
    "multiply, divide, BCD",
    "single-operand, CHK",
    "MOVEM",
    "program control, system, line A/F",
    "shifts, rotates",
};

namespace {

using ClaimFn = void (*)(m68k::Claims&);
// The families of the table; a new family adds its claim function here.
constexpr ClaimFn families[] = {
    m68k::m68000_claim_move,  m68k::m68000_claim_line0, m68k::m68000_claim_line4,
    m68k::m68000_claim_quick_branch, m68k::m68000_claim_arith, m68k::m68000_claim_logic,
    m68k::m68000_claim_muldiv, m68k::m68000_claim_single, m68k::m68000_claim_movem,
    m68k::m68000_claim_control, m68k::m68000_claim_shift,
};
static_assert(std::size(families) + 1 == std::size(m68000_family_names));

int conflicts = 0;

}  // namespace

int m68000_family_count() { return int(std::size(m68000_family_names)); }
int m68000_claim_conflicts() { return conflicts; }

namespace m68k {

void Claims::word(unsigned w, M68000Handler h) {
  w &= 0xffff;
  if (m68000_word_family[w] != 0) ++conflicts;
  m68000_dispatch_table[w] = h;
  m68000_word_family[w] = uint8_t(family_);
}

void Claims::row(const OpRow& r) {
  // A row that fixes the opcode line only looks at that line's words.
  const unsigned first = (r.mask & 0xf000) == 0xf000 ? r.match & 0xf000u : 0;
  const unsigned last = (r.mask & 0xf000) == 0xf000 ? first + 0x1000 : 0x10000;
  for (unsigned w = first; w < last; ++w) {
    if ((w & r.mask) != r.match) continue;
    if (r.ea_set == 0) {
      word(w, r.handlers[0]);
      continue;
    }
    const int kind = ea_kind(w & 0x3f, r.size);
    if (kind < EA_KINDS && ((r.ea_set >> kind) & 1)) word(w, r.handlers[kind]);
  }
}

}  // namespace m68k

void m68000_build_dispatch_table() {
  m68000_dispatch_table.fill(m68000_illegal_opcode);
  m68000_word_family.fill(0);
  conflicts = 0;
  for (size_t i = 0; i < std::size(families); ++i) {
    m68k::Claims c(int(i + 1));
    families[i](c);
  }
}
