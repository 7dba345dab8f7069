// The machine lifecycle: option rules, preparation failures, the display
// opening and the stop order, run headless with scripted services.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "core/bitmap.h"
#include "core/host/options.h"
#include "core/image_problem.h"
#include "core/memory.h"
#include "core/romload.h"
#include "machine/machine.h"
#include "video/tiles.h"

namespace {

TEST(MachineOptions, Orientation) {
  struct Case {
    int flags;
    int norotate, ror, rol, flipx, flipy;
    int orientation, ui;
  } cases[] = {
      {ORIENT_MIRROR_X, 0, 1, 0, 0, 0, ORIENT_MIRROR_X | ORIENT_MIRROR_Y | ORIENT_TRANSPOSE, ORIENT_TRANSPOSE | ORIENT_MIRROR_X},
      {0, 0, 1, 1, 0, 0, 0, 0},  // ror and rol undo each other
      {0, 0, 0, 1, 0, 0, ORIENT_TRANSPOSE | ORIENT_MIRROR_Y, ORIENT_TRANSPOSE | ORIENT_MIRROR_Y},
      {ORIENT_TRANSPOSE | ORIENT_MIRROR_Y, 1, 0, 0, 1, 0, ORIENT_MIRROR_X, ORIENT_MIRROR_X},
      {ORIENT_MIRROR_X | SYSTEM_BROKEN, 0, 0, 0, 1, 1, ORIENT_MIRROR_Y, ORIENT_MIRROR_X | ORIENT_MIRROR_Y},
  };
  for (const Case& c : cases) {
    RunOptions o;
    o.norotate = c.norotate, o.ror = c.ror, o.rol = c.rol, o.flipx = c.flipx, o.flipy = c.flipy;
    int orientation = -1, ui = -1;
    machine_orientation(c.flags, o, &orientation, &ui);
    EXPECT_EQ(orientation, c.orientation) << "flags " << c.flags;
    EXPECT_EQ(ui, c.ui) << "flags " << c.flags;
  }
}

TEST(MachineOptions, ColourDepth) {
  EXPECT_EQ(machine_color_depth(8, SYSTEM_NEEDS_16BIT), 8);
  EXPECT_EQ(machine_color_depth(0, SYSTEM_NEEDS_16BIT), 16);
  EXPECT_EQ(machine_color_depth(16, 0), 16);
  EXPECT_EQ(machine_color_depth(0, 0), 8);
  EXPECT_EQ(machine_color_depth(12, 0), 8);
}

// What the scripted services saw.
struct Calls {
  int vh_start = 0, vh_stop = 0, sound_start_result = 0, disclaimer = 0, saves = 0, frames = 0, load_rom = 0;
  std::vector<std::string> order;
};
Calls calls;

int start_video() {
  calls.vh_start++;
  calls.order.push_back("vh_start");
  return 0;
}
void stop_video() {
  calls.vh_stop++;
  calls.order.push_back("vh_stop");
}

// 8x8 one-plane tiles, two of them.
constexpr TileLayout tiny_layout = {8, 8, 2, 1, {0}, {0, 1, 2, 3, 4, 5, 6, 7}, {0, 8, 16, 24, 32, 40, 48, 56}, 64};
constexpr TileDecodeEntry tiny_decode[] = {{1, 0, &tiny_layout, 0, 2}, {-1, 0, nullptr, 0, 0}};
constexpr TileDecodeEntry past_end_decode[] = {{1, 0x18, &tiny_layout, 0, 2}, {-1, 0, nullptr, 0, 0}};

constexpr RomModule tiny_roms[] = {
    rom_region(0x100, 0),
    rom_region(0x20, REGION_FREE_AFTER_START),
    rom_end(),
};

MachineSetup make_setup(const TileDecodeEntry* decode = tiny_decode) {
  MachineSetup s;
  s.frame_rate = 60;
  s.bitmap_width = 64;
  s.bitmap_height = 64;
  s.visible_rect = {0, 63, 0, 63};
  s.gfx_decode = decode;
  s.color_count = 4;
  s.color_table_size = 4;
  s.vh_start = start_video;
  s.vh_stop = stop_video;
  return s;
}

class Lifecycle : public ::testing::Test {
 protected:
  MachineSetup setup = make_setup();
  SystemDriver driver;
  MachineInstance saved = *Machine;

  void SetUp() override {
    calls = {};
    run_options = RunOptions{};
    driver.name = "tiny";
    driver.description = "Tiny";
    driver.setup = &setup;
    driver.roms = tiny_roms;
    MachineServices& m = machine_services;
    m.open_devices = [] { return 0; };
    m.close_devices = [] { calls.order.push_back("close_devices"); };
    m.open_display = [](int w, int h, int depth, int) { return osd_make_bitmap(w, h, depth); };
    m.release_display = [] {
      calls.order.push_back("release_display");
      osd_discard_bitmap(Machine->screen);
    };
    m.sound_start = [] { return calls.sound_start_result; };
    m.sound_stop = [] { calls.order.push_back("sound_stop"); };
    m.load_settings = [] { return 0; };
    m.save_settings = [] { calls.saves++; };
    m.show_disclaimer = [] {
      calls.disclaimer++;
      // What the running machine holds by now: tile sets with their colours,
      // the free-after-start region gone.
      const TileSet* set = Machine->gfx[0];
      if (set && set->colortable && set->total_colors == 2) calls.order.push_back("colours");
      if (!Machine->region_base[1] && Machine->region_size[1] == 0) calls.order.push_back("region freed");
      return 1;
    };
  }
  void TearDown() override {
    machine_services_reset();
    *Machine = saved;
  }
  // What the launch printed: the standard output, then the error stream
  // (where an image that cannot be used is told).
  std::string launch(int expected) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(machine_launch_driver(&driver), expected);
    const std::string err = testing::internal::GetCapturedStderr();
    // The loader's progress line ends in "\r" and is overwritten.
    const std::string out = testing::internal::GetCapturedStdout();
    const size_t cr = out.rfind('\r');
    return (cr == std::string::npos ? out : out.substr(cr + 1)) + err;
  }
};

TEST_F(Lifecycle, DeclinedDisclaimerStopsInOrder) {
  EXPECT_EQ(launch(0), "");
  EXPECT_EQ(calls.disclaimer, 1);
  EXPECT_EQ(calls.saves, 0);
  const std::vector<std::string> expected = {"vh_start", "colours",         "region freed", "sound_stop",
                                             "vh_stop",  "release_display", "close_devices"};
  EXPECT_EQ(calls.order, expected);
  for (int i = 0; i < MAX_REGIONS; i++) EXPECT_EQ(Machine->region_base[i], nullptr);
  EXPECT_EQ(Machine->ports, nullptr);
}

TEST_F(Lifecycle, VideoStopsWhenSoundFailsToStart) {
  calls.sound_start_result = 1;
  EXPECT_EQ(launch(1), "Unable to start audio emulation\n");
  EXPECT_EQ(calls.vh_stop, 1);
  EXPECT_EQ(calls.disclaimer, 0);
}

TEST_F(Lifecycle, ImageLoadFailedThenItsReasonBeforeAnyDeviceOpens) {
  machine_services.open_devices = [] {
    calls.order.push_back("open_devices");
    return 0;
  };
  driver.load_rom = [] {
    calls.load_rom++;
    return 1;
  };
  EXPECT_EQ(launch(1), "Image load failed.\n");
  driver.load_rom = [] {
    calls.load_rom++;
    image_problem_set("game.rom", "empty");
    return 1;
  };
  EXPECT_EQ(launch(1), "Image load failed.\ngame.rom: empty\n");
  EXPECT_EQ(calls.load_rom, 2);
  EXPECT_EQ(calls.vh_start, 0);
  // The devices (the sound device question among them) wait for the image.
  EXPECT_EQ(calls.order, std::vector<std::string>{});
  // The regions the preparation loaded are freed.
  for (int i = 0; i < MAX_REGIONS; i++) EXPECT_EQ(Machine->region_base[i], nullptr);
  EXPECT_EQ(Machine->ports, nullptr);
}

// A loader that installs a new CPU region frees the block the lifecycle named
// as the CPU's opcode image; the image follows the new region.
TEST_F(Lifecycle, OpcodeImageFollowsARegionTheLoaderReplaced) {
  static uint8_t* replaced;
  static uint8_t* seen;
  replaced = seen = nullptr;
  driver.load_rom = [] {
    replaced = region_create(0, 0x200, 0);
    return replaced ? 0 : 1;
  };
  machine_services.load_settings = [] {  // runs before the CPUs' memory is set up from it
    seen = mem_rom_base;
    return 0;
  };
  EXPECT_EQ(launch(0), "");
  ASSERT_NE(replaced, nullptr);
  EXPECT_EQ(seen, replaced);
}

TEST_F(Lifecycle, TilesPastTheirRegion) {
  setup = make_setup(past_end_decode);
  EXPECT_EQ(launch(1), "Error: gfx[0] extends past allocated memory\n");
  EXPECT_EQ(calls.vh_start, 0);
}

TEST_F(Lifecycle, DisplayThatDoesNotOpen) {
  machine_services.open_display = [](int, int, int, int) -> PixelBitmap* { return nullptr; };
  EXPECT_EQ(launch(1), "Unable to initialize display\n");
  EXPECT_EQ(Machine->gfx[0], nullptr);
}

TEST_F(Lifecycle, DevicesThatDoNotOpen) {
  machine_services.open_devices = [] { return 1; };
  EXPECT_EQ(launch(1), "Unable to initialize system\n");
  EXPECT_TRUE(calls.order.empty());  // nothing is closed
}

TEST_F(Lifecycle, HiscoresAndFrameOutput) {
  EXPECT_EQ(launch(0), "");
  EXPECT_EQ(machine_hiscores_allowed(), 1);
  run_options.cheat = 1;
  launch(0);
  EXPECT_EQ(machine_hiscores_allowed(), 0);

  // One frame: the draw hook gets the full-refresh flag once; a quit request
  // stops before the presentation.
  static int drawn = 0, full = 0, presented = 0;
  setup.vh_draw = [](PixelBitmap*, int full_refresh) {
    drawn++;
    full += full_refresh;
  };
  Machine->setup = &setup;
  machine_services.frame_is_skipped = [] { return 0; };
  machine_services.present_frame = [] { presented++; };
  machine_services.ui_frame_update = [] { return 0; };
  machine_request_full_refresh();
  EXPECT_EQ(machine_draw_frame(), 0);
  EXPECT_EQ(machine_draw_frame(), 0);
  EXPECT_EQ(drawn, 2);
  EXPECT_EQ(full, 1);
  EXPECT_EQ(presented, 2);
  machine_services.ui_frame_update = [] { return 1; };
  EXPECT_EQ(machine_draw_frame(), 1);
  EXPECT_EQ(presented, 2);
  machine_services.frame_is_skipped = [] { return 1; };
  machine_services.ui_frame_update = [] { return 0; };
  machine_draw_frame();
  EXPECT_EQ(drawn, 3);
}

}  // namespace
