// Palette RAM layouts and their handlers.
#include "video/paletteram.h"

#include <cstring>
#include <iterator>

#include "video/palette.h"

// Both pointers start null, and until they are set the handlers store nothing and the reads return
// 0.
uint8_t* paletteram = nullptr;
uint8_t* paletteram_2 = nullptr;

namespace {

enum class Store { byte, pair, pair_swapped, split, word };
enum class Guns { weighted_332, weighted_233, intensity_high, intensity_low, nibbles, fives,
                  nibbles_intensity };

// For the weighted kinds the shifts stay 0 and unread, because their bit positions are fixed in
// paletteram_decode.
struct Layout {
  Store store;
  Guns guns;
  int r, g, b;  // shift of each gun in the value
  int i;        // shift of the intensity nibble
};

// Indexed by the numeric value of PaletteRamKind, so the rows must stand in the enum's order. In
// the second pair row, red shift 8 picks the low nibble of the odd byte and blue shift 0 the low
// nibble of the even byte.
constexpr Layout layouts[] = {
    {Store::byte, Guns::weighted_332, 0, 0, 0, 0},
    {Store::byte, Guns::weighted_233, 0, 0, 0, 0},
    {Store::byte, Guns::intensity_high, 0, 2, 4, 6},
    {Store::byte, Guns::intensity_low, 2, 4, 6, 0},
    {Store::pair, Guns::nibbles, 0, 4, 8, 0},
    {Store::pair, Guns::nibbles, 8, 12, 0, 0},
    {Store::split, Guns::nibbles, 0, 4, 8, 0},
    {Store::word, Guns::nibbles, 0, 4, 8, 0},
    {Store::pair, Guns::nibbles, 4, 0, 8, 0},
    {Store::pair, Guns::nibbles, 12, 8, 0, 0},
    {Store::split, Guns::nibbles, 4, 0, 8, 0},
    {Store::split, Guns::nibbles, 8, 0, 4, 0},
    {Store::pair, Guns::nibbles, 8, 4, 0, 0},
    {Store::word, Guns::nibbles, 8, 4, 0, 0},
    {Store::pair, Guns::nibbles, 4, 0, 12, 0},
    {Store::split, Guns::nibbles, 12, 8, 4, 0},
    {Store::word, Guns::nibbles, 12, 8, 4, 0},
    {Store::pair, Guns::nibbles, 12, 0, 4, 0},
    {Store::split, Guns::nibbles, 4, 8, 12, 0},
    {Store::word, Guns::nibbles, 4, 8, 12, 0},
    {Store::pair, Guns::fives, 0, 5, 10, 0},
    {Store::pair_swapped, Guns::fives, 0, 5, 10, 0},
    {Store::word, Guns::fives, 0, 5, 10, 0},
    {Store::pair, Guns::fives, 10, 5, 0, 0},
    {Store::word, Guns::fives, 10, 5, 0, 0},
    {Store::word, Guns::nibbles_intensity, 8, 4, 0, 12},
    {Store::word, Guns::nibbles_intensity, 12, 8, 4, 0},
};
// Catches a missing or extra row only; two rows in the wrong order still compile.
static_assert(std::size(layouts) == static_cast<std::size_t>(PaletteRamKind::count));

// Three resistors (33, 71, 151) on bits lo, lo+1, lo+2; two (71, 151) when only two bits.
int weighted3(unsigned v, int lo) {
  // The weights add up to 255, so three set bits give full brightness.
  return 33 * (v >> lo & 1) + 71 * (v >> (lo + 1) & 1) + 151 * (v >> (lo + 2) & 1);
}
// Two set bits give 71 + 151 = 222, the brightest a two-bit gun gets.
int weighted2(unsigned v, int lo) { return 71 * (v >> lo & 1) + 151 * (v >> (lo + 1) & 1); }

// Multiplier for a 4-bit gun, by intensity nibble. Gun 8 at intensity 1 gives 8 * 3 = 24; gun 15
// at intensity 15 gives 15 * 17 = 255, so the product never exceeds a byte.
constexpr int intensity_scale[16] = {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};

// An odd offset reads the word that contains it. Copying bytes avoids any demand on the alignment
// of the RAM.
uint16_t read_word(const uint8_t* ram, int offset) {
  uint16_t w;
  std::memcpy(&w, ram + (offset & ~1), 2);
  return w;
}

}  // namespace

void paletteram_decode(PaletteRamKind kind, unsigned v, int* red, int* green, int* blue) {
  const Layout& l = layouts[static_cast<int>(kind)];
  int rgb[3] = {};
  const int shifts[3] = {l.r, l.g, l.b};
  switch (l.guns) {
    case Guns::weighted_332:
      rgb[0] = weighted3(v, 5), rgb[1] = weighted3(v, 2), rgb[2] = weighted2(v, 0);
      break;
    case Guns::weighted_233:
      rgb[0] = weighted3(v, 0), rgb[1] = weighted3(v, 3), rgb[2] = weighted2(v, 6);
      break;
    case Guns::intensity_high:
    case Guns::intensity_low:
      for (int k = 0; k < 3; ++k) {
        const unsigned gun = v >> shifts[k] & 3, i = v >> l.i & 3;
        // A zero gun stays black whatever the intensity. Otherwise the gun forms the upper two
        // bits of a nibble: gun 2 with intensity 1 gives 9 * 17 = 153.
        rgb[k] = gun ? static_cast<int>((gun << 2 | i) * 17) : 0;
      }
      break;
    case Guns::nibbles:
      for (int k = 0; k < 3; ++k) rgb[k] = static_cast<int>((v >> shifts[k] & 15) * 17);
      break;
    case Guns::fives:
      for (int k = 0; k < 3; ++k) {
        const unsigned gun = v >> shifts[k] & 31;
        // Repeating the top three bits at the bottom stretches the range to 0-255: 31 becomes 248
        // | 7 = 255, and 16 becomes 132.
        rgb[k] = static_cast<int>(gun << 3 | gun >> 2);
      }
      break;
    case Guns::nibbles_intensity:
      for (int k = 0; k < 3; ++k)
        rgb[k] = static_cast<int>((v >> shifts[k] & 15) * intensity_scale[v >> l.i & 15]) & 0xff;
      break;
  }
  *red = rgb[0];
  *green = rgb[1];
  *blue = rgb[2];
}

void paletteram_store(PaletteRamKind kind, int ram, int offset, int data) {
  const Layout& l = layouts[static_cast<int>(kind)];
  uint8_t* mem = ram ? paletteram_2 : paletteram;
  // Only null and negative offsets are caught here; the caller must keep the offset below the size
  // of the RAM.
  if (!mem || offset < 0) return;
  unsigned value = 0;
  int color = offset / 2;
  switch (l.store) {
    case Store::byte:
      mem[offset] = static_cast<uint8_t>(data);
      value = mem[offset];
      color = offset;
      break;
    case Store::pair:
    case Store::pair_swapped: {
      mem[offset] = static_cast<uint8_t>(data);
      // Read after the new byte is stored, so a write to either half recolours with the current
      // other half. Offset 5 joins bytes 4 and 5 into colour 2.
      const unsigned even = mem[offset & ~1], odd = mem[offset | 1];
      value = l.store == Store::pair ? even | odd << 8 : odd | even << 8;
      break;
    }
    case Store::split:
      // A split colour needs both RAMs; with one missing, the write is dropped before anything is
      // stored.
      if (!paletteram || !paletteram_2) return;
      mem[offset] = static_cast<uint8_t>(data);
      // First byte 0x21 and second 0x03 make 0x0321, which split_444_rg_b decodes to red 17, green
      // 34, blue 51.
      value = paletteram[offset] | paletteram_2[offset] << 8;
      color = offset;
      break;
    case Store::word: {
      // Cast to unsigned first so that the shift brings in zeros. Writing 0xFF000012 over 0x3456
      // keeps 0x3400 and stores 0x3412; kept bits must be 0 in the data, since the two are ORed.
      const unsigned keep = static_cast<unsigned>(data) >> 16;
      const uint16_t word = static_cast<uint16_t>((read_word(mem, offset) & keep) | (data & 0xffff));
      std::memcpy(mem + (offset & ~1), &word, 2);
      value = word;
      break;
    }
  }
  int r, g, b;
  paletteram_decode(kind, value, &r, &g, &b);
  palette_change_color(color, r, g, b);
}

int paletteram_rd(int offset) { return paletteram ? paletteram[offset] : 0; }
int paletteram_2_rd(int offset) { return paletteram_2 ? paletteram_2[offset] : 0; }
int paletteram_word_rd(int offset) { return paletteram ? read_word(paletteram, offset) : 0; }
int paletteram_2_word_rd(int offset) { return paletteram_2 ? read_word(paletteram_2, offset) : 0; }
