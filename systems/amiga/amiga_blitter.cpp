// The blitter: rectangles of chip-memory words through sources A, B, C and
// destination D under a logic function of eight minterms (LF, BLTCON0 bits
// 0-7; minterm k is A or NOT A by bit 2 of k, B by bit 1, C by bit 0), with
// A and B shifted, A masked by the first- and last-word masks, area fill in
// descending mode, and a line mode that steps D along an octant by the
// Bresenham term kept in BLTAPT. A BLTSIZE write starts it; the whole blit
// happens when a timer standing for its duration fires, then BBUSY drops
// and the blitter-done interrupt is posted.
#include "core/driver.h"
#include "core/errorlog.h"
#include "core/timer.h"
#include "systems/amiga/amiga.h"

namespace {

AmigaCustomRegs& r = amiga_custom;

constexpr int CON0_USEA = 0x0800, CON0_USEB = 0x0400, CON0_USEC = 0x0200, CON0_USED = 0x0100;
constexpr int CON1_LINE = 0x01, CON1_DESC = 0x02, CON1_FCI = 0x04, CON1_IFE = 0x08, CON1_EFE = 0x10,
              CON1_SING = 0x02, CON1_AUL = 0x04, CON1_SUL = 0x08, CON1_SUD = 0x10, CON1_SIGN = 0x40;
constexpr int use_bit[4] = {CON0_USEA, CON0_USEB, CON0_USEC, CON0_USED};

// Ascending shift by s: the first word of a row takes zeros from the left,
// the others the low bits of the word before.
uint16_t shift_ascending(uint16_t word, uint16_t old, int s, bool first) {
  if (!s) return word;
  if (first) return uint16_t(word >> s);
  return uint16_t(word >> s | (old & ((1 << s) - 1)) << (16 - s));
}
// Descending shift by s: to the left, the high bits of the word before
// coming in from the right.
uint16_t shift_descending(uint16_t word, uint16_t old, int s, bool first) {
  if (!s) return word;
  if (first) return uint16_t(word << s);
  return uint16_t(word << s | ((old >> (16 - s)) & ((1 << s) - 1)));
}

template <int K>
uint16_t term(uint16_t a, uint16_t b, uint16_t c) {
  const uint16_t ta = (K & 4) ? a : uint16_t(~a), tb = (K & 2) ? b : uint16_t(~b), tc = (K & 1) ? c : uint16_t(~c);
  return uint16_t(ta & tb & tc);
}

template <int K, bool Desc>
uint16_t area_minterm(uint16_t old_a, uint16_t old_b, uint16_t, uint16_t new_a, uint16_t new_b, uint16_t new_c,
                      bool first, bool last) {
  uint16_t a = new_a;
  if (first) a &= r.bltafwm;
  if (last) a &= r.bltalwm;
  const int ash = r.bltcon0 >> 12, bsh = r.bltcon1 >> 12;
  const auto shift = Desc ? shift_descending : shift_ascending;
  return term<K>(shift(a, old_a, ash, first), shift(new_b, old_b, bsh, first), new_c);
}

template <int K>
uint16_t line_minterm(uint16_t a, uint16_t b, uint16_t c) {
  return term<K>(a, b, c);
}

uint32_t channel_pointer(int ch) { return uint32_t(r.bltpth[ch]) << 16 | r.bltptl[ch]; }
void set_channel_pointer(int ch, uint32_t p) {
  r.bltpth[ch] = uint16_t((p >> 16) & 0x1f);
  r.bltptl[ch] = uint16_t(p & 0xfffe);
}

int width_words() { return (r.bltsize & 0x3f) ? (r.bltsize & 0x3f) : 64; }
int height_rows() { return (r.bltsize >> 6) ? (r.bltsize >> 6) : 1024; }

// Returns true when any result word was nonzero.
bool area_blit() {
  const int con0 = r.bltcon0, con1 = r.bltcon1;
  if (!(con0 & (CON0_USEA | CON0_USEB | CON0_USEC | CON0_USED))) return false;
  const bool desc = con1 & CON1_DESC;
  const bool fill = desc && (con1 & (CON1_EFE | CON1_IFE));
  const AmigaAreaMinterm* table = desc ? amiga_minterm_desc : amiga_minterm_asc;
  const int lf = con0 & 0xff;
  uint32_t ptr[4];
  for (int ch = 0; ch < 4; ++ch) ptr[ch] = channel_pointer(ch);
  const uint32_t step = desc ? uint32_t(-2) : 2u;
  const int width = width_words(), height = height_rows();
  int carry = (con1 & CON1_FCI) ? 1 : 0;
  bool nonzero = false;
  for (int row = 0; row < height; ++row) {
    for (int j = 0; j < width; ++j) {
      const uint16_t old_a = r.bltadat, old_b = r.bltbdat, old_c = r.bltcdat;
      const uint16_t a = (con0 & CON0_USEA) ? amiga_chip_read(ptr[AMIGA_BLT_A]) : old_a;
      const uint16_t b = (con0 & CON0_USEB) ? amiga_chip_read(ptr[AMIGA_BLT_B]) : old_b;
      const uint16_t c = (con0 & CON0_USEC) ? amiga_chip_read(ptr[AMIGA_BLT_C]) : old_c;
      const bool first = j == 0, last = j == width - 1;
      uint16_t result = 0;
      for (int k = 0; k < 8; ++k)
        if (lf & (1 << k)) result |= table[k](old_a, old_b, old_c, a, b, c, first, last);
      r.bltadat = a, r.bltbdat = b, r.bltcdat = c;
      if (fill) result = amiga_blitter_fill(result, con1, &carry);
      nonzero |= result != 0;
      if (con0 & CON0_USED) amiga_chip_write(ptr[AMIGA_BLT_D], result);
      for (int ch = 0; ch < 4; ++ch)
        if (con0 & use_bit[ch]) ptr[ch] += step;
    }
    for (int ch = 0; ch < 4; ++ch)
      if (con0 & use_bit[ch]) ptr[ch] += desc ? uint32_t(-r.bltmod[ch]) : uint32_t(r.bltmod[ch]);
  }
  for (int ch = 0; ch < 4; ++ch)
    if (con0 & use_bit[ch]) set_channel_pointer(ch, ptr[ch]);
  return nonzero;
}

// One bit step of the line's x within its word; C and D follow a word.
void step_bit(int* x, bool down, uint32_t* c, uint32_t* d) {
  if (down) {
    if (--*x < 0) *x = 15, *c -= 2, *d -= 2;
  } else {
    if (++*x > 15) *x = 0, *c += 2, *d += 2;
  }
}
void step_row(bool up, uint32_t* c, uint32_t* d) {
  const uint32_t mod = uint32_t(int32_t(r.bltmod[AMIGA_BLT_C]));
  if (up)
    *c -= mod, *d -= mod;
  else
    *c += mod, *d += mod;
}

uint16_t rotate_right(uint16_t v, int s) { return s ? uint16_t(v >> s | v << (16 - s)) : v; }

bool line_blit() {
  const int con0 = r.bltcon0, con1 = r.bltcon1;
  if ((r.bltsize & 0x3f) != 2) logerror("Blitter: BLTSIZE.w != 2 in line mode!\n");
  if ((con0 & (CON0_USEA | CON0_USEC | CON0_USED)) != (CON0_USEA | CON0_USEC | CON0_USED))
    logerror("Blitter: Channel selection incorrect in line mode!\n");
  int x = con0 >> 12;
  uint32_t e = channel_pointer(AMIGA_BLT_A);
  uint32_t c = channel_pointer(AMIGA_BLT_C), d = channel_pointer(AMIGA_BLT_D);
  bool sign = con1 & CON1_SIGN;
  uint16_t t = rotate_right(r.bltbdat, con1 >> 12);
  bool drawn = false, nonzero = false;
  uint16_t a = r.bltadat;
  const bool sud = con1 & CON1_SUD, sul = con1 & CON1_SUL, aul = con1 & CON1_AUL;
  const int lf = con0 & 0xff;
  for (int step = 0, steps = height_rows(); step < steps; ++step) {
    const uint32_t dest = d;
    if (con0 & CON0_USEC) r.bltcdat = amiga_chip_read(c);
    a = uint16_t(r.bltadat >> x);
    if ((con1 & CON1_SING) && drawn) a = 0;
    drawn = true;
    const uint16_t b = (t & 1) ? 0xffff : 0;
    uint16_t result = 0;
    for (int k = 0; k < 8; ++k)
      if (lf & (1 << k)) result |= amiga_minterm_line[k](a, b, r.bltcdat);
    if (!sign) {
      e += uint32_t(int32_t(r.bltmod[AMIGA_BLT_A]));
      if (sud) {
        step_row(sul, &c, &d);
        drawn = false;
      } else {
        step_bit(&x, sul, &c, &d);
      }
    } else {
      e += uint32_t(int32_t(r.bltmod[AMIGA_BLT_B]));
    }
    if (sud) {
      step_bit(&x, aul, &c, &d);
    } else {
      step_row(aul, &c, &d);
      drawn = false;
    }
    sign = e & 0x8000;
    nonzero |= result != 0;
    if (con0 & CON0_USED) amiga_chip_write(dest, result);
    t = uint16_t(t << 1 | t >> 15);
  }
  r.bltadat = a;
  r.bltbdat = t;
  set_channel_pointer(AMIGA_BLT_A, e);
  r.bltptl[AMIGA_BLT_A] = uint16_t(e);  // the error term keeps its low bit
  set_channel_pointer(AMIGA_BLT_C, c);
  set_channel_pointer(AMIGA_BLT_D, d);
  return nonzero;
}

}  // namespace

const AmigaAreaMinterm amiga_minterm_asc[8] = {
    area_minterm<0, false>, area_minterm<1, false>, area_minterm<2, false>, area_minterm<3, false>,
    area_minterm<4, false>, area_minterm<5, false>, area_minterm<6, false>, area_minterm<7, false>,
};
const AmigaAreaMinterm amiga_minterm_desc[8] = {
    area_minterm<0, true>, area_minterm<1, true>, area_minterm<2, true>, area_minterm<3, true>,
    area_minterm<4, true>, area_minterm<5, true>, area_minterm<6, true>, area_minterm<7, true>,
};
const AmigaLineMinterm amiga_minterm_line[8] = {
    line_minterm<0>, line_minterm<1>, line_minterm<2>, line_minterm<3>,
    line_minterm<4>, line_minterm<5>, line_minterm<6>, line_minterm<7>,
};

uint16_t amiga_blitter_fill(uint16_t word, int con1, int* carry) {
  uint16_t out = 0;
  for (int bit = 0; bit < 16; ++bit) {
    int o = *carry;
    if (word & (1 << bit)) {
      o = ((con1 & CON1_EFE) ? *carry : 0) | ((con1 & CON1_IFE) ? 1 : 0);
      *carry ^= 1;
    }
    out = uint16_t(out | o << bit);
  }
  return out;
}

double amiga_blitter_duration() {
  int cycles = 8;
  if (!(r.bltcon1 & CON1_LINE)) {
    cycles = 4;
    if (r.bltcon0 & CON0_USEB) cycles += 2;
    if ((r.bltcon0 & CON0_USEC) && (r.bltcon0 & CON0_USED)) cycles += 2;
  }
  return double(width_words()) * height_rows() * cycles / Machine->setup->cpus[0].clock;
}

void amiga_blitter_start() {
  if ((r.dmacon & (AMIGA_DMA_ENABLE | AMIGA_DMA_BLITTER)) != (AMIGA_DMA_ENABLE | AMIGA_DMA_BLITTER)) return;
  if (r.dmacon & AMIGA_DMA_BBUSY) {
    logerror("This program is playing tricks with the blitter\n");
    return;
  }
  r.dmacon |= AMIGA_DMA_BBUSY;
  timer_add_oneshot(amiga_blitter_duration(), 0, amiga_blitter_execute);
}

void amiga_blitter_execute(int) {
  r.dmacon |= AMIGA_DMA_BZERO;
  const bool nonzero = (r.bltcon1 & CON1_LINE) ? line_blit() : area_blit();
  r.dmacon &= uint16_t(~AMIGA_DMA_BBUSY);
  if (nonzero) r.dmacon &= uint16_t(~AMIGA_DMA_BZERO);
  amiga_post_interrupt(AMIGA_INT_BLITTER);
}
