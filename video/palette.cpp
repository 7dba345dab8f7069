// Palette management: fitting the emulated colours onto display pens and
// keeping them right while the emulated program changes colours.
#include "video/palette.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/pens.h"
#include "core/services.h"

// Maps the game's colours onto display pens in one of three ways: a direct lookup by RGB, a pool
// of pens shared out as colours come into use, or a fixed set of distinct colours. palette_setup
// allocates and chooses the way, palette_fit_pens then fills colours and pens, and
// palette_change_color records changes that palette_update_pens turns into pens. The flags in
// palette_color_use decide which colours need one. Whenever Machine->pens changes,
// remap_colortable must run so that the colour table follows.
uint8_t* palette_color_use = nullptr;
// At -1 no colour drives the transparent pen, since palette_change_color rejects negative colours
// before comparing.
int palette_transparent_color = -1;
uint16_t palette_transparent_pen = 0;

namespace {

constexpr int kDynamicPens = 254;  // pens 0-253; 0 and 1 reserved
constexpr uint8_t kNoPen = 254;    // quick-table entry: no pen holds the colour
// Added to prev_use so that it differs from palette_color_use, which makes the next update fit the
// colour again although its use is the same.
constexpr uint8_t kForceNewPen = 0x80;

struct Palette {
  int total = 0;  // colours
  int length = 0; // colour-table entries
  bool direct = false, direct16 = false, modifies = false, dynamic = false;
  uint8_t* rgb = nullptr;          // game palette, total x 3
  uint16_t* color_pen = nullptr;   // colour -> pen slot (static and dynamic)
  uint16_t* lookup = nullptr;      // direct: 15-bit RGB -> pen; else slot -> pen
  uint8_t* block = nullptr;        // the five per-colour tables of a changing palette
  uint8_t* prev_use = nullptr;
  uint8_t* changed = nullptr;
  uint8_t* new_rgb = nullptr;
  uint8_t* pending = nullptr;
  int* visible = nullptr;
  int* cached = nullptr;
  uint8_t* quick = nullptr;        // 64 x 64 x 64, dynamic only
  // Number of shown colours on each pen slot; 0 means the slot can be taken.
  int16_t pen_users[256] = {};
  uint8_t pen_rgb[256 * 3] = {};
  bool sharing = false;            // pens may be shared (set once pens ran short)
};

Palette pal;

uint8_t* rgb_of(int color) { return pal.rgb + 3 * color; }

bool same_rgb(const uint8_t* a, const uint8_t* b) {
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// Only the top six bits of each gun count: (255, 128, 3) gives 63 * 4096 + 32 * 64 + 0 = 260096.
// Different colours can share an entry, so a hit must still be checked with same_rgb.
int quick_index(const uint8_t* c) { return (c[0] >> 2) * 4096 + (c[1] >> 2) * 64 + (c[2] >> 2); }

// The direct lookup's pen for an RGB.
uint16_t direct_pen(int r, int g, int b) {
  if (pal.direct16) return pal.lookup[(r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)];
  // Packs the guns as 3, 3 and 2 bits, in the index order fit_direct uses for its table: (255,
  // 128, 64) gives 0xe0 | 0x10 | 1 = 241.
  return pal.lookup[(r & 0xe0) | ((g >> 5) << 2) | (b >> 6)];
}

void remap_colortable() {
  for (int k = 0; k < pal.length; ++k) {
    const int c = Machine->game_colortable[k];
    // Entries that name a colour beyond the palette get pen 0 instead of reading past the pens.
    Machine->remapped_colortable[k] = c < pal.total ? Machine->pens[c] : 0;
  }
}

void fit_direct() {
  if (pal.direct16) {
    auto* table = static_cast<uint8_t*>(std::malloc(32768 * 3));
    if (!table) return;
    for (int i = 0; i < 32768; ++i) {
      for (int gun = 0; gun < 3; ++gun) {
        const int v = (i >> (10 - 5 * gun)) & 31;
        // Repeating the top bits below spreads 0-31 over the full 0-255: 16 becomes 132 and 31
        // becomes 255.
        table[3 * i + gun] = static_cast<uint8_t>(v << 3 | v >> 2);
      }
    }
    osd_assign_pens(32768, table, pal.lookup);
    std::free(table);
  } else {
    // A fixed 3-3-2 palette on an 8-bit display.
    uint8_t table[256 * 3];
    for (int i = 0; i < 256; ++i) {
      const int r3 = i >> 5, g3 = (i >> 2) & 7, b2 = i & 3;
      table[3 * i] = static_cast<uint8_t>(r3 << 5 | r3 << 2 | r3 >> 1);
      table[3 * i + 1] = static_cast<uint8_t>(g3 << 5 | g3 << 2 | g3 >> 1);
      table[3 * i + 2] = static_cast<uint8_t>(b2 << 6 | b2 << 4 | b2 << 2 | b2);
    }
    osd_assign_pens(256, table, pal.lookup);
  }
  for (int j = 0; j < pal.total; ++j) {
    const uint8_t* c = rgb_of(j);
    Machine->pens[j] = direct_pen(c[0], c[1], c[2]);
  }
  // Index 0 is black in both direct layouts.
  palette_transparent_pen = pal.lookup[0];
}

void fit_dynamic() {
  std::memset(pal.pen_rgb, 0, sizeof pal.pen_rgb);
  std::memcpy(pal.pen_rgb, pal.rgb, 3 * std::min(pal.total, kDynamicPens));
  std::memset(pal.pen_users, 0, sizeof pal.pen_users);
  std::memset(pal.pen_rgb, 0, 6);  // pens 0 and 1: black, reserved
  // The standing user keeps both reserved pens from ever counting as free.
  pal.pen_users[0] = pal.pen_users[1] = 1;
  // Colours are parked on slots 8 to 15 without being counted as users. They get a proper pen in
  // update_dynamic once they are shown.
  for (int j = 0; j < pal.total; ++j) pal.color_pen[j] = static_cast<uint16_t>((j & 7) | 8);
  osd_assign_pens(kDynamicPens, pal.pen_rgb, pal.lookup);
  for (int j = 0; j < pal.total; ++j) Machine->pens[j] = pal.lookup[pal.color_pen[j]];
  palette_transparent_pen = pal.lookup[1];
  pal.sharing = false;
}

// Gives each distinct RGB one slot by linear search, so equal colours share a pen. When all 256
// slots are taken, further new colours fall back to slot 255.
void fit_static() {
  logerror("shrinking %d colors palette...\n", pal.total);
  uint8_t slots[256 * 3];
  int used = 0;
  for (int j = 0; j < pal.total; ++j) {
    const uint8_t* c = rgb_of(j);
    int slot = 0;
    while (slot < used && !same_rgb(slots + 3 * slot, c)) ++slot;
    if (slot == used) {
      if (used == 256) {
        slot = 255;
        core_services.show_message("cannot shrink static palette");
        logerror("error: ran out of free pens to shrink the palette.\n");
      } else {
        std::memcpy(slots + 3 * used++, c, 3);
      }
    }
    pal.color_pen[j] = static_cast<uint16_t>(slot);
  }
  logerror("shrinked palette uses %d colors\n", used);
  osd_assign_pens(used, slots, pal.lookup);
  for (int j = 0; j < pal.total; ++j) Machine->pens[j] = pal.lookup[pal.color_pen[j]];
  palette_transparent_pen = pal.lookup[1];
}

}  // namespace

int palette_setup() {
  // Releases the tables of an earlier setup, so this can be called again without leaking them.
  palette_teardown();
  const MachineSetup* setup = Machine->setup;
  pal.total = setup ? std::max(setup->color_count, 0) : 0;
  pal.length = setup ? std::max(setup->color_table_size, 0) : 0;
  const bool needs16 = Machine->game && (Machine->game->flags & SYSTEM_NEEDS_16BIT);
  pal.direct16 = Machine->color_depth == 16;
  pal.direct = pal.direct16 || needs16;
  pal.modifies = setup && (setup->video_flags & VIDEO_MODIFIES_PALETTE);
  // Pens are shared out only when colours change and no direct lookup exists; a direct palette
  // just looks up another pen.
  pal.dynamic = pal.modifies && !pal.direct;

  // At least one element, so that an empty palette is not mistaken for a failed allocation.
  const std::size_t total = std::max(pal.total, 1);
  pal.rgb = static_cast<uint8_t*>(std::calloc(total, 3));
  pal.color_pen = static_cast<uint16_t*>(std::calloc(total, 2));
  pal.lookup = static_cast<uint16_t*>(std::calloc(pal.direct ? 32768 : 256, 2));
  Machine->pens = static_cast<uint16_t*>(std::calloc(total, 2));
  bool ok = pal.rgb && pal.color_pen && pal.lookup && Machine->pens;
  if (pal.length > 0) {
    Machine->game_colortable = static_cast<uint16_t*>(std::calloc(pal.length, 2));
    Machine->remapped_colortable = static_cast<uint16_t*>(std::calloc(pal.length, 2));
    ok = ok && Machine->game_colortable && Machine->remapped_colortable;
  }
  if (pal.modifies) {
    // Seven bytes per colour: four single-byte tables and one of three bytes. With 100 colours
    // they start at 0, 100, 200, 300 (the RGB table) and 600.
    pal.block = static_cast<uint8_t*>(std::calloc(total, 7));
    pal.visible = static_cast<int*>(std::calloc(total, sizeof(int)));
    pal.cached = static_cast<int*>(std::calloc(total, sizeof(int)));
    ok = ok && pal.block && pal.visible && pal.cached;
    if (pal.block) {
      palette_color_use = pal.block;
      pal.prev_use = pal.block + total;
      pal.changed = pal.block + 2 * total;
      pal.new_rgb = pal.block + 3 * total;
      pal.pending = pal.block + 6 * total;
      std::memset(palette_color_use, COLORUSE_NORMAL, total);
    }
  }
  if (pal.dynamic) {
    pal.quick = static_cast<uint8_t*>(std::malloc(64 * 64 * 64));
    ok = ok && pal.quick;
  }
  if (!ok) {
    palette_teardown();
    return 1;
  }
  return 0;
}

void palette_teardown() {
  std::free(pal.rgb);
  std::free(pal.color_pen);
  std::free(pal.lookup);
  std::free(pal.block);
  std::free(pal.visible);
  std::free(pal.cached);
  std::free(pal.quick);
  std::free(Machine->pens);
  std::free(Machine->game_colortable);
  std::free(Machine->remapped_colortable);
  Machine->pens = Machine->game_colortable = Machine->remapped_colortable = nullptr;
  // Pointed into pal.block, which is already freed, so it is cleared and not freed itself.
  palette_color_use = nullptr;
  // Resetting the record nulls its pointers, so a second teardown frees nothing twice.
  pal = Palette{};
}

// Needs the tables of palette_setup and returns at once without them. The defaults are written
// first because the driver's callback may replace them, the pens are fitted to the result, and the
// colour table is remapped last.
void palette_fit_pens() {
  if (!pal.rgb) return;
  for (int j = 0; j < pal.total; ++j) {
    uint8_t* c = rgb_of(j);
    // Default colours repeat every eight, one bit of the index per gun: colour 3 is (255, 255, 0).
    c[0] = j & 1 ? 255 : 0;
    c[1] = j & 2 ? 255 : 0;
    c[2] = j & 4 ? 255 : 0;
  }
  for (int k = 0; k < pal.length; ++k)
    Machine->game_colortable[k] = static_cast<uint16_t>(pal.total ? k % pal.total : 0);
  palette_transparent_color = -1;

  const MachineSetup* setup = Machine->setup;
  if (setup && setup->vh_build_palette)
    setup->vh_build_palette(pal.rgb, Machine->game_colortable,
                            Machine->game ? Machine->game->color_prom : nullptr);

  if (pal.direct)
    fit_direct();
  else if (pal.dynamic)
    fit_dynamic();
  else
    fit_static();
  remap_colortable();
}

// Stores a new RGB but leaves the colour's own pen to the next palette_update_pens. Only the
// transparent pen follows at once. A call for an unchanged RGB causes no work.
void palette_change_color(int color, int red, int green, int blue) {
  if (!pal.modifies) {
    logerror("Error: palette_change_color() called, but VIDEO_MODIFIES_PALETTE not set.\n");
    return;
  }
  if (color < 0 || color >= pal.total) {
    logerror("error: palette_change_color() called with color %d, but only %d allocated.\n",
             color, pal.total);
    return;
  }
  const uint8_t value[3] = {static_cast<uint8_t>(red), static_cast<uint8_t>(green),
                            static_cast<uint8_t>(blue)};
  uint8_t* stored = rgb_of(color);
  if (pal.direct) {
    if (color == palette_transparent_color)
      palette_transparent_pen = direct_pen(value[0], value[1], value[2]);
    if (same_rgb(stored, value)) return;
    std::memcpy(stored, value, 3);
    // A hidden colour needs no mark, as being shown later already changes its use.
    if (pal.prev_use[color] & COLORUSE_SHOWN) pal.prev_use[color] |= kForceNewPen;
    return;
  }
  if (color == palette_transparent_color) osd_modify_pen(palette_transparent_pen, red, green, blue);
  if (!(pal.prev_use[color] & COLORUSE_SHOWN)) {
    std::memcpy(stored, value, 3);
    // Nothing on screen depends on a hidden colour, so it takes the RGB directly and an older
    // pending change is dropped.
    pal.pending[color] = 0;
  } else if (!same_rgb(stored, value)) {
    // The pen keeps its colour until the next recalculation decides how to change it.
    std::memcpy(pal.new_rgb + 3 * color, value, 3);
    pal.pending[color] = 1;
  } else {
    // The colour was set back to what its pen holds, which cancels a change still waiting.
    pal.pending[color] = 0;
  }
}

namespace {

// Refits only shown colours whose use differs from the last update, including those marked by
// palette_change_color. The returned table flags colours kept both before and now; null means
// none.
const uint8_t* update_direct() {
  std::memset(pal.changed, 0, pal.total);
  bool reported = false, any = false;
  for (int c = 0; c < pal.total; ++c) {
    const uint8_t use = palette_color_use[c], old = pal.prev_use[c];
    if ((use & COLORUSE_SHOWN) && use != old) {
      if ((use & COLORUSE_KEPT) && (old & COLORUSE_KEPT)) {
        pal.changed[c] = 1;
        reported = true;
      }
      const uint8_t* v = rgb_of(c);
      const uint16_t pen =
          use & COLORUSE_SEETHROUGH ? palette_transparent_pen : direct_pen(v[0], v[1], v[2]);
      if (Machine->pens[c] != pen) {
        Machine->pens[c] = pen;
        any = true;
      }
    }
    pal.prev_use[c] = use;
  }
  if (any) remap_colortable();
  return reported ? pal.changed : nullptr;
}

// Loads pen slot p with an RGB and keeps the quick table in step.
void load_pen(int p, const uint8_t* v) {
  // The old entry is dropped only if it names this pen, since another pen may hold that entry. The
  // new one is taken only if free, for the same reason.
  uint8_t& old_entry = pal.quick[quick_index(pal.pen_rgb + 3 * p)];
  if (old_entry == p) old_entry = kNoPen;
  std::memcpy(pal.pen_rgb + 3 * p, v, 3);
  osd_modify_pen(pal.lookup[p], v[0], v[1], v[2]);
  uint8_t& new_entry = pal.quick[quick_index(v)];
  if (new_entry == kNoPen) new_entry = static_cast<uint8_t>(p);
}

// For every RGB held by a pen in use: the pen with the most users holding it.
void rebuild_quick() {
  std::memset(pal.quick, kNoPen, 64 * 64 * 64);
  // Black is tied to pen 0 in advance, so colours sharing that entry cannot claim it.
  pal.quick[0] = 0;
  for (int p = 0; p < kDynamicPens; ++p) {
    if (pal.pen_users[p] <= 0) continue;
    const uint8_t* v = pal.pen_rgb + 3 * p;
    uint8_t& entry = pal.quick[quick_index(v)];
    if (entry != kNoPen) continue;
    int best = p;
    for (int q = p + 1; q < kDynamicPens; ++q)
      if (pal.pen_users[q] > pal.pen_users[best] && same_rgb(pal.pen_rgb + 3 * q, v)) best = q;
    entry = static_cast<uint8_t>(best);
  }
}

int free_pen() {
  // Starts at 2 because pens 0 and 1 are reserved.
  for (int p = 2; p < kDynamicPens; ++p)
    if (pal.pen_users[p] == 0) return p;
  return -1;
}

bool needs_new_pen(int c) {
  const uint8_t use = palette_color_use[c];
  return (use & COLORUSE_SHOWN) && use != pal.prev_use[c];
}

void set_pen(int c, int p) {
  pal.color_pen[c] = static_cast<uint16_t>(p);
  Machine->pens[c] = pal.lookup[p];
}

// Pending RGB changes of shown colours: reload their pen where that changes
// no other colour, else send them to a pen of their own.
void apply_pending() {
  // Pending colours on a pen are settled as a group. If three shown colours on pen 20 all turn to
  // the same red, the pen is reloaded once; if one of them stays blue, the changed ones are marked
  // for new pens.
  for (int c = 0; c < pal.total; ++c) {
    if (!pal.pending[c]) continue;
    const int p = pal.color_pen[c];
    const uint8_t* v = pal.new_rgb + 3 * c;
    auto on_p_with_v = [&](int k) {
      return pal.color_pen[k] == p && pal.pending[k] && same_rgb(pal.new_rgb + 3 * k, v);
    };
    // Pens 0 and 1 are never reloaded; another pen is when every colour shown
    // on it moves to the same new RGB.
    bool reload = p > 1;
    // A pen with a single user needs no scan, as no other shown colour can be disturbed.
    for (int k = 0; k < pal.total && reload && pal.pen_users[p] != 1; ++k)
      if (pal.color_pen[k] == p && (pal.prev_use[k] & COLORUSE_SHOWN) && !on_p_with_v(k))
        reload = false;
    if (reload) load_pen(p, v);
    for (int k = c; k < pal.total; ++k) {
      if (reload ? !on_p_with_v(k) : (pal.color_pen[k] != p || !pal.pending[k])) continue;
      // The stored RGB changes only now, so that it matched the pen until this point.
      std::memcpy(rgb_of(k), pal.new_rgb + 3 * k, 3);
      pal.pending[k] = 0;
      // Makes needs_new_pen true in the same update, provided the colour is still shown.
      if (!reload) pal.prev_use[k] |= kForceNewPen;
    }
  }
}

// Moves every settled colour onto the pen the quick table names for its RGB.
bool compress(int current, bool& pens_changed) {
  rebuild_quick();
  bool moved = false;
  for (int k = 0; k < pal.total; ++k) {
    const bool needs = needs_new_pen(k);
    // Colours from current on have not been served yet, and current has already given up its count
    // on its old pen; moving them here would upset pen_users.
    if (needs && k >= current) continue;  // still waiting for its pen
    const bool holds = needs || (pal.prev_use[k] & COLORUSE_SHOWN);
    const int p = pal.color_pen[k];
    // Pen 1 marks see-through colours, which must not move to a pen that merely has the same RGB.
    if (!holds || p == 1) continue;
    const int q = pal.quick[quick_index(rgb_of(k))];
    if (q == kNoPen || q == p || !same_rgb(pal.pen_rgb + 3 * q, rgb_of(k))) continue;
    --pal.pen_users[p];
    ++pal.pen_users[q];
    set_pen(k, q);
    pal.changed[k] = 1;
    pens_changed = moved = true;
  }
  return moved;
}

// Settles pending changes, then gives each colour that needs a pen the first that fits: the
// reserved pen for see-through, an equal pen when sharing, its own old pen, or a free one. If none
// is free, one compression per update tries to release some.
const uint8_t* update_dynamic() {
  std::memset(pal.changed, 0, pal.total);
  apply_pending();

  int wanted = 0, free_pens = 0;
  for (int c = 0; c < pal.total; ++c) wanted += needs_new_pen(c);
  for (int p = 0; p < kDynamicPens; ++p) free_pens += pal.pen_users[p] == 0;
  // With 10 colours wanting pens and 4 free, sharing starts. It stays on until the palette is
  // fitted again, and the quick table is rebuilt before it is first consulted.
  if (wanted > free_pens) {
    rebuild_quick();
    pal.sharing = true;
  }

  bool reported = false, pens_changed = false, compressed = false;
  int left_out = 0;
  for (int c = 0; c < pal.total; ++c) {
    if (!needs_new_pen(c)) continue;
    const uint8_t use = palette_color_use[c], old = pal.prev_use[c];
    const int old_pen = pal.color_pen[c];
    const bool had_pen = old & COLORUSE_SHOWN;
    // Its own use is taken off first, so a count of 0 below means no other colour is on the old
    // pen.
    if (had_pen) --pal.pen_users[old_pen];
    const uint8_t* v = rgb_of(c);
    int pen = -1;
    bool load = false;
    if (use & COLORUSE_SEETHROUGH) {
      pen = 1;
    } else {
      if (pal.sharing) {
        const int q = pal.quick[quick_index(v)];
        if (q != kNoPen && same_rgb(pal.pen_rgb + 3 * q, v)) pen = q;
      }
      if (pen < 0 && had_pen && old_pen > 1 && pal.pen_users[old_pen] == 0) {
        pen = old_pen;  // its last user: the pen changes colour in place
        load = true;
      }
      if (pen < 0) {
        pen = free_pen();
        if (pen < 0 && !compressed) {
          compressed = true;
          if (compress(c, pens_changed)) reported = true;
          pen = free_pen();
        }
        if (pen < 0) ++left_out;
        load = pen >= 0;
      }
    }
    if (pen < 0) {
      // Counts even a colour that had no pen before, because the closing loop records it as shown
      // and a later update will take that use off again.
      ++pal.pen_users[old_pen];  // no pen for it: it keeps its old one
      continue;
    }
    ++pal.pen_users[pen];
    if (load) load_pen(pen, v);
    if (pen != old_pen) {
      set_pen(c, pen);
      pens_changed = true;
      if ((old & COLORUSE_KEPT) && (use & COLORUSE_KEPT)) {
        pal.changed[c] = 1;
        reported = true;
      }
    }
  }
  if (left_out > 1)
    logerror("Error: no way to shrink the palette to 256 colors, left out %d colors.\n",
             left_out - 1);
  // Runs after all pens are given out, since needs_new_pen compares with the old flags. Pens of
  // colours no longer shown thus become free for the next update, and the forced marks vanish as
  // the flags are copied.
  for (int c = 0; c < pal.total; ++c) {
    if ((pal.prev_use[c] & COLORUSE_SHOWN) && !(palette_color_use[c] & COLORUSE_SHOWN))
      --pal.pen_users[pal.color_pen[c]];
    pal.prev_use[c] = palette_color_use[c];
  }
  if (pens_changed) remap_colortable();
  // After a compression the table is returned even if it marks no colour.
  return reported || compressed ? pal.changed : nullptr;
}

void count_color(int entry, int which, int delta) {
  if (entry < 0 || entry >= pal.length) return;
  const int c = Machine->game_colortable[entry];
  if (c >= pal.total) return;
  // Bit 0 of which selects the visible count and bit 1 the cached count, so 3 changes both.
  if (which & 1) pal.visible[c] += delta;
  if (which & 2) pal.cached[c] += delta;
}

void count_mask(int first_entry, uint32_t mask, int which, int delta) {
  if (!pal.dynamic || !mask) return;
  for (int p = 0; p < 32; ++p)
    if (mask >> p & 1) count_color(first_entry + p, which, delta);
}

void count_list(int first_entry, int count, const uint8_t* pixels, int which, int delta) {
  if (!pal.dynamic || !pixels) return;
  // Each pen counts once however many pixels use it: pixels 3, 3, 5 touch entries first_entry + 3
  // and first_entry + 5 once each. The same list must be passed when subtracting, or the counts
  // drift.
  bool seen[256] = {};
  for (int i = 0; i < count; ++i) {
    if (seen[pixels[i]]) continue;
    seen[pixels[i]] = true;
    count_color(first_entry + pixels[i], which, delta);
  }
}

}  // namespace

const uint8_t* palette_update_pens() {
  if (!pal.modifies || !pal.block) return nullptr;
  return pal.direct ? update_direct() : update_dynamic();
}

// Rebuilds the use flags from the counters. Flags a driver sets itself must be written after this
// call, which overwrites them all.
void palette_clear_usage() {
  if (!pal.dynamic) return;
  for (int c = 0; c < pal.total; ++c) {
    palette_color_use[c] = 0;
    if (pal.visible[c]) palette_color_use[c] |= COLORUSE_SHOWN;
    if (pal.cached[c]) palette_color_use[c] |= COLORUSE_KEPT;
  }
}

void palette_count_pens_add(int first_entry, uint32_t pen_mask, int which) {
  count_mask(first_entry, pen_mask, which, 1);
}
void palette_count_pens_sub(int first_entry, uint32_t pen_mask, int which) {
  count_mask(first_entry, pen_mask, which, -1);
}
void palette_count_list_add(int first_entry, int count, const uint8_t* pixels, int which) {
  count_list(first_entry, count, pixels, which, 1);
}
void palette_count_list_sub(int first_entry, int count, const uint8_t* pixels, int which) {
  count_list(first_entry, count, pixels, which, -1);
}

uint16_t palette_rgb15_pen(int rgb15) {
  // Without a 16-bit lookup the value passes through unchanged.
  if (!pal.direct16 || !pal.lookup) return static_cast<uint16_t>(rgb15);
  return pal.lookup[rgb15 & 0x7fff];
}

void palette_get_color(int color, uint8_t* red, uint8_t* green, uint8_t* blue) {
  // Out of range, the three outputs are left untouched.
  if (color < 0 || color >= pal.total) return;
  *red = rgb_of(color)[0];
  *green = rgb_of(color)[1];
  *blue = rgb_of(color)[2];
}

int palette_display_pen(int color) {
  // A number that is no colour, or a call before the pens exist, returns the number itself.
  return Machine->pens && color >= 0 && color < pal.total ? Machine->pens[color] : color;
}
