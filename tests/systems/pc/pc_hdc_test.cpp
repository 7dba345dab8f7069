// The XT hard-disk controller through its ports: command blocks, completion
// and sense bytes, sector positions, DMA channel 3 and the data buffer.
#include <gtest/gtest.h>

#include <vector>

#include "pc_bus_fixture.h"
#include "temp_dir.h"

namespace {

// Sector n (numbered from 0 through the whole disk) holds n + i at byte i.
std::vector<uint8_t> numbered_disk(int sectors) {
  std::vector<uint8_t> d(size_t(sectors) * 512);
  for (size_t i = 0; i < d.size(); ++i) d[i] = uint8_t(i / 512 + i);
  return d;
}

class PcHdcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc_pic8259_w(0, 0x13), pc_pic8259_w(1, 0x08), pc_pic8259_w(1, 0x01), pc_pic8259_w(1, 0x00);
  }
  // Sends a block to the data port, waits for the execution and reads what
  // the data port offers until the status says the command is over.
  std::vector<int> command(int c, std::vector<int> block) {
    for (int b : block) pc_hdc_data_w(c, b);
    bus.run_seconds(0.002);
    std::vector<int> out;
    while ((pc_hdc_status_r(c) & 0x06) != 0x04 && out.size() < 40000) out.push_back(pc_hdc_data_r(c));
    return out;
  }
  PcBus bus;
};

TEST_F(PcHdcTest, ReadOneBlockOverDma) {
  PcBus::insert_hard_disk(0, numbered_disk(4 * 17 * 2));
  PcBus::dma(3, 1, 0x08000, 511);
  pc_hdc_reset_w(0, 0);
  const std::vector<int> out = command(0, {0x08, 0x00, 0x00, 0x00, 0x01, 0x05});
  EXPECT_EQ(out, (std::vector<int>{0x00}));
  const std::vector<uint8_t> disk = numbered_disk(1);
  EXPECT_TRUE(std::equal(disk.begin(), disk.end(), bus.ram.begin() + 0x8000));
  EXPECT_EQ(pc_board.pic.isr, 0x20) << "line 5 with option switches 0xFF";
  EXPECT_EQ(pc_dma8237_r(8) & 0x08, 0x08);
  const int status = pc_hdc_status_r(0);
  EXPECT_EQ(status & 0x04, 0x04);
  EXPECT_EQ(status & 0x3a, 0x00);
}

TEST_F(PcHdcTest, PositionsRunOverHeadsAndCylinders) {
  PcBus::insert_hard_disk(0, numbered_disk(4 * 17 * 2));
  struct Case {
    const char* what;
    std::vector<int> block;  // cylinder / head / sector in bytes 1-3
    int blocks;
    int first_sector;        // in the file
  };
  const Case cases[] = {
      {"cylinder 1 lies at offset 34,816", {0x08, 0x00, 0x00, 0x01, 0x01, 0x05}, 1, 68},
      {"past sector 16 to sector 0 of the next head", {0x08, 0x00, 0x10, 0x00, 0x02, 0x05}, 2, 16},
      {"past head 3 to the next cylinder", {0x08, 0x03, 0x10, 0x00, 0x02, 0x05}, 2, 67},
  };
  const std::vector<uint8_t> disk = numbered_disk(4 * 17 * 2);
  for (const Case& c : cases) {
    std::fill(bus.ram.begin(), bus.ram.end(), 0);
    PcBus::dma(3, 1, 0x10000, c.blocks * 512 - 1);
    EXPECT_EQ(command(0, c.block), (std::vector<int>{0x00})) << c.what;
    const auto from = disk.begin() + c.first_sector * 512;
    EXPECT_TRUE(std::equal(from, from + c.blocks * 512, bus.ram.begin() + 0x10000)) << c.what;
  }
}

TEST_F(PcHdcTest, CompletionAndSenseBytes) {
  PcBus::insert_hard_disk(0, numbered_disk(4));
  struct Case {
    const char* what;
    std::vector<int> block;
    std::vector<int> out;
  };
  const Case cases[] = {
      {"test drive ready", {0x00, 0x00, 0, 0, 0, 0}, {0x00}},
      {"test drive ready of the drive without an image", {0x00, 0x20, 0, 0, 0, 0}, {0x22, 0x04}},
      {"seek without an image reports the address", {0x0b, 0x23, 0x45, 0x12, 0, 0}, {0x22, 0x84, 0x23, 0x45, 0x12}},
      {"read ECC burst length", {0x0d, 0, 0, 0, 0, 0}, {11, 0x00}},
      {"an accepted command", {0xe0, 0, 0, 0, 0, 0}, {0x00}},
  };
  for (const Case& c : cases) EXPECT_EQ(command(0, c.block), c.out) << c.what;
  // An invalid opcode ends at once, without a block.
  pc_hdc_data_w(0, 0x02);
  EXPECT_EQ(pc_hdc_data_r(0), 0x22);
}

TEST_F(PcHdcTest, InitializeDriveCharacteristics) {
  PcBus::insert_hard_disk(0, numbered_disk(8 * 17 * 2));
  EXPECT_EQ(command(0, {0x0c, 0x00, 0, 0, 0, 0, 0xff, 0x32, 0x08, 0x01, 0x32, 0x01, 0x32, 0x05}),
            (std::vector<int>{0x00}));
  EXPECT_EQ(pc_hdc.slot[0].cylinders, 0x332);
  EXPECT_EQ(pc_hdc.slot[0].heads, 8);
  EXPECT_EQ(pc_hdc.slot[0].ecc, 5);
  EXPECT_EQ(command(0, {0x0d, 0, 0, 0, 0, 0}), (std::vector<int>{5, 0x00}));
}

// With channel 3 masked the sectors go to the controller's buffer, which
// holds 68: a longer read stops there with an error.
TEST_F(PcHdcTest, MaskedReadFillsTheBufferAndNoMore) {
  PcBus::insert_hard_disk(0, numbered_disk(4 * 17 * 4));
  pc_dma8237_w(10, 0x07);
  std::vector<int> out = command(0, {0x08, 0x00, 0x00, 0x00, 0x02, 0x05});
  ASSERT_EQ(out.size(), 1025u);
  EXPECT_EQ(out[512], 1);
  EXPECT_EQ(out[1024], 0x00);
  out = command(0, {0x08, 0x00, 0x00, 0x00, 0xff, 0x05});
  ASSERT_EQ(out.size(), size_t(PC_HDC_BUFFER) + 5);
  EXPECT_EQ(out[PC_HDC_BUFFER] & 0x02, 0x02);
}

TEST_F(PcHdcTest, WriteOverDmaAndPastTheImage) {
  PcBus::insert_hard_disk(0, std::vector<uint8_t>(2 * 512, 0));
  for (int i = 0; i < 1536; ++i) bus.ram[0x20000 + i] = uint8_t(i * 5);
  PcBus::dma(3, 2, 0x20000, 1535);
  EXPECT_EQ(command(0, {0x0a, 0x00, 0x01, 0x00, 0x03, 0x05}), (std::vector<int>{0x00}));
  const std::vector<uint8_t> disk = PcBus::file_bytes(pc_disks.hard_disk[0]);
  ASSERT_EQ(disk.size(), 1024u) << "the image never grows";
  EXPECT_EQ(disk[0], 0);
  EXPECT_EQ(disk[512], 0);
  EXPECT_EQ(disk[513], 5);
}

// As on the floppy: the written sector is in the file when the command
// ends, with nothing flushed or closed between.
TEST_F(PcHdcTest, WrittenSectorIsInTheFileAtOnce) {
  TempDir dir;
  dir.write("c.img", numbered_disk(4 * 17 * 2));
  OsdFile* f = PcBus::image_file(dir / "c.img");
  ASSERT_NE(f, nullptr);
  PcBus::insert_hard_disk(0, f, 4 * 17 * 2 * 512);
  for (int i = 0; i < 512; ++i) bus.ram[0x20000 + i] = uint8_t(i * 3 + 7);
  PcBus::dma(3, 2, 0x20000, 511);
  pc_hdc_reset_w(0, 0);
  EXPECT_EQ(command(0, {0x0a, 0x00, 0x02, 0x00, 0x01, 0x05}), (std::vector<int>{0x00}));
  const std::string disk = dir.read("c.img");
  ASSERT_EQ(disk.size(), size_t(4 * 17 * 2 * 512));
  for (int i = 0; i < 512; ++i) ASSERT_EQ(uint8_t(disk[size_t(2 * 512 + i)]), uint8_t(i * 3 + 7)) << i;
}

TEST_F(PcHdcTest, ResetClearsOnlyItsOwnDrives) {
  pc_hdc.slot[1].cylinder = 7, pc_hdc.slot[2].cylinder = 9, pc_hdc.slot[3].head = 2;
  pc_hdc_reset_w(1, 0);
  EXPECT_EQ(pc_hdc.slot[1].cylinder, 7);
  EXPECT_EQ(pc_hdc.slot[2].cylinder, 0);
  EXPECT_EQ(pc_hdc.slot[3].head, 0);
  EXPECT_EQ(pc_hdc_status_r(1), 0x05);
}

}  // namespace
