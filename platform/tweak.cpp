// Tweaked VGA and 15.75 kHz modes. A register set lists the misc output
// register, CRTC 00h-09h (horizontal timing, overflow, maximum scan line),
// CRTC 10h-17h (vertical timing, offset, underline, mode control) and the
// sequencer's clocking mode (01h) and memory mode (04h). The CRTC's 10-bit
// vertical values keep bits 8 and 9 in the overflow register 07h (and the
// vertical blank start's bit 9 in 09h bit 5):
//   07h: b0 total.8, b1 display end.8, b2 retrace start.8, b3 blank start.8,
//        b4 line compare.8, b5 total.9, b6 display end.9, b7 retrace start.9
#include "platform/tweak.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/options.h"
#include "platform/display.h"
#include "platform/vga_model.h"

namespace {

using Set = std::array<VgaRegister, VGA_SET_ROWS>;

// misc, CRTC 00h-09h, CRTC 10h-17h, sequencer 01h, sequencer 04h.
constexpr Set make_set(std::array<uint8_t, VGA_SET_ROWS> v) {
  // The position of a byte decides its register, so a new set must keep the column order of the
  // tables below. CRTC 0Ah-0Fh (cursor and start address) have no column and keep what the mode
  // set before it left there.
  Set s{};
  s[0] = {VGA_MISC_WRITE, 0, v[0]};
  for (int i = 0; i < 10; ++i) s[1 + i] = {VGA_CRTC, uint8_t(i), v[1 + i]};
  for (int i = 0; i < 8; ++i) s[11 + i] = {VGA_CRTC, uint8_t(0x10 + i), v[11 + i]};
  s[19] = {VGA_SEQ, 0x01, v[19]};
  s[20] = {VGA_SEQ, 0x04, v[20]};
  return s;
}

// Tweaked VGA sets.
//                                misc  00    01    02    03    04    05    06    07    08    09    10    11    12    13    14    15    16    17    S1    S4
constexpr Set t240x256  = make_set({0xE7, 0x67, 0x3B, 0x40, 0x42, 0x4E, 0x9A, 0x23, 0xB2, 0x00, 0x61, 0x0A, 0xAC, 0xFF, 0x1E, 0x40, 0x07, 0x11, 0xA3, 0x01, 0x0E});
constexpr Set t256x240  = make_set({0xE3, 0x55, 0x3F, 0x80, 0x90, 0x49, 0x80, 0x43, 0xB2, 0x00, 0x61, 0x04, 0xAC, 0xDF, 0x20, 0x40, 0x07, 0x11, 0xA3, 0x01, 0x0E});
// Same picture size as the next set; tweaked_modes tells the two apart by the vert column, which
// takes this one for transposed machines.
constexpr Set t256x256v = make_set({0xE7, 0x6C, 0x3F, 0x40, 0x42, 0x51, 0x9A, 0x23, 0xB2, 0x00, 0x61, 0x0A, 0xAC, 0xFF, 0x20, 0x40, 0x07, 0x11, 0xA3, 0x01, 0x0E});
constexpr Set t256x256h = make_set({0xE3, 0x55, 0x3F, 0x40, 0x90, 0x49, 0x80, 0x60, 0xB2, 0x00, 0x61, 0x28, 0xAC, 0xFF, 0x20, 0x40, 0x07, 0x11, 0xA3, 0x01, 0x0E});
constexpr Set t224x288  = make_set({0xE7, 0x5F, 0x37, 0x38, 0x82, 0x49, 0x9A, 0x53, 0xF0, 0x00, 0x61, 0x40, 0xAC, 0x3F, 0x1C, 0x40, 0x40, 0x4A, 0xA3, 0x01, 0x0E});
constexpr Set t288x224  = make_set({0xE3, 0x5F, 0x47, 0x49, 0x90, 0x50, 0x80, 0x0C, 0x3E, 0x00, 0x41, 0xD8, 0xAC, 0xBF, 0x24, 0x40, 0xC2, 0xF4, 0xA3, 0x01, 0x0E});
constexpr Set t240x320  = make_set({0xE7, 0x5A, 0x3B, 0x3C, 0x96, 0x47, 0x14, 0x8C, 0xF0, 0x00, 0x61, 0x80, 0x92, 0x7F, 0x1E, 0x00, 0x80, 0x84, 0xE3, 0x01, 0x06});
constexpr Set t320x240  = make_set({0xE3, 0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0x0C, 0x3E, 0x00, 0x41, 0xE9, 0xAC, 0xDF, 0x28, 0x00, 0xE7, 0x06, 0xE3, 0x01, 0x06});
constexpr Set t336x240  = make_set({0xE3, 0x5F, 0x53, 0x56, 0x80, 0x57, 0x9B, 0x0C, 0x3E, 0x00, 0x41, 0xE5, 0xAC, 0xDF, 0x2A, 0x00, 0xE8, 0x02, 0xE3, 0x01, 0x06});
constexpr Set t384x224  = make_set({0xE7, 0x6C, 0x5F, 0x61, 0x8B, 0x62, 0x86, 0x0C, 0x3E, 0x00, 0x41, 0xD8, 0xAC, 0xBF, 0x30, 0x00, 0xC2, 0xF4, 0xE3, 0x01, 0x06});
constexpr Set t384x240  = make_set({0xE7, 0x6C, 0x5F, 0x61, 0x8B, 0x62, 0x86, 0x0C, 0x3E, 0x00, 0x41, 0xE9, 0xAC, 0xDF, 0x30, 0x00, 0xE8, 0x04, 0xE3, 0x01, 0x06});
constexpr Set t384x256  = make_set({0xE7, 0x6C, 0x5F, 0x61, 0x8B, 0x62, 0x86, 0x23, 0x36, 0x00, 0x61, 0xFF, 0xAC, 0xFF, 0x30, 0x00, 0x07, 0x11, 0xE3, 0x01, 0x06});

// 15.75 kHz sets.
//                                misc  00    01    02    03    04    05    06    07    08    09    10    11    12    13    14    15    16    17    S1    S4
constexpr Set a224x288  = make_set({0xE3, 0x5D, 0x37, 0x37, 0x82, 0x42, 0x96, 0x38, 0x1F, 0x00, 0x40, 0x21, 0xBF, 0x1F, 0x1C, 0x00, 0x22, 0x28, 0xE3, 0x09, 0x06});
constexpr Set a256x240  = make_set({0xE3, 0x5D, 0x3F, 0x40, 0x97, 0x47, 0x13, 0x09, 0x11, 0x00, 0x40, 0xF2, 0xA4, 0xEF, 0x20, 0x00, 0xF0, 0xF2, 0xE3, 0x09, 0x06});
constexpr Set a256x256  = make_set({0xE3, 0x5D, 0x3F, 0x40, 0x97, 0x47, 0x13, 0x17, 0x1D, 0x00, 0x40, 0x00, 0xA2, 0xFF, 0x20, 0x00, 0x01, 0x0C, 0xE3, 0x09, 0x06});
constexpr Set a288x224  = make_set({0xE3, 0x5D, 0x47, 0x47, 0x90, 0x4C, 0x16, 0x09, 0x11, 0x00, 0x40, 0xEB, 0xA2, 0xDF, 0x24, 0x00, 0xE2, 0x02, 0xE3, 0x09, 0x06});
constexpr Set a320x240  = make_set({0xE7, 0x69, 0x4F, 0x4F, 0x91, 0x55, 0x1F, 0x09, 0x11, 0x00, 0x40, 0xF2, 0xA4, 0xEF, 0x28, 0x00, 0xF0, 0xF2, 0xE3, 0x09, 0x06});
constexpr Set a320x256  = make_set({0xE7, 0x69, 0x4F, 0x4F, 0x91, 0x55, 0x1F, 0x17, 0x1D, 0x00, 0x40, 0x00, 0xA4, 0xFF, 0x28, 0x00, 0x01, 0x0C, 0xE3, 0x09, 0x06});
constexpr Set a352x240  = make_set({0xE7, 0x6A, 0x57, 0x57, 0x81, 0x59, 0x03, 0x09, 0x11, 0x00, 0x40, 0xF2, 0xA4, 0xEF, 0x2C, 0x00, 0xF0, 0xF2, 0xE3, 0x09, 0x06});
constexpr Set a352x256  = make_set({0xE7, 0x6A, 0x57, 0x57, 0x81, 0x59, 0x03, 0x17, 0x1D, 0x00, 0x40, 0x00, 0xA4, 0xFF, 0x2C, 0x00, 0x01, 0x0C, 0xE3, 0x09, 0x06});
constexpr Set a368x224  = make_set({0xE7, 0x6A, 0x5B, 0x5B, 0x87, 0x5C, 0x03, 0x09, 0x11, 0x00, 0x40, 0xEB, 0xA2, 0xDF, 0x2E, 0x00, 0xE2, 0x02, 0xE3, 0x09, 0x06});
constexpr Set a368x240  = make_set({0xE7, 0x6A, 0x5B, 0x5B, 0x87, 0x5C, 0x03, 0x09, 0x11, 0x00, 0x40, 0xF2, 0xA4, 0xEF, 0x2E, 0x00, 0xF0, 0xF2, 0xE3, 0x09, 0x06});
constexpr Set a368x256  = make_set({0xE7, 0x6A, 0x5B, 0x5B, 0x87, 0x5C, 0x03, 0x17, 0x1D, 0x00, 0x40, 0x00, 0xA2, 0xFF, 0x2E, 0x00, 0x01, 0x0C, 0xE3, 0x09, 0x06});
// Serves two rows of arcade_modes: 512x224, and 512x448 with half set, where 448 picture lines are
// shown as 224.
constexpr Set a512x224  = make_set({0xE3, 0xBF, 0x7F, 0x7F, 0x94, 0x90, 0x84, 0x09, 0x11, 0x00, 0x40, 0xEB, 0xA2, 0xDF, 0x40, 0x00, 0xE2, 0x02, 0xE3, 0x01, 0x06});
constexpr Set a512x256  = make_set({0xE3, 0xBF, 0x7F, 0x7F, 0x94, 0x90, 0x84, 0x17, 0x1D, 0x00, 0x40, 0x00, 0xA2, 0xFF, 0x40, 0x00, 0x01, 0x0C, 0xE3, 0x01, 0x06});

}  // namespace

// The [tweaked] key rows (tweaked_defaults of options.h) are the last column.
const TweakedModeRow tweaked_modes[] = {
    // w,  h,   set               rows          clk unch vert key
    {240, 256, t240x256.data(),  VGA_SET_ROWS, 1, 0, 1, 1},
    {256, 240, t256x240.data(),  VGA_SET_ROWS, 0, 0, 0, 2},
    {256, 256, t256x256v.data(), VGA_SET_ROWS, 1, 0, 1, 3},
    {256, 256, t256x256h.data(), VGA_SET_ROWS, 0, 0, 0, 4},
    {224, 288, t224x288.data(),  VGA_SET_ROWS, 1, 0, 1, 0},
    {288, 224, t288x224.data(),  VGA_SET_ROWS, 0, 0, 0, 5},
    {240, 320, t240x320.data(),  VGA_SET_ROWS, 1, 1, 1, 6},
    {320, 240, t320x240.data(),  VGA_SET_ROWS, 0, 1, 0, 7},
    {336, 240, t336x240.data(),  VGA_SET_ROWS, 0, 1, 0, 8},
    {384, 224, t384x224.data(),  VGA_SET_ROWS, 1, 1, 0, 9},
    {384, 240, t384x240.data(),  VGA_SET_ROWS, 1, 1, 0, 10},
    {384, 256, t384x256.data(),  VGA_SET_ROWS, 1, 1, 0, 11},
    {0, 0, nullptr, 0, 0, 0, 0, -1},
};

// The 320x256 keys are read but no override row uses them.
const ArcadeModeRow arcade_modes[] = {
    // w,  h,   set               rows          clk vesa ntsc half limit key
    {224, 288, a224x288.data(), VGA_SET_ROWS, 0, 0, 0, 0, 224, 12},
    {256, 240, a256x240.data(), VGA_SET_ROWS, 0, 0, 1, 0, 256, 14},
    {256, 256, a256x256.data(), VGA_SET_ROWS, 0, 0, 0, 0, 256, 15},
    {288, 224, a288x224.data(), VGA_SET_ROWS, 0, 0, 1, 0, 288, 13},
    {320, 240, a320x240.data(), VGA_SET_ROWS, 1, 0, 1, 0, 320, 16},
    {320, 256, a320x256.data(), VGA_SET_ROWS, 1, 0, 0, 0, 320, -1},
    {352, 240, a352x240.data(), VGA_SET_ROWS, 1, 0, 1, 0, 352, 18},
    {352, 256, a352x256.data(), VGA_SET_ROWS, 1, 0, 0, 0, 352, 19},
    {368, 224, a368x224.data(), VGA_SET_ROWS, 1, 0, 1, 0, 384, 20},
    {368, 240, a368x240.data(), VGA_SET_ROWS, 1, 0, 1, 0, 384, 21},
    {368, 256, a368x256.data(), VGA_SET_ROWS, 1, 0, 0, 0, 384, 22},
    {512, 224, a512x224.data(), VGA_SET_ROWS, 0, 0, 1, 0, 512, 23},
    {512, 256, a512x256.data(), VGA_SET_ROWS, 0, 0, 0, 0, 512, 24},
    {640, 480, nullptr,         0,            0, 1, 1, 0, 640, -1},
    {512, 448, a512x224.data(), VGA_SET_ROWS, 0, 0, 1, 1, 512, 25},
    {512, 512, a512x256.data(), VGA_SET_ROWS, 0, 0, 0, 1, 512, 26},
    {0, 0, nullptr, 0, 0, 0, 0, 0, 0, -1},
};

// Port and index are both compared because the CRTC and the sequencer both have a register 01h and
// 04h. The first match wins; -1 means the set has no such row and cannot be mistaken for a
// register value, which is 0 to 255.
int vga_set_value(const VgaRegisterSet& set, uint32_t port, int index) {
  for (const VgaRegister& r : set)
    if (r.port == port && r.index == index) return r.value;
  return -1;
}

// Changes a row in place, so the order in which vga_write_register_set sends the registers stays
// the same.
void vga_set_store(VgaRegisterSet& set, uint32_t port, int index, int value) {
  for (VgaRegister& r : set)
    if (r.port == port && r.index == index) {
      // Only the low eight bits are kept; the callers place the higher bits of a timing value in
      // other registers themselves.
      r.value = static_cast<uint8_t>(value);
      return;
    }
  // A register the set did not have goes to the end and is therefore written last.
  set.push_back({port, static_cast<uint8_t>(index), static_cast<uint8_t>(value)});
}

namespace {

// The 10-bit vertical values of a set.
struct Vertical {
  // Values as the registers hold them: display_end is the number of the last line shown, so 480
  // lines give 479 and the first line after the picture is display_end + 1.
  int total, display_end, retrace_start, blank_start;
};

// A missing register counts as 0; the -1 of vga_set_value would otherwise set every bit in the
// masks and shifts below.
int crtc(const VgaRegisterSet& s, int i) { return std::max(0, vga_set_value(s, VGA_CRTC, i)); }

// Joins each low byte with its two high bits. For t256x240, 06h = 43h and 07h = B2h: bit 0 is
// clear and bit 5 gives 200h, so the total is 243h = 579. In the same way 12h = DFh with bit 1
// gives a display end of 1DFh = 479.
Vertical read_vertical(const VgaRegisterSet& s) {
  const int ov = crtc(s, 0x07), msl = crtc(s, 0x09);
  return {crtc(s, 0x06) | (ov & 0x01) << 8 | (ov & 0x20) << 4,
          crtc(s, 0x12) | (ov & 0x02) << 7 | (ov & 0x40) << 3,
          crtc(s, 0x10) | (ov & 0x04) << 6 | (ov & 0x80) << 2,
          crtc(s, 0x15) | (ov & 0x08) << 5 | (msl & 0x20) << 4};
}

// Writes the low bytes and the overflow bits of the four values (line
// compare bit 8 and the rest of 09h are kept).
void write_vertical(VgaRegisterSet& s, const Vertical& v) {
  // The inverse of read_vertical, for values up to 1023; higher bits have no place in the
  // registers and are dropped.
  vga_set_store(s, VGA_CRTC, 0x06, v.total & 0xff);
  vga_set_store(s, VGA_CRTC, 0x12, v.display_end & 0xff);
  vga_set_store(s, VGA_CRTC, 0x10, v.retrace_start & 0xff);
  vga_set_store(s, VGA_CRTC, 0x15, v.blank_start & 0xff);
  // Starts from the present 07h, but takes only bit 4 from it; the other seven bits are rebuilt
  // from v, so changing one value cannot leave a stale high bit behind.
  const int ov = (crtc(s, 0x07) & 0x10) | (v.total >> 8 & 1) | (v.display_end >> 8 & 1) << 1 |
                 (v.retrace_start >> 8 & 1) << 2 | (v.blank_start >> 8 & 1) << 3 | (v.total >> 9 & 1) << 5 |
                 (v.display_end >> 9 & 1) << 6 | (v.retrace_start >> 9 & 1) << 7;
  vga_set_store(s, VGA_CRTC, 0x07, ov);
  vga_set_store(s, VGA_CRTC, 0x09, (crtc(s, 0x09) & ~0x20) | (v.blank_start >> 9 & 1) << 5);
}

// The last set written by tweak_enter_register_mode or generic_set_mode. It is empty until one of
// them succeeds, and the ATI driver does not touch it.
VgaRegisterSet programmed;

}  // namespace

// Moves the picture by moving the retrace pulse: a later retrace start shifts the picture left or
// up. Totals and display ends stay; blanking and the retrace ends are recomputed from the new
// start, so the values the tables hold for them are not used. The horizontal pulse is 11
// characters wide when the misc register is exactly E7h, otherwise 10.
void tweak_center(VgaRegisterSet& s, int centerx, int centery) {
  // Horizontal, in character clocks.
  int width = vga_set_value(s, VGA_MISC_WRITE, 0) == 0xE7 ? 11 : 10;
  const int total = crtc(s, 0x00), display_end = crtc(s, 0x01);
  if (total > 0x96) {
    // Double-width character clocks: the same picture shift needs twice the count.
    centerx *= 2;
    // The 512-wide 15.75 kHz sets have a total of BFh = 191, above 96h = 150, so their pulse of 10
    // characters becomes 20.
    width *= 2;
  }
  // However negative centerx is, retrace cannot start inside the picture. For t256x240 (total 85,
  // display end 63, start 73) with centerx 0 the start stays 73, the pulse ends at 83 and blanking
  // runs from 64 to 85; a centerx of -20 would ask for 53 and gets 64.
  const int hrs = std::max(crtc(s, 0x04) + centerx, display_end + 1);
  const int hre = std::min(hrs + width, total);
  const int hbs = std::min(display_end + 1, hrs);
  const int hbe = std::min(hre + 2, total);
  vga_set_store(s, VGA_CRTC, 0x02, hbs);
  // The blanking end is compared by its low six bits only: five go here and the sixth into bit 7
  // of 05h. Bit 7 of 03h must be 1 for CRTC 10h and 11h to be readable, and vga_write_register_set
  // reads 11h.
  vga_set_store(s, VGA_CRTC, 0x03, (hbe & 0x1f) | 0x80);
  vga_set_store(s, VGA_CRTC, 0x04, hrs);
  // For the blanking end 85 and pulse end 83 above this gives 13h: bit 5 of 85 is clear, and 83 &
  // 1Fh is 13h.
  vga_set_store(s, VGA_CRTC, 0x05, (hbe & 0x20) << 2 | (hre & 0x1f));

  // Vertical, in lines.
  Vertical v = read_vertical(s);
  // The same lower limit as for the horizontal pulse: the first retrace line is at the earliest
  // the one after the picture.
  v.retrace_start = std::max(v.retrace_start + centery, v.display_end + 1);
  const int vre = std::min(v.retrace_start + 2, v.total);
  // The retrace end has four bits. Bit 7 locks CRTC 00h-07h again and bit 5 keeps the vertical
  // interrupt off. The lock does no harm while the set is being written, since the row for 11h
  // comes after those of 00h-07h.
  vga_set_store(s, VGA_CRTC, 0x11, (vre & 0x0f) | 0xA0);
  // Blanking starts two lines after the last shown line, or with the retrace if that comes sooner:
  // 481 for a display end of 479 and a retrace start of 516.
  v.blank_start = std::min(v.display_end + 2, v.retrace_start);
  vga_set_store(s, VGA_CRTC, 0x16, std::min(vre + 2, v.total) & 0xff);
  // Must come after both vertical starts are final, as it spreads their high bits over 07h and
  // 09h.
  write_vertical(s, v);
}

// Returns a copy in which each line is shown once instead of twice, by halving the vertical values
// and clearing the maximum scan line. It expects a set that tweak_center has already been through.
// A total of 579, display end 479 and retrace start 516 become 289, 239 and 258.
VgaRegisterSet tweak_make_scanlines(const VgaRegisterSet& set, int centery) {
  // Only a line-doubled set (maximum scan line 1) can show its lines singly.
  if (!(crtc(set, 0x09) & 1)) return set;
  VgaRegisterSet s = set;
  const Vertical old = read_vertical(set);
  Vertical v;
  // Halves the number of lines, not the register value: 479 stands for 480 lines, which become
  // 240, stored as 239.
  v.display_end = ((old.display_end + 1) >> 1) - 1;
  v.total = old.total >> 1;
  v.retrace_start = old.retrace_start >> 1;
  // Example: total 524, display end 479 and retrace start 489 halve to 262, 239 and 244. That
  // leaves 262 - 240 = 22 lines, so the retrace start becomes 239 and the total 264. A centery
  // other than 0 skips this step, so that the position the user chose survives.
  if (v.total - (v.display_end + 1) <= 39 && centery == 0) {
    // Too little room for the halved porches: retrace right after the picture.
    v.retrace_start = v.display_end;
    v.total += 2;
  }
  v.retrace_start = std::max(v.retrace_start, v.display_end);
  const int vre = v.retrace_start + 2;
  v.blank_start = std::min(v.display_end + 1, vre);
  const int vbe = vre + 1;
  // Leaves at least nine lines after the ends of retrace and blanking, whatever total the halving
  // gave.
  v.total = std::max({v.total, vre + 9, vbe + 9});
  // The upper half of 11h holds the lock and interrupt bits and stays as it was; only the four-bit
  // retrace end changes.
  vga_set_store(s, VGA_CRTC, 0x11, (crtc(s, 0x11) & 0xf0) | (vre & 0x0f));
  vga_set_store(s, VGA_CRTC, 0x16, vbe & 0xff);
  // The low five bits become 0, which is what shows every line once. 40h is bit 9 of the line
  // compare, kept high so that the screen is not split inside the picture.
  vga_set_store(s, VGA_CRTC, 0x09, 0x40 | (v.blank_start >> 9 & 1) << 5);
  write_vertical(s, v);
  return s;
}

// Sends the rows in the order of the set, so that order is part of a set's meaning. Registers
// without a row keep their values.
void vga_write_register_set(const VgaRegisterSet& set) {
  VgaModel& vga = display_hardware().vga;
  // CRTC 00h-07h stay locked while 11h bit 7 is set.
  vga.out(VGA_CRTC, 0x11);
  const uint8_t protect = vga.in(VGA_CRTC + 1);
  // Without this the writes to 00h-07h would be ignored whenever the previous mode left the lock
  // on. The set's own 11h row decides whether they are locked again afterwards.
  vga.out(VGA_CRTC + 1, protect & 0x7f);
  for (const VgaRegister& r : set) {
    switch (r.port) {
      case VGA_ATTR:
        vga.in(VGA_STATUS);  // reset the flip-flop to "index"
        // Index and data share this one port. Bit 5 of the index keeps the palette connected to
        // the display; without it the screen would stay blank.
        vga.out(VGA_ATTR, r.index | 0x20);
        vga.out(VGA_ATTR, r.value);
        break;
      // The misc output register is a port of its own, without an index to select first.
      case VGA_MISC_WRITE: vga.out(r.port, r.value); break;
      default:
        vga.out(r.port, r.index);
        vga.out(r.port + 1, r.value);
        break;
    }
  }
}

// A reference to the live set, not a snapshot: the next successful register mode changes what the
// caller sees.
const VgaRegisterSet& tweak_programmed_set() { return programmed; }

// Returns 0 when a register set was programmed, 1 on an error, and 2 when no register set applies
// and the size has to be shown another way. The 15.75 kHz table is asked first, then the tweaked
// one; the chosen set is copied, adjusted and written on top of mode 13h.
int tweak_enter_register_mode() {
  PlatformOptions& opt = platform_options;
  const int w = display.gfx_width, h = display.gfx_height;
  const bool transposed = Machine && (Machine->orientation & ORIENT_TRANSPOSE);
  const int fps = Machine && Machine->setup ? Machine->setup->frame_rate : 60;
  const VgaRegister* regs = nullptr;
  int count = 0, clock = 0, key = -1;
  bool arcade_row = false;
  // Cleared first because only a 15.75 kHz row sets it, and a value from an earlier mode would
  // halve the height below.
  display.half = 0;

  if (display.arcade_15khz) {
    const ArcadeModeRow* row = arcade_modes;
    while (row->width && !(row->width == w && row->height == h)) ++row;
    if (!row->width) {
      std::printf("\nNo %dx%d 15.75KHz mode available.\n", w, h);
      return 1;
    }
    // The VESA row has no register set, so it cannot be combined with the tweaked flag.
    if (row->vesa && opt.tweak) {
      std::printf("\n %dx%d SVGA 15.75KHz mode only available if tweaked flag is set to 0\n", w, h);
      return 1;
    }
    // Monitor 3 passes this check and the next one, 1 passes only for rows marked ntsc, and 2 only
    // for the rest. So 256x240 opens on 1 or 3, and 256x256 on 2 or 3.
    if (row->ntsc && opt.monitor != 3 && opt.monitor != 1) {
      std::printf("\n %dx%d 15.75KHz mode only available if -monitor set to 'arcade' or 'ntsc' \n", w, h);
      return 1;
    }
    if (!row->ntsc && opt.monitor != 3 && opt.monitor != 2) {
      std::printf("\n %dx%d 15.75KHz mode only available if -monitor set to 'arcade' or 'pal' \n", w, h);
      return 1;
    }
    regs = row->regs;
    count = row->count;
    display.use_vesa = row->vesa;
    display.unchained = !row->vesa;
    display.half = row->half;
    clock = row->clock;
    key = row->override_key;
    arcade_row = true;
    logerror("15.75KHz mode (%dx%d) vesa:%d half:%d unchained:%d\n", w, h, display.use_vesa, display.half,
             display.unchained);
    // The display fields are already filled in here, so whoever handles the 2 finds use_vesa and
    // half set for this row.
    if (row->vesa) return 2;
  }

  if (!arcade_row && opt.tweak) {
    const TweakedModeRow* pick = nullptr;
    if (w <= 256 && h <= 256 && opt.vsync && fps == 57) {
      // 57 Hz machines synchronise best to the 256x256 timing.
      for (const TweakedModeRow* r = tweaked_modes; r->width; ++r)
        if (r->width == 256 && r->height == 256 && r->vertical == int(transposed)) pick = r;
      // The mode is larger than the picture here: a 224x256 picture, for example, gets the full
      // 256x256. The table has a 256x256 row for both orientations, so pick is always found in
      // this branch.
      display.gfx_width = display.gfx_height = 256;
    } else {
      // The orientation must match as well as the size: 240x256 is listed for transposed machines
      // only, so an upright machine of that size finds nothing and the function returns 2.
      for (const TweakedModeRow* r = tweaked_modes; r->width && !pick; ++r)
        if (r->width == w && r->height == h && r->vertical == int(transposed)) pick = r;
    }
    if (pick) {
      regs = pick->regs;
      count = pick->count;
      // -1 leaves the choice to the table. Rows of the 15.75 kHz table do not look at vgafreq.
      clock = opt.vgafreq == -1 ? pick->clock : opt.vgafreq;
      display.unchained = pick->unchained;
      if (pick->unchained) display.use_dirty = 0;  // changed cells cannot follow the page flips
      key = pick->override_key;
    }
  }
  if (!regs) return 2;
  // The clock select is a two-bit field, while vgafreq can hold any number.
  clock = std::clamp(clock, 0, 3);
  // Recorded in every case, but it goes into bits 2-3 of the misc register only with vsync,
  // alwayssynced or waitvsync on; otherwise the set keeps its own clock bits.
  display.clock_select = clock;
  display.use_vesa = 0;

  // A copy, because the steps below change values and the tables are constant.
  VgaRegisterSet set(regs, regs + count);
  if (opt.vsync || opt.alwayssynced || opt.waitvsync)
    vga_set_store(set, VGA_MISC_WRITE, 0, (vga_set_value(set, VGA_MISC_WRITE, 0) & ~0x0c) | clock << 2);

  if (opt.triplebuffer) {
    const int gw = display.gfx_width, gh = display.gfx_height;
    // Three pages must fit the 256 KB of a standard VGA: 320x240 needs 230400 bytes and fits,
    // 384x240 needs 276480 and does not. The request is then dropped, and the mode still opens
    // without it.
    if (gw * gh * 3 > 262144) {
      logerror("tweaked mode %dx%d is too large to triple buffer\ntriple buffering disabled\n", gw, gh);
      opt.triplebuffer = 0;
    } else {
      logerror("unchained VGA triple buffering page size :%d\n", gw * gh / 4);
      // Only unchained memory reaches beyond the first 64 KB, so a chained set is switched over
      // here. The three registers get the values the unchained sets above already have: byte
      // addressing in the CRTC and chain-4 off in the sequencer.
      display.unchained = 1;
      vga_set_store(set, VGA_CRTC, 0x14, 0x00);
      vga_set_store(set, VGA_CRTC, 0x17, 0xE3);
      vga_set_store(set, VGA_SEQ, 0x04, 0x06);
      opt.vsync = opt.waitvsync = 0;
    }
  }

  // Runs before the overrides, so its limits come from the totals in the table and not from the
  // user's.
  tweak_center(set, opt.centerx, opt.centery);
  // Replaces the horizontal total and the low byte of the vertical total. Bits 8 and 9 of the
  // latter stay as 07h has them, so a key value of 0Ch on a set with bit 9 on means 20Ch = 524
  // lines. A key of -1 leaves the set alone.
  if (key >= 0) {
    vga_set_store(set, VGA_CRTC, 0x00, opt.tweaked[key][0]);
    vga_set_store(set, VGA_CRTC, 0x06, opt.tweaked[key][1]);
  }
  // Comes after the overrides so that the user's vertical total is the one that gets halved.
  if (opt.scanlines && !display.arcade_15khz) set = tweak_make_scanlines(set, opt.centery);

  DisplayHardware& hw = display_hardware();
  // Mode 13h supplies all that a set does not list, such as the graphics and attribute
  // controllers. It has to come before the set is written, because a mode set reloads the CRTC and
  // sequencer registers too.
  if (hw.set_vga_mode13() != 0) return 1;
  logerror("Generated Tweak Values :-\n");
  for (size_t i = 0; i < set.size(); ++i)
    logerror("{ 0x%02x, 0x%02x, 0x%02x},%s", set[i].port, set[i].index, set[i].value, i % 3 == 2 ? "\n" : "");
  if (set.size() % 3) logerror("\n");
  vga_write_register_set(set);
  hw.vga_width = display.gfx_width;
  hw.vga_height = display.gfx_height >> display.half;  // a half mode shows every other line
  if (display.unchained) {
    // Opens all four planes for writing.
    hw.vga.out(VGA_SEQ, 0x02);
    hw.vga.out(VGA_SEQ + 1, 0x0f);
    std::fill(hw.vga.planes.begin(), hw.vga.planes.end(), 0);
  }
  programmed = set;
  return 0;
}

// --- 15.75 kHz SVGA drivers ---

const char* const mach64_clock_names[7] = {"ATI18818-0", "ATI18818-1/ICS2595", "STG1703", "CH8398",
                                           "Internal",   "AT&T20C408",         "IBM-RGB514"};

// Block decoding puts the registers four bytes apart from the base; sparse decoding puts them 1024
// ports apart, from 2ECh when no base is known. Sparse index 2 with base 0 gives 2ECh + 800h =
// AECh.
int mach64_register_port(int io_base, bool block_decoding, int block_index, int sparse_index) {
  if (block_decoding) return io_base + 4 * block_index;
  return (io_base ? io_base : 0x2ec) + 1024 * sparse_index;
}

// Frequencies are in units of 10 kHz. The clock is 2 x ref_freq x n / (ref_divider x factor); the
// function picks the factor and then n. Target 1400 with reference 1432 and divider 33 gives q =
// 16.13, factor 12, n = 194 and an actual clock of 1403. Both reference values must be above 0.
Mach64Clock mach64_pixel_clock(int target, int min_freq, int max_freq, int ref_freq, int ref_divider) {
  Mach64Clock c{};
  const double f = std::min(max_freq, std::max(min_freq, target));
  // q is the n that a factor of 1 would need. The limits below are 255 divided by each factor, so
  // the largest factor that still keeps n within eight bits is taken, which makes the rounding
  // error small.
  double q = f * ref_divider / (2.0 * ref_freq);
  // The post divider keeps the VCO (Q x factor) in its range; factors 3, 6
  // and 12 need the external divide-by-3.
  if (q > 255) {
    // Above 255 no factor helps, as each one only raises n. The clock then comes out lower than
    // asked, and the flag lets the caller log it.
    c.q_too_big = true;
    q = 255;
    c.factor = 1;
  } else if (q > 127.5) {
    c.factor = 1;
  } else if (q > 85) {
    c.factor = 2, c.post_div = 1;
  } else if (q > 63.75) {
    c.factor = 3, c.external_div = 1;
  } else if (q > 42.5) {
    c.factor = 4, c.post_div = 2;
  } else if (q > 31.875) {
    // post_div is a register code, not a divisor: 2 means 4 on its own but 6 together with
    // external_div.
    c.factor = 6, c.post_div = 2, c.external_div = 1;
  } else if (q > 21.25) {
    c.factor = 8, c.post_div = 3;
  } else {
    c.factor = 12, c.post_div = 3, c.external_div = 1;
  }
  c.q = static_cast<int>(q);
  // Rounded to the nearest step, while q above is cut off and serves only for the log.
  c.n = static_cast<int>(q * c.factor + 0.5);
  // The clock that n really gives, cut to a whole unit. The horizontal total must be computed from
  // this one, not from the target.
  c.actual = c.n * 2 * ref_freq / (c.factor * ref_divider);
  return c;
}

// Knows 8, 15 and 16 bits per pixel. For other depths ok stays false and the rest 0, and
// ati_set_mode gives up before it writes to the card.
Mach64Dsp mach64_dsp(int depth, int memory_clock, int memory_size_code, int memory_type) {
  Mach64Dsp d{};
  if (depth == 8)
    d.xclks = memory_clock == 10000 ? 2239 : 2189;
  else if (depth == 15 || depth == 16)
    d.xclks = memory_clock == 10000 ? 3655 : 3679;
  else
    return d;
  d.ok = true;
  d.dsp_on = 106;
  d.dsp_off = 206;
  d.precision = 5;
  const bool slow_type = memory_type < 4;
  // Example: memory size code 2 with memory type 5 gives 8, and with type 3 gives 6.
  d.latency = memory_size_code < 2 ? (slow_type ? 8 : 9) : (slow_type ? 6 : 8);
  return d;
}

namespace {

// ---- ATI Mach64 ----
// The card is found through its video BIOS and a scratch register that must
// hold two test patterns. The mode is the VESA 640x480 mode the display
// opened, retimed for 15.75 kHz: a 14 MHz pixel clock from the internal PLL,
// the horizontal total that clock gives, the vertical total of the 640x480
// arcade key, and the display FIFO (DSP) set for the slower clock; `reset`
// puts the two DSP registers back.

extern Svga15kDriver drivers_15k[2];

// What ati_detect learned about the card, for ati_set_mode and ati_reset to use. Each detection
// starts it afresh. dsp_saved is true only while the two saved registers wait to be put back.
struct AtiCard {
  int io_base = 0;
  bool block_decoding = false;
  Mach64Model::ClockInfo clock;
  int chip_type = 0, revision = 0, memory_size = 0, memory_type = 0;
  bool dsp_saved = false;
  uint32_t saved_dsp_config = 0, saved_dsp_on_off = 0;
};
AtiCard ati;

constexpr int ATI_CLOCK = 3;                 // the pixel clock the mode takes over
// In units of 10 kHz like the BIOS frequencies, hence the factor 10000 where a line total is
// computed.
constexpr int ATI_TARGET_CLOCK = 1400;       // 14 MHz
constexpr int LINE_RATE = 15750;             // Hz
constexpr uint32_t CRTC_DBL_SCAN_EN = 0x01, CRTC_INTERLACE_EN = 0x02;

// The port of a register by the decoding the BIOS reported (0: none).
uint32_t ati_port(int r) {
  const Mach64RegRow& row = mach64_regs[r];
  // A negative sparse index marks a register that exists only with block decoding, such as the two
  // DSP registers; their users check block_decoding first.
  if (!ati.block_decoding && row.sparse_index < 0) return 0;
  return uint32_t(mach64_register_port(ati.io_base, ati.block_decoding, row.block_index, row.sparse_index));
}
uint32_t ati_in(int r) { return display_hardware().mach64.in(ati_port(r)); }
void ati_out(int r, uint32_t v) { display_hardware().mach64.out(ati_port(r), v); }
// A PLL register through CLOCK_CNTL, keeping the clock selection.
void ati_pll_out(int index, int value) {
  // One 32-bit write carries everything: the clock selection in byte 0, the PLL index from bit 2
  // of byte 1 with 02h there as write enable, and the data in byte 2. Index 7 with value C2h gives
  // C21E00h plus the selection.
  const uint32_t sel = ati_in(MACH64_CLOCK_CNTL) & 0xff;
  ati_out(MACH64_CLOCK_CNTL, sel | uint32_t(index << 2 | 0x02) << 8 | uint32_t(value & 0xff) << 16);
}
int ati_pll_in(int index) {
  // Writes the index without the write enable, so the PLL register is only addressed, then reads
  // its value back from byte 2.
  const uint32_t sel = ati_in(MACH64_CLOCK_CNTL) & 0xff;
  ati_out(MACH64_CLOCK_CNTL, sel | uint32_t(index << 2) << 8);
  return int(ati_in(MACH64_CLOCK_CNTL) >> 16 & 0xff);
}

// Returns 1 only for a Mach64 whose internal clock can be programmed. On 0, svga15k_choose_driver
// goes on to the generic driver.
int ati_detect() {
  Mach64Model& m = display_hardware().mach64;
  // Interrupt 10h AX=A012h: the BIOS of a Mach64 reports its register base;
  // without one the registers are looked for at the standard sparse base.
  ati = AtiCard{};
  if (m.present) {
    ati.io_base = m.io_base;
    ati.block_decoding = m.block_decoding;
  }
  const uint32_t scratch = ati_port(MACH64_SCRATCH_REG0);
  const uint32_t kept = m.in(scratch);
  // The two patterns are complements, so every bit must hold both a 0 and a 1. A port with nothing
  // behind it cannot return both.
  for (uint32_t pattern : {0x55555555u, 0xAAAAAAAAu}) {
    m.out(scratch, pattern);
    if (m.in(scratch) != pattern) {
      logerror("15.75KHz: Not Mach64 Chipset\n");
      return 0;
    }
  }
  // Reached only when a real register answered, so its former content goes back.
  m.out(scratch, kept);

  // The BIOS's clock information.
  const Mach64Model::ClockInfo& c = ati.clock = m.bios_clock;
  // The type indexes the name table, so a number outside it must not get that far.
  const bool known = c.type >= 0 && c.type < int(std::size(mach64_clock_names));
  logerror("15.75KHz: Clock type %s (%d)\n", known ? mach64_clock_names[c.type] : "unknown", c.type);
  logerror("15.75KHz: Reference frequency %d\n", c.ref_freq);
  logerror("15.75KHz: Reference divider %d\n", c.ref_divider);
  logerror("15.75KHz: Minimum frequency %d\n", c.min_freq);
  logerror("15.75KHz: Maximum frequency %d\n", c.max_freq);
  logerror("15.75KHz: Memory clock %d\n", c.memory_clock);
  const uint32_t id = ati_in(MACH64_CONFIG_CHIP_ID);
  // The low 16 bits hold two character codes, which the log prints as letters; the top byte is the
  // revision.
  ati.chip_type = int(id & 0xffff);
  ati.revision = int(id >> 24);
  ati.memory_size = int(ati_in(MACH64_MEM_CNTL) & 7);
  ati.memory_type = int(ati_in(MACH64_CONFIG_STAT0) & 7);
  logerror("15.75KHz: Chip type %c%c, revision %d\n", (ati.chip_type >> 8) & 0x7f, ati.chip_type & 0x7f,
           ati.revision);
  logerror("15.75KHz: Memory size code %d, memory type %d\n", ati.memory_size, ati.memory_type);
  // Type 4 is the internal clock, whose PLL registers ati_set_mode programs; the external clock
  // chips would each need code of their own.
  if (c.type != 4) {
    logerror("15.75KHz: Clock type not supported, only internal clocks implemented\n");
    return 0;
  }
  // mach64_pixel_clock divides by both values.
  if (c.ref_freq <= 0 || c.ref_divider <= 0) return 0;  // a BIOS table that cannot give a clock
  return 1;
}

// The line length stays as it is: this driver interlaces through the card or doubles the pitch
// itself, while the generic one asks for lines twice as long.
int ati_virtual_width(int width) { return width; }

// The mode's size is read from the card's CRTC, where the VESA mode put it.
int ati_set_mode(int interlace, int, int) {
  // The registers hold the count minus one, in characters of 8 pixels and in lines. The vertical
  // value written below is for 240 lines, so a second call needs the VESA mode set again, or the
  // check for 480 fails.
  const uint32_t htd = ati_in(MACH64_CRTC_H_TOTAL_DISP), vtd = ati_in(MACH64_CRTC_V_TOTAL_DISP);
  const int chars = int(htd >> 16 & 0xff) + 1, lines = int(vtd >> 16 & 0x7ff) + 1;
  if (chars != 80) {
    logerror("15.75KHz: Unsupported SVGA 15.75KHz mode (%d chars)\n", chars);
    return 0;
  }
  if (lines != 480) {
    logerror("15.75KHz: Unsupported SVGA 15.75KHz height (%d)\n", lines);
    return 0;
  }
  const int depth = display_hardware().vesa.depth;
  const Mach64Dsp dsp = mach64_dsp(depth, ati.clock.memory_clock, ati.memory_size, ati.memory_type);
  // The last of the checks; up to here nothing has been written, so a refusal leaves the mode as
  // it was.
  if (!dsp.ok) {
    logerror("15.75KHz: Unsupported colour depth for ATI driver (%d)\n", depth);
    return 0;
  }

  // The pixel clock.
  logerror("15.75KHz: 640x480 mode Attempting to use 14MHz Clock\n");
  const Mach64Clock clk = mach64_pixel_clock(ATI_TARGET_CLOCK, ati.clock.min_freq, ati.clock.max_freq,
                                             ati.clock.ref_freq, ati.clock.ref_divider);
  logerror("15.75KHz: Q:%d\n", clk.q);
  if (clk.q_too_big) logerror("15.75KHz: Q too big\n");
  logerror("15.75KHz: MACH64 N val:%d\n", clk.n);
  logerror("15.75KHz: MACH64 Post Div val:%d\n", clk.post_div);
  logerror("15.75KHz: MACH64 external div:%d\n", clk.external_div);
  // Horizontal totals in character clocks of 8 pixels.
  const int target_htotal = ATI_TARGET_CLOCK * 10000 / LINE_RATE / 8;
  // With an actual clock of 1403, 14030000 / 15750 is 890 pixels a line, or 111 characters.
  const int htotal = clk.actual * 10000 / LINE_RATE / 8;
  logerror("15.75KHz: tgt MHz:%d, act MHz:%d, tgt HzTot:%d, act HzTot:%d\n", ATI_TARGET_CLOCK / 100,
           clk.actual / 100, target_htotal, htotal);
  ati_pll_out(MACH64_PLL_VCLK0_FB_DIV + ATI_CLOCK, clk.n);
  const int post = ati_pll_in(MACH64_PLL_VCLK_POST_DIV);
  // The register holds two bits for each clock; those of clock 3 are bits 6-7, and the other
  // clocks keep theirs.
  ati_pll_out(MACH64_PLL_VCLK_POST_DIV, (post & ~(3 << 2 * ATI_CLOCK)) | clk.post_div << 2 * ATI_CLOCK);
  const int ext = ati_pll_in(MACH64_PLL_EXT_CNTL);
  // One bit per clock from bit 4 up, so bit 7 here.
  ati_pll_out(MACH64_PLL_EXT_CNTL, (ext & ~(0x10 << ATI_CLOCK)) | clk.external_div << (4 + ATI_CLOCK));
  ati_out(MACH64_CLOCK_CNTL, ATI_CLOCK | 0x40);  // select it, strobe

  // The picture: 240 lines a field out of the arcade key's total + 256.
  // Interlaced, the two fields show the 480 lines; a picture the display
  // already doubles in software shows every other line (twice the pitch)
  // in one field, without interlace. The card's own line doubling is off.
  const bool software_double = display.ymultiply > 1;
  // Software doubling already makes each pair of lines equal, so a single field of every other
  // line shows the whole picture.
  const bool interlaced = interlace && !software_double;
  uint32_t pitch = ati_in(MACH64_CRTC_OFF_PITCH);
  int offset = int(pitch >> 22);
  if (software_double) {
    // The pitch sits in the top ten bits, and the start address in the lower 22 must survive. A
    // pitch of 80 becomes 160, which makes the card skip every second line.
    offset *= 2;
    pitch = (pitch & 0x003fffff) | uint32_t(offset & 0x3ff) << 22;
    ati_out(MACH64_CRTC_OFF_PITCH, pitch);
  }
  logerror("15.75KHz: Offset:%d ,Interlace:%d ,Dis. Double:%d\n", offset, int(interlaced), 1);

  // The sync pulse is 8 characters wide, so the upper limit ends it before the line does: with a
  // total of 111 it may start at 81 to 102, and at 83 with centerx 0. std::clamp needs a total of
  // at least 90 here.
  const int hdisp = 80, hsync = std::clamp(hdisp + 3 + platform_options.centerx, hdisp + 1, htotal - 9);
  logerror("15.75KHz: H total %d, H display %d, H sync offset %d\n", htotal, hdisp, hsync);
  const int vtotal = platform_options.tweaked[ARCADE_640X480_KEY][1] + 256, vdisp = 240;
  // The same for lines: a key value of 6 gives a total of 262, so the three-line pulse may start
  // at 241 to 258.
  const int vsync = std::clamp(vdisp + 3 + platform_options.centery, vdisp + 1, vtotal - 4);
  logerror("15.75KHz: V total %d, V display %d, V sync offset %d\n", vtotal, vdisp, vsync);
  ati_out(MACH64_CRTC_H_TOTAL_DISP, uint32_t(htotal - 1) | uint32_t(hdisp - 1) << 16);
  ati_out(MACH64_CRTC_H_SYNC_STRT_WID, uint32_t(hsync) | 8u << 16);
  ati_out(MACH64_CRTC_V_TOTAL_DISP, uint32_t(vtotal - 1) | uint32_t(vdisp - 1) << 16);
  ati_out(MACH64_CRTC_V_SYNC_STRT_WID, uint32_t(vsync) | 3u << 16);
  // Both bits are cleared first because the VESA mode may have set either.
  uint32_t gen = ati_in(MACH64_CRTC_GEN_CNTL) & ~(CRTC_DBL_SCAN_EN | CRTC_INTERLACE_EN);
  if (interlaced) gen |= CRTC_INTERLACE_EN;
  ati_out(MACH64_CRTC_GEN_CNTL, gen);

  // The DSP registers have no sparse port: without block decoding the FIFO
  // keeps what the BIOS set.
  if (ati.block_decoding) {
    logerror("15.75KHz: Programming the DSP\n");
    // Has to be read before the writes below, as ati_reset has no other source for these values.
    ati.saved_dsp_config = ati_in(MACH64_DSP_CONFIG);
    ati.saved_dsp_on_off = ati_in(MACH64_DSP_ON_OFF);
    ati.dsp_saved = true;
    ati_out(MACH64_DSP_CONFIG, uint32_t(dsp.xclks & 0x3fff) | uint32_t(dsp.latency & 15) << 16 |
                                   uint32_t(dsp.precision & 7) << 20);
    ati_out(MACH64_DSP_ON_OFF, uint32_t(dsp.dsp_off & 0x7ff) | uint32_t(dsp.dsp_on & 0x7ff) << 16);
  } else {
    logerror("15.75KHz: Decided NOT to program the DSP\n");
  }
  display.interlace_wait = 0;
  // Stored in the table entry, which is what the caller of svga15k_choose_driver holds a pointer
  // to.
  drivers_15k[0].interlaced = interlaced;
  return 1;
}

// Does nothing unless ati_set_mode programmed the DSP, and nothing on a second call. The clock and
// the CRTC timing are not restored here.
void ati_reset() {
  if (!ati.dsp_saved) return;
  ati_out(MACH64_DSP_CONFIG, ati.saved_dsp_config);
  ati_out(MACH64_DSP_ON_OFF, ati.saved_dsp_on_off);
  ati.dsp_saved = false;
}

// Accepts any card, so it must stay last in drivers_15k. Being asked already turns triple
// buffering off.
int generic_detect() {
  platform_options.triplebuffer = 0;
  return 1;
}
int generic_virtual_width(int width) { return width * 2; }
void generic_reset() {}
int generic_set_mode(int interlace, int width, int height);

Svga15kDriver drivers_15k[2] = {
    {"ATI", ati_detect, ati_virtual_width, ati_set_mode, ati_reset, 0},
    {"Generic", generic_detect, generic_virtual_width, generic_set_mode, generic_reset, 0},
};

int generic_set_mode(int interlace, int width, int height) {
  if (width != 640 || height != 480) {
    logerror("15.75KHz: Unsupported %dx%d mode\n", width, height);
    return 0;
  }
  DisplayHardware& hw = display_hardware();
  // Read from the CRTC itself, so the mode the card is really in is checked, not only the size
  // asked for.
  const int clocks = hw.vga.crtc[0x01] + 1;
  if (clocks != 80) {
    logerror("15.75KHz: Unsupported %dx%d mode (%d char. clocks)\n", width, height, clocks);
    return 0;
  }
  // The scan-line length (VESA 4F06h BL=1) sets the CRTC offset register.
  const int offset = hw.vesa.pitch / 8;
  display.interlace_wait = 0;
  VgaRegisterSet set = {{VGA_MISC_WRITE, 0, 0xE3}};
  static const uint8_t low[] = {0xC1, 0x9F, 0x9F, 0x91, 0x9F, 0x1F, 0x09, 0x11, 0x00, 0x40};
  for (int i = 0; i < 10; ++i) set.push_back({VGA_CRTC, uint8_t(i), low[i]});
  static const uint8_t high[] = {0xF2, 0x46, 0xEF, 0x00};
  // Covers 10h-13h; the 0 for 13h only holds the place of the offset stored below. 14h, 17h and
  // the sequencer have no row and stay as the VESA mode set them.
  for (int i = 0; i < 4; ++i) set.push_back({VGA_CRTC, uint8_t(0x10 + i), high[i]});
  set.push_back({VGA_CRTC, 0x15, 0xEF});
  set.push_back({VGA_CRTC, 0x16, 0x04});
  vga_set_store(set, VGA_CRTC, 0x13, offset);
  // Unlike in tweak_enter_register_mode the user's totals go in before the centring, so the limits
  // there follow them.
  vga_set_store(set, VGA_CRTC, 0x00, platform_options.tweaked[ARCADE_640X480_KEY][0]);
  vga_set_store(set, VGA_CRTC, 0x06, platform_options.tweaked[ARCADE_640X480_KEY][1]);
  tweak_center(set, platform_options.centerx, platform_options.centery);
  vga_write_register_set(set);
  programmed = set;
  // Interlaced: the logical line (VESA 4F06h BL=0) covers two shown lines.
  drivers_15k[1].interlaced = interlace;
  return 1;
}

}  // namespace

// Asks the drivers in table order, so the ATI one is preferred. The pointer leads into the static
// table and stays valid; its interlaced field is meaningful only after set_mode has succeeded.
const Svga15kDriver* svga15k_choose_driver() {
  display.interlace_wait = 0;
  for (Svga15kDriver& d : drivers_15k)
    if (d.detect()) return &d;
  return nullptr;
}
