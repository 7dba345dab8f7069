// The PDP-1 disassembler. Group A texts put the address in parentheses (an
// operand fetched from memory), group B texts print it bare followed by two
// spaces, so both are thirteen characters wide.
#include "cpu/pdp1/pdp1_dasm.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <algorithm>

#include "core/memory.h"

namespace {

// Y and i of the word being decoded (the indirect walk updates them).
unsigned dasm_y, dasm_i;

// The kind picks the text layout in pdp1dasm_disassemble and decides whether the indirect bit is
// followed through memory, printed, or used to choose the instruction.
enum class Kind : uint8_t { ILLEGAL, A, B, CAL_JDA, SKIP, SHIFT, LAW, IOT, OPERATE };
// The name is empty for kinds whose mnemonic depends on further bits of the word.
struct Row {
  Kind kind;
  const char* name;
};
// By op = word >> 13 (octal opcode 2 x op).
constexpr Row rows[32] = {
    {Kind::ILLEGAL, ""},    {Kind::A, "AND"},       {Kind::A, "IOR"},     {Kind::A, "XOR"},      // 00-06
    {Kind::A, "XCT"},       {Kind::ILLEGAL, ""},    {Kind::ILLEGAL, ""},  {Kind::CAL_JDA, ""},   // 10-16
    {Kind::A, "LAC"},       {Kind::A, "LIO"},       {Kind::B, "DAC"},     {Kind::B, "DAP"},      // 20-26
    {Kind::ILLEGAL, ""},    {Kind::B, "DIO"},       {Kind::B, "DZM"},     {Kind::ILLEGAL, ""},   // 30-36
    {Kind::A, "ADD"},       {Kind::A, "SUB"},       {Kind::A, "IDX"},     {Kind::A, "ISP"},      // 40-46
    {Kind::A, "SAD"},       {Kind::A, "SAS"},       {Kind::A, "MUS"},     {Kind::A, "DIS"},      // 50-56
    {Kind::B, "JMP"},       {Kind::B, "JSP"},       {Kind::SKIP, ""},     {Kind::SHIFT, ""},     // 60-66
    {Kind::LAW, ""},        {Kind::IOT, ""},        {Kind::ILLEGAL, ""},  {Kind::OPERATE, ""},   // 70-76
};

// Shift operations by bits 12-9; null for the undefined ones.
constexpr const char* shift_names[16] = {nullptr, "RAL", "RIL", "RCL", nullptr, "SAL", "SIL", "SCL",
                                         nullptr, "RAR", "RIR", "RCR", nullptr, "SAR", "SIR", "SCR"};

// Appends pieces to the caller's buffer; length stays at most PDP1DASM_TEXT_SIZE - 1, the place of
// the terminating zero.
struct Text {
  char* buffer;
  size_t length = 0;
  void add(const char* fmt, auto... args) {
    if (length >= size_t(PDP1DASM_TEXT_SIZE)) return;
    const int n = std::snprintf(buffer + length, PDP1DASM_TEXT_SIZE - length, fmt, args...);
    // snprintf returns the length the whole piece would have had, so a cut piece must be clamped
    // here.
    if (n > 0) length = std::min(length + size_t(n), size_t(PDP1DASM_TEXT_SIZE - 1));
  }
};

// Each word read replaces both the address and the indirect bit; its opcode bits are ignored. For
// 0210100 (LAC, indirect, address 0100) with 0200 stored at 0100, one step gives "LAC (0000200)".
// If the step limit ends the walk, dasm_i is still 1 and the caller prints it.
void walk_indirect_chain() {
  for (int step = 0; dasm_i && step < PDP1DASM_MAX_INDIRECTIONS; ++step) {
    const unsigned m = unsigned(bus16_read_byte(int(dasm_y)));
    dasm_i = (m >> 12) & 1;
    dasm_y = m & 07777;
  }
}

}  // namespace

unsigned pdp1dasm_disassemble(char* buffer, unsigned address) {
  // The mask to 18 bits also keeps w >> 13 within the 32 rows.
  const unsigned w = unsigned(bus16_read_byte(int(address))) & 0777777;
  dasm_y = w & 07777;
  dasm_i = (w >> 12) & 1;
  Text t{buffer};
  // Some words add no piece at all, such as a skip with no condition bits, and must still give a
  // terminated string.
  buffer[0] = 0;
  const Row& row = rows[w >> 13];
  switch (row.kind) {
    case Kind::ILLEGAL: t.add("ILLEGAL"); break;
    case Kind::A:
      walk_indirect_chain();
      t.add("%s (0%06o)", row.name, dasm_y);
      if (dasm_i) t.add(" i");
      break;
    case Kind::B:
      walk_indirect_chain();
      t.add("%s 0%06o  ", row.name, dasm_y);
      if (dasm_i) t.add(" i");
      break;
    case Kind::CAL_JDA:
      // Here the indirect bit tells two instructions apart, so no chain is walked.
      if (dasm_i)
        t.add("JDA 0%06o  ", dasm_y);
      else
        t.add("CAL         ");
      break;
    case Kind::SKIP:
      if (dasm_y & 00100) t.add("SZA ");
      if (dasm_y & 00200) t.add("SPA ");
      if (dasm_y & 00400) t.add("SMA ");
      if (dasm_y & 01000) t.add("SZO ");
      if (dasm_y & 02000) t.add("SPI ");
      // The switch field is printed in place, not shifted down: switch 3 reads "SZS 030".
      if (dasm_y & 070) t.add("SZS 0%01o ", dasm_y & 070);
      if (dasm_y & 07) t.add("SZF 0%01o ", dasm_y & 07);
      if (dasm_i) t.add(" i");
      break;
    case Kind::SHIFT:
      // The shift count is the number of ones in the low nine bits, not their value: 0661007 gives
      // "RAL 003".
      if (const char* name = shift_names[(w >> 9) & 15])
        t.add("%s 0%02o", name, std::popcount(w & 0777));
      else
        t.add("SKP ???");
      break;
    case Kind::LAW:
      // The address field is itself the operand, so nothing is fetched.
      t.add("LAW 0%06o", dasm_y);
      if (dasm_i) t.add(" i");
      break;
    case Kind::IOT: t.add("IOT 0%06o", w); break;
    case Kind::OPERATE:
      if (dasm_y & 04000) t.add("CLI ");
      if (dasm_y & 02000) t.add("LAT ");
      if (dasm_y & 01000) t.add("CMA ");
      if (dasm_y & 00400) t.add("HLT ");
      if (dasm_y & 00100) t.add("LAP ");
      // Bit 3 chooses between setting and clearing the flag in the low three bits: 015 gives "STF
      // 05", 05 gives "CLF 05".
      if (dasm_y & 010) {
        if (dasm_y & 7) t.add("STF 0%01o ", dasm_y & 7);
      } else if (dasm_y & 7) {
        t.add("CLF 0%01o ", dasm_y & 7);
      }
      if (dasm_y == 0) t.add("NOP ");
      break;
  }
  return 1;
}
