// The formatters that no other row shares (the templates live in the header).
#include "cpu/m68kdasm/m68kdasm_formatters.h"

void m68kdasm_fmt_illegal() { m68kdasm::out("dc.w $%04x; ILLEGAL", m68kdasm_opcode); }

namespace m68kdasm {

void trap_vector() { out("trap    #$%x", op() & 15); }
void rtm() { out("rtm     %c%d; (2+)", op() & 8 ? 'A' : 'D', ry()); }
void moveq() { out("moveq   #%s, D%d", m68kdasm_signed_hex_text(op() & 0xff, 8), rx()); }
void scc() {
  const char* e = ea(0);
  out("s%-2s     %s", cc(), e);
}

void dbcc() {
  const uint32_t at = m68kdasm_pc;
  out("db%-2s    D%d, %x", cc(), ry(), at + sext16(m68kdasm_read_word()));
}
void dbra() {
  const uint32_t at = m68kdasm_pc;
  out("dbra    D%d, %x", ry(), at + sext16(m68kdasm_read_word()));
}
void trapcc() { out("trap%-2s; (2+)", cc()); }

// Offset: bit 11 set, a data register (bits 8-6), else bits 10-6. Width:
// bit 5 set, a data register (bits 2-0), else bits 4-0 with 0 meaning 32.
void bitfield_fields(unsigned ext, char* offset, char* width) {
  if (ext & 0x800)
    m68kdasm_print(offset, 8, "D%d", int(ext >> 6) & 7);
  else
    m68kdasm_print(offset, 8, "%d", int(ext >> 6) & 31);
  if (ext & 0x20)
    m68kdasm_print(width, 8, "D%d", int(ext) & 7);
  else
    m68kdasm_print(width, 8, "%d", width_count[ext & 31]);
}

// Dq (quotient) bits 14-12, Dr (remainder) bits 2-0; bit 10 a 64-bit dividend.
void divl() {
  const unsigned ext = m68kdasm_read_word();
  const char* e = ea(2);
  const char sign = ext & 0x800 ? 's' : 'u';
  const int dq = reg_number(ext), dr = int(ext) & 7;
  if (dr == dq)
    out("div%c.l  %s, D%d; (2+)", sign, e, dq);
  else if (ext & 0x400)
    out("div%c.l  %s, D%d:D%d; (2+)", sign, e, dr, dq);
  else
    out("div%cl.l %s, D%d:D%d; (2+)", sign, e, dr, dq);
}

// Dl bits 14-12, Dh bits 2-0; bit 10 a 64-bit product.
void mull() {
  const unsigned ext = m68kdasm_read_word();
  const char* e = ea(2);
  const char sign = ext & 0x800 ? 's' : 'u';
  if (ext & 0x400)
    out("mul%c.l %s, D%d-D%d; (2+)", sign, e, int(ext) & 7, reg_number(ext));
  else
    out("mul%c.l  %s, D%d; (2+)", sign, e, reg_number(ext));
}

namespace {

struct ControlRegister {
  unsigned code;
  const char* name;
  const char* family;
};
// clang-format off
constexpr ControlRegister control_registers[] = {
    {0x000, "SFC",   "1+"},  {0x001, "DFC",   "1+"},  {0x002, "CACR",  "2+"},  {0x003, "TC",    "4+"},
    {0x004, "ITT0",  "4+"},  {0x005, "ITT1",  "4+"},  {0x006, "DTT0",  "4+"},  {0x007, "DTT1",  "4+"},
    {0x800, "USP",   "1+"},  {0x801, "VBR",   "1+"},  {0x802, "CAAR",  "2,3"}, {0x803, "MSP",   "2+"},
    {0x804, "ISP",   "2+"},  {0x805, "MMUSR", "4+"},  {0x806, "URP",   "4+"},  {0x807, "SRP",   "4+"},
};
// clang-format on

}  // namespace

// Opcode bit 0 set: general register to control register.
void movec() {
  const unsigned ext = m68kdasm_read_word();
  const unsigned code = ext & 0xfff;
  char unknown[8];
  const char* name = unknown;
  const char* family = "?";
  m68kdasm_print(unknown, sizeof unknown, "$%x", code);
  for (const ControlRegister& r : control_registers) {
    if (r.code == code) {
      name = r.name;
      family = r.family;
    }
  }
  if (op() & 1)
    out("movec %c%d, %s; (%s)", reg_letter(ext), reg_number(ext), name, family);
  else
    out("movec %s, %c%d; (%s)", name, reg_letter(ext), reg_number(ext), family);
}

// Data registers first, then address registers; each run of consecutive
// registers of one kind is "D2" or "D2-D5", runs joined by "/". In the
// predecrement form bit 15 is D0 and bit 0 is A7.
const char* register_list(unsigned mask, bool predecrement) {
  static char text[48];
  if (predecrement) {
    unsigned reversed = 0;
    for (int i = 0; i < 16; ++i)
      if (mask & (1u << i)) reversed |= 0x8000u >> i;
    mask = reversed;
  }
  char* p = text;
  for (int kind = 0; kind < 2; ++kind) {
    const char letter = kind ? 'A' : 'D';
    const unsigned bits = (mask >> (kind * 8)) & 0xff;
    for (int r = 0; r < 8;) {
      if (!(bits & (1u << r))) {
        ++r;
        continue;
      }
      int last = r;
      while (last < 7 && (bits & (1u << (last + 1)))) ++last;
      if (p != text) *p++ = '/';
      *p++ = letter;
      *p++ = char('0' + r);
      if (last > r) {
        *p++ = '-';
        *p++ = letter;
        *p++ = char('0' + last);
      }
      r = last + 1;
    }
  }
  *p = 0;  // at most 8 runs of 6 characters: "D0/D2/D4/D6/A0/A2/A4/A6" is the longest
  return text;
}

void move16_postinc() {
  const unsigned ext = m68kdasm_read_word();
  out("move16  (A%d)+, (A%d)+; (4)", ry(), reg_number(ext));
}

void cp_general() {
  const char* i = m68kdasm_unsigned_imm_text(2);
  out("%dgen    %s; (2-3)", cp(), i);
}

void cp_scc() {
  const unsigned cond = m68kdasm_read_word();
  const unsigned ext = m68kdasm_read_word();
  const char* e = ea(0);
  out("%ds%-4s  %s; (extension = %x) (2-3)", cp(), cpcc_names[cond & 0x3f], e, ext);
}

void cp_dbcc() {
  const unsigned cond = m68kdasm_read_word();
  const unsigned ext = m68kdasm_read_word();
  const uint32_t at = m68kdasm_pc;
  const uint32_t d = sext16(m68kdasm_read_word());
  out("%ddb%-4s D%d,%s; %x (extension = %x) (2-3)", cp(), cpcc_names[cond & 0x3f], ry(),
      m68kdasm_signed_imm_value_text(d, 1), at + d, ext);
}

void cp_trapcc() {
  const unsigned cond = m68kdasm_read_word();
  const unsigned ext = m68kdasm_read_word();
  out("%dtrap%-4s; (extension = %x) (2-3)", cp(), cpcc_names[cond & 0x3f], ext);
}

}  // namespace m68kdasm
