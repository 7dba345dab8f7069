// The instruction formatters: one routine per row of the opcode table, each
// writing the whole line into m68kdasm_text with its own literal format. Most
// are instances of the templates below, the format text a template argument,
// so that a row of the table names its text. Each formatter reads its
// extension words in instruction order (into locals first: the order in
// which a call's arguments are evaluated is not fixed).
//
// Opcode fields: Rx bits 11-9, Ry bits 2-0, EA bits 5-0, cc bits 11-8, the
// coprocessor number bits 11-9.
#pragma once
#include <cstddef>
#include <cstdint>

#include "cpu/m68kdasm/m68kdasm_internal.h"

namespace m68kdasm {

// A format text as a template argument.
template <size_t N>
struct Fmt {
  // N counts the literal's terminating null, so the copy is a usable C string. The array is public
  // because a class type can be a template argument only if its members are.
  char text[N];
  consteval Fmt(const char (&s)[N]) {  // NOLINT: implicit on purpose
    for (size_t i = 0; i < N; ++i) text[i] = s[i];
  }
};

// A three-bit count field of 0 stands for 8 and the other values for themselves, so the field
// indexes the table directly.
inline constexpr int quick_count[8] = {8, 1, 2, 3, 4, 5, 6, 7};
inline constexpr int width_count[32] = {32, 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                        16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
// Codes 0 and 1 are printed for the set and trap forms. Branch words 0x60xx and 0x61xx do not get
// here, because the bra and bsr rows have more mask bits and win in the lookup.
inline constexpr const char* cc_names[16] = {"t",  "f",  "hi", "ls", "cc", "cs", "ne", "eq",
                                             "vc", "vs", "pl", "mi", "ge", "lt", "gt", "le"};
// The index is a six-bit condition field. The upper half is filled with "?" so that 0 to 63 all
// hit an entry and callers need no range check beyond & 0x3f.
inline constexpr const char* cpcc_names[64] = {
    "f",  "eq",  "ogt", "oge", "olt",  "ole", "ogl", "or",  "un",  "ueq", "ugt", "uge", "ult", "ule", "ne",  "t",
    "sf", "seq", "gt",  "ge",  "lt",   "le",  "gl",  "gle", "ngle", "ngl", "nle", "nlt", "nge", "ngt", "sne", "st",
    "?",  "?",   "?",   "?",   "?",    "?",   "?",   "?",   "?",   "?",   "?",   "?",   "?",   "?",   "?",   "?",
    "?",  "?",   "?",   "?",   "?",    "?",   "?",   "?",   "?",   "?",   "?",   "?",   "?",   "?",   "?",   "?"};

inline unsigned op() { return m68kdasm_opcode; }
inline int rx() { return int(m68kdasm_opcode >> 9) & 7; }
inline int ry() { return int(m68kdasm_opcode) & 7; }
inline const char* cc() { return cc_names[(m68kdasm_opcode >> 8) & 15]; }
inline int cp() { return int(m68kdasm_opcode >> 9) & 7; }
// This can read extension words and move the cursor, so call it once per operand and only after
// the words that come before it have been read.
inline const char* ea(int size) { return m68kdasm_ea_text(m68kdasm_opcode & 0x3f, size); }
// Bit 15 picks the register file and reg_number takes bits 14-12: 0x9000 gives 'A' and 1, so A1.
inline char reg_letter(unsigned ext) { return ext & 0x8000 ? 'A' : 'D'; }
inline int reg_number(unsigned ext) { return int(ext >> 12) & 7; }
// The result is unsigned so that a backward displacement wraps: 0x1002 + sext16(0xfffe) is 0x1000.
inline uint32_t sext16(unsigned v) { return uint32_t(int32_t(int16_t(v))); }
inline uint32_t sext8(unsigned v) { return uint32_t(int32_t(int8_t(v))); }

// Starts at the beginning of the line buffer on each call, so a formatter must write its whole
// line in one call. Nothing checks the arguments against the format: %s needs a char pointer, %d
// an int, %x an unsigned, and a char for %c is promoted to int.
template <class... A>
void out(const char* format, A... args) {
  m68kdasm_print(m68kdasm_text, sizeof m68kdasm_text, format, args...);
}

// --- fixed texts and registers of the opcode ---
template <Fmt F> void fixed() { out(F.text); }
template <Fmt F> void opcode_word() { out(F.text, op()); }
template <Fmt F> void reg_y() { out(F.text, ry()); }
template <Fmt F> void regs_yx() { out(F.text, ry(), rx()); }
template <Fmt F> void regs_xy() { out(F.text, rx(), ry()); }
template <Fmt F> void quick_y() { out(F.text, quick_count[rx()], ry()); }
void trap_vector();
void rtm();
void moveq();

// --- effective address forms ---
template <Fmt F, int S> void ea_only() { out(F.text, ea(S)); }
template <Fmt F, int S> void ea_x() {
  const char* e = ea(S);
  out(F.text, e, rx());
}
template <Fmt F, int S> void x_ea() {
  const char* e = ea(S);
  out(F.text, rx(), e);
}
template <Fmt F, int S> void quick_ea() {
  const char* e = ea(S);
  out(F.text, quick_count[rx()], e);
}
void scc();

// --- immediates (read before the effective address) ---
template <Fmt F, int S> void simm_ea() {
  const char* i = m68kdasm_signed_imm_text(S);
  const char* e = ea(S);
  out(F.text, i, e);
}
// Keeps bit patterns readable: the word 0xfff0 prints as #$fff0 here and as #-$10 through simm_ea.
template <Fmt F, int S> void uimm_ea() {
  const char* i = m68kdasm_unsigned_imm_text(S);
  const char* e = ea(S);
  out(F.text, i, e);
}
template <Fmt F, int S> void simm() { out(F.text, m68kdasm_signed_imm_text(S)); }
template <Fmt F, int S> void uimm() { out(F.text, m68kdasm_unsigned_imm_text(S)); }
template <Fmt F, int S> void y_simm() {
  const char* i = m68kdasm_signed_imm_text(S);
  out(F.text, ry(), i);
}
template <Fmt F> void pack() {
  const char* i = m68kdasm_unsigned_imm_text(1);
  out(F.text, ry(), rx(), i);
}

// MOVE: the source's extension words precede the destination's.
template <Fmt F, int S> void move() {
  const char* src = ea(S);
  // The destination has register and mode in the opposite order to the source, so the two halves
  // are exchanged to make a normal field. For 0x2141 the register is 0 and the mode bits are 0x28,
  // which is (d16,A0).
  const char* dst = m68kdasm_ea_text(((m68kdasm_opcode >> 9) & 7) | ((m68kdasm_opcode >> 3) & 0x38), S);
  out(F.text, src, dst);
}

template <Fmt F> void movep_load() {
  const unsigned d = m68kdasm_read_word();
  out(F.text, d, ry(), rx());
}
template <Fmt F> void movep_store() {
  const unsigned d = m68kdasm_read_word();
  out(F.text, rx(), d, ry());
}

// --- branches: the target is a 32-bit sum printed without a prefix ---
template <Fmt F, bool Cond> void target(uint32_t to) {
  if constexpr (Cond)
    out(F.text, cc(), to);
  else
    out(F.text, to);
}
template <Fmt F, bool Cond> void branch8() { target<F, Cond>(m68kdasm_pc + sext8(op() & 0xff)); }
template <Fmt F, bool Cond> void branch16() {
  // The displacement counts from its own address, so the cursor is saved before the read moves it
  // on.
  const uint32_t at = m68kdasm_pc;
  target<F, Cond>(at + sext16(m68kdasm_read_word()));
}
template <Fmt F, bool Cond> void branch32() {
  const uint32_t at = m68kdasm_pc;
  target<F, Cond>(at + m68kdasm_read_long());
}
void dbcc();
void dbra();
void trapcc();
template <Fmt F, int S> void trapcc_imm() {
  const char* i = m68kdasm_unsigned_imm_text(S);
  out(F.text, cc(), i);
}

// --- 68020 and later ---
void bitfield_fields(unsigned ext, char* offset, char* width);
template <Fmt F, bool Reg> void bitfield() {
  const unsigned ext = m68kdasm_read_word();
  const char* e = ea(0);
  // bitfield_fields is given no sizes, so each text it writes must fit in 8 characters with its
  // terminator.
  char offset[8], width[8];
  bitfield_fields(ext, offset, width);
  if constexpr (Reg)
    out(F.text, e, offset, width, reg_number(ext));
  else
    out(F.text, e, offset, width);
}
template <Fmt F, int S> void cas() {
  const unsigned ext = m68kdasm_read_word();
  const char* e = ea(S);
  out(F.text, int(ext & 7), int(ext >> 6) & 7, e);
}
template <Fmt F> void cas2() {
  // The two extension words are read as one long, the first in the upper half. Each field of the
  // first word is therefore found 16 bits above its twin: bits 6 and 22, 12 and 28.
  const uint32_t v = m68kdasm_read_long();
  out(F.text, int(v >> 16) & 7, int(v) & 7, int(v >> 22) & 7, int(v >> 6) & 7, v & 0x80000000u ? 'A' : 'D',
      int(v >> 28) & 7, v & 0x8000 ? 'A' : 'D', int(v >> 12) & 7);
}
template <Fmt F, int S> void chk2_cmp2() {
  const unsigned ext = m68kdasm_read_word();
  const char* e = ea(S);
  out(F.text, ext & 0x800 ? "chk2" : "cmp2", e, reg_letter(ext), reg_number(ext));
}
void divl();
void mull();
void movec();
const char* register_list(unsigned mask, bool predecrement);
// Pre tells register_list which way round the mask runs, since the 68000 reverses the bit order
// for -(An). Loads have no such mode and pass false.
template <Fmt F, int S, bool Pre> void movem_store() {
  const unsigned mask = m68kdasm_read_word();
  const char* e = ea(S);
  out(F.text, register_list(mask, Pre), e);
}
template <Fmt F, int S> void movem_load() {
  const unsigned mask = m68kdasm_read_word();
  const char* e = ea(S);
  out(F.text, e, register_list(mask, false));
}
// Bit 11 of the extension word gives the direction, which the opcode does not show, so one row
// needs two texts.
template <Fmt ToMemory, Fmt ToRegister, int S> void moves() {
  const unsigned ext = m68kdasm_read_word();
  const char* e = ea(S);
  if (ext & 0x800)
    out(ToMemory.text, reg_letter(ext), reg_number(ext), e);
  else
    out(ToRegister.text, e, reg_letter(ext), reg_number(ext));
}

// --- 68040 ---
void move16_postinc();
template <Fmt F, bool AddressFirst> void move16_absolute() {
  const char* a = m68kdasm_unsigned_imm_text(2);
  if constexpr (AddressFirst)
    out(F.text, a, ry());
  else
    out(F.text, ry(), a);
}
// CINV and CPUSH: scope bits 4-3, caches bits 7-6.
template <Fmt None, Fmt Line, Fmt Page, Fmt All> void cache() {
  const int caches = int(op() >> 6) & 3;
  switch ((op() >> 3) & 3) {
    case 0: out(None.text); break;
    case 1: out(Line.text, caches, ry()); break;
    case 2: out(Page.text, caches, ry()); break;
    default: out(All.text, caches); break;
  }
}

// --- coprocessor forms (68020, 68030) ---
void cp_general();
void cp_scc();
void cp_dbcc();
template <int S> void cp_branch() {
  const unsigned ext = m68kdasm_read_word();
  // Saved after the extension word but before the displacement, so the target counts from the
  // displacement's address.
  const uint32_t at = m68kdasm_pc;
  const uint32_t d = S == 1 ? sext16(m68kdasm_read_word()) : m68kdasm_read_long();
  out("%db%-4s  %s; %x (extension = %x) (2-3)", cp(), cpcc_names[op() & 0x3f],
      m68kdasm_signed_imm_value_text(d, S), at + d, ext);
}
void cp_trapcc();
template <int S> void cp_trapcc_imm() {
  // Three reads in stream order: condition word, extension word, then the immediate of size S. The
  // condition is in the first word and not in the opcode, unlike cp_branch.
  const unsigned cond = m68kdasm_read_word();
  const unsigned ext = m68kdasm_read_word();
  const char* i = m68kdasm_unsigned_imm_text(S);
  out("%dtrap%-4s %s; (extension = %x) (2-3)", cp(), cpcc_names[cond & 0x3f], i, ext);
}
template <Fmt F> void cp_state() {
  const char* e = ea(0);
  out(F.text, cp(), e);
}

}  // namespace m68kdasm
