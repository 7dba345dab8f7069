// The Master System / Game Gear machine on the real memory system: image
// loading (header, short and odd sizes), identification, work RAM and its
// mirror, the paging registers and the cartridge RAM they map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/driver.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "core/memory.h"
#include "core/romload.h"
#include "systems/sega/sms.h"
#include "temp_dir.h"

namespace {

// An image of `pages` 16 KB pages (or `bytes` bytes) whose every byte holds
// its page number; with `header` a 512-byte header of 0xEE is put in front.
std::vector<uint8_t> image(int bytes, bool header = false) {
  std::vector<uint8_t> v(static_cast<size_t>(bytes));
  for (int i = 0; i < bytes; ++i) v[size_t(i)] = uint8_t(i >> 14);
  if (header) v.insert(v.begin(), 512, 0xee);
  return v;
}

void mark(std::vector<uint8_t>& v, int at, uint8_t system) {
  if (v.size() < size_t(at + 16)) v.resize(size_t(at + 16));
  std::memcpy(&v[size_t(at)], "TMR SEGA", 8);
  v[size_t(at + 13)] = system;
}

class SmsMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = *Machine;
    fileio_reset();
    decompose_rom_sample_path(dir_.path().c_str(), "");
    run_options.rom_names[0] = "cart.sms";
    Machine->game = &driver_sms;
    Machine->setup = driver_sms.setup;
  }
  void TearDown() override {
    mem_release();
    region_free_all();
    run_options.rom_names[0].clear();
    fileio_reset();
    *Machine = saved_;
  }
  // Writes the image, loads it, builds the maps and runs the machine init.
  int boot(const std::vector<uint8_t>& bytes) {
    dir_.write("cart.sms", bytes);
    const int r = sms_load_rom();
    if (r) return r;
    if (!mem_setup_cpus()) return 2;
    mem_switch_to_cpu(0);
    sms_init_machine();
    return 0;
  }
  static int peek(int a) { return bus16_read_byte(a); }
  static void poke(int a, int d) { bus16_write_byte(a, d); }

  TempDir dir_;
  MachineInstance saved_;
};

TEST_F(SmsMachineTest, HeaderSkippedAndMaskFromLength) {
  ASSERT_EQ(boot(image(0x8000, true)), 0);
  EXPECT_EQ(sms_bank_mask, 1);
  EXPECT_EQ(peek(0x0000), 0);
  EXPECT_EQ(peek(0x7fff), 1);
  EXPECT_EQ(peek(0x8000), 0);  // bank 3 = page (mask & 2) = 0
}

TEST_F(SmsMachineTest, PagingRegistersSelectPagesAndReadBack) {
  ASSERT_EQ(boot(image(128 * 1024)), 0);
  EXPECT_EQ(sms_bank_mask, 7);
  EXPECT_EQ(peek(0x8000), 2);
  EXPECT_EQ(peek(0xffff), 2);
  poke(0xffff, 0x09);  // 9 & 7: page 1 into bank 3
  EXPECT_EQ(peek(0x8000), 1);
  EXPECT_EQ(peek(0xbfff), 1);
  poke(0xfffe, 0x06);
  EXPECT_EQ(peek(0x4000), 6);
  poke(0xfffd, 0x05);
  EXPECT_EQ(peek(0x0000), 5);
  poke(0xfffc, 0x80);  // no effect on the banks
  EXPECT_EQ(peek(0x0000), 5);
  const int written[] = {0x80, 0x05, 0x06, 0x09};
  for (int n = 0; n < 4; ++n) {
    EXPECT_EQ(peek(0xdffc + n), written[n]);
    EXPECT_EQ(peek(0xfffc + n), written[n]);
  }
  // Writes to the cartridge space change nothing the CPU reads there.
  poke(0x8000, 0x55);
  EXPECT_EQ(peek(0x8000), 1);
}

TEST_F(SmsMachineTest, ControlRegisterPutsCartridgeRamInBankThree) {
  ASSERT_EQ(boot(image(128 * 1024)), 0);
  poke(0xffff, 1);
  poke(0xfffc, 0x08);  // RAM bank 0
  EXPECT_EQ(peek(0x8000), 0) << "clear at the start";
  poke(0x8000, 0x55);
  poke(0xbfff, 0x66);
  poke(0xfffc, 0x0c);  // RAM bank 1
  EXPECT_EQ(peek(0x8000), 0);
  poke(0x8000, 0x77);
  poke(0xffff, 3);  // a page chosen under the RAM
  EXPECT_EQ(peek(0x8000), 0x77);
  poke(0xfffc, 0x08);
  EXPECT_EQ(peek(0x8000), 0x55);
  EXPECT_EQ(peek(0xbfff), 0x66);
  // The mapper keeps its own latches: the work RAM copy of 0xFFFF is only RAM.
  poke(0xdfff, 0);
  poke(0xfffc, 0);
  EXPECT_EQ(peek(0x8000), 3);
  poke(0x8000, 0x11);
  EXPECT_EQ(peek(0x8000), 3) << "the pages take no writes";
  sms_init_machine();  // a reset: the page again, the RAM keeps its bytes
  EXPECT_EQ(peek(0x8000), 2);
  poke(0xfffc, 0x08);
  EXPECT_EQ(peek(0x8000), 0x55);
  mem_release();
  ASSERT_EQ(boot(image(128 * 1024)), 0);  // the image loaded again: clear
  poke(0xfffc, 0x08);
  EXPECT_EQ(peek(0x8000), 0);
  EXPECT_EQ(peek(0xbfff), 0);
}

TEST_F(SmsMachineTest, WorkRamAndItsMirror) {
  ASSERT_EQ(boot(image(0x8000)), 0);
  poke(0xc123, 0x42);
  EXPECT_EQ(peek(0xe123), 0x42);
  poke(0xfffb, 0x24);
  EXPECT_EQ(peek(0xdffb), 0x24);
  EXPECT_EQ(sms_ram[0x1ffb], 0x24);
}

TEST_F(SmsMachineTest, InitialiseResetsPagesAndIoControl) {
  ASSERT_EQ(boot(image(64 * 1024)), 0);
  poke(0xfffd, 3);
  poke(0xfffe, 3);
  sms_io_control_w(0, 0x00);
  EXPECT_EQ(sms_io_control & 0xc000, 0xc000u);
  sms_io_control_w(0, 0x25);  // bit 5 -> bit 14, bit 7 -> bit 15
  EXPECT_EQ(sms_io_control, 0x7fffu);
  EXPECT_EQ(sms_io_state_r(0), 0x80 | 0x40);
  sms_init_machine();
  EXPECT_EQ(sms_io_control, 0xffffu);
  EXPECT_EQ(peek(0x0000), 0);
  EXPECT_EQ(peek(0x4000), 1);
  EXPECT_EQ(peek(0x8000), 2);
  EXPECT_EQ(peek(0xfffe), 1);
  EXPECT_EQ(peek(0xffff), 2);
}

// Images of any size page inside their own bytes: missing bytes read as open
// bus (0xFF), never from beyond the image (the sanitizer build checks reads).
struct SizeCase {
  const char* name;
  int bytes;
  int mask;
};
class SmsImageSizes : public SmsMachineTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SmsImageSizes, EveryPageStaysInsideTheImage) {
  const SizeCase c = GetParam();
  ASSERT_EQ(boot(image(c.bytes)), 0);
  EXPECT_EQ(sms_bank_mask, c.mask);
  EXPECT_EQ(peek(0x0000), 0);
  for (int page = 0; page < 256; ++page) {
    for (int bank = 1; bank <= 3; ++bank) {
      poke(0xfffc + bank, page);
      const int base = (bank - 1) * 0x4000;
      const int pages = std::max(1, (c.bytes + 0x3fff) / 0x4000);
      const int selected = (page & c.mask) % pages;
      for (int a : {base, base + 0x3fff}) {
        const int offset = selected * 0x4000 + (a - base);
        const int want = offset < c.bytes ? selected : 0xff;
        ASSERT_EQ(peek(a), want) << "page " << page << " bank " << bank << " address " << a;
      }
    }
  }
}
INSTANTIATE_TEST_SUITE_P(Sizes, SmsImageSizes,
                         ::testing::Values(SizeCase{"Tiny", 100, 0}, SizeCase{"UnderOnePage", 0x3c00, 0},
                                           SizeCase{"OnePage", 0x4000, 0},
                                           SizeCase{"PageAndAHalf", 0x6000, 1},
                                           SizeCase{"FortyEightK", 0xc000, 3},
                                           SizeCase{"OddTail", 0x8000 + 1024, 3},
                                           SizeCase{"NinePages", 9 * 0x4000, 15}),
                         [](const auto& info) { return std::string(info.param.name); });

// A page count that is no power of two (a 144 KB image, 9 pages): every
// page is reachable through every bank.
TEST_F(SmsMachineTest, EveryPageOfANinePageImageIsReachable) {
  ASSERT_EQ(boot(image(9 * 0x4000)), 0);
  for (int page = 0; page < 9; ++page) {
    for (int bank = 1; bank <= 3; ++bank) {
      poke(0xfffc + bank, page);
      EXPECT_EQ(peek((bank - 1) * 0x4000 + 0x123), page) << "bank " << bank;
    }
  }
}

TEST_F(SmsMachineTest, PowerOnBankTwoOfAOnePageImageIsOpenBus) {
  ASSERT_EQ(boot(image(0x4000)), 0);
  EXPECT_EQ(peek(0x4000), 0xff);
  EXPECT_EQ(peek(0x7fff), 0xff);
}

TEST_F(SmsMachineTest, LoadFailures) {
  run_options.rom_names[0].clear();
  EXPECT_EQ(sms_load_rom(), 1);  // no image named
  run_options.rom_names[0] = "missing.sms";
  EXPECT_EQ(sms_load_rom(), 1);
  run_options.rom_names[0] = "cart.sms";
  EXPECT_EQ(boot({}), 1);  // empty file
  EXPECT_EQ(boot(std::vector<uint8_t>(512, 0xee)), 1);  // a header alone
}

struct IdCase {
  const char* name;
  int mark_at;  // -1: no mark
  uint8_t system;
  int sms, gamegear;
};
class SmsIdentify : public SmsMachineTest, public ::testing::WithParamInterface<IdCase> {};

TEST_P(SmsIdentify, MarkAndSystemByte) {
  const IdCase c = GetParam();
  std::vector<uint8_t> v = image(0x8400);
  if (c.mark_at >= 0) mark(v, c.mark_at, c.system);
  dir_.write("id.bin", v);
  EXPECT_EQ(sms_id_rom("id.bin", "sms"), c.sms);
  EXPECT_EQ(gamegear_id_rom("id.bin", "gamegear"), c.gamegear);
}
INSTANTIATE_TEST_SUITE_P(Images, SmsIdentify,
                         ::testing::Values(IdCase{"MasterSystem", 0x7ff0, 0x50, 1, 0},
                                           IdCase{"GameGear", 0x7ff0, 0x4f, 0, 1},
                                           IdCase{"HeaderMasterSystem", 0x81f0, 0x7c, 1, 0},
                                           IdCase{"HeaderGameGear", 0x81f0, 0x00, 0, 1},
                                           IdCase{"NoMark", -1, 0x50, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SmsMachineTest, IdentifyShortOrMissingImage) {
  dir_.write("short.bin", std::vector<uint8_t>(100, 0));
  EXPECT_EQ(sms_id_rom("short.bin", "sms"), 0);
  EXPECT_EQ(gamegear_id_rom("absent.bin", "gamegear"), 0);
  // The mark at the end of a file cut before its system byte.
  std::vector<uint8_t> v(0x7ff8, 0);
  std::memcpy(&v[0x7ff0], "TMR SEGA", 8);
  dir_.write("cut.bin", v);
  EXPECT_EQ(sms_id_rom("cut.bin", "sms"), 0);
  EXPECT_EQ(gamegear_id_rom("cut.bin", "gamegear"), 0);
}

TEST(SmsDrivers, Tables) {
  EXPECT_STREQ(driver_sms.name, "sms");
  EXPECT_STREQ(driver_gamegear.name, "gamegear");
  EXPECT_EQ(driver_gamegear.cloneof, nullptr);
  // Every row names its own source file from the tree's root, so that
  // -listdetails (the file part) and -sourcefile (the whole text) agree.
  EXPECT_STREQ(driver_sms.source_path, "systems/sega/sms.cpp");
  EXPECT_STREQ(driver_gamegear.source_path, "systems/sega/sms.cpp");
  for (const SystemDriver* const* d = drivers; *d; d++)
    EXPECT_TRUE(std::filesystem::is_regular_file(std::string(ORVO_SOURCE_DIR) + "/" + (*d)->source_path))
        << (*d)->name << ": " << (*d)->source_path;
  EXPECT_EQ(driver_sms.setup->cpus[0].clock, 3579545);
  EXPECT_EQ(driver_gamegear.setup->cpus[0].clock, 3597545);
  EXPECT_EQ(driver_sms.setup->cpus[0].frame_interrupts, 262);
  const PixelRect gg = driver_gamegear.setup->visible_rect;
  EXPECT_EQ(gg.min_x, 48);
  EXPECT_EQ(gg.max_x, 207);
  EXPECT_EQ(gg.min_y, 24);
  EXPECT_EQ(gg.max_y, 167);
  EXPECT_STREQ(driver_gamegear.file_extensions[0], "gg");
  bool listed_sms = false, listed_gg = false;
  for (int i = 0; drivers[i]; ++i) {
    listed_sms |= drivers[i] == &driver_sms;
    listed_gg |= drivers[i] == &driver_gamegear;
  }
  EXPECT_TRUE(listed_sms && listed_gg);
}

}  // namespace
