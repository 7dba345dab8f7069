// Artwork backdrops and overlays.
//
// A record keeps the picture twice: orig_artwork holds each pixel's colour
// index within the block (what the picture is), artwork the display pen of
// that colour (what is shown). Re-penning rebuilds the second from the first
// whenever the pens move. Overlays for vector displays add brightness-driven
// shades: each transparent colour is dimmed by its alpha (HSV value times
// alpha) and gets a ramp of brighter shades up to value 1, more of them for
// colours covering more of the screen; Talpha then maps a beam brightness to
// the shade that shows through that colour.
#include "video/artwork.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "core/host/pens.h"
#include "formats/pngio.h"
#include "video/bitmap_ops.h"
#include "video/orientation.h"
#include "video/palette.h"

// Loads or builds a picture, combines it with the screen image and keeps it in step with the
// palette. The openers fill orig_artwork and, on machines that modify their palette, also load the
// colours and draw artwork; otherwise the caller has to run a repen function before showing it.
// overlay_build prepares the palette and beam tables of an overlay, which overlay_repen then turns
// into display pens. The two backdrop routines read this shared array, so
// artwork_update_black_pens has to run after a palette change and before them; until its first run
// no pen counts as black.
uint8_t artwork_black_pens[256];

namespace {

constexpr int kMaxPieceColors = 256;  // colour and alpha tables of a piece list
constexpr int kDiscPen = 255;         // the pen around a disc, not copied

// Bitmaps made here must have the screen's depth, because the blitters return without drawing when
// two depths differ. Before a screen exists the machine's colour depth decides, and anything other
// than 16 becomes 8.
int screen_depth() {
  if (Machine->screen) return Machine->screen->depth;
  return Machine->color_depth == 16 ? 16 : 8;
}

bool machine_flag(int flag) { return Machine->setup && (Machine->setup->video_flags & flag); }

// Takes physical coordinates and checks no bounds, so callers cut their loops to the bitmap first.
int pixel(const PixelBitmap* b, int x, int y) {
  return b->depth == 16 ? b->row16(y)[x] : b->row8(y)[x];
}

void put_pixel(PixelBitmap* b, int x, int y, int pen) {
  if (b->depth == 16)
    b->row16(y)[x] = static_cast<uint16_t>(pen);
  else
    b->row8(y)[x] = static_cast<uint8_t>(pen);
}

// The record with its bitmaps at (physical) width x height.
ArtworkRecord* artwork_create(int width, int height) {
  // The bitmap allocator exchanges the sides again for a transposed screen.
  if (Machine->orientation & ORIENT_TRANSPOSE) std::swap(width, height);
  // The member initialisers leave the pointers null, so artwork_release can take a record that
  // failed half way through.
  auto* a = new (std::nothrow) ArtworkRecord{};
  const int depth = screen_depth();
  bool ok = a && (a->orig_artwork = osd_make_bitmap(width, height, depth)) != nullptr;
  if (ok) {
    // Pixels that no picture or piece covers later keep index 0, the first colour of the block.
    bitmap_fill(a->orig_artwork, 0, nullptr);
    ok = (a->artwork = osd_make_bitmap(width, height, depth)) != nullptr;
  }
  if (ok && machine_flag(VIDEO_IS_VECTOR)) {
    ok = (a->vector_bitmap = osd_make_bitmap(width, height, depth)) != nullptr;
    if (ok) bitmap_fill(a->vector_bitmap, 0, nullptr);
  }
  if (!ok) {
    logerror("Not enough memory for artwork!\n");
    artwork_release(a);
    return nullptr;
  }
  return a;
}

// Reads the PNG into a bitmap of raw colour indexes.
bool artwork_read_png(const char* file, PixelBitmap** out, PngPicture* picture) {
  const char* system = Machine->game ? Machine->game->name : nullptr;
  OsdFile* f = osd_fopen(system, file, FILEKIND_ARTWORK, 0);
  if (!f) {
    logerror("Unable to open PNG %s\n", file);
    return false;
  }
  const bool read = png_read_image(f, picture);
  // Closed before the result is looked at, so none of the rejections below has to close it.
  osd_frelease(f);
  if (!read) return false;
  if (picture->bit_depth > 8) {
    logerror("Unsupported bit depth %i (8 bit max.)\n", picture->bit_depth);
    return false;
  }
  // Type 3 is PNG's palette format. The bytes plotted below are palette indexes, which the other
  // types don't hold.
  if (picture->color_type != 3) {
    logerror("Unsupported color type %i (has to be 3)\n", picture->color_type);
    return false;
  }
  if (picture->interlace) {
    logerror("Interlace unsupported\n");
    return false;
  }
  // Depths of 1, 2 and 4 bits pass the check above. The plot loop reads row[x] as one byte per
  // pixel, so packed pixels have to be spread out first.
  png_unpack_pixels(picture);
  if (!png_drop_unused_pens(picture)) return false;
  PixelBitmap* b = osd_make_bitmap(int(picture->width), int(picture->height), screen_depth());
  if (!b) {
    logerror("Unable to allocate memory for artwork\n");
    return false;
  }
  // The plot function is a pointer that may not have been chosen yet when artwork is loaded early.
  if (!plot_pixel_fn) pixel_funcs_select();
  for (uint32_t y = 0; y < picture->height; ++y) {
    const uint8_t* row = picture->image.data() + y * picture->rowbytes;
    for (uint32_t x = 0; x < picture->width; ++x) plot_pixel_fn(b, int(x), int(y), row[x]);
  }
  // From here on the caller uses only the sizes, the palette and the alpha table.
  picture->image = {};
  *out = b;
  return true;
}

void too_many_colors(uint32_t found, unsigned max_pens) {
  logerror("Too many colors in overlay.\n");
  logerror("Colors found: %d  Max Allowed: %d\n", int(found), int(max_pens));
}

// A 2r x 2r bitmap of pen 255 holding a filled disc of `pen` centred on (r, r),
// drawn by the midpoint circle method as mirrored runs (cut to the bitmap).
PixelBitmap* artwork_make_disc(int radius, int pen) {
  // The radius limit keeps the side at 32766 or less. A larger radius ends in the same error path
  // as a failed allocation.
  PixelBitmap* b = radius <= 0x3fff ? osd_make_bitmap(2 * radius, 2 * radius, screen_depth()) : nullptr;
  if (!b) {
    logerror("Not enough memory for artwork!\n");
    return nullptr;
  }
  bitmap_fill(b, kDiscPen, nullptr);
  const int side = 2 * radius;
  // Cuts a run to the bitmap. The bottom run at y = 2r always falls outside, as does the last
  // column at x = 2r, because the bitmap is only 2r wide and high.
  auto run = [&](int x0, int x1, int y) {
    if (y < 0 || y >= side) return;
    for (int x = std::max(x0, 0); x <= std::min(x1, side - 1); ++x) put_pixel(b, x, y, pen);
  };
  // d tells whether the next point still lies inside the circle: negative keeps y, otherwise y
  // drops by one. For radius 2, d starts at -1, so x goes to 1 with y still 2; d is then 2, y
  // drops to 1 and the loop ends as x reaches 2.
  int x = 0, y = radius, d = 1 - radius;
  while (x <= y) {
    run(radius - x, radius + x, radius + y);
    run(radius - x, radius + x, radius - y);
    run(radius - y, radius + y, radius + x);
    run(radius - y, radius + y, radius - x);
    if (d < 0) {
      d += 2 * x + 3;
    } else {
      d += 2 * (x - y) + 5;
      --y;
    }
    ++x;
  }
  return b;
}

// HSV with every channel in 0..1 and the hue in degrees.
struct Hsv {
  float h, s, v;
};

Hsv rgb_to_hsv(const uint8_t* rgb) {
  const float r = rgb[0] / 255.0f, g = rgb[1] / 255.0f, b = rgb[2] / 255.0f;
  const float mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
  // A grey or black colour has no spread between its channels, so saturation and hue stay 0 and
  // the division by mx is never reached with mx at 0.
  Hsv c{0.0f, mx == mn ? 0.0f : d / mx, mx};
  if (d > 0) {
    if (r == mx)
      c.h = (g - b) / d;
    else if (g == mx)
      c.h = 2 + (b - r) / d;
    else
      c.h = 4 + (r - g) / d;
    c.h *= 60;
    // Reds leaning to blue come out negative: (255, 0, 128) gives about -30 degrees, which becomes
    // 330.
    if (c.h < 0) c.h += 360;
  }
  return c;
}

void hsv_to_rgb(Hsv c, uint8_t* rgb) {
  float r = c.v, g = c.v, b = c.v;
  if (c.s != 0) {
    const float h = c.h / 60;
    // The sector is the sixth of the colour circle the hue falls in, and f the position inside it.
    // Hue 90 gives sector 1 and f 0.5, so red is halfway down while green is at full value.
    const int sector = static_cast<int>(h);
    const float f = h - sector;
    const float p = c.v * (1 - c.s), q = c.v * (1 - c.s * f), t = c.v * (1 - c.s * (1 - f));
    switch (sector) {
      case 1: r = q, g = c.v, b = p; break;
      case 2: r = p, g = c.v, b = t; break;
      case 3: r = p, g = q, b = c.v; break;
      case 4: r = t, g = p, b = c.v; break;
      case 5: r = c.v, g = p, b = q; break;
      // Takes sector 0, and also sector 6 for a hue of exactly 360, which is the same red.
      default: r = c.v, g = t, b = p; break;
    }
  }
  // The cast cuts the fraction off, so 0.5 becomes 127. The clamp absorbs small rounding
  // overshoots that would not fit a byte.
  rgb[0] = static_cast<uint8_t>(std::clamp(r, 0.0f, 1.0f) * 255);
  rgb[1] = static_cast<uint8_t>(std::clamp(g, 0.0f, 1.0f) * 255);
  rgb[2] = static_cast<uint8_t>(std::clamp(b, 0.0f, 1.0f) * 255);
}

}  // namespace

ArtworkRecord* artwork_open_png(const char* file, unsigned start_pen, unsigned max_pens) {
  if (!run_options.use_artwork || !Machine->screen) return nullptr;
  return artwork_open_png_sized(file, start_pen, max_pens, Machine->screen->width,
                                Machine->screen->height);
}

ArtworkRecord* artwork_open_png_sized(const char* file, unsigned start_pen, unsigned max_pens,
                                      int width, int height) {
  if (!run_options.use_artwork) return nullptr;
  ArtworkRecord* a = artwork_create(width, height);
  if (!a) return nullptr;
  a->start_pen = start_pen;
  PixelBitmap* picture_bitmap = nullptr;
  PngPicture picture;
  if (!file || !artwork_read_png(file, &picture_bitmap, &picture)) {
    artwork_release(a);
    return nullptr;
  }
  // A PNG alpha table covers the first palette entries and may be shorter than the palette. That
  // is why a plain count is enough to tell the transparent colours from the rest.
  a->num_pens_used = uint32_t(picture.num_palette);
  a->num_pens_trans = uint32_t(picture.num_trans);
  // malloc(0) may return null, which the test below would take for lack of memory; hence at least
  // one byte.
  a->orig_palette = static_cast<uint8_t*>(std::malloc(std::max<size_t>(picture.palette.size(), 1)));
  a->transparency = static_cast<uint8_t*>(std::malloc(std::max<size_t>(picture.trans.size(), 1)));
  if (!a->orig_palette || !a->transparency) {
    logerror("Not enough memory for artwork!\n");
    osd_discard_bitmap(picture_bitmap);
    artwork_release(a);
    return nullptr;
  }
  std::copy(picture.palette.begin(), picture.palette.end(), a->orig_palette);
  std::copy(picture.trans.begin(), picture.trans.end(), a->transparency);
  if (a->num_pens_used > max_pens) {
    too_many_colors(a->num_pens_used, max_pens);
    osd_discard_bitmap(picture_bitmap);
    artwork_release(a);
    return nullptr;
  }
  // The picture fills the artwork in both directions. The zoom takes logical
  // factors, so the target sides are the logical ones.
  int target_w = width, target_h = height;
  if (Machine->orientation & ORIENT_TRANSPOSE) std::swap(target_w, target_h);
  // Scale factors are 16.16 fixed point: a 320 pixel picture on a 640 pixel target gives (640 <<
  // 16) / 320 = 131072, or 2.0. The shift is done in 64 bits because a side of 32768 would already
  // overflow an int.
  const int scale_x = int((int64_t(target_w) << 16) / picture.width);
  const int scale_y = int((int64_t(target_h) << 16) / picture.height);
  copybitmapzoom(a->orig_artwork, picture_bitmap, 0, 0, 0, 0, nullptr, TRANSPARENCY_OPAQUE, 0,
                 scale_x, scale_y);
  // Draws artwork as well, through artwork_repen. On other machines only orig_artwork is filled at
  // this point.
  if (machine_flag(VIDEO_MODIFIES_PALETTE)) artwork_set_palette(a, a->orig_palette);
  osd_discard_bitmap(picture_bitmap);
  return a;
}

ArtworkRecord* overlay_create_from_pieces(const OverlayPiece* pieces, unsigned start_pen,
                                          unsigned max_pens) {
  if (!Machine->screen || !pieces) return nullptr;
  ArtworkRecord* a = artwork_create(Machine->screen->width, Machine->screen->height);
  if (!a) return nullptr;
  a->start_pen = start_pen;
  a->orig_palette = static_cast<uint8_t*>(std::malloc(kMaxPieceColors * 3));
  a->transparency = static_cast<uint8_t*>(std::malloc(kMaxPieceColors));
  if (!a->orig_palette || !a->transparency) {
    logerror("Not enough memory for overlay!\n");
    artwork_release(a);
    return nullptr;
  }
  // Opaque colours read as alpha 255, so a translucent piece never matches them.
  std::memset(a->transparency, 255, kMaxPieceColors);
  // Pieces are painted in list order, so a later one covers an earlier one where they overlap.
  for (const OverlayPiece* p = pieces; p->x0 >= 0; ++p) {
    // Looks for an existing colour; k ends at the match or at the next free index. An opaque piece
    // accepts an entry of the same colour whatever its alpha: after red with alpha 128 at index 0,
    // an opaque red also gets index 0 and the count stays 1.
    uint32_t k = 0;
    for (; k < a->num_pens_used; ++k) {
      const uint8_t* c = a->orig_palette + 3 * k;
      if (c[0] == p->red && c[1] == p->green && c[2] == p->blue &&
          (p->alpha == 255 || a->transparency[k] == p->alpha))
        break;
    }
    if (k == a->num_pens_used) {
      // The tables hold 256 colours, so this stops before the write below would run past them. The
      // caller's own limit is checked after the loop, where the full count is known for the log.
      if (k == kMaxPieceColors) {
        too_many_colors(k + 1, std::min<unsigned>(max_pens, kMaxPieceColors));
        artwork_release(a);
        return nullptr;
      }
      uint8_t* c = a->orig_palette + 3 * k;
      c[0] = p->red;
      c[1] = p->green;
      c[2] = p->blue;
      ++a->num_pens_used;
      if (p->alpha != 255) {
        a->transparency[k] = p->alpha;
        ++a->num_pens_trans;
      }
    }
    if (p->y1 == -1) {
      const int radius = p->x1;
      // Nothing to draw, though the colour has already been given an index and counts towards the
      // limit.
      if (radius <= 0) continue;
      PixelBitmap* disc = artwork_make_disc(radius, int(k));
      if (!disc) {
        artwork_release(a);
        return nullptr;
      }
      // The disc's centre is at (radius, radius) in its bitmap, so its corner goes radius pixels
      // up and left of the centre. Skipping kDiscPen leaves the pixels around the disc as they
      // were.
      bitmap_blit(a->orig_artwork, disc, 0, 0, p->x0 - radius, p->y0 - radius, nullptr,
                  TRANSPARENCY_ONE_PEN, kDiscPen);
      osd_discard_bitmap(disc);
    } else {
      // PixelRect lists both x limits before the y limits, unlike the usual corner pairs.
      const PixelRect r{p->x0, p->x1, p->y0, p->y1};
      bitmap_fill(a->orig_artwork, int(k), &r);
    }
  }
  if (a->num_pens_used > max_pens) {
    too_many_colors(a->num_pens_used, max_pens);
    artwork_release(a);
    return nullptr;
  }
  if (machine_flag(VIDEO_MODIFIES_PALETTE)) artwork_set_palette(a, a->orig_palette);
  return a;
}

void overlay_scale_pieces(OverlayPiece* pieces, int width, int height) {
  if (!pieces || pieces->x0 < 0) return;
  if (Machine->orientation & ORIENT_TRANSPOSE) std::swap(width, height);
  // Read before the loop, which overwrites the first piece along with the others. A first piece of
  // 0..255 stands for a width of 256, so on a 512 wide screen sx is 2.0 and a column of 100 moves
  // to 200. A disc in first place has y1 at -1, giving a height of 0, and the list is left alone.
  const int64_t ref_w = int64_t(pieces->x1) + 1, ref_h = int64_t(pieces->y1) + 1;
  if (ref_w <= 0 || ref_h <= 0) return;  // no reference size to scale from
  const int64_t sx = (int64_t(width) << 16) / ref_w, sy = (int64_t(height) << 16) / ref_h;
  auto scale = [](int32_t v, int64_t s) { return int32_t((v * s) >> 16); };
  for (OverlayPiece* p = pieces; p->x0 >= 0; ++p) {
    p->x0 = scale(p->x0, sx);
    p->x1 = scale(p->x1, sx);
    p->y0 = scale(p->y0, sy);
    // A y1 of -1 marks a disc and must survive the scaling. The radius in x1 follows the
    // horizontal factor.
    if (p->y1 >= 0) p->y1 = scale(p->y1, sy);
  }
}

int overlay_build(ArtworkRecord* a, uint8_t* palette, unsigned max_pens) {
  if (!a || !palette || !a->orig_palette || !a->transparency) return 0;
  // The transparent colours are among the colours (Talpha has a row for each).
  a->num_pens_trans = std::min(a->num_pens_trans, a->num_pens_used);
  const uint32_t used = a->num_pens_used, trans = a->num_pens_trans;
  // Clears the pointers too, so that neither a second build nor artwork_release frees the same
  // block twice.
  auto free_tables = [a] {
    std::free(a->Talpha);
    std::free(a->talpha_entries);
    std::free(a->brightness);
    a->Talpha = a->brightness = nullptr;
    a->talpha_entries = nullptr;
  };
  free_tables();  // built again
  a->Talpha = static_cast<uint8_t*>(std::malloc(std::max<size_t>(size_t(trans) * 256, 1)));
  a->talpha_entries = static_cast<uint16_t*>(std::malloc(std::max<size_t>(size_t(trans) * 256 * 2, 1)));
  if (!a->Talpha || !a->talpha_entries) {
    logerror("Not enough memory for Talpha.\n");
    free_tables();
    return 0;
  }
  a->brightness = static_cast<uint8_t*>(std::malloc(256));
  if (!a->brightness) {
    logerror("Not enough memory.\n");
    free_tables();
    return 0;
  }
  // Only a neutral start: overlay_repen computes the real luminances from the display pens.
  std::memset(a->brightness, 0, 256);

  // Shades are shared out by how many pixels each transparent colour covers.
  auto* counts = static_cast<uint32_t*>(std::calloc(std::max<uint32_t>(trans, 1), sizeof(uint32_t)));
  if (!counts) {
    logerror("Not enough memory!\n");
    return 0;
  }
  int64_t total = 0;
  const PixelBitmap* o = a->orig_artwork;
  for (int y = 0; o && y < o->height; ++y)
    for (int x = 0; x < o->width; ++x) {
      const uint32_t index = uint32_t(pixel(o, x, y));
      if (index < trans) {
        ++counts[index];
        ++total;
      }
    }
  // Signed 64-bit copies, because the differences below can go negative and would wrap round in
  // unsigned arithmetic.
  const int64_t pens = max_pens, nused = used, ntrans = trans;
  // The base is three shades per transparent colour, the colour's own entry included. If the block
  // can't hold that, the base drops to 0 and the shades depend on coverage alone.
  int64_t base = 3;
  if (pens - nused - 3 * ntrans < 0) {
    base = 0;
    logerror("Too many colors in overlay. Vector colors may be wrong.\n");
  }
  // At least one free pen and one pixel per shade, so that nothing divides by zero.
  const int64_t free_pens = std::max<int64_t>(pens + ntrans - nused - base * ntrans, 1);
  const int64_t per_shade = std::max<int64_t>(total / free_pens, 1);

  // The shares may ask for more shades than there are free pens (P is rounded
  // down): each colour's ramp is cut to what is left, so that nothing is
  // written at or beyond entry start_pen + max_pens.
  const uint32_t s = a->start_pen;
  std::memcpy(palette + 3 * size_t(s), a->orig_palette, 3 * size_t(std::min<uint32_t>(used, max_pens)));
  // Counts the extra shades handed out so far. They lie behind the block's own colours, from entry
  // start_pen + used on.
  int64_t offset = 0;
  for (uint32_t i = 0; i < trans; ++i) {
    // Shade entries still free, less the base shades of the colours still to come.
    const int64_t room = pens - nused - offset - std::max<int64_t>(base - 1, 0) * (ntrans - i - 1);
    // One more than room, since the first shade needs no free entry. The lower bound of 1 keeps
    // the colour itself when nothing is left.
    const int64_t shades = std::clamp<int64_t>(base + counts[i] / per_shade, 1, std::max<int64_t>(room + 1, 1));
    Hsv c = rgb_to_hsv(a->orig_palette + 3 * i);
    const float v0 = c.v * a->transparency[i] / 255.0f;
    c.v = v0;
    // Replaces the full colour copied above with its dimmed form. orig_palette is not touched, so
    // another build starts from the undimmed colour again.
    if (i < max_pens) hsv_to_rgb(c, palette + 3 * (size_t(s) + i));
    for (int64_t j = 1; j < shades; ++j) {
      // Only the value rises; hue and saturation stay. With v0 at 0.25 and 4 shades the ramp is
      // 0.5, 0.75 and 1. A single shade never enters the loop, so the divisor is at least 1.
      c.v = v0 + j * (1 - v0) / float(shades - 1);
      hsv_to_rgb(c, palette + 3 * (size_t(s) + used + size_t(offset + j - 1)));
    }
    for (int m = 0; m < 256; ++m) {
      // Splits the 256 beam levels evenly over the shades. With 4 shades, levels 0-63 give e = 0,
      // the dimmed colour itself, and 192-255 give e = 3, the brightest.
      const int64_t e = m * shades / 256;
      const int64_t entry = e > 0 ? s + used + offset + e - 1 : s + i;
      a->talpha_entries[size_t(i) * 256 + size_t(m)] = uint16_t(entry);
      // Holds palette entries for now, cut to a byte. overlay_repen has to run before the values
      // can be drawn as display pens.
      a->Talpha[size_t(i) * 256 + size_t(m)] = uint8_t(entry);
    }
    // Moves past the extra shades only, as the first one sits among the block's own colours.
    offset += shades - 1;
  }
  std::free(counts);
  return 1;
}

void artwork_repen(ArtworkRecord* a) {
  if (!a || !a->artwork || !a->orig_artwork) return;
  const bool wide = a->artwork->depth == 16;
  const int w = std::min(a->artwork->width, a->orig_artwork->width);
  const int h = std::min(a->artwork->height, a->orig_artwork->height);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Starts from the stored index, not from the pen now in artwork, so repeated calls don't map
      // a pen twice.
      const int pen = artwork_display_pen(int(a->start_pen) + pixel(a->orig_artwork, x, y));
      put_pixel(a->artwork, x, y, wide ? pen : pen & 0xff);
    }
}

// Refreshes everything that depends on pen numbers. An overlay needs this rather than
// artwork_repen alone, which leaves Talpha and brightness at the old pens.
void overlay_repen(ArtworkRecord* a) {
  if (!a) return;
  artwork_repen(a);
  if (a->Talpha && a->talpha_entries)
    for (size_t k = 0; k < size_t(a->num_pens_trans) * 256; ++k)
      a->Talpha[k] = uint8_t(artwork_display_pen(a->talpha_entries[k]));
  if (a->brightness)
    for (int pen = 0; pen < 256; ++pen) {
      uint8_t r, g, b;
      osd_read_pen_rgb(pen, &r, &g, &b);
      // The weights add up to 1000, so white stays 255 and pure green gives 707 * 255 / 1000 =
      // 180. The sum is formed in int and can't overflow a byte before the division.
      a->brightness[pen] = uint8_t((222 * r + 707 * g + 71 * b) / 1000);
    }
  // The pen of entry 0 may have changed, so the beam bitmap is cleared to the new one; what was
  // drawn in it is lost.
  if (a->vector_bitmap) bitmap_fill(a->vector_bitmap, artwork_display_pen(0), nullptr);
}

void artwork_set_palette(ArtworkRecord* a, const uint8_t* colours) {
  if (!a || !colours || !machine_flag(VIDEO_MODIFIES_PALETTE)) return;
  for (uint32_t k = 0; k < a->num_pens_used; ++k)
    palette_change_color(int(a->start_pen + k), colours[3 * k], colours[3 * k + 1], colours[3 * k + 2]);
  // The pens have to be settled before artwork_repen looks them up, or the picture would be drawn
  // with the previous ones.
  palette_update_pens();
  artwork_repen(a);
}

int artwork_update_black_pens() {
  int changed = 0;
  for (int pen = 0; pen < 256; ++pen) {
    uint8_t r, g, b;
    osd_read_pen_rgb(pen, &r, &g, &b);
    // Only exact zeros count; a colour of (1, 0, 0) is not black and hides the backdrop.
    const uint8_t black = r == 0 && g == 0 && b == 0;
    if (artwork_black_pens[pen] != black) changed = 1;
    artwork_black_pens[pen] = black;
  }
  return changed;
}

namespace {

// Pens from 256 up, possible on 16-bit bitmaps, have no flag and never count as black.
bool is_black(int pen) { return pen >= 0 && pen < 256 && artwork_black_pens[pen]; }

}  // namespace

void artwork_blit_behind(PixelBitmap* dest, const PixelBitmap* src, int x, int y,
                         const PixelRect* clip) {
  if (!dest || !src || dest->depth != src->depth) return;
  const Placement p = orient_place(dest, Machine->orientation, x, y, src->width, src->height, 0, 0,
                                   clip, false);
  PixelRect r;
  // r is the part of the placed picture that can be drawn, in dest's coordinates. Subtracting p.sx
  // and p.sy below turns a dest pixel back into a src pixel.
  if (!placed_area(p, src->width, src->height, r)) return;
  osd_flag_dirty_area(r.min_x, r.min_y, r.max_x, r.max_y);
  for (int dy = r.min_y; dy <= r.max_y; ++dy)
    for (int dx = r.min_x; dx <= r.max_x; ++dx)
      if (is_black(pixel(dest, dx, dy))) put_pixel(dest, dx, dy, pixel(src, dx - p.sx, dy - p.sy));
}

void drawgfx_over_backdrop(PixelBitmap* dest, const TileSet* gfx, unsigned code, unsigned color,
                           int flipx, int flipy, int sx, int sy, const PixelRect* clip,
                           const PixelBitmap* backdrop) {
  if (!dest || !gfx || gfx->total_elements == 0 || gfx->total_colors == 0) return;
  // Codes and colours wrap round: code 260 in a set of 256 draws tile 4. The zero counts were
  // turned away above, as the remainder would divide by them.
  code %= gfx->total_elements;
  color %= gfx->total_colors;
  const Placement p = orient_place(dest, Machine->orientation, sx, sy, gfx->width, gfx->height,
                                   flipx, flipy, clip, true);
  PixelRect r;
  if (!placed_area(p, gfx->width, gfx->height, r)) return;
  osd_flag_dirty_area(r.min_x, r.min_y, r.max_x, r.max_y);
  // Without a colour table the tile's raw values serve directly as pens.
  const uint16_t* pal =
      gfx->colortable ? gfx->colortable + size_t(color) * gfx->color_granularity : nullptr;
  const uint8_t* tile = gfx->gfxdata + size_t(code) * gfx->char_modulo;
  const bool same_depth = backdrop && backdrop->depth == dest->depth;
  for (int y = r.min_y; y <= r.max_y; ++y) {
    // Mirrored drawing reads from the far edge: in a tile 8 high the first row drawn is row 7.
    const int row = p.flipy ? gfx->height - 1 - (y - p.sy) : y - p.sy;
    for (int x = r.min_x; x <= r.max_x; ++x) {
      const int col = p.flipx ? gfx->width - 1 - (x - p.sx) : x - p.sx;
      const uint8_t raw = tile[size_t(row) * gfx->line_modulo + size_t(col)];
      const int pen = pal ? pal[raw] : raw;
      // The backdrop is read at the screen position, so it stays still while tiles move over it.
      // Where it is missing, too small or of another depth, the black pen itself is drawn.
      if (is_black(pen) && same_depth && x < backdrop->width && y < backdrop->height)
        put_pixel(dest, x, y, pixel(backdrop, x, y));
      else
        put_pixel(dest, x, y, pen);
    }
  }
}

void overlay_draw_over(PixelBitmap* dest, const ArtworkRecord* a) {
  if (!dest || !a || !a->artwork || dest->depth != a->artwork->depth) return;
  // The test compares pens, not entries, so a pixel of another entry that shares this pen also
  // counts as background.
  const int background = artwork_display_pen(0);
  const int w = std::min(dest->width, a->artwork->width), h = std::min(dest->height, a->artwork->height);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (pixel(dest, x, y) != background) put_pixel(dest, x, y, pixel(a->artwork, x, y));
}

// Takes over the record and all it points to, including one only partly filled. The tables come
// from malloc and the record from new, so they must be given back by different calls.
void artwork_release(ArtworkRecord* a) {
  if (!a) return;
  osd_discard_bitmap(a->artwork);
  osd_discard_bitmap(a->orig_artwork);
  osd_discard_bitmap(a->vector_bitmap);
  std::free(a->orig_palette);
  std::free(a->transparency);
  std::free(a->brightness);
  std::free(a->Talpha);
  std::free(a->talpha_entries);
  delete a;
}
