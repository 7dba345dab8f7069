#include "platform/sdl_window.h"

#include <SDL.h>

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/errorlog.h"
#include "platform/blit.h"
#include "platform/input_devices.h"
#include "platform/present.h"
#include "platform/vga_model.h"

namespace {

bool enabled = false;
SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
int tex_w = 0, tex_h = 0;
bool window_vsync = false;
std::vector<uint8_t> scan;  // VGA scan-out

// The texture as the blitters' destination (window_frame).
bool renderer_keeps_pixels = false;  // a lock hands back the texture's last pixels
bool frame_locked = false;           // locked for the blit of this frame
bool texture_fresh = true;           // no frame drawn into it since it was made
uint32_t texture_background = 0;     // the colour of the pixels no blit writes

uint32_t dac_argb(const uint8_t c[3]) {
  auto widen = [](int v) { return static_cast<uint32_t>(v << 2 | v >> 4); };
  return 0xff000000u | widen(c[0]) << 16 | widen(c[1]) << 8 | widen(c[2]);
}

// The largest 4:3 rectangle centred in the window.
SDL_Rect aspect_rect(int ww, int wh) {
  int w = ww, h = ww * 3 / 4;
  if (h > wh) {
    h = wh;
    w = wh * 4 / 3;
  }
  return {(ww - w) / 2, (wh - h) / 2, w, h};
}

// SDL's dummy driver and its offscreen fallback draw where nobody looks.
bool unseen_driver(const char* driver) {
  return driver && (strcasecmp(driver, "dummy") == 0 || strcasecmp(driver, "offscreen") == 0);
}

bool env_set(const char* variable) {
  const char* v = std::getenv(variable);
  return v && *v;
}

// SDL keeps a streaming texture's pixels in memory of its own on its software,
// OpenGL and OpenGL ES 2 renderers, and a lock hands that memory out: a blit
// of the changed cells alone then leaves the rest of the last frame in place.
// Another renderer may hand out fresh memory; its window converts the
// model's whole frame instead.
bool keeps_locked_pixels(SDL_Renderer* r) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) != 0 || !info.name) return false;
  for (const char* name : {"software", "opengl", "opengles2"})
    if (std::strcmp(info.name, name) == 0) return true;
  return false;
}

// The window takes the frame straight from the blit: a VESA mode (the VGA
// register modes keep their picture in the planes) on a renderer that keeps
// the texture's pixels, with the texture of the mode's size.
bool window_takes_frame() {
  const DisplayHardware& hw = display_hardware();
  return texture && renderer_keeps_pixels && hw.mode == HwMode::Vesa && hw.vesa.width == tex_w &&
         hw.vesa.height == tex_h;
}

}  // namespace

bool sdl_display_expected() {
  if (env_set("SDL_VIDEODRIVER")) return !unseen_driver(std::getenv("SDL_VIDEODRIVER"));
  // Neither an X server nor a Wayland compositor: SDL would try both (one of
  // them complains on stderr) and fall back to drawing off screen.
  return env_set("DISPLAY") || env_set("WAYLAND_DISPLAY");
}

bool sdl_display_present() {
  if (!sdl_display_expected()) return false;
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  return !unseen_driver(SDL_GetCurrentVideoDriver());
}

void display_frame_size(int* width, int* height) {
  const DisplayHardware& hw = display_hardware();
  switch (hw.mode) {
    case HwMode::Vesa: *width = hw.vesa.width, *height = hw.vesa.height; break;
    case HwMode::Vga: *width = hw.vga_width, *height = hw.vga_height; break;
    default: *width = *height = 0;
  }
}

namespace {

// The picture the display model holds.
void model_frame_argb(uint32_t* out, int pitch) {
  DisplayHardware& hw = display_hardware();
  int w, h;
  display_frame_size(&w, &h);
  uint32_t lut[256];
  if (hw.mode == HwMode::Vga || (hw.mode == HwMode::Vesa && hw.vesa.depth == 8))
    for (int i = 0; i < 256; ++i) lut[i] = dac_argb(hw.vga.dac[i]);
  if (hw.mode == HwMode::Vga) {
    scan.resize(static_cast<size_t>(w) * h);
    hw.vga.scan_out(w, h, hw.vga.start_address(), scan.data(), w);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) out[y * pitch + x] = lut[scan[y * w + x]];
    return;
  }
  if (hw.mode != HwMode::Vesa) return;
  VesaScreen& v = hw.vesa;
  for (int y = 0; y < h; ++y) {
    uint32_t* d = out + static_cast<size_t>(y) * pitch;
    const uint8_t* row = v.memory.data() + static_cast<size_t>(y) * v.pitch;
    if (v.depth == 8) {
      const uint8_t* s = row + v.display_x;
      int x = 0;
      for (; x + 4 <= w; x += 4) {
        uint32_t quad;
        std::memcpy(&quad, s + x, 4);
        d[x] = lut[quad & 0xff];
        d[x + 1] = lut[(quad >> 8) & 0xff];
        d[x + 2] = lut[(quad >> 16) & 0xff];
        d[x + 3] = lut[quad >> 24];
      }
      for (; x < w; ++x) d[x] = lut[s[x]];
    } else {
      const auto* s = reinterpret_cast<const uint16_t*>(row) + v.display_x;
      for (int x = 0; x < w; ++x) {
        int r, g, b;
        hw.getrgb(s[x], &r, &g, &b);
        d[x] = 0xff000000u | r << 16 | g << 8 | b;
      }
    }
  }
}

}  // namespace

void display_frame_argb(uint32_t* out, int pitch) {
  if (!window_takes_frame() || frame_locked) {
    model_frame_argb(out, pitch);
    return;
  }
  // The blits write the texture: the picture is there.
  void* pixels;
  int texture_pitch;
  if (SDL_LockTexture(texture, nullptr, &pixels, &texture_pitch) != 0) return;
  for (int y = 0; y < tex_h; ++y)
    std::memcpy(out + static_cast<size_t>(y) * pitch, static_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * texture_pitch,
                static_cast<size_t>(tex_w) * sizeof(uint32_t));
  SDL_UnlockTexture(texture);
}

void sdl_window_enable(bool on) { enabled = on; }
bool sdl_window_enabled() { return enabled; }
bool sdl_window_is_open() { return window != nullptr; }

// Somebody can answer the start-up screens only through a real window: with
// no window, or under SDL's dummy or offscreen video driver, nobody is there.
int osd_display_is_interactive() {
  if (!window) return 0;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && !unseen_driver(driver);
}

// The window's close button: SDL keeps the request queued until it is read.
int osd_window_close_requested() { return window && SDL_HasEvent(SDL_QUIT) ? 1 : 0; }

bool sdl_window_open(int width, int height, bool vsync) {
  if (width <= 0 || height <= 0) return false;
  // An explicit SDL_VIDEODRIVER (dummy too) is tried; with no display named
  // at all SDL is not asked.
  if (!env_set("SDL_VIDEODRIVER") && !sdl_display_expected()) return false;
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    logerror("SDL video unavailable: %s\n", SDL_GetError());
    return false;
  }
  if (window && vsync != window_vsync) sdl_window_close();
  // The window starts at least 640 pixels wide, at the monitor's 4:3.
  const int scale = std::max(1, 640 / width);
  const int ww = width * scale, wh = ww * 3 / 4;
  if (!window) {
    window = SDL_CreateWindow("ORVO", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh, SDL_WINDOW_RESIZABLE);
    if (!window) {
      logerror("SDL window: %s\n", SDL_GetError());
      return false;
    }
    renderer = SDL_CreateRenderer(window, -1, vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
      logerror("SDL renderer: %s\n", SDL_GetError());
      sdl_window_close();
      return false;
    }
    window_vsync = vsync;
    renderer_keeps_pixels = keeps_locked_pixels(renderer);
  } else {
    SDL_SetWindowSize(window, ww, wh);
  }
  if (texture && (tex_w != width || tex_h != height)) {
    SDL_DestroyTexture(texture);
    texture = nullptr;
  }
  if (!texture) {
    // XRGB8888 (SDL's RGB888): ARGB8888 pixels whose alpha byte is not read,
    // the format of the windows' own surfaces, which the software renderer
    // copies line by line rather than converting and blending each pixel.
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    tex_w = width;
    tex_h = height;
  }
  // A new mode: its first frame draws the whole texture.
  texture_fresh = true;
  return texture != nullptr;
}

void sdl_window_close() {
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  texture = nullptr;
  renderer = nullptr;
  window = nullptr;
  tex_w = tex_h = 0;
  frame_locked = false;
  window_frame.pixels = nullptr;
}

namespace {

// The texture has the size of the mode's picture (opening the window again
// for a new size); false when it cannot.
bool texture_fits_frame() {
  int w, h;
  display_frame_size(&w, &h);
  return (w == tex_w && h == tex_h) || sdl_window_open(w, h, window_vsync);
}

// The second copy of the frame that a window showing the display model needs.
void convert_model() {
  void* pixels;
  int pitch;
  if (!texture_fits_frame() || SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return;
  model_frame_argb(static_cast<uint32_t*>(pixels), pitch / 4);
  SDL_UnlockTexture(texture);
}

void draw_texture() {
  int ww, wh;
  SDL_GetRendererOutputSize(renderer, &ww, &wh);
  const SDL_Rect dst = aspect_rect(ww, wh);
  if (dst.w != ww || dst.h != wh) {
    // Black borders around a picture that does not fill the window.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
  }
  SDL_RenderCopy(renderer, texture, nullptr, &dst);
}

}  // namespace

void sdl_window_begin_frame(bool recoloured) {
  const DisplayHardware& hw = display_hardware();
  window_frame.pixels = nullptr;
  if (!window || !renderer_keeps_pixels || hw.mode != HwMode::Vesa || !texture_fits_frame() || !window_takes_frame())
    return;
  WindowFrame& f = window_frame;
  for (int pen = 0; pen < 256; ++pen) f.colour[pen] = dac_argb(hw.vga.dac[pen]);
  f.rgb_depth = hw.color_depth == 15 ? 15 : 16;
  // The borders and the lines between scanlines are never drawn: they show
  // pen 0 of an 8-bit mode, as the card's cleared memory does, or black.
  const uint32_t background = hw.vesa.depth == 8 ? f.colour[0] : 0xff000000u;
  void* pixels;
  int pitch;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return;
  frame_locked = true;
  f.pixels = static_cast<uint32_t*>(pixels);
  f.pitch = pitch / 4;
  f.width = tex_w;
  f.height = tex_h;
  f.redraw_all = recoloured || texture_fresh || background != texture_background;
  if (texture_fresh || background != texture_background)
    for (int y = 0; y < tex_h; ++y) std::fill_n(f.pixels + static_cast<size_t>(y) * f.pitch, tex_w, background);
  texture_fresh = false;
  texture_background = background;
}

void sdl_window_present() {
  if (!window || !renderer) return;
  // Keep the window responsive. The input code's event watch has seen every
  // event by now; drop them so the queue never fills, but keep a request to
  // close the window for whoever waits for a key.
  input_keys_next_update();
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_QUIT + 1, SDL_LASTEVENT);
  if (frame_locked) {
    SDL_UnlockTexture(texture);
    frame_locked = false;
    window_frame.pixels = nullptr;
  } else if (!window_takes_frame()) {
    convert_model();
    ++present.frame_copies;
  }
  draw_texture();
  SDL_RenderPresent(renderer);
}

bool sdl_window_read_pixels(std::vector<uint32_t>& out, int* width, int* height) {
  if (!renderer) return false;
  // Draw the picture again and read the back buffer before it is presented:
  // after a present its contents are undefined.
  if (!window_takes_frame()) convert_model();
  draw_texture();
  int ww, wh;
  SDL_GetRendererOutputSize(renderer, &ww, &wh);
  out.assign(static_cast<size_t>(ww) * wh, 0);
  const int r = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), ww * 4);
  SDL_RenderPresent(renderer);
  *width = ww;
  *height = wh;
  return r == 0;
}
