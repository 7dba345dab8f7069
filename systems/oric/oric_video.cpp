// Oric screen: 28 rows of 40 cells of 6 x 8 pixels rebuilt from RAM every
// frame, in text or high-resolution mode, with the serial attributes (ink,
// paper, character set, double height, blink) and the per-line attributes
// of the high-resolution area; the start-up splash of four bars.
#include <cstdint>

#include "core/bitmap.h"
#include "core/driver.h"
#include "systems/oric/oric.h"

namespace {

// Redraws the whole screen on each call straight from guest RAM, so nothing has to track which
// cells changed. oric_vh_draw walks the text cells from left to right, lets each byte alter the
// attributes held in row, then takes a pattern from a character set or the high-resolution area
// and passes six pixels a line to put. The values hires, splash and blink_phase carry over between
// frames, while row starts afresh on each text row.
constexpr int TEXT_SCREEN = 0xbb80, MODE_BYTE = 0xbfdf, HIRES = 0xa000;
constexpr int TEXT_SET = 0xb400, TEXT_SET2 = 0xb800, HIRES_SET = 0x9800, HIRES_SET2 = 0x9c00;
constexpr int ROWS = 28, COLUMNS = 40, HIRES_ROWS = 25;

bool hires = false;
bool splash = false;
int blink_phase = 1;

struct RowState {
  int ink = 7, paper = 0;
  bool double_height = false, blink = false, second_set = false;
  int line_ink[8] = {7, 7, 7, 7, 7, 7, 7, 7};
  int line_paper[8] = {};
};
RowState row;

// The cells of the splash's bars: row and the first column after which the
// bar runs to the row's end.
bool splash_bar(int r, int c) {
  return (r == 7 && c > 16) || (r == 12 && c > 31) || (r == 20 && c > 7) || (r == 26 && c > 23);
}

void put(PixelBitmap* bitmap, int x, int y, int colour) {
  // Without a pen table the colour number itself is written as the pixel.
  const int pen = Machine->pens ? Machine->pens[colour] : colour;
  if (bitmap->depth == 16)
    bitmap->row16(y)[x] = uint16_t(pen);
  else
    bitmap->row8(y)[x] = uint8_t(pen);
}

}  // namespace

void oric_set_splash(int on) { splash = on != 0; }
void oric_set_blink_phase(int phase) { blink_phase = phase; }
void oric_reset_attributes() { row = RowState{}; }
bool oric_hires() { return hires; }

int oric_vh_start() {
  oric_reset_attributes();
  hires = false;
  return 0;
}

void oric_vh_stop() {}

void oric_vh_draw(PixelBitmap* bitmap, int) {
  const uint8_t* ram = Machine->region_base[0];
  const int mode = ram[MODE_BYTE];
  // The mode byte is the text screen's last cell: 0xbb80 + 40 * 28 - 1 = 0xbfdf. Values outside
  // both ranges leave the mode as the previous frame had it.
  if (!hires && mode >= 0x1c && mode <= 0x1f) hires = true;
  if (hires && mode >= 0x18 && mode <= 0x1b) hires = false;
  oric_reset_attributes();
  for (int r = 0; r < ROWS; ++r)
    for (int c = 0; c < COLUMNS; ++c) {
      if (c == 0) oric_reset_attributes();
      const int b = ram[TEXT_SCREEN + COLUMNS * r + c];
      int a = b & 0x7f;
      const bool inverse = b & 0x80;
      if (a <= 7) row.ink = a;
      else if (a >= 16 && a <= 23) row.paper = a - 16;
      else if (a >= 8 && a <= 15) {
        // The three flags are replaced together: 10 turns double height on and the second set and
        // blinking off.
        row.second_set = a & 1;
        row.double_height = a & 2;
        row.blink = a & 4;
      }
      bool line_attr[8], line_inverse[8];
      for (int k = 0; k < 8; ++k) {
        const int h = ram[HIRES + (8 * r + k) * COLUMNS + c];
        line_attr[k] = h < 32;
        if (h <= 7) row.line_ink[k] = h;
        else if (h >= 16 && h <= 23) row.line_paper[k] = h - 16;
        line_inverse[k] = h & 0x80;
      }
      if (splash) a = splash_bar(r, c) ? 1 : 0;
      const bool hires_cell = hires && r < HIRES_ROWS;
      const int set = hires ? (row.second_set ? HIRES_SET2 : HIRES_SET) : (row.second_set ? TEXT_SET2 : TEXT_SET);
      for (int k = 0; k < 8; ++k) {
        int pattern = row.double_height ? ram[set + 8 * a + k / 2 + 4 * (r & 1)] : ram[set + 8 * a + k];
        int ink = row.ink, paper = row.paper;
        if (inverse) ink = 7 - ink, paper = 7 - paper;
        int cell = a;
        if (hires_cell) {
          pattern = line_attr[k] ? 0 : ram[HIRES + (8 * r + k) * COLUMNS + c];
          // A value of 32 or more keeps the attribute test below from blanking a graphics byte.
          cell = 0x55;
        }
        if (cell < 32) pattern = 0;
        if (row.blink && blink_phase == 0) pattern = 0;
        // In text mode a bar cell gives 1 * 63 = 0x3f, six pixels of ink; other cells give 0.
        if (splash) pattern = (cell * 63) & 0xff;
        if (hires_cell) {
          ink = row.line_ink[k], paper = row.line_paper[k];
          if (line_inverse[k]) ink = 7 - ink, paper = 7 - paper;
          if (line_attr[k]) pattern = 0;
        }
        const int y = 8 * r + k;
        for (int px = 0; px < 6; ++px) put(bitmap, 6 * c + px, y, pattern & (0x20 >> px) ? ink : paper);
      }
    }
}
