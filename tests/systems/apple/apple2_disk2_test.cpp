// The Disk II: the nibble image built from .dsk files (the sector layout,
// every sector decoded back to the file's bytes), short, missing and 2IMG
// files, the stepper, and the nibble reads of slot 6.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "systems/apple/apple2_fixture.h"

namespace {

namespace img = apple2_images;

// The host keyboard's lights as the input layer keeps them.
constexpr int LED_0 = 0x200, LED_2 = 0x100, LEDS_0_2 = LED_0 | LED_2;

class Disk2Test : public Apple2Fixture {
 protected:
  void load(const std::vector<uint8_t>& bytes, const std::string& name = "test.dsk") {
    floppy(0, name, bytes);
    apple2_disk2_load_track(0);
  }
  const std::vector<uint8_t>& nibbles() { return apple2_disk2.drives[0].nibbles; }
  const uint8_t* sector_at(int track, int physical) {
    return nibbles().data() + track * DISK2_TRACK_NIBBLES + physical * DISK2_SECTOR_NIBBLES;
  }
  Disk2Drive& drive() { return apple2_disk2.drives[0]; }
};

int decode_44(const uint8_t* p) { return ((p[0] << 1) | 1) & p[1]; }

// The 6-and-2 data field back to 256 bytes, as a drive's reader does it;
// false when the checksum nibble does not match.
bool decode_62(const uint8_t* field, std::array<uint8_t, 256>& out) {
  int reverse[256];
  std::fill(std::begin(reverse), std::end(reverse), -1);
  for (int i = 0; i < 64; ++i) reverse[disk2_translate[i]] = i;
  int values[342], prev = 0;
  for (int i = 0; i < 342; ++i) {
    if (reverse[field[i]] < 0) return false;
    values[i] = prev ^ reverse[field[i]];
    prev = values[i];
  }
  if (reverse[field[342]] != prev) return false;
  for (int j = 0; j < 256; ++j) {
    const int pair = (values[j % 86] >> (2 * (j / 86))) & 3;
    out[size_t(j)] = uint8_t(values[86 + j] << 2 | (pair & 1) << 1 | pair >> 1);
  }
  return true;
}

TEST_F(Disk2Test, Track0BeginsWithTheGapAndTheAddressField) {
  load(img::disk());
  const std::vector<uint8_t> first(nibbles().begin(), nibbles().begin() + 21);
  const std::vector<uint8_t> want = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xd5, 0xaa, 0x96, 0xff,
                                     0xfe, 0xaa, 0xaa, 0xaa, 0xaa, 0xff, 0xfe, 0xde, 0xaa, 0xeb};
  EXPECT_EQ(first, want);
  const uint8_t* s = sector_at(0, 0);
  EXPECT_EQ(std::vector<uint8_t>(s + 21, s + 28), (std::vector<uint8_t>{0xff, 0xff, 0xff, 0xff, 0xd5, 0xaa, 0xad}));
  EXPECT_EQ(std::vector<uint8_t>(s + 371, s + 374), (std::vector<uint8_t>{0xde, 0xaa, 0xeb}));
}

TEST_F(Disk2Test, EverySectorDecodesBackToTheFileBytes) {
  const std::vector<uint8_t> disk = img::disk();
  load(disk);
  for (int t = 0; t < DISK2_TRACKS; ++t)
    for (int s = 0; s < DISK2_SECTORS; ++s) {
      const uint8_t* p = sector_at(t, s);
      ASSERT_EQ(decode_44(p + 10), DISK2_VOLUME);
      ASSERT_EQ(decode_44(p + 12), t);
      ASSERT_EQ(decode_44(p + 14), s);
      ASSERT_EQ(decode_44(p + 16), DISK2_VOLUME ^ t ^ s);
      std::array<uint8_t, 256> bytes{};
      ASSERT_TRUE(decode_62(p + 28, bytes)) << "track " << t << " sector " << s;
      const size_t at = size_t(t * img::TRACK + disk2_interleave[s] * img::SECTOR);
      ASSERT_TRUE(std::equal(bytes.begin(), bytes.end(), disk.begin() + long(at))) << "track " << t << " sector " << s;
    }
}

TEST_F(Disk2Test, A34TrackFileStopsAtTrack34AndLeavesItBlank) {
  load(img::disk(34));
  EXPECT_NE(log_.text().find("Couldn't read track 34 sector 0 (pos: 139264).\n"), std::string::npos) << log_.text();
  EXPECT_EQ(sector_at(33, 15)[371], 0xde);
  for (int i = 0; i < DISK2_TRACK_NIBBLES; ++i) ASSERT_EQ(sector_at(34, 0)[i], 0xff) << i;
}

TEST_F(Disk2Test, MissingAndRefusedImagesReadBlank) {
  apple2_disk2_load_track(0);  // no name
  EXPECT_NE(log_.take().find("Couldn't open image.\n"), std::string::npos);
  EXPECT_EQ(int(nibbles().size()), DISK2_IMAGE_NIBBLES);
  EXPECT_EQ(nibbles()[7], 0xff);
  // A named disk that is not there is told by name.
  run_options.floppy_names[0] = "nothere.dsk";
  apple2_disk2_load_track(0);
  EXPECT_NE(log_.take().find("nothere.dsk: "), std::string::npos);
  EXPECT_EQ(nibbles()[7], 0xff);
  // A 2IMG file in ProDOS order is refused whole: no header bytes become sectors.
  load(img::two_img(1), "prodos.2mg");
  EXPECT_NE(log_.take().find("ProDOS or nibble order"), std::string::npos);
  EXPECT_EQ(nibbles()[7], 0xff);
  // So is one whose data offset points far past any header.
  std::vector<uint8_t> far = img::two_img(0);
  far[0x1b] = 0x7f;
  load(far, "far.2mg");
  EXPECT_NE(log_.take().find("data offset"), std::string::npos);
  EXPECT_EQ(nibbles()[7], 0xff);
}

TEST_F(Disk2Test, A2imgInDosOrderIsReadFromItsDataOffset) {
  load(img::two_img(0), "dos.2mg");
  const std::vector<uint8_t> plain = nibbles();
  load(img::disk());
  EXPECT_EQ(plain, nibbles());
}

TEST_F(Disk2Test, StepperMovesTowardsTheAdjacentPhaseAndStaysOnTheDisk) {
  load(img::disk());
  struct Case {
    int head, phase, after;
  } cases[] = {
      {0, 1, 1},    // the next phase up
      {0, 3, 0},    // down from 0 stays at 0
      {0, 2, 0},    // the opposite phase pulls neither way
      {0, 0, 0},    // the phase under the head
      {35, 0, 36},  // the first step after a start: track 18
      {36, 3, 35},
      {17, 3, 17},  // (head + 2) mod 4
      {69, 2, 69},  // up from the last half-track stays there
      {68, 1, 69},
  };
  for (const Case& c : cases) {
    drive().head = c.head;
    apple2_slot6_r(2 * c.phase + 1);
    EXPECT_EQ(drive().head, c.after) << "head " << c.head << " phase " << c.phase;
    EXPECT_EQ(drive().track_offset, (c.after / 2) * DISK2_TRACK_NIBBLES);
    apple2_slot6_r(2 * c.phase);  // off: nothing moves
    EXPECT_EQ(drive().head, c.after);
  }
}

TEST_F(Disk2Test, NibblesComeFromTrack0UntilTheFirstStep) {
  load(img::disk());
  EXPECT_EQ(drive().head, 35);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(apple2_slot6_r(0xc), nibbles()[size_t(i)]);
  apple2_slot6_r(0x1);  // phase 0 on: half-track 36, track 18
  EXPECT_EQ(apple2_slot6_r(0xc), nibbles()[size_t(18 * DISK2_TRACK_NIBBLES + 10)]);
  EXPECT_NE(log_.text().find("new track: 12\n"), std::string::npos);
}

TEST_F(Disk2Test, ReadsWrapAtTheTrackEndAndStopOutOfReadMode) {
  load(img::disk());
  for (int i = 0; i < DISK2_TRACK_NIBBLES; ++i) apple2_slot6_r(0xc);
  EXPECT_EQ(drive().position, 0);
  EXPECT_EQ(apple2_slot6_r(0xc), 0xff);
  EXPECT_EQ(drive().position, 1);
  EXPECT_EQ(apple2_slot6_r(0xf), 0);  // read mode off
  EXPECT_EQ(apple2_slot6_r(0xc), 0);
  EXPECT_EQ(drive().position, 1);
  EXPECT_EQ(apple2_slot6_r(0xe), 0x80);  // read mode on; write-protected
  EXPECT_EQ(apple2_slot6_r(0xd), 0x80);
  slot6_w(0xd, 0x5a);
  EXPECT_EQ(apple2_disk2.latch, 0x5a);
  EXPECT_EQ(apple2_slot6_r(0xc), 0xff);
}

TEST_F(Disk2Test, MotorAndDriveSwitchesLightTheLeds) {
  load(img::disk());
  apple2_disk2_init();
  EXPECT_EQ(input_led_bits() & LEDS_0_2, 0);
  apple2_slot6_r(0x9);  // motor on, drive 0: LED 0
  EXPECT_EQ(apple2_disk2.drives[0].motor, 1);
  EXPECT_EQ(input_led_bits() & LEDS_0_2, LED_0);
  apple2_slot6_r(0xb);  // drive 1 with drive 0's motor on: LED 2
  EXPECT_EQ(apple2_disk2.selected, 1);
  EXPECT_EQ(input_led_bits() & LEDS_0_2, LED_2);
  apple2_slot6_r(0x8);  // motor off: both dark
  EXPECT_EQ(input_led_bits() & LEDS_0_2, 0);
  EXPECT_EQ(apple2_disk2.drives[1].motor, 0);
  EXPECT_EQ(apple2_disk2.drives[0].motor, 1);
}

}  // namespace
