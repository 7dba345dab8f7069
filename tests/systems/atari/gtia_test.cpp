// GTIA: player and missile placement and size, priorities, collisions,
// HITCLR, the colour table, CONSOL and the console speaker, the triggers.
#include <gtest/gtest.h>

#include <set>

#include "atari_video_fixture.h"
#include "sound/dac.h"

namespace atari_video_test {
namespace {

// Drives the GTIA through bus writes and checks what comes back in the line buffer, the registers
// and the colour table. Drawing tests set registers, call `pass` to run the player/missile step
// over a uniform playfield, and turn the resulting codes into sets of colour clocks. Collisions
// outlive a pass, so a test that needs a fresh reading writes HITCLR in between. The trigger test
// instead steps real scan lines, because it depends on when the inputs are sampled.
class Gtia : public AtariVideo {
 protected:
  // The line buffer filled with `code`, then the player/missile pass.
  uint8_t* pass(int code = 0) {
    uint8_t* buf = atari_video.line_buffer();
    // Refilling the whole line removes codes drawn by an earlier pass, so the sets hold only the
    // current one.
    std::fill(buf, buf + ATARI_LINE_CODES, uint8_t(code));
    // The line is set directly, without running the machine up to it; the HITCLR test relies on
    // this number when it looks at `line_records[100]`.
    antic.line = 100;
    gtia_player_missile_line(nullptr);
    return buf;
  }
  // The colour clocks where the pass left `code`.
  static std::set<int> clocks_with(const uint8_t* buf, int code) {
    std::set<int> s;
    for (int i = 0; i < ATARI_LINE_CODES; ++i)
      if (buf[i] == code) s.insert(i + 32);
    return s;
  }
  // Both ends are included.
  static std::set<int> span(int first, int last) {
    std::set<int> s;
    for (int x = first; x <= last; ++x) s.insert(x);
    return s;
  }
};

TEST_F(Gtia, PlayerPlacementAndSize) {
  gtia_w(GTIA_HPOSP0, 0x30);
  // Bits 7 and 0 mark the two edges of the player, so one write shows both its position and its
  // width.
  gtia_w(GTIA_GRAFP0, 0x81);
  EXPECT_EQ(clocks_with(pass(), 0x11), (std::set<int>{0x30, 0x37}));
  gtia_w(GTIA_SIZEP0, 3);
  // At size 3 each bit covers four clocks: bit 7 fills 0x30-0x33, and bit 0 starts at 0x30 + 7 * 4
  // = 0x4c.
  std::set<int> wide = span(0x30, 0x33);
  wide.merge(span(0x4c, 0x4f));
  EXPECT_EQ(clocks_with(pass(), 0x11), wide);
  gtia_w(GTIA_SIZEP0, 0xfd);  // only bits 0-1 count: size 1
  EXPECT_EQ(clocks_with(pass(), 0x11), (std::set<int>{0x30, 0x31, 0x3e, 0x3f}));
}

TEST_F(Gtia, PlayerVisibilityByPositionAndSize) {
  // The right limit is 0xdf at size 0, and the left limit moves down as the player widens: 0x0f at
  // size 0, 0x0e at size 1, 0x0c at size 3.
  const struct {
    int hpos, size;
    bool shown;
  } cases[] = {{0xe0, 0, false}, {0xdf, 0, true}, {0x0e, 0, false}, {0x0f, 0, true},
               {0x0e, 1, true},  {0x0d, 1, false}, {0x0e, 3, true}, {0x0c, 3, true}, {0x0b, 3, false}};
  gtia_w(GTIA_GRAFP0, 0xff);
  for (const auto& c : cases) {
    gtia_w(GTIA_SIZEP0, c.size);
    gtia_w(GTIA_HPOSP0, c.hpos);
    // No pass is needed: the register writes alone update the position and the usage bit, and
    // position 0 means not drawn.
    EXPECT_EQ(gtia.pm.player_pos[0] != 0, c.shown) << std::hex << c.hpos << " size " << c.size;
    EXPECT_EQ((gtia.usage[0] & 0x10) != 0, c.shown);
  }
  // A visible position, so that only the empty graphics can hide the player.
  gtia_w(GTIA_HPOSP0, 0x80);
  gtia_w(GTIA_GRAFP0, 0);  // no graphics: not drawn
  EXPECT_EQ(gtia.pm.player_pos[0], 0);
}

TEST_F(Gtia, MissilesAndTheirSize) {
  // Missile 2 takes its two bits from GRAFM bits 4-5 and is drawn in player 2's code, 0x14.
  gtia_w(GTIA_HPOSM0 + 2, 0x40);
  gtia_w(GTIA_GRAFM, 0x30);  // missile 2, both bits
  EXPECT_EQ(clocks_with(pass(), 0x14), (std::set<int>{0x40, 0x41}));
  gtia_w(GTIA_SIZEM, 3);
  EXPECT_EQ(clocks_with(pass(), 0x14), span(0x40, 0x47));
  // The remaining bit keeps its place: the left one would have filled 0x40-0x43.
  gtia_w(GTIA_GRAFM, 0x10);  // the right bit only
  EXPECT_EQ(clocks_with(pass(), 0x14), span(0x44, 0x47));
  gtia_w(GTIA_PRIOR, 0x10);  // the fifth player: COLPF3
  EXPECT_EQ(gtia.usage[3], 0x08);
  EXPECT_EQ(clocks_with(pass(), 0x08), span(0x44, 0x47));
}

TEST_F(Gtia, PrioritiesAndPlayfieldCollisions) {
  gtia_w(GTIA_HPOSP0, 0x50);
  gtia_w(GTIA_GRAFP0, 0x80);
  EXPECT_EQ(pass(0x01)[0x50 - 32], 0x11);
  EXPECT_EQ(gtia_r(GTIA_P0PF), 0x01);
  // Without this clear, the second P0PF check could pass on the collision left by the first pass.
  gtia_w(GTIA_HITCLR, 0);
  gtia_w(GTIA_PRIOR, 4);  // playfield over players: the code stays
  EXPECT_EQ(pass(0x01)[0x50 - 32], 0x01);
  // The hidden player still collides: priority decides the code drawn, not whether the contact
  // counts.
  EXPECT_EQ(gtia_r(GTIA_P0PF), 0x01);
}

TEST_F(Gtia, PlayersCollideWithEachOtherNeverThemselves) {
  // Both players cover the same eight clocks, so each should report the other's bit and leave its
  // own at 0.
  for (int n = 0; n < 2; ++n) {
    gtia_w(GTIA_HPOSP0 + n, 0x60);
    gtia_w(GTIA_GRAFP0 + n, 0xff);
  }
  pass();
  EXPECT_EQ(gtia_r(GTIA_P0PL), 0x02);
  EXPECT_EQ(gtia_r(GTIA_P0PL + 1), 0x01);
  EXPECT_EQ(gtia_r(GTIA_P0PL + 2), 0);
  EXPECT_EQ(gtia_r(GTIA_P0PF), 0);  // background is no playfield
}

TEST_F(Gtia, MissileOverLitHiresPixelTouchesAllPlayfields) {
  gtia_w(GTIA_HPOSM0, 0x70);
  gtia_w(GTIA_GRAFM, 0x03);
  gtia_w(GTIA_HPOSP0, 0x70);
  gtia_w(GTIA_GRAFP0, 0x80);
  // Code 0x50 is a hi-res pair with one lit pixel; M0PF then reports all four playfield bits.
  pass(0x50);
  EXPECT_EQ(gtia_r(GTIA_M0PF), 0x0f);
  EXPECT_EQ(gtia_r(GTIA_M0PL), 0x01);  // a missile does touch its own player
}

TEST_F(Gtia, HitclrOnlyActsOnCollisions) {
  // No collision has been recorded yet, so this HITCLR must leave the counter at 5.
  gtia.frames_since_hitclr = 5;
  gtia_w(GTIA_HITCLR, 0);
  EXPECT_EQ(gtia.frames_since_hitclr, 5u);
  gtia_w(GTIA_HPOSP0, 0x50);
  gtia_w(GTIA_GRAFP0, 0x80);
  pass(0x04);
  // Known nonzero values are put into the record of the current line, so the zeros checked below
  // show that HITCLR clears it too.
  atari_video.line_records[100]->collisions[GTIA_P0PF] = 0x04;
  atari_video.line_records[100]->pm_state.player_graphics[0] = 0x80;
  gtia_w(GTIA_HITCLR, 0);
  EXPECT_EQ(gtia.frames_since_hitclr, 0u);
  EXPECT_EQ(gtia_r(GTIA_P0PF), 0);
  EXPECT_EQ(atari_video.line_records[100]->collisions[GTIA_P0PF], 0);
  EXPECT_EQ(atari_video.line_records[100]->pm_state.player_graphics[0], 0);
}

TEST_F(Gtia, ColourTableFollowsTheRegisters) {
  auto pens = [](int code) { return atari_video.colour_table[code]; };
  gtia_w(GTIA_COLPF2, 0x94);
  gtia_w(GTIA_COLPF1, 0x0a);
  // A lit hi-res pixel takes its hue from COLPF2 and its luminance from COLPF1: 0x94 and 0x0a give
  // 0x9a.
  EXPECT_EQ(pens(0x40), atari_pen_pair(0x94, 0x94));
  EXPECT_EQ(pens(0x50), atari_pen_pair(0x94, 0x9a));
  EXPECT_EQ(pens(0x60), atari_pen_pair(0x9a, 0x94));
  EXPECT_EQ(pens(0x70), atari_pen_pair(0x9a, 0x9a));
  // The zero is a marker: a rewrite of the entry would replace it with the 0x94, 0x9a pair.
  atari_video.colour_table[0x50] = 0;
  gtia_w(GTIA_COLPF1, 0x0a);  // the same value: nothing is rewritten
  EXPECT_EQ(pens(0x50), 0u);

  gtia_w(GTIA_COLBK, 0x36);
  gtia_w(GTIA_COLPM0 + 2, 0x22);
  gtia_w(GTIA_COLPF3, 0x44);
  // COLPF1 and COLPF2 keep their values from above. Code 0xc5 joins COLBK's hue 3 with luminance 5
  // into 0x35, and 0xe7 joins hue 7 with COLBK's luminance 6 into 0x76.
  const struct {
    int code;
    uint32_t pens;
  } cases[] = {
      {0x00, atari_pen_pair(0x36, 0x36)}, {0x02, atari_pen_pair(0x0a, 0x0a)}, {0x14, atari_pen_pair(0x22, 0x22)},
      {0x24, atari_pen_pair(0x22, 0x22)}, {0x5c, atari_pen_pair(0x22, 0x2a)}, {0x6f, atari_pen_pair(0x4a, 0x44)},
      {0x90, atari_pen_pair(0x36, 0x3a)}, {0xc5, atari_pen_pair(0x35, 0x35)}, {0xd2, atari_pen_pair(0x22, 0x22)},
      {0xd5, atari_pen_pair(0x0a, 0x0a)}, {0xdc, atari_pen_pair(0x36, 0x36)}, {0xe7, atari_pen_pair(0x76, 0x76)},
      {0xfe, atari_pen_pair(0x3e, 0x3e)}, {0xff, atari_pen_pair(0xff, 0xff)}, {0x33, atari_pen_pair(0, 0)},
  };
  for (const auto& c : cases) EXPECT_EQ(pens(c.code), c.pens) << std::hex << c.code;
}

TEST_F(Gtia, ConsoleKeys) {
  // Keys read active low: 7 means none held, and Start clears bit 0.
  EXPECT_EQ(gtia_r(GTIA_CONSOL), 7);
  hold(STDKEY_F2);  // Start
  input_frame();
  EXPECT_EQ(gtia_r(GTIA_CONSOL), 6);
  // Start is still held here, yet its bit reads 1 after the write.
  gtia_w(GTIA_CONSOL, 0x07);
  EXPECT_EQ(gtia_r(GTIA_CONSOL), 7);
}

// The a5200 configures no DAC: a CONSOL write must not reach one.
TEST_F(Gtia, ConsolWriteWithoutDacLeavesTheSoundAlone) {
  // A nonzero level makes a change visible if a CONSOL write were to set the DAC to 0.
  dac_level_write(0, 0x10);
  int16_t before = 0, after = 0;
  dac_fill_stream(0, &before, 1);
  gtia_w(GTIA_CONSOL, 0x08);
  gtia_w(GTIA_CONSOL, 0x00);
  dac_fill_stream(0, &after, 1);
  EXPECT_EQ(after, before);
  EXPECT_EQ(gtia.write_regs[GTIA_CONSOL], 0);
}

TEST_F(Gtia, TriggersLatchWithGractl) {
  hold(STDKEY_F5);  // trigger 0 pressed
  input_frame();
  // Triggers are sampled as lines run, and 0 means pressed.
  run_to_line(249);
  EXPECT_EQ(gtia_r(GTIA_TRIG0), 0);
  EXPECT_EQ(gtia_r(GTIA_TRIG0 + 1), 1);
  keys_.release_all();
  input_frame();
  // `run_to_line` returns at once when already on the requested line, so going to 0 first forces
  // another sampling.
  run_to_line(0);
  run_to_line(249);
  EXPECT_EQ(gtia_r(GTIA_TRIG0), 1);  // not latched: released again
  // Latching is turned on while the trigger reads 1, so the final 0 must come from the press that
  // follows. One frame samples the press and the next runs with the key released.
  gtia_w(GTIA_GRACTL, 4);
  hold(STDKEY_F5);
  input_frame();
  run_to_line(0);
  run_to_line(249);
  keys_.release_all();
  input_frame();
  run_to_line(0);
  run_to_line(249);
  EXPECT_EQ(gtia_r(GTIA_TRIG0), 0);  // latched
}

}  // namespace
}  // namespace atari_video_test
