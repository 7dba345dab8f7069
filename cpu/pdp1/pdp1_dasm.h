// The PDP-1 disassembler: one 18-bit instruction word as one line of text
// with upper-case mnemonics and octal numbers, for a debugger or a tracer.
// The core's own disassemble slot prints only the octal word.
//
// Memory-reference instructions show their final effective address: the
// disassembler follows the indirect chain through bus16_read_byte (the PDP-1
// machine's handlers give whole words). Not re-entrant.
#pragma once

// Longest text, with its terminating zero.
inline constexpr int PDP1DASM_TEXT_SIZE = 64;
// Steps of an indirect chain that are followed; a longer (or looping) chain
// ends the text with " i".
inline constexpr int PDP1DASM_MAX_INDIRECTIONS = 64;

// Writes the text of the word at address into buffer (at least
// PDP1DASM_TEXT_SIZE characters); returns 1, the length of every instruction.
unsigned pdp1dasm_disassemble(char* buffer, unsigned address);
