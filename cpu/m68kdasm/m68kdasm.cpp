// The disassembler's three entry points.
#include "cpu/m68kdasm/m68kdasm.h"

#include <cstdio>

#include "core/memory.h"
#include "cpu/m68kdasm/m68kdasm_internal.h"

namespace {

// Decodes the instruction at pc into m68kdasm_text and m68kdasm_comment;
// returns its length.
int decode(uint32_t pc) {
  if (!m68kdasm_lookup_built) m68kdasm_build_lookup();
  m68kdasm_comment[0] = 0;
  m68kdasm_pc = pc + 2;
  m68kdasm_opcode = unsigned(bus24_read_word(int(pc & 0xffffff))) & 0xffff;
  m68kdasm_lookup[m68kdasm_opcode]();
  return int(m68kdasm_pc - pc);
}

}  // namespace

// The caller's buffer gets at most size - 1 characters and the terminator.
int m68kdasm_disassemble(char* buffer, size_t size, uint32_t pc) {
  const int length = decode(pc);
  if (buffer && size) std::snprintf(buffer, size, "%s%s", m68kdasm_text, m68kdasm_comment);
  return length;
}

const char* m68kdasm_disassemble_static(uint32_t pc) {
  decode(pc);
  std::snprintf(m68kdasm_static_text, sizeof m68kdasm_static_text, "%s%s", m68kdasm_text, m68kdasm_comment);
  return m68kdasm_static_text;
}

int m68kdasm_is_valid(unsigned opcode) {
  if (!m68kdasm_lookup_built) m68kdasm_build_lookup();
  return m68kdasm_lookup[opcode & 0xffff] != m68kdasm_fmt_illegal;
}
