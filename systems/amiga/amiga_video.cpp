// The copper and the bitplane display. Once per frame the whole picture is
// drawn line by line: the copper runs its list against the beam (MOVE writes
// a register, WAIT holds until a beam position, SKIP jumps one instruction
// once a position is passed) and splits each line where it waits; between
// splits the pixels come from up to six planes of chip memory, fetched a
// word per plane at a time from the data-fetch start on, shifted out a bit a
// pixel (two in high resolution) and looked up in the 32 colour registers.
// Outside the display window, or with bitplane DMA off, the line is COLOR00.
// Sprites are not drawn. The 4,096 colours are the 12-bit RGB values.
#include <algorithm>

#include "core/bitmap.h"
#include "core/driver.h"
#include "systems/amiga/amiga.h"

namespace {

AmigaCustomRegs& r = amiga_custom;

constexpr int WIDTH = 456, HEIGHT = 262, VISIBLE_LEFT = 120;
constexpr int COPPER_PER_CALL = 57;

struct Video {
  uint32_t copper_pc = 0;
  bool waiting = false, wait_blitter = false;
  int wait_line = 0, wait_position = 0;
  int vstart = 0, vstop = 0, hstop = 0;
  int fetch_start = 0, words_per_line = 0;
  bool fetch_needed = true;
  int words_fetched = 0;
  uint16_t shift[6] = {};
  int bit = 15;
  uint16_t background = 0;
  // The register values the derived ones were computed from; -1 forgotten.
  int seen_diwstrt = -1, seen_diwstop = -1, seen_ddfstrt = -1, seen_color0 = -1;
};
Video video;

bool hires() { return r.bplcon0 & 0x8000; }
int planes() { return (r.bplcon0 >> 12) & 7; }
bool dma_on(int bits) { return (r.dmacon & (AMIGA_DMA_ENABLE | bits)) == (AMIGA_DMA_ENABLE | bits); }

uint32_t plane_pointer(int k) { return uint32_t(r.bplpth[k]) << 16 | r.bplptl[k]; }
void set_plane_pointer(int k, uint32_t p) {
  r.bplpth[k] = uint16_t((p >> 16) & 0x1f);
  r.bplptl[k] = uint16_t(p & 0xfffe);
}

// The pixel at x of a line inside the window; returns its pen.
uint16_t bitplane_pixel(int x, int n, bool high) {
  Video& v = video;
  if (x < v.fetch_start) return v.background;
  if (v.fetch_needed) {
    if (++v.words_fetched > v.words_per_line) return v.background;
    for (int k = 0; k < n; ++k) {
      const uint32_t p = plane_pointer(k);
      v.shift[k] = amiga_chip_read(p);
      set_plane_pointer(k, p + 2);
    }
    v.bit = 15;
    v.fetch_needed = false;
  }
  uint16_t pen = v.background;
  if (x <= v.hstop) {
    int index = 0;
    for (int k = 0; k < n; ++k) index |= ((v.shift[k] >> v.bit) & 1) << k;
    pen = Machine->pens[r.color[index] & 0xfff];
  }
  v.bit -= high ? 2 : 1;
  if (v.bit < 0) v.fetch_needed = true;
  return pen;
}

template <typename Pixel>
void draw_span(Pixel* row, int x, int end, int y) {
  Video& v = video;
  const int n = planes();
  if (!dma_on(AMIGA_DMA_BITPLANES) || n == 0 || y < v.vstart || y >= v.vstop) {
    for (int i = std::max(x, VISIBLE_LEFT); i < end; ++i) row[i] = Pixel(v.background);
    return;
  }
  const bool high = hires();
  for (int i = x; i < end; ++i) {
    const uint16_t pen = bitplane_pixel(i, n, high);
    if (i >= VISIBLE_LEFT) row[i] = Pixel(pen);
  }
}

template <typename Pixel>
void draw_frame(PixelBitmap* bitmap) {
  for (int y = 0; y < HEIGHT && y < bitmap->height; ++y) {
    Pixel* row = static_cast<Pixel*>(bitmap->line[y]);
    video.fetch_needed = true;
    video.words_fetched = 0;
    int x = 0;
    bool done;
    do {
      int end = WIDTH;
      done = dma_on(AMIGA_DMA_COPPER) ? amiga_copper_execute(x, y, &end) : true;
      if (done) end = WIDTH;
      amiga_display_window_update();
      draw_span(row, x, std::min(end, bitmap->width), y);
      x = end;
    } while (!done);
    if (dma_on(AMIGA_DMA_BITPLANES))
      for (int k = 0, n = planes(); k < n; ++k)
        set_plane_pointer(k, plane_pointer(k) + uint32_t(int32_t((k & 1) ? r.bpl2mod : r.bpl1mod)));
  }
}

}  // namespace

void amiga_build_palette(uint8_t* palette, uint16_t* colortable, const uint8_t*) {
  for (int i = 0; i < 4096; ++i) {
    palette[3 * i + 0] = uint8_t(((i >> 8) & 0xf) * 17);
    palette[3 * i + 1] = uint8_t(((i >> 4) & 0xf) * 17);
    palette[3 * i + 2] = uint8_t((i & 0xf) * 17);
    colortable[i] = uint16_t(i);
  }
}

int amiga_vh_start() {
  video = Video{};
  return 0;
}

void amiga_vh_stop() {}

void amiga_copper_jump(uint32_t address) {
  video.copper_pc = address;
  video.waiting = false;
}

int amiga_copper_execute(int x, int line, int* end_x) {
  Video& v = video;
  const int vline = line & 0xff;
  int h = x >> 1;
  for (int count = 0; count < COPPER_PER_CALL; ++count) {
    if (v.waiting) {
      if (vline < v.wait_line) return 1;
      if (vline == v.wait_line && h < v.wait_position) {
        if (v.wait_position > (WIDTH - 1) >> 1) return 1;
        *end_x = v.wait_position * 2;
        return 0;
      }
      if (v.wait_blitter && (r.dmacon & AMIGA_DMA_BBUSY)) return 1;
      v.waiting = v.wait_blitter = false;
      v.copper_pc += 4;
    }
    const uint16_t ir1 = amiga_chip_read(v.copper_pc), ir2 = amiga_chip_read(v.copper_pc + 2);
    if (!(ir1 & 1)) {  // MOVE
      v.copper_pc += 4;
      const int reg = ir1 & 0x1fe;
      if (reg < ((r.copcon & 2) ? 0x40 : 0x80)) {
        // A protected register: the copper stops for the rest of the frame.
        v.waiting = true;
        v.wait_line = 255;
        v.wait_position = 254;
        return 1;
      }
      amiga_custom_regs_w(reg, ir2);
      h += 4;
    } else if (!(ir2 & 1)) {  // WAIT
      h += 4;
      v.waiting = true;
      v.wait_line = (ir1 >> 8) & ((ir2 >> 8) | 0x80);
      v.wait_position = ir1 & 0xfe & ir2;
      v.wait_blitter = !(ir2 & 0x8000);
    } else {  // SKIP
      const int s = (ir1 >> 8) & 0x7f & (ir2 >> 8), p = ir1 & 0xfe & ir2;
      if (vline < s || (vline == s && h < p))
        v.copper_pc += 4;
      else
        v.copper_pc += (!(ir2 & 0x8000) && (r.dmacon & AMIGA_DMA_BBUSY)) ? 4 : 8;
      h += 4;
    }
  }
  return 1;
}

void amiga_display_window_update() {
  Video& v = video;
  if (r.diwstrt == v.seen_diwstrt && r.diwstop == v.seen_diwstop && r.ddfstrt == v.seen_ddfstrt &&
      r.color[0] == v.seen_color0)
    return;
  if (r.ddfstrt != v.seen_ddfstrt) {
    v.words_fetched = 0;
    v.fetch_needed = true;
  }
  v.seen_diwstrt = r.diwstrt, v.seen_diwstop = r.diwstop, v.seen_ddfstrt = r.ddfstrt, v.seen_color0 = r.color[0];
  v.vstart = r.diwstrt >> 8;
  v.vstop = int(int8_t(r.diwstop >> 8)) + 256;
  v.hstop = (r.diwstop & 0xff) | 0x100;
  const bool high = hires();
  v.fetch_start = r.ddfstrt * 2 + (high ? 9 : 17);
  v.words_per_line = std::max(0, (r.ddfstop - r.ddfstrt + 12) >> (high ? 2 : 3));
  v.background = Machine->pens ? Machine->pens[r.color[0] & 0xfff] : 0;
}

AmigaDisplayWindow amiga_display_window() {
  return {video.vstart, video.vstop, video.hstop, video.fetch_start, video.words_per_line};
}

AmigaCopperState amiga_copper_state() {
  return {video.copper_pc, video.waiting, video.wait_line, video.wait_position};
}

void amiga_video_frame_begin() {
  video.waiting = false;
  if (r.ddfstop < r.ddfstrt) r.ddfstop = r.ddfstrt;
  video.copper_pc = uint32_t(r.cop1lch) << 16 | r.cop1lcl;
  video.seen_diwstrt = video.seen_diwstop = video.seen_ddfstrt = video.seen_color0 = -1;
}

void amiga_vh_draw(PixelBitmap* bitmap, int) {
  amiga_video_frame_begin();
  if (bitmap->depth == 16)
    draw_frame<uint16_t>(bitmap);
  else
    draw_frame<uint8_t>(bitmap);
}
