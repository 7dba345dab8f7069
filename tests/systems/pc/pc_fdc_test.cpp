// The floppy controller through its ports: geometry from image sizes and boot
// sectors, commands and their results, DMA transfers over channel 2 and the
// limits an untrusted image or command must not pass.
#include <gtest/gtest.h>

#include <vector>

#include "pc_bus_fixture.h"
#include "temp_dir.h"

namespace {

std::vector<uint8_t> numbered_floppy(size_t size = 368640) {
  std::vector<uint8_t> d(size);
  for (size_t i = 0; i < size; ++i) d[i] = uint8_t(i / 512 * 7 + i);
  return d;
}

class PcFdcTest : public ::testing::Test {
 protected:
  // Leaves reset as the BIOS does and takes the interrupt's status.
  void reset_controller() {
    pc_fdc_port_w(2, 0x00);
    pc_fdc_port_w(2, 0x1c);
    bus.run_seconds(0.002);
  }
  std::vector<int> command(std::vector<int> bytes, double wait = 0.002) {
    for (int b : bytes) pc_fdc_port_w(5, b);
    bus.run_seconds(wait);
    std::vector<int> results;
    while ((pc_fdc_port_r(4) & 0xc0) == 0xc0) results.push_back(pc_fdc_port_r(5));
    return results;
  }
  PcBus bus;
};

TEST(PcFloppyGeometry, BySizeAndFromTheBootSector) {
  struct Case {
    int64_t size;
    bool known;
    int sectors, heads;
  };
  const Case cases[] = {
      {163840, true, 8, 1},   {184320, true, 9, 1},   {327680, true, 8, 2},   {368640, true, 9, 2},
      {737280, true, 9, 2},   {1228800, true, 15, 2}, {1474560, true, 18, 2}, {2949120, true, 36, 2},
      {1000000, false, 0, 0}, {368641, false, 0, 0},
  };
  for (const Case& c : cases) {
    int sectors = 0, heads = 0;
    EXPECT_EQ(pc_floppy_geometry_by_size(c.size, &sectors, &heads), c.known) << c.size;
    if (c.known) {
      EXPECT_EQ(sectors * 100 + heads, c.sectors * 100 + c.heads) << c.size;
    }
  }
  struct Fields {
    int n, sectors, heads;
    bool usable;
  };
  const Fields fields[] = {{2, 9, 2, true},   {0, 1, 1, true},   {6, 63, 2, true},  {7, 9, 2, false},
                           {2, 0, 2, false},  {2, 64, 2, false}, {2, 9, 0, false},  {2, 9, 3, false},
                           {255, 255, 255, false}};
  for (const Fields& f : fields)
    EXPECT_EQ(pc_floppy_geometry_usable(f.n, f.sectors, f.heads), f.usable) << f.n << " " << f.sectors << " " << f.heads;
}

TEST_F(PcFdcTest, LeavingResetInterruptsAndSenseGivesC0) {
  pc_pic8259_w(0, 0x13), pc_pic8259_w(1, 0x08), pc_pic8259_w(1, 0x01), pc_pic8259_w(1, 0xbf);
  reset_controller();
  EXPECT_EQ(pc_board.pic.isr, 0x40) << "line 6";
  EXPECT_EQ(pc_fdc_port_r(4), 0x80);
  EXPECT_EQ(command({0x08}), (std::vector<int>{0xc0, 0x00}));
  EXPECT_EQ(pc_fdc_port_r(4), 0x80);
  EXPECT_EQ(pc_fdc_port_r(7), 0x00);
}

TEST_F(PcFdcTest, CommandResults) {
  reset_controller();
  struct Case {
    const char* what;
    bool disk;
    std::vector<std::vector<int>> commands;  // the last one's results are checked
    std::vector<int> results;
  };
  const Case cases[] = {
      {"seek then sense interrupt", true, {{0x0f, 0x00, 5}, {0x08}}, {0x10, 5}},
      {"seek without a disk", false, {{0x0f, 0x00, 5}, {0x08}}, {0x08, 5}},
      {"recalibrate then sense interrupt", true, {{0x0f, 0x00, 5}, {0x07, 0x00}, {0x08}}, {0x00, 0}},
      {"invalid command", true, {{0x1f}}, {0x80}},
      {"specify has no result", true, {{0x03, 0xdf, 0x02}}, {}},
      {"sense drive status at cylinder 0", true, {{0x04, 0x00}}, {0x30}},
      {"sense drive status of head 1 elsewhere", true, {{0x0f, 0x04, 3}, {0x04, 0x04}}, {0x24}},
      {"read ID", true, {{0x0a, 0x00}}, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {"verify", true, {{0x16, 0, 0, 0, 1, 2, 9, 0x2a, 0xff}}, {0x00, 0x00, 0x00, 0, 0, 0, 2}},
      {"scan equal", true, {{0x11, 0, 0, 0, 1, 2, 9, 0x2a, 0xff}}, {0x00, 0x00, 0x08, 0, 0, 0, 2}},
      {"read data without a disk ends abnormally, not ready", false,
       {{0x46, 0, 0, 0, 1, 2, 9, 0x2a, 0xff}}, {0x48, 0x00, 0x00, 0, 0, 1, 2}},
  };
  for (const Case& c : cases) {
    pc_fdc.drive[0] = PcDrive{.status = 0x20};
    pc_disk_image_close();
    if (c.disk) PcBus::insert_floppy(0, numbered_floppy());
    pc_dma8237_w(15, 0x0f);  // every channel masked: no data moves
    std::vector<int> results;
    for (const std::vector<int>& cmd : c.commands) results = command(cmd);
    EXPECT_EQ(results, c.results) << c.what;
  }
}

TEST_F(PcFdcTest, ReadTwoSectorsOverDma) {
  reset_controller();
  PcBus::insert_floppy(0, numbered_floppy());
  PcBus::dma(2, 1, 0x12000, 1023);
  // cylinder 1, head 1, sectors 1-2: from offset ((1 x 2 + 1) x 9) x 512 = 13,824
  command({0x0f, 0x04, 1});  // seek: the position is the drive's, not the command's
  const std::vector<int> results = command({0x46, 0x04, 1, 1, 1, 2, 9, 0x2a, 0xff});
  EXPECT_EQ(results, (std::vector<int>{0x00, 0x00, 0x00, 1, 1, 3, 2}));
  const std::vector<uint8_t> disk = numbered_floppy();
  EXPECT_TRUE(std::equal(disk.begin() + 13824, disk.begin() + 13824 + 1024, bus.ram.begin() + 0x12000));
  EXPECT_EQ(bus.ram[0x12000 + 1024], 0) << "exactly 1,024 bytes";
  EXPECT_EQ(pc_dma8237_r(8) & 0x04, 0x04) << "terminal count of channel 2";
}

TEST_F(PcFdcTest, MultiTrackReadRunsOntoHeadOneAndStopsAfterIt) {
  reset_controller();
  PcBus::insert_floppy(0, numbered_floppy());
  PcBus::dma(2, 1, 0x20000, 0xffff);
  const std::vector<int> results = command({0xc6, 0x00, 0, 0, 8, 2, 9, 0x2a, 0xff});
  // sectors 8 and 9 of head 0, then head 1 sectors 1-9: eleven sectors
  EXPECT_EQ(results, (std::vector<int>{0x00, 0x00, 0x00, 0, 1, 10, 2}));
  const std::vector<uint8_t> disk = numbered_floppy();
  EXPECT_TRUE(std::equal(disk.begin() + 7 * 512, disk.begin() + 18 * 512, bus.ram.begin() + 0x20000));
  EXPECT_EQ(bus.ram[0x20000 + 11 * 512], 0);
}

TEST_F(PcFdcTest, MaskedChannelMovesNothingButStillInterrupts) {
  pc_pic8259_w(0, 0x13), pc_pic8259_w(1, 0x08), pc_pic8259_w(1, 0x01), pc_pic8259_w(1, 0xbf);
  reset_controller();
  pc_pic8259_w(0, 0x20);
  PcBus::insert_floppy(0, numbered_floppy());
  PcBus::dma(2, 1, 0x30000, 511);
  pc_dma8237_w(10, 0x06);
  EXPECT_EQ(command({0x46, 0, 0, 0, 1, 2, 9, 0x2a, 0xff}).size(), 7u);
  EXPECT_EQ(pc_board.pic.isr, 0x40);
  EXPECT_TRUE(std::all_of(bus.ram.begin() + 0x30000, bus.ram.begin() + 0x30200, [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(pc_dma8237_r(8) & 0x04, 0);
}

TEST_F(PcFdcTest, WriteDataStoresTheSector) {
  reset_controller();
  PcBus::insert_floppy(0, std::vector<uint8_t>(368640, 0));
  for (int i = 0; i < 512; ++i) bus.ram[0x40000 + i] = uint8_t(i * 3);
  PcBus::dma(2, 2, 0x40000, 511);
  EXPECT_EQ(command({0x45, 0, 0, 0, 3, 2, 9, 0x2a, 0xff})[0], 0x00);
  const std::vector<uint8_t> disk = PcBus::file_bytes(pc_disks.floppy[0]);
  ASSERT_EQ(disk.size(), 368640u);
  for (int i = 0; i < 512; ++i) ASSERT_EQ(disk[1024 + i], uint8_t(i * 3)) << i;
  EXPECT_EQ(disk[1536], 0);
}

// The sector is in the image file when the command ends, read by another
// reader with nothing flushed or closed between: a run killed after the
// write (the DOS prompt back) loses nothing of it.
TEST_F(PcFdcTest, WrittenSectorIsInTheFileAtOnce) {
  TempDir dir;
  dir.write("a.dsk", std::vector<uint8_t>(368640, 0));
  OsdFile* f = PcBus::image_file(dir / "a.dsk");
  ASSERT_NE(f, nullptr);
  PcBus::insert_floppy(0, f, 368640);
  reset_controller();
  for (int i = 0; i < 512; ++i) bus.ram[0x40000 + i] = uint8_t(i * 5 + 1);
  PcBus::dma(2, 2, 0x40000, 511);
  EXPECT_EQ(command({0x45, 0, 0, 0, 3, 2, 9, 0x2a, 0xff})[0], 0x00);
  const std::string disk = dir.read("a.dsk");
  ASSERT_EQ(disk.size(), 368640u);
  for (int i = 0; i < 512; ++i) ASSERT_EQ(uint8_t(disk[size_t(1024 + i)]), uint8_t(i * 5 + 1)) << i;
}

// Images are untrusted: a sector size code above the 8 KB buffer, a read
// past the file's end, a format of more than the file holds.
TEST_F(PcFdcTest, HostileCommandsAndShortImagesStayInBounds) {
  reset_controller();
  PcBus::insert_floppy(0, std::vector<uint8_t>(1000, 0x5a), 9, 2);
  PcBus::dma(2, 1, 0x50000, 0xffff);
  // N 0xFF: 65,280-byte sectors; the buffer holds 8 KB; past the file's end zeros.
  std::vector<int> r = command({0x06, 0, 0, 0, 1, 0xff, 9, 0x2a, 0xff});
  ASSERT_EQ(r.size(), 7u);
  EXPECT_EQ(bus.ram[0x50000], 0x5a);
  EXPECT_EQ(bus.ram[0x50000 + 999], 0x5a);
  EXPECT_EQ(bus.ram[0x50000 + 1000], 0x00);
  // Format 63 sectors of N 6 at cylinder 0: never past the file's 1,000 bytes.
  PcBus::dma(2, 2, 0x60000, 0xffff);
  r = command({0x0d, 0x00, 6, 63, 0x2a, 0xe5});
  ASSERT_EQ(r.size(), 7u);
  const std::vector<uint8_t> disk = PcBus::file_bytes(pc_disks.floppy[0]);
  ASSERT_EQ(disk.size(), 1000u);
  EXPECT_EQ(disk[0], 0xe5);
  EXPECT_EQ(disk[999], 0xe5);
}

TEST_F(PcFdcTest, FormatWritesTheFillerAndTakesTheIds) {
  reset_controller();
  PcBus::insert_floppy(0, std::vector<uint8_t>(368640, 0));
  for (int k = 0; k < 9; ++k) {
    const uint8_t id[4] = {0, 0, uint8_t(k + 1), 2};
    std::memcpy(&bus.ram[0x70000 + 4 * k], id, 4);
  }
  PcBus::dma(2, 2, 0x70000, 35);
  const std::vector<int> r = command({0x0d, 0x00, 2, 9, 0x50, 0xf6});
  // The IDs pass through the result bytes; C H R N then report the position
  // and, as N, the command's last byte.
  EXPECT_EQ(r, (std::vector<int>{0x00, 0x00, 0x00, 0, 0, 0, 0xf6}));
  const std::vector<uint8_t> disk = PcBus::file_bytes(pc_disks.floppy[0]);
  EXPECT_EQ(disk[0], 0xf6);
  EXPECT_EQ(disk[9 * 512 - 1], 0xf6);
  EXPECT_EQ(disk[9 * 512], 0x00);
}

}  // namespace
