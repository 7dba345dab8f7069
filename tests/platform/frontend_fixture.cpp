/*
 * Builds constant driver records for the front-end tests and runs one command line against them
 * with its output captured. Each record points at static tables of ROM rows, ports, samples and
 * machine setups, so those tables must outlive it. Initialisation runs top to bottom here: the
 * checksum is computed first, then copied into a ROM table while the coleco record is being built.
 * Tests reach the records through the null-terminated list.
 */
#include "platform/frontend_fixture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "core/cpuintrf.h"
#include "core/romload.h"
#include "input/inptport.h"
#include "platform/frontend.h"
#include "sound/sndintrf.h"

namespace fixture {

uint32_t crc_of(size_t size, uint8_t fill) {
  std::vector<uint8_t> bytes(size, fill);
  // A size of 0 gives 0, zlib's starting value.
  return uint32_t(crc32(0, bytes.data(), uInt(size)));
}

const uint32_t kColecoCrc = crc_of(kColecoSize, 0x5a);

namespace {

const RomModule coleco_roms[] = {
    rom_region(0x10000, 0),
    {RomRow::Load, "coleco.rom", 0x0000, kColecoSize, 0},  // CRC filled below
    rom_end(),
};
// Writable static storage, because the checksum is computed at run time; the driver record keeps a
// pointer to it. Its length must match coleco_roms.
RomModule coleco_roms_live[3];
const RomModule* live_roms() {
  for (int i = 0; i < 3; i++) coleco_roms_live[i] = coleco_roms[i];
  // Row 1 is the coleco.rom load row; a row inserted before it would move the checksum to the
  // wrong entry.
  coleco_roms_live[1].crc = kColecoCrc;
  return coleco_roms_live;
}

constexpr RomModule colecoa_roms[] = {
    rom_region(0x10000, 0),
    rom_load("colecoa.rom", 0x0000, 0x2000, 0xaabbccdd),
    rom_load("shared.rom", 0x2000, 0x1000, kSharedCrc),
    rom_end(),
};
constexpr RomModule thing_roms[] = {
    rom_region(0x10000, 0),
    rom_load("thing.a", 0x0000, 0x1000, kSharedCrc),
    rom_load("thing.b", 0x1000, 0x1000, 0),
    rom_end(),
};

constexpr InputPort coleco_ports[] = {
    port_start(),
    port_bit(0x01, 0x01, IPT_FIRE1),
    port_bit(0x02, 0x02, IPT_FIRE2 | IPF_P2),
    port_bit(0x04, 0x04, IPT_COIN_A),
    port_end(),
};

constexpr const char* coleco_extensions[] = {"rom", "col", nullptr};
constexpr const char* thing_samples[] = {"*thingsnd", "boom.wav", "zap.wav", nullptr};

// Shared by coleco, both its clones and blank, so a change here reaches all four.
const MachineSetup coleco_setup = [] {
  MachineSetup s;
  s.cpus[0] = {.type = CPU_Z80, .clock = 3579545};
  s.cpus[1] = {.type = CPU_Z80 | CPU_SOUND_ONLY, .clock = 1789772};
  s.frame_rate = 60;
  s.bitmap_width = 256;
  s.bitmap_height = 256;
  // Both bounds are inclusive: 255 - 8 + 1 = 248.
  s.visible_rect = {0, 255, 8, 255};  // 248 lines: -wrongfps
  s.color_count = 16;
  return s;
}();

const MachineSetup thing_setup = [] {
  MachineSetup s;
  s.cpus[0] = {.type = CPU_M6502, .clock = 1000000};
  s.frame_rate = 50;
  s.bitmap_width = 224;
  s.bitmap_height = 288;
  s.visible_rect = {0, 223, 0, 287};  // taller than wide: -wrongorientation
  s.sounds[0] = {.kind = SOUND_SAMPLES};
  return s;
}();

}  // namespace

const SystemDriver coleco = {
    .source_path = "systems/coleco.cpp", .name = "coleco", .description = "ColecoVision", .year = "1982",
    .manufacturer = "Coleco", .setup = &coleco_setup, .roms = live_roms(), .file_extensions = coleco_extensions,
    .port_rows = coleco_ports};
const SystemDriver colecoa = {
    .source_path = "systems/coleco.cpp", .cloneof = &coleco, .name = "colecoa",
    .description = "ColecoVision (Thick Characters)", .year = "1982", .manufacturer = "Coleco",
    .setup = &coleco_setup, .roms = colecoa_roms};
// Its description ties with colecoa's for a typed "colecovision (", so the broken flag is what
// separates the two clones.
const SystemDriver colecob = {
    .source_path = "systems/coleco.cpp", .cloneof = &coleco, .name = "colecob",
    .description = "ColecoVision (Broken)", .year = "1983", .manufacturer = "Coleco", .setup = &coleco_setup,
    .flags = SYSTEM_BROKEN};
const SystemDriver thing = {
    .source_path = "thing.cpp", .name = "thing", .description = "The Thing (Europe)", .year = "1984",
    .manufacturer = "Thing & Co", .setup = &thing_setup, .roms = thing_roms, .sample_names = thing_samples};
const SystemDriver blank = {.source_path = "systems/blank.cpp", .name = "blank", .description = "Blank Slate",
                            .year = "19??", .manufacturer = "<unknown>", .setup = &coleco_setup};

// Order matters: a test selects coleco by index 0.
const SystemDriver* const list[] = {&coleco, &colecoa, &colecob, &thing, &blank, nullptr};

int run_command(const std::vector<std::string>& words, std::string* out, std::string* err,
                const SystemDriver* const* systems) {
  std::vector<std::string> all = {"orvo"};
  all.insert(all.end(), words.begin(), words.end());
  std::vector<char*> argv;
  // Pointers are taken only after every word is in place, since growing the vector could move the
  // strings.
  for (std::string& w : all) argv.push_back(w.data());
  // Ends argv as for a real main; argc comes from the words and does not count it.
  argv.push_back(nullptr);
  testing::internal::CaptureStdout();
  // Without err, standard error passes through uncaptured. The caller must not already be
  // capturing stdout, as GoogleTest allows one capture per stream.
  if (err) testing::internal::CaptureStderr();
  const int result = frontend_run_command(int(all.size()), argv.data(), systems);
  if (err) *err = testing::internal::GetCapturedStderr();
  *out = testing::internal::GetCapturedStdout();
  return result;
}

}  // namespace fixture
