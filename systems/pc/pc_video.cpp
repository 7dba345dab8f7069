// The MDA and CGA: registers, video RAM writes, palette and the text screens.
#include "systems/pc/pc_video.h"

#include <algorithm>

#include "core/bitmap.h"
#include "core/driver.h"
#include "core/host/pens.h"
#include "input/inptport.h"
#include "systems/pc/pc.h"
#include "systems/pc/pc_tiles.h"
#include "video/bitmap_ops.h"
#include "video/generic.h"
#include "video/palette.h"

PcVideo pc_video;

const uint8_t pc_palette[17][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0x7f}, {0x00, 0x7f, 0x00}, {0x00, 0x7f, 0x7f}, {0x7f, 0x00, 0x00},
    {0x7f, 0x00, 0x7f}, {0x7f, 0x7f, 0x00}, {0x7f, 0x7f, 0x7f}, {0x3f, 0x3f, 0x3f}, {0x00, 0x00, 0xff},
    {0x00, 0xff, 0x00}, {0x00, 0xff, 0xff}, {0xff, 0x00, 0x00}, {0xff, 0x00, 0xff}, {0xff, 0xff, 0x00},
    {0xff, 0xff, 0xff}, {0x00, 0x00, 0x00},
};

namespace {

// The MDA's (background, foreground) by attribute: rows by the high nibble's
// group (0, 1-6, 7, 8, 9-14, 15), columns by the low nibble's group.
constexpr uint8_t mda_pairs[6][6][2] = {
    {{0, 0}, {2, 2}, {0, 2}, {0, 0}, {10, 10}, {0, 10}},
    {{2, 0}, {2, 2}, {2, 2}, {10, 0}, {10, 10}, {10, 10}},
    {{2, 0}, {2, 0}, {2, 2}, {10, 0}, {10, 0}, {10, 10}},
    {{0, 0}, {10, 2}, {0, 10}, {0, 0}, {10, 10}, {0, 10}},
    {{10, 0}, {10, 2}, {10, 10}, {10, 0}, {10, 10}, {10, 10}},
    {{10, 0}, {10, 0}, {10, 10}, {10, 0}, {10, 0}, {10, 10}},
};
constexpr int nibble_group(int v) { return v == 0 ? 0 : v < 7 ? 1 : v == 7 ? 2 : v == 8 ? 3 : v < 15 ? 4 : 5; }

void copy_palette(uint8_t* palette) {
  for (int c = 0; c < 17; ++c)
    for (int k = 0; k < 3; ++k) palette[3 * c + k] = pc_palette[c][k];
}

// --- the CRTC register model ---

void mark_all_dirty() {
  if (dirtybuffer && videoram_size > 0) std::fill(dirtybuffer, dirtybuffer + videoram_size, 1);
}

void mark_dirty(int offset) {
  if (!dirtybuffer || videoram_size <= 0) return;
  offset %= videoram_size;
  dirtybuffer[offset] = 1;
  dirtybuffer[(offset + 1) % videoram_size] = 1;
}

int wrap(int offset) { return videoram_size > 0 ? offset % videoram_size : 0; }

// `scale` 1 for the MDA's rows, 2 for the colour adapters' doubled lines.
void crtc_data_w(PcCrtc& c, int data, int scale) {
  const int r = c.selected;
  if (r >= 18 || c.reg[r] == data) return;
  c.reg[r] = data;
  switch (r) {
    case 1:
    case 6: c.cells = c.reg[1] * c.reg[6]; break;
    case 9: c.char_height = ((c.reg[9] & 0x1f) + 1) * scale; break;
    case 10:
      c.cursor_mode = data & 0x60;
      c.cursor_start = (data & 0x1f) * scale;
      mark_dirty(c.cursor);
      break;
    case 11:
      c.cursor_end = (data & 0x1f) * scale;
      mark_dirty(c.cursor);
      break;
    case 12:
    case 13: c.start = wrap(c.reg[12] * 256 + c.reg[13]); break;
    case 14:
    case 15:
      c.cursor = wrap((c.reg[14] * 256 + c.reg[15]) * 2);
      mark_dirty(c.cursor);
      break;
    default: break;
  }
}

void crtc_index_w(PcCrtc& c, int data) {
  c.index = data;
  c.selected = data > 17 ? 18 : data;
}

int crtc_data_r(const PcCrtc& c) { return c.selected >= 12 && c.selected <= 17 ? c.reg[c.selected] : 0xff; }

void blink(const PcCrtc& c, int phase) {
  if (phase == pc_video.blink_phase) return;
  pc_video.blink_phase = phase;
  if (!videoram || !dirtybuffer) return;
  for (int i = 0; i < c.cells; ++i) {
    const int attribute = wrap(c.start * 2 + 2 * i + 1);
    if (videoram[attribute] & 0x80) dirtybuffer[attribute] = 1;
  }
}

// --- drawing ---

int pen_of(int colour) { return Machine->pens ? Machine->pens[colour] : colour; }

void put(PixelBitmap* b, int x, int y, int pen) {
  if (b->depth == 16)
    b->row16(y)[x] = uint16_t(pen);
  else
    b->row8(y)[x] = uint8_t(pen);
}

// How an adapter's text is drawn: the tile set, the cell's width and the
// cursor's colour; the colour adapters draw every tile row twice.
struct TextLayout {
  bool mda;
  int set;
  int cell_width;  // pixels
};

constexpr TextLayout mda_text = {.mda = true, .set = PC_TEXT_SET, .cell_width = 9};
constexpr TextLayout cga_text_80 = {.mda = false, .set = PC_TEXT_SET, .cell_width = 8};
constexpr TextLayout cga_text_40 = {.mda = false, .set = PC_WIDE_TEXT_SET, .cell_width = 16};

bool fill_odd_scanlines() { return inport_read(3) & PC_FILL_ODD_SCANLINES; }

void draw_text(PixelBitmap* b, const PcAdapter& a, const TextLayout& t, bool with_blink,
               const uint8_t* ram = videoram) {
  const PcCrtc& c = a.crtc;
  const TileSet* gfx = Machine->gfx[t.set];
  const int columns = c.reg[1];
  if (!ram || !dirtybuffer || !gfx || columns <= 0) return;
  const bool fill = fill_odd_scanlines();
  int x = 0, y = 0;
  for (int i = 0; i < c.cells; ++i) {
    const int offset = wrap(c.start * 2 + 2 * i);
    const int attr_offset = wrap(offset + 1);
    if (dirtybuffer[offset] || dirtybuffer[attr_offset]) {
      dirtybuffer[offset] = dirtybuffer[attr_offset] = 0;
      const int attribute = ram[attr_offset];
      int colour = attribute;
      // The off phase draws colour code (background x 17): the background on
      // itself, which on the MDA is the pair of that code, not the
      // attribute's own background.
      if (with_blink && (attribute & 0x80))
        colour = pc_video.blink_phase ? (attribute >> 4 & 7) * 17 : attribute & 0x7f;
      const bool cursor_here = offset == c.cursor && c.cursor_mode != 0x20;
      PixelRect cell = {x, x + t.cell_width - 1, y, y + c.char_height - 1};
      if (pc_clip_rect(&cell, &Machine->setup->visible_rect)) {
        if (t.mda)
          pc_draw_char(b, gfx, ram[offset], colour, x, y, &cell);
        else
          pc_draw_char_double(b, gfx, ram[offset], colour, x, y, &cell);
        if (cursor_here && (c.cursor_mode == 0x60 || (pc_machine.frame_counter & 8))) {
          const int pen = pen_of(t.mda ? ((attribute & 8) ? 10 : 2) : (t.cell_width == 16 ? 7 : attribute & 7));
          const int step = t.mda || fill ? 1 : 2;
          for (int row = y + c.cursor_start; row <= y + c.cursor_end && row <= cell.max_y; row += step)
            for (int px = cell.min_x; px <= cell.max_x; ++px) put(b, px, row, pen);
        }
      }
      if (cursor_here) dirtybuffer[offset] = 1;
    }
    x += t.cell_width;
    if (x + t.cell_width > columns * t.cell_width) {
      x = 0;
      y += c.char_height;
    }
  }
}

// Banked graphics of the colour adapters: bank k at offset start + k x
// 0x2000 holds the k-th of each `banks` lines of a character row; each byte
// one tile `cell` pixels wide, its line two rows of the bitmap; a row of
// bytes ends at `row_end` pixels.
void draw_banked(PixelBitmap* b, const PcCrtc& c, const uint8_t* ram, int banks, int set, int colour, int cell,
                 int row_end) {
  const TileSet* gfx = Machine->gfx[set];
  if (!ram || !dirtybuffer || !gfx || c.reg[1] <= 0) return;
  const PixelRect& visible = Machine->setup->visible_rect;
  const int rows = c.char_height / banks;
  for (int bank = 0; bank < banks; ++bank) {
    int x = 0, y = bank * rows;
    for (int i = 0; i < 2 * c.cells; ++i) {
      const int offset = wrap(c.start + bank * 0x2000 + i);
      if (dirtybuffer[offset]) {
        dirtybuffer[offset] = 0;
        PixelRect area = {x, x + cell - 1, y, y + rows - 1};
        if (pc_clip_rect(&area, &visible)) pc_draw_char_double(b, gfx, ram[offset], colour, x, y, &area);
      }
      x += cell;
      if (x + cell > row_end) {
        x = 0;
        y += c.char_height;
      }
    }
  }
}

// The CGA's two graphics modes: 320 x 200 in the palette code's four
// colours, 640 x 200 in colour 16 on 0.
void draw_cga_graphics(PixelBitmap* b, const PcAdapter& a, bool high_resolution, const uint8_t* ram = videoram) {
  if (high_resolution)
    draw_banked(b, a.crtc, ram, 2, PC_TWO_COLOUR_SET, 0, 8, a.crtc.reg[1] * 16);
  else
    draw_banked(b, a.crtc, ram, 2, PC_FOUR_COLOUR_SET, a.palette_code, 8, a.crtc.reg[1] * 16);
}

// The monochrome adapter's graphics: four banks of 0x2000 bytes from a page
// at 0 or 0x8000 (mode bit 7), bank k on the k-th quarter of each row.
void draw_mda_graphics(PixelBitmap* b, const PcAdapter& a) {
  const PcCrtc& c = a.crtc;
  const TileSet* gfx = Machine->gfx[PC_MDA_GRAPHICS_SET];
  if (!videoram || !dirtybuffer || !gfx || c.reg[1] <= 0) return;
  const PixelRect& visible = Machine->setup->visible_rect;
  const int page = (a.mode & 0x80) ? 0x8000 : 0;
  const int quarter = c.char_height / 4;
  for (int bank = 0; bank < 4; ++bank) {
    int x = 0, y = bank * quarter;
    for (int i = 0; i < 2 * c.cells; ++i) {
      const int offset = wrap(page + c.start + i) | bank * 0x2000;
      if (offset < videoram_size && dirtybuffer[offset]) {
        dirtybuffer[offset] = 0;
        PixelRect area = {x, x + 7, y, y + quarter - 1};
        if (pc_clip_rect(&area, &visible))
          drawgfx(b, gfx, videoram[offset], 0, 0, 0, x, y, &area, TRANSPARENCY_OPAQUE, 0);
      }
      x += 8;
      if (x + 8 > c.reg[1] * 16) {
        x = 0;
        y += c.char_height;
      }
    }
  }
}

// The redraw-all rule and the ten-frame blank countdown; true when a mode
// shows a picture.
void frame_start(PixelBitmap* b, PcAdapter& a, int full_refresh) {
  const int fill = fill_odd_scanlines();
  if (palette_update_pens() || full_refresh || fill != pc_video.fill_seen) {
    mark_all_dirty();
    bitmap_fill(b, pen_of(0), &Machine->setup->visible_rect);
    a.blank_countdown = 0;
    pc_video.fill_seen = fill;
  }
}

// A status port: bit 0 toggles at every read, beside the given bits.
int toggled_status(PcAdapter& a, int bits) {
  const int status = a.toggle | bits;
  a.toggle ^= 1;
  return status;
}

void count_down_blank(PixelBitmap* b, PcAdapter& a) {
  if (a.blank_countdown == 0) return;
  if (--a.blank_countdown == 0) bitmap_fill(b, pen_of(0), &Machine->setup->visible_rect);
}

}  // namespace

// --- palettes ---

void pc_mda_build_palette(uint8_t* palette, uint16_t* colortable, const uint8_t*) {
  copy_palette(palette);
  for (int c = 0; c < 256; ++c) {
    const uint8_t* p = mda_pairs[nibble_group(c >> 4)][nibble_group(c & 15)];
    colortable[2 * c] = p[0], colortable[2 * c + 1] = p[1];
  }
  colortable[512] = 0, colortable[513] = 10;
}

void pc_cga_build_palette(uint8_t* palette, uint16_t* colortable, const uint8_t*) {
  copy_palette(palette);
  for (int c = 0; c < 256; ++c) colortable[2 * c] = uint16_t(c >> 4), colortable[2 * c + 1] = uint16_t(c & 15);
  colortable[512] = 0, colortable[513] = 16;
  constexpr uint16_t graphics[4][4] = {{0, 2, 4, 6}, {0, 10, 12, 14}, {0, 3, 5, 7}, {0, 11, 13, 15}};
  for (int p = 0; p < 4; ++p)
    for (int k = 0; k < 4; ++k) colortable[514 + 4 * p + k] = graphics[p][k];
}

// --- starts and stops ---

int pc_mda_vh_start() {
  pc_run_start();
  return generic_vh_start();
}
void pc_mda_vh_stop() { generic_vh_end(); }
int pc_cga_vh_start() {
  pc_run_start();
  return generic_vh_start();
}
void pc_cga_vh_stop() { generic_vh_end(); }

// --- video RAM ---

void pc_mda_vram_w(int offset, int data) {
  if (videoram[offset] == uint8_t(data)) return;
  videoram[offset] = uint8_t(data);
  if (dirtybuffer) dirtybuffer[offset] = 1;
}
void pc_cga_vram_w(int offset, int data) { pc_mda_vram_w(offset, data); }

// --- the colour adapters' colour-select register ---

namespace {

// Colour `colour` from an IRGB nibble: 127 a component, 254 with intensity.
// Through the core's palette, which owns the pens of a changing palette.
void set_irgb(int colour, int irgb) {
  const int level = (irgb & 8) ? 254 : 127;
  palette_change_color(colour, (irgb & 4) ? level : 0, (irgb & 2) ? level : 0, (irgb & 1) ? level : 0);
}

void colour_select_w(PcAdapter& a, int data) {
  if (data == a.colour_select) return;
  const int changed = (a.colour_select ^ data) & 0x0f;
  a.colour_select = data;
  a.palette_code = data >> 4 & 3;
  if (changed) {
    a.foreground = data & 0x0f;
    set_irgb(16, data);
  }
}

}  // namespace

// --- MDA ---

void pc_mda_port_w(int offset, int data) {
  PcAdapter& a = pc_video.mda;
  data &= 0xff;
  switch (offset) {
    case 0: case 2: case 4: case 6: crtc_index_w(a.crtc, data); break;
    case 1: case 3: case 5: case 7: crtc_data_w(a.crtc, data, 1); break;
    case 8:
      if ((a.mode ^ data) & 0xaa) mark_all_dirty();
      a.mode = data;
      break;
    case 9: case 10: case 15: a.stored[offset] = uint8_t(data); break;
    default: break;
  }
}

int pc_mda_port_r(int offset) {
  PcAdapter& a = pc_video.mda;
  switch (offset) {
    case 0: case 2: case 4: case 6: return a.crtc.index;
    case 1: case 3: case 5: case 7: return crtc_data_r(a.crtc);
    case 8: return a.mode;
    case 10: return toggled_status(a, 0x08 | (inport_read(0) & 0x80));
    case 15: return a.stored[15];
    default: return 0xff;
  }
}

void pc_mda_blink(int phase) { blink(pc_video.mda.crtc, phase); }

void pc_mda_vh_draw(PixelBitmap* bitmap, int full_refresh) {
  PcAdapter& a = pc_video.mda;
  frame_start(bitmap, a, full_refresh);
  switch (a.mode & 0x2a) {
    case 0x08:
    case 0x28:
      a.blank_countdown = 10;
      draw_text(bitmap, a, mda_text, (a.mode & 0x2a) == 0x28);
      break;
    case 0x0a:
    case 0x2a:
      a.blank_countdown = 10;
      draw_mda_graphics(bitmap, a);
      break;
    default: count_down_blank(bitmap, a); break;
  }
}

// --- CGA ---

void pc_cga_port_w(int offset, int data) {
  PcAdapter& a = pc_video.cga;
  data &= 0xff;
  switch (offset) {
    case 0: case 2: case 4: case 6: crtc_index_w(a.crtc, data); break;
    case 1: case 3: case 5: case 7: crtc_data_w(a.crtc, data, 2); break;
    case 8:
      if ((a.mode ^ data) & 0x3b) mark_all_dirty();
      a.mode = data;
      break;
    case 9: colour_select_w(a, data); break;
    case 10: a.stored[10] = uint8_t(data); break;
    default: break;
  }
}

int pc_cga_port_r(int offset) {
  PcAdapter& a = pc_video.cga;
  switch (offset) {
    case 0: case 2: case 4: case 6: return a.crtc.index;
    case 1: case 3: case 5: case 7: return crtc_data_r(a.crtc);
    case 8: return a.mode;
    case 10: return toggled_status(a, inport_read(0) & 0x08);
    default: return 0xff;
  }
}

void pc_cga_blink(int phase) { blink(pc_video.cga.crtc, phase); }

void pc_cga_vh_draw(PixelBitmap* bitmap, int full_refresh) {
  PcAdapter& a = pc_video.cga;
  frame_start(bitmap, a, full_refresh);
  const int mode = a.mode & 0x3b;
  switch (mode) {
    case 0x08:
    case 0x28:
      a.blank_countdown = 10;
      draw_text(bitmap, a, cga_text_40, mode == 0x28);
      break;
    case 0x09:
    case 0x29:
      a.blank_countdown = 10;
      draw_text(bitmap, a, cga_text_80, mode == 0x29);
      break;
    default:
      if ((mode & 0x18) == 0x18 || (mode & 0x0a) == 0x0a) {
        a.blank_countdown = 10;
        draw_cga_graphics(bitmap, a, (mode & 0x18) == 0x18);
        break;
      }
      count_down_blank(bitmap, a);
      break;
  }
}

// --- Tandy 1000 ---

namespace {

PcTandy& t1t = pc_video.t1t;

}  // namespace

void pc_t1t_build_palette(uint8_t* palette, uint16_t* colortable, const uint8_t* prom) {
  pc_cga_build_palette(palette, colortable, prom);
  for (int c = 0; c < 16; ++c) colortable[530 + c] = uint16_t(c);
}

int pc_t1t_vh_start() {
  pc_run_start();
  t1t = PcTandy{};  // no bank written yet: the pages of an earlier run's memory are gone
  videoram_size = 0x8000;
  return generic_vh_start();
}
void pc_t1t_vh_stop() { generic_vh_end(); }

int pc_t1t_vram_r(int offset) { return t1t.cpu_page ? t1t.cpu_page[offset] : 0xff; }

void pc_t1t_vram_w(int offset, int data) {
  if (!t1t.cpu_page || t1t.cpu_page[offset] == uint8_t(data)) return;
  t1t.cpu_page[offset] = uint8_t(data);
  if (dirtybuffer && offset < videoram_size) dirtybuffer[offset] = 1;
}

void t1t_bank_w(int data) {
  data &= 0xff;
  if (data == t1t.bank) return;
  t1t.bank = data;
  uint8_t* base = Machine->region_base[0] + 0x80000;
  t1t.cpu_page = base + (data >> 3 & 7) * 0x4000;
  t1t.display_page = base + (data & 7) * 0x4000;
  videoram = t1t.cpu_page;
  mark_all_dirty();
  pc_trace("t1t_bank_w", "$%02x: display ram $%05x, video ram $%05x\n", data,
           0x80000 + (data & 7) * 0x4000, 0x80000 + (data >> 3 & 7) * 0x4000);
}

int t1t_bank_r() {
  const int value = t1t.bank < 0 ? 0 : t1t.bank;
  pc_trace("t1t_bank_r", "$%02x\n", value);
  return value;
}

void pc_t1t_port_w(int offset, int data) {
  PcAdapter& a = t1t.a;
  data &= 0xff;
  switch (offset) {
    case 0: case 2: case 4: case 6: crtc_index_w(a.crtc, data); break;
    case 1: case 3: case 5: case 7:
      crtc_data_w(a.crtc, data, 2);
      if (a.crtc.char_height == 18) a.crtc.char_height = 16;
      break;
    case 8:
      if ((a.mode ^ data) & 0x3b) mark_all_dirty();
      a.mode = data;
      break;
    case 9: colour_select_w(a, data); break;
    case 10: t1t.index = data; break;
    case 11: a.stored[11] = uint8_t(data); break;
    case 14: {
      // The array has 32 registers; the index is a whole byte.
      const int index = t1t.index & 31;
      t1t.array[index] = uint8_t(data);
      if (index >= 16) set_irgb(index - 16, data);
      break;
    }
    case 15: t1t_bank_w(data); break;
    default: break;
  }
}

int pc_t1t_port_r(int offset) {
  PcAdapter& a = t1t.a;
  switch (offset) {
    case 0: case 2: case 4: case 6: return a.crtc.index;
    case 1: case 3: case 5: case 7: return crtc_data_r(a.crtc);
    case 8: return a.mode;
    case 9: return a.colour_select;
    case 10: return toggled_status(a, inport_read(0) & 0x08);
    case 14: return t1t.array[t1t.index & 31];
    case 15: return t1t_bank_r();
    default: return 0xff;
  }
}

void pc_t1t_blink(int phase) { blink(t1t.a.crtc, phase); }

void pc_t1t_vh_draw(PixelBitmap* bitmap, int full_refresh) {
  if (!t1t.display_page) return;
  PcAdapter& a = t1t.a;
  const int fill = fill_odd_scanlines();
  // The array's colours reach the pens through the core's palette, which may
  // move a colour to another pen: a changed palette redraws everything.
  if (palette_update_pens() || full_refresh || fill != pc_video.fill_seen) {
    mark_all_dirty();
    bitmap_fill(bitmap, pen_of(0), &Machine->setup->visible_rect);
    a.blank_countdown = 0;
    pc_video.fill_seen = fill;
  }
  const uint8_t* ram = t1t.display_page;
  const PcCrtc& c = a.crtc;
  const int mode = a.mode & 0x3b, variant = t1t.bank >> 6 & 3;
  const bool text = mode == 0x08 || mode == 0x09 || mode == 0x28 || mode == 0x29;
  const bool high = (mode & 0x18) == 0x18, low = !high && (mode & 0x0a) == 0x0a;
  if (!text && !high && !low) {
    count_down_blank(bitmap, a);
    return;
  }
  a.blank_countdown = 10;
  if (text) {
    draw_text(bitmap, a, (mode & 1) ? cga_text_80 : cga_text_40, (mode & 0x20) != 0, ram);
  } else if (variant < 2) {
    draw_cga_graphics(bitmap, a, high, ram);
  } else if (high) {  // 640 x 200 in four colours
    draw_banked(bitmap, c, ram, 4, PC_T1T_FOUR_COLOUR_SET, a.palette_code, 4, c.reg[1] * 4);
  } else if (variant == 2) {
    // Two banks of 16 colours. Drawn with the 4-pixel tiles at steps of 8,
    // half of every cell would stay unpainted: each byte paints its whole
    // 8-pixel cell with the 8-pixel tiles instead.
    draw_banked(bitmap, c, ram, 2, PC_T1T_WIDE_16_SET, 0, 8, c.reg[1] * 16);
  } else {  // 320 x 200 in 16 colours
    draw_banked(bitmap, c, ram, 4, PC_T1T_16_SET, 0, 4, c.reg[1] * 8);
  }
}
