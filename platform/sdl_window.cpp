#include "platform/sdl_window.h"

#include <SDL.h>

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/errorlog.h"
#include "platform/input_devices.h"
#include "platform/vga_model.h"

namespace {

bool enabled = false;
SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
int tex_w = 0, tex_h = 0;
bool window_vsync = false;
std::vector<uint8_t> scan;  // VGA scan-out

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

void display_frame_argb(uint32_t* out, int pitch) {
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
  } else {
    SDL_SetWindowSize(window, ww, wh);
  }
  if (texture && (tex_w != width || tex_h != height)) {
    SDL_DestroyTexture(texture);
    texture = nullptr;
  }
  if (!texture) {
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    tex_w = width;
    tex_h = height;
  }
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
}

namespace {

void render() {
  int w, h;
  display_frame_size(&w, &h);
  if (w != tex_w || h != tex_h) {
    if (!sdl_window_open(w, h, window_vsync)) return;
  }
  void* pixels;
  int pitch;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return;
  display_frame_argb(static_cast<uint32_t*>(pixels), pitch / 4);
  SDL_UnlockTexture(texture);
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

void sdl_window_present() {
  if (!window || !renderer) return;
  // Keep the window responsive. The input code's event watch has seen every
  // event by now; drop them so the queue never fills, but keep a request to
  // close the window for whoever waits for a key.
  input_keys_next_update();
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_QUIT + 1, SDL_LASTEVENT);
  render();
  SDL_RenderPresent(renderer);
}

bool sdl_window_read_pixels(std::vector<uint32_t>& out, int* width, int* height) {
  if (!renderer) return false;
  // Draw the picture again and read the back buffer before it is presented:
  // after a present its contents are undefined.
  render();
  int ww, wh;
  SDL_GetRendererOutputSize(renderer, &ww, &wh);
  out.assign(static_cast<size_t>(ww) * wh, 0);
  const int r = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), ww * 4);
  SDL_RenderPresent(renderer);
  *width = ww;
  *height = wh;
  return r == 0;
}
