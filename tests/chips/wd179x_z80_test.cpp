// A small Z80 machine with the WD179x on ports 0xF0-0xF3 runs its own disk
// program (wd179x_z80.asm, assembled at build time): it reads eight sectors
// of a test image through the data register and writes one back.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "chips/wd179x.h"
#include "core/memory.h"
#include "cpu/z80/z80.h"
#include "wd179x_fixture.h"

namespace {

using namespace wd_test;

// The fixture puts memory and port maps over one 64K array; the test copies the program to its
// start, runs the Z80 until it halts, and judges the result from that array and from the disk
// file. Sector data gets there through the program's own port reads, so the CPU core, the port
// dispatch and the controller are tested together. Maps, setup and driver stand at namespace scope
// because Machine is given plain pointers to them.
uint8_t ram[0x10000];

constexpr MemReadRange read_map[] = {{0x0000, 0xffff, MAP_RAM}, {}};
constexpr MemWriteRange write_map[] = {{0x0000, 0xffff, MAP_RAM}, {}};
// Port 0xF0 gives the status when read but takes a command when written, as the write table shows.
// The empty entry ends the list.
constexpr PortReadRange port_read_map[] = {
    {0xf0, 0xf0, wd179x_status_r}, {0xf1, 0xf1, wd179x_track_r},
    {0xf2, 0xf2, wd179x_sector_r}, {0xf3, 0xf3, wd179x_data_r},
    {},
};
constexpr PortWriteRange port_write_map[] = {
    {0xf0, 0xf0, wd179x_command_w}, {0xf1, 0xf1, wd179x_track_w},
    {0xf2, 0xf2, wd179x_sector_w},  {0xf3, 0xf3, wd179x_data_w},
    {},
};

MachineSetup make_setup() {
  MachineSetup s;
  s.cpus[0] = CpuSlot{.type = CPU_Z80,
                      .clock = 4000000,
                      .region = 0,
                      .read_map = read_map,
                      .write_map = write_map,
                      .port_read_map = port_read_map,
                      .port_write_map = port_write_map};
  return s;
}
const MachineSetup setup = make_setup();
const SystemDriver driver = {.name = "wdtest", .description = "WD179x disk machine", .setup = &setup};

// A file that cannot be opened gives an empty vector, not an error, so the caller must check for
// that before copying.
std::vector<uint8_t> program() {
  std::ifstream in(ORVO_WD179X_Z80_PROGRAM, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

uint32_t crc_of(const std::string& s) {
  return uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(s.data()), uInt(s.size())));
}

class Wd179xZ80Machine : public Wd179xFixture {
 protected:
  void SetUp() override {
    Wd179xFixture::SetUp();
    std::memset(ram, 0, sizeof ram);
    // mem_setup_cpus takes no arguments and finds RAM and maps through Machine, so these fields
    // must be filled in first.
    Machine->region_base[0] = ram;
    Machine->region_size[0] = int(sizeof ram);
    Machine->game = &driver;
    Machine->setup = &setup;
    mem_release();
    ASSERT_TRUE(mem_setup_cpus());
    mem_switch_to_cpu(0);
    const Z80Context cleared{};
    z80_write_context(&cleared);
    z80_reset_core(nullptr);
  }
  void TearDown() override {
    mem_release();
    Machine->setup = nullptr;
    Machine->region_base[0] = nullptr;
    Machine->region_size[0] = 0;
    Wd179xFixture::TearDown();
  }
};

TEST_F(Wd179xZ80Machine, ReadsSectorsAndWritesOneBack) {
  const std::vector<uint8_t> code = program();
  ASSERT_FALSE(code.empty()) << "no program at " << ORVO_WD179X_Z80_PROGRAM;
  std::memcpy(ram, code.data(), code.size());

  // Sector s of track t starts at (t * 18 + s) * 256, so track 1 sector 2 is at 20 * 256 = 5120.
  // The geometry defined below must agree with this size.
  constexpr int kSize = 40 * 18 * 256;
  const std::vector<uint8_t> image = plain_image(kSize);
  dir.write("disk.dsk", image);
  ASSERT_NE(wd179x_pick_drive(0, 0, record_event, "disk.dsk"), nullptr);
  wd179x_define_geometry(0, 40, 1, 18, 256, 0, 0);

  Z80Context c;
  // The bound of 200 slices turns a program that never halts into a failed assertion instead of a
  // hung test.
  for (int slice = 0; slice < 200; slice++) {
    z80_run(10000);
    z80_read_context(&c);
    if (c.halt) break;
  }
  ASSERT_TRUE(c.halt) << "the program did not finish";
  ASSERT_EQ(ram[0x7f00], 0xAA) << "status error " << std::hex << int(ram[0x7f01]);

  // Sectors 0-3 of tracks 0 and 1 in memory, in order.
  for (int track = 0; track < 2; track++)
    for (int s = 0; s < 4; s++)
      ASSERT_EQ(0, std::memcmp(&ram[0x8000 + (track * 4 + s) * 256], &image[size_t((track * 18 + s) * 256)], 256))
          << "track " << track << " sector " << s;

  wd179x_stop();  // closes the image
  std::vector<uint8_t> want = image;
  // Offset (18 + 9) * 256 = 6912 is track 1 sector 9, and the bytes expected there are the
  // complement of track 0 sector 0.
  for (int i = 0; i < 256; i++) want[size_t((18 + 9) * 256 + i)] = uint8_t(~image[size_t(i)]);
  const std::string written = dir.read("disk.dsk");
  EXPECT_EQ(written.size(), size_t(kSize));
  EXPECT_EQ(crc_of(written), crc_of(std::string(want.begin(), want.end())));
  // The image as the program left it: track 1 sector 9 replaced, nothing else.
  EXPECT_EQ(crc_of(written), 0x5B630B36u);
}

}  // namespace
