// Amstrad CPC video: the whole screen rebuilt once a frame from RAM, the CRTC
// registers and the gate array's mode and inks, as if the registers had held
// their values for the whole frame (no raster timing). Every character
// address the CRTC gives is two bytes and 16 bitmap pixels in every mode:
// mode 0 shows 4 pixels of 16 pens (each 4 wide), mode 1 8 pixels of 4 pens
// (each 2 wide), mode 2 16 pixels of 2 pens.
#include <algorithm>

#include "core/bitmap.h"
#include "core/driver.h"
#include "systems/amstrad/amstrad.h"

namespace {

// The pen of a byte's left pixel. Mode 0: byte bits 7, 3, 5, 1 are pen bits
// 0-3; mode 1: bits 7 and 3 are pen bits 0 and 1. Shifting the byte left
// brings the next pixel's bits there.
uint8_t mode0_pen[256];
uint8_t mode1_pen[256];

constexpr int bit(int value, int n) { return (value >> n) & 1; }

}  // namespace

int amstrad_vh_start() {
  for (int v = 0; v < 256; ++v) {
    mode0_pen[v] = uint8_t(bit(v, 7) | bit(v, 3) << 1 | bit(v, 5) << 2 | bit(v, 1) << 3);
    mode1_pen[v] = uint8_t(bit(v, 7) | bit(v, 3) << 1);
  }
  return 0;
}

void amstrad_vh_stop() {}

void amstrad_draw_word(int a, int b, uint8_t* dest) {
  const uint8_t* inks = amstrad_inks();
  const uint16_t* pens = Machine->pens;
  auto pen = [&](int ink) { return uint8_t(pens ? pens[inks[ink]] : inks[ink]); };
  switch (amstrad_mode_rom() & 3) {
    case 0:
      for (int byte : {a & 0xff, b & 0xff}) {
        std::fill_n(dest, 4, pen(mode0_pen[byte]));
        std::fill_n(dest + 4, 4, pen(mode0_pen[(byte << 1) & 0xff]));
        dest += 8;
      }
      break;
    case 1:
      for (int byte : {a & 0xff, b & 0xff}) {
        for (int p = 0; p < 4; ++p, byte = (byte << 1) & 0xff, dest += 2) dest[0] = dest[1] = pen(mode1_pen[byte]);
      }
      break;
    case 2: {
      const int word = (a & 0xff) << 8 | (b & 0xff);
      const uint8_t paper = pen(0), ink = pen(1);
      for (int p = 0; p < 16; ++p) dest[p] = (word >> (15 - p)) & 1 ? ink : paper;
      break;
    }
    default: break;  // mode 3: the pixels keep what they showed
  }
}

// Character row j, raster line k, character i of start address ma: address
// bits 12-13 choose the 16 KB block, the raster line's low three bits are
// offset bits 11-13, address bits 0-9 offset bits 1-10. Lines 8 and above
// of a row repeat lines 0-7. Drawing is clipped to the bitmap, whatever the
// registers hold.
void amstrad_vh_draw(PixelBitmap* bitmap, int) {
  const uint8_t* ram = amstrad_ram();
  if (!ram || !bitmap) return;
  const int rows = cpc_crtc_register(6), columns = cpc_crtc_register(1), lines = cpc_crtc_register(9) + 1;
  int ma = cpc_crtc_register(12) << 8 | cpc_crtc_register(13);
  const int shown_columns = std::min(columns, bitmap->width / 16);
  int y = CPC_FIRST_ROW;
  for (int j = 0; j < rows && y < bitmap->height; ++j, ma += columns) {
    for (int k = 0; k < lines && y < bitmap->height; ++k, ++y) {
      uint8_t* dest = bitmap->row8(y);
      for (int i = 0; i < shown_columns; ++i) {
        const int a = ma + i;
        const int offset = ((a & 0x3000) << 2) | ((k & 7) << 11) | ((a & 0x03ff) << 1);
        amstrad_draw_word(ram[offset], ram[offset + 1], dest + 16 * i);
      }
    }
  }
}
