// The disassembler's inner parts: the opcode-information table and its
// 65,536-entry lookup, the decoder state, the operand layer and the bounded
// text writer that every formatter uses. The tests reach them here.
#pragma once
#include <cstddef>
#include <cstdint>

using M68kDasmFormatter = void (*)();

// One row of the opcode table: the formatter writes the text of every word
// that (word & mask) == match claims, when the word's effective-address field
// is in ea_mask (0: the field is not tested).
struct M68kDasmOpcodeRow {
  M68kDasmFormatter formatter;
  uint32_t mask;
  uint32_t match;
  uint32_t ea_mask;
};

inline constexpr int M68KDASM_ROW_COUNT = 298;
// The rows in their numbered order, then one row with a null formatter.
extern const M68kDasmOpcodeRow m68kdasm_opcode_rows[M68KDASM_ROW_COUNT + 1];

// Addressing-mode bits of an effective-address set. The last three do not
// follow the field order: immediate sits above the PC modes.
inline constexpr uint32_t M68KDASM_EA_DN = 0x800, M68KDASM_EA_AN = 0x400, M68KDASM_EA_AI = 0x200,
                          M68KDASM_EA_PI = 0x100, M68KDASM_EA_PD = 0x080, M68KDASM_EA_DI = 0x040,
                          M68KDASM_EA_IX = 0x020, M68KDASM_EA_AW = 0x010, M68KDASM_EA_AL = 0x008,
                          M68KDASM_EA_IMM = 0x004, M68KDASM_EA_PCDI = 0x002, M68KDASM_EA_PCIX = 0x001;

extern M68kDasmFormatter m68kdasm_lookup[0x10000];
extern int m68kdasm_lookup_built;

void m68kdasm_build_lookup();
// Sort order of two rows: the one with more mask bits first.
int m68kdasm_compare_rows(const M68kDasmOpcodeRow& a, const M68kDasmOpcodeRow& b);
// 1 when the 6-bit field's addressing mode is in ea_mask (always when it is 0).
int m68kdasm_ea_allowed(unsigned field, uint32_t ea_mask);

// --- decoder state ---
extern uint32_t m68kdasm_pc;      // next unread word of the instruction
extern unsigned m68kdasm_opcode;  // the opcode word being decoded
extern char m68kdasm_text[128];
extern char m68kdasm_comment[64];  // written only by a (d16,PC) operand
extern char m68kdasm_static_text[200];

// The formatter of every word no row claims (and of 0x4AFC).
void m68kdasm_fmt_illegal();

// --- operand layer (size codes: 0 byte, 1 word, 2 long) ---
unsigned m68kdasm_read_word();
uint32_t m68kdasm_read_long();
uint32_t m68kdasm_read_imm(int size);
// "$%x" or "-$%x" of the value cut to 8, 16 or 32 bits.
const char* m68kdasm_signed_hex_text(uint32_t value, int bits);
// "#" and the signed hex text of an immediate read at the cursor.
const char* m68kdasm_signed_imm_text(int size);
// The same text for a value already read.
const char* m68kdasm_signed_imm_value_text(uint32_t value, int size);
// "#$%x" of an immediate read at the cursor.
const char* m68kdasm_unsigned_imm_text(int size);
// The effective address of a 6-bit field; two buffers used in turn.
const char* m68kdasm_ea_text(unsigned field, int size);

// Bounded text writer for the conversions the formats use: %s %d %x %c, with
// a width and the '-' or '0' flag. Like snprintf it cuts at the end of the
// buffer and always terminates it; returns the characters written.
size_t m68kdasm_print(char* buffer, size_t size, const char* format, ...);
