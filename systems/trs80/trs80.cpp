// TRS-80 Model I system driver: its tables (drivers, machines, memory and
// port maps, ROM list, character sets, keyboard and settings). The machine
// is in trs80_machine.cpp, the cassette in trs80_tape.cpp, the picture in
// trs80_video.cpp.
#include "systems/trs80/trs80.h"

#include <iterator>

#include "chips/wd179x.h"
#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/memory.h"
#include "core/romload.h"
#include "input/inptport.h"
#include "input/input.h"
#include "sound/dac.h"
#include "systems/trs80/cmd_file.h"
#include "systems/trs80/trs80_keys.h"
#include "video/generic.h"
#include "video/tiles.h"

namespace {

// --- memory and ports ---

constexpr MemReadRange trs80_readmem[] = {
    {.start = 0x0000, .end = 0x2fff, .handler = MAP_ROM},
    {.start = 0x3000, .end = 0x37df, .handler = MAP_NOTHING},
    {.start = 0x37e0, .end = 0x37e3, .handler = trs80_irq_status_r},
    {.start = 0x37e4, .end = 0x37e7, .handler = MAP_NOTHING},
    {.start = 0x37e8, .end = 0x37eb, .handler = trs80_printer_r},
    {.start = 0x37ec, .end = 0x37ec, .handler = trs80_fdc_status_r},
    {.start = 0x37ed, .end = 0x37ed, .handler = trs80_fdc_track_r},
    {.start = 0x37ee, .end = 0x37ee, .handler = trs80_fdc_sector_r},
    {.start = 0x37ef, .end = 0x37ef, .handler = trs80_fdc_data_r},
    {.start = 0x37f0, .end = 0x37ff, .handler = MAP_NOTHING},
    {.start = 0x3800, .end = 0x38ff, .handler = trs80_key_matrix_r},
    {.start = 0x3900, .end = 0x3bff, .handler = MAP_NOTHING},
    {.start = 0x3c00, .end = 0x3fff, .handler = MAP_RAM},
    {.start = 0x4000, .end = 0xffff, .handler = MAP_RAM},
    {},
};
// Several addresses mean different things by direction: 0x37e0-0x37e3 read the interrupt status
// but write the motor latch, and 0x37ec reads the controller's status but writes its command.
// Screen RAM is read directly, yet its writes pass through trs80_screen_ram_w; that row also hands
// out the base and size of the range, 0x400 bytes, through videoram and videoram_size.
constexpr MemWriteRange trs80_writemem[] = {
    {.start = 0x0000, .end = 0x2fff, .handler = MAP_ROM},
    {.start = 0x3000, .end = 0x37df, .handler = MAP_NOTHING},
    {.start = 0x37e0, .end = 0x37e3, .handler = trs80_motor_w},
    {.start = 0x37e4, .end = 0x37e7, .handler = MAP_NOTHING},
    {.start = 0x37e8, .end = 0x37eb, .handler = trs80_printer_w},
    {.start = 0x37ec, .end = 0x37ec, .handler = trs80_fdc_command_w},
    {.start = 0x37ed, .end = 0x37ed, .handler = trs80_fdc_track_w},
    {.start = 0x37ee, .end = 0x37ee, .handler = trs80_fdc_sector_w},
    {.start = 0x37ef, .end = 0x37ef, .handler = trs80_fdc_data_w},
    {.start = 0x37f0, .end = 0x37ff, .handler = MAP_NOTHING},
    {.start = 0x3800, .end = 0x3bff, .handler = MAP_NOTHING},
    {.start = 0x3c00, .end = 0x3fff, .handler = trs80_screen_ram_w, .base_out = &videoram, .size_out = &videoram_size},
    {.start = 0x4000, .end = 0xffff, .handler = MAP_RAM},
    {},
};
// The check runs at compile time, so a malformed row stops the build instead of showing up in a
// running machine.
static_assert(map_rows_valid(trs80_readmem) && map_rows_valid(trs80_writemem));

// Every port has a read handler here: 0xff is the cassette port, and trs80_port_unmapped_r answers
// for 0x00-0xfe.
constexpr PortReadRange trs80_readport[] = {
    {.start = 0x00, .end = 0xfe, .handler = trs80_port_unmapped_r},
    {.start = 0xff, .end = 0xff, .handler = trs80_cassette_port_r},
    {},
};
// Unlike the read side, this has a row for port 0xff alone and no handler for the other ports.
constexpr PortWriteRange trs80_writeport[] = {
    {.start = 0xff, .end = 0xff, .handler = trs80_cassette_port_w},
    {},
};
static_assert(map_rows_valid(trs80_readport) && map_rows_valid(trs80_writeport));

// The Model III reaches the latch and the controller through ports.
constexpr MemReadRange trs80m3_readmem[] = {
    {.start = 0x0000, .end = 0x37ff, .handler = MAP_ROM},
    {.start = 0x3800, .end = 0x38ff, .handler = trs80_key_matrix_r},
    {.start = 0x3c00, .end = 0x3fff, .handler = MAP_RAM},
    {.start = 0x4000, .end = 0xffff, .handler = MAP_RAM},
    {},
};
// The Model I's registers at 0x37e0-0x37ef have no rows here, since ROM runs up to 0x37ff. Screen
// writes use the same handler and the same videoram pair as the Model I.
constexpr MemWriteRange trs80m3_writemem[] = {
    {.start = 0x0000, .end = 0x37ff, .handler = MAP_ROM},
    {.start = 0x3800, .end = 0x38ff, .handler = MAP_NOTHING},
    {.start = 0x3c00, .end = 0x3fff, .handler = trs80_screen_ram_w, .base_out = &videoram, .size_out = &videoram_size},
    {.start = 0x4000, .end = 0xffff, .handler = MAP_RAM},
    {},
};
static_assert(map_rows_valid(trs80m3_readmem) && map_rows_valid(trs80m3_writemem));
constexpr PortReadRange trs80m3_readport[] = {
    {.start = 0xe0, .end = 0xe3, .handler = trs80_irq_status_r},
    {.start = 0xf0, .end = 0xf0, .handler = trs80_fdc_status_r},
    {.start = 0xf1, .end = 0xf1, .handler = trs80_fdc_track_r},
    {.start = 0xf2, .end = 0xf2, .handler = trs80_fdc_sector_r},
    {.start = 0xf3, .end = 0xf3, .handler = trs80_fdc_data_r},
    {.start = 0xff, .end = 0xff, .handler = trs80_cassette_port_r},
    {},
};
// Writing 0xe0-0xe3 sets the interrupt mask, where the Model I's matching addresses,
// 0x37e0-0x37e3, take the motor latch; here the motor has its own port, 0xf4, which has no read
// row.
constexpr PortWriteRange trs80m3_writeport[] = {
    {.start = 0xe0, .end = 0xe3, .handler = trs80_irq_mask_w},
    {.start = 0xf0, .end = 0xf0, .handler = trs80_fdc_command_w},
    {.start = 0xf1, .end = 0xf1, .handler = trs80_fdc_track_w},
    {.start = 0xf2, .end = 0xf2, .handler = trs80_fdc_sector_w},
    {.start = 0xf3, .end = 0xf3, .handler = trs80_fdc_data_w},
    {.start = 0xf4, .end = 0xf4, .handler = trs80_motor_w},
    {.start = 0xff, .end = 0xff, .handler = trs80_cassette_port_w},
    {},
};
static_assert(map_rows_valid(trs80m3_readport) && map_rows_valid(trs80m3_writeport));

// --- ROMs ---

constexpr RomModule trs80_roms[] = {
    rom_region(0x10000, 0),
    rom_load("trs80.rom", 0x0000, 0x3000, 0xd6fd9041),
    rom_region(0x00c00, 1),
    rom_load("trs80m1.chr", 0x0800, 0x0400, 0x0033f2b9),
    rom_end(),
};
// Region 0 is the whole 64 KB address space, with the ROM file in its first 0x3000 bytes. Region 1
// is 0xc00 bytes, of which the character file fills only 0x800-0xbff.
static_assert(rom_list_valid(trs80_roms));

// A /CMD program (any name, .cmd the usual one) and disk images.
constexpr const char* trs80_extensions[] = {"cmd", "dsk", nullptr};

// --- graphics ---

// The generator's 12 rows of 6 pixels (bits 7-2), each pixel `wide` screen
// pixels wide and each row three lines high.
constexpr TileLayout char_layout(int wide) {
  // Clearing the whole layout first gives the offset entries beyond the used width and height a
  // defined value of 0.
  TileLayout l{};
  l.width = uint16_t(6 * wide);
  // 12 rows of three lines. On the 768 x 576 bitmap this makes 576 / 36 = 16 text rows, and the
  // 12-pixel character makes 768 / 12 = 64 columns: 1024 cells, one for each byte of screen RAM.
  // The double width gives 32 columns.
  l.height = 36;
  l.total = 256;
  l.planes = 1;
  // Integer division repeats each source bit: with wide 2, x of 0 to 11 gives bits 0, 0, 1, 1 and
  // so on to 5, 5.
  for (int x = 0; x < 6 * wide; ++x) l.x_offset[x] = x / wide;
  for (int y = 0; y < 36; ++y) l.y_offset[y] = (y / 3) * 8;
  // The next character starts 96 bits, or 12 bytes, on, so 256 characters take 0xc00 bytes,
  // exactly the size of region 1.
  l.char_increment = 12 * 8;
  return l;
}
constexpr TileLayout trs80_charlayout_normal = char_layout(2);
constexpr TileLayout trs80_charlayout_double = char_layout(4);
// Both sets decode the same bytes of region 1 and differ only in width; their order fixes their
// index, 0 for normal and 1 for double. Eight colour sets of two pens each account for the 16
// colour table entries in make_setup.
constexpr TileDecodeEntry trs80_gfxdecode[] = {
    {1, 0, &trs80_charlayout_normal, 0, 8},
    {1, 0, &trs80_charlayout_double, 0, 8},
    {-1, 0, nullptr, 0, 0},
};

// --- settings and keyboard ---

constexpr InputPort trs80_settings[] = {
    port_start(),  // 0: settings
    port_dip_name(0x80, 0x80, "Floppy Disc Drives"), port_dip_setting(0x80, "On"), port_dip_setting(0x00, "Off"),
    port_dip_name(0x40, 0x40, "Video RAM"), port_dip_setting(0x40, "7 bit"), port_dip_setting(0x00, "8 bit"),
    port_bit(0x20, 0x00, IPT_OTHER | IPF_LATCH, "Virtual Tape", STDKEY_F2, KEYSEL_NONE),
    port_bit(0x08, 0x08, IPT_OTHER | IPF_LATCH, "Scanlines", STDKEY_F3, KEYSEL_NONE),
    port_dip_name(0x07, 0x00, "Colors"), port_dip_setting(0x00, "green/black"),
    port_dip_setting(0x01, "black/green"), port_dip_setting(0x02, "white/black"),
    port_dip_setting(0x03, "black/white"), port_dip_setting(0x04, "yellow/blue"),
    port_dip_setting(0x05, "white/blue"), port_dip_setting(0x06, "white/gray"),
    port_dip_setting(0x07, "gray/white"),
};
// An array of one row, so that the end marker can be added in the same way as the other tables.
constexpr InputPort rows_end[] = {port_end()};
// The size is fixed before any row is added: the settings, 73 for the key rows and 1 for the end
// marker. A key table of another length needs the 73 changed with it. The settings go first
// because they are port 0, and the end marker must stay last.
constexpr auto trs80_ports = [] {
  PortRows<std::size(trs80_settings) + 73 + 1> t;
  t.add(trs80_settings).add(trs80_key_rows<false>(TRS80_KEYS).rows).add(rows_end);
  return t;
}();
static_assert(ports_valid(trs80_ports.rows));

constexpr DacConfig trs80_dac = {.count = 1, .levels = {64}};

// Builds both machines from one description, so clock, screen size, callbacks and sound cannot
// drift apart. Only the four maps, the number of frame interrupts and the palette builder vary.
constexpr MachineSetup make_setup(const MemReadRange* reads, const MemWriteRange* writes, const PortReadRange* in,
                                  const PortWriteRange* out, int frame_interrupts, bool palette) {
  // Fields not named here keep their defaults. The pointers refer to namespace-scope tables and
  // functions, so they stay valid in the returned copy. The periodic callback has a rate of its
  // own, 40, apart from the frame rate of 60.
  return {
      .cpus = {{
          .type = CPU_Z80,
          .clock = TRS80_CLOCK,
          .region = 0,
          .read_map = reads,
          .write_map = writes,
          .port_read_map = in,
          .port_write_map = out,
          .frame_interrupt = trs80_frame_callback,
          .frame_interrupts = frame_interrupts,
          .periodic_interrupt = trs80_periodic_callback,
          .periodic_rate = 40,
      }},
      .frame_rate = 60,
      .vblank_duration = 0,
      .slices_per_frame = 1,
      .init_machine = trs80_init_machine,
      .stop_machine = trs80_stop_machine,
      .bitmap_width = 768,
      .bitmap_height = 576,
      .visible_rect = {0, 767, 0, 575},
      .gfx_decode = trs80_gfxdecode,
      .color_count = 9,
      .color_table_size = 16,
      .vh_build_palette = palette ? trs80_build_palette : nullptr,
      .video_flags = VIDEO_TRACKS_DIRTY,
      .vh_start = trs80_vh_start,
      .vh_stop = trs80_vh_stop,
      .vh_draw = trs80_vh_draw,
      .sound_flags = 0,
      .sounds = {{.kind = SOUND_DAC, .config = &trs80_dac}},
  };
}
constexpr MachineSetup trs80_machine =
    make_setup(trs80_readmem, trs80_writemem, trs80_readport, trs80_writeport, 1, true);
constexpr MachineSetup trs80m3_machine =
    make_setup(trs80m3_readmem, trs80m3_writemem, trs80m3_readport, trs80m3_writeport, 2, false);

// A /CMD program (a SYSTEM tape, walked the same way, loads too), disks of
// 256-byte sectors in the four drives, and the host's floppy units.
constexpr ImageKind trs80_images[] = {
    {.list = IMAGE_LIST_ROM, .what = "/CMD program", .head = CMD_FILE_MAX, .check = cmd_image_problem},
    {.list = IMAGE_LIST_FLOPPY, .count = 4, .what = "TRS-80 disk", .update = true, .multiple = 256,
     .head = WD179X_MAP_SIZE, .check = trs80_disk_problem},
    {.list = IMAGE_LIST_HOST_FLOPPY, .count = 2, .what = "host floppy unit"},
    {},
};
// The floppy row's count of 4 matches floppy_drives in the driver below, and the two should change
// together.
static_assert(image_kinds_valid(trs80_images));

}  // namespace

// Defined outside the unnamed namespace so that other files can refer to it. A const object at
// this level is local to its file unless an extern declaration came first, so that declaration has
// to stay visible here.
const SystemDriver driver_trs80 = {
    .source_path = "systems/trs80/trs80.cpp",
    .cloneof = nullptr,
    .name = "trs80",
    .description = "TRS-80 Model I (Level II Basic)",
    .year = "1978",
    .manufacturer = "Tandy Radio Shack",
    .setup = &trs80_machine,
    .roms = trs80_roms,
    .load_rom = trs80_rom_load,
    .id_rom = trs80_rom_id,
    .file_extensions = trs80_extensions,
    .cartridge_slots = 1,
    .floppy_drives = 4,
    .cassettes = 1,
    .rom_decode = trs80_decode_roms,
    .port_rows = trs80_ports.rows,
    .flags = SYSTEM_IS_COMPUTER,
    .image_kinds = trs80_images,
};

const SystemDriver driver_trs80m3 = {
    .source_path = "systems/trs80/trs80.cpp",
    .cloneof = nullptr,
    .name = "trs80m3",
    .description = "TRS-80 Model III",
    .year = "19??",
    .manufacturer = "Tandy",
    .setup = &trs80m3_machine,
    .roms = trs80_roms,
    .load_rom = trs80_rom_load,
    .id_rom = trs80_rom_id,
    .file_extensions = trs80_extensions,
    .cartridge_slots = 1,
    .floppy_drives = 4,
    .cassettes = 1,
    .port_rows = trs80_ports.rows,
    .flags = SYSTEM_BROKEN,
};
