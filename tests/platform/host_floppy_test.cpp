// The host floppy units: the virtual drive file, the "none" backend, and
// the WD179x reaching a virtual drive as its host unit ("fd0.dsk").
#include "platform/host_floppy.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "chips/wd179x.h"
#include "chips/wd179x_fixture.h"
#include "core/host/floppy.h"
#include "core/host/options.h"

namespace {

using namespace wd_test;

// Byte i is i * 3 + seed cut to eight bits, so pattern(256, 59) starts 59, 62, 65 and wraps past
// 255.
std::vector<uint8_t> pattern(int n, int seed) {
  std::vector<uint8_t> v(static_cast<size_t>(n));
  for (int i = 0; i < n; i++) v[size_t(i)] = uint8_t(i * 3 + seed);
  return v;
}

// A 40-track single-sided MFM disk, sectors 1-18 of 256 bytes, each sector's
// data a pattern of its own.
VirtualFloppy test_disk() {
  VirtualFloppy d = vfd_blank(40, 1, 18, 1, 1, 2);
  // The sector number s.r runs from 1 to 18, so the seeds count up without gaps from 1 (cylinder
  // 0, sector 1) to 720 (cylinder 39, sector 18). The tests work out expected data with the same
  // formula: cylinder 3, sector 5 has seed 3 * 18 + 5 = 59.
  for (int c = 0; c < 40; c++)
    for (VfdSector& s : d.track(c, 0).sectors) s.data = pattern(256, c * 18 + s.r);
  return d;
}

TEST(VirtualFloppyFile, RoundTripAndMalformedFiles) {
  TempDir dir;
  VirtualFloppy d = test_disk();
  d.track(3, 0).sectors[4].deleted = true;
  d.track(3, 0).sectors[5].error_status = 0x08;
  d.track(3, 0).sectors[5].error_count = 2;
  d.track(7, 0).density = 0;
  // One track shorter than its neighbours: the loader has to take the sector count from the track
  // itself to find the tracks behind it.
  d.track(7, 0).sectors.resize(3);
  ASSERT_TRUE(vfd_save(dir / "d.vfd", d));
  VirtualFloppy back;
  std::string error;
  ASSERT_TRUE(vfd_load(dir / "d.vfd", &back, &error)) << error;
  EXPECT_EQ(back.cylinders, 40);
  EXPECT_TRUE(back.track(3, 0).sectors[4].deleted);
  EXPECT_EQ(back.track(3, 0).sectors[5].error_count, 2);
  EXPECT_EQ(back.track(7, 0).density, 0);
  EXPECT_EQ(back.track(7, 0).sectors.size(), 3u);
  // The last sector of the file: a wrong length anywhere before it, such as on the shortened track
  // 7, would shift this data.
  EXPECT_EQ(back.track(39, 0).sectors[17].data, pattern(256, 39 * 18 + 18));

  const std::string good = dir.read("d.vfd");
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string bad_code = good;
  // Byte 21: the file header takes 16 bytes, the track's density and sector count two more, and
  // the size code is the fourth byte of the sector's header.
  bad_code[16 + 2 + 3] = 4;  // first sector's size code
  std::string bad_density = good;
  bad_density[16] = 1;
  std::string many = good;
  many[17] = char(200);  // sector count of the first track
  // Each case spoils one thing in an image that loads. The magic fills bytes 0 to 7, the cylinder
  // count is byte 8 and the head count byte 9.
  const Case cases[] = {
      {"empty", ""},
      {"short header", good.substr(0, 10)},
      {"wrong magic", "ORVOVFD2" + good.substr(8)},
      {"no cylinders", good.substr(0, 8) + std::string(1, '\0') + good.substr(9)},
      {"three heads", good.substr(0, 9) + std::string(1, '\3') + good.substr(10)},
      {"size code 4", bad_code},
      {"density 1", bad_density},
      {"200 sectors", many},
      {"cut in a sector", good.substr(0, good.size() - 100)},
      {"cut in a header", good.substr(0, 16 + 2 + 5)},
      {"trailing bytes", good + "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.write("bad.vfd", c.bytes);
    VirtualFloppy out;
    // No file here holds 99 cylinders, so finding 99 afterwards shows that the failed load left
    // the caller's disk alone.
    out.cylinders = 99;
    // Cleared for each case, or the message of the case before would satisfy the check below.
    error.clear();
    EXPECT_FALSE(vfd_load(dir / "bad.vfd", &out, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(out.cylinders, 99) << "nothing of a bad file is kept";
  }
}

// The file is replaced through a temporary file of its own: a link planted
// beside it under a name of its choosing is never written through, and the
// file keeps its permissions.
TEST(VirtualFloppyFile, SavedThroughANewTemporaryFile) {
  TempDir dir;
  ASSERT_TRUE(vfd_save(dir / "d.vfd", test_disk()));
  ASSERT_EQ(chmod((dir / "d.vfd").c_str(), 0640), 0);
  dir.write("victim", std::string("kept"));
  std::filesystem::create_symlink(dir / "victim", dir / "d.vfd.new");
  VirtualFloppy d = test_disk();
  d.track(5, 0).sectors[2].data = pattern(256, 77);
  ASSERT_TRUE(vfd_save(dir / "d.vfd", d));
  EXPECT_EQ(dir.read("victim"), "kept");
  VirtualFloppy back;
  std::string error;
  ASSERT_TRUE(vfd_load(dir / "d.vfd", &back, &error)) << error;
  EXPECT_EQ(back.track(5, 0).sectors[2].data, pattern(256, 77));
  struct stat st;
  ASSERT_EQ(stat((dir / "d.vfd").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // The empty braces make a default directory_iterator, which is the end of the range. The count
  // does not descend or follow links, so the planted link is an entry of its own.
  const auto entries = std::distance(std::filesystem::directory_iterator(dir.path()), {});
  EXPECT_EQ(entries, 3) << "the file, the victim and the link; no temporary file left";
}

TEST(HostFloppyNone, AbsentUnitsAnswerNotReady) {
  // Closing first drops whatever an earlier test left open; the units are then configured and
  // opened, in that order.
  osd_pcfloppy_close();
  pcfloppy_configure(0, "none");
  pcfloppy_configure(1, "");
  EXPECT_EQ(osd_pcfloppy_open(), 0);
  EXPECT_EQ(osd_pcfloppy_unit_configured(0), 0);
  EXPECT_EQ(osd_pcfloppy_unit_configured(1), 0);
  osd_pcfloppy_motor_on(0);
  // 7 marks the track as untouched: the failing recalibrate, seek and step must not store a
  // position through the pointer.
  uint8_t track = 7, buffer[256] = {}, ids[4] = {0, 0, 1, 1};
  EXPECT_EQ(osd_pcfloppy_recalibrate(&track), 0x80);
  EXPECT_EQ(osd_pcfloppy_seek(3, &track), 0x80);
  EXPECT_EQ(osd_pcfloppy_step(1, &track), 0x80);
  EXPECT_EQ(osd_pcfloppy_read_sector(0, 0, 0, 1, buffer), 0x80);
  EXPECT_EQ(osd_pcfloppy_write_sector(0, 0, 0, 1, buffer, 0), 0x80);
  EXPECT_EQ(osd_pcfloppy_format_track(0, 0, 1, ids), 0x80);
  EXPECT_EQ(track, 7);
  osd_pcfloppy_close();
  // A unit naming a file that is no virtual drive stays absent.
  TempDir dir;
  dir.write("junk.vfd", std::string("junk"));
  pcfloppy_configure(1, dir / "junk.vfd");
  EXPECT_EQ(osd_pcfloppy_open(), 0);
  osd_pcfloppy_close();
  pcfloppy_configure(1, "none");
}

TEST(HostFloppyOptions, KeysTakeValues) {
  EXPECT_TRUE(config_option_takes_value("-hostfloppya"));
  EXPECT_TRUE(config_option_takes_value("-hostfloppyb"));
}

// The WD179x on host unit 0, a virtual drive.
class Wd179xHostDrive : public Wd179xFixture {
 protected:
  // The order matters: the file must exist before the unit is opened, and the unit must be
  // configured before the base class opens the host access. Picking the drive and setting its
  // geometry, which matches test_disk(), come last.
  void SetUp() override {
    ASSERT_TRUE(vfd_save(dir / "a.vfd", disk));
    osd_pcfloppy_close();
    pcfloppy_configure(0, dir / "a.vfd");
    Wd179xFixture::SetUp();  // wd179x_setup opens the host access
    ASSERT_EQ(wd179x_pick_drive(0, 0, record_event, "fd0.dsk"), WD179X_HOST_IMAGE);
    wd179x_define_geometry(0, 40, 1, 18, 256, 0, 0, 1);
  }
  void TearDown() override {
    Wd179xFixture::TearDown();
    osd_pcfloppy_close();
    pcfloppy_configure(0, "none");
  }
  // Reads the file again instead of looking at `disk`, so a test sees what the controller's writes
  // left on the host.
  VirtualFloppy reload() {
    VirtualFloppy d;
    std::string error;
    EXPECT_TRUE(vfd_load(dir / "a.vfd", &d, &error)) << error;
    return d;
  }
  // Returns the status right after READ SECTOR (0x80), before any data is taken. 0x03 is busy plus
  // data request, a sector waiting to be read; 0x10 is record not found.
  static int read_sector(int track, int sector) {
    seek(track);
    wd179x_sector_w(0, sector);
    wd179x_command_w(0, 0x80);
    return wd179x_drive(0)->status;
  }
  VirtualFloppy disk = test_disk();
};

TEST_F(Wd179xHostDrive, ReadsSeeksAndPicksAgain) {
  EXPECT_EQ(wd179x_pick_drive(0, 0, record_event, "fd0.dsk"), WD179X_HOST_IMAGE) << "picked again: kept";
  EXPECT_EQ(read_sector(3, 5), 0x03);
  EXPECT_EQ(read_data(256), pattern(256, 3 * 18 + 5));
  EXPECT_EQ(status(), 0x00) << "no directory mark on a host drive";
  EXPECT_EQ(read_sector(3, 0), 0x10) << "no sector 0 on this disk";
  // Head movement goes through the unit and takes the cylinder it reports.
  wd179x_command_w(0, 0x00);
  EXPECT_EQ(wd179x_drive(0)->track, 0);
  EXPECT_EQ(wd179x_drive(0)->status & 0x44, 0x44) << "track 0; host drives show write protect";
  wd179x_command_w(0, 0x58);  // STEP_IN with update
  EXPECT_EQ(wd179x_drive(0)->track, 1);
  // Cylinder 200 lies beyond the virtual drive's range. The head stops at the last cylinder, the
  // track register takes that value, and bit 0x10 reports the seek error.
  seek(200);
  EXPECT_EQ(wd179x_drive(0)->track, VFD_MAX_CYLINDERS - 1);
  EXPECT_EQ(wd179x_drive(0)->status & 0x10, 0x10);
  // The other density finds no sector.
  wd179x_command_w(0, 0xFE);
  EXPECT_EQ(read_sector(2, 1), 0x10);
  // Back to the density the disk was made with; the same sector that was just missed is found
  // again.
  wd179x_command_w(0, 0xFF);
  EXPECT_EQ(read_sector(2, 1), 0x03);
}

TEST_F(Wd179xHostDrive, ReadRetriesOnInjectedErrors) {
  struct Case {
    const char* what;
    uint8_t error_status, error_count;
    int status;  // after the command
    int reads;   // calls that reached the unit
  };
  // error_count says how many reads fail before one succeeds, and the controller makes three tries
  // at most. Two failures therefore end in data on the third read, and three use up the tries. Not
  // ready (0x80) ends the command at the first.
  const Case cases[] = {
      {"two CRC errors, then the data", 0x08, 2, 0x03, 3},
      {"three CRC errors", 0x08, 3, 0x08, 3},
      {"lost data always", 0x04, VFD_ERROR_ALWAYS, 0x04, 3},
      {"record not found always", 0x10, VFD_ERROR_ALWAYS, 0x10, 3},
      {"not ready: no retry", 0x80, 1, 0x80, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    disk.track(4, 0).sectors[6].error_status = c.error_status;
    disk.track(4, 0).sectors[6].error_count = c.error_count;
    // Writes the changed `disk` to the file and opens the unit on it again, so that the injected
    // errors start from their full count. The pair stays balanced with the calls gtest makes
    // around the test.
    TearDown();
    SetUp();
    events.clear();
    const int before = pcfloppy_counts().reads;
    EXPECT_EQ(read_sector(4, 7), c.status);
    EXPECT_EQ(pcfloppy_counts().reads - before, c.reads);
    if (c.status == 0x03)
      EXPECT_EQ(read_data(256), pattern(256, 4 * 18 + 7));
    else
      EXPECT_EQ(std::count(events.begin(), events.end(), WD179X_EVENT_DRQ_SET), 0);
  }
}

TEST_F(Wd179xHostDrive, WritesAndFormatsReachTheFile) {
  // WRITE_SEC with the deleted-mark bit.
  seek(6);
  wd179x_sector_w(0, 2);
  wd179x_command_w(0, 0xA1);
  write_data(pattern(256, 99));
  EXPECT_EQ(wd179x_drive(0)->status, 0x00);
  VirtualFloppy d = reload();
  EXPECT_EQ(d.track(6, 0).sectors[1].data, pattern(256, 99));
  EXPECT_TRUE(d.track(6, 0).sectors[1].deleted);
  EXPECT_FALSE(d.track(6, 0).sectors[2].deleted);

  // WRITE_TRK: the unit formats the track with the IDs written.
  std::vector<uint8_t> t;
  auto put = [&](int n, uint8_t b) { t.insert(t.end(), size_t(n), b); };
  put(40, 0x4E);
  for (int i = 0; i < 9; i++) {
    // In an MFM track image 0xF5 writes a sync byte, 0xFE marks an ID field, 0xFB marks data and
    // 0xF7 makes the controller write the two CRC bytes. The four ID bytes are cylinder, head,
    // sector and size code; code 2 means 512 bytes.
    put(3, 0xF5), put(1, 0xFE);
    t.insert(t.end(), {6, 0, uint8_t(0x11 + i), 2});
    put(1, 0xF7), put(22, 0x4E), put(3, 0xF5), put(1, 0xFB), put(512, 0xE5), put(1, 0xF7), put(20, 0x4E);
  }
  // The nine sectors take 568 bytes each, 5152 with the leading gap. Gap bytes fill the rest, as
  // WRITE TRACK goes on asking for data until the track is full.
  t.resize(WD179X_TRACK_LENGTH_MFM, 0x4E);
  wd179x_command_w(0, 0xF0);
  write_data(t);
  EXPECT_EQ(wd179x_drive(0)->status, 0x00);
  EXPECT_EQ(pcfloppy_counts().formats, 1);
  d = reload();
  ASSERT_EQ(d.track(6, 0).sectors.size(), 9u);
  EXPECT_EQ(d.track(6, 0).sectors[8].r, 0x19);
  EXPECT_EQ(d.track(6, 0).sectors[8].n, 2);
  EXPECT_EQ(d.track(6, 0).sectors[8].data, std::vector<uint8_t>(512, 0xE5));
  EXPECT_EQ(d.track(5, 0).sectors.size(), 18u) << "the neighbours stay";
}

}  // namespace
