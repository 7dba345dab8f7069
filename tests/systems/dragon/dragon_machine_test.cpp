// The Dragon and Color Computer machine without a running CPU: the .PAK and
// cassette loader, the cassette waveform, the SAM's map type and display
// offset, the CoCo 3 memory mapper and palette, the dirty map and layouts,
// and the floppy controller on disk images in a temporary directory.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "core/bitmap.h"
#include "core/driver.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "core/memory.h"
#include "harness/held_keys.h"
#include "input/inptport.h"
#include "platform/input_devices.h"
#include "cpu/m6809/m6809.h"
#include "log_capture.h"
#include "systems/dragon/coco_disk.h"
#include "systems/dragon/dragon.h"
#include "systems/dragon/dragon_images.h"
#include "systems/dragon/dragon_video.h"
#include "temp_dir.h"
#include "video/paletteram.h"

namespace {

namespace img = dragon_images;

// A bare machine of one of the three systems: its region (and a guard byte
// after it), its tables, the ROM path in a temporary directory, the error log
// captured. The memory map is built where a test asks for it.
class DragonMachine : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Machine;
    saved_options_ = run_options;
  }
  void TearDown() override {
    input_set_host(nullptr);
    coco_disk_clear();
    mem_release();
    fileio_reset();
    run_options = saved_options_;
    Machine = saved_;
  }
  void use(const SystemDriver& driver, int region_size) {
    machine_ = MachineInstance{};
    Machine = &machine_;
    Machine->game = &driver;
    Machine->setup = driver.setup;
    region_.assign(size_t(region_size) + 1, 0);
    region_[size_t(region_size)] = 0xee;
    Machine->region_base[0] = region_.data();
    Machine->region_size[0] = region_size;
    fileio_reset();
    decompose_rom_sample_path(dir_.path().c_str(), "");
    dragon_state = DragonState{};
    dragon_video = DragonVideo{};
  }
  void image(const std::string& name, const std::vector<uint8_t>& bytes) {
    dir_.write(name, bytes);
    run_options.rom_names[0] = name;
  }
  // The memory map built and CPU 0's view switched in, after a reset's init.
  void map(void (*init)()) {
    ASSERT_TRUE(mem_setup_cpus());
    mem_switch_to_cpu(0);
    init();
  }
  // The driver's ports copied as the core does, inputs from `keys_`.
  void use_inputs() {
    int n = 0;
    while ((Machine->game->port_rows[n].type & IPT_TYPE_MASK) != IPT_ROWS_END) n++;
    ports_.assign(Machine->game->port_rows, Machine->game->port_rows + n + 1);
    Machine->ports = ports_.data();
    input_set_host(&keys_);
    inports_reset();
  }
  void input_frame() {
    inports_update();
    inports_vblank_done();
  }
  uint8_t* region() { return region_.data(); }
  bool guard_intact() const { return region_.back() == 0xee; }

  TempDir dir_;
  MachineInstance machine_{};
  MachineInstance* saved_ = nullptr;
  RunOptions saved_options_;
  std::vector<uint8_t> region_;
  std::vector<InputPort> ports_;
  HeldKeys keys_;
  LogCapture log_;
};

// --- .PAK and cassette images ---

TEST_F(DragonMachine, PakSplitsAtTheRomArea) {
  struct Case {
    const SystemDriver* driver;
    int region, ram_at, cart_at;  // region size; offsets of RAM and the cartridge area
    int address, length, file_length;
    int result, ram_bytes, cart_bytes, present;
  } cases[] = {
      // 0x7F00 + 0x200: half into RAM, half at the start of the cartridge area.
      {&driver_dragon32, 0x10000, 0, 0x8000, 0x7f00, 0x200, 0x200, 0, 0x100, 0x100, 1},
      {&driver_coco, 0x17f00, 0, 0x10000, 0x7f00, 0x200, 0x200, 0, 0x100, 0x100, 1},
      {&driver_coco3, 0x88000, 0x70000, 0x80000, 0x7f00, 0x200, 0x200, 0, 0x100, 0x100, 1},
      // Wholly below 0x8000: no cartridge.
      {&driver_coco, 0x17f00, 0, 0x10000, 0x1000, 0x80, 0x80, 0, 0x80, 0, 0},
      // Up to the end of each ROM area, and one byte past it (refused).
      {&driver_dragon32, 0x10000, 0, 0x8000, 0xc000, 0x4000, 0x4000, 0, 0, 0x4000, 1},
      {&driver_dragon32, 0x10000, 0, 0x8000, 0xc000, 0x4001, 0x4001, 1, 0, 0, 0},
      {&driver_coco, 0x17f00, 0, 0x10000, 0xc000, 0x3f00, 0x3f00, 0, 0, 0x3f00, 1},
      {&driver_coco, 0x17f00, 0, 0x10000, 0xc000, 0x3f01, 0x3f01, 1, 0, 0, 0},
      {&driver_coco3, 0x88000, 0x70000, 0x80000, 0xfff0, 0x11, 0x11, 1, 0, 0, 0},
      // A file shorter than its header says.
      {&driver_coco, 0x17f00, 0, 0x10000, 0x1000, 0x100, 0x80, 1, 0, 0, 0},
      {&driver_coco, 0x17f00, 0, 0x10000, 0xc000, 0x100, 0x80, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.driver->name) + " address " + std::to_string(c.address) + " length " +
                 std::to_string(c.length));
    use(*c.driver, c.region);
    std::vector<uint8_t> bytes(size_t(c.file_length));
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i % 251 + 1);
    std::vector<uint8_t> file = img::pak(c.address, bytes);
    file[0] = uint8_t(c.length), file[1] = uint8_t(c.length >> 8);
    image("GAME.pak", file);
    EXPECT_EQ(c.driver->load_rom(), c.result);
    EXPECT_EQ(dragon_state.cart_present, c.present);
    EXPECT_TRUE(guard_intact());
    if (c.result) {
      EXPECT_NE(log_.take().find("Could not fully read PAK.\n"), std::string::npos);
      continue;
    }
    const int below = std::min(c.ram_bytes, 0x8000);
    for (int i = 0; i < below; ++i) ASSERT_EQ(region()[c.ram_at + c.address + i], bytes[size_t(i)]) << i;
    const int cart_start = std::max(c.address, 0x8000) - 0x8000;
    for (int i = 0; i < c.cart_bytes; ++i)
      ASSERT_EQ(region()[c.cart_at + cart_start + i], bytes[size_t(c.ram_bytes + i)]) << i;
  }
}

TEST_F(DragonMachine, PakNamesAndCassettes) {
  EXPECT_TRUE(dragon_is_pak_name("GAME.pak"));
  EXPECT_TRUE(dragon_is_pak_name("A.PAK"));
  EXPECT_FALSE(dragon_is_pak_name("PAK"));
  EXPECT_FALSE(dragon_is_pak_name(".PA"));
  EXPECT_FALSE(dragon_is_pak_name(".pak"));  // no extension, as the image check reads it: a cassette
  EXPECT_FALSE(dragon_is_pak_name("paks/.PAK"));
  EXPECT_FALSE(dragon_is_pak_name("game.cas"));
  use(driver_coco, 0x17f00);
  image("PAK", {0x01, 0x80});
  ASSERT_EQ(coco_rom_load(), 0);
  EXPECT_TRUE(dragon_state.has_cassette);
  EXPECT_EQ(dragon_state.cassette.size(), 2u);
  run_options.rom_names[0] = "";
  EXPECT_EQ(coco_rom_load(), 0);  // no image is no error
  EXPECT_NE(log_.text().find("No image specified!\n"), std::string::npos);
  run_options.rom_names[0] = "missing.pak";
  EXPECT_EQ(coco_rom_load(), 1);
  EXPECT_NE(log_.text().find("Unable to locate image: missing.pak\n"), std::string::npos);
}

// A byte 0x01 plays as 0, 1 (bit 0) then seven times 0, 0, 1, 1; with the
// motor off the input reads 1; the last byte repeats.
TEST_F(DragonMachine, CassetteWaveform) {
  use(driver_dragon32, 0x10000);
  image("tape", {0x01, 0xff});
  ASSERT_EQ(dragon32_rom_load(), 0);
  EXPECT_EQ(dragon_cassette_bit_r(0), 1);
  dragon_cassette_motor_w(0, 1);
  EXPECT_EQ(region()[0x93], 2);
  EXPECT_EQ(region()[0x92], 3);
  std::vector<int> expected = {0, 1};
  for (int i = 0; i < 7; ++i) expected.insert(expected.end(), {0, 0, 1, 1});
  for (int i = 0; i < 8 * 2 * 2; ++i) expected.insert(expected.end(), {0, 1});  // 0xFF, then again
  std::vector<int> got;
  for (size_t i = 0; i < expected.size(); ++i) got.push_back(dragon_cassette_bit_r(0));
  EXPECT_EQ(got, expected);
  // Motor off: the position steps back one byte, which becomes 0x55.
  dragon_cassette_motor_w(0, 0);
  EXPECT_EQ(dragon_state.play_position, 0u);
  EXPECT_EQ(dragon_state.cassette[0], 0x55);
  EXPECT_EQ(dragon_cassette_bit_r(0), 1);
}

// --- keyboard, joystick comparator, buttons ---

// PIA 0 port A: row n clears when a key of row n lies in a driven (0) column;
// bit 7 is set while the DAC is at or below the stick's axis; the buttons
// clear bits 0 and 1.
TEST_F(DragonMachine, KeyboardRowsAndComparator) {
  struct Case {
    const SystemDriver* driver;
    int key, latch, dac, rows;
  } cases[] = {
      {&driver_coco, STDKEY_A, 0xfd, 0x80, 0xfe},      // row 0, column 1
      {&driver_coco, STDKEY_A, 0xff, 0x80, 0xff},      // no column driven
      {&driver_coco, STDKEY_A, 0x00, 0x80, 0xfe},
      {&driver_coco, STDKEY_A, 0xfb, 0x80, 0xff},      // another column
      {&driver_coco, STDKEY_0, 0xfe, 0x80, 0xef},      // row 4
      {&driver_coco, STDKEY_LSHIFT, 0x7f, 0x80, 0xbf}, // row 6
      {&driver_dragon32, STDKEY_A, 0xfd, 0x80, 0xfb},  // row 2 on the Dragon
      {&driver_dragon32, STDKEY_0, 0xfe, 0x80, 0xfe},  // row 0
      {&driver_coco, STDKEY_NONE, 0x00, 0x82, 0x7f},   // DAC 0x82 above the centre 0x80
      {&driver_coco, STDKEY_NONE, 0x00, 0x7c, 0xff},
      {&driver_coco, STDKEY_ALTGR, 0xff, 0x80, 0xfe},  // the right button
      {&driver_coco, STDKEY_ALT, 0xff, 0x00, 0xfd},    // the left button
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.driver->name) + " key " + std::to_string(c.key) + " latch " + std::to_string(c.latch));
    use(*c.driver, c.driver == &driver_dragon32 ? 0x10000 : 0x17f00);
    use_inputs();
    keys_.release_all();
    if (c.key != STDKEY_NONE) keys_.hold(c.key);
    input_frame();
    dragon_keyboard_columns_w(0, c.latch);
    dragon_dac_w(0, c.dac);
    EXPECT_EQ(dragon_keyboard_rows_r(0), c.rows);
  }
}

// --- memory maps ---

TEST_F(DragonMachine, CocoMapTypeShowsRomOrRam) {
  use(driver_coco, 0x17f00);
  region()[0x10000] = 0xaa;  // ROM at CPU 0x8000
  region()[0x13ffe] = 0x80;  // the reset vector's high byte
  map(coco_init_machine);
  EXPECT_EQ(bus16_read_byte(0x8000), 0xaa);
  bus16_write_byte(0x8000, 0x11);  // dropped in ROM mode
  EXPECT_EQ(region()[0x10000], 0xaa);
  EXPECT_EQ(bus16_read_byte(0xfffe), 0x80);  // vectors from the ROM's top
  bus16_write_byte(0xffdf, 0);
  bus16_write_byte(0x8000, 0x22);
  EXPECT_EQ(bus16_read_byte(0x8000), 0x22);
  EXPECT_EQ(region()[0x8000], 0x22);
  EXPECT_EQ(bus16_read_byte(0xfffe), 0x80);  // whatever the map type
  bus16_write_byte(0xffde, 0);
  EXPECT_EQ(bus16_read_byte(0x8000), 0xaa);
}

TEST_F(DragonMachine, Coco3MemoryMapper) {
  use(driver_coco3, 0x88000);
  region()[0x70000] = 0x56;      // block 56
  region()[63 * 0x2000] = 0x63;  // block 63
  region()[0x80000] = 0xa0;      // ROM at CPU 0x8000
  region()[4 * 0x2000] = 0x04;   // block 4
  map(coco3_init_machine);
  for (int n = 0; n < 8; ++n) EXPECT_EQ(bus16_read_byte(0xffa0 + n), 56 + n);
  EXPECT_EQ(bus16_read_byte(0x0000), 0x56);
  bus16_write_byte(0xffa0, 0x3f);
  EXPECT_EQ(bus16_read_byte(0x0000), 0x63);
  bus16_write_byte(0x0001, 0x77);
  EXPECT_EQ(region()[63 * 0x2000 + 1], 0x77);
  // ROM mode: register 4 is kept but shows only after 0xFFDF.
  bus16_write_byte(0xffa4, 0x04);
  EXPECT_EQ(bus16_read_byte(0x8000), 0xa0);
  EXPECT_EQ(bus16_read_byte(0xffa4), 0x04);
  bus16_write_byte(0xffdf, 0);
  EXPECT_EQ(bus16_read_byte(0x8000), 0x04);
  bus16_write_byte(0x8000, 0x44);
  EXPECT_EQ(region()[4 * 0x2000], 0x44);
  bus16_write_byte(0xffde, 0);
  EXPECT_EQ(bus16_read_byte(0x8000), 0xa0);
  EXPECT_EQ(bus16_read_byte(0xff90), 0);  // GIME registers read 0
  EXPECT_TRUE(guard_intact());
}

TEST_F(DragonMachine, Coco3PaletteRegisters) {
  use(driver_coco3, 0x88000);
  uint8_t ram[64] = {};
  paletteram = ram;
  map(coco3_init_machine);
  bus16_write_byte(0xffb0, 0x3f);
  EXPECT_EQ(bus16_read_byte(0xffb0), 0x3f);
  uint8_t r, g, b;
  coco3_palette_rgb(0x3f, &r, &g, &b);
  EXPECT_EQ(r + g + b, 3 * 255);  // white
  coco3_palette_rgb(18, &r, &g, &b);  // the first start value: 010010 -> green 255
  EXPECT_EQ(r, 0);
  EXPECT_EQ(g, 255);
  EXPECT_EQ(b, 0);
  paletteram = nullptr;
}

// --- video registers and the dirty map ---

TEST_F(DragonMachine, DisplayOffsetAndDirtyMap) {
  use(driver_dragon32, 0x10000);
  map(dragon32_init_machine);
  bus16_write_byte(0xffc7, 0);
  bus16_write_byte(0xffc9, 0);
  EXPECT_EQ(dragon_video.display_offset, 0x0600);
  bus16_write_byte(0xffc6, 0);
  EXPECT_EQ(dragon_video.display_offset, 0x0400);
  std::fill(std::begin(dragon_video.dirty), std::end(dragon_video.dirty), 0);
  region()[0x0410] = 0x33;
  bus16_write_byte(0x0410, 0x33);  // the same value: nothing to redraw
  EXPECT_EQ(dragon_video.dirty[0x10], 0);
  bus16_write_byte(0x0410, 0x34);
  EXPECT_EQ(dragon_video.dirty[0x10], 1);
  EXPECT_EQ(region()[0x0410], 0x34);
  bus16_write_byte(0x03ff, 0x01);  // outside the window
  EXPECT_EQ(std::count(std::begin(dragon_video.dirty), std::end(dragon_video.dirty), 1), 1);
  // SAM mode bits: odd offsets set, even clear.
  bus16_write_byte(0xffc3, 0);
  bus16_write_byte(0xffc5, 0);
  EXPECT_EQ(dragon_video.sam_mode, 6);
  bus16_write_byte(0xffc2, 0);
  EXPECT_EQ(dragon_video.sam_mode, 4);
}

// Which window bytes each VDG x SAM mode draws (the dirty flags it clears).
TEST_F(DragonMachine, LayoutsUseTheirBytes) {
  use(driver_dragon32, 0x10000);
  ASSERT_EQ(dragon32_vh_start(), 0);
  PixelBitmap* bitmap = osd_make_bitmap(256, 192, 8);
  ASSERT_NE(bitmap, nullptr);
  dragon_video.ram = region();
  struct Case {
    int vdg, sam, used;
    const char* log;
  } cases[] = {
      {0x00, 0, 512, ""},    {0x00, 6, 512, ""},   {0x02, 2, 512, ""},   {0x12, 6, 6144, ""},
      {0x12, 4, 3072, ""},   {0x10, 4, 3072, ""},  {0x10, 6, 6144, ""},
      {0x12, 2, 0, "Resolution mode not supported\n"}, {0x10, 0, 0, "Color mode not supported\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("VDG " + std::to_string(c.vdg) + " SAM " + std::to_string(c.sam));
    dragon_video.vdg_mode = c.vdg, dragon_video.sam_mode = c.sam;
    log_.take();
    dragon_vdg_render(bitmap, 1, dragon_colour_map, region(), 0x10000);
    const long left = std::count(std::begin(dragon_video.dirty), std::end(dragon_video.dirty), 1);
    EXPECT_EQ(DRAGON_WINDOW - left, c.used);
    if (*c.log) {
      EXPECT_NE(log_.take().find(c.log), std::string::npos);
    }
  }
  // The window wraps at 64 KB: an offset of 0xFE00 shows 0xFE00-0xFFFF on
  // rows 0-15 and 0x0000 on from row 16 (pens are colour numbers here:
  // set bits colour 1, clear bits colour 0).
  region()[0xfe00] = 0x80, region()[0xffff] = 0x01, region()[0x0000] = 0x80;
  dragon_video.display_offset = 0xfe00;
  dragon_video.vdg_mode = 0x12, dragon_video.sam_mode = 6;
  dragon_vdg_render(bitmap, 1, dragon_colour_map, region(), 0x10000);
  EXPECT_TRUE(guard_intact());
  EXPECT_EQ(bitmap->row8(0)[0], 1);
  EXPECT_EQ(bitmap->row8(0)[1], 0);
  EXPECT_EQ(bitmap->row8(15)[255], 1);
  EXPECT_EQ(bitmap->row8(16)[0], 1);
  EXPECT_EQ(bitmap->row8(16)[1], 0);
  osd_discard_bitmap(bitmap);
  dragon_vh_stop();
}

// --- the floppy controller ---

class CocoDiskTest : public DragonMachine {
 protected:
  void SetUp() override {
    DragonMachine::SetUp();
    use(driver_coco, 0x17f00);
    std::vector<uint8_t> rom = img::stub_rom();
    rom[0x3ffc] = 0x12, rom[0x3ffd] = 0x34;  // NMI vector 0x1234
    std::copy(rom.begin(), rom.end(), region() + 0x10000);
    dir_.write("disk.dsk", img::disk());
    run_options.floppy_names[0] = "disk.dsk";
    map(coco_init_machine);
    coco_disk_clear();
    m6809 = M6809Context{};
    m6809.s = 0x7000;
    m6809.int_state = M6809_NMI_ARMED;
  }
  void w(int reg, int data) { bus16_write_byte(0xff40 + reg, data); }
  int r(int reg) { return bus16_read_byte(0xff40 + reg); }
  bool nmi_taken() const { return m6809.pc == 0x1234; }
  std::string disk() const { return dir_.read("disk.dsk"); }
};

TEST_F(CocoDiskTest, DriveLatchPicksTheCurrentDrive) {
  struct Step {
    int latch, current;
  } steps[] = {{0x09, 0}, {0x08, 0}, {0x0a, 0}, {0x01, 1}, {0x02, -1}, {0x48, 3}, {0x0c, 2}, {0x00, 2}};
  for (const Step& s : steps) {
    w(0, s.latch);
    EXPECT_EQ(coco_disk_current_drive(), s.current) << "latch " << s.latch;
  }
  w(0, 0x44);  // drives 2 and 3 off
  w(8, 0x80);
  EXPECT_EQ(r(8), COCO_DISK_NOT_READY);
}

TEST_F(CocoDiskTest, ReadsTrack2Sector5AndPulsesNmiAtTheLastByte) {
  w(0, 0x89);
  w(11, 2), w(8, 0x14);
  EXPECT_EQ(r(8), 0x00);
  EXPECT_EQ(r(9), 2);
  w(9, 7);  // the track register changes nothing
  EXPECT_EQ(r(9), 2);
  w(10, 5);
  w(8, 0x80);
  EXPECT_EQ(r(8), COCO_DISK_DATA_REQUEST);
  for (int k = 0; k < 256; ++k) {
    EXPECT_FALSE(nmi_taken()) << k;
    ASSERT_EQ(r(11), img::disk_byte(2, 5, k)) << k;  // offset 10240 on
  }
  EXPECT_TRUE(nmi_taken());
  EXPECT_EQ(r(8), 0x00);
  EXPECT_EQ(r(11), 0);  // no transfer: 0
  w(11, 0), w(8, 0x17);
  EXPECT_EQ(r(8), COCO_DISK_TRACK0);
}

TEST_F(CocoDiskTest, NoNmiWithBit7ClearOrAfterADriveChange) {
  w(0, 0x09);
  w(10, 1), w(8, 0x80);
  for (int k = 0; k < 256; ++k) r(11);
  EXPECT_FALSE(nmi_taken());
  EXPECT_EQ(r(8), 0x00);
  w(0, 0x89);
  w(8, 0x80);
  for (int k = 0; k < 100; ++k) r(11);
  w(0, 0x0a);  // drive 1 too, drive 0 stays current
  r(11);
  w(0, 0x01);  // drive 0 off: drive 1 current, the sector is abandoned
  for (int k = 0; k < 200; ++k) EXPECT_EQ(r(11), 0);
  EXPECT_FALSE(nmi_taken());
}

TEST_F(CocoDiskTest, WritesStayInsideTheImage) {
  const std::string before = disk();
  w(0, 0x09);
  struct Case {
    int track, sector;
  } refused[] = {{0, 0}, {0, 19}, {3, 1}, {200, 18}};
  for (const Case& c : refused) {
    w(11, c.track), w(8, 0x14), w(10, c.sector);
    w(8, 0xa0);
    EXPECT_EQ(r(8), COCO_DISK_NOT_READY) << c.track << "/" << c.sector;
    for (int k = 0; k < 256; ++k) w(11, 0x5a);
  }
  EXPECT_EQ(disk(), before);  // nothing written, the file not grown
  w(11, 1), w(8, 0x14), w(10, 18);
  w(8, 0xa0);
  EXPECT_EQ(r(8), COCO_DISK_DATA_REQUEST);
  for (int k = 0; k < 256; ++k) w(11, k ^ 0xff);
  EXPECT_EQ(r(8), 0x00);
  const std::string after = disk();
  ASSERT_EQ(after.size(), before.size());
  for (int k = 0; k < 256; ++k) ASSERT_EQ(uint8_t(after[size_t(4608 + 17 * 256 + k)]), k ^ 0xff) << k;
  EXPECT_EQ(after.substr(0, 4608 + 17 * 256), before.substr(0, 4608 + 17 * 256));
}

TEST_F(CocoDiskTest, AWriteAbandonedByADriveChangeLeavesTheBytesMoved) {
  const std::string before = disk();
  w(0, 0x09);
  w(10, 2), w(8, 0xa0);
  for (int k = 0; k < 100; ++k) w(11, k ^ 0xff);
  w(0, 0x01);  // drive 0 off: the sector is abandoned
  const std::string after = disk();
  for (int k = 0; k < 100; ++k) ASSERT_EQ(uint8_t(after[size_t(256 + k)]), k ^ 0xff) << k;
  EXPECT_EQ(after.substr(356), before.substr(356));
  EXPECT_EQ(after.substr(0, 256), before.substr(0, 256));
}

TEST_F(CocoDiskTest, ReadOnlyImageIsStillRead) {
  ASSERT_EQ(chmod((dir_ / "disk.dsk").c_str(), 0444), 0);
  w(0, 0x09);
  w(10, 3), w(8, 0x80);
  EXPECT_EQ(r(8), COCO_DISK_DATA_REQUEST);
  EXPECT_EQ(r(11), img::disk_byte(0, 3, 0));
  w(8, 0xa0);
  if (geteuid() != 0) {
    EXPECT_EQ(r(8), COCO_DISK_NOT_READY);  // cannot be written
  }
  chmod((dir_ / "disk.dsk").c_str(), 0644);
}

}  // namespace
