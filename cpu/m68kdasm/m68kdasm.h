// A disassembler of the Motorola 680x0 family: the 68000 and 68010, the 68020
// and 68030 with their coprocessor forms, and the 68040's cache and MOVE16
// instructions. One call turns the instruction at an address into one line of
// assembler text and tells its length in bytes (2 to 22).
//
// There is no processor setting: every instruction of the family is decoded,
// and the text ends with a note of the family that has it ("; (1+)" 68010 and
// later, "; (2+)" 68020 and later, "; (2)" the 68020 alone, "(2-3)" the 68020
// and 68030 coprocessor forms, "; (4)" the 68040).
//
// Memory is read through the current CPU's 24-bit bus (bus24_read_word and
// friends, addresses masked to 24 bits): the caller makes the 68000 the
// current CPU first. Nothing in the emulation calls this module; it is here
// for a debugger or tracer. Not re-entrant: the decoder state is static.
#pragma once
#include <cstddef>
#include <cstdint>

// Writes the line at pc (text and the PC-relative comment, "%s%s") into the
// buffer of `size` bytes, cut at its end and always terminated; returns the
// instruction's length in bytes.
int m68kdasm_disassemble(char* buffer, size_t size, uint32_t pc);
// The same into a static buffer, overwritten by the next call.
const char* m68kdasm_disassemble_static(uint32_t pc);
// 1 when some instruction row claims the opcode word (the line-A and line-F
// catch-alls count), 0 for the words the illegal-instruction text prints,
// 0x4AFC (ILLEGAL) among them.
int m68kdasm_is_valid(unsigned opcode);
