/*
 * Opens a display for the running machine, closes it again, and keeps its colours and changed
 * areas in between. osd_open_display drives the opening in a fixed order: choose a size, create
 * the screen bitmap, enter the mode, compute the geometry, then select the blitter, each step
 * reading what earlier ones left in the shared `display` state. Options the chosen mode cannot
 * honour are rewritten in platform_options on the way. While the display is open, drawing code
 * reports changed areas into a pair of dirty grids, and colour calls update a shadow palette with
 * a changed flag per pen. Closing leaves the hardware mode first and discards the bitmap
 * afterwards.
 */
#include "platform/display.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/options.h"
#include "core/machine_services.h"
#include "core/romload.h"
#include "platform/blit.h"
#include "platform/present.h"
#include "platform/sdl_window.h"
#include "platform/tweak.h"
#include "platform/vga_model.h"
#include "ui/ui.h"
#include "ui/ui_services.h"

DisplayState display;

namespace {

// Repeats a pixel byte across a wider word, so that a blitter can store two or four copies at
// once: 0xAB gives 0xABAB in double8 and 0xABABABAB in quad8.
void build_doubling_tables() {
  for (int i = 0; i < 256; ++i) {
    display.double8[i] = static_cast<uint16_t>(i | i << 8);
    display.quad8[i] = static_cast<uint32_t>(i) * 0x01010101u;
  }
}

// The opening's bitmap size, before orientation (vector machines: scaled).
int open_width = 0, open_height = 0;

bool transposed() { return Machine && (Machine->orientation & ORIENT_TRANSPOSE); }
int video_flags() { return Machine && Machine->setup ? Machine->setup->video_flags : 0; }
int frame_rate() { return Machine && Machine->setup ? Machine->setup->frame_rate : 60; }

// The size of the picture to show, after orientation.
void picture_size(int* w, int* h) {
  // The bitmap size stands in for vector machines and when there is no machine setup.
  // osd_open_display has already swapped open_width and open_height for a transposed machine, so
  // the swap below brings the bitmap's own width and height back.
  if (display.is_vector || !Machine || !Machine->setup) {
    *w = open_width;
    *h = open_height;
  } else {
    // The rectangle's limits are inclusive, hence the + 1: columns 0 to 255 make a width of 256.
    const PixelRect& v = Machine->setup->visible_rect;
    *w = v.max_x - v.min_x + 1;
    *h = v.max_y - v.min_y + 1;
  }
  if (transposed()) std::swap(*w, *h);
}

// The index in the name list is the driver number, so the order of the names must match the driver
// constants. Case is ignored, and an unknown name selects VESA3.
int vesa_driver_from_option() {
  static const char* const names[] = {"vesa1", "vesa2b", "vesa2l", "vesa3"};
  for (int i = 0; i < 4; ++i)
    if (strcasecmp(platform_options.vesamode.c_str(), names[i]) == 0) return i;
  return VESA3;
}

const char* vesa_option_name(int driver) {
  static const char* const names[] = {"vesa1", "vesa2b", "vesa2l", "vesa3"};
  return names[std::clamp(driver, 0, 3)];
}

void set_size(int w, int h) {
  display.gfx_width = w;
  display.gfx_height = h;
}

}  // namespace

void display_reset_state() {
  display = DisplayState{};
  // The copied grid pointers name the grids of the temporary: point them at
  // the display's own.
  display.dirty_current = display.dirty_grid[0];
  display.dirty_previous = display.dirty_grid[1];
  build_doubling_tables();
}

// --- mode choice ---

void display_choose_mode(int depth) {
  // Three searches follow: arcade monitor modes, tweaked VGA modes, then automatic VESA sizes.
  // Each runs only while width and height are both 0, so a size from the options or from an
  // earlier search passes through the later ones unchanged.
  PlatformOptions& opt = platform_options;
  int W, H;
  picture_size(&W, &H);
  const bool trans = transposed();
  // If no search settles this, it stays at -1, and display_enter_mode tries the VGA registers
  // before VESA.
  display.use_vesa = -1;
  display.unchained = 0;
  display.auto_sized = 0;
  build_doubling_tables();

  if (depth == 16) {
    logerror("Game needs 16-bit colors. Using VESA\n");
    // Clearing tweak skips the tweaked search below and also lets VESA rows through the arcade
    // search. The fixed 640x480 then keeps an arcade monitor out of the arcade search.
    opt.tweak = 0;
    if (display.arcade_15khz) set_size(640, 480);
  }

  if (display.arcade_15khz) {
    logerror(opt.monitor == 1   ? "Using special NTSC video mode.\n"
             : opt.monitor == 2 ? "Using special PAL video mode.\n"
                                : "Using special arcade monitor mode.\n");
    opt.scanlines = 0;
    if (!display.gfx_width && !display.gfx_height) {
      const ArcadeModeRow* found = nullptr;
      // The first row that holds the picture wins, so the order of the table decides; a row of
      // width 0 ends it. Monitor 1 accepts just the NTSC rows, monitor 2 just the others, and
      // monitor 3 both kinds.
      for (const ArcadeModeRow* r = arcade_modes; r->width && !found; ++r) {
        if (r->vesa && opt.tweak) continue;
        if (opt.monitor == 1 && !r->ntsc) continue;
        if (opt.monitor == 2 && r->ntsc) continue;
        if (W <= r->width_limit && H <= r->height) found = r;
      }
      // A vector picture on a PAL monitor drops its match and takes the 320x256 register mode
      // below.
      if (found && display.is_vector && opt.monitor == 2) found = nullptr;
      if (found) {
        set_size(found->width, found->height);
        display.use_vesa = found->vesa;
      } else {
        if (opt.monitor == 2)
          set_size(320, 256);
        else
          set_size(320, 240);
        display.use_vesa = 0;
      }
    }
  }

  if (opt.tweak && !display.gfx_width && !display.gfx_height) {
    const bool sync57 = opt.vsync && frame_rate() == 57;
    for (const TweakedModeRow* r = tweaked_modes; r->width; ++r) {
      if (W > r->width || H > r->height) continue;
      // With vsync at 57 frames a second, the first row large enough for the picture leads to
      // 256x256, whatever that row's own size and orientation.
      if (sync57) {
        set_size(256, 256);
        break;
      }
      if (r->vertical != int(trans)) continue;
      // Without scanlines the 320x240 picture looks better through VESA.
      if (r->width == 320 && r->height == 240 && !opt.scanlines) break;
      set_size(r->width, r->height);
      break;
    }
    // The width is also still 0 when the loop stopped on purpose at 320x240, so this message does
    // not always mean that no row was large enough.
    if (!display.gfx_width) logerror("Did not find a tweaked VGA mode. Using VESA.\n");
  }

  if (!display.gfx_width && !display.gfx_height) {
    // Marks the size as the program's own choice, which allows display_set_vesa_mode to move to a
    // larger one if the card refuses it. A size given by the user is not changed there.
    display.auto_sized = 1;
    display.use_vesa = 1;
    // A vector picture is scaled to the mode later, so it needs no fitting here.
    if (display.is_vector) {
      set_size(640, 480);
      return;
    }
    // These are the smallest multiples the picture needs. Tall pixels double the height, or the
    // width once the picture is transposed.
    int xm = 1, ym = 1;
    if (video_flags() & VIDEO_TALL_PIXELS) (trans ? xm : ym) = 2;
    // `extra`: a smaller mode would also take one more multiple.
    auto fits = [&](int w, int h, bool extra) {
      return H * ym <= h && W * xm <= w && (!extra || xm > 1 || H * (ym + 1) > 768 || W * (xm + 1) > 1024);
    };
    // Scanlines need a doubled picture, so the search first tries with both multiples doubled. A
    // 256x224 picture counts as 512x448 and gets 640x480, where the single-size search would have
    // stopped at 320x240.
    if (opt.scanlines && opt.stretch) {
      if (ym == 1) {
        xm *= 2;
        ym = 2;
      }
      if (fits(640, 480, true))
        set_size(640, 480);
      else if (fits(800, 600, true))
        set_size(800, 600);
      // Takes the doubling back before the plain searches. Both multiples exceed 1 only if the
      // step above doubled them: tall pixels alone raise just one.
      if (xm > 1 && ym > 1) {
        xm /= 2;
        ym /= 2;
      }
    }
    if (!display.gfx_width) {
      static const int small[][2] = {{320, 240}, {400, 300}, {512, 384}};
      for (auto& s : small)
        if (fits(s[0], s[1], false)) {
          set_size(s[0], s[1]);
          break;
        }
    }
    if (!display.gfx_width) {
      // 1024x768 is the last resort and is taken without a test; display_compute_geometry crops a
      // picture that is larger still.
      if (fits(640, 480, opt.stretch))
        set_size(640, 480);
      else if (fits(800, 600, opt.stretch))
        set_size(800, 600);
      else
        set_size(1024, 768);
    }
  }
}

// --- mode entry ---

int display_set_vesa_mode(int depth) {
  // Works through three nested fallbacks until a mode is accepted. For one size it tries each
  // driver from the configured one down to VESA1, and for a 16-bit request each driver is asked
  // for 16 and then 15 bits. When the drivers run out, an automatically chosen size steps up and
  // the search begins again.
  PlatformOptions& opt = platform_options;
  DisplayHardware& hw = display_hardware();
  const int configured = vesa_driver_from_option();
  int driver = configured;
  int bits = depth;
  hw.set_color_depth(bits);
  for (;;) {
    // A page is rounded up to a multiple of 1024 pixels at 8 bits and of 512 otherwise: a width of
    // 400 gives pages of 1024 and 512 pixels.
    display.page_width = depth == 8 ? (display.gfx_width + 1023) & ~1023 : (display.gfx_width + 511) & ~511;
    // Starting as failed makes the plain request below run both when triple buffering is off and
    // when a virtual screen three pages wide was refused.
    int r = -1;
    if (opt.triplebuffer) r = hw.set_gfx_mode(driver, display.gfx_width, display.gfx_height, 3 * display.page_width, 0);
    if (r != 0) {
      const int vw = display.driver_15k ? display.driver_15k->virtual_width(display.gfx_width) : 0;
      r = hw.set_gfx_mode(driver, display.gfx_width, display.gfx_height, vw, 0);
    }
    logerror("Trying %s  %dx%d, %d bit\n", vesa_driver_label(driver), display.gfx_width, display.gfx_height, bits);
    if (r == 0) break;
    logerror("%s\n", hw.error.c_str());
    if (bits == 16) {
      // Many cards offer 15-bit but not 16-bit modes.
      bits = 15;
      hw.set_color_depth(bits);
      continue;
    }
    // Goes back to the requested depth, so that the next driver is asked for 16 bits before 15.
    bits = depth;
    hw.set_color_depth(bits);
    if (driver != VESA1) {
      --driver;  // VESA3 -> VESA2L -> VESA2B -> VESA1
      continue;
    }
    driver = configured;
    bool stepped = false;
    if (display.auto_sized) {
      // Doubling keeps a stretched picture filling the screen in the same proportion, as from
      // 320x240 to 640x480. Otherwise the next larger size of the list is taken, as from 640x480
      // to 800x600.
      if (opt.stretch && display.gfx_width <= 512) {
        set_size(display.gfx_width * 2, display.gfx_height * 2);
        stepped = true;
      } else {
        static const int sizes[][2] = {{400, 300}, {512, 384}, {640, 480}, {800, 600}, {1024, 768}};
        for (auto& s : sizes)
          if (s[0] > display.gfx_width || (s[0] == display.gfx_width && s[1] > display.gfx_height)) {
            set_size(s[0], s[1]);
            stepped = true;
            break;
          }
      }
      // A step past 1024x768 counts as no step and ends the search.
      if (display.gfx_width > 1024 || display.gfx_height > 768) stepped = false;
    }
    if (!stepped) {
      std::printf("\nNo %d-bit %dx%d VESA mode available.\n", depth, display.gfx_width, display.gfx_height);
      std::printf(
          "\nPossible causes:\n"
          "1) Your video card does not support VESA modes at all.\n"
          "2) Your video card does not offer this size at this colour depth.\n"
          "3) Another -vesamode driver, a smaller -resolution or depth 8 may work.\n");
      return 1;
    }
  }
  logerror("Found matching %s mode\n", vesa_driver_label(driver));
  logerror("Virtual screen size %dx%d\n", hw.vesa.virtual_width, hw.vesa.virtual_height);
  display.vesa_driver = driver;
  // The option now names the driver that worked, so a later opening starts its search from there.
  opt.vesamode = vesa_option_name(driver);
  display.page_x = 0;
  // The accepted mode may come from the plain request, so the virtual width is checked again:
  // three pages must fit side by side. If they do, both vsync options give way to triple
  // buffering.
  if (opt.triplebuffer && hw.vesa.virtual_width < 3 * display.page_width) {
    logerror("Triple buffer disabled\n");
    opt.triplebuffer = 0;
  }
  if (opt.triplebuffer) opt.vsync = opt.waitvsync = 0;
  return 0;
}

int display_enter_mode(int depth) {
  // Reached when just one of the two sizes was given, since display_choose_mode fills them in only
  // if both are 0.
  if (display.gfx_width == 0 || display.gfx_height == 0) {
    std::printf("Please specify height AND width (e.g. -640x480)\n");
    return 1;
  }
  if (display.use_dirty) {
    // Prepares both grids for the first frame. The grid filled first becomes the previous one,
    // marked for raster machines and clear for vector machines; the new current grid is fully
    // marked, so the whole picture counts as changed.
    std::memset(display.dirty_current, display.is_vector ? 0 : 1, DIRTY_ROWS * DIRTY_COLUMNS);
    std::swap(display.dirty_current, display.dirty_previous);
    std::memset(display.dirty_current, 1, DIRTY_ROWS * DIRTY_COLUMNS);
  }
  std::memset(display.pen_changed, 1, sizeof display.pen_changed);
  display.palette_changed = 1;

  if (display.use_vesa != 1) {
    // A result of 1 ends the opening, 2 hands over to VESA, and other values mean that the
    // register mode is in place.
    const int r = tweak_enter_register_mode();
    if (r == 1) return 1;
    if (r == 2) display.use_vesa = 1;
  }
  if (display.use_vesa == 1 && display_set_vesa_mode(depth) != 0) return 1;
  // Must be set before present_open: osd_release_display_mode does nothing while it is 0, so a
  // failure there would otherwise leave the mode active.
  display.display_open = 1;
  if (present_open() != 0) {
    osd_release_display_mode();
    return 1;
  }
  return 0;
}

// --- geometry ---

void display_compute_geometry(int xmin, int ymin, int xmax, int ymax, int depth) {
  // The rectangle arrives in machine coordinates and is turned into bitmap coordinates, swapping
  // the axes first and mirroring second. In a bitmap 288 wide, mirroring columns 0 to 255 gives 32
  // to 287.
  const int orient = Machine ? Machine->orientation : 0;
  const int flags = video_flags();
  if (orient & ORIENT_TRANSPOSE) {
    std::swap(xmin, ymin);
    std::swap(xmax, ymax);
  }
  if (!display.is_vector && display.screen) {
    if (orient & ORIENT_MIRROR_X) {
      const int t = xmin;
      xmin = display.screen->width - 1 - xmax;
      xmax = display.screen->width - 1 - t;
    }
    if (orient & ORIENT_MIRROR_Y) {
      const int t = ymin;
      ymin = display.screen->height - 1 - ymax;
      ymax = display.screen->height - 1 - t;
    }
  }
  const int W = xmax - xmin + 1, H = ymax - ymin + 1;
  const bool vesa15k = display.use_vesa == 1 && display.arcade_15khz && display.driver_15k;
  const int screen_width = vesa15k ? display.driver_15k->virtual_width(display.gfx_width) : display.gfx_width;
  int& xm = display.xmultiply;
  int& ym = display.ymultiply;
  // A 15.75 kHz driver may use a virtual screen several times as wide as the mode; the quotient is
  // then the starting horizontal multiple. In other modes it is 1.
  xm = screen_width / display.gfx_width;
  ym = 1;

  if (display.use_vesa == 1 && !display.is_vector) {
    const bool trans = orient & ORIENT_TRANSPOSE;
    const bool tall = flags & VIDEO_TALL_PIXELS;
    // 320x480 and 400x600 have pixels twice as high as wide.
    const bool tall_mode = (display.gfx_width == 320 && display.gfx_height == 480) ||
                           (display.gfx_width == 400 && display.gfx_height == 600);
    // Without an aspect to keep, each axis grows by itself to the largest whole multiple that
    // fits. In the other branch both grow together, and the corrections for tall pixels are
    // multiplied in afterwards.
    if (platform_options.stretch && !trans && !(flags & VIDEO_KEEP_ASPECT)) {
      while ((xm + 1) * W <= screen_width) ++xm;
      while ((ym + 1) * H <= display.gfx_height) ++ym;
    } else {
      if (platform_options.stretch) {
        int aw = screen_width, ah = display.gfx_height;
        if (tall) (trans ? aw : ah) /= 2;
        if (tall_mode) ah /= 2;
        while ((xm + 1) * W <= aw && (ym + 1) * H <= ah) {
          ++xm;
          ++ym;
        }
      }
      if (tall) (trans ? xm : ym) *= 2;
      if (tall_mode) ym *= 2;
    }
  }
  xm = std::min(xm, 4);
  ym = std::min(ym, depth == 16 ? 2 : 3);

  // Columns and lines count emulated pixels, while the offsets count screen pixels. A 256x224
  // picture doubled on 640x480 shows 256 columns and 224 lines at offsets 64 and 16.
  display.gfx_display_columns = std::min(W, screen_width / xm);
  display.gfx_display_lines = std::min(H, display.gfx_height / ym);
  display.gfx_xoffset = ((screen_width - xm * W) / 2) & ~7;
  display.gfx_yoffset = (display.gfx_height - ym * H) / 2;

  // The skip options count from the corner of the visible area; adding xmin and ymin makes them
  // bitmap positions.
  display.skipcolumns += xmin;
  display.skiplines += ymin;
  // A negative offset means that the picture is wider than the screen, and it becomes a crop
  // instead. At multiple 1, 400 columns on 320 give -40: the view starts 40 columns in, at offset
  // 0, and may move between 0 and 80 columns from the left edge.
  if (display.gfx_xoffset < 0) {
    display.skipcolumns += -display.gfx_xoffset;
    display.gfx_xoffset = 0;
  }
  if (display.gfx_yoffset < 0) {
    display.skiplines += -display.gfx_yoffset;
    display.gfx_yoffset = 0;
  }
  display.skipcolumns_min = xmin;
  display.skipcolumns_max = xmin + W - display.gfx_display_columns;
  display.skiplines_min = ymin;
  display.skiplines_max = ymin + H - display.gfx_display_lines;
  display.skipcolumns = std::clamp(display.skipcolumns, display.skipcolumns_min, display.skipcolumns_max);
  display.skiplines = std::clamp(display.skiplines, display.skiplines_min, display.skiplines_max);

  logerror(
      "gfx_width = %d gfx_height = %d\ngfx_xoffset = %d gfx_yoffset = %d\nxmin %d ymin %d xmax %d ymax %d\n"
      "skiplines %d skipcolumns %d\ngfx_display_lines %d gfx_display_columns %d\nxmultiply %d ymultiply %d\n",
      display.gfx_width, display.gfx_height, display.gfx_xoffset, display.gfx_yoffset, xmin, ymin, xmax, ymax,
      display.skiplines, display.skipcolumns, display.gfx_display_lines, display.gfx_display_columns, xm, ym);
  display_ui.orient_rect(display.skipcolumns, display.skiplines, display.skipcolumns + display.gfx_display_columns - 1,
                 display.skiplines + display.gfx_display_lines - 1);
  // Rounded up to a multiple of 4 only here, after the skip limits and the user interface's
  // rectangle have been worked out from the exact count.
  display.gfx_display_columns = (display.gfx_display_columns + 3) & ~3;
}

// --- opening and closing ---

PixelBitmap* osd_open_display(int width, int height, int depth, int video_attributes) {
  PlatformOptions& opt = platform_options;
  logerror("width %d, height %d\n", width, height);
  display.dim_factor = 1.0f;
  display.brightness = 100;
  display.gamma = opt.gamma;
  opt.frameskip = std::clamp(opt.frameskip, 0, FRAMESKIP_LEVELS - 1);
  display.display_open = 0;
  display.is_vector = (video_attributes & VIDEO_IS_VECTOR) != 0;
  display.use_dirty = (video_attributes & VIDEO_TRACKS_DIRTY) || display.is_vector;
  display.arcade_15khz = opt.monitor >= 1 && opt.monitor <= 3;
  // The choice works on copies, so a size found automatically is not written back to the options
  // as if the user had asked for it.
  display.gfx_width = opt.gfx_width;
  display.gfx_height = opt.gfx_height;
  display.skiplines = opt.skiplines;
  display.skipcolumns = opt.skipcolumns;
  display.driver_15k = nullptr;
  display.depth = depth == 16 ? 16 : 8;
  open_width = width;
  open_height = height;
  if (transposed()) std::swap(open_width, open_height);

  display_choose_mode(display.depth);
  if (display.is_vector) {
    int w = width, h = height;
    if (transposed()) std::swap(w, h);
    // One factor for both axes keeps the proportions, and the smaller ratio makes both fit:
    // 400x400 on 640x480 is scaled by 1.2 to 480x480. The swapped w and h serve just this
    // comparison; width and height stay in the bitmap's own orientation and are cut to multiples
    // of 4.
    const double factor = std::min(double(display.gfx_height) / h, double(display.gfx_width) / w);
    width = static_cast<int>(width * factor) & ~3;
    height = static_cast<int>(height * factor) & ~3;
    open_width = width;
    open_height = height;
    if (transposed()) std::swap(open_width, open_height);
  }

  display.screen = osd_make_bitmap(width, height, display.depth);
  if (!display.screen) return nullptr;

  // Chosen before the mode is entered, because display_set_vesa_mode asks this driver for its
  // virtual width.
  if (display.arcade_15khz) display.driver_15k = svga15k_choose_driver();
  if (display_enter_mode(display.depth) != 0) {
    osd_discard_bitmap(display.screen);
    display.screen = nullptr;
    return nullptr;
  }

  if (display.is_vector || !Machine || !Machine->setup) {
    display_compute_geometry(0, 0, width - 1, height - 1, display.depth);
  } else {
    const PixelRect& v = Machine->setup->visible_rect;
    display_compute_geometry(v.min_x, v.min_y, v.max_x, v.max_y, display.depth);
  }

  if (display.use_vesa == 1 && display.arcade_15khz) {
    // Depends on the geometry computed above: a picture multiplied vertically is shown interlaced.
    // That also turns the scanlines option back on, which display_choose_mode had cleared for
    // arcade monitors.
    const int interlace = display.ymultiply > 1;
    if (!display.driver_15k) {
      std::printf("\nUnable to find 15.75KHz SVGA driver for %dx%d\n", display.gfx_width, display.gfx_height);
      osd_release_display();
      return nullptr;
    }
    logerror("Using %s 15.75KHz SVGA driver\n", display.driver_15k->name);
    if (!display.driver_15k->set_mode(interlace, display.gfx_width, display.gfx_height)) {
      std::printf("\nUnable to set SVGA 15.75KHz mode %dx%d (driver: %s)\n", display.gfx_width, display.gfx_height,
                  display.driver_15k->name);
      osd_release_display();
      return nullptr;
    }
    if (interlace) opt.scanlines = 1;
    if (opt.waitinterlace && display.driver_15k->interlaced) {
      opt.vsync = opt.waitvsync = 0;
      display.interlace_wait = 1;
    }
  }

  // Selected last, once the mode, the multiples and the scanlines option are settled.
  display_select_blitter();
  if (sdl_window_enabled()) {
    int w, h;
    display_frame_size(&w, &h);
    sdl_window_open(w, h, opt.vsync);
    // Nobody sees the picture: the start screens go by unanswered (the user
    // interface finds the display not interactive), and the run says so.
    if (!osd_display_is_interactive()) std::fprintf(stderr, "%s\n", kHeadlessNotice);
  }
  return display.screen;
}

void osd_release_display_mode() {
  // Makes a repeated call harmless, as when a failed opening has already left the mode. The 15.75
  // kHz driver is reset before text mode is set.
  if (!display.display_open) return;
  if (display.use_vesa == 1 && display.arcade_15khz && display.driver_15k) display.driver_15k->reset();
  display_hardware().set_text_mode();
  sdl_window_close();
  display.display_open = 0;
}

void osd_release_display() {
  if (display.display_open) {
    osd_release_display_mode();
    present_print_average();
  }
  // The bitmap goes even if no mode was open. Clearing both pointers afterwards leaves nothing
  // that refers to the discarded screen.
  osd_discard_bitmap(display.screen);
  display.screen = nullptr;
  display.update_screen = nullptr;
}

// --- bitmaps ---

void osd_wipe_bitmap(PixelBitmap* bitmap) {
  if (!bitmap) return;
  // Bytes in one row: a 16-bit pixel takes two. Each row is cleared through its own line pointer.
  const size_t bytes = static_cast<size_t>(bitmap->width) * (bitmap->depth == 16 ? 2 : 1);
  for (int y = 0; y < bitmap->height; ++y) std::memset(bitmap->line[y], 0, bytes);
  // Clearing the screen bitmap directly reports no changed area, so the whole grid is marked and
  // the machine is asked to redraw everything.
  if (bitmap == display.screen) {
    display_mark_all_dirty();
    machine_request_full_refresh();
  }
}

// --- dirty grid ---

void display_mark_all_dirty() {
  if (display.use_dirty) std::memset(display.dirty_current, 1, DIRTY_ROWS * DIRTY_COLUMNS);
}

// The address alternates with each display_swap_dirty_grids call, so a pointer kept across a swap
// refers to the previous frame's marks.
uint8_t* osd_dirty_grid() { return display.dirty_current; }
static_assert(DIRTY_ROWS == DIRTY_GRID_ROWS && DIRTY_COLUMNS == DIRTY_GRID_COLUMNS);

// The marks of the finished frame stay readable as the previous grid while the next frame collects
// its own from a clear one.
void display_swap_dirty_grids() {
  std::swap(display.dirty_current, display.dirty_previous);
  std::memset(display.dirty_current, 0, DIRTY_ROWS * DIRTY_COLUMNS);
}

void (*display_dirty_observer)(int xmin, int ymin, int xmax, int ymax) = nullptr;

void osd_flag_dirty_area(int xmin, int ymin, int xmax, int ymax) {
  if (display_dirty_observer) display_dirty_observer(xmin, ymin, xmax, ymax);
  if (!display.use_dirty) return;
  // Grid cells count from the first shown column and line, not from the bitmap's corner, so the
  // area is shifted by the skips and then clipped to the shown part.
  xmin -= display.skipcolumns;
  xmax -= display.skipcolumns;
  ymin -= display.skiplines;
  ymax -= display.skiplines;
  if (xmax < 0 || ymax < 0 || xmin >= display.gfx_display_columns || ymin >= display.gfx_display_lines) return;
  xmin = std::max(xmin, 0);
  ymin = std::max(ymin, 0);
  xmax = std::min(xmax, display.gfx_display_columns - 1);
  ymax = std::min(ymax, display.gfx_display_lines - 1);
  for (int y = ymin / 16; y <= ymax / 16 && y < DIRTY_ROWS; ++y)
    for (int x = xmin / 16; x <= xmax / 16 && x < DIRTY_COLUMNS; ++x) display.dirty_current[y * DIRTY_COLUMNS + x] = 1;
}

// --- pens ---

namespace {

// Leaves out the pen of the user interface's text, so a change of gamma, brightness or pause
// dimming does not reload the text colour.
void flag_pens_but_ui_text() {
  for (int i = 0; i < 256; ++i)
    if (i != display.ui_colors[1]) display.pen_changed[i] = 1;
  display.palette_changed = 1;
}

int gun16(int c) {
  // Turns a 5-bit gun into 0 to 255 at normal settings. With gamma 1 and brightness 100, gun 31
  // gives 255, or 165 while the pause factor of 0.65 applies.
  return static_cast<int>(std::pow(c / 31.0, 1.0 / display.gamma) * display.dim_factor * display.brightness * 255 *
                          0.01);
}

}  // namespace

void osd_assign_pens(int count, const uint8_t* rgb, uint16_t* pens) {
  DisplayHardware& hw = display_hardware();
  // This count means direct colour: the index holds five bits per gun, with red highest, and rgb
  // is not read. Gamma, brightness and dimming are worked into the pens here, which is why their
  // setters ignore a 16-bit display.
  if (count == 32768) {
    for (int r = 0; r < 32; ++r)
      for (int g = 0; g < 32; ++g)
        for (int b = 0; b < 32; ++b) pens[(r * 32 + g) * 32 + b] = static_cast<uint16_t>(hw.makecol(gun16(r), gun16(g), gun16(b)));
    const uint16_t black = static_cast<uint16_t>(hw.makecol(0, 0, 0));
    const uint16_t white = static_cast<uint16_t>(hw.makecol(255, 255, 255));
    display.ui_colors[0] = black, display.ui_colors[1] = white, display.ui_colors[2] = white, display.ui_colors[3] = black;
    std::copy(display.ui_colors, display.ui_colors + 4, ui_font_colortable);
    return;
  }
  std::memset(display.shadow, 0, sizeof display.shadow);
  if (count <= 254) {
    // Counting down from 255 leaves pens 0 and 1 free for the user interface, since even 254
    // colours end at pen 2.
    for (int i = 0; i < count; ++i) pens[i] = static_cast<uint16_t>(255 - i);
    display.ui_colors[0] = 0, display.ui_colors[1] = 1, display.ui_colors[2] = 1, display.ui_colors[3] = 0;
  } else {
    int darkest = 0, brightest = 0, dmin = 1 << 30, bmax = -1;
    for (int i = 0; i < count; ++i) {
      const int r = rgb[3 * i], g = rgb[3 * i + 1], b = rgb[3 * i + 2];
      const int d = r * r + g * g + b * b;
      // The strict comparisons keep the first colour of a tie. Darkness is judged by the sum of
      // squares, brightness by the plain sum.
      if (d < dmin) dmin = d, darkest = i;
      if (r + g + b > bmax) bmax = r + g + b, brightest = i;
      pens[i] = static_cast<uint16_t>(i);
    }
    // Pen 0 is the border colour of VGA modes: give it the darkest colour.
    pens[darkest] = 0;
    // Completes an exchange: if colour 7 is darkest, it gets pen 0 and colour 0 gets pen 7. If
    // colour 0 is darkest, both lines store 0. The interface colours are looked up through pens
    // afterwards, so they follow the exchange.
    pens[0] = static_cast<uint16_t>(darkest);
    display.ui_colors[0] = pens[darkest], display.ui_colors[1] = pens[brightest];
    display.ui_colors[2] = pens[brightest], display.ui_colors[3] = pens[darkest];
  }
  // The user interface's font draws with these pens.
  std::copy(display.ui_colors, display.ui_colors + 4, ui_font_colortable);
  // An 8-bit display has 256 pens; colours on higher pens have no palette entry.
  for (int i = 0; i < count; ++i)
    if (pens[i] < 256) std::memcpy(display.shadow[pens[i]], rgb + 3 * i, 3);
  // Pen 1 belongs to no colour of the machine in this case, so the white for interface text
  // overwrites nothing.
  if (count <= 254) display.shadow[1][0] = display.shadow[1][1] = display.shadow[1][2] = 0xff;
  std::memset(display.pen_changed, 1, sizeof display.pen_changed);
  display.palette_changed = 1;
}

void osd_modify_pen(int pen, int red, int green, int blue) {
  if (display.depth != 8) {
    logerror("error: osd_modify_pen() doesn't work with %d bit video modes.\n", display.depth);
    return;
  }
  uint8_t* s = display.shadow[pen & 255];
  // An unchanged colour returns before any flag is set, so games that rewrite the same palette
  // cause no reload.
  if (s[0] == red && s[1] == green && s[2] == blue) return;
  s[0] = static_cast<uint8_t>(red);
  s[1] = static_cast<uint8_t>(green);
  s[2] = static_cast<uint8_t>(blue);
  display.pen_changed[pen & 255] = 1;
  display.palette_changed = 1;
}

void osd_read_pen_rgb(int pen, uint8_t* red, uint8_t* green, uint8_t* blue) {
  // The pens of the mode in use; before a display opens, of the machine's depth.
  const bool deep = display.display_open ? display.depth == 16 : Machine && Machine->color_depth == 16;
  // A 16-bit pen is decoded by the hardware model and so includes the gamma and brightness applied
  // when it was made. The 8-bit shadow returns the colour as it was set, without them.
  if (deep) {
    int r, g, b;
    display_hardware().getrgb(pen, &r, &g, &b);
    *red = static_cast<uint8_t>(r);
    *green = static_cast<uint8_t>(g);
    *blue = static_cast<uint8_t>(b);
    return;
  }
  *red = display.shadow[pen & 255][0];
  *green = display.shadow[pen & 255][1];
  *blue = display.shadow[pen & 255][2];
}

void osd_store_gamma(float gamma) {
  // The shadow colours stay as they are; just the pens are flagged, so repeated gamma changes do
  // not build up rounding errors.
  if (display.depth != 8) return;
  display.gamma = gamma;
  flag_pens_but_ui_text();
}
float osd_fetch_gamma() { return display.gamma; }

void osd_store_brightness(int percent) {
  if (display.depth != 8) return;
  display.brightness = percent;
  flag_pens_but_ui_text();
}
int osd_fetch_brightness() { return display.brightness; }

void osd_show_paused(int paused) {
  if (display.depth != 8) return;
  // Pausing dims through a factor of its own, so resuming restores the picture without touching
  // the user's brightness.
  display.dim_factor = paused ? 0.65f : 1.0f;
  flag_pens_but_ui_text();
}

void osd_take_snapshot() { snapshot_save(); }
