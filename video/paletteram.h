// Palette RAM: memory-map write handlers that store what the emulated CPU
// writes into `paletteram` (and `paletteram_2`) and turn the colour it
// belongs to into a palette_change_color call. One handler per layout:
// use paletteram_w<kind> in a write row; a split layout (two RAMs at the same
// offsets) also has paletteram_2_w<kind> for its second RAM.
//
// Storage: byte kinds hold one colour per byte (colour = offset). Pair kinds
// hold a colour in the bytes at offset & ~1 (even) and offset | 1 (odd),
// colour = offset / 2. Split kinds use byte `offset` of both RAMs, colour =
// offset. Word kinds (16-bit buses) keep a host-order word at offset & ~1 and
// take data whose high half is the mask of bits to keep; colour = offset / 2.
// The guns of the 4-bit kinds are read from the 16-bit value "A | B << 8" where
// A is the even byte (or the first RAM, or the low byte of a word) and B the
// odd one (the second RAM, the high byte); 4-bit guns widen as v * 17, 5-bit
// guns as v << 3 | v >> 2.
#pragma once
#include <cstdint>

// The palette RAMs; the driver's memory-map rows (or the driver) set them.
extern uint8_t* paletteram;
extern uint8_t* paletteram_2;

enum class PaletteRamKind {
  byte_rrrgggbb,    // red 5-7, green 2-4, blue 0-1, resistor weights 33/71/151
  byte_bbgggrrr,    // red 0-2, green 3-5, blue 6-7, weights likewise
  byte_iibbggrr,    // 2 bits per gun, intensity in bits 6-7
  byte_bbggrrii,    // 2 bits per gun, intensity in bits 0-1
  pair_444_rg_b,    // red even low, green even high, blue odd low
  pair_444_b_rg,    // red odd low, green odd high, blue even low (high byte first)
  split_444_rg_b,   // red first low, green first high, blue second low
  word_444_bgr,     // red bits 0-3, green 4-7, blue 8-11
  pair_444_gr_b,    // red even high, green even low, blue odd low
  pair_444_b_gr,    // red odd high, green odd low, blue even low
  split_444_gr_b,   // red first high, green first low, blue second low
  split_444_bg_r,   // red second low, green first low, blue first high
  pair_444_gb_r,    // red odd low, green even high, blue even low
  word_444_rgb,     // red bits 8-11, green 4-7, blue 0-3
  pair_444_rg_bx,   // red even high, green even low, blue odd high
  split_444_bx_gr,  // red second high, green second low, blue first high
  word_444_rgbx,    // red bits 12-15, green 8-11, blue 4-7
  pair_444_br_rx,   // red odd high, green even low, blue even high
  split_444_rx_bg,  // red first high, green second low, blue second high
  word_444_bgrx,    // red bits 4-7, green 8-11, blue 12-15
  pair_555_even_low,   // value even | odd << 8: red 0-4, green 5-9, blue 10-14
  pair_555_even_high,  // value odd | even << 8: red 0-4, green 5-9, blue 10-14
  word_555_bgr,        // red 0-4, green 5-9, blue 10-14
  pair_555_rgb,        // value even | odd << 8: red 10-14, green 5-9, blue 0-4
  word_555_rgb,        // red 10-14, green 5-9, blue 0-4
  word_444_irgb,       // intensity 12-15; red 8-11, green 4-7, blue 0-3, each x m
  word_444_rgbi,       // intensity 0-3; red 12-15, green 8-11, blue 4-7, each x m
  count
};

// The colour of a stored value (a byte, the assembled pair/split value, or a word).
void paletteram_decode(PaletteRamKind kind, unsigned value, int* red, int* green, int* blue);

// The write handlers (generic bodies; instantiate per kind).
void paletteram_store(PaletteRamKind kind, int ram, int offset, int data);
template <PaletteRamKind K>
void paletteram_w(int offset, int data) {
  paletteram_store(K, 0, offset, data);
}
template <PaletteRamKind K>
void paletteram_2_w(int offset, int data) {
  paletteram_store(K, 1, offset, data);
}

// Reads: a byte of the first or second RAM, or a host-order word at offset.
int paletteram_rd(int offset);
int paletteram_2_rd(int offset);
int paletteram_word_rd(int offset);
int paletteram_2_word_rd(int offset);
