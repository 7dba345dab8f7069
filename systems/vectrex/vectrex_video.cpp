// Vectrex and Spectrum I+ video: the beam integrated over emulated time at
// every VIA output that changes its motion, the resulting points sent to the
// vector list, the list drawn into a private bitmap at each refresh (the
// program's timer 2, or a 20 ms timer when the program stops using it) and
// that bitmap copied to the screen every frame; the palettes with their
// artwork (colour overlays, the Spectrum I+ button panel and LEDs).
//
// The integrators: x moves at (DAC - offset), y at -(offset + vertical rate),
// each 1.35e9 units (16.16) a second, from 6.333 us after the ramp starts
// until 6.333 us after it stops. The shift register, clocked at half the CPU
// clock, blanks the beam bit by bit: each of its eight bits lasts 2 cycles,
// 1,800 units per unit of rate.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "chips/chip_timer.h"
#include "chips/via6522.h"
#include "core/bitmap.h"
#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/options.h"
#include "core/host/pens.h"
#include "core/timer.h"
#include "sound/ay8910.h"
#include "sound/dac.h"
#include "systems/vectrex/vectrex.h"
#include "video/artwork.h"
#include "video/bitmap_ops.h"
#include "video/tiles.h"
#include "video/vector.h"

int vectrex_beam_x = 0, vectrex_beam_y = 0;
int vectrex_dac = 0;
int vectrex_held[4] = {};
double vectrex_last_time = 0;
int vectrex_last_shift = 0;
int vectrex_dot_pending = 0;
int vectrex_x_max = 0, vectrex_x_center = 0, vectrex_y_center = 0;
float vectrex_z_scale = 2.0f;
int vectrex_refresh_hold = 0;
int raaspec_led_state = 0;
VectrexPointFn vectrex_point_tap = nullptr;

namespace {

constexpr double kRampDelay = 6.333e-6;      // seconds from a ramp edge to the integrators
constexpr double kStepsPerSecond = 1.35e9;   // 16.16 units per unit of rate a second
constexpr int kShiftBitSteps = 1800;         // one shift-register bit: 2 cycles at 1.5 MHz
constexpr double kDotRate = 30000;           // a standing dot's brightness a second per unit
constexpr int kRefreshCycles = 30000;        // 20 ms at 1.5 MHz
constexpr int kVectrexOverlayPen = 24;
constexpr int kRaaspecPanelPen = 64;
constexpr int kPens = 254;

int vectrex_dot_x = 0, vectrex_dot_y = 0, vectrex_dot_z = 0;
double vectrex_dot_time = 0;
PixelBitmap* vectrex_bitmap = nullptr;
ArtworkRecord* vectrex_overlay = nullptr;
ChipTimer vectrex_refresh_timer;
ArtworkRecord* raaspec_buttons = nullptr;
ArtworkRecord* raaspec_leds = nullptr;
int raaspec_led_clear_pen = 0;

int sign_extend(int byte) { return int(int8_t(uint8_t(byte))); }

int brightness() { return vectrex_held[2] > 0 ? int(vectrex_z_scale * float(vectrex_held[2])) : 0; }

void emit(int x, int y, int intensity) {
  if (vectrex_point_tap) vectrex_point_tap(x, y, vectrex_beam_color, intensity);
  if (vectrex_point_fn) vectrex_point_fn(x, y, vectrex_beam_color, intensity);
}

// Moves the beam in 64-bit arithmetic and keeps it within the limit: a ramp
// left running for seconds ends at the edge, never wraps around.
void move_beam(int64_t dx, int64_t dy) {
  vectrex_beam_x = int(std::clamp<int64_t>(vectrex_beam_x + dx, -VECTREX_BEAM_LIMIT, VECTREX_BEAM_LIMIT));
  vectrex_beam_y = int(std::clamp<int64_t>(vectrex_beam_y + dy, -VECTREX_BEAM_LIMIT, VECTREX_BEAM_LIMIT));
}

void emit_dot() {
  const double v = (timer_now() - vectrex_dot_time) * kDotRate * vectrex_dot_z;
  emit(vectrex_dot_x, vectrex_dot_y, v < 255 ? int(v) : 255);
}

void set_held(int channel, int value) {
  vectrex_held[channel] = value;
  if (channel == 3) dac_level_write(0, value + 128);
}

// Runs the integrators from vectrex_last_time to `t` (vectrex_last_time is
// left for the caller) and emits the point reached, lit by the blanking bit.
void integrate_to(double t) {
  // Far more steps than any ramp can use keep the double-to-integer
  // conversion defined; the beam clamps long before.
  constexpr double kMaxSteps = double(int64_t(1) << 40);
  const int64_t steps = int64_t(std::clamp((t - vectrex_last_time) * kStepsPerSecond, -kMaxSteps, kMaxSteps));
  const int z = brightness();
  if (vectrex_dot_pending && (!(vectrex_last_shift & 0x80) || z == 0)) emit_dot();
  vectrex_dot_pending = 0;
  move_beam(int64_t(vectrex_dac - vectrex_held[1]) * steps, -int64_t(vectrex_held[1] + vectrex_held[0]) * steps);
  emit(vectrex_beam_x, vectrex_beam_y, (vectrex_last_shift & 1) * z);
}

void draw_frame() {
  if (!vectrex_bitmap) return;
  if (vectrex_overlay)
    vector_display_draw_artwork(vectrex_bitmap, vectrex_overlay, 0);
  else
    vector_display_draw(vectrex_bitmap, 0);
  vector_list_clear();
}

bool transposed() { return Machine && (Machine->orientation & ORIENT_TRANSPOSE); }

// The screen bitmap's size. The palette is built before the display opens:
// until then it is the size the setup asks for, which is what the display
// opens at unless a larger resolution is asked for (an overlay smaller than
// the screen is then not drawn).
void screen_size(int* width, int* height) {
  if (const PixelBitmap* screen = Machine->screen) {
    *width = screen->width;
    *height = screen->height;
  } else {
    *width = transposed() ? Machine->setup->bitmap_height : Machine->setup->bitmap_width;
    *height = transposed() ? Machine->setup->bitmap_width : Machine->setup->bitmap_height;
  }
}

// The private bitmap of the screen bitmap's size and depth.
bool make_bitmap() {
  const PixelBitmap* screen = Machine->screen;
  if (!screen) return false;
  const bool t = transposed();
  vectrex_bitmap = osd_make_bitmap(t ? screen->height : screen->width, t ? screen->width : screen->height,
                                   screen->depth);
  return vectrex_bitmap != nullptr;
}

void beam_geometry() {
  const PixelRect& v = Machine->setup->visible_rect;
  vectrex_x_max = v.max_x << 16;
  vectrex_x_center = ((v.max_x - v.min_x) / 2) << 16;
  vectrex_y_center = ((v.max_y - v.min_y) / 2 - 10) << 16;
  vector_set_scale_shift(16);
}

// Every entry is written whole: the palette comes filled with a pattern.
void set_rgb(uint8_t* palette, int i, int red, int green, int blue) {
  palette[3 * i + 0] = uint8_t(red);
  palette[3 * i + 1] = uint8_t(green);
  palette[3 * i + 2] = uint8_t(blue);
}

void grey(uint8_t* palette, int i, int level) { set_rgb(palette, i, level, level, level); }

void colours_0_to_7(uint8_t* palette) {
  for (int i = 0; i < 8; ++i) set_rgb(palette, i, (i & 4) ? 255 : 0, (i & 2) ? 255 : 0, (i & 1) ? 255 : 0);
}

void copy_colours(uint8_t* palette, const ArtworkRecord* a) {
  for (uint32_t k = 0; k < a->num_pens_used && a->start_pen + k < kPens; ++k)
    std::memcpy(palette + 3 * (a->start_pen + k), a->orig_palette + 3 * k, 3);
}

}  // namespace

// --- palettes ---

void vectrex_overlay_name(const char* image, char* out, int size) {
  if (size <= 0) return;
  if (!image || !*image) {
    std::snprintf(out, size_t(size), "mine.png");
    return;
  }
  // Only the file's own name counts: a directory (with dots or "..") in
  // front of it never reaches the artwork file's name.
  std::string base = image;
  const size_t slash = base.find_last_of("/\\");
  if (slash != std::string::npos) base.erase(0, slash + 1);
  const size_t dot = base.find('.');
  if (dot != std::string::npos) base.erase(dot);
  std::snprintf(out, size_t(size), "%s.png", base.c_str());
}

void vectrex_vh_init_palette(uint8_t* palette, uint16_t*, const uint8_t*) {
  colours_0_to_7(palette);
  for (int i = 8; i < 24; ++i) grey(palette, i, (i - 8) * 255 / 15);
  char name[256];
  vectrex_overlay_name(run_options.rom_names[0].c_str(), name, sizeof name);
  int width = 0, height = 0;
  screen_size(&width, &height);
  vectrex_overlay = artwork_open_png_sized(name, kVectrexOverlayPen, kPens - kVectrexOverlayPen, width, height);
  if (vectrex_overlay) {
    if (!overlay_build(vectrex_overlay, palette, kPens - kVectrexOverlayPen)) {
      artwork_release(vectrex_overlay);
      vectrex_overlay = nullptr;
    }
    return;
  }
  set_rgb(palette, 8, 160, 0, 0);
  for (int i = 0; i < 32; ++i) {
    const int level = i * 255 / 31;
    grey(palette, 9 + i, level);
    set_rgb(palette, 41 + i, level, 0, 0);
    set_rgb(palette, 73 + i, 0, level, 0);
    set_rgb(palette, 105 + i, 0, 0, level);
  }
  for (int i = 0; i < 16; ++i) {
    const int level = i * 255 / 15;
    set_rgb(palette, 137 + i, level, level, 0);  // yellow
    set_rgb(palette, 153 + i, level, 0, level);  // magenta
    set_rgb(palette, 169 + i, 0, level, level);  // cyan
  }
}

void raaspec_vh_init_palette(uint8_t* palette, uint16_t*, const uint8_t*) {
  colours_0_to_7(palette);
  for (int i = 8; i < 64; ++i) grey(palette, i, (i - 8) * 255 / 55);
  vectrex_t2_refresh = 1;
  // The images of an earlier run are replaced.
  artwork_release(raaspec_buttons);
  artwork_release(raaspec_leds);
  raaspec_buttons = raaspec_leds = nullptr;
  // The panel spans the screen's width along the bottom edge.
  int width = 0, height = 0;
  screen_size(&width, &height);
  const bool t = transposed();
  const int panel_w = t ? int(0.1151961 * height) : width;
  const int panel_h = t ? height : int(0.1151961 * width);
  raaspec_buttons = artwork_open_png_sized("spec_bt.png", kRaaspecPanelPen, kPens - kRaaspecPanelPen, panel_w, panel_h);
  if (!raaspec_buttons) return;
  const PixelBitmap* pb = raaspec_buttons->artwork;
  const unsigned led_pen = raaspec_buttons->start_pen + raaspec_buttons->num_pens_used;
  raaspec_leds = artwork_open_png_sized("led.png", led_pen, unsigned(kPens) - led_pen, t ? pb->width : pb->width / 8,
                                        t ? pb->height / 8 : pb->height);
  if (!raaspec_leds) return;
  copy_colours(palette, raaspec_buttons);
  copy_colours(palette, raaspec_leds);
  for (uint32_t j = 0; j < raaspec_leds->num_pens_used; ++j) {
    const uint8_t* c = raaspec_leds->orig_palette + 3 * j;
    if (c[0] + c[1] + c[2] == 0) raaspec_led_clear_pen = int(raaspec_leds->start_pen + j);
  }
}

// --- start, stop, draw ---

int vectrex_vh_start() {
  if (vector_display_start()) return 1;
  if (!make_bitmap()) return 1;
  if (vectrex_overlay) {
    overlay_repen(vectrex_overlay);
    bitmap_blit(vectrex_bitmap, vectrex_overlay->artwork, 0, 0, 0, 0, nullptr, TRANSPARENCY_OPAQUE, 0);
  }
  beam_geometry();
  if (!vectrex_refresh_timer.live())
    vectrex_refresh_timer.take(timer_add_periodic(kRefreshCycles * cpu_cycles_to_sec[0], 0, vectrex_refresh_tick));
  Via6522<VIA6522_FIRST>::attach(0, &vectrex_via_config);
  Via6522<VIA6522_FIRST>::reset_all();
  vectrex_z_scale = run_options.translucency ? 1.5f : 2.0f;
  return 0;
}

int raaspec_vh_start() {
  if (vector_display_start()) return 1;
  beam_geometry();
  Via6522<VIA6522_FIRST>::attach(0, &raaspec_via_config);
  Via6522<VIA6522_FIRST>::reset_all();
  vectrex_z_scale = run_options.translucency ? 1.5f : 2.0f;
  if (!make_bitmap()) return 1;
  if (raaspec_buttons && raaspec_leds) {
    artwork_repen(raaspec_buttons);
    artwork_repen(raaspec_leds);
    // The bitmap is new: every cell is drawn, whatever an earlier run left.
    raaspec_led_state = 0;
    raaspec_led_w(0, 0xff);
  }
  return 0;
}

void vectrex_vh_stop() {
  osd_discard_bitmap(vectrex_bitmap);
  vectrex_bitmap = nullptr;
  artwork_release(vectrex_overlay);
  vectrex_overlay = nullptr;
  vector_list_clear();
  vector_display_stop();
  vectrex_refresh_timer.discard();
}

void vectrex_vh_draw(PixelBitmap* bitmap, int full_refresh) {
  vectrex_imager_update();
  if (!vectrex_bitmap) return;
  bitmap_blit(bitmap, vectrex_bitmap, 0, 0, 0, 0, nullptr, TRANSPARENCY_OPAQUE, 0);
  if (full_refresh) {
    osd_flag_dirty_area(0, 0, bitmap->width, bitmap->height);
    if (vectrex_overlay)
      bitmap_blit(vectrex_bitmap, vectrex_overlay->artwork, 0, 0, 0, 0, nullptr, TRANSPARENCY_OPAQUE, 0);
  }
}

void raaspec_vh_draw(PixelBitmap* bitmap, int) {
  if (vectrex_bitmap) bitmap_blit(bitmap, vectrex_bitmap, 0, 0, 0, 0, nullptr, TRANSPARENCY_OPAQUE, 0);
}

// --- the VIA's outputs ---

void vectrex_via_port_b_w(int, int data) {
  const int old = vectrex_port_b;
  const double now = timer_now();
  if (!(data & 0x80)) {
    if (old & 0x80) vectrex_last_time = now + kRampDelay;  // the ramp starts
    if (!(data & 1) && (old & 1)) {  // the multiplexer is being enabled
      integrate_to(now + kRampDelay);
      vectrex_last_time = now + kRampDelay;
    }
  } else if (!(old & 0x80)) {
    integrate_to(now + kRampDelay);  // the ramp stops
  }
  if (data & 0x10) {
    if (data & 0x08)
      ay8910_0_latch_write(0, vectrex_port_a);
    else
      ay8910_0_data_write(0, vectrex_port_a);
  }
  if (!(data & 1) && (old & 1)) set_held((data >> 1) & 3, sign_extend(vectrex_port_a));
  vectrex_port_b = uint8_t(data);
}

void vectrex_via_port_a_w(int, int data) {
  if (!(vectrex_port_b & 0x80)) {
    const double t = timer_now() + kRampDelay;
    integrate_to(t);
    vectrex_last_time = t;
  }
  vectrex_dac = sign_extend(data);
  vectrex_port_a = uint8_t(data);
  if (!(vectrex_port_b & 1)) set_held((vectrex_port_b >> 1) & 3, vectrex_dac);
}

void vectrex_via_shift_w(int value) {
  const double now = timer_now();
  if (vectrex_port_b & 0x80) {
    // Not ramping: an unblanked beam stands still and burns a dot.
    if (value & 1) {
      vectrex_dot_x = vectrex_beam_x;
      vectrex_dot_y = vectrex_beam_y;
      vectrex_dot_z = brightness();
      vectrex_dot_time = now;
      vectrex_dot_pending = 1;
    }
  } else {
    integrate_to(now);
    vectrex_dot_pending = 0;
    const int z = brightness();
    const int64_t dx = int64_t(vectrex_dac - vectrex_held[1]) * kShiftBitSteps;
    const int64_t dy = -int64_t(vectrex_held[1] + vectrex_held[0]) * kShiftBitSteps;
    // A run of equal bits is one segment, emitted where it ends.
    for (int i = 7; i >= 0; --i) {
      move_beam(dx, dy);
      const int bit = (value >> i) & 1;
      if (i == 0 || ((value >> (i - 1)) & 1) != bit) emit(vectrex_beam_x, vectrex_beam_y, bit * z);
    }
    vectrex_last_time = now + 16 * cpu_cycles_to_sec[0];
  }
  vectrex_last_shift = value & 0xff;
}

void vectrex_via_ca2_w(int, int level) {
  if (level) return;
  // The integrators are zeroed: the beam jumps to the centre, less the offset.
  if (vectrex_dot_pending) emit_dot();
  vectrex_dot_pending = 0;
  vectrex_beam_x = vectrex_x_center - vectrex_held[1] * 900;
  vectrex_beam_y = vectrex_y_center + vectrex_held[1] * 900;
  emit(vectrex_beam_x, vectrex_beam_y, 0);
}

void vectrex_via_t2_hook(double seconds) {
  if (vectrex_imager_state) vectrex_imager_sync(seconds);
  if (vectrex_t2_refresh == 1) {
    vectrex_refresh_hold = 3;
    draw_frame();
  }
}

void vectrex_refresh_tick(int) {
  if (vectrex_refresh_hold > 0)
    --vectrex_refresh_hold;
  else
    draw_frame();
}

void vectrex_imager_point_add(int x, int y, int colour, int intensity) {
  constexpr double kHalfRoot = 0.7071067811865476;
  const double shift = vectrex_imager_state == 1 ? vectrex_y_center : 0;
  vector_point_add(int(kHalfRoot * y), int(kHalfRoot * (vectrex_x_max - x) + shift), colour, intensity);
}

// --- Spectrum I+ LEDs ---

void raaspec_led_w(int, int data) {
  logerror("Spectrum I+ LED: %i%i%i%i%i%i%i%i\n", (data >> 7) & 1, (data >> 6) & 1, (data >> 5) & 1, (data >> 4) & 1,
           (data >> 3) & 1, (data >> 2) & 1, (data >> 1) & 1, data & 1);
  if (!raaspec_buttons || !raaspec_leds || !vectrex_bitmap) return;
  const bool t = transposed();
  const PixelBitmap* led = raaspec_leds->artwork;
  const int w = t ? led->height : led->width, h = t ? led->width : led->height;
  const int bottom = t ? vectrex_bitmap->width : vectrex_bitmap->height;
  for (int i = 0; i < 8; ++i) {
    const int bit = (data >> i) & 1;
    if (bit == ((raaspec_led_state >> i) & 1)) continue;
    const PixelRect cell = {i * w, i * w + w - 1, bottom - h - 1, bottom - 1};
    if (bit)
      bitmap_blit(vectrex_bitmap, raaspec_buttons->artwork, 0, 0, 0, bottom - h - 1, &cell, TRANSPARENCY_OPAQUE, 0);
    else  // lit while 0
      bitmap_blit(vectrex_bitmap, led, 0, 0, i * w, bottom - h - 1, &cell, TRANSPARENCY_ONE_PEN,
                  artwork_display_pen(raaspec_led_clear_pen));
    osd_flag_dirty_area(cell.min_x, cell.min_y, cell.max_x, cell.max_y);
  }
  raaspec_led_state = data & 0xff;
}
