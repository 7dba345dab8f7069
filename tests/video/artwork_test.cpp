// Artwork: PNG pictures (accepted and refused, truncated and corrupted files),
// overlays from rectangles and discs, shade ramps, re-penning and the blits.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/host/files.h"
#include "core/host/options.h"
#include "core/host/pens.h"
#include "formats/pngio.h"
#include "temp_dir.h"
#include "video/artwork.h"
#include "video/palette.h"
#include "video/png_maker.h"
#include "video/tiles.h"
#include "video/video_fixture.h"

namespace {

// Four colours in a 4x2 picture.
PngMaker four_colours() {
  // The second row runs backwards, so a mirror in either single direction changes the picture and
  // cannot pass unnoticed.
  PngMaker m;
  m.palette = {10, 0, 0, 0, 20, 0, 0, 0, 30, 40, 40, 40};
  m.pixels = {0, 1, 2, 3, 3, 2, 1, 0};
  return m;
}

// Inserts a chunk before the first chunk of type `before`.
void insert_chunk(std::string& png, const char* before, const char* type, const std::string& data) {
  // A chunk starts with its four length bytes and its type follows them, so the insertion point
  // lies 4 bytes before the type. The picture has to contain `before`, because the search result
  // is used without a test.
  const size_t at = png.find(before) - 4;
  // 12 bytes go around the data: length, type and CRC, 4 bytes apiece. The length field counts the
  // data alone, so 4 data bytes give a chunk of 16 bytes that says 4.
  std::string chunk(12 + data.size(), '\0');
  put_be32(chunk, 0, uint32_t(data.size()));
  std::memcpy(&chunk[4], type, 4);
  std::memcpy(&chunk[8], data.data(), data.size());
  // The CRC covers type and data, so it is computed after both have been copied in.
  fix_crc(chunk, 0);
  png.insert(at, chunk);
}

// Fixture with the artwork option on, an artwork directory inside a temporary one, an identity pen
// table and an 8x4 screen. Helpers that open or build an artwork pass it through keep(), so tests
// need not release anything, even when an assertion ends them early.
class ArtworkTest : public VideoTest {
 protected:
  void SetUp() override {
    VideoTest::SetUp();
    // Both are globals that the tests write to; TearDown puts them back so that no setting leaks
    // into the next test.
    saved_dirs = file_dirs;
    saved_options = run_options;
    file_dirs.artwork = dir / "ARTWORK";
    dir.mkdir("ARTWORK");
    run_options.use_artwork = 1;
    game.name = "tst";
    setup.color_count = 256;
    // With identity pens, palette entry e is pen e, so a re-penned pixel can be expected as
    // start_pen plus its colour number.
    Machine->pens = identity.data();
    use_screen(8, 4);
  }
  void TearDown() override {
    // The artworks go before the base fixture is torn down, while the machine state they were made
    // under still stands.
    for (auto* a : records) artwork_release(a);
    file_dirs = saved_dirs;
    run_options = saved_options;
    if (!palette_owns_pens) Machine->pens = nullptr;  // not the palette's to free
    VideoTest::TearDown();
  }
  // A screen of w x h logical pixels, stored turned when transposed (as the
  // bitmap allocator stores the machine's screen).
  void use_screen(int w, int h) {
    // A logical 8x4 screen becomes a bitmap of 4x8 when transposed. Machine->orientation therefore
    // has to be set before this is called.
    const bool turned = Machine->orientation & ORIENT_TRANSPOSE;
    Machine->screen = turned ? bitmap(h, w) : bitmap(w, h);
    pixel_funcs_select();
  }
  // Passes null through, so a refused picture can be checked in the same expression; only real
  // records are queued for release.
  ArtworkRecord* keep(ArtworkRecord* a) {
    if (a) records.push_back(a);
    return a;
  }
  // The file name is the same on every call, so a later call in a test overwrites the picture of
  // the earlier one.
  ArtworkRecord* open(const std::string& bytes, unsigned start_pen = 0, unsigned max_pens = 256) {
    dir.write("ARTWORK/pic.png", bytes);
    return keep(artwork_open_png("pic.png", start_pen, max_pens));
  }
  ArtworkRecord* pieces(std::vector<OverlayPiece> list, unsigned start_pen = 0, unsigned max_pens = 256) {
    // An x0 of -1 ends the list. The list is taken by value, so the end mark does not get into the
    // caller's copy, which PieceColourLimits goes on using.
    list.push_back({-1, 0, 0, 0, 0, 0, 0, 0});
    return keep(overlay_create_from_pieces(list.data(), start_pen, max_pens));
  }
  // Takes physical bitmap coordinates and reads bytes, so it suits 8-bit bitmaps only.
  static int at(const PixelBitmap* b, int x, int y) { return b->row8(y)[x]; }
  void expect_fills(std::initializer_list<int> orientations);

  TempDir dir;
  FileDirectories saved_dirs;
  RunOptions saved_options;
  std::vector<ArtworkRecord*> records;
  // Set by a test that lets palette_setup() provide Machine->pens; TearDown must then leave the
  // pointer for the palette to deal with.
  bool palette_owns_pens = false;
};

// The first picture exists and is valid, so the option alone explains the null. The second does
// not exist, yet the log has to stay empty: the option is tested before any file is looked for.
TEST_F(ArtworkTest, OptionOffOpensNothingSilently) {
  run_options.use_artwork = 0;
  EXPECT_EQ(open(four_colours().bytes()), nullptr);
  EXPECT_EQ(artwork_open_png_sized("none.png", 0, 256, 8, 4), nullptr);
  EXPECT_EQ(log_text(), "");
}

// Four colours need at least 2 bits, so the depths start there. orig_artwork holds colour numbers
// from 0 whatever the start pen is, while artwork holds pens.
TEST_F(ArtworkTest, PalettisedPicturesOfEveryDepthFillTheArtwork) {
  for (int depth : {2, 4, 8}) {
    PngMaker m = four_colours();
    m.depth = depth;
    ArtworkRecord* a = open(m.bytes(), 5);
    ASSERT_NE(a, nullptr) << depth << log_text();
    EXPECT_EQ(a->num_pens_used, 4u);
    EXPECT_EQ(a->num_pens_trans, 0u);
    EXPECT_EQ(a->start_pen, 5u);
    EXPECT_EQ(std::vector<uint8_t>(a->orig_palette, a->orig_palette + 12), m.palette);
    // Scaled 2x in both directions onto the 8x4 screen.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x) EXPECT_EQ(at(a->orig_artwork, x, y), m.pixels[size_t(y / 2 * 4 + x / 2)]) << depth;
    // Screen x = 2 shows picture x = 1, which is colour 1; with start pen 5 and identity pens that
    // is pen 6.
    artwork_repen(a);
    EXPECT_EQ(at(a->artwork, 2, 0), 5 + 1);
  }
  EXPECT_EQ(log_text(), "");
}

// The 4x2 picture scaled onto a logical 8x4 screen (physically 4x8 when
// transposed) in each of `orientations`.
void ArtworkTest::expect_fills(std::initializer_list<int> orientations) {
  const PngMaker m = four_colours();
  for (int orientation : orientations) {
    // The orientation comes first because use_screen() reads it to choose the bitmap's shape.
    Machine->orientation = orientation;
    const bool swap = orientation & ORIENT_TRANSPOSE;
    use_screen(8, 4);
    ArtworkRecord* a = open(m.bytes());
    ASSERT_NE(a, nullptr) << log_text();
    const PixelBitmap* o = a->orig_artwork;
    ASSERT_EQ(o->width, swap ? 4 : 8);
    for (int ly = 0; ly < 4; ++ly)
      for (int lx = 0; lx < 8; ++lx) {
        // Logical to physical: swap the axes first, then mirror within the physical size. Under
        // transpose with mirror X, logical (2,0) becomes (0,2) and then (3,2), where picture pixel
        // (1,0), colour 1, is expected.
        int px = swap ? ly : lx, py = swap ? lx : ly;
        if (orientation & ORIENT_MIRROR_X) px = o->width - 1 - px;
        if (orientation & ORIENT_MIRROR_Y) py = o->height - 1 - py;
        EXPECT_EQ(at(o, px, py), m.pixels[size_t(ly / 2 * 4 + lx / 2)]) << orientation << " " << lx << "," << ly;
      }
  }
}

TEST_F(ArtworkTest, PictureFillsAMirroredScreen) {
  expect_fills({ORIENT_MIRROR_X, ORIENT_MIRROR_Y, ORIENT_MIRROR_X | ORIENT_MIRROR_Y});
}

TEST_F(ArtworkTest, PictureFillsATransposedScreen) {
  expect_fills({ORIENT_TRANSPOSE, ORIENT_TRANSPOSE | ORIENT_MIRROR_Y, ORIENT_TRANSPOSE | ORIENT_MIRROR_X});
}

TEST_F(ArtworkTest, UnsupportedPicturesAreRefusedWithTheirTexts) {
  // The expected text shows which check comes first: the 16-bit case is also RGB, yet it has to be
  // refused for its depth.
  struct Case {
    int depth, type;
    bool interlace;
    const char* text;
  };
  const Case cases[] = {
      {16, PNG_COLOR_TYPE_RGB, false, "Unsupported bit depth 16 (8 bit max.)\n"},
      {8, PNG_COLOR_TYPE_RGB, false, "Unsupported color type 2 (has to be 3)\n"},
      {8, PNG_COLOR_TYPE_GRAY, false, "Unsupported color type 0 (has to be 3)\n"},
      {8, PNG_COLOR_TYPE_PALETTE, true, "Interlace unsupported\n"},
  };
  for (const Case& c : cases) {
    PngMaker m = four_colours();
    m.depth = c.depth;
    m.type = c.type;
    m.interlace = c.interlace;
    // Without a palette the pixel bytes must match the format, or the file would be broken in a
    // second way. For 4x2 that is 48 bytes for 16-bit RGB, 24 for 8-bit RGB and 8 for grey.
    if (c.type != PNG_COLOR_TYPE_PALETTE) {
      m.palette.clear();
      const int channels = c.type == PNG_COLOR_TYPE_RGB ? 3 : 1;
      m.pixels.assign(size_t(m.width * m.height * channels * c.depth / 8), 7);
    }
    // The log grows over the whole loop, so only the part added by this case is compared.
    const std::string before = log_text();
    EXPECT_EQ(open(m.bytes()), nullptr) << c.text;
    EXPECT_EQ(log_text().substr(before.size()), c.text);
  }
}

TEST_F(ArtworkTest, UnusedColoursAreDroppedAndTransparentOnesStayFirst) {
  PngMaker m;
  m.palette = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5};
  m.trans = {10, 20, 30};
  // Colours 0 and 3 do not occur, so 1, 2 and 4 are renumbered 0, 1 and 2. The alphas move along
  // with them: colour 1 had 20 and colour 2 had 30, while colour 4 has no tRNS entry and counts as
  // opaque.
  m.pixels = {1, 2, 4, 4, 1, 1, 2, 4};
  ArtworkRecord* a = open(m.bytes());
  ASSERT_NE(a, nullptr) << log_text();
  EXPECT_EQ(a->num_pens_used, 3u);
  EXPECT_EQ(a->num_pens_trans, 2u);
  EXPECT_EQ(std::vector<uint8_t>(a->orig_palette, a->orig_palette + 9),
            (std::vector<uint8_t>{2, 2, 2, 3, 3, 3, 5, 5, 5}));
  EXPECT_EQ(a->transparency[0], 20);
  EXPECT_EQ(a->transparency[1], 30);
  EXPECT_EQ(at(a->orig_artwork, 0, 0), 0);
  EXPECT_EQ(at(a->orig_artwork, 2, 0), 1);
  EXPECT_EQ(at(a->orig_artwork, 4, 0), 2);
}

// The limit is inclusive: four colours fit into four pens and fail with three.
TEST_F(ArtworkTest, MaxPensBoundary) {
  EXPECT_NE(open(four_colours().bytes(), 0, 4), nullptr);
  EXPECT_EQ(open(four_colours().bytes(), 0, 3), nullptr);
  EXPECT_EQ(log_text(), "Too many colors in overlay.\nColors found: 4  Max Allowed: 3\n");
}

TEST_F(ArtworkTest, MissingFile) {
  // The option is on here, so a missing file does leave a message, unlike in the test with the
  // option off.
  EXPECT_EQ(keep(artwork_open_png("none.png", 0, 256)), nullptr);
  EXPECT_EQ(log_text(), "Unable to open PNG none.png\n");
}

TEST_F(ArtworkTest, TransparencyCountBoundedByThePalette) {
  PngMaker m = four_colours();
  m.palette.resize(6);  // two colours
  m.pixels = {0, 1, 0, 1, 1, 0, 1, 0};
  std::string png = m.bytes();
  // tRNS has to stand between PLTE and IDAT. This one lists four alphas for a palette of two, and
  // the surplus must not be counted as transparent pens.
  insert_chunk(png, "IDAT", "tRNS", std::string("\x10\x20\x30\x40", 4));
  ArtworkRecord* a = open(png);
  ASSERT_NE(a, nullptr) << log_text();
  EXPECT_LE(a->num_pens_trans, a->num_pens_used);
  // Direct read of a well-formed tRNS.
  m.trans = {9};
  dir.write("ARTWORK/t.png", m.bytes());
  // Reads the file past the artwork code, to see the counts as the PNG reader itself reports them:
  // one alpha for two colours.
  OsdFile* f = osd_fopen("tst", "t.png", FILEKIND_ARTWORK, 0);
  ASSERT_NE(f, nullptr);
  PngPicture p;
  EXPECT_TRUE(png_read_image(f, &p));
  osd_frelease(f);
  EXPECT_EQ(p.num_palette, 2);
  EXPECT_EQ(p.num_trans, 1);
  EXPECT_EQ(p.trans[0], 9);
}

TEST_F(ArtworkTest, BrokenFilesAreRefusedWithAMessage) {
  const std::string good = four_colours().bytes();
  // Start of the IDAT chunk, at its length field; the offsets below count from here.
  const size_t idat = good.find("IDAT") - 4;
  // Changes one header word, and the colour type if one is given, then renews the CRC, so that the
  // value itself is what gets refused and not a bad checksum. The colour type is byte 9 of the
  // IHDR data, after 8 bytes of length and type.
  auto edit_ihdr = [&](size_t word, uint32_t value, int type = -1) {
    std::string s = good;
    put_be32(s, word, value);
    if (type >= 0) s[kIhdr + 8 + 9] = char(type);
    fix_crc(s, kIhdr);
    return s;
  };
  PngMaker beyond = four_colours();
  beyond.palette.resize(6);  // pixels 2 and 3 lie beyond the palette
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string flipped = good;
  // Offset 9 is the second data byte of IDAT, past its length and type. The CRC is left as it was,
  // so it no longer matches.
  flipped[idat + 9] ^= 0x55;
  std::string huge_chunk = good;
  // This length does not fit into a signed 32-bit integer. The next one does, but reaches far past
  // the end of the file, so the two need separate checks.
  put_be32(huge_chunk, idat, 0xfffffff0u);
  std::string long_chunk = good;
  put_be32(long_chunk, idat, 0x7ffffff0u);
  // The cuts fall on different boundaries: idat + 12 keeps four data bytes of IDAT, and the last
  // 12 bytes of a PNG are the IEND chunk, which has no data. The 8192 x 8192 truecolour case would
  // inflate to 192 MiB.
  const Case cases[] = {
      {"empty", ""},
      {"not a PNG", "GIF89a this is not a PNG file at all"},
      {"only the signature", good.substr(0, 8)},
      {"cut inside IHDR", good.substr(0, 20)},
      {"cut after IHDR", good.substr(0, idat)},
      {"cut inside IDAT", good.substr(0, idat + 12)},
      {"no IEND", good.substr(0, good.size() - 12)},
      {"IDAT byte flipped", flipped},
      {"width 0", edit_ihdr(kIhdrWidth, 0)},
      {"width 100000", edit_ihdr(kIhdrWidth, 100000)},
      {"height 2^31", edit_ihdr(kIhdrHeight, 0x80000000u)},
      {"8192 x 8192 truecolour inflates past the limit",
       edit_ihdr(kIhdrHeight, 8192, PNG_COLOR_TYPE_RGB).replace(kIhdrWidth, 4, std::string("\0\0\x20\0", 4))},
      {"chunk length beyond 2^31", huge_chunk},
      {"chunk length past the end", long_chunk},
      {"pixels beyond the palette", beyond.bytes()},
  };
  for (const Case& c : cases) {
    std::string bytes = c.bytes;
    // The width was replaced after edit_ihdr() had computed the CRC, so it is renewed here to let
    // the size be judged.
    if (std::string(c.what).starts_with("8192")) fix_crc(bytes, kIhdr);
    const std::string before = log_text();
    EXPECT_EQ(open(bytes), nullptr) << c.what;
    EXPECT_NE(log_text(), before) << c.what;  // a reason was given
  }
  // For these two cases the reason matters too, so their texts are looked up in the collected log.
  EXPECT_NE(log_text().find("PNG image too large: 8192x8192"), std::string::npos) << log_text();
  EXPECT_NE(log_text().find("PNG pixel uses colour 2 of a palette of 2"), std::string::npos);
  EXPECT_NE(open(good), nullptr);  // and the original still loads
}

// Pieces are x0, x1, y0, y1, colour and alpha, with inclusive edges, and later ones cover earlier
// ones. An opaque piece reuses a colour with the same RGB whatever its alpha; a translucent one
// needs the same alpha as well.
TEST_F(ArtworkTest, OverlayPiecesRectanglesAndDiscs) {
  use_screen(32, 32);
  ArtworkRecord* a = pieces({
      {0, 31, 0, 31, 200, 0, 0, 64},   // whole screen, translucent red: colour 0
      {16, 4, 16, -1, 0, 200, 0, 128},  // disc of radius 4 at (16,16): colour 1
      {0, 3, 0, 3, 9, 9, 9, 255},       // opaque grey square: colour 2
      {28, 31, 0, 3, 200, 0, 0, 255},   // red again, any alpha: colour 0
      {28, 31, 28, 31, 0, 200, 0, 100},  // green at another alpha: colour 3
  });
  ASSERT_NE(a, nullptr) << log_text();
  EXPECT_EQ(a->num_pens_used, 4u);
  // Colours 0, 1 and 3 are translucent. Unlike in a picture they are not moved to the front:
  // opaque colour 2 keeps its place between them.
  EXPECT_EQ(a->num_pens_trans, 3u);
  EXPECT_EQ(a->transparency[0], 64);
  EXPECT_EQ(a->transparency[1], 128);
  EXPECT_EQ(a->transparency[3], 100);
  const PixelBitmap* o = a->orig_artwork;
  // The centre has colour 1. Pixel (12,16) at distance 4 is still inside, while (20,16) at the
  // same distance lies beyond the square.
  EXPECT_EQ(at(o, 16, 16), 1);
  // The disc spans the 8x8 square from (12,12); its corners stay untouched.
  for (int x = 12; x <= 19; ++x) EXPECT_EQ(at(o, x, 16), 1) << x;
  EXPECT_EQ(at(o, 11, 16), 0);
  EXPECT_EQ(at(o, 20, 16), 0);
  EXPECT_EQ(at(o, 16, 12), 1);
  EXPECT_EQ(at(o, 16, 11), 0);
  // (The disc is centred on the square's pixel (4,4), so its far edge is cut
  // and (19,19), at distance sqrt(18), belongs to it.)
  for (auto [x, y] : {std::pair{12, 12}, {19, 12}, {12, 19}, {13, 12}, {12, 13}})
    EXPECT_EQ(at(o, x, y), 0) << x << "," << y;
  EXPECT_EQ(at(o, 3, 3), 2);
  EXPECT_EQ(at(o, 4, 4), 0);
  EXPECT_EQ(at(o, 30, 1), 0);
  EXPECT_EQ(at(o, 30, 30), 3);
}

TEST_F(ArtworkTest, PieceColourLimits) {
  std::vector<OverlayPiece> list;
  // The high bits of i go into green, so piece 256 is (0,1,0) and differs from piece 0. The pieces
  // all cover the same pixel, so colours count even when they end up hidden.
  for (int i = 0; i < 257; ++i) list.push_back({0, 0, 0, 0, uint8_t(i), uint8_t(i >> 8), 0, 255});
  // 300 pens are offered, but the message names 256: a colour number has to fit into a byte.
  EXPECT_EQ(pieces(list, 0, 300), nullptr);
  EXPECT_EQ(log_text(), "Too many colors in overlay.\nColors found: 257  Max Allowed: 256\n");
  list.pop_back();
  EXPECT_NE(pieces(list, 0, 256), nullptr);
  EXPECT_EQ(pieces(list, 0, 255), nullptr);
  EXPECT_NE(log_text().find("Colors found: 256  Max Allowed: 255\n"), std::string::npos);
}

TEST_F(ArtworkTest, ScalePieces) {
  // The first piece is the reference: it spans 100x50, so a 200x100 target doubles everything. The
  // second is a disc, marked by y1 = -1, with its radius in x1.
  OverlayPiece list[] = {{0, 99, 0, 49, 1, 1, 1, 255}, {50, 10, 25, -1, 2, 2, 2, 128}, {-1, 0, 0, 0, 0, 0, 0, 0}};
  overlay_scale_pieces(list, 200, 100);
  // The coordinate itself is scaled, 99 * 2 = 198, and not the width, which would have given 199.
  EXPECT_EQ(list[0].x1, 198);
  EXPECT_EQ(list[0].y1, 98);
  EXPECT_EQ(list[1].x0, 100);
  EXPECT_EQ(list[1].x1, 20);
  EXPECT_EQ(list[1].y0, 50);
  // The disc mark must survive unscaled, or the piece would stop being a disc.
  EXPECT_EQ(list[1].y1, -1);
  // A reference piece of no size is left alone.
  OverlayPiece empty[] = {{0, -1, 0, 9, 1, 1, 1, 255}, {-1, 0, 0, 0, 0, 0, 0, 0}};
  // An x1 of -1 makes the reference 0 wide, which cannot serve as a divisor.
  overlay_scale_pieces(empty, 200, 100);
  EXPECT_EQ(empty[0].x1, -1);
}

// Checks how overlay_build() shares out spare pens: a translucent colour gets a ramp from its
// dimmed to its full shade, longer the more pixels it covers. Talpha holds 256 entries for each
// such colour and maps a brightness to a palette entry.
class OverlayShadeTest : public ArtworkTest {
 protected:
  // Not 0, so that an entry number without the start pen added shows up as wrong.
  static constexpr unsigned kStart = 10;
  // A 16x16 overlay: red at alpha 128 over 192 pixels, blue at alpha 64 over 64.
  ArtworkRecord* overlay(unsigned max_pens) {
    use_screen(16, 16);
    return pieces({{0, 11, 0, 15, 255, 0, 0, 128}, {12, 15, 0, 15, 0, 0, 255, 64}}, kStart, max_pens);
  }
  // Builds into a palette of kStart + max_pens entries followed by a guard.
  int build(ArtworkRecord* a, unsigned max_pens) {
    // The last 48 bytes lie behind the block; guard_intact() finds any write that ran past it.
    palette.assign((kStart + max_pens) * 3 + 48, 0xee);
    return overlay_build(a, palette.data(), max_pens);
  }
  const uint8_t* entry(unsigned e) const { return &palette[e * 3]; }
  bool guard_intact(unsigned max_pens) const {
    for (size_t i = (kStart + max_pens) * 3; i < palette.size(); ++i)
      if (palette[i] != 0xee) return false;
    return true;
  }
  // Shades of transparent colour i: the distinct entries its Talpha row names
  // (the dimmed colour itself and its ramp).
  static int shades(const ArtworkRecord* a, int i) {
    std::set<int> names(a->Talpha + i * 256, a->Talpha + i * 256 + 256);
    return int(names.size());
  }
  std::vector<uint8_t> palette;
};

TEST_F(OverlayShadeTest, ThreeShadesOrMoreWithPensToSpare) {
  ArtworkRecord* a = overlay(12);  // 2 colours + 3 x 2 spare + 4
  ASSERT_NE(a, nullptr);
  // The dimmed colours take entries 10 and 11, red's ramp the next six and blue's three more, so
  // 11 of the 12 pens are used.
  ASSERT_EQ(build(a, 12), 1);
  EXPECT_EQ(log_text(), "");
  EXPECT_TRUE(guard_intact(12));
  // Free pens 6, 42 pixels per shade: red 3 + 192/42 = 7 shades, blue 3 + 1 = 4.
  EXPECT_EQ(shades(a, 0), 7);
  EXPECT_EQ(shades(a, 1), 4);
  EXPECT_NEAR(entry(kStart)[0], 128, 1);  // red dimmed to half
  EXPECT_EQ(entry(kStart)[1] + entry(kStart)[2], 0);
  EXPECT_NEAR(entry(kStart + 1)[2], 64, 1);
  // Red's ramp at entries 12-17 rises to full red; blue's at 18-20.
  for (unsigned e = kStart + 3; e <= kStart + 7; ++e) EXPECT_GT(entry(e)[0], entry(e - 1)[0]) << e;
  EXPECT_EQ(entry(kStart + 7)[0], 255);
  EXPECT_EQ(entry(kStart + 10)[2], 255);
  // Brightness 0 names the dimmed colour itself and 255 the top of its ramp, for red entry 17 and
  // for blue entry 20.
  EXPECT_EQ(a->Talpha[0], kStart);
  EXPECT_EQ(a->Talpha[255], kStart + 7);
  EXPECT_EQ(a->Talpha[256 + 0], kStart + 1);
  EXPECT_EQ(a->Talpha[256 + 255], kStart + 10);
}

TEST_F(OverlayShadeTest, TooFewPensGiveBaseZeroAndAWarning) {
  ArtworkRecord* a = overlay(5);
  ASSERT_NE(a, nullptr);
  // The build still succeeds with a warning. Three shades for both colours would need six pens, so
  // the base falls to 0 and the pixel shares alone decide.
  ASSERT_EQ(build(a, 5), 1);
  EXPECT_EQ(log_text(), "Too many colors in overlay. Vector colors may be wrong.\n");
  EXPECT_TRUE(guard_intact(5));
  // 51 pixels per shade: red 192/51 = 3 shades, blue only its own colour.
  EXPECT_EQ(shades(a, 0), 3);
  EXPECT_EQ(shades(a, 1), 1);
  // Without a ramp, blue looks the same at any brightness.
  for (int m = 0; m < 256; ++m) EXPECT_EQ(a->Talpha[256 + m], kStart + 1);
}

TEST_F(OverlayShadeTest, SharesNeverDivideByZeroNorOverrunThePalette) {
  // Few transparent pixels (pixels per shade would be 0), no free pens at all
  // (free pens would be 0 or less), a block too small for the formula's shares.
  use_screen(16, 16);
  // The overlay is made with room for 256 pens, and only the build is given the tight number.
  for (unsigned max_pens : {2u, 1u, 3u, 9u, 200u}) {
    ArtworkRecord* a = pieces({{0, 0, 0, 0, 255, 0, 0, 128}, {1, 15, 0, 15, 0, 0, 255, 64}}, kStart, 256);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(build(a, max_pens), 1) << max_pens;
    EXPECT_TRUE(guard_intact(max_pens)) << max_pens;
    for (int k = 0; k < 512; ++k) {
      EXPECT_GE(a->Talpha[k], kStart) << max_pens;
      // The two dimmed colours have entries 10 and 11 even if the block has one pen, hence the
      // minimum of 2; the guard must stay untouched all the same.
      EXPECT_LT(a->Talpha[k], kStart + std::max(max_pens, 2u)) << max_pens;
    }
    EXPECT_GE(shades(a, 0), 1);
  }
  // No transparent colour at all.
  ArtworkRecord* opaque = pieces({{0, 15, 0, 15, 1, 2, 3, 255}}, kStart, 8);
  ASSERT_NE(opaque, nullptr);
  EXPECT_EQ(build(opaque, 8), 1);
  // An opaque colour goes into the palette undimmed.
  EXPECT_EQ(entry(kStart)[2], 3);
}

TEST_F(OverlayShadeTest, RepenMapsEntriesToPens) {
  // Set before the overlay is made, since the vector bitmap checked below is created along with
  // it.
  setup.video_flags = VIDEO_IS_VECTOR;
  ArtworkRecord* a = overlay(12);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(a->vector_bitmap, nullptr);
  ASSERT_EQ(build(a, 12), 1);
  // Entry e on pen 255 - e; pen p shows (p, 0, 0).
  std::vector<uint16_t> pens(256);
  // Entry 10 is on pen 245 and entry 17 on pen 238. This table is its own inverse, so re-penning
  // values that were already pens would bring back the entry numbers.
  for (int e = 0; e < 256; ++e) pens[size_t(e)] = uint16_t(255 - e);
  Machine->pens = pens.data();
  std::vector<uint8_t> rgb(256 * 3, 0);
  std::vector<uint16_t> shown(256);
  for (int p = 0; p < 256; ++p) rgb[size_t(p) * 3] = uint8_t(p);
  osd_assign_pens(256, rgb.data(), shown.data());
  // The second round has to give the same values, which holds only if overlay_repen() starts from
  // the entries and not from its last result.
  for (int twice = 0; twice < 2; ++twice) {
    overlay_repen(a);
    EXPECT_EQ(at(a->artwork, 0, 0), 255 - int(kStart));
    EXPECT_EQ(at(a->artwork, 15, 0), 255 - int(kStart + 1));
    EXPECT_EQ(a->Talpha[0], 255 - kStart);
    EXPECT_EQ(a->Talpha[255], 255 - (kStart + 7));
    // Indexed by pen: pen 100 shows (100,0,0), and red weighs 222 in 1000, which gives 22.
    EXPECT_EQ(a->brightness[100], 222 * 100 / 1000);
    // Entry 0 is on pen 255, so the vector bitmap is expected to hold that pen.
    EXPECT_EQ(at(a->vector_bitmap, 3, 3), 255);
  }
}

TEST_F(ArtworkTest, PictureColoursGoToThePaletteWhenItChanges) {
  setup.color_count = 16;
  setup.video_flags = VIDEO_MODIFIES_PALETTE;
  // The fixture's table is taken away first, so that the palette does not end up with one it must
  // not free.
  Machine->pens = nullptr;
  palette_owns_pens = true;
  ASSERT_EQ(palette_setup(), 0);
  palette_fit_pens();
  ArtworkRecord* a = open(four_colours().bytes(), 4, 8);
  ASSERT_NE(a, nullptr) << log_text();
  uint8_t r = 0, g = 0, b = 0;
  palette_get_color(4 + 3, &r, &g, &b);
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{40, 40, 40}));
  // Screen x = 6 shows picture x = 3, colour 3, entry 7. No re-pen call is needed here: opening
  // the picture has already filled in the pens.
  EXPECT_EQ(at(a->artwork, 6, 0), Machine->pens[4 + 3]);
}

TEST_F(ArtworkTest, BlackPensAndTheBlits) {
  std::vector<uint8_t> rgb(256 * 3, 50);
  std::vector<uint16_t> shown(256);
  for (int c = 0; c < 3; ++c) rgb[size_t(5) * 3 + size_t(c)] = rgb[size_t(c)] = 0;  // pens 0 and 5 black
  osd_assign_pens(256, rgb.data(), shown.data());
  // Returns 1 when the table of black pens changed and 0 when it did not. The blits below depend
  // on this table, so it is brought up to date first.
  EXPECT_EQ(artwork_update_black_pens(), 1);
  EXPECT_EQ(artwork_update_black_pens(), 0);
  EXPECT_EQ(artwork_black_pens[5], 1);
  EXPECT_EQ(artwork_black_pens[6], 0);

  PixelBitmap* dest = bitmap(8, 8);
  PixelBitmap* src = bitmap(4, 4);
  for (int y = 0; y < 4; ++y) std::memset(src->row8(y), 9, 4);
  dest->row8(1)[1] = 5;
  dest->row8(1)[2] = 7;
  dirty_areas.clear();
  // The picture covers x 1 to 4, and the clip cuts it to 1 to 3; the area marked dirty has to be
  // the clipped one.
  const PixelRect clip{0, 3, 0, 7};
  artwork_blit_behind(dest, src, 1, 1, &clip);
  EXPECT_EQ(at(dest, 1, 1), 9);   // black: the backdrop shows
  EXPECT_EQ(at(dest, 2, 1), 7);   // drawn: kept
  EXPECT_EQ(at(dest, 4, 1), 0);   // outside the clip
  EXPECT_EQ(at(dest, 0, 0), 0);   // outside the picture
  EXPECT_EQ(at(dest, 3, 4), 9);
  ASSERT_EQ(dirty_areas.size(), 1u);
  EXPECT_EQ(dirty_areas[0].max_x, 3);

  // A tile of pens 0-3 (colour 1: pens 4-7, of which 5 is black) over a backdrop.
  std::vector<int> pixels(64);
  // Pixel values 0 to 3 become pens 4 to 7 in colour 1. Value 1 lands on black pen 5, so the
  // backdrop's 77 shows there.
  for (int i = 0; i < 64; ++i) pixels[size_t(i)] = i % 4;
  TileSet* set = tiles({pixels});
  PixelBitmap* backdrop = bitmap(8, 8);
  for (int y = 0; y < 8; ++y) std::memset(backdrop->row8(y), 77, 8);
  PixelBitmap* screen = bitmap(8, 8);
  drawgfx_over_backdrop(screen, set, 0, 1, 0, 0, 0, 0, nullptr, backdrop);
  EXPECT_EQ(at(screen, 0, 0), 4);
  EXPECT_EQ(at(screen, 1, 0), 77);
  EXPECT_EQ(at(screen, 2, 0), 6);
  // Mirrored, column 7 shows tile column 0 and column 6 shows tile column 1, the black one.
  drawgfx_over_backdrop(screen, set, 0, 1, 1, 0, 0, 0, nullptr, backdrop);  // mirrored
  EXPECT_EQ(at(screen, 7, 0), 4);
  EXPECT_EQ(at(screen, 6, 0), 77);

  // An overlay drawn over everything that is not the background pen.
  ArtworkRecord over{};
  // The record is a local that does not go through keep(), so artwork_release() is not called on
  // this bitmap.
  over.artwork = bitmap(8, 8);
  for (int y = 0; y < 8; ++y) std::memset(over.artwork->row8(y), 33, 8);
  PixelBitmap* frame = bitmap(8, 8);
  frame->row8(2)[2] = 12;
  overlay_draw_over(frame, &over);
  EXPECT_EQ(at(frame, 2, 2), 33);
  EXPECT_EQ(at(frame, 3, 2), 0);
  over.artwork = nullptr;
}

}  // namespace
