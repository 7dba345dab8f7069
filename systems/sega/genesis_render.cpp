// Genesis frame renderer: the sprites into the sprite bitmap, then planes A
// and B and the sprites composed pixel by pixel into the 320 x 224 frame.
//
// Name-table entry: bit 15 priority, 13-14 palette, 12 vertical flip, 11
// horizontal flip, 0-10 tile. A tile is 32 bytes, 8 rows of 4 bytes, two
// pixels a byte (the high nibble on the left); pixel 0 is transparent.
// Sprite entry (4 words): y (bits 0-9); size (width - 1 in bits 10-11, height
// - 1 in bits 8-9) and the link to the next entry (bits 0-7); priority,
// palette, flips and first tile as a name entry; x (bits 0-9). Its cells run
// down each column, then on to the next; position 128, 128 is the screen's
// top-left corner.
//
// The sprite bitmap holds one byte a pixel: bit 7 the priority, bits 4-5 the
// palette, bits 0-3 the pixel (0: no sprite). The high-priority pass runs
// first and a pixel is only set where none is, so earlier entries cover later
// ones and high priority covers low. Composing a pixel clears its byte.
//
// The planes read their pixels from a cache of decoded tiles, refreshed for
// the tiles the video chip marked as written.
#include <algorithm>
#include <array>
#include <cstring>

#include "core/bitmap.h"
#include "core/driver.h"
#include "systems/sega/genesis_vdp.h"
#include "video/palette.h"

namespace {

GenesisVdp& v = genesis_vdp;

constexpr int ORIGIN = 128;  // sprite coordinates of the screen's top-left
constexpr int MAX_SPRITES = 256;

// Each word lists the layers to try, nibble by nibble from bit 4 on.
constexpr uint32_t order(uint32_t a, uint32_t b, uint32_t c) { return GEN_BACKDROP << 16 | c << 12 | b << 8 | a << 4; }

// Indexed by plane A priority x 4 + plane B priority x 2 + sprite priority.
constexpr uint32_t kLayerOrder[8] = {
    order(GEN_SPRITE, GEN_PLANE_A, GEN_PLANE_B),  // 0x41230
    order(GEN_SPRITE, GEN_PLANE_A, GEN_PLANE_B),  // 0x41230
    order(GEN_PLANE_B, GEN_SPRITE, GEN_PLANE_A),  // 0x42310
    order(GEN_SPRITE, GEN_PLANE_B, GEN_PLANE_A),  // 0x42130
    order(GEN_PLANE_A, GEN_SPRITE, GEN_PLANE_B),  // 0x41320
    order(GEN_SPRITE, GEN_PLANE_A, GEN_PLANE_B),  // 0x41230
    order(GEN_PLANE_A, GEN_PLANE_B, GEN_SPRITE),  // 0x43120
    order(GEN_SPRITE, GEN_PLANE_A, GEN_PLANE_B),  // 0x41230
};

// The layer-order table tried once and for all: for each priority index and
// each set of opaque layers (bit layer - 1 set: plane B, plane A, sprite),
// the layer that shows (0 for the backdrop).
constexpr std::array<uint8_t, 64> kShows = [] {
  std::array<uint8_t, 64> t{};
  for (int index = 0; index < 8; ++index)
    for (int opaque = 0; opaque < 8; ++opaque) {
      uint8_t shows = 0;
      for (uint32_t layers = kLayerOrder[index] >> 4; layers; layers >>= 4) {
        const uint32_t layer = layers & 0xf;
        if (layer == GEN_BACKDROP) break;
        if (opaque >> (layer - 1) & 1) {
          shows = uint8_t(layer);
          break;
        }
      }
      t[size_t(index * 8 + opaque)] = shows;
    }
  return t;
}();
static_assert(kShows[0 * 8 + 7] == GEN_SPRITE && kShows[2 * 8 + 7] == GEN_PLANE_B && kShows[6 * 8 + 3] == GEN_PLANE_A &&
              kShows[6 * 8 + 4] == GEN_SPRITE && kShows[0] == 0);

uint16_t vram_word(uint32_t byte_address) { return v.vram[(byte_address & GENESIS_VRAM_MASK) >> 1]; }

// Pixel (column c, row r) of tile t.
int tile_pixel(unsigned t, unsigned r, unsigned c) {
  const unsigned w = v.vram[((t & 0x7ff) * 16 + r * 2 + (c >> 2)) & 0x7fff];
  return int(w >> (12 - 4 * (c & 3))) & 0xf;
}

void draw_sprite(uint16_t w0, uint16_t w1, uint16_t w2, uint16_t w3) {
  const int y = w0 & 0x3ff, x = w3 & 0x3ff;
  const int size = w1 >> 8;
  const int w = ((size >> 2) & 3) + 1, h = (size & 3) + 1;
  const bool hflip = w2 & 0x800, vflip = w2 & 0x1000;
  const uint8_t tag = uint8_t(((w2 & 0x8000) ? 0x80 : 0) | ((w2 >> 9) & 0x30));
  uint8_t* map = v.sprite_map.data();
  for (int j = 0; j < w * h; ++j) {
    const int column = j / h, row = j % h;
    const int cx = x + (hflip ? w - 1 - column : column) * 8;
    const int cy = y + (vflip ? h - 1 - row : row) * 8;
    const unsigned tile = unsigned(w2 + j) & 0x7ff;
    for (int r = 0; r < 8; ++r) {
      uint8_t* line = map + size_t(cy + r) * GENESIS_SPRITE_MAP + cx;
      const unsigned tr = vflip ? 7 - r : r;
      for (int c = 0; c < 8; ++c) {
        const int px = tile_pixel(tile, tr, hflip ? 7 - c : c);
        if (px && line[c] == 0) line[c] = uint8_t(tag | px);
      }
    }
  }
}

// Every tile decoded to one byte a pixel, as it is and mirrored left to
// right: [mirrored][tile][row * 8 + column]. A tile is decoded again when
// the first change map says it was written.
uint8_t tile_cache[2][2048][64];

void refresh_tile_cache() {
  uint8_t* changed = v.tile_changed[0];
  for (unsigned t = 0; t < 2048; ++t) {
    if (!changed[t]) continue;
    changed[t] = 0;
    for (unsigned r = 0; r < 8; ++r) {
      const uint32_t w = uint32_t(v.vram[t * 16 + r * 2]) << 16 | v.vram[t * 16 + r * 2 + 1];
      for (unsigned c = 0; c < 8; ++c) {
        const uint8_t px = uint8_t(w >> (28 - 4 * c) & 0xf);
        tile_cache[0][t][r * 8 + c] = px;
        tile_cache[1][t][r * 8 + 7 - c] = px;
      }
    }
  }
}

template <typename Pixel>
void compose_line(Pixel* out, int l) {
  const unsigned wmask = unsigned(v.plane_w) * 8 - 1, hmask = unsigned(v.plane_h) * 8 - 1;
  int scroll_word = 0;
  switch (v.hscroll_mode) {
    case 1:
    case 2: scroll_word = (l / 8) * 16; break;
    case 3: scroll_word = l * 2; break;
    default: break;
  }
  const int ha = int16_t(vram_word(v.hscroll + 2 * scroll_word));
  const int hb = int16_t(vram_word(v.hscroll + 2 * scroll_word + 2));
  const int width = std::min(v.width, GENESIS_FRAME_W);
  const int chunk = v.vscroll_mode ? 16 : width;
  const int backdrop = v.backdrop;
  Pixel pen[64];
  for (int i = 0; i < 64; ++i) pen[i] = Pixel(v.pen[i]);
  uint8_t* sprite_row = v.sprite_map.data() + size_t(l + ORIGIN) * GENESIS_SPRITE_MAP + ORIGIN;
  uint8_t sprites[GENESIS_FRAME_W];
  std::memcpy(sprites, sprite_row, size_t(width));
  std::memset(sprite_row, 0, size_t(width));
  Pixel line[GENESIS_FRAME_W];
  for (int m = 0; m < width; m += chunk) {
    const int pair = v.vscroll_mode ? 2 * (m / 16) : 0;
    const unsigned ya = unsigned(v.vsram[pair] + l) & hmask, yb = unsigned(v.vsram[pair + 1] + l) & hmask;
    unsigned xa = unsigned(m - ha) & wmask, xb = unsigned(m - hb) & wmask;
    const uint32_t row_a = v.plane_a + (ya >> 3) * unsigned(v.plane_w) * 2;
    const uint32_t row_b = v.plane_b + (yb >> 3) * unsigned(v.plane_w) * 2;
    // The current tile row of each plane (pixels 0-15), its palette and
    // priority, taken when a tile starts.
    const uint8_t *tile_a = nullptr, *tile_b = nullptr;
    int palette_a = 0, palette_b = 0, priority_a = 0, priority_b = 0;
    auto fetch = [](uint32_t row, unsigned x, unsigned y, const uint8_t*& tile, int& palette, int& priority) {
      const uint16_t entry = vram_word(row + (x >> 3) * 2);
      const unsigned r = (entry & 0x1000) ? 7 - (y & 7) : y & 7;
      tile = &tile_cache[(entry >> 11) & 1][entry & 0x7ff][r * 8];
      palette = (entry >> 9) & 0x30;
      priority = entry >> 15;
    };
    fetch(row_a, xa, ya, tile_a, palette_a, priority_a);
    fetch(row_b, xb, yb, tile_b, palette_b, priority_b);
    const int end = std::min(m + chunk, width);
    for (int sx = m; sx < end; ++sx) {
      const int s = sprites[sx];
      const int pa = tile_a[xa & 7], pb = tile_b[xb & 7];
      const int opaque = (pb != 0) | (pa != 0) << 1 | ((s & 0xf) != 0) << 2;
      // Selects, not an array of the four: a branch-free choice without a
      // store and reload on every pixel.
      const unsigned shows = kShows[size_t((priority_a * 4 + priority_b * 2 + (s >> 7)) * 8 + opaque)];
      const int under_a = shows == GEN_PLANE_B ? (pb | palette_b) : backdrop;
      const int under_sprite = shows == GEN_PLANE_A ? (pa | palette_a) : under_a;
      const int colour = shows == GEN_SPRITE ? (s & 0x7f) : under_sprite;
      line[sx] = pen[colour];
      xa = (xa + 1) & wmask;
      xb = (xb + 1) & wmask;
      if ((xa & 7) == 0) fetch(row_a, xa, ya, tile_a, palette_a, priority_a);
      if ((xb & 7) == 0) fetch(row_b, xb, yb, tile_b, palette_b, priority_b);
    }
  }
  std::memcpy(out, line, sizeof(Pixel) * size_t(width));
}

}  // namespace

const uint32_t genesis_layer_order[8] = {kLayerOrder[0], kLayerOrder[1], kLayerOrder[2], kLayerOrder[3],
                                          kLayerOrder[4], kLayerOrder[5], kLayerOrder[6], kLayerOrder[7]};
static_assert(order(GEN_SPRITE, GEN_PLANE_A, GEN_PLANE_B) == 0x41230 &&
              order(GEN_PLANE_B, GEN_SPRITE, GEN_PLANE_A) == 0x42310 &&
              order(GEN_PLANE_A, GEN_PLANE_B, GEN_SPRITE) == 0x43120);

void genesis_draw_sprites(int priority) {
  if (v.sprite_map.empty()) return;
  int entry = 0;
  for (int visits = 0; visits < MAX_SPRITES; ++visits) {
    const uint32_t at = v.sprites + uint32_t(entry) * 8;
    const uint16_t w1 = vram_word(at + 2), w2 = vram_word(at + 4);
    if ((w2 & 0x8000) == priority) draw_sprite(vram_word(at), w1, w2, vram_word(at + 6));
    entry = w1 & 0xff;
    if (entry == 0) break;
  }
}

int genesis_draw_lines(PixelBitmap* bitmap, int first, int count) {
  if (!bitmap || v.sprite_map.empty()) return count - 1;
  refresh_tile_cache();
  for (int l = first; l < count && l < GENESIS_FRAME_H && l < bitmap->height; ++l) {
    if (bitmap->depth == 16)
      compose_line(bitmap->row16(l), l);
    else
      compose_line(bitmap->row8(l), l);
  }
  return count - 1;
}

void genesis_render_frame(int skip) {
  if (!skip) {
    genesis_draw_sprites(0x8000);
    genesis_draw_sprites(0);
    genesis_vdp_update_colours();
  }
  // The pens of the colours, the first of each group of 16 taking pen 0
  // (the backdrop's colour).
  palette_update_pens();
  const uint16_t* pens = Machine->pens;
  for (int i = 0; i < 64; ++i) v.pen[i] = pens ? pens[(i & 15) ? i : 0] : uint16_t((i & 15) ? i : 0);
  for (int i = 0; i < 2048; ++i) std::swap(v.tile_changed[0][i], v.tile_changed[1][i]);
  genesis_draw_lines(v.frame, 0, v.lines);
}
