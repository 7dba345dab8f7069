// The PC/XT end to end under the harness, with GLaBIOS as "pcxt.rom", a
// made-up font and the test floppy's boot sector (pc_boot.asm): the BIOS's
// screen without a disk on both adapters, the boot sector's line, sector,
// hard-disk block and echoed key, its OPL note, and images that must be
// refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "harness/system_run.h"
#include "pc_bios_present.h"
#include "pc_images.h"

namespace {

constexpr int BOOTED = 900;   // frames: the boot sector waits for its key
constexpr int KEY_AT = 800;
constexpr uint32_t GOLDEN_BOOT = 0x4102E24C;  // pccga at frame 900, the key echoed

std::string screen_text(const std::vector<uint8_t>& cells) {
  std::string text;
  for (size_t i = 0; i < cells.size(); i += 2) text += char(cells[i] >= 32 && cells[i] < 127 ? cells[i] : '.');
  return text;
}

std::vector<uint8_t> read_file(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes.push_back(uint8_t(c));
    std::fclose(f);
  }
  return bytes;
}

bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

TEST(PcRun, WithoutADiskTheBiosGivesUp) {
  SKIP_WITHOUT_GLABIOS();
  struct Case {
    const char* system;
    uint32_t screen;
  };
  for (const Case c : {Case{"pccga", 0xb8000}, Case{"pcmda", 0xb0000}}) {
    SystemRun run(c.system);
    run.rompath(PC_ROM_DIR);
    const size_t screen = run.watch(c.screen, 4000);
    ASSERT_TRUE(run.run(800)) << run.output();
    const std::string text = screen_text(run.watched(screen));
    EXPECT_NE(text.find("GLaBIOS"), std::string::npos) << c.system;
    EXPECT_NE(text.find("FDD    [ 2 ]"), std::string::npos) << c.system;
    EXPECT_EQ(text.find("POST Error"), std::string::npos) << c.system << ": " << text;
    EXPECT_NE(text.find("Disk Boot Fail"), std::string::npos) << c.system << ": " << text;
  }
}

TEST(PcRun, BootSectorPrintsReadsEchoesAndPlays) {
  SKIP_WITHOUT_GLABIOS();
  SystemRun run("pccga");
  const std::vector<uint8_t> boot = read_file(PC_ROM_DIR "/pc_boot.bin");
  ASSERT_EQ(boot.size(), 512u);
  ASSERT_TRUE(write_file(run.rom_dir() + "/boot.dsk", pc_test_floppy(boot)));
  ASSERT_TRUE(write_file(run.rom_dir() + "/hd.img", pc_test_hard_disk()));
  run.rompath(PC_ROM_DIR).image("boot.dsk").image("hd.img").press("A", KEY_AT, 5);
  const size_t results = run.watch(0x0500, 4), sector = run.watch(0x0600, 8), block = run.watch(0x0800, 3);
  const size_t screen = run.watch(0xb8000, 4000);
  ASSERT_TRUE(run.run(BOOTED)) << run.output();
  EXPECT_EQ(run.watched(results), (std::vector<uint8_t>{0x1e, 0x00, 0x00, 0x5a}));
  EXPECT_EQ(run.watched(sector), (std::vector<uint8_t>{0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27}));
  EXPECT_EQ(run.watched(block), (std::vector<uint8_t>{'H', 'D', 0}));
  const std::string text = screen_text(run.watched(screen));
  EXPECT_NE(text.find("ORVO PC boot sector"), std::string::npos) << text;
  EXPECT_NE(text.find("Key: 1E"), std::string::npos) << text;
  EXPECT_EQ(run.frame().crc32(), GOLDEN_BOOT);
  // F-number 580 in block 4 at the chip's 49,716 Hz: 439.98 Hz.
  EXPECT_NEAR(run.sound().tone(1.0), 440.0, 440.0 * 0.005);
}

// Untrusted images: a boot sector whose fields make no floppy the drive can
// read, a zero-length image, a name that cannot be opened. Each is refused
// before the machine starts, with its reason.
TEST(PcRun, UnusableImagesAreRefused) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* told;
  };
  std::vector<uint8_t> huge_sectors(100000, 0);
  huge_sectors[12] = 0xff, huge_sectors[24] = 0xff, huge_sectors[26] = 0xff;
  std::vector<uint8_t> zero_sectors(70000, 0);
  zero_sectors[12] = 2, zero_sectors[26] = 2;
  const Case cases[] = {
      {"huge.dsk", huge_sectors, "huge.dsk: not a PC floppy (no floppy geometry of its size, 100,000 bytes,"},
      {"zero.dsk", zero_sectors, "zero.dsk: not a PC floppy (no floppy geometry"},
      {"empty.dsk", {}, "empty.dsk: empty"},
      {"missing.dsk", {}, "missing.dsk: no such file"},
  };
  for (const Case& c : cases) {
    SystemRun run("pccga");
    if (std::string(c.name) != "missing.dsk") {
      ASSERT_TRUE(write_file(run.rom_dir() + "/" + c.name, c.bytes));
    }
    run.rompath(PC_ROM_DIR).image(c.name);
    EXPECT_FALSE(run.run(800));
    EXPECT_EQ(run.status(), 1);
    EXPECT_NE(run.output().find(std::string("Image load failed.\n") + c.told), std::string::npos) << run.output();
  }
}

// A boot sector whose fields pass, on an odd-sized image: the geometry comes
// from bytes 12, 24 and 26, and the boot sector runs.
TEST(PcRun, GeometryFromTheBootSector) {
  SKIP_WITHOUT_GLABIOS();
  SystemRun run("pccga");
  std::vector<uint8_t> disk = pc_test_floppy(read_file(PC_ROM_DIR "/pc_boot.bin"));
  disk.resize(1000000, 0);  // the boot sector's parameter block says 9 sectors, 2 heads
  ASSERT_TRUE(write_file(run.rom_dir() + "/odd.dsk", disk));
  run.rompath(PC_ROM_DIR).image("odd.dsk");
  const size_t sector = run.watch(0x0600, 4);
  ASSERT_TRUE(run.run(800)) << run.output();
  EXPECT_EQ(run.watched(sector), (std::vector<uint8_t>{0x20, 0x21, 0x22, 0x23}));
}

}  // namespace
