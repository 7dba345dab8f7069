// The TMS9900 disassembler. The opcode word is decoded by five tables, one per
// instruction format, tried from the widest opcode field to the narrowest;
// the first table that names an instruction wins, else the word prints as data.
#include "cpu/tms9900/tms9900_dasm.h"

#include <cstdint>
#include <cstdio>

#include "core/memory.h"

const char* const tms9900dasm_mnemonics[70] = {
    "a",    "ab",   "c",    "cb",   "s",    "sb",   "soc",  "socb", "szc",  "szcb",  // 0-9
    "mov",  "movb", "coc",  "czc",  "xor",  "mpy",  "div",  "xop",  "b",    "bl",    // 10-19
    "blwp", "clr",  "seto", "inv",  "neg",  "abs",  "swpb", "inc",  "inct", "dec",   // 20-29
    "dect", "x",    "ldcr", "stcr", "sbo",  "sbz",  "tb",   "jeq",  "jgt",  "jh",    // 30-39
    "jhe",  "jl",   "jle",  "jlt",  "jmp",  "jnc",  "jne",  "jno",  "joc",  "jop",   // 40-49
    "sla",  "sra",  "src",  "srl",  "ai",   "andi", "ci",   "li",   "ori",  "lwpi",  // 50-59
    "limi", "stst", "stwp", "rtwp", "idle", "rset", "ckof", "ckon", "lrex", "ill",   // 60-69
};

unsigned tms9900dasm_pc;

namespace {

enum : uint8_t {
  A, AB, C, CB, S, SB, SOC, SOCB, SZC, SZCB, MOV, MOVB, COC, CZC, XOR, MPY, DIV, XOP, B, BL,
  BLWP, CLR, SETO, INV, NEG, ABS, SWPB, INC, INCT, DEC, DECT, X, LDCR, STCR, SBO, SBZ, TB, JEQ, JGT, JH,
  JHE, JL, JLE, JLT, JMP, JNC, JNE, JNO, JOC, JOP, SLA, SRA, SRC, SRL, AI, ANDI, CI, LI, ORI, LWPI,
  LIMI, STST, STWP, RTWP, IDLE, RSET, CKOF, CKON, LREX, NONE,
};
static_assert(NONE == TMS9900DASM_NONE);

// Two general addresses, by op >> 12.
constexpr uint8_t format1[16] = {NONE, NONE, NONE, NONE, SZC, SZCB, S, SB, C, CB, A, AB, MOV, MOVB, SOC, SOCB};
// op < 0x4000, by (op >> 10) & 0xF.
constexpr uint8_t format2[16] = {NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE,
                                 COC,  CZC,  XOR,  XOP,  LDCR, STCR, MPY,  DIV};
// op < 0x2000, by (op >> 8) & 0x1F.
constexpr uint8_t format3[32] = {
    NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, SRA,  SRL,  SLA, SRC, NONE, NONE, NONE, NONE,
    JMP,  JLT,  JLE,  JEQ,  JHE,  JGT,  JNE,  JNC,  JOC,  JNO,  JL,  JH,  JOP,  SBO,  SBZ,  TB,
};
// op < 0x0800, by (op >> 6) & 0x1F.
constexpr uint8_t format4[32] = {
    NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE,
    BLWP, B,    X,    CLR,  NEG,  INV,  INC,  INCT, DEC,  DECT, BL,   SWPB, SETO, ABS,  NONE, NONE,
};
// op < 0x0400, by (op >> 5) & 0x1F.
constexpr uint8_t format5[32] = {
    NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE,
    LI,   AI,   ANDI, ORI,  CI,   STWP, STST, LWPI, LIMI, NONE, IDLE, RSET, RTWP, CKON, CKOF, LREX,
};

// A big-endian word: the high byte at the address, the low byte after it
// (the word bus keeps memory in host 16-bit order, so byte a is at a ^ 1).
unsigned word_at(const uint8_t* base, unsigned a) {
  return unsigned(base[(a & 0xffff) ^ 1]) << 8 | base[((a + 1) & 0xffff) ^ 1];
}
unsigned next_operand_word() {
  const unsigned w = word_at(mem_operand_base, tms9900dasm_pc);
  tms9900dasm_pc = (tms9900dasm_pc + 2) & 0xffff;
  return w;
}

// One general address of mode t and register s; mode 2 reads its word.
const char* general_address(unsigned t, unsigned s, char* out) {
  switch (t & 3) {
    case 0: std::snprintf(out, 16, "R%u", s); break;
    case 1: std::snprintf(out, 16, "*R%u", s); break;
    case 2: {
      const unsigned w = next_operand_word();
      if (s)
        std::snprintf(out, 16, "@>%04x(R%u)", w, s);
      else
        std::snprintf(out, 16, "@>%04x", w);
      break;
    }
    default: std::snprintf(out, 16, "*R%u+", s); break;
  }
  return out;
}

}  // namespace

unsigned tms9900dasm_disassemble(char* buffer, unsigned pc) {
  constexpr int N = TMS9900DASM_TEXT_SIZE;
  static char src[16], dst[16];
  pc &= 0xffff;
  if (!mem_opcode_base || !mem_operand_base) {
    std::snprintf(buffer, N, "data >????");
    return 2;
  }
  const unsigned op = word_at(mem_opcode_base, pc);
  tms9900dasm_pc = (pc + 2) & 0xffff;
  const auto name = [](unsigned n) { return tms9900dasm_mnemonics[n]; };
  unsigned n;
  if ((n = format1[op >> 12]) != NONE) {
    general_address(op >> 4, op & 15, src);
    general_address(op >> 10, (op >> 6) & 15, dst);
    std::snprintf(buffer, N, "%-4s %s,%s", name(n), src, dst);
  } else if (op < 0x4000 && (n = format2[(op >> 10) & 15]) != NONE) {
    general_address(op >> 4, op & 15, src);
    const unsigned d = (op >> 6) & 15;
    if (n == XOP)
      std::snprintf(buffer, N, "%-4s %s,%u", name(n), src, d);
    else if (n == LDCR || n == STCR)
      std::snprintf(buffer, N, "%-4s %s,%u", name(n), src, d ? d : 16);
    else
      std::snprintf(buffer, N, "%-4s %s,R%u", name(n), src, d);
  } else if (op < 0x2000 && (n = format3[(op >> 8) & 0x1f]) != NONE) {
    const int displacement = int8_t(op & 0xff);
    if (n == SRA || n == SRL || n == SLA || n == SRC)
      std::snprintf(buffer, N, "%-4s R%u,%u", name(n), op & 15, (op >> 4) & 15);
    else if (n == SBO || n == SBZ || n == TB)
      std::snprintf(buffer, N, "%-4s >%04x", name(n), unsigned(displacement) & 0xffff);
    else
      std::snprintf(buffer, N, "%-4s >%04x", name(n), (pc + 2 + 2 * displacement) & 0xffff);
  } else if (op < 0x0800 && (n = format4[(op >> 6) & 0x1f]) != NONE) {
    std::snprintf(buffer, N, "%-4s %s", name(n), general_address(op >> 4, op & 15, src));
  } else if (op < 0x0400 && (n = format5[(op >> 5) & 0x1f]) != NONE) {
    if (n == LI || n == AI || n == ANDI || n == ORI || n == CI) {
      std::snprintf(buffer, N, "%-4s R%u,>%04x", name(n), op & 15, next_operand_word());
    } else if (n == LWPI || n == LIMI) {
      std::snprintf(buffer, N, "%-4s >%04x", name(n), next_operand_word());
    } else if (n == STWP || n == STST) {
      std::snprintf(buffer, N, "%-4s R%u", name(n), op & 15);
    } else {
      std::snprintf(buffer, N, "%-4s", name(n));
    }
  } else {
    std::snprintf(buffer, N, "data >%04x", op);
  }
  return (tms9900dasm_pc - pc) & 0xffff;
}
