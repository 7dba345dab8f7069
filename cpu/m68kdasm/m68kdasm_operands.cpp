// The operand layer: extension words read at the cursor in instruction order,
// numbers, immediates and effective addresses as text, and the bounded text
// writer behind every line.
#include <cstdarg>

#include "core/memory.h"
#include "cpu/m68kdasm/m68kdasm_internal.h"

uint32_t m68kdasm_pc;
unsigned m68kdasm_opcode;
char m68kdasm_text[128];
char m68kdasm_comment[64];
char m68kdasm_static_text[200];

namespace {

// Bounded cursor over a caller's buffer. The last byte is kept for the terminator, so size must be
// at least 1; m68kdasm_print returns early on 0 and the other users pass 64.
class Out {
 public:
  Out(char* buffer, size_t size) : p_(buffer), end_(buffer + size - 1), start_(buffer) {}
  // Every character goes through here, so this one test bounds all output; what does not fit is
  // dropped silently.
  void put(char c) {
    if (p_ < end_) *p_++ = c;
  }
  void pad(int n) {
    while (n-- > 0) put(' ');
  }
  // The width is a minimum: a longer string gives pad a negative count, which writes nothing, and
  // is not cut.
  void text(const char* s, int width, bool left) {
    int n = 0;
    while (s[n]) ++n;
    if (!left) pad(width - n);
    for (int i = 0; i < n; ++i) put(s[i]);
    if (left) pad(width - n);
  }
  // Digits come out lowest first and are then written backwards. The do loop makes 0 print as one
  // digit. Twelve places hold the ten decimal digits of a 32-bit value and a sign.
  void number(uint32_t v, unsigned base, int width, bool zero, bool negative) {
    char digits[12];
    int n = 0;
    do {
      digits[n++] = "0123456789abcdef"[v % base];
      v /= base;
    } while (v);
    if (negative) digits[n++] = '-';
    while (n < width) put(zero ? '0' : ' '), --width;
    while (n) put(digits[--n]);
  }
  // The buffer holds at least the terminator.
  size_t finish() {
    *p_ = 0;
    // This counts what was stored, not the full length that snprintf would report for a cut text.
    return size_t(p_ - start_);
  }

 private:
  char* p_;
  char* end_;
  char* start_;
};

}  // namespace

size_t m68kdasm_print(char* buffer, size_t size, const char* format, ...) {
  if (size == 0) return 0;
  Out out(buffer, size);
  va_list args;
  va_start(args, format);
  for (const char* f = format; *f; ++f) {
    if (*f != '%') {
      out.put(*f);
      continue;
    }
    ++f;
    const bool left = *f == '-';
    if (left) ++f;
    const bool zero = *f == '0';
    if (zero) ++f;
    int width = 0;
    while (*f >= '0' && *f <= '9') width = width * 10 + (*f++ - '0');
    switch (*f) {
      case 's': out.text(va_arg(args, const char*), width, left); break;
      case 'c': out.put(char(va_arg(args, int))); break;
      case 'x': out.number(va_arg(args, unsigned), 16, width, zero, false); break;
      case 'd': {
        const int v = va_arg(args, int);
        // The magnitude is formed in unsigned arithmetic because negating the smallest int would
        // overflow.
        out.number(v < 0 ? 0u - unsigned(v) : unsigned(v), 10, width, zero, v < 0);
        break;
      }
      case '%': out.put('%'); break;
      // Stepping back lets the loop's ++f land on this character again. At the end of the format
      // that is the terminator, so the loop stops instead of running past it; an unknown letter is
      // printed as plain text.
      default: --f; break;  // a lone '%' at the end
    }
  }
  va_end(args);
  return out.finish();
}

// --- reads at the cursor ---

unsigned m68kdasm_read_word() {
  // Only the bus address is cut to 24 bits. The cursor keeps all 32, so branch targets computed
  // from it do too.
  const unsigned v = unsigned(bus24_read_word(int(m68kdasm_pc & 0xffffff))) & 0xffff;
  m68kdasm_pc += 2;
  return v;
}

uint32_t m68kdasm_read_long() {
  const uint32_t v = uint32_t(bus24_read_long(int(m68kdasm_pc & 0xffffff)));
  m68kdasm_pc += 4;
  return v;
}

// A byte immediate is the low half of its word.
uint32_t m68kdasm_read_imm(int size) {
  if (size == 0) {
    // The byte sits at the odd address, yet the cursor moves by a whole word so that the next
    // extension word is read in step.
    const uint32_t v = uint32_t(bus24_read_byte(int((m68kdasm_pc + 1) & 0xffffff))) & 0xff;
    m68kdasm_pc += 2;
    return v;
  }
  return size == 1 ? m68kdasm_read_word() : m68kdasm_read_long();
}

// --- numbers ---

const char* m68kdasm_signed_hex_text(uint32_t value, int bits) {
  // There is one buffer per width, so a result lasts until the next call of the same width.
  static char text8[16], text16[16], text32[16];
  char* text = bits == 8 ? text8 : bits == 16 ? text16 : text32;
  const uint32_t v = bits >= 32 ? value : value & ((1u << bits) - 1);
  const uint32_t top = 1u << (bits - 1);
  if (v & top) {
    // Two's complement within the width: 0xfe at 8 bits gives 0x100 - 0xfe = 2, printed as -$2.
    // The 32-bit case is separate because a shift by 32 is undefined.
    const uint32_t magnitude = bits >= 32 ? 0u - v : (1u << bits) - v;
    m68kdasm_print(text, sizeof text8, "-$%x", magnitude);
  } else {
    m68kdasm_print(text, sizeof text8, "$%x", v);
  }
  return text;
}

namespace {
int size_bits(int size) { return size == 0 ? 8 : size == 1 ? 16 : 32; }
}  // namespace

const char* m68kdasm_signed_imm_value_text(uint32_t value, int size) {
  // The hex text is copied out of its shared buffer here, so an effective address formatted
  // afterwards with a 16-bit displacement does not overwrite the immediate.
  static char text[20];
  m68kdasm_print(text, sizeof text, "#%s", m68kdasm_signed_hex_text(value, size_bits(size)));
  return text;
}

const char* m68kdasm_signed_imm_text(int size) { return m68kdasm_signed_imm_value_text(m68kdasm_read_imm(size), size); }

const char* m68kdasm_unsigned_imm_text(int size) {
  static char text[20];
  m68kdasm_print(text, sizeof text, "#$%x", m68kdasm_read_imm(size));
  return text;
}

// --- effective addresses ---

namespace {

// Index register of an extension word: "D3.w", "A1.l*4".
void index_text(Out& out, unsigned ext, bool scale) {
  out.put(ext & 0x8000 ? 'A' : 'D');
  out.put(char('0' + ((ext >> 12) & 7)));
  out.put('.');
  out.put(ext & 0x800 ? 'l' : 'w');
  // The scale is a power of two, 2 giving *4; a scale of 1 is left out.
  const unsigned s = (ext >> 9) & 3;
  if (scale && s) {
    out.put('*');
    out.put(char('0' + (1 << s)));
  }
}

void base_text(Out& out, int reg) {
  if (reg < 0) {
    out.text("PC", 0, false);
  } else {
    out.put('A');
    out.put(char('0' + reg));
  }
}

// Modes 6 and 7.3: the brief format, or the 68020's full format when bit 8
// of the extension word is set. reg is the base register, -1 for the PC.
void indexed_text(char* buffer, size_t size, int reg) {
  const unsigned ext = m68kdasm_read_word();
  Out out(buffer, size);
  if (!(ext & 0x100)) {
    out.put('(');
    // A zero displacement is not printed: 0x3000 on A1 gives (A1,D3.w).
    if (ext & 0xff) {
      out.text(m68kdasm_signed_hex_text(ext & 0xff, 8), 0, false);
      out.put(',');
    }
    base_text(out, reg);
    out.put(',');
    index_text(out, ext, true);
    out.put(')');
    out.finish();
    return;
  }
  const bool bs = ext & 0x80, is = ext & 0x40;
  const unsigned iis = ext & 7;
  // Base and index are both suppressed and there is no base displacement. The last test leaves out
  // codes 2 and 3, which carry an outer displacement, so on this early return no words are left
  // unread.
  if (bs && is && !(ext & 0x20) && ((ext & 4) || !(ext & 2))) {
    out.put('0');
    out.finish();
    return;
  }
  uint32_t bd = 0;
  int bd_bits = 16;
  switch ((ext >> 4) & 3) {
    case 2: bd = uint32_t(int32_t(int16_t(m68kdasm_read_word()))); break;
    case 3: bd = m68kdasm_read_long(), bd_bits = 32; break;
    default: break;
  }
  uint32_t od = 0;
  int od_bits = 16;
  // The outer displacement follows the base displacement in the stream, so it is read second. Its
  // low two bits choose the size, 2 a word and 3 a long; with the index suppressed, codes 4 to 7
  // have none.
  if ((iis & 3) >= 2 && !(is && iis >= 4)) {
    if ((iis & 3) == 3)
      od = m68kdasm_read_long(), od_bits = 32;
    else
      od = uint32_t(int32_t(int16_t(m68kdasm_read_word())));
  }
  // These decide where the bracket closes. With base displacement $10, A1, D0.w and outer
  // displacement $4, code 2 gives ([$10,A1,D0.w],$4) and code 6 gives ([$10,A1],D0.w,$4).
  const bool pre = iis >= 1 && iis <= 3, post = iis >= 5;
  bool written = false;
  out.put('(');
  if (pre || post) out.put('[');
  if (bd) {
    out.text(m68kdasm_signed_hex_text(bd, bd_bits), 0, false);
    written = true;
  }
  if (!bs) {
    if (written) out.put(',');
    base_text(out, reg);
    written = true;
  }
  if (post) {
    out.put(']');
    written = true;
  }
  if (!is) {
    if (written) out.put(',');
    index_text(out, ext, true);
    written = true;
  }
  if (pre) {
    out.put(']');
    written = true;
  }
  if (od) {
    if (written) out.put(',');
    out.text(m68kdasm_signed_hex_text(od, od_bits), 0, false);
  }
  out.put(')');
  out.finish();
}

}  // namespace

const char* m68kdasm_ea_text(unsigned field, int size) {
  // Two buffers let MOVE hold source and destination at once; a third call overwrites the first
  // text.
  static char buffers[2][64];
  static int next = 0;
  char* text = buffers[next];
  next ^= 1;
  const int reg = int(field & 7);
  switch (field >> 3 & 7) {
    case 0: m68kdasm_print(text, 64, "D%d", reg); break;
    case 1: m68kdasm_print(text, 64, "A%d", reg); break;
    case 2: m68kdasm_print(text, 64, "(A%d)", reg); break;
    case 3: m68kdasm_print(text, 64, "(A%d)+", reg); break;
    case 4: m68kdasm_print(text, 64, "-(A%d)", reg); break;
    case 5:
      m68kdasm_print(text, 64, "(%s,A%d)", m68kdasm_signed_hex_text(m68kdasm_read_word(), 16), reg);
      break;
    case 6: indexed_text(text, 64, reg); break;
    default:
      switch (reg) {
        case 0: m68kdasm_print(text, 64, "$%x.w", m68kdasm_read_word()); break;
        case 1: m68kdasm_print(text, 64, "$%x.l", m68kdasm_read_long()); break;
        case 2: {
          // PC-relative operands count from the extension word itself. With that word at 0x1002
          // and d = 0xfffe the operand is (-$2,PC) and the comment shows $1000.
          const uint32_t at = m68kdasm_pc;
          const unsigned d = m68kdasm_read_word();
          m68kdasm_print(text, 64, "(%s,PC)", m68kdasm_signed_hex_text(d, 16));
          m68kdasm_print(m68kdasm_comment, sizeof m68kdasm_comment, "; ($%x)",
                         at + uint32_t(int32_t(int16_t(d))));
          break;
        }
        case 3: indexed_text(text, 64, -1); break;
        // This is the one mode that uses size, which sets both the digits shown and how far the
        // cursor moves.
        case 4: m68kdasm_print(text, 64, "#$%x", m68kdasm_read_imm(size)); break;
        default: m68kdasm_print(text, 64, "INVALID %x", field & 0x3f); break;
      }
      break;
  }
  return text;
}
