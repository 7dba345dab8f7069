// The test cartridge on both systems through the system harness, as
// `orvo sms test.sms` and `orvo gamegear test.gg` run headless: the frame it
// draws (golden hash of the visible RGB picture, with a few pixels checked by
// meaning), the tone it plays, the pad and Start reads, frame and line
// interrupts, and the bank switch under the running program; the mapper's
// cartridge RAM on a cartridge of its own. A bad image fails the run with the
// core's message.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/bitmap.h"
#include "core/driver.h"
#include "harness/frame_check.h"
#include "harness/system_run.h"
#include "sound/mixer.h"
#include "systems/sega/sms_video.h"

namespace {

struct CartCase {
  const char* system;
  const char* cart;
  uint64_t golden;  // FNV-1a of the visible picture after FRAMES frames
};
constexpr int FRAMES = 30;
constexpr uint32_t RAM = 0xc000;  // the cartridge's variables

class SmsCart : public ::testing::TestWithParam<CartCase> {
 protected:
  SmsCart() { run.rompath(SMS_CART_DIR).image(GetParam().cart); }
  SystemRun run{GetParam().system};
};

// Compares a picture with its golden hash; on a mismatch the picture is left
// as a PNG beside the test for a look.
void expect_golden(const CartCase& c, const RunFrame& f) {
  const uint64_t hash = fnv1a(f.rgb);
  if (hash != c.golden) {
    const std::string file = std::string("sms_cart_") + c.system + ".png";
    f.write_png(file);
    ADD_FAILURE() << "frame hash 0x" << std::hex << hash << " differs from the golden 0x" << c.golden
                  << "; picture written to " << file;
  }
}

TEST_P(SmsCart, BootsDrawsScrollsPlaysAToneAndPagesUnderItself) {
  const CartCase c = GetParam();
  int frames_at[2] = {}, lines_at[2] = {};
  // Read from the VDP in the last frame, while the machine still runs; its
  // line bitmap holds pens, turned back into colour numbers.
  int scroll = -1, sprite_edge = -1, sprite_centre = -1;
  std::vector<int> top_row;
  auto colour = [](int pen) {
    for (int c = 0; c < 32; c++)
      if (Machine->pens[c] == pen) return c;
    return -1;
  };
  const size_t ram = run.watch(RAM, 0x20);
  run.each_frame([&](int n) {
    if (n == 10 || n == 20) {
      frames_at[n / 10 - 1] = SystemRun::peek(RAM + 2);
      lines_at[n / 10 - 1] = SystemRun::peek(RAM + 3);
    }
    if (n != FRAMES) return;
    scroll = sms_vdp.reg[8];
    sprite_edge = colour(sms_vdp.bitmap->row8(91)[120]);
    sprite_centre = colour(sms_vdp.bitmap->row8(93)[123]);
    for (int x = 0; x < 256; x++) top_row.push_back(colour(sms_vdp.bitmap->row8(0)[x]));
  });
  ASSERT_TRUE(run.run(FRAMES)) << run.output();
  const std::vector<uint8_t>& vars = run.watched(ram);
  // The set-up runs two frames with interrupts off; then one frame interrupt
  // per frame and three line interrupts (lines 63, 127 and 191).
  const int frames = vars[2];
  EXPECT_EQ(frames, FRAMES - 2);
  EXPECT_EQ(frames_at[1] - frames_at[0], 10);
  EXPECT_EQ(lines_at[1] - lines_at[0], 30);
  // The code at 5000h switched its own bank; the next fetch came from page 2.
  EXPECT_EQ(vars[0x11], 1);
  EXPECT_EQ(vars[0x10], 0x22);
  EXPECT_EQ(vars[0], 0xff);     // nothing pressed
  EXPECT_EQ(scroll, frames);    // scrolled one pixel a frame
  // The sprite (tile 3: a colour 4 box, colour 1 centre) at (120, 90 + 1).
  EXPECT_EQ(sprite_edge, 16 + 4);
  EXPECT_EQ(sprite_centre, 16 + 1);
  // Column 0 of the name table (tile 1, top row colour 1 | 4) scrolled right.
  ASSERT_EQ(top_row.size(), 256u);
  EXPECT_EQ(top_row[(frames + 1) & 0xff], 5);
  expect_golden(c, run.frame());
  // The tone as the WAV device got it, over the last quarter second.
  EXPECT_EQ(run.sound().rate, 44100);
  EXPECT_NEAR(run.sound().tone(0.25), 4194304.0 / 32 / 298, 1.0);
}

TEST_P(SmsCart, PadMovesTheSpriteAndStartReads) {
  // Right, up, button 1 and Start held for ten frames.
  for (const char* key : {"RIGHT", "UP", "LCTRL", "1"}) run.press(key, 5, 10);
  int pad_held = -1, start_held = -1, sprite_x = -1, sprite_y = -1;
  run.each_frame([&](int n) {
    if (n == 10) {
      pad_held = SystemRun::peek(RAM + 0);
      start_held = SystemRun::peek(RAM + 1);
    }
    if (n == 20) {
      sprite_x = sms_vdp.vram[0x3f80];
      sprite_y = sms_vdp.vram[0x3f00];
    }
  });
  const size_t ram = run.watch(RAM, 8);
  ASSERT_TRUE(run.run(20)) << run.output();
  EXPECT_EQ(pad_held, 0xff & ~0x01 & ~0x08 & ~0x10);
  EXPECT_EQ(start_held, 0x7f);
  EXPECT_EQ(run.watched(ram)[0], 0xff);
  // Ten frames of right and up.
  EXPECT_EQ(run.watched(ram)[5], 120 + 10);
  EXPECT_EQ(run.watched(ram)[6], 90 - 10);
  EXPECT_EQ(sprite_x, 130);
  EXPECT_EQ(sprite_y, 80);
}

INSTANTIATE_TEST_SUITE_P(Systems, SmsCart,
                         ::testing::Values(CartCase{"sms", "test.sms", 0x44b301a9d2a7caa5},
                                           CartCase{"gamegear", "test.gg", 0xcc9795a6d37a4815}),
                         [](const auto& info) { return std::string(info.param.system); });

// Every bad image is refused with the core's message, a line that names the
// file and what is wrong with it, and status 1; the machine never runs.
TEST(SmsImages, EachBadImageGivesItsOwnReason) {
  const struct {
    const char* image;  // in the ROM path; "" for none at all
    const char* reason;
  } cases[] = {
      {"absent.sms", "absent.sms: no such file\n"},
      {"folder.sms", "folder.sms: is a directory\n"},
      {"empty.sms", "empty.sms: empty\n"},
      {"header.sms", "header.sms: only a 512-byte header, no cartridge data\n"},
      {"", "no image named (orvo sms IMAGE)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.image);
    SystemRun run("sms");
    run.dir().write("roms/header.sms", std::vector<uint8_t>(512, 0xee));
    run.dir().write("roms/empty.sms", std::string());
    run.dir().mkdir("roms/folder.sms");
    if (*c.image) run.image(c.image);
    EXPECT_FALSE(run.run(1));
    EXPECT_EQ(run.status(), 1);
    EXPECT_NE(run.output().find(std::string("Image load failed.\n") + c.reason), std::string::npos) << run.output();
    EXPECT_EQ(run.frames_run(), 0);
  }
}

// A zipped image larger than the cartridge space is refused from its declared
// size, before any of it is inflated.
TEST(SmsImages, ZippedImageOverTheCartridgeSpaceIsRefused) {
  SystemRun run("sms");
  ASSERT_TRUE(run.dir().zip("roms/sms.zip", {{"big.sms", std::string(0x400201, '\0')}}));
  run.image("big.sms");
  EXPECT_FALSE(run.run(1));
  EXPECT_EQ(run.status(), 1);
  EXPECT_NE(run.output().find("Image load failed.\n"), std::string::npos) << run.output();
  EXPECT_NE(run.output().find("larger than"), std::string::npos) << run.output();
}

// A mixer level the user sets is kept in the system's settings file: set in
// one run, it is back in the next.
TEST(SmsSettings, MixerLevelComesBackInTheNextRun) {
  SystemRun run("sms");
  run.rompath(SMS_CART_DIR).image("test.sms").keep_settings();
  int level = -1;
  run.each_frame([&](int n) {
    if (n == 2) mix_channel_set_level(0, 37);
  });
  ASSERT_TRUE(run.run(4)) << run.output();
  run.each_frame([&](int n) {
    if (n == 1) level = mix_channel_get_level(0);
  });
  ASSERT_TRUE(run.run(2)) << run.output();
  EXPECT_EQ(level, 37);
}

// Code run from the work RAM mirror (0xE000-0xFFFF, served by a function) is
// fetched through that function: a routine copied to 0xC000 and entered at
// 0xE000 runs and stores its mark. A stale opcode base would fetch past the
// cartridge's pages instead.
TEST(SmsImages, CodeRunsFromTheWorkRamMirror) {
  // di; ld hl,routine; ld de,0xc000; ld bc,7; ldir; jp 0xe000
  // routine: ld a,0x42; ld (0xc100),a; jr $
  const std::vector<uint8_t> code = {0xf3, 0x21, 0x0f, 0x00, 0x11, 0x00, 0xc0, 0x01, 0x07, 0x00, 0xed, 0xb0,
                                     0xc3, 0x00, 0xe0, 0x3e, 0x42, 0x32, 0x00, 0xc1, 0x18, 0xfe};
  std::vector<uint8_t> cart(0x8000, 0x00);
  std::copy(code.begin(), code.end(), cart.begin());
  for (const char* system : {"sms", "gamegear"}) {
    SCOPED_TRACE(system);
    SystemRun run(system);
    run.dir().write("roms/mirror.sms", cart);
    const size_t mark = run.watch(0xc100, 1);
    ASSERT_TRUE(run.image("mirror.sms").run(3)) << run.output();
    EXPECT_EQ(run.watched(mark), std::vector<uint8_t>{0x42});
  }
}

// Code that runs off the end of bank 3 (0xBFFF) without a jump steps on
// under bank 3's opcode base: past the last page it fetches open bus (0xFF,
// RST 38), never bytes beyond the cartridge's buffer. The routine at 0x38
// marks that it was reached.
TEST(SmsImages, CodeRunningOffTheLastPageFetchesOpenBus) {
  std::vector<uint8_t> cart(0x8000, 0x00);  // NOPs up to the end of page 1
  // di; ld a,1; ld (0xffff),a (bank 3 = page 1); jp 0xbff0
  const std::vector<uint8_t> start = {0xf3, 0x3e, 0x01, 0x32, 0xff, 0xff, 0xc3, 0xf0, 0xbf};
  // ld a,0x5a; ld (0xc100),a; jr $
  const std::vector<uint8_t> mark = {0x3e, 0x5a, 0x32, 0x00, 0xc1, 0x18, 0xfe};
  std::copy(start.begin(), start.end(), cart.begin());
  std::copy(mark.begin(), mark.end(), cart.begin() + 0x38);
  SystemRun run("sms");
  run.dir().write("roms/runoff.sms", cart);
  const size_t at = run.watch(0xc100, 1);
  ASSERT_TRUE(run.image("runoff.sms").run(3)) << run.output();
  EXPECT_EQ(run.watched(at), std::vector<uint8_t>{0x5a});
}

// The cartridge-RAM cartridge (cart/test_cartram.asm) copies what the RAM
// mapped by 0xFFFC holds to C020h-C027h at each start, then marks both RAM
// banks and counts its starts in RAM. Its RAM is clear at the first start of
// every run, even right after a run of another cartridge that filled its
// own in the same process, and keeps what it was given across a reset.
TEST(SmsCartRam, ClearAtEachStartOfAnImageKeptAcrossAReset) {
  constexpr uint32_t FOUND = 0xc020;
  const std::vector<uint8_t> clear(8, 0x00);
  const std::vector<uint8_t> marked = {'O', 'R', 'V', 'O', 0xb1, 0x00, 0x00, 0x00};
  {
    SystemRun first("sms");
    first.rompath(SMS_CART_DIR).image("cartram.sms").reset(5);
    const size_t at = first.watch(FOUND, 11);
    ASSERT_TRUE(first.run(10)) << first.output();
    const std::vector<uint8_t>& got = first.watched(at);
    EXPECT_EQ(std::vector<uint8_t>(got.begin(), got.begin() + 8), marked) << "the second start finds the marks";
    EXPECT_EQ(got[8], 0x50) << "with the RAM unmapped bank 3 shows its page";
    EXPECT_EQ(got[9], 'O') << "a page selected for bank 3 leaves the RAM there";
    EXPECT_EQ(got[10], 2) << "two starts counted";
  }
  // Another cartridge (one byte of its padding differs), no save file.
  std::ifstream in(std::string(SMS_CART_DIR) + "/cartram.sms", std::ios::binary);
  std::vector<uint8_t> other((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(other.size(), 0x8000u);
  other.back() = 0x00;
  for (const char* system : {"sms", "gamegear"}) {
    SCOPED_TRACE(system);
    SystemRun second(system);
    second.dir().write("roms/other.sms", other);
    const size_t at = second.watch(FOUND, 11);
    ASSERT_TRUE(second.image("other.sms").run(5)) << second.output();
    const std::vector<uint8_t>& got = second.watched(at);
    EXPECT_EQ(std::vector<uint8_t>(got.begin(), got.begin() + 8), clear);
    EXPECT_EQ(got[10], 1);
  }
}

}  // namespace
