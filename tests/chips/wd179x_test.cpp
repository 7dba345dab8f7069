// The WD179x alone, driven through its register handlers on temporary plain
// and sector-map images.
#include "chips/wd179x.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "log_capture.h"
#include "wd179x_fixture.h"

namespace {

using namespace wd_test;

constexpr int kDefaultSize = 40 * 18 * 256;

class Wd179xTest : public Wd179xFixture {
 protected:
  // The default geometry (40 tracks, 1 side, 18 sectors of 256 bytes) on a
  // plain image of matching size.
  void default_disk(int dir_sector = 0, int dir_length = 0) {
    dir.write("disk.dsk", plain_image(kDefaultSize));
    ASSERT_NE(pick("disk.dsk"), nullptr);
    wd179x_define_geometry(0, 40, 1, 18, 256, dir_sector, dir_length);
  }
  // READ_SEC of (track, sector): the status right after the command.
  static int read_sector(int track, int sector) {
    wd179x_track_w(0, track);
    wd179x_sector_w(0, sector);
    wd179x_command_w(0, 0x80);
    return wd179x_drive(0)->status;
  }
};

TEST(Wd179xCrc, CheckValueOfTheStandardString) {
  const char* s = "123456789";
  EXPECT_EQ(wd179x_crc(reinterpret_cast<const uint8_t*>(s), 9), 0x29B1);
  // Feeding byte by byte gives the same.
  uint16_t crc = 0xFFFF;
  for (int i = 0; i < 9; i++) crc = wd179x_crc(reinterpret_cast<const uint8_t*>(s) + i, 1, crc);
  EXPECT_EQ(crc, 0x29B1);
}

TEST_F(Wd179xTest, SectorsOfThePlainImageAndTheirLimits) {
  default_disk();
  struct Case {
    int track, head, sector;
    int status;   // after the command
    long offset;  // of the data, when found
  };
  const Case cases[] = {
      {0, 0, 0, 0x03, 0},
      {0, 0, 17, 0x03, 4352},
      {0, 0, 18, 0x10, -1},                   // sectors count from 0
      {39, 0, 17, 0x03, kDefaultSize - 256},  // the last sector
      {40, 0, 0, 0x10, -1},                   // one track past the disk
      {41, 0, 0, 0x10, -1},                   // tracks + 1: inside the slack, outside the image
      {42, 0, 0, 0x10, -1},
      {0, 1, 0, 0x10, -1},                    // a second side this disk lacks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "track " << c.track << " head " << c.head << " sector " << c.sector);
    ASSERT_NE(wd179x_pick_drive(0, c.head, record_event, (dir / "disk.dsk").c_str()), nullptr);
    events.clear();
    EXPECT_EQ(read_sector(c.track, c.sector), c.status);
    if (c.offset < 0) {
      EXPECT_TRUE(events.empty()) << "a refused sector sends no event";
      EXPECT_EQ(wd179x_drive(0)->data_count, 0);
      continue;
    }
    std::vector<uint8_t> data = read_data(256);
    for (int i = 0; i < 256; i++) ASSERT_EQ(data[size_t(i)], plain_byte(size_t(c.offset + i))) << i;
  }
}

TEST_F(Wd179xTest, ReadSectorEventsStatusAndDrq) {
  default_disk(/*dir_sector=*/20, /*dir_length=*/2);
  struct Case {
    int track, sector;
    int final_status;
  };
  // Linear sectors 20 and 21 (track 1, sectors 2 and 3) are the directory.
  for (const Case& c : {Case{0, 5, 0x00}, Case{1, 2, 0x20}, Case{1, 3, 0x20}, Case{1, 4, 0x00}}) {
    SCOPED_TRACE(testing::Message() << "track " << c.track << " sector " << c.sector);
    events.clear();
    EXPECT_EQ(read_sector(c.track, c.sector), 0x03);  // BUSY and DRQ
    EXPECT_EQ(events, std::vector<int>{WD179X_EVENT_DRQ_SET});
    EXPECT_EQ(status() & 0x03, 0x03);
    read_data(1);
    // The data read cleared bit 1; the next status read shows the request's
    // bit again (returned by the read after it).
    EXPECT_EQ(status() & 0x02, 0x00);
    EXPECT_EQ(status() & 0x02, 0x02);
    read_data(255);
    EXPECT_EQ(events, (std::vector<int>{WD179X_EVENT_DRQ_SET, WD179X_EVENT_IRQ_CLEAR, WD179X_EVENT_IRQ_CLEAR,
                                        WD179X_EVENT_IRQ_CLEAR, WD179X_EVENT_DRQ_CLEAR, WD179X_EVENT_IRQ_SET}));
    EXPECT_EQ(status(), c.final_status);
    // Past the end the data register keeps its last byte.
    const int last = wd179x_data_r(0);
    EXPECT_EQ(wd179x_data_r(0), last);
  }
}

TEST_F(Wd179xTest, TypeOneCommandsBusyCountAndIndexPulse) {
  default_disk();
  // SEEK 0 -> 10 with step rate 3: BUSY for 40 status reads, bit 1 toggling.
  seek(10, 3);
  EXPECT_EQ(wd179x_track_r(0), 10);
  int previous = -1;
  for (int i = 0; i < 40; i++) {
    const int s = status();
    ASSERT_EQ(s & 0x01, 0x01) << "read " << i;
    if (previous >= 0) {
      ASSERT_NE(s & 0x02, previous & 0x02) << "read " << i;
    }
    previous = s;
  }
  EXPECT_EQ(status() & 0x01, 0x00);
  // A seek that takes no time ends one still running: BUSY does not stick.
  seek(20, 3);
  seek(20, 3);
  EXPECT_EQ(wd179x_drive(0)->status & 0x01, 0x00);
  seek(10);

  // RESTORE from track 0: no busy count, TRACK 0 set.
  wd179x_command_w(0, 0x03);  // back to 0 first (busy 10 x 4)
  for (int i = 0; i < 40; i++) status();
  wd179x_command_w(0, 0x00);
  EXPECT_EQ(wd179x_drive(0)->busy_count, 0);
  const int s = status();
  EXPECT_EQ(s & 0x01, 0);
  EXPECT_EQ(s & 0x04, 0x04);

  struct Step {
    int command, track_after, track_reg_after;
  };
  // Steps from track 5 with the track register at 5.
  const Step steps[] = {
      {0x40, 6, 5},  // STEP_IN, no update
      {0x50, 6, 6},  // STEP_IN with update
      {0x70, 4, 4},  // STEP_OUT with update
      {0x30, 4, 4},  // STEP in the last direction (out), with update
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(testing::Message() << "command " << std::hex << st.command);
    seek(5);
    wd179x_command_w(0, st.command);
    EXPECT_EQ(wd179x_drive(0)->track, st.track_after);
    EXPECT_EQ(wd179x_track_r(0), st.track_reg_after);
    EXPECT_EQ(wd179x_drive(0)->busy_count, 1);
  }
  // Verify without update after a step: the track register differs (0x10).
  seek(5);
  wd179x_command_w(0, 0x44);
  EXPECT_EQ(wd179x_drive(0)->status & 0x10, 0x10);
  // Head load sets 0x20; stepping out at 0 stays at 0.
  wd179x_command_w(0, 0x00);
  wd179x_command_w(0, 0x68);
  EXPECT_EQ(wd179x_drive(0)->track, 0);
  EXPECT_EQ(wd179x_drive(0)->status & 0x24, 0x24);
  // A seek beyond the disk sets 0x10; a long seek's busy count stops at 255.
  seek(255, 3);
  EXPECT_EQ(wd179x_drive(0)->busy_count, 255);
  EXPECT_EQ(wd179x_drive(0)->status & 0x10, 0x10);
  events.clear();
  for (int command : {0x00, 0x13, 0x23, 0x43, 0x63}) wd179x_command_w(0, command);
  EXPECT_TRUE(events.empty()) << "type I commands send no event";
}

TEST_F(Wd179xTest, DensityBytesForceInterruptAndRegisters) {
  default_disk();
  wd179x_command_w(0, 0x13);  // something running
  const uint8_t before = wd179x_drive(0)->status;
  wd179x_command_w(0, 0xFE);
  EXPECT_EQ(wd179x_drive(0)->density, WD179X_DENSITY_FM);
  wd179x_command_w(0, 0xFF);
  EXPECT_EQ(wd179x_drive(0)->density, WD179X_DENSITY_MFM);
  EXPECT_EQ(wd179x_drive(0)->status, before) << "no command ran";
  wd179x_set_density(0, WD179X_DENSITY_FM);
  EXPECT_EQ(wd179x_drive(0)->density, WD179X_DENSITY_FM);

  EXPECT_EQ(read_sector(0, 1), 0x03);
  events.clear();
  wd179x_command_w(0, 0xD0);
  EXPECT_EQ(events, (std::vector<int>{WD179X_EVENT_DRQ_CLEAR, WD179X_EVENT_IRQ_CLEAR}));
  EXPECT_EQ(wd179x_drive(0)->data_count, 0);
  EXPECT_EQ(status() & 0x03, 0);

  wd179x_track_w(0, 0x21);
  wd179x_sector_w(0, 0x07);
  EXPECT_EQ(wd179x_track_r(0), 0x21);
  EXPECT_EQ(wd179x_drive(0)->track, 0x21) << "the track register write moves the head record too";
  EXPECT_EQ(wd179x_sector_r(0), 0x07);
}

TEST_F(Wd179xTest, WriteSectorReachesTheImageOnlyWhenWritable) {
  default_disk();
  std::vector<uint8_t> data(256);
  for (int i = 0; i < 256; i++) data[size_t(i)] = uint8_t(255 - i);
  wd179x_track_w(0, 3);
  wd179x_sector_w(0, 4);
  events.clear();
  wd179x_command_w(0, 0xA0);
  EXPECT_EQ(wd179x_drive(0)->status, 0x03);
  write_data(data);
  EXPECT_EQ(events, (std::vector<int>{WD179X_EVENT_DRQ_SET, WD179X_EVENT_DRQ_CLEAR, WD179X_EVENT_IRQ_SET}));
  EXPECT_EQ(wd179x_drive(0)->status, 0x00);
  std::vector<uint8_t> want = plain_image(kDefaultSize);
  std::memcpy(&want[(3 * 18 + 4) * 256], data.data(), 256);
  // In the file at once, before the drive is let go.
  EXPECT_EQ(dir.read("disk.dsk"), std::string(want.begin(), want.end()));
  wd179x_release_drive();
  EXPECT_EQ(dir.read("disk.dsk"), std::string(want.begin(), want.end()));

  // The same image inside an archive opens read-only: the write gets 0x40 and
  // type I commands show write protect.
  ASSERT_TRUE(dir.zip("wdtest.zip", {{"ro.dsk", std::string(want.begin(), want.end())}}));
  ASSERT_NE(wd179x_pick_drive(1, 0, record_event, "ro.dsk"), nullptr);
  wd179x_define_geometry(1, 40, 1, 18, 256, 0, 0);
  EXPECT_EQ(wd179x_drive(1)->image_writable, 0);
  wd179x_command_w(0, 0x00);
  EXPECT_EQ(wd179x_drive(1)->status & 0x40, 0x40);
  wd179x_command_w(0, 0xA0);
  write_data(data);
  EXPECT_EQ(wd179x_drive(1)->status, 0x40);
}

// A standard double-density track of `ids` sectors of 256 bytes (size code
// `code`), sector i's data filled with (i + 0x30); gaps as a formatter writes them.
std::vector<uint8_t> format_track(int track, int ids, int code, int gap3 = 10) {
  std::vector<uint8_t> t;
  auto put = [&](int n, uint8_t b) { t.insert(t.end(), size_t(n), b); };
  put(80, 0x4E), put(12, 0x00), put(3, 0xF6), put(1, 0xFC), put(50, 0x4E);
  for (int i = 0; i < ids; i++) {
    put(12, 0x00), put(3, 0xF5), put(1, 0xFE);
    t.insert(t.end(), {uint8_t(track), 0, uint8_t(i), uint8_t(code)});
    put(1, 0xF7), put(22, 0x4E), put(12, 0x00), put(3, 0xF5), put(1, 0xFB);
    put(128 << (code & 3), uint8_t(0x30 + i));
    put(1, 0xF7), put(gap3, 0x4E);
  }
  t.resize(WD179X_TRACK_LENGTH_MFM, 0x4E);
  return t;
}

TEST_F(Wd179xTest, WriteTrackOfEighteenIds) {
  default_disk();
  seek(2);
  wd179x_command_w(0, 0xF0);
  EXPECT_EQ(wd179x_drive(0)->data_count, WD179X_TRACK_LENGTH_MFM);
  write_data(format_track(2, 18, 1));
  const Wd179xDrive& d = *wd179x_drive(0);
  EXPECT_EQ(d.formatted_count, 18);
  EXPECT_EQ(d.status, 0x00);
  for (int i = 0; i < 18; i++) {
    EXPECT_EQ(d.id_table[i][2], i);
    EXPECT_EQ(d.buffer[d.id_data_offsets[i]], 0x30 + i);
  }
  // A read of a sector of the formatted track comes from the track buffer.
  wd179x_sector_w(0, 7);
  wd179x_command_w(0, 0x80);
  EXPECT_EQ(read_data(256), std::vector<uint8_t>(256, 0x37));
  wd179x_release_drive();
  const std::string image = dir.read("disk.dsk");
  for (int i = 0; i < 18; i++)
    EXPECT_EQ(image.substr(size_t((2 * 18 + i) * 256), 256), std::string(256, char(0x30 + i))) << i;
  EXPECT_EQ(image.substr(0, 256), [] {
    auto v = plain_image(256);
    return std::string(v.begin(), v.end());
  }()) << "other tracks untouched";
}

TEST_F(Wd179xTest, ReadTrackFollowsTheTemplate) {
  default_disk();
  wd179x_command_w(0, 0xE0);
  ASSERT_EQ(wd179x_drive(0)->status, 0x03);
  const std::vector<uint8_t> t = read_data(WD179X_TRACK_LENGTH_MFM);
  size_t at = 0;
  auto expect_run = [&](int n, uint8_t b) {
    for (int i = 0; i < n; i++, at++) ASSERT_EQ(t[at], b) << "offset " << at;
  };
  expect_run(16, 0x4E);
  expect_run(8, 0x00);
  expect_run(3, 0xA1);
  for (int s = 0; s < 18; s++) {
    SCOPED_TRACE(testing::Message() << "sector " << s);
    expect_run(1, 0xFE);
    const uint8_t id[4] = {0, 0, uint8_t(s), 1};
    ASSERT_EQ(0, std::memcmp(&t[at], id, 4));
    const uint16_t id_crc = wd179x_crc(id, 4);
    EXPECT_EQ(t[at + 4], uint8_t(id_crc));
    EXPECT_EQ(t[at + 5], uint8_t(id_crc >> 8));
    at += 6;
    expect_run(22, 0x4E);
    expect_run(12, 0x00);
    expect_run(3, 0xA1);
    expect_run(1, 0xFB);
    for (int i = 0; i < 256; i++) ASSERT_EQ(t[at + size_t(i)], plain_byte(size_t(s * 256 + i)));
    const uint16_t data_crc = wd179x_crc(&t[at], 256);
    at += 256;
    EXPECT_EQ(t[at], uint8_t(data_crc));
    EXPECT_EQ(t[at + 1], uint8_t(data_crc >> 8));
    at += 2;
    expect_run(16, 0x4E);
    expect_run(8, 0x00);
  }
  expect_run(int(WD179X_TRACK_LENGTH_MFM - at), 0xFF);

  // Single density: the track is 3,172 bytes long and ends inside a sector.
  wd179x_command_w(0, 0xFE);
  wd179x_command_w(0, 0xE0);
  EXPECT_EQ(wd179x_drive(0)->data_count, WD179X_TRACK_LENGTH_FM);
}

TEST_F(Wd179xTest, ReadDamReportsTheSizeCode) {
  struct Case {
    int length, size_code;
  };
  for (const Case& c : {Case{128, 0}, Case{256, 1}, Case{512, 2}, Case{1024, 3}}) {
    SCOPED_TRACE(c.length);
    dir.write("dam.dsk", plain_image(size_t(40 * 2 * c.length)));
    wd179x_setup(1);
    ASSERT_NE(pick("dam.dsk"), nullptr);
    wd179x_define_geometry(0, 40, 1, 2, c.length, 0, 0);
    for (int n : {0, 1, 0}) {  // the ID counter wraps at the sectors per track
      wd179x_command_w(0, 0xC0);
      ASSERT_EQ(wd179x_drive(0)->status, 0x03);
      const std::vector<uint8_t> id = read_data(6);
      const uint16_t crc = wd179x_crc(id.data(), 4);
      EXPECT_EQ(id, (std::vector<uint8_t>{0, 0, uint8_t(n), uint8_t(c.size_code), uint8_t(crc), uint8_t(crc >> 8)}));
    }
  }
}

TEST_F(Wd179xTest, PickingDrivesAndNames) {
  dir.write("a.dsk", plain_image(kDefaultSize));
  dir.write("b.dsk", plain_image(kDefaultSize));
  LogCapture log;
  OsdFile* a = pick("a.dsk");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(pick("a.dsk", 1), a) << "the same name keeps the open image";
  EXPECT_EQ(wd179x_drive(0)->head, 1);
  OsdFile* b = pick("b.dsk");
  ASSERT_NE(b, nullptr);
  EXPECT_NE(log.text().find("WD179X close image #0"), std::string::npos);
  EXPECT_EQ(pick(""), nullptr);
  EXPECT_EQ(wd179x_drive(0)->status, 0x80);
  EXPECT_EQ(pick("missing.dsk"), nullptr);
  EXPECT_EQ(wd179x_drive(0)->status, 0x80);
  EXPECT_EQ(wd179x_pick_drive(4, 0, record_event, "a.dsk"), nullptr);
  // Without a configured host unit "fd0.dsk" is a file like any other.
  dir.write("fd0.dsk", plain_image(kDefaultSize));
  OsdFile* f = wd179x_pick_drive(2, 0, record_event, "fd0.dsk");
  ASSERT_NE(f, nullptr);
  EXPECT_NE(f, WD179X_HOST_IMAGE);
  EXPECT_NE(log.text().find("no host floppy is configured"), std::string::npos);
  wd179x_release_drive();
  EXPECT_EQ(wd179x_drive(2)->image, nullptr);
  wd179x_define_geometry(7, 40, 1, 18, 256, 0, 0);
  EXPECT_NE(log.text().find("WD179X drive #7 not supported!\n"), std::string::npos);
  wd179x_stop();
  EXPECT_EQ(wd179x_drive(0)->image, nullptr);
}

// A sector-map image: entries {track, sector, flags}, then the data.
std::vector<uint8_t> map_image(const std::vector<std::array<uint8_t, 3>>& entries, bool end_mark = true) {
  std::vector<uint8_t> v(WD179X_MAP_SIZE, 0);
  size_t at = 0;
  for (const auto& e : entries) {
    std::memcpy(&v[at], e.data(), 3);
    at += 3;
  }
  if (end_mark) v[at] = 0xFF;
  for (size_t i = 0; i < entries.size(); i++)
    for (int b = 0; b < 256; b++) v.push_back(uint8_t(0x40 + i));
  return v;
}

TEST_F(Wd179xTest, SectorMapImages) {
  // Entry 2 is side 1; entry 3 carries a deleted data mark.
  dir.write("map.dsk", map_image({{0, 0, 0x00}, {0, 1, 0x00}, {0, 1, 0x10}, {5, 9, 0x20}}));
  ASSERT_NE(pick("map.dsk"), nullptr);
  int tracks = -1, sides = -1, sectors = -1;
  wd179x_read_sector_map(0, &tracks, &sides, &sectors);
  EXPECT_EQ(tracks, 5);  // the highest values, not the counts
  EXPECT_EQ(sides, 1);
  EXPECT_EQ(sectors, 9);
  EXPECT_EQ(wd179x_drive(0)->tracks, 6);
  EXPECT_EQ(wd179x_drive(0)->data_offset, WD179X_MAP_SIZE);
  struct Case {
    int head, track, sector;
    int status;
    uint8_t data;
    int final_status;
  };
  const Case cases[] = {
      {0, 0, 1, 0x03, 0x41, 0x00}, {1, 0, 1, 0x03, 0x42, 0x00}, {0, 5, 9, 0x03, 0x43, 0x20},
      {0, 5, 8, 0x10, 0, 0},       {1, 0, 0, 0x10, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "head " << c.head << " track " << c.track << " sector " << c.sector);
    pick("map.dsk", c.head);
    wd179x_track_w(0, c.track);
    wd179x_sector_w(0, c.sector);
    wd179x_command_w(0, 0x80);
    ASSERT_EQ(wd179x_drive(0)->status, c.status);
    if (c.status != 0x03) continue;
    EXPECT_EQ(read_data(256), std::vector<uint8_t>(256, c.data));
    EXPECT_EQ(wd179x_drive(0)->status, c.final_status);
  }
  // Another image on the drive is plain again: the map went with the old one.
  dir.write("plain.dsk", plain_image(kDefaultSize));
  pick("plain.dsk");
  wd179x_define_geometry(0, 40, 1, 18, 256, 0, 0);
  wd179x_track_w(0, 0);
  wd179x_sector_w(0, 3);
  wd179x_command_w(0, 0x80);
  EXPECT_EQ(read_data(1)[0], plain_byte(3 * 256));
}

TEST_F(Wd179xTest, FirstSectorIdShiftsTheIndex) {
  default_disk();
  wd179x_define_geometry(0, 40, 1, 18, 256, 0, 0, /*first_sector_id=*/1);
  EXPECT_EQ(read_sector(0, 0), 0x10);
  EXPECT_EQ(read_sector(0, 18), 0x03);
  EXPECT_EQ(read_data(1)[0], plain_byte(17 * 256));
  EXPECT_EQ(read_sector(0, 19), 0x10);
}

// Hostile images and programs: each ends with a status bit and a log line,
// never a read or write outside the controller's buffers (run under ASan).
TEST_F(Wd179xTest, HostileImagesAndGeometries) {
  LogCapture log;
  // A map of 8,704 bytes without an end mark: at most 2,901 entries.
  {
    std::vector<uint8_t> v(WD179X_MAP_SIZE, 0x07);
    dir.write("nomark.dsk", v);
    ASSERT_NE(pick("nomark.dsk"), nullptr);
    int t, s, n;
    wd179x_read_sector_map(0, &t, &s, &n);
    EXPECT_EQ(wd179x_drive(0)->map_entries, WD179X_MAP_ENTRIES);
    EXPECT_NE(log.text().find("no end mark"), std::string::npos);
    wd179x_track_w(0, 7);
    wd179x_sector_w(0, 7);
    wd179x_command_w(0, 0x80);
    EXPECT_EQ(wd179x_drive(0)->status, 0x04) << "data past the file's end is a short read";
  }
  // A header of 100 bytes: only the 33 entries read count, the rest is zero.
  {
    std::vector<uint8_t> v(100, 0x03);
    dir.write("short.dsk", v);
    wd179x_setup(1);
    ASSERT_NE(pick("short.dsk"), nullptr);
    int t, s, n;
    wd179x_read_sector_map(0, &t, &s, &n);
    EXPECT_EQ(wd179x_drive(0)->map_entries, 33);
    EXPECT_EQ(t, 3);
    EXPECT_NE(log.text().find("is short"), std::string::npos);
  }
  // Sector lengths beyond the buffer are refused for every transfer.
  {
    dir.write("big.dsk", plain_image(100000));
    wd179x_setup(1);
    ASSERT_NE(pick("big.dsk"), nullptr);
    wd179x_define_geometry(0, 2, 1, 2, 7000, 0, 0);
    for (int command : {0x80, 0xA0, 0xE0, 0xC0}) {
      wd179x_command_w(0, command);
      EXPECT_EQ(wd179x_drive(0)->status, 0x10) << std::hex << command;
      EXPECT_EQ(wd179x_drive(0)->data_count, 0);
    }
    EXPECT_NE(log.text().find("sector length 7000 refused"), std::string::npos);
    // The largest length a track holds: READ_TRK stops at the track's end.
    wd179x_define_geometry(0, 2, 1, 2, 6144, 0, 0);
    wd179x_command_w(0, 0xE0);
    EXPECT_EQ(wd179x_drive(0)->data_count, WD179X_TRACK_LENGTH_MFM);
    wd179x_command_w(0, 0x80);
    EXPECT_EQ(read_data(6144), std::vector<uint8_t>(plain_image(6144)));
  }
  // WRITE_TRK: size codes use their low two bits; a sector length longer than
  // what is left of the track after an ID's data start is refused.
  {
    dir.write("fmt.dsk", plain_image(40 * 4 * 1024));
    wd179x_setup(1);
    ASSERT_NE(pick("fmt.dsk"), nullptr);
    wd179x_define_geometry(0, 40, 1, 4, 1024, 0, 0);
    std::vector<uint8_t> t(WD179X_TRACK_LENGTH_MFM, 0x4E);
    // ID 0 with code 0xFF (read as 3: 1,024 bytes) at the start.
    const uint8_t first[] = {0xFE, 0, 0, 0, 0xFF, 0xF7, 0xFB};
    std::memcpy(&t[10], first, sizeof first);
    // ID 1 with code 0 (128 bytes) near the end: its data fits, the sector
    // length of 1,024 does not.
    const uint8_t last[] = {0xFE, 0, 0, 1, 0x00, 0xF7, 0xFB};
    std::memcpy(&t[5900], last, sizeof last);
    wd179x_command_w(0, 0xF0);
    write_data(t);
    EXPECT_EQ(wd179x_drive(0)->formatted_count, 2);
    EXPECT_EQ(wd179x_drive(0)->status, 0x04);
    EXPECT_NE(log.text().find("passes the track's end"), std::string::npos);
    // A read of sector 1 from the formatted buffer stays inside it.
    wd179x_sector_w(0, 1);
    wd179x_command_w(0, 0x80);
    EXPECT_LE(wd179x_drive(0)->data_index + wd179x_drive(0)->data_count, WD179X_BUFFER_SIZE);
    read_data(2000);
  }
  // Geometries too large for the counters, and a write-track of nothing but
  // 0xFE bytes.
  {
    wd179x_setup(1);
    ASSERT_NE(pick("big.dsk"), nullptr);
    wd179x_define_geometry(0, 1000, 300, 999, 100000, 70000, 70000);
    wd179x_command_w(0, 0x80);
    wd179x_command_w(0, 0xF0);
    write_data(std::vector<uint8_t>(WD179X_TRACK_LENGTH_MFM, 0xFE));
    EXPECT_EQ(wd179x_drive(0)->formatted_count, 0);
  }
}

// Random register traffic from a hostile program on random geometries (a
// map image and a plain one): the transfer never leaves the buffer.
TEST_F(Wd179xTest, RandomRegisterTrafficStaysInTheBuffer) {
  std::vector<uint8_t> map = map_image({{0, 0, 0x00}, {1, 3, 0x30}, {2, 250, 0x10}});
  dir.write("map.dsk", map);
  dir.write("plain.dsk", plain_image(20000));
  uint32_t seed = 12345;
  auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 8; };
  for (int round = 0; round < 40; round++) {
    wd179x_setup(int(next() & 1));
    const bool use_map = round & 1;
    ASSERT_NE(pick(use_map ? "map.dsk" : "plain.dsk", int(next() % 3)), nullptr);
    if (use_map) {
      int t, h, n;
      wd179x_read_sector_map(0, &t, &h, &n);
    } else {
      const int lengths[] = {0, 128, 256, 1024, 4096, 6144, 6145, 65535};
      wd179x_define_geometry(0, int(next() % 300), int(next() % 4), int(next() % 300), lengths[next() % 8],
                             int(next() % 100), int(next() % 100), int(next() % 3));
    }
    for (int step = 0; step < 3000; step++) {
      const int v = int(next() & 0xFF);
      switch (next() % 8) {
        case 0: wd179x_command_w(0, v); break;
        case 1: wd179x_track_w(0, v); break;
        case 2: wd179x_sector_w(0, v); break;
        case 3: wd179x_data_w(0, v); break;
        case 4: wd179x_status_r(0); break;
        default: wd179x_data_r(0); break;
      }
      const Wd179xDrive& d = *wd179x_drive(0);
      ASSERT_GE(d.data_count, 0);
      ASSERT_LE(d.data_index + d.data_count, WD179X_BUFFER_SIZE) << "round " << round << " step " << step;
    }
  }
}

}  // namespace
