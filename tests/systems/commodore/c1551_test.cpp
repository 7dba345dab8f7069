// The C16's parallel drives through their ports: the "$" listing of an
// empty and of a test disk, LOAD "*", a 17-character name, the drive
// prefix, the status 3 before the last byte, hostile disks (a chain that
// loops, bad links, a last sector too short, a looping directory), bad
// commands, host-mode names that would leave the directory, and the image
// sizes a drive takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "c16_d64.h"
#include "c16_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;
using c16_test::D64;

// Caps the reads in receive(), so a drive whose status never reaches 3 fails its test instead of
// hanging it. The answers expected here are at most a few hundred bytes, far below the cap.
constexpr int kMaxAnswer = 0x20000;

class C1551Test : public C16Fixture {
 protected:
  C1551Drive& d8() { return c1551_drive[0]; }
  // Sets the image and mode directly, so the size check and file opening of c16_floppy_images_open
  // play no part. Mode 0 makes the drive answer from the image; without this call it stays in mode
  // 1, the host directory.
  void insert(const D64& disk) {
    d8().image = disk.bytes;
    d8().mode = 0;
  }
  // Register 3 makes port A an output, and 0x40 in register 5 does the same for the strobe bit.
  // Each byte must be on port A before the strobe rises, and the strobe drops again so that the
  // next byte gets its own rise.
  void send(const Bytes& bytes) {
    c16_drive8_port_w(3, 0xff);
    c16_drive8_port_w(2, 0x00);
    c16_drive8_port_w(5, 0x40);
    for (uint8_t b : bytes) {
      c16_drive8_port_w(0, b);
      c16_drive8_port_w(2, 0x40);
      EXPECT_EQ(c16_drive8_port_r(2) & 0x80, 0);  // the drive's line low after a rise
      c16_drive8_port_w(2, 0x00);
    }
  }
  // The name sits between two leading and three trailing bytes, so "HELLO" makes a 10-byte command
  // and a 17-character name one of 22.
  static Bytes command(const std::string& name) {
    Bytes c;
    c.reserve(name.size() + 5);
    c.push_back(0x20);
    c.push_back(0xf0);
    for (char ch : name) c.push_back(uint8_t(ch));
    for (uint8_t tail : {0x3f, 0x3f, 0x60}) c.push_back(tail);
    return c;
  }
  // The answer, read as the KERNAL does: the status, then the byte, until
  // the status reads 3. `ended` tells whether the status ever did.
  Bytes receive(bool* ended = nullptr) {
    c16_drive8_port_w(3, 0x00);
    Bytes out;
    for (int n = 0; n < kMaxAnswer; ++n) {
      // The status has to be read before the data, because reading port A moves on to the next
      // byte. The byte read under status 3 still belongs to the answer and is kept.
      const int status = c16_drive8_port_r(1);
      out.push_back(uint8_t(c16_drive8_port_r(0)));
      if (status == C1551_STATUS_END) {
        if (ended) *ended = true;
        return out;
      }
    }
    if (ended) *ended = false;
    return out;
  }
  Bytes load(const std::string& name) {
    send(command(name));
    return receive();
  }
  // A failed command: status 3 at once and no data (port A reads 0xFF).
  void expect_refused(const Bytes& cmd) {
    send(cmd);
    // Checked before receive(), since a file holding the single byte 0xFF would give the same
    // answer as a refusal.
    EXPECT_FALSE(d8().data_available);
    EXPECT_EQ(receive(), Bytes{0xff});
  }
};

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }
Bytes padded(const std::string& s) {
  Bytes b = text(s);
  b.resize(16, 0xa0);
  return b;
}
Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST_F(C1551Test, ListingOfAnEmptyDiskCountsTrack18InTheBlocksFree) {
  insert(D64());
  // 664 of the other tracks and track 18's 17 (the map keeps track 18 in).
  const Bytes expected = cat({{0x00, 0x00, 0x1b, 0x00, 0x00, 0x00, 0x22}, padded("ORVO TEST DISK"),
                              {0x22, 0x20, 'O', 'T', 0x20, '2', 'A', 0x00},
                              {0x0e, 0x00, 681 & 0xff, 681 >> 8}, text("BLOCKS FREE"), {0x00}});
  // The 0x1b after the first two zeros equals the number of bytes that follow its high byte, up to
  // the line's closing zero: 3 + 16 + 8 = 27.
  EXPECT_EQ(load("$"), expected);
  EXPECT_FALSE(d8().data_available);
}

TEST_F(C1551Test, ListingShowsEachClosedEntry) {
  D64 disk = c16_test::test_disk();
  disk.add("BIG", Bytes(254 * 12, 1), 1);  // 12 blocks, SEQ
  insert(disk);
  const Bytes all = load("$");
  const Bytes hello = cat({{28, 0x00, 2, 0, 0x20, 0x20, 0x20, 0x22}, padded("HELLO"), {0x22, 0x20}, text("PRG"), {0}});
  const Bytes big = cat({{27, 0x00, 12, 0, 0x20, 0x20, 0x22}, padded("BIG"), {0x22, 0x20}, text("SEQ"), {0}});
  EXPECT_NE(std::search(all.begin(), all.end(), hello.begin(), hello.end()), all.end());
  EXPECT_NE(std::search(all.begin(), all.end(), big.begin(), big.end()), all.end());
  // HELLO's 300 bytes take 2 blocks of 254, the 10-byte file 1 and BIG 12, which leaves 666.
  const int free_blocks = 681 - 2 - 1 - 12;
  const Bytes tail = cat({{0x0e, 0x00, uint8_t(free_blocks & 0xff), uint8_t(free_blocks >> 8)}, text("BLOCKS FREE"), {0x00}});
  EXPECT_TRUE(std::equal(tail.rbegin(), tail.rend(), all.rbegin()));
}

TEST_F(C1551Test, NamesFindTheirFiles) {
  insert(c16_test::test_disk());
  // 300 bytes cross a sector boundary (254 + 46), so loading HELLO also follows a chain link. It
  // is the first directory entry, which is why "*" finds it.
  const Bytes hello = c16_test::counting(300, 0x01), sixteen = c16_test::counting(10, 0x40);
  const struct {
    const char* name;
    Bytes data;
  } cases[] = {
      {"*", hello},
      {"HELLO", hello},
      {"0:HELLO", hello},
      {"SIXTEEN CHARS NM", sixteen},
      {"SIXTEEN CHARS NMX", sixteen},  // 17 characters: the first 16 match
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(load(c.name), c.data);
  }
  // A name shorter or longer than the stored one must not match; only characters past the 16th are
  // ignored.
  for (const char* name : {"HEL", "HELLOX", "NOTHERE"}) {
    SCOPED_TRACE(name);
    expect_refused(command(name));
  }
}

TEST_F(C1551Test, StatusThreeReadsJustBeforeTheLastByte) {
  insert(c16_test::test_disk());
  send(command("SIXTEEN CHARS NM"));
  c16_drive8_port_w(3, 0x00);
  // Reads the ports by hand because receive() doesn't report the status of each byte. The file is
  // 0x40 to 0x49: nine bytes under status 0, then the last under status 3.
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(c16_drive8_port_r(1), 0) << i;
    EXPECT_EQ(c16_drive8_port_r(0), 0x40 + i);
  }
  EXPECT_EQ(c16_drive8_port_r(1), C1551_STATUS_END);
  EXPECT_EQ(c16_drive8_port_r(0), 0x49);
  EXPECT_EQ(c16_drive8_port_r(0), 0xff);  // no answer left
}

// HELLO occupies sectors 0 and 1 of track 1, and its last sector normally has 47 in byte 1 (46
// data bytes + 1). Several cases leave the first sector intact, yet the whole load must be
// refused, with no partial data.
TEST_F(C1551Test, HostileDisksAnswerStatusThreeAndStop) {
  const struct {
    const char* what;
    void (*spoil)(D64&);
    const char* name;
  } cases[] = {
      {"file chain loops", [](D64& d) { d.sector(1, 1)[0] = 1, d.sector(1, 1)[1] = 0; }, "HELLO"},
      {"link to track 40", [](D64& d) { d.sector(1, 0)[0] = 40; }, "HELLO"},
      {"link to sector 21 of track 1", [](D64& d) { d.sector(1, 0)[1] = 21; }, "HELLO"},
      {"first sector out of range", [](D64& d) { d.sector(18, 1)[2 + 2] = 25; }, "*"},
      {"last sector byte 1 of 1", [](D64& d) { d.sector(1, 1)[1] = 1; }, "HELLO"},
      {"last sector byte 1 of 0", [](D64& d) { d.sector(1, 1)[1] = 0; }, "HELLO"},
      {"directory link to sector 30", [](D64& d) { d.sector(18, 1)[0] = 18, d.sector(18, 1)[1] = 30; }, "NOTHERE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh disk for each case keeps the damage from adding up.
    D64 disk = c16_test::test_disk();
    c.spoil(disk);
    insert(disk);
    expect_refused(command(c.name));
  }
}

TEST_F(C1551Test, ALoopingDirectoryEndsItsListing) {
  D64 disk = c16_test::test_disk();
  disk.sector(18, 1)[0] = 18, disk.sector(18, 1)[1] = 1;  // links to itself
  insert(disk);
  bool ended = false;
  send(command("$"));
  const Bytes all = receive(&ended);
  // Tells a listing that really ended from one cut off at kMaxAnswer.
  EXPECT_TRUE(ended);
  const Bytes tail = text("BLOCKS FREE");
  EXPECT_NE(std::search(all.begin(), all.end(), tail.begin(), tail.end()), all.end());
  EXPECT_EQ(load("*"), c16_test::counting(300, 0x01));
}

TEST_F(C1551Test, BadCommandsAnswerStatusThree) {
  insert(c16_test::test_disk());
  Bytes long_one = {0x20, 0xf0};
  // 40 bytes here and the closing 0x60 make 41, past the 32-byte limit.
  long_one.resize(40, 'A');
  long_one.push_back(0x60);
  const struct {
    const char* what;
    Bytes cmd;
  } cases[] = {
      {"no 0x20 0xF0", {'H', 'E', 0x3f, 0x3f, 0x60}},
      {"too short for a name", {0x20, 0xf0, 0x3f, 0x60}},
      {"only the bus bytes", {0x20, 0xf0, 0x60}},
      {"over 32 bytes", long_one},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expect_refused(c.cmd);
  }
  // The drive takes the next command as usual.
  EXPECT_EQ(load("*"), c16_test::counting(300, 0x01));
}

TEST_F(C1551Test, HostModeRefusesNamesThatLeaveTheDirectory) {
  // No disk is inserted, so the drive is still in host mode. NOFILE is a well-formed name that
  // simply doesn't exist in the directory.
  ASSERT_EQ(d8().mode, 1);
  for (const char* name : {"../SECRET", "A/B", "A\\B", "..", "A\x01", "NOFILE"}) {
    SCOPED_TRACE(name);
    expect_refused(command(name));
  }
  EXPECT_EQ(log_.text().find("loading file"), std::string::npos);
}

TEST_F(C1551Test, DrivesTakeOnlyWholeImagesOfTheRightSize) {
  // An empty string means accepted. 174848 is 683 sectors of 256 bytes; 175531 adds one byte per
  // sector.
  EXPECT_EQ(c1551_check_image(174848), "");
  EXPECT_EQ(c1551_check_image(175531), "");
  EXPECT_NE(c1551_check_image(174847), "");
  EXPECT_NE(c1551_check_image(0), "");
  // The two unusable images come first, to show that they don't use up a drive. The good one's
  // upper-case extension must be recognised too.
  run_options.rom_names[0] = write_file("short.d64", Bytes(1000, 0));
  run_options.rom_names[1] = dir_.path() + "/missing.d64";
  run_options.rom_names[2] = write_file("good.D64", c16_test::test_disk().bytes);
  c16_floppy_images_open("c16");
  EXPECT_EQ(c1551_drive[0].mode, 0);  // the good one, in the first free drive
  EXPECT_EQ(c1551_drive[0].image.size(), size_t(D64_SIZE));
  EXPECT_EQ(c1551_drive[1].mode, 1);
  EXPECT_TRUE(c1551_drive[1].image.empty());
}

// The cases are the first track of each sector-count zone and the last track, whose 17 sectors end
// at 683 * 256 = 174848, the image size.
TEST(D64Layout, TracksStartAfterTheSectorsBeforeThem) {
  const struct {
    int track, offset, sectors;
  } cases[] = {{1, 0, 21}, {18, 17 * 21 * 256, 19}, {25, (17 * 21 + 7 * 19) * 256, 18},
               {31, (17 * 21 + 7 * 19 + 6 * 18) * 256, 17}, {35, (683 - 17) * 256, 17}};
  for (const auto& c : cases) {
    EXPECT_EQ(d64_track_offset(c.track), c.offset) << c.track;
    EXPECT_EQ(d64_sectors(c.track), c.sectors) << c.track;
  }
}

}  // namespace
