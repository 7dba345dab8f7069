// The CPC6128 and KC Compact through the system harness: the free
// diagnostics ROM (read in place, padded into a test-built "cpc6128.rom")
// runs to its SUCCESS screen; "MV - SNA" snapshots built here around the
// program of cpc_program.asm run from RAM with the lower ROM off: restored
// registers and RAM, the picture of the standard CRTC values, a tone on the
// sound chip, a held key read through the 8255, 300 interrupts a second, and
// a reset that starts again from the ROMs. Short snapshots are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/cpuintrf.h"
#include "core/interrupts.h"
#include "harness/system_run.h"
#include "systems/amstrad/amstrad.h"
#include "systems/amstrad/cpc_images.h"

namespace fs = std::filesystem;
namespace img = cpc_images;

namespace {

// The diagnostics' SUCCESS screen (checked by eye once: lower and upper RAM
// pass, the fillers are unknown ROMs, CRTC type 0); the KC Compact's upper
// ROM 7 is its empty disk-ROM area, so its checksum line differs.
constexpr uint32_t GOLDEN_DIAGNOSTICS_CPC6128 = 0x58B81F64;
constexpr uint32_t GOLDEN_DIAGNOSTICS_KCCOMP = 0x0B0278B0;
constexpr int DIAGNOSTICS_FRAMES = 1000;

constexpr uint32_t BLACK = 0x000000, WHITE = 0xffffff, GREEN = 0x00ff00, RED = 0xff0000;

// Writes the ROM files of `system` into the run's ROM directory.
bool install_roms(SystemRun& run, const std::string& system) {
  const std::string lower = img::diagnostics_rom(CPC_DIAG_ROM);
  if (lower.empty()) return false;
  const fs::path dir = fs::path(run.rom_dir()) / system;
  fs::create_directories(dir);
  if (system == "kccomp")
    return img::write_file(dir / "kccos.rom", lower) && img::write_file(dir / "kccbas.rom", img::filler(img::BASIC_FILL));
  return img::write_file(dir / "cpc6128.rom", lower + img::filler(img::BASIC_FILL)) &&
         img::write_file(dir / "cpcados.rom", img::filler(img::DISK_FILL));
}

std::string program() { return img::read_file(CPC_PROGRAM); }

// A snapshot written into the run's ROM directory and given as its image.
void give_snapshot(SystemRun& run, const std::string& bytes, const std::string& name = "test.sna") {
  const fs::path path = fs::path(run.rom_dir()) / name;
  img::write_file(path, bytes);
  run.image(path.string());
}

class Cpc : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!install_roms(run, GetParam())) GTEST_SKIP() << "no diagnostics ROM at " << CPC_DIAG_ROM;
  }
  SystemRun run{GetParam()};
};

TEST_P(Cpc, DiagnosticsRunToTheirSuccessScreen) {
  ASSERT_TRUE(run.run(DIAGNOSTICS_FRAMES)) << run.output();
  EXPECT_GE(run.key_waits(), 1) << "the stand-in ROMs' CRCs differ from the listed ones";
  const bool kc = std::string(GetParam()) == "kccomp";
  EXPECT_EQ(run.frame().crc32(), kc ? GOLDEN_DIAGNOSTICS_KCCOMP : GOLDEN_DIAGNOSTICS_CPC6128);
}

TEST_P(Cpc, SnapshotRunsFromRamWithPictureToneKeysAndInterrupts) {
  give_snapshot(run, img::snapshot(program()));
  run.press("A", 30, 20);  // row 8 bit 5
  const size_t results = run.watch(0x9020, 8);
  int keys_row8 = -1, keys_row7 = -1, irq_at_40 = -1, irq_at_50 = -1;
  run.each_frame([&](int n) {
    if (n == 45) keys_row8 = SystemRun::peek(0x9008), keys_row7 = SystemRun::peek(0x9007);
    if (n == 40) irq_at_40 = SystemRun::peek(0x9010);
    if (n == 50) irq_at_50 = SystemRun::peek(0x9010);
  });
  ASSERT_TRUE(run.run(100)) << run.output();
  // SP, IX, I and AF' as restored; the program's marker.
  EXPECT_EQ(run.watched(results), (std::vector<uint8_t>{0xf0, 0xbf, 0x34, 0x12, 0x3f, 0x5a, 0xa5, 0x5a}));
  EXPECT_EQ(keys_row8, 0xdf) << "A held: row 8 bit 5 reads 0";
  EXPECT_EQ(keys_row7, 0xff);
  EXPECT_EQ((irq_at_50 - irq_at_40) & 0xff, 60) << "300 interrupts a second, 6 a frame";
  // The standard CRTC values: rows 8-207, columns 0-639 from C000h; raster
  // line k of every character row shows byte k of the program's table.
  const RunFrame& f = run.frame();
  const struct {
    int y;
    uint32_t left, right;  // mode 1 pixels 0 and 3 of a byte (bitmap x 0 and 6)
  } lines[] = {
      {8, BLACK, BLACK},   // 00h: pen 0
      {9, WHITE, WHITE},   // F0h: pen 1
      {10, GREEN, GREEN},  // 0Fh: pen 2
      {11, RED, RED},      // FFh: pen 3
      {12, RED, BLACK},    // 88h: pen 3, then pens 0
      {15, BLACK, RED},    // 11h: pens 0, then 3
      {207, BLACK, RED},   // row 24, line 7
  };
  for (const auto& l : lines) {
    EXPECT_EQ(f.at(0, l.y), l.left) << "row " << l.y;
    EXPECT_EQ(f.at(6, l.y), l.right) << "row " << l.y;
    EXPECT_EQ(f.at(624, l.y), l.left) << "row " << l.y << ", character 39";
  }
  EXPECT_EQ(f.at(638, 9), WHITE);
  EXPECT_NE(f.at(640, 9), WHITE) << "nothing right of the 640 drawn columns";
  EXPECT_NE(f.at(0, 209), WHITE) << "nothing below row 207 (row 25's line 1 would be white)";
  // Tone A: 1 MHz / (16 x 142).
  const double want = 1e6 / (16 * 142);
  EXPECT_NEAR(run.sound().tone(0.5), want, want * 0.005);
}

INSTANTIATE_TEST_SUITE_P(Systems, Cpc, ::testing::Values("cpc6128", "kccomp"),
                         [](const auto& info) { return std::string(info.param); });

class Cpc6128 : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!install_roms(run, "cpc6128")) GTEST_SKIP() << "no diagnostics ROM at " << CPC_DIAG_ROM;
  }
  SystemRun run{"cpc6128"};
};

TEST_F(Cpc6128, SnapshotRamFormsAndAResetStartingFromTheRoms) {
  for (int kb : {64, 128}) {
    SCOPED_TRACE(kb);
    SystemRun r("cpc6128");
    install_roms(r, "cpc6128");
    img::SnaOptions o;
    o.ram_kb = kb;
    give_snapshot(r, img::snapshot(program(), o));
    std::vector<int> blocks;
    int marker_after_reset = -1, first_byte_after_reset = -1;
    r.each_frame([&](int n) {
      if (n == 5)
        for (int b = 4; b < 8; ++b) blocks.push_back(amstrad_ram()[img::BLOCK * b + 0x123]);
      if (n == 10) machine_request_reset();
      if (n == 20) marker_after_reset = amstrad_ram()[0x9027], first_byte_after_reset = SystemRun::peek(0);
    });
    ASSERT_TRUE(r.run(20)) << r.output();
    const std::vector<int> want = kb == 128 ? std::vector<int>{0xa4, 0xa5, 0xa6, 0xa7} : std::vector<int>{0, 0, 0, 0};
    EXPECT_EQ(blocks, want) << "64 KB leaves blocks 4-7 as init left them";
    // After the reset: lower ROM on (the diagnostics at 0000h), fresh RAM.
    EXPECT_EQ(first_byte_after_reset, uint8_t(img::diagnostics_rom(CPC_DIAG_ROM)[0]));
    EXPECT_NE(marker_after_reset, 0x5a);
  }
}

TEST_F(Cpc6128, ShortSnapshotsAndOtherFilesAreRefused) {
  const std::string whole = img::snapshot(program());
  img::SnaOptions big;
  big.ram_kb = 128;
  const struct {
    std::string bytes;
    const char* says;
  } cases[] = {
      {whole.substr(0, 0x60), "a snapshot shorter than its header"},
      {whole.substr(0, whole.size() - 1), "a snapshot shorter than its 64 KB of RAM"},
      {img::snapshot(program(), big).substr(0, 0x100 + 0x10000), "a snapshot shorter than its 128 KB of RAM"},
      {"MV - SN", "not a CPC snapshot (no \"MV - SNA\" at its start)"},  // no whole magic
      {std::string(300, 'x'), "not a CPC snapshot"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    SystemRun r("cpc6128");
    install_roms(r, "cpc6128");
    give_snapshot(r, c.bytes, "odd.sna");
    EXPECT_FALSE(r.run(3));
    EXPECT_EQ(r.status(), 1);
    EXPECT_NE(r.output().find("Image load failed.\n"), std::string::npos) << r.output();
    EXPECT_NE(r.output().find(std::string("odd.sna: ") + c.says), std::string::npos) << r.output();
  }
}

TEST_F(Cpc6128, AnImageThatCannotBeOpenedIsRefused) {
  run.image((fs::path(run.rom_dir()) / "missing.sna").string());
  EXPECT_FALSE(run.run(3));
  EXPECT_EQ(run.status(), 1);
  EXPECT_NE(run.output().find("missing.sna: no such file"), std::string::npos) << run.output();
  EXPECT_EQ(run.frames_run(), 0);
}

}  // namespace
