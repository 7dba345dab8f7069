// The Genesis machine on the real memory system: the three image layouts,
// identification, the version byte, the Z80's bus request and reset by byte
// and word writes, its RAM and bank latch through the 68000's bus, the
// window, the frame interrupts and short or hostile images.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "core/memory.h"
#include "core/romload.h"
#include "cpu/cpu_table.h"
#include "systems/sega/genesis.h"
#include "systems/sega/genesis_vdp.h"
#include "temp_dir.h"

namespace {

// A plain image of `bytes` bytes: byte a holds (a * 7 + a / 256) & 0xff.
std::vector<uint8_t> plain(size_t bytes) {
  std::vector<uint8_t> v(bytes);
  for (size_t a = 0; a < bytes; ++a) v[a] = uint8_t(a * 7 + a / 256);
  return v;
}

// The same cartridge as an SMD image: a 512-byte header (AA BB 06 at 8-10),
// then per 16 KB block its odd bytes and then its even bytes.
std::vector<uint8_t> smd(const std::vector<uint8_t>& cart) {
  std::vector<uint8_t> v(512, 0);
  v[8] = 0xaa, v[9] = 0xbb, v[10] = 0x06;
  for (size_t b = 0; b < cart.size(); b += 0x4000) {
    for (size_t k = 0; k < 0x2000; ++k) v.push_back(cart[b + 2 * k + 1]);
    for (size_t k = 0; k < 0x2000; ++k) v.push_back(cart[b + 2 * k]);
  }
  return v;
}

// As a split image: the even bytes, then the odd bytes; "EAM" at 0x80 of the file.
std::vector<uint8_t> split(std::vector<uint8_t> cart) {
  // Cartridge bytes 0x100, 0x102, 0x104 are file bytes 0x80-0x82.
  cart[0x100] = 'E', cart[0x102] = 'A', cart[0x104] = 'M';
  std::vector<uint8_t> v;
  for (size_t i = 0; i < cart.size(); i += 2) v.push_back(cart[i]);
  for (size_t i = 1; i < cart.size(); i += 2) v.push_back(cart[i]);
  return v;
}

class GenesisMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = *Machine;
    saved_table_ = cpu_core_table();
    cpu_set_core_table(cpu_cores);  // the 68000's 24-bit bus
    fileio_reset();
    decompose_rom_sample_path(dir_.path().c_str(), "");
    run_options.rom_names[0] = "cart.bin";
    Machine->game = &driver_genesis;
    Machine->setup = driver_genesis.setup;
    genesis_bank_latch = 0;
    genesis_bank_count = 0;
  }
  void TearDown() override {
    mem_release();
    region_free_all();
    genesis_sound_ram = nullptr;
    run_options.rom_names[0].clear();
    fileio_reset();
    cpu_set_core_table(saved_table_);
    *Machine = saved_;
  }
  int boot(const std::vector<uint8_t>& bytes) {
    dir_.write("cart.bin", bytes);
    const int r = genesis_load_rom();
    if (r) return r;
    if (!mem_setup_cpus()) return 2;
    mem_switch_to_cpu(0);
    genesis_init_machine();
    return 0;
  }
  // The 68000's byte at a.
  static int peek(int a) { return bus24_read_byte(a); }

  TempDir dir_;
  MachineInstance saved_;
  const CpuCore* const* saved_table_ = nullptr;
};

TEST_F(GenesisMachineTest, PlainSmdAndSplitImagesGiveTheSameCartridge) {
  const std::vector<uint8_t> cart = plain(0x8000);
  std::vector<uint8_t> marked = cart;
  marked[0x100] = 'E', marked[0x102] = 'A', marked[0x104] = 'M';
  struct Case {
    const char* name;
    std::vector<uint8_t> image;
    const std::vector<uint8_t>* want;
  } cases[] = {{"plain", cart, &cart}, {"smd", smd(cart), &cart}, {"split", split(cart), &marked}};
  for (const Case& c : cases) {
    ASSERT_EQ(boot(c.image), 0) << c.name;
    for (int a : {0, 1, 2, 3, 0x101, 0x1fff, 0x2000, 0x2001, 0x3fff, 0x4000, 0x7ffe, 0x7fff})
      ASSERT_EQ(peek(a), (*c.want)[size_t(a)]) << c.name << " byte " << a;
    EXPECT_EQ(peek(0x8000), 0) << c.name;  // past the image
    EXPECT_EQ(bus24_read_word(2), (*c.want)[2] << 8 | (*c.want)[3]) << c.name;
    mem_release();
    region_free_all();
  }
}

TEST_F(GenesisMachineTest, SmdByteZeroIsFileByte8704AndPlainWordsAreSwapped) {
  std::vector<uint8_t> image(512 + 16384, 0);
  image[8] = 0xaa, image[9] = 0xbb, image[10] = 0x06;
  image[512 + 8192] = 0x12;  // even byte 0
  image[512] = 0x34;         // odd byte 1
  ASSERT_EQ(boot(image), 0);
  EXPECT_EQ(peek(0), 0x12);
  EXPECT_EQ(peek(1), 0x34);
  mem_release();
  region_free_all();
  ASSERT_EQ(boot({0x12, 0x34}), 0);
  EXPECT_EQ(Machine->region_base[0][0], 0x34);  // host-order words
  EXPECT_EQ(Machine->region_base[0][1], 0x12);
}

TEST_F(GenesisMachineTest, VersionByteByRegionLetterAndCountry) {
  struct Case {
    char letter;
    int version;
  } cases[] = {{'J', 0x00}, {'E', 0xc0}, {'U', 0x80}, {' ', 0x80}};
  for (const Case& c : cases) {
    std::vector<uint8_t> cart = plain(0x400);
    cart[0x1f0] = uint8_t(c.letter);
    ASSERT_EQ(boot(cart), 0);
    EXPECT_EQ(genesis_version_byte(), c.version) << c.letter;
    EXPECT_EQ(peek(0xa10001), c.version) << c.letter;
    mem_release();
    region_free_all();
  }
}

TEST_F(GenesisMachineTest, InitHaltsTheZ80AndBusRequestReadsBack) {
  ASSERT_EQ(boot(plain(0x400)), 0);
  EXPECT_EQ(genesis_sound_ram[0x00], 0x76);
  EXPECT_EQ(genesis_sound_ram[0x38], 0x76);
  EXPECT_EQ(genesis_z80_running, 0);
  // Byte and word writes decide by the data alone, not by the keep-mask.
  struct Step {
    const char* what;
    void (*write)(int, int);
    int address, data;
    int running;
  } steps[] = {
      {"word 0 releases", bus24_write_word, 0xa11100, 0x0000, 1},
      {"word 0x100 requests", bus24_write_word, 0xa11100, 0x0100, 0},
      {"byte 0 releases", bus24_write_byte, 0xa11100, 0x00, 1},
      {"byte 1 requests", bus24_write_byte, 0xa11100, 0x01, 0},
      {"byte 0 releases again", bus24_write_byte, 0xa11100, 0x00, 1},
      {"reset byte 1: nothing", bus24_write_byte, 0xa11200, 0x01, 1},
      {"reset word 0x100: nothing", bus24_write_word, 0xa11200, 0x0100, 1},
      {"reset byte 0 stops it", bus24_write_byte, 0xa11200, 0x00, 0},
      {"released", bus24_write_word, 0xa11100, 0x0000, 1},
      {"reset word 0 stops it", bus24_write_word, 0xa11200, 0x0000, 0},
  };
  for (const Step& s : steps) {
    s.write(s.address, s.data);
    EXPECT_EQ(genesis_z80_running, s.running) << s.what;
    EXPECT_EQ(bus24_read_word(0xa11100), s.running ? 0x100 : 0) << s.what;
    EXPECT_EQ(cpu_is_running(1), s.running) << s.what;
  }
  EXPECT_EQ(bus24_read_word(0xa11000), 0xffff);
  EXPECT_EQ(bus24_read_word(0xa11200), 0xffff);
}

TEST_F(GenesisMachineTest, Z80RamAndYmTakeBytesAndAWordAsItsHighByte) {
  ASSERT_EQ(boot(plain(0x400)), 0);
  bus24_write_byte(0xa00010, 0x11);
  bus24_write_byte(0xa00011, 0x22);
  EXPECT_EQ(genesis_sound_ram[0x10], 0x11);
  EXPECT_EQ(genesis_sound_ram[0x11], 0x22);
  bus24_write_word(0xa00020, 0x3344);  // the high byte at the even address
  EXPECT_EQ(genesis_sound_ram[0x20], 0x33);
  EXPECT_EQ(genesis_sound_ram[0x21], 0x00);
  EXPECT_EQ(bus24_read_word(0xa00010), 0x1122);
  EXPECT_EQ(peek(0xa00011), 0x22);
  EXPECT_EQ(peek(0xa01fff), 0);
}

TEST_F(GenesisMachineTest, NineLatchWritesOpenTheWindowOnWorkRam) {
  ASSERT_EQ(boot(plain(0x20000)), 0);
  genesis_work_ram[0x0001] = 0xa5;  // 68000 byte 0xFF0000
  genesis_work_ram[0x8001] = 0x5a;  // 68000 byte 0xFF8000
  genesis_work_ram[0x8000] = 0x77;  // 68000 byte 0xFF8001
  for (int i = 0; i < 9; ++i) genesis_z80_bank_w(0, 1);
  EXPECT_EQ(genesis_bank_latch, 0xff8000u);
  EXPECT_EQ(genesis_bank_count, 0);
  EXPECT_EQ(genesis_z80_window_r(0), 0x5a);
  EXPECT_EQ(genesis_z80_window_r(1), 0x77);
  genesis_z80_window_w(2, 0x42);
  EXPECT_EQ(peek(0xff8002), 0x42);
  // Bits 15-23, first write lowest: 0xFF0000 is work RAM's first byte.
  for (int bit : {0, 1, 1, 1, 1, 1, 1, 1, 1}) genesis_z80_bank_w(0, bit);
  EXPECT_EQ(genesis_bank_latch, 0xff0000u);
  EXPECT_EQ(genesis_z80_window_r(0), 0xa5);
  // The cartridge through the window; between the two, open bus.
  for (int bit : {0, 1, 0, 0, 0, 0, 0, 0, 0}) genesis_z80_bank_w(0, bit);
  EXPECT_EQ(genesis_bank_latch, 0x10000u);
  EXPECT_EQ(genesis_z80_window_r(0x7fff), plain(0x20000)[0x17fff]);
  genesis_z80_window_w(0, 0x99);  // dropped
  EXPECT_EQ(genesis_z80_window_r(0), plain(0x20000)[0x10000]);
  for (int bit : {0, 0, 0, 0, 0, 0, 0, 1, 0}) genesis_z80_bank_w(0, bit);
  EXPECT_EQ(genesis_bank_latch, 0x400000u);
  EXPECT_EQ(genesis_z80_window_r(0), 0xff);
  genesis_z80_bank_w(2, 1);  // only offset 0 counts
  EXPECT_EQ(genesis_bank_count, 0);
}

TEST_F(GenesisMachineTest, PadsBySelectLatch) {
  ASSERT_EQ(boot(plain(0x400)), 0);
  bus24_write_byte(0xa10003, 0x40);
  EXPECT_EQ(genesis_select[0], 0x40);
  bus24_write_byte(0xa10005, 0x00);
  EXPECT_EQ(genesis_select[1], 0x00);
  EXPECT_EQ(genesis_io_r(6), 0);
}

TEST_F(GenesisMachineTest, FrameInterruptLevelFromTheVideoRegisters) {
  genesis_vdp_register_w(0, 0x00);
  genesis_vdp_register_w(1, 0x00);
  EXPECT_EQ(genesis_frame_interrupt(), 0);  // the 68000's no-interrupt code
  genesis_vdp_register_w(0, 0x10);
  EXPECT_EQ(genesis_frame_interrupt(), 4);
  genesis_vdp_register_w(1, 0x20);
  EXPECT_EQ(genesis_frame_interrupt(), 6);
  genesis_vdp_register_w(0, 0x00);
  genesis_vdp_register_w(1, 0x00);
  EXPECT_EQ(genesis_z80_frame_interrupt(), 0xff);
}

TEST_F(GenesisMachineTest, IdentifiesByContent) {
  struct Case {
    const char* name;
    size_t bytes;
    int at;
    const char* mark;
    int want;
  } cases[] = {{"sega", 0x200, 0x100, "SEGA", 1},    {"smd", 0x200, 8, "\xaa\xbb\x06", 1},
               {"eam", 0x200, 0x80, "EAM", 1},       {"eag", 0x200, 0x80, "EAG", 1},
               {"nothing", 0x200, 0x100, "SEG", 0},  {"short", 0x102, 0x100, "SE", 0},
               {"empty", 0, 0, "", 0}};
  for (const Case& c : cases) {
    std::vector<uint8_t> v(c.bytes, 0);
    std::copy_n(c.mark, std::strlen(c.mark), v.begin() + c.at);
    dir_.write("id.bin", v);
    EXPECT_EQ(genesis_id_rom("id.bin", "genesis"), c.want) << c.name;
  }
  EXPECT_EQ(genesis_id_rom("absent.bin", "genesis"), 0);
}

// Images that end early or claim a layout they do not fill load without
// reading past anything (the sanitizer build checks).
TEST_F(GenesisMachineTest, ShortAndHostileImagesLoad) {
  std::vector<uint8_t> smd_header(11, 0);
  smd_header[8] = 0xaa, smd_header[9] = 0xbb, smd_header[10] = 0x06;
  std::vector<uint8_t> split_odd(0x83, 0);
  std::memcpy(&split_odd[0x80], "EAG", 3);
  const std::vector<uint8_t> cases[] = {{0x4e}, smd_header, split_odd, plain(0x400001)};
  for (const auto& image : cases) {
    ASSERT_EQ(boot(image), 0) << image.size();
    EXPECT_EQ(peek(0x3fffff), image.size() > 0x3fffff && image[0] != 0xaa ? image[0x3fffff] : 0) << image.size();
    mem_release();
    region_free_all();
  }
  run_options.rom_names[0].clear();
  EXPECT_EQ(genesis_load_rom(), 1);
  run_options.rom_names[0] = "cart.bin";
  EXPECT_EQ(boot({}), 1);
}

}  // namespace
