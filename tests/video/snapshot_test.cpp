/*
 * Takes snapshots of small hand-made screens and reads the PNG files back through libpng to check
 * names, size and pixels. The fixture sends the output to a temporary directory and points Machine
 * at its own driver and setup. Each test supplies Machine->screen, which TearDown discards.
 */
#include <gtest/gtest.h>
#include <png.h>

#include "core/bitmap.h"
#include "core/driver.h"
#include "core/host/files.h"
#include "core/host/pens.h"
#include "core/romload.h"
#include "temp_dir.h"

namespace {

// The defaults double as the failure result: no size, no rows and a colour type of -1.
struct Png {
  int width = 0, height = 0, color_type = -1;
  std::vector<std::vector<uint8_t>> rows;
  std::vector<png_color> palette;
};

struct Reader {
  std::string bytes;
  size_t pos = 0;
};

// Feeds libpng from memory. png_error() does not return, so a short file never reaches the memcpy.
void read_fn(png_structp png, png_bytep out, png_size_t n) {
  auto* r = static_cast<Reader*>(png_get_io_ptr(png));
  if (r->pos + n > r->bytes.size()) png_error(png, "short");
  std::memcpy(out, r->bytes.data() + r->pos, n);
  r->pos += n;
}

// A file that is absent leaves bytes empty, so the first read fails and jumps back to the setjmp,
// which returns an empty Png.
Png read_png(const std::string& path) {
  Png out;
  Reader reader;
  std::ifstream in(path, std::ios::binary);
  reader.bytes.assign(std::istreambuf_iterator<char>(in), {});
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return Png{};
  }
  png_set_read_fn(png, &reader, read_fn);
  png_read_info(png, info);
  out.width = int(png_get_image_width(png, info));
  out.height = int(png_get_image_height(png, info));
  out.color_type = png_get_color_type(png, info);
  png_colorp pal;
  int n = 0;
  // pal points into memory held by info, so the entries are copied before the structs are
  // destroyed.
  if (png_get_PLTE(png, info, &pal, &n)) out.palette.assign(pal, pal + n);
  out.rows.assign(size_t(out.height), std::vector<uint8_t>(png_get_rowbytes(png, info)));
  for (auto& r : out.rows) png_read_row(png, r.data(), nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return out;
}

class SnapshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fileio_reset();
    file_dirs.snap = dir.path();
    // Longer than eight letters, so the tests see it cut: to eight for the first file, to four
    // plus a number for later ones.
    driver.name = "colecovision";
    setup.visible_rect = {2, 5, 1, 2};  // 4 x 2 pixels
    Machine->game = &driver;
    Machine->setup = &setup;
  }
  void TearDown() override {
    osd_discard_bitmap(Machine->screen);
    Machine->screen = nullptr;
    // driver and setup are members of the fixture, so Machine must let go of them before they are
    // destroyed.
    Machine->game = nullptr;
    Machine->setup = nullptr;
    Machine->color_depth = 8;
    fileio_reset();
  }
  TempDir dir;
  SystemDriver driver;
  MachineSetup setup;
};

TEST_F(SnapshotTest, WritesTheVisibleAreaUnderFreshNames) {
  Machine->color_depth = 8;
  Machine->screen = osd_make_bitmap(8, 4, 8);
  // Each pixel encodes its own place as y * 16 + x. The visible corners (2,1) and (5,2) therefore
  // hold 18 and 37, and pen 37 gets a known colour below.
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 8; x++) Machine->screen->row8(y)[x] = uint8_t(y * 16 + x);
  osd_modify_pen(37, 37, 1, 2);
  snapshot_save();
  snapshot_save();
  snapshot_save();
  EXPECT_TRUE(std::filesystem::exists(dir / "colecovi.png"));
  EXPECT_TRUE(std::filesystem::exists(dir / "cole0000.png"));
  EXPECT_TRUE(std::filesystem::exists(dir / "cole0001.png"));
  Png p = read_png(dir / "colecovi.png");
  EXPECT_EQ(p.width, 4);
  EXPECT_EQ(p.height, 2);
  EXPECT_EQ(p.color_type, PNG_COLOR_TYPE_PALETTE);
  ASSERT_EQ(p.palette.size(), 256u);
  EXPECT_EQ(p.rows[0][0], 16 + 2);
  EXPECT_EQ(p.rows[1][3], 32 + 5);
  EXPECT_EQ(p.palette[37].red, 37);  // the colour the display shows on that pen
  EXPECT_EQ(p.palette[37].blue, 2);
}

TEST_F(SnapshotTest, SixteenBitAndVectorScreens) {
  Machine->color_depth = 16;
  Machine->screen = osd_make_bitmap(8, 4, 16);
  static uint16_t pens[32768];
  osd_assign_pens(32768, nullptr, pens);
  // Red is the top five bits of the 15-bit index: 31 << 10 = 31744.
  Machine->screen->row16(1)[2] = pens[31 << 10];  // the pen of full red
  setup.video_flags = VIDEO_IS_VECTOR;    // written whole
  snapshot_save();
  Png p = read_png(dir / "colecovi.png");
  // The whole 8 x 4 bitmap is written, not the 4 x 2 visible area.
  EXPECT_EQ(p.width, 8);
  EXPECT_EQ(p.height, 4);
  EXPECT_EQ(p.color_type, PNG_COLOR_TYPE_RGB);
  // RGB rows take three bytes per pixel, so x = 2 starts at byte 6 with red, and byte 7 is green.
  EXPECT_EQ(p.rows[1][6], 255);
  EXPECT_EQ(p.rows[1][7], 0);
}

TEST_F(SnapshotTest, DirectoryThatCannotBeMadeWritesNothing) {
  std::FILE* plain = std::fopen((dir / "plain").c_str(), "w");
  ASSERT_NE(plain, nullptr);
  std::fclose(plain);
  // A regular file stands where a parent directory is needed, so SNAP cannot be created.
  file_dirs.snap = dir / "plain/SNAP";
  Machine->screen = osd_make_bitmap(8, 4, 8);
  snapshot_save();
  EXPECT_FALSE(std::filesystem::exists(dir / "plain/SNAP"));
}

}  // namespace
