// The TMS9900 disassembler: one instruction as one line of TI assembler text
// (">" hexadecimal, "R" workspace registers, "@" symbolic addresses), for a
// debugger or a tracer. The core's own disassemble slot prints only the word.
//
// It reads the words through mem_opcode_base and mem_operand_base, so the
// TMS9900 must be the current CPU. Not re-entrant (one cursor, one operand
// buffer).
#pragma once

// Longest text, with its terminating zero ("szcb @>ffff(R15),@>ffff(R15)").
inline constexpr int TMS9900DASM_TEXT_SIZE = 40;

// The mnemonics by instruction number; number 69 ("ill") marks the empty
// entries of the decoding tables and is never printed.
inline constexpr int TMS9900DASM_NONE = 69;
extern const char* const tms9900dasm_mnemonics[70];

// Address of the next word the disassembler has not read.
extern unsigned tms9900dasm_pc;

// Writes the text of the instruction at pc into buffer (at least
// TMS9900DASM_TEXT_SIZE characters) and returns its length in bytes: 2, 4 or 6.
unsigned tms9900dasm_disassemble(char* buffer, unsigned pc);
