// Tile decoding, colour attachment and the single-pixel routines.
#include "video/tiles.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/host/pens.h"
#include "video/palette.h"

uint8_t pen_mode_table[256];

namespace {

// Read afresh on every call, so the orientation must stay the same between creating a set, which
// fixes its width and height, and decoding any tile into it.
bool transposed() { return (Machine->orientation & ORIENT_TRANSPOSE) != 0; }

// The offset tables hold 64 columns and rows and 8 planes.
bool layout_valid(const TileLayout& l) {
  // At most 8 planes also means that a pen fits the one byte per pixel of gfxdata. Zero width or
  // height passes and gives empty tiles.
  return l.planes >= 1 && l.planes <= 8 && l.width <= 64 && l.height <= 64;
}

// Bit `offset` of the data: bit 7 - (offset mod 8) of byte offset / 8.
inline int read_bit(const uint8_t* src, long offset) {
  // Offset 10 is byte 1, shift 5: the third bit from the top.
  const long byte = offset / 8;
  return (src[byte] >> (7 - (offset - 8 * byte))) & 1;
}

}  // namespace

// Can be called again for a single tile when its source data changes. src is the start of tile 0,
// not of tile n; a bad set, layout or tile number leaves everything untouched.
void tileset_decode_one(TileSet* set, unsigned n, const uint8_t* src, const TileLayout* layout) {
  if (!set || !layout || !layout_valid(*layout) || n >= set->total_elements) return;
  uint8_t* dst = set->gfxdata + static_cast<std::size_t>(n) * set->char_modulo;
  const bool swap = transposed();
  // Layout offsets and char_increment count bits, not bytes.
  const long base = static_cast<long>(n) * layout->char_increment;
  uint32_t used = 0;
  for (int y = 0; y < set->height; ++y) {
    for (int x = 0; x < set->width; ++x) {
      // A transposed set stores the layout's tile with x and y exchanged.
      const long at = base + (swap ? layout->y_offset[x] + layout->x_offset[y]
                                   : layout->y_offset[y] + layout->x_offset[x]);
      int pen = 0;
      // The first plane supplies the highest bit of the pen: with 4 planes, bits set in planes 0
      // and 3 give 8 + 1 = 9.
      for (int i = 0; i < layout->planes; ++i)
        if (read_bit(src, at + layout->plane_offset[i])) pen |= 1 << (layout->planes - 1 - i);
      dst[y * set->line_modulo + x] = static_cast<uint8_t>(pen);
      // The mask keeps the shift within 32 bits. Pens above 31 would share bits, but sets with
      // that many pens have no pen_usage, so the result is then discarded.
      used |= 1u << (pen & 31);
    }
  }
  if (set->pen_usage) set->pen_usage[n] = used;
}

TileSet* tileset_decode(const uint8_t* src, const TileLayout* layout) {
  if (!layout || !layout_valid(*layout)) return nullptr;
  // Zeroed memory leaves pen_usage null and the colours unset until tilesets_attach_colors fills
  // them in.
  auto* set = static_cast<TileSet*>(std::calloc(1, sizeof(TileSet)));
  if (!set) return nullptr;
  set->width = transposed() ? layout->height : layout->width;
  set->height = transposed() ? layout->width : layout->height;
  set->line_modulo = set->width;
  set->char_modulo = set->width * set->height;
  set->total_elements = layout->total;
  set->color_granularity = 1u << layout->planes;
  const std::size_t bytes = static_cast<std::size_t>(set->char_modulo) * layout->total;
  // malloc(0) may return null, which would look like lack of memory for an empty set, so at least
  // one byte is requested.
  set->gfxdata = static_cast<uint8_t*>(std::malloc(bytes ? bytes : 1));
  if (!set->gfxdata) {
    std::free(set);
    return nullptr;
  }
  // Without masks drawing just takes the slower path.
  if (set->color_granularity <= 32)
    set->pen_usage = static_cast<uint32_t*>(std::calloc(layout->total ? layout->total : 1, 4));
  for (uint32_t n = 0; n < layout->total; ++n) tileset_decode_one(set, n, src, layout);
  return set;
}

// The colour table is not freed: it points into the machine's tables, which the set does not own.
void tileset_free(TileSet* set) {
  if (!set) return;
  std::free(set->pen_usage);
  std::free(set->gfxdata);
  std::free(set);
}

// Finds the lowest and highest bit that decoding could read and requires both to lie inside the
// region. For 256 one-plane 8x8 tiles, 64 bits apart with x offsets 0-7 and y offsets 0-56, the
// highest is 255 * 64 + 7 + 56 = 16383, which just fits 2048 bytes.
bool tileset_fits_region(const TileDecodeEntry& entry, int region_size) {
  const TileLayout* l = entry.layout;
  if (!l || entry.start < 0 || entry.start > region_size) return false;
  if (l->total == 0) return true;
  if (!layout_valid(*l)) return false;
  auto highest = [](const int32_t* v, int n) { return *std::max_element(v, v + n); };
  auto lowest = [](const int32_t* v, int n) { return *std::min_element(v, v + n); };
  const long long step = l->char_increment;
  // With a negative char_increment the last tile lies lowest, so both ends are taken with min and
  // max.
  const long long first_tile = std::min(0LL, step * (l->total - 1));
  const long long last_tile = std::max(0LL, step * (l->total - 1));
  const long long low = first_tile + lowest(l->plane_offset, l->planes) +
                        (l->width ? lowest(l->x_offset, l->width) : 0) +
                        (l->height ? lowest(l->y_offset, l->height) : 0);
  const long long high = last_tile + highest(l->plane_offset, l->planes) +
                         (l->width ? highest(l->x_offset, l->width) : 0) +
                         (l->height ? highest(l->y_offset, l->height) : 0);
  return low >= 0 && high < (static_cast<long long>(region_size) - entry.start) * 8;
}

// Returns 1 on failure. bad_entry then tells the causes apart: an index means a missing region or
// a layout that runs outside it, -1 means that the decode itself returned null.
int tilesets_decode_all(const TileDecodeEntry* decode, int* bad_entry) {
  *bad_entry = -1;
  // The index is tested before the entry is read, so a table filling all MAX_GFX_SETS slots needs
  // no -1 terminator.
  for (int i = 0; decode && i < MAX_GFX_SETS && decode[i].memory_region != -1; ++i) {
    const TileDecodeEntry& e = decode[i];
    const bool region_ok = e.memory_region >= 0 && e.memory_region < MAX_REGIONS &&
                           Machine->region_base[e.memory_region];
    if (!region_ok || !tileset_fits_region(e, Machine->region_size[e.memory_region])) {
      *bad_entry = i;
      // Sets decoded for earlier entries go too, so a failure leaves no partly filled list.
      tilesets_free_all();
      return 1;
    }
    Machine->gfx[i] = tileset_decode(Machine->region_base[e.memory_region] + e.start, e.layout);
    if (!Machine->gfx[i]) {
      tilesets_free_all();
      return 1;
    }
  }
  return 0;
}

void tilesets_fit_colors(const TileDecodeEntry* decode) {
  // The colour table is remapped in here, so it comes before the sets are pointed at that table.
  palette_fit_pens();
  tilesets_attach_colors(decode);
}

void tilesets_free_all() {
  for (TileSet*& set : Machine->gfx) {
    tileset_free(set);
    // Clearing the slot lets this run again without freeing a set twice.
    set = nullptr;
  }
}

void tilesets_attach_colors(const TileDecodeEntry* decode) {
  const MachineSetup* setup = Machine->setup;
  if (!decode || !setup) return;
  // Sets index the remapped colour table; a setup without one uses the pens directly.
  const uint16_t* table = Machine->remapped_colortable;
  long length = setup->color_table_size;
  if (!table || length <= 0) {
    table = Machine->pens;
    length = setup->color_count;
  }
  for (int i = 0; i < MAX_GFX_SETS && decode[i].memory_region != -1; ++i) {
    TileSet* set = Machine->gfx[i];
    if (!set) continue;
    const long start = decode[i].color_codes_start;
    long codes = std::max(decode[i].total_color_codes, 0);
    // Colour codes beyond the end of the table are dropped (they would read past it).
    if (!table || start < 0 || start >= length) {
      codes = 0;
    } else {
      // Only whole codes count: a 256-entry table with start 16 and 16 pens per code leaves 240 /
      // 16 = 15 codes.
      codes = std::min<long>(codes, (length - start) / set->color_granularity);
    }
    set->colortable = table ? table + std::max(start, 0L) : nullptr;
    set->total_colors = static_cast<uint32_t>(codes);
  }
}

// Single pixels: one routine per depth, orientation and kind.
namespace {

template <int Orient>
inline void physical(const PixelBitmap* b, int& x, int& y) {
  // The swap comes first, so the mirrors work on bitmap axes and sizes. On a bitmap 224 wide,
  // transposed and mirrored in x, (10, 20) becomes (20, 10) and then (203, 10).
  if constexpr ((Orient & ORIENT_TRANSPOSE) != 0) std::swap(x, y);
  if constexpr ((Orient & ORIENT_MIRROR_X) != 0) x = b->width - 1 - x;
  if constexpr ((Orient & ORIENT_MIRROR_Y) != 0) y = b->height - 1 - y;
}

// There is no clipping: x and y must fall inside the bitmap once turned. The dirty area is flagged
// in turned coordinates, as the pixel is stored.
template <typename P, int Orient, bool Dirty>
void plot(PixelBitmap* b, int x, int y, int pen) {
  physical<Orient>(b, x, y);
  static_cast<P*>(b->line[y])[x] = static_cast<P>(pen);
  if constexpr (Dirty) osd_flag_dirty_area(x, y, x, y);
}

template <typename P, int Orient>
int read(PixelBitmap* b, int x, int y) {
  physical<Orient>(b, x, y);
  return static_cast<P*>(b->line[y])[x];
}

// Tables indexed [depth 8/16][orientation].
template <bool Dirty, int... O>
constexpr std::array<std::array<PlotPixelFn, 8>, 2> plot_tables(std::integer_sequence<int, O...>) {
  // The orientation value itself is the index, so the entries run from 0 to 7 in order.
  return {{{plot<uint8_t, O, Dirty>...}, {plot<uint16_t, O, Dirty>...}}};
}
template <int... O>
constexpr std::array<std::array<ReadPixelFn, 8>, 2> read_tables(std::integer_sequence<int, O...>) {
  return {{{read<uint8_t, O>...}, {read<uint16_t, O>...}}};
}
constexpr auto plots = plot_tables<false>(std::make_integer_sequence<int, 8>{});
constexpr auto dirty_plots = plot_tables<true>(std::make_integer_sequence<int, 8>{});
constexpr auto reads = read_tables(std::make_integer_sequence<int, 8>{});

}  // namespace

// Until pixel_funcs_select runs, these are the 8-bit, unturned routines without dirty marking.
PlotPixelFn plot_pixel_fn = plots[0][0];
ReadPixelFn read_pixel_fn = reads[0][0];

// Must run again after a change of depth, orientation or video flags, because the chosen pointers
// do not follow the machine's settings. Any depth other than 16 gets the 8-bit routines.
void pixel_funcs_select() {
  const int depth = Machine->color_depth == 16 ? 1 : 0;
  const int orient = Machine->orientation & ORIENT_MASK;
  const bool dirty = Machine->setup && (Machine->setup->video_flags & VIDEO_TRACKS_DIRTY);
  read_pixel_fn = reads[depth][orient];
  plot_pixel_fn = dirty ? dirty_plots[depth][orient] : plots[depth][orient];
}

// Both bitmaps go through the one selected routine, so both must have the pixel size it was chosen
// for.
void plot_pixel_pair(PixelBitmap* bitmap1, PixelBitmap* bitmap2, int x, int y, int pen) {
  plot_pixel_fn(bitmap1, x, y, pen);
  plot_pixel_fn(bitmap2, x, y, pen);
}
