// Apple IIe and IIc: their tables (drivers, machines, memory maps, ROM lists,
// input ports, tile layouts), the image hooks and the image identification.
#include "systems/apple/apple2.h"

#include <cstring>

#include "core/driver.h"
#include "core/host/files.h"
#include "core/memory.h"
#include "core/romload.h"
#include "cpu/m6502/m6502.h"
#include "input/inptport.h"
#include "input/input.h"
#include "sound/ay8910.h"
#include "sound/dac.h"
#include "systems/apple/apple2_disk2.h"
#include "systems/apple/apple2_video.h"
#include "video/tiles.h"

namespace {

// --- memory maps ---

constexpr MemReadRange apple2_reads[] = {
    {.start = 0x0000, .end = 0x01ff, .handler = MAP_BANK4},
    {.start = 0x0200, .end = 0xbfff, .handler = MAP_BANK5},
    {.start = 0xc000, .end = 0xc00f, .handler = apple2_keyboard_data_r},
    {.start = 0xc010, .end = 0xc01f, .handler = apple2_softswitch_status_r},
    {.start = 0xc020, .end = 0xc02f, .handler = apple2_io_zero_r},
    {.start = 0xc030, .end = 0xc03f, .handler = apple2_speaker_r},
    {.start = 0xc040, .end = 0xc04f, .handler = apple2_io_zero_r},
    {.start = 0xc050, .end = 0xc05f, .handler = apple2_video_switch_r},
    {.start = 0xc060, .end = 0xc06f, .handler = apple2_game_io_r},
    {.start = 0xc070, .end = 0xc07f, .handler = apple2_io_zero_r},
    {.start = 0xc080, .end = 0xc08f, .handler = apple2_language_card_r},
    {.start = 0xc090, .end = 0xc09f, .handler = apple2_io_zero_r},  // slot 1
    {.start = 0xc0a0, .end = 0xc0af, .handler = apple2_io_zero_r},  // slot 2
    {.start = 0xc0b0, .end = 0xc0bf, .handler = apple2_io_zero_r},  // slot 3
    {.start = 0xc0c0, .end = 0xc0cf, .handler = apple2_io_zero_r},  // slot 4
    {.start = 0xc0d0, .end = 0xc0df, .handler = apple2_io_zero_r},  // slot 5
    {.start = 0xc0e0, .end = 0xc0ef, .handler = apple2_slot6_r},
    {.start = 0xc0f0, .end = 0xc0ff, .handler = apple2_io_zero_r},
    // The $Cn00 pages read through bank 3: the slot ROMs or the internal ROM.
    {.start = 0xc100, .end = 0xc3ff, .handler = MAP_BANK3},
    {.start = 0xc400, .end = 0xc4ff, .handler = apple2_c4_page_r},
    {.start = 0xc500, .end = 0xc7ff, .handler = MAP_BANK3},
    {.start = 0xc800, .end = 0xcffe, .handler = MAP_BANK6},
    {.start = 0xd000, .end = 0xdfff, .handler = MAP_BANK1},
    {.start = 0xe000, .end = 0xffff, .handler = MAP_BANK2},
    {},
};
// Banks 1, 2, 4 and 5 cover the same addresses here as in the read map, so a bank number means one
// address range in both directions. Banks 3 and 6 appear for reads only: writes to the $Cn00 pages
// go to handlers, and only page $C4 has one other than the no-op. The empty row ends the table and
// must stay last.
constexpr MemWriteRange apple2_writes[] = {
    {.start = 0x0000, .end = 0x01ff, .handler = MAP_BANK4},
    {.start = 0x0200, .end = 0xbfff, .handler = MAP_BANK5},
    {.start = 0xc000, .end = 0xc00f, .handler = apple2_softswitch_w},
    {.start = 0xc010, .end = 0xc01f, .handler = apple2_keyboard_strobe_w},
    {.start = 0xc020, .end = 0xc02f, .handler = apple2_io_nop_w},
    {.start = 0xc030, .end = 0xc03f, .handler = apple2_speaker_w},
    {.start = 0xc050, .end = 0xc05f, .handler = apple2_video_switch_w},
    {.start = 0xc080, .end = 0xc08f, .handler = apple2_lc_w},
    {.start = 0xc090, .end = 0xc09f, .handler = apple2_io_nop_w},
    {.start = 0xc0a0, .end = 0xc0af, .handler = apple2_io_nop_w},
    {.start = 0xc0b0, .end = 0xc0bf, .handler = apple2_io_nop_w},
    {.start = 0xc0c0, .end = 0xc0cf, .handler = apple2_io_nop_w},
    {.start = 0xc0d0, .end = 0xc0df, .handler = apple2_io_nop_w},
    {.start = 0xc0e0, .end = 0xc0ef, .handler = slot6_w},
    {.start = 0xc0f0, .end = 0xc0ff, .handler = apple2_io_nop_w},
    {.start = 0xc100, .end = 0xc1ff, .handler = apple2_io_nop_w},
    {.start = 0xc200, .end = 0xc2ff, .handler = apple2_io_nop_w},
    {.start = 0xc300, .end = 0xc3ff, .handler = apple2_io_nop_w},
    {.start = 0xc400, .end = 0xc4ff, .handler = mockingboard_page_w},
    {.start = 0xc500, .end = 0xc5ff, .handler = apple2_io_nop_w},
    {.start = 0xc600, .end = 0xc6ff, .handler = apple2_io_nop_w},
    {.start = 0xc700, .end = 0xc7ff, .handler = apple2_io_nop_w},
    {.start = 0xd000, .end = 0xdfff, .handler = MAP_BANK1},
    {.start = 0xe000, .end = 0xffff, .handler = MAP_BANK2},
    {},
};
// Both tables are checked while compiling, so a malformed row stops the build instead of failing
// at run time.
static_assert(map_rows_valid(apple2_reads) && map_rows_valid(apple2_writes));

// --- ROMs ---

// A system's ROM list: the ROM image (one file, or two of 8 KB) in region 0,
// the video ROM at the start of region 1 (its second half is the filler).
struct RomFile {
  const char* name = nullptr;
  uint32_t offset = 0, length = 0, crc = 0;
};
// Files is the number of main ROM files, deduced from the braced list given to apple2_roms.
template <int Files>
struct Apple2Roms {
  // The four extra rows are the two region headers, the video ROM and the end mark. With two ROM
  // files that makes 6 rows, with one file 5. A further fixed row in apple2_roms needs a larger
  // constant here.
  RomModule rows[Files + 4] = {};
};
// Only the name and CRC of `video` are used; its offset and length are fixed below at 0 and
// 0x1000, which is why the lists can give them as zeros.
template <int Files>
constexpr Apple2Roms<Files> apple2_roms(uint32_t region, const RomFile (&files)[Files], RomFile video) {
  Apple2Roms<Files> r;
  int n = 0;
  // A region row governs the load rows after it, so the order of these steps decides which region
  // a file lands in.
  r.rows[n++] = rom_region(region, 0);
  for (const RomFile& f : files) r.rows[n++] = rom_load(f.name, f.offset, f.length, f.crc);
  // Region 1 is twice the size of the video ROM: 0x1000 bytes are loaded, and fill_video_filler
  // writes the other 0x1000 later.
  r.rows[n++] = rom_region(0x2000, 1);
  r.rows[n++] = rom_load(video.name, 0, 0x1000, video.crc);
  r.rows[n] = rom_end();
  return r;
}

// clang-format off
constexpr auto apple2e_roms  = apple2_roms(APPLE2_REGION,     {{"a2e.cd",      0x20000, 0x2000, 0xe248835e},
                                                               {"a2e.ef",      0x22000, 0x2000, 0xfc3d59d8}}, {"a2e.vid",     0, 0, 0x816a86f1});
// This video ROM and those of the lists below share one CRC, so the same contents are expected
// under different file names.
constexpr auto apple2ee_roms = apple2_roms(APPLE2_REGION,     {{"a2ee.cd",     0x20000, 0x2000, 0x443aa7c4},
                                                               {"a2ee.ef",     0x22000, 0x2000, 0x95e10034}}, {"a2ee.vid",    0, 0, 0x2651014d});
// One 16 KB file covers 0x20000-0x23fff, the same range that the two 8 KB files fill in the lists
// above.
constexpr auto apple2ep_roms = apple2_roms(APPLE2_REGION,     {{"a2ept.cf",    0x20000, 0x4000, 0x02b648c8}}, {"a2ept.vid",   0, 0, 0x2651014d});
constexpr auto apple2c_roms  = apple2_roms(APPLE2_REGION,     {{"a2c.128",     0x20000, 0x4000, 0xf0edaa1b}}, {"a2c.vid",     0, 0, 0x2651014d});
// The 32 KB image runs from 0x20000 to 0x27fff, 0x4000 bytes beyond the end of the 16 KB sets, so
// this list and the next ask for the larger region.
constexpr auto apple2c0_roms = apple2_roms(APPLE2_REGION_32K, {{"a2c.256",     0x20000, 0x8000, 0xc8b979b3}}, {"a2c.vid",     0, 0, 0x2651014d});
constexpr auto apple2cp_roms = apple2_roms(APPLE2_REGION_32K, {{"a2cplus.mon", 0x20000, 0x8000, 0x0b996420}}, {"a2cplus.vid", 0, 0, 0x2651014d});
// clang-format on
static_assert(rom_list_valid(apple2e_roms.rows) && rom_list_valid(apple2ee_roms.rows) && rom_list_valid(apple2ep_roms.rows));
static_assert(rom_list_valid(apple2c_roms.rows) && rom_list_valid(apple2c0_roms.rows) && rom_list_valid(apple2cp_roms.rows));

// DOS-order disk images for the Disk II drives.
constexpr const char* apple2_extensions[] = {"dsk", nullptr};

// --- tile sets of the video ROM (region 1) ---
//
// Bit offsets count from the most significant bit, so offset 7 of a byte is
// its bit 0. An offset of FILLER more reaches the 0xFF bytes the image hooks
// put 0x1000 bytes further on: the black second line of every scan line.
constexpr int FILLER = 0x1000 * 8;

// Bits 0-6 of the byte at `bit_base`, bit 0 leftmost, each `width` pixels wide.
struct Offsets {
  // Entries a builder leaves alone stay zero, which is itself a real offset: the first bit or row
  // of the tile. Builders rely on this, so the initialiser must stay.
  int32_t v[64] = {};
};
constexpr Offsets bits_0_6(int bit_base, int width) {
  Offsets o;
  // With bit_base 0 and width 2, pixels 0 and 1 get offset 7 (bit 0) and pixels 12 and 13 get
  // offset 1 (bit 6). Offset 0, the byte's bit 7, is never chosen.
  for (int i = 0; i < 7 * width; ++i) o.v[i] = bit_base + 7 - i / width;
  return o;
}
// Rows 2j of byte j (scaled by `step` bits), odd rows from the filler.
constexpr Offsets text_rows() {
  // Row 6 gets offset 24, the tile's byte 3, and row 7 gets FILLER. The decoder adds the tile's
  // own start to both, so a filler row lands 0x1000 bytes past the tile, inside the 0xFF half.
  Offsets o;
  for (int j = 0; j < 8; ++j) o.v[2 * j] = 8 * j, o.v[2 * j + 1] = FILLER;
  return o;
}
// Rows 0-7 of the first byte, rows 8-15 of the byte 4 further; odd rows filler.
constexpr Offsets lores_rows() {
  // Offset 32 is 4 bytes on. Added to the 16 bits of the column offsets, rows 0, 2, 4 and 6 read
  // byte 2 of the tile and rows 8, 10, 12 and 14 read byte 6.
  Offsets o;
  for (int r = 0; r < 16; ++r) o.v[r] = r & 1 ? FILLER : (r < 8 ? 0 : 32);
  return o;
}
// Byte 2 of the tile: bits 0-7, then bits 0-5 again.
constexpr Offsets lores_columns() {
  // Pixel 0 gets offset 23, bit 0 of byte 2; pixel 7 gets 16, its bit 7; pixel 8 starts over at
  // 23.
  Offsets o;
  for (int i = 0; i < 14; ++i) o.v[i] = 16 + 7 - i % 8;
  return o;
}
// Pixel 0 = bit 7, then bits 0-6 doubled with the last one cut.
constexpr Offsets shifted_columns() {
  // The loop starts at 1 because pixel 0 keeps the zero offset, which is bit 7. Pixels 1 and 2
  // then get offset 7 (bit 0), and pixel 13 gets offset 1 (bit 6) with no room for its second
  // half.
  Offsets o;
  for (int i = 1; i < 14; ++i) o.v[i] = 7 - (i - 1) / 2;
  return o;
}

// Makes a one-plane layout, so a pixel is 0 or 1. `step` is the distance in bits between two
// tiles: 64 puts a tile on every eighth byte, 8 on every byte.
constexpr TileLayout layout(int width, int height, int total, Offsets x, Offsets y, int step) {
  TileLayout l{.width = uint16_t(width), .height = uint16_t(height), .total = uint32_t(total), .planes = 1,
               .plane_offset = {0}, .x_offset = {}, .y_offset = {}, .char_increment = step};
  // All 64 entries are copied whatever the tile's size; those past its width or height are just
  // the zeros of Offsets.
  for (int i = 0; i < 64; ++i) l.x_offset[i] = x.v[i], l.y_offset[i] = y.v[i];
  return l;
}
constexpr Offsets hires_rows() {
  Offsets o;
  // Row 0 keeps the zero offset and so reads the data byte itself; only the second row needs
  // setting.
  o.v[1] = FILLER;
  return o;
}

// clang-format off
constexpr TileLayout text_wide   = layout(14, 16, 256,  bits_0_6(0, 2),   text_rows(),  64);
constexpr TileLayout text_narrow = layout(7,  16, 256,  bits_0_6(0, 1),   text_rows(),  64);
// The 256 tiles of 8 bytes fill 0x800 bytes, so from a start of 0x800 they end with the video ROM
// at 0xfff, and their filler rows stay inside the 0x2000-byte region.
constexpr TileLayout lores_wide  = layout(14, 16, 256,  lores_columns(),  lores_rows(), 64);
constexpr TileLayout lores_narrow= layout(7,  16, 256,  bits_0_6(16, 1),  lores_rows(), 64);
constexpr TileLayout hires_wide  = layout(14, 2,  128,  bits_0_6(0, 2),   hires_rows(), 64);
constexpr TileLayout hires_shift = layout(14, 2,  128,  shifted_columns(), hires_rows(), 64);
// With a step of 8 bits, tile n is simply byte n of the 2048. The two sets above step 64 bits and
// so use only the first of eight equal neighbours' positions.
constexpr TileLayout hires_byte  = layout(7,  2,  2048, bits_0_6(0, 1),   hires_rows(), 8);

// The set number is the row's position, and the APPLE2_*_SET constants asserted below depend on
// it, so rows must not be moved. Starting lo-res odd columns at 0x801 instead of 0x800 moves the
// same layout one byte on: it reads bytes 3 and 7 of a pattern where the even set reads 2 and 6.
// The hi-res sets of 128 tiles take 0x400 bytes each, the plain one from 0x800 and the shifted one
// from 0xc00.
constexpr TileDecodeEntry apple2_gfxdecode[] = {
    {1, 0x000, &text_wide,    0, 16},  // 0: text
    {1, 0x000, &text_narrow,  0, 16},  // 1
    {1, 0x800, &lores_wide,   0, 16},  // 2: lo-res, even columns
    {1, 0x801, &lores_wide,   0, 16},  // 3: lo-res, odd columns
    {1, 0x800, &lores_narrow, 0, 16},  // 4
    {1, 0x800, &hires_wide,   0, 16},  // 5: hi-res
    {1, 0xc00, &hires_shift,  0, 16},  // 6
    {1, 0x800, &hires_byte,   0, 16},  // 7
    {-1, 0, nullptr, 0, 0},
};
// clang-format on
static_assert(APPLE2_TEXT_SET == 0 && APPLE2_LORES_EVEN_SET == 2 && APPLE2_LORES_ODD_SET == 3 &&
              APPLE2_HIRES_SET == 5);

}  // namespace

// --- input ports ---

constexpr InputPort apple2_input_ports[] = {
    port_start(),  // 0
    port_bit(0x40, 0x40, IPT_VBLANK),
    port_bit(0xbf, 0x00, IPT_OTHER | IPF_DISABLED),
    port_start(),  // 1
    port_bit(0x01, 0x01, IPT_OTHER | IPF_LATCH, "Caps Lock", STDKEY_CAPSLOCK),
    port_bit(0x08, 0x00, IPT_FIRE3, "Button 3"),
    port_end(),
};
static_assert(ports_valid(apple2_input_ports));

namespace {

// --- machines ---

constexpr DacConfig apple2_dac = {.count = 1, .levels = {64}};
constexpr Ay8910Config apple2_ay8910 = {.count = 2, .clock = APPLE2_CLOCK, .levels = {64, 64}, .gain = {0, 0}};

// The processor type is the only difference between the machines; maps, timing, video and sound
// are shared, so a change here reaches all six drivers. One frame interrupt at 60 frames a second
// means apple2_frame_callback runs 60 times a second.
constexpr MachineSetup make_setup(int cpu) {
  return {
      .cpus = {{
          .type = cpu,
          .clock = APPLE2_CLOCK,
          .region = 0,
          .read_map = apple2_reads,
          .write_map = apple2_writes,
          .frame_interrupt = apple2_frame_callback,
          .frame_interrupts = 1,
      }},
      .frame_rate = 60,
      .vblank_duration = 2500,
      .slices_per_frame = 1,
      .init_machine = apple2_init_machine,
      .stop_machine = nullptr,
      .bitmap_width = APPLE2_SCREEN_WIDTH,
      .bitmap_height = APPLE2_SCREEN_HEIGHT,
      .visible_rect = {0, APPLE2_SCREEN_WIDTH - 1, 0, APPLE2_SCREEN_HEIGHT - 1},
      .gfx_decode = apple2_gfxdecode,
      .color_count = 16,
      .color_table_size = 32,
      .vh_build_palette = apple2_build_palette,
      .video_flags = 0,
      .vh_start = apple2_vh_start,
      .vh_stop = apple2_vh_stop,
      .vh_draw = apple2_vh_draw,
      .sound_flags = 0,
      .sounds = {{.kind = SOUND_DAC, .config = &apple2_dac}, {.kind = SOUND_AY8910, .config = &apple2_ay8910}},
  };
}
constexpr MachineSetup apple2e_machine = make_setup(CPU_M6502);
// Used by every driver except apple2e, the only one with the plain 6502.
constexpr MachineSetup apple2ee_machine = make_setup(CPU_M65C02);

// Holds what differs between drivers; make_driver supplies the rest. It is passed as a temporary
// and carries only pointers, so whatever they point to must last as long as the driver: here
// string literals and static tables.
struct DriverParts {
  const SystemDriver* parent;
  const char* name;
  const char* description;
  const char* year;
  const MachineSetup* setup;
  const RomModule* roms;
  int (*load_rom)();
  int flags;
};

// DOS-order disks in the two Disk II drives (read only); nothing else.
constexpr ImageKind apple2_images[] = {
    {.list = IMAGE_LIST_FLOPPY, .count = 2, .what = "DOS-order disk", .update = true, .head = 0x20,
     .check = apple2_disk_problem},
    {},
};
static_assert(image_kinds_valid(apple2_images));

// SYSTEM_IS_COMPUTER is added to the flags here, so a driver passes only its extra ones, or 0.
constexpr SystemDriver make_driver(const DriverParts& p) {
  return {
      .source_path = "systems/apple/apple2.cpp",
      .cloneof = p.parent,
      .name = p.name,
      .description = p.description,
      .year = p.year,
      .manufacturer = "Apple Computer",
      .setup = p.setup,
      .roms = p.roms,
      .load_rom = p.load_rom,
      .id_rom = apple2_rom_id,
      .file_extensions = apple2_extensions,
      .cartridge_slots = 1,
      .floppy_drives = 2,
      .hard_disks = 0,
      .cassettes = 0,
      .port_rows = apple2_input_ports,
      .flags = SYSTEM_IS_COMPUTER | p.flags,
      .image_kinds = apple2_images,
  };
}

}  // namespace

// --- drivers ---

// clang-format off
const SystemDriver driver_apple2e  = make_driver({.parent = nullptr,          .name = "apple2e",  .description = "Apple IIe",
    .year = "1982", .setup = &apple2e_machine,  .roms = apple2e_roms.rows,  .load_rom = apple2e_rom_load, .flags = SYSTEM_BROKEN});
// Only the parent's address is taken, so the order in which the drivers are initialised does not
// matter.
const SystemDriver driver_apple2ee = make_driver({.parent = &driver_apple2e,  .name = "apple2ee", .description = "Apple IIe (enhanced)",
    .year = "19??", .setup = &apple2ee_machine, .roms = apple2ee_roms.rows, .load_rom = apple2_rom_load,  .flags = SYSTEM_BROKEN});
const SystemDriver driver_apple2ep = make_driver({.parent = &driver_apple2e,  .name = "apple2ep", .description = "Apple IIe (Platinum)",
    .year = "19??", .setup = &apple2ee_machine, .roms = apple2ep_roms.rows, .load_rom = apple2_rom_load,  .flags = SYSTEM_BROKEN});
const SystemDriver driver_apple2c  = make_driver({.parent = nullptr,          .name = "apple2c",  .description = "Apple IIc",
    .year = "1984", .setup = &apple2ee_machine, .roms = apple2c_roms.rows,  .load_rom = apple2_rom_load,  .flags = 0});
// The IIc models form a second family, with driver_apple2c as parent instead of driver_apple2e.
const SystemDriver driver_apple2c0 = make_driver({.parent = &driver_apple2c,  .name = "apple2c0", .description = "Apple IIc (3.5 ROM)",
    .year = "19??", .setup = &apple2ee_machine, .roms = apple2c0_roms.rows, .load_rom = apple2_rom_load,  .flags = 0});
const SystemDriver driver_apple2cp = make_driver({.parent = &driver_apple2c,  .name = "apple2cp", .description = "Apple IIc Plus",
    .year = "19??", .setup = &apple2ee_machine, .roms = apple2cp_roms.rows, .load_rom = apple2_rom_load,  .flags = SYSTEM_BROKEN});
// clang-format on

// --- image hooks ---

namespace {

// The second half of the video ROM region: the blank lines of the tiles.
int fill_video_filler() {
  // Only the upper half is written, as the loaded video ROM occupies the first 0x1000 bytes. This
  // has to happen before the tiles are decoded, because their odd rows are read from here. Without
  // a region 1 nothing is filled and the hook still returns 0.
  if (uint8_t* video = Machine->region_base[1]) std::memset(video + 0x1000, 0xff, 0x1000);
  return 0;
}

}  // namespace

int apple2e_rom_load() { return fill_video_filler(); }
int apple2_rom_load() { return fill_video_filler(); }

// Returns 1 only for a file that starts with the four characters 2IMG; a file that cannot be
// opened gives 0.
int apple2_rom_id(const char* file_name, const char* system_name) {
  OsdFile* f = osd_fopen(system_name, file_name, FILEKIND_IMAGE_READ, 0);
  if (!f) return 0;
  char magic[4] = {};
  const int got = osd_fgetbytes(f, magic, 4);
  // The file is released before the result is judged, so a short read cannot leave it open.
  osd_frelease(f);
  // The count is tested first: a file of fewer than 4 bytes never matches. Comparing exactly 4
  // bytes also means `magic` needs no terminating zero.
  return got == 4 && std::memcmp(magic, "2IMG", 4) == 0;
}
