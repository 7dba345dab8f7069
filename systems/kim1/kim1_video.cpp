// KIM-1 board picture: the LED digit and key tiles drawn from templates, the
// palette with the optional kim1.png backdrop, and the frame: backdrop, six
// digits at their brightness, the 24 keys as pressed or released.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/bitmap.h"
#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/pens.h"
#include "input/inptport.h"
#include "systems/kim1/kim1.h"
#include "video/artwork.h"
#include "video/bitmap_ops.h"
#include "video/generic.h"
#include "video/tiles.h"

namespace {

// Packs the digit and key templates into bitmap tiles, sets the pens that colour them and composes
// each frame from a small block of state bytes. kim1_build_palette opens the backdrop, so it has
// to run before kim1_vh_start, which repens that backdrop and allocates the state. kim1_vh_draw
// takes the digits as it finds them in the state, but refreshes the key bytes itself from the
// input ports. kim1_vh_stop releases the backdrop and the state and nulls both pointers.
uint8_t* state = nullptr;
ArtworkRecord* backdrop = nullptr;

// Pens 0-15 are the LED reds and 16-20 the five board colours, so the backdrop's own pens start at
// 21.
constexpr int FIRST_BACKDROP_PEN = 21;
constexpr int LED_TILE_BYTES = 72, KEY_TILE_BYTES = 108;

// A seven-segment digit: letter 'a' + s lights when segment s is on.
constexpr const char* led_template[24] = {
    "....aaaaaaaaaaaaa.", "...f.aaaaaaaaaaa.b", "...ff.aaaaaaaaa.bb", "...fff.........bbb",
    "...fff.........bbb", "...fff.........bbb", "..fff.........bbb.", "..fff.........bbb.",
    "..fff.........bbb.", "..ff...........bb.", "..f.ggggggggggg.b.", "..gggggggggggggg..",
    ".e.ggggggggggg.c..", ".ee...........cc..", ".eee.........ccc..", ".eee.........ccc..",
    ".eee.........ccc..", "eee.........ccc...", "eee.........ccc...", "eee.........ccc...",
    "ee.ddddddddd.cc...", "e.ddddddddddd.c...", ".ddddddddddddd....", "..................",
};

// The key caps' legends, in a 3 x 5 font drawn twice its size.
constexpr const char* key_legends[23] = {"0", "1", "2", "3", "4",  "5",  "6", "7",  "8",  "9",  "A", "B",
                                         "C", "D", "E", "F", "AD", "DA", "+", "GO", "PC", "ST", "RS"};
struct Glyph {
  char c;
  uint16_t rows[5];  // 3 bits a row, the left pixel the highest
};
constexpr Glyph font[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 3, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}},
    {'C', {7, 4, 4, 4, 7}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}},
    {'G', {7, 4, 5, 5, 7}}, {'O', {7, 5, 5, 5, 7}}, {'P', {7, 5, 7, 4, 4}}, {'R', {6, 5, 6, 5, 5}},
    {'S', {7, 4, 7, 1, 7}}, {'T', {7, 2, 2, 2, 2}}, {'+', {0, 2, 7, 2, 0}},
};
const Glyph* glyph(char c) {
  for (const Glyph& g : font)
    if (g.c == c) return &g;
  return nullptr;
}

// Key tile n's template character at (x, y): a frame of 'b' around a cap of
// 'a', the legend (or, for the SS switch, its lever) in 'c'.
char key_pixel(int n, int x, int y) {
  if (y < 2 || y > 16 || x < 1 || x > 22) return '.';
  if (y == 2 || y == 16 || x == 1 || x == 22) return 'b';
  // Tile 23 has no legend and must return here, since key_legends ends at index 22.
  if (n == 23) return y >= 4 && y <= 15 && x >= 3 && x <= 10 ? 'c' : 'a';
  const char* legend = key_legends[n];
  // Each letter takes 8 pixels, 6 drawn and 2 of gap, and the last gap is not counted when
  // centring: AD has length 2, so left is 12 - 14 / 2 = 5.
  const int len = int(std::strlen(legend)), left = 12 - (len * 8 - 2) / 2;
  const int gx = x - left, gy = y - 5;
  if (gx < 0 || gy < 0 || gy >= 10 || gx >= len * 8) return 'a';
  const Glyph* g = glyph(legend[gx / 8]);
  const int col = (gx % 8) / 2;
  if (!g || col > 2) return 'a';
  return g->rows[gy / 2] & (4 >> col) ? 'c' : 'a';
}

}  // namespace

// Null before kim1_vh_start and after kim1_vh_stop.
uint8_t* kim1_state() { return state; }

void kim1_decode_graphics() {
  uint8_t* led = Machine->region_base[1];
  // The loops below only OR bits in, so both regions must start out zero. Region 1 needs 128 * 72
  // = 9216 bytes, region 2 needs 24 * 108 = 2592.
  std::memset(led, 0, size_t(Machine->region_size[1]));
  for (int n = 0; n < 128; ++n)
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 18; ++x) {
        const char c = led_template[y][x];
        // The tile number is itself the segment mask: tile 6 has bits 1 and 2 set and so shows the
        // b and c strokes, a figure 1.
        if (c >= 'a' && c <= 'g' && (n >> (c - 'a') & 1))
          led[n * LED_TILE_BYTES + y * 3 + x / 8] |= uint8_t(0x80 >> (x % 8));
      }
  uint8_t* keys = Machine->region_base[2];
  std::memset(keys, 0, size_t(Machine->region_size[2]));
  for (int n = 0; n < 24; ++n)
    for (int y = 0; y < 18; ++y)
      for (int x = 0; x < 24; ++x) {
        const char c = key_pixel(n, x, y);
        const int bits = c == 'a' ? 2 : c == 'b' ? 1 : c == 'c' ? 3 : 0;
        keys[n * KEY_TILE_BYTES + y * 6 + x / 4] |= uint8_t(bits << (6 - 2 * (x % 4)));
      }
}

void kim1_build_palette(uint8_t* palette, uint16_t* colortable, const uint8_t*) {
  for (int k = 0; k < 16; ++k) {
    // The square curve runs from 0 to 255: k = 15 gives 16 * 16 - 1, which would wrap to 0 in a
    // byte without the -1.
    palette[3 * k] = uint8_t((k + 1) * (k + 1) - 1);
    palette[3 * k + 1] = uint8_t((k + 1) * (k + 1) / 4);
    palette[3 * k + 2] = 0;
  }
  constexpr uint8_t board[5][3] = {{0, 0, 0}, {30, 30, 30}, {90, 90, 90}, {50, 50, 50}, {255, 255, 255}};
  std::memcpy(palette + 3 * 16, board, sizeof board);
  for (int k = 0; k < 16; ++k) colortable[2 * k] = 1, colortable[2 * k + 1] = uint16_t(k);
  // Four entries for a released key, then four for a pressed one, indexed by the tile's two-bit
  // pixel. Pixel 3, the legend, goes from white (pen 20) to the brightest LED red (pen 15) when
  // the key is down.
  constexpr uint16_t key_colours[8] = {17, 18, 19, 20, 17, 17, 19, 15};
  std::memcpy(colortable + 32, key_colours, sizeof key_colours);

  const std::string file = std::string(Machine->game->name) + ".png";
  backdrop = artwork_open_png(file.c_str(), FIRST_BACKDROP_PEN, 768 - FIRST_BACKDROP_PEN);
  if (!backdrop) {
    logerror("no backdrop loaded\n");
    return;
  }
  logerror("backdrop %s successfully loaded\n", file.c_str());
  std::memcpy(palette + 3 * FIRST_BACKDROP_PEN, backdrop->orig_palette, 3 * size_t(backdrop->num_pens_used));
}

int kim1_vh_start() {
  state = static_cast<uint8_t*>(std::calloc(KIM1_STATE_SIZE, 1));
  if (!state) return 1;
  videoram = state;
  videoram_size = KIM1_STATE_SIZE;
  if (backdrop) artwork_repen(backdrop);
  if (generic_vh_start()) {
    kim1_vh_stop();
    return 1;
  }
  return 0;
}

void kim1_vh_stop() {
  artwork_release(backdrop);
  backdrop = nullptr;
  generic_vh_end();
  std::free(state);
  state = nullptr;
  videoram = nullptr;
  videoram_size = 0;
}

void kim1_vh_draw(PixelBitmap* bitmap, int full_refresh) {
  if (!state) return;
  const PixelRect& visible = Machine->setup->visible_rect;
  if (full_refresh) {
    osd_flag_dirty_area(visible.min_x, visible.min_y, visible.max_x, visible.max_y);
    std::memset(state, 15, KIM1_STATE_SIZE);
  }
  // The opaque backdrop goes first, or it would cover the digits and keys.
  if (backdrop) bitmap_blit(bitmap, backdrop->artwork, 0, 0, 0, 0, &visible, TRANSPARENCY_OPAQUE, 0);
  for (int k = 0; k < 6; ++k) {
    // The last two digits stand 6 pixels further right: x runs 388, 418, 448, 478, then 514 and
    // 544.
    const int x = 600 - 212 + 30 * k + (k >= 4 ? 6 : 0), y = 408;
    drawgfx(bitmap, Machine->gfx[0], state[2 * k], state[2 * k + 1], 0, 0, x, y, &visible, TRANSPARENCY_ONE_PEN, 0);
    osd_flag_dirty_area(x, y, x + 15, y + 31);
  }
  constexpr int layout[24] = {22, 19, 21, 23, 16, 17, 20, 18, 12, 13, 14, 15,
                              8,  9,  10, 11, 4,  5,  6,  7,  0,  1,  2,  3};
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 4; ++c) {
      const int n = layout[4 * r + c];
      // Keys are active low, seven to a port from bit 6 down: key 16 is port 2, mask 0x40 >> 2 =
      // 0x10, and a clear bit stores 1, which selects the pressed colours.
      state[12 + n] = (inport_read(n / 7) & (0x40 >> (n % 7))) == 0;
      const int x = 600 - 182 + 37 * c, y = 516 + 36 * r;
      drawgfx(bitmap, Machine->gfx[1], unsigned(n), state[12 + n], 0, 0, x, y, &visible, TRANSPARENCY_OPAQUE, 0);
      osd_flag_dirty_area(x, y, x + 23, y + 17);
    }
}
