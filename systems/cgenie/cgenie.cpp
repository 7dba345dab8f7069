// Colour Genie system driver: its tables (driver, machine, memory and port
// maps, ROM list, character sets, keyboard, joysticks and settings). The
// machine is in cgenie_machine.cpp, the picture and the CRTC in
// cgenie_video.cpp.
#include "systems/cgenie/cgenie.h"

#include <iterator>

#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/memory.h"
#include "core/romload.h"
#include "input/inptport.h"
#include "input/input.h"
#include "sound/ay8910.h"
#include "sound/dac.h"
#include "systems/trs80/cmd_file.h"
#include "systems/trs80/trs80.h"
#include "systems/trs80/trs80_keys.h"
#include "video/generic.h"
#include "video/tiles.h"

// The ROM font and the 128 programmable characters, 8 x 8, one bit a pixel.
const TileLayout cgenie_charlayout = {
    .width = 8,
    .height = 8,
    .total = 384,
    .planes = 1,
    .plane_offset = {0},
    .x_offset = {0, 1, 2, 3, 4, 5, 6, 7},
    .y_offset = {0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8},
    .char_increment = 8 * 8,
};

namespace {

// --- memory and ports ---

constexpr MemReadRange cgenie_readmem[] = {
    {.start = 0x0000, .end = 0x3fff, .handler = MAP_ROM},
    {.start = 0x4000, .end = 0xbfff, .handler = MAP_RAM},
    {.start = 0xc000, .end = 0xefff, .handler = MAP_ROM},
    {.start = 0xf000, .end = 0xf3ff, .handler = cgenie_colour_ram_r},
    {.start = 0xf400, .end = 0xf7ff, .handler = cgenie_font_ram_r},
    {.start = 0xf800, .end = 0xf8ff, .handler = trs80_key_matrix_r},
    {.start = 0xf900, .end = 0xffdf, .handler = MAP_NOTHING},
    {.start = 0xffe0, .end = 0xffe3, .handler = cgenie_int_status_r},
    {.start = 0xffe4, .end = 0xffeb, .handler = MAP_NOTHING},
    {.start = 0xffec, .end = 0xffec, .handler = cgenie_fdc_status_r},
    {.start = 0xffed, .end = 0xffed, .handler = cgenie_fdc_track_r},
    {.start = 0xffee, .end = 0xffee, .handler = cgenie_fdc_sector_r},
    {.start = 0xffef, .end = 0xffef, .handler = cgenie_fdc_data_r},
    {.start = 0xfff0, .end = 0xffff, .handler = MAP_NOTHING},
    {},
};
// Reads of C000-EFFF come straight from region 0, so only the write side needs the two handlers
// there: they store a byte when the matching setting chooses RAM and drop it when it chooses ROM.
// The 16 KB at 4000 go through cgenie_ram_w because changed bytes must be marked for redrawing,
// while 8000-BFFF needs no such step. FFE0-FFE3 selects drives when written but returns the
// interrupt latch when read.
constexpr MemWriteRange cgenie_writemem[] = {
    {.start = 0x0000, .end = 0x3fff, .handler = MAP_ROM},
    {.start = 0x4000, .end = 0x7fff, .handler = cgenie_ram_w, .base_out = &videoram},
    {.start = 0x8000, .end = 0xbfff, .handler = MAP_RAM},
    {.start = 0xc000, .end = 0xdfff, .handler = cgenie_rom_c000_w},
    {.start = 0xe000, .end = 0xefff, .handler = cgenie_rom_e000_w},
    {.start = 0xf000, .end = 0xf3ff, .handler = cgenie_colour_ram_w},
    {.start = 0xf400, .end = 0xf7ff, .handler = cgenie_font_ram_w},
    {.start = 0xf800, .end = 0xffdf, .handler = MAP_NOTHING},
    {.start = 0xffe0, .end = 0xffe3, .handler = cgenie_motor_w},
    {.start = 0xffe4, .end = 0xffeb, .handler = MAP_NOTHING},
    {.start = 0xffec, .end = 0xffec, .handler = cgenie_fdc_command_w},
    {.start = 0xffed, .end = 0xffed, .handler = cgenie_fdc_track_w},
    {.start = 0xffee, .end = 0xffee, .handler = cgenie_fdc_sector_w},
    {.start = 0xffef, .end = 0xffef, .handler = cgenie_fdc_data_w},
    {.start = 0xfff0, .end = 0xffff, .handler = MAP_NOTHING},
    {},
};
// Both maps are checked while compiling, so a row the checker rejects stops the build instead of
// failing in a running machine.
static_assert(map_rows_valid(cgenie_readmem) && map_rows_valid(cgenie_writemem));

// Reading port FF is not passive: with the accuracy setting on, cgenie_control_port_r advances the
// virtual tape and may toggle bit 0 of the latch.
constexpr PortReadRange cgenie_readport[] = {
    {.start = 0xf8, .end = 0xf8, .handler = cgenie_psg_index_r},
    {.start = 0xf9, .end = 0xf9, .handler = cgenie_psg_data_r},
    {.start = 0xfa, .end = 0xfa, .handler = cgenie_crtc_index_r},
    {.start = 0xfb, .end = 0xfb, .handler = cgenie_crtc_data_r},
    {.start = 0xff, .end = 0xff, .handler = cgenie_control_port_r},
    {},
};
// An index write to F8 has to come before the data write to F9 it is meant for, and the CRTC pair
// at FA and FB is split in the same way.
constexpr PortWriteRange cgenie_writeport[] = {
    {.start = 0xf8, .end = 0xf8, .handler = cgenie_psg_index_w},
    {.start = 0xf9, .end = 0xf9, .handler = cgenie_psg_data_w},
    {.start = 0xfa, .end = 0xfa, .handler = cgenie_crtc_index_w},
    {.start = 0xfb, .end = 0xfb, .handler = cgenie_crtc_data_w},
    {.start = 0xff, .end = 0xff, .handler = cgenie_control_port_w},
    {},
};
static_assert(map_rows_valid(cgenie_readport) && map_rows_valid(cgenie_writeport));

// --- ROMs ---

constexpr RomModule cgenie_roms[] = {
    rom_region(0x13000, 0),
    rom_load("cgenie.rom", 0x00000, 0x4000, 0xd359ead7),
    rom_load("cgdos.rom", 0x10000, 0x2000, 0x2a96cf74),
    rom_region(0x00c00, 1),
    rom_load("cgenie1.fnt", 0x0000, 0x0800, 0x4fed774a),
    rom_region(0x00800, 2),  // the graphics patterns, made by the loader
    rom_end(),
};
// Region 0 is larger than the Z80's 64 KB: 0x10000-0x11FFF keeps the DOS ROM and 0x12000-0x12FFF
// the extension ROM, from where cgenie_init_machine copies them down to C000 and E000. Region 1
// has room for 384 characters of 8 bytes (0xC00): 256 from the font file, then 128 that mirror the
// font RAM.
static_assert(rom_list_valid(cgenie_roms));

// A /CMD program (any name, .cmd the usual one) and disk images.
constexpr const char* cgenie_extensions[] = {"cmd", "dsk", nullptr};

// --- graphics ---

// Four pixels of two bits a byte, each two screen pixels wide.
constexpr TileLayout cgenie_gfxlayout = {
    .width = 8,
    .height = 8,
    .total = 256,
    .planes = 2,
    .plane_offset = {0, 1},
    .x_offset = {0, 0, 2, 2, 4, 4, 6, 6},
    .y_offset = {0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8},
    .char_increment = 8 * 8,
};
// The last two numbers are the first colour table entry and the count of colour sets. Characters
// have one plane, so 48 sets of 2 fill entries 0-95; the graphics have two planes, so 3 sets of 4
// fill 96-107. The total of 108 must agree with color_table_size in cgenie_machine.
constexpr TileDecodeEntry cgenie_gfxdecode[] = {
    {1, 0, &cgenie_charlayout, 0, 48},
    {2, 0, &cgenie_gfxlayout, 96, 3},
    {-1, 0, nullptr, 0, 0},
};

// --- keyboard, joysticks and settings ---

constexpr InputPort pad(uint16_t mask, const char* name, uint16_t code, uint32_t type = IPT_OTHER) {
  // The default equals the mask, so a released key reads 1. Only the fire buttons, whose type is
  // not IPT_OTHER, get a default joystick code; the digits get none.
  return port_bit(mask, mask, type, name, code, type == IPT_OTHER ? KEYSEL_NONE : KEYSEL_DEFAULT);
}
// The rest position is 0x60, well under 0xD0, the value of AY port A from which
// cgenie_psg_port_b_r scans the keypads instead of comparing sticks.
constexpr InputPort stick(uint32_t type, uint16_t less, uint16_t more) { return port_analog(0xff, 0x60, type, less, more); }
// Goes directly behind a stick() row and belongs to the same port, so the two have to stay
// together.
constexpr InputPort stick_range() { return port_analog_ext(0, 0xff, 100, 10, 0, KEYSEL_NONE); }

// The bits match the CGENIE_SET_ constants. The disabled low nibble has a job: its four ones tell
// settings() in the machine code that the inputs have been read. Without that row settings() would
// keep returning the defaults, which add up to 0xDF: drives, DOS ROM and accuracy on, extension as
// RAM.
constexpr InputPort cgenie_settings[] = {
    port_start(),  // 0: settings
    port_dip_name(0x80, 0x80, "Floppy Disc Drives"), port_dip_setting(0x80, "On"), port_dip_setting(0x00, "Off"),
    port_dip_name(0x40, 0x40, "CG-DOS ROM C000-DFFF"), port_dip_setting(0x40, "ROM Enabled"),
    port_dip_setting(0x00, "RAM"),
    port_dip_name(0x20, 0x00, "Extension  E000-EFFF"), port_dip_setting(0x20, "ROM Enabled"),
    port_dip_setting(0x00, "RAM"),
    port_bit(0x10, 0x10, IPT_OTHER | IPF_LATCH, "Video Display accuracy", STDKEY_F6, KEYSEL_NONE),
    port_bit(0x0f, 0x0f, IPT_OTHER | IPF_DISABLED),
};
// The port numbers are fixed by their use in cgenie_psg_port_b_r, which reads 9-12 as the four
// stick axes and 13-15 as six nibbles of keys. Moving a port or a key's mask changes what a
// program sees in its scan.
constexpr InputPort cgenie_sticks[] = {
    port_start(),  // 9: joystick 1 X
    stick(IPT_ADSTICK_X, STDKEY_LEFT, stdjoy_left(1)), stick_range(),
    port_start(),  // 10: joystick 1 Y
    stick(IPT_ADSTICK_Y | IPF_REVERSE, STDKEY_UP, stdjoy_up(1)), stick_range(),
    port_start(),  // 11: joystick 2 X
    stick(IPT_ADSTICK_X | IPF_P2, KEYSEL_NONE, stdjoy_left(2)), stick_range(),
    port_start(),  // 12: joystick 2 Y
    stick(IPT_ADSTICK_Y | IPF_P2 | IPF_REVERSE, KEYSEL_NONE, stdjoy_up(2)), stick_range(),
    port_start(),  // 13: keypad 1 (a pressed key clears its bit)
    pad(0x01, "Joy 1 [3]", STDKEY_3_PAD), pad(0x02, "Joy 1 [6]", STDKEY_6_PAD), pad(0x04, "Joy 1 [9]", STDKEY_9_PAD),
    pad(0x08, "Joy 1 [#]", STDKEY_ENTER_PAD, IPT_FIRE2), pad(0x10, "Joy 1 [2]", STDKEY_2_PAD),
    pad(0x20, "Joy 1 [5]", STDKEY_5_PAD), pad(0x40, "Joy 1 [8]", STDKEY_8_PAD), pad(0x80, "Joy 1 [0]", STDKEY_0_PAD),
    port_start(),  // 14
    pad(0x01, "Joy 1 [1]", STDKEY_1_PAD), pad(0x02, "Joy 1 [4]", STDKEY_4_PAD), pad(0x04, "Joy 1 [7]", STDKEY_7_PAD),
    pad(0x08, "Joy 1 [*]", STDKEY_DEL_PAD, IPT_FIRE1), pad(0x10, "Joy 2 [3]", KEYSEL_NONE),
    pad(0x20, "Joy 2 [6]", KEYSEL_NONE), pad(0x40, "Joy 2 [9]", KEYSEL_NONE),
    pad(0x80, "Joy 2 [#]", KEYSEL_NONE, IPT_FIRE2 | IPF_P2),
    port_start(),  // 15: keypad 2, joystick codes only
    pad(0x01, "Joy 2 [2]", KEYSEL_NONE), pad(0x02, "Joy 2 [5]", KEYSEL_NONE), pad(0x04, "Joy 2 [8]", KEYSEL_NONE),
    pad(0x08, "Joy 2 [0]", KEYSEL_NONE), pad(0x10, "Joy 2 [1]", KEYSEL_NONE), pad(0x20, "Joy 2 [4]", KEYSEL_NONE),
    pad(0x40, "Joy 2 [7]", KEYSEL_NONE), pad(0x80, "Joy 2 [*]", KEYSEL_NONE, IPT_FIRE1 | IPF_P2),
    port_end(),
};
// Joins the three parts into one table at compile time.
constexpr auto cgenie_ports = [] {
  // The 74 is the space for the keyboard's rows, so it has to follow any change in what
  // trs80_key_rows yields for this machine.
  PortRows<std::size(cgenie_settings) + 74 + std::size(cgenie_sticks)> t;
  // The order of the calls sets the port numbers: settings are port 0, the key matrix takes 1-8
  // and the sticks start at 9.
  t.add(cgenie_settings).add(trs80_key_rows<true>(CGENIE_KEYS).rows).add(cgenie_sticks);
  return t;
}();
static_assert(ports_valid(cgenie_ports.rows));

// The two I/O ports work as a pair: the value a program writes to port A is kept and decides what
// the next read of port B returns.
constexpr Ay8910Config cgenie_ay = {
    .count = 1,
    .clock = 2000000,
    .levels = {25},
    .gain = {},
    .port_a_read = {cgenie_psg_port_a_r},
    .port_b_read = {cgenie_psg_port_b_r},
    .port_a_write = {cgenie_psg_port_a_w},
    .port_b_write = {cgenie_psg_port_b_w},
};
// Driven by bit 0 of the control port as a level of 0 or 127, and only while the accuracy setting
// is off; with it on, the same bit goes to the tape.
constexpr DacConfig cgenie_dac = {.count = 1, .levels = {160}};

// At 60 frames a second the Z80 gets about 29557 cycles a frame (1773440 / 60). The frame callback
// watches the accuracy setting and the drive motor, while the periodic one sets bit 7 of the
// interrupt latch. The 384 x 256 picture is 48 x 32 cells of 8 x 8 pixels. VIDEO_MODIFIES_PALETTE
// is needed because the control port recolours pen 0 while the machine runs.
constexpr MachineSetup cgenie_machine = {
    .cpus = {{
        .type = CPU_Z80,
        .clock = CGENIE_CLOCK,
        .region = 0,
        .read_map = cgenie_readmem,
        .write_map = cgenie_writemem,
        .port_read_map = cgenie_readport,
        .port_write_map = cgenie_writeport,
        .frame_interrupt = cgenie_frame_callback,
        .frame_interrupts = 1,
        .periodic_interrupt = cgenie_periodic_callback,
        .periodic_rate = 40,
    }},
    .frame_rate = 60,
    .vblank_duration = 0,
    .slices_per_frame = 4,
    .init_machine = cgenie_init_machine,
    .stop_machine = cgenie_stop_machine,
    .bitmap_width = 384,
    .bitmap_height = 256,
    .visible_rect = {0, 383, 0, 255},
    .gfx_decode = cgenie_gfxdecode,
    .color_count = 49,
    .color_table_size = 108,
    .vh_build_palette = cgenie_build_palette,
    .video_flags = VIDEO_TRACKS_DIRTY | VIDEO_MODIFIES_PALETTE,
    .vh_start = cgenie_vh_start,
    .vh_stop = cgenie_vh_stop,
    .vh_draw = cgenie_vh_draw,
    .sound_flags = 0,
    .sounds = {{.kind = SOUND_AY8910, .config = &cgenie_ay}, {.kind = SOUND_DAC, .config = &cgenie_dac}},
};

// A /CMD program, disks of 256-byte sectors in the four drives, and the
// host's floppy units.
constexpr ImageKind cgenie_images[] = {
    {.list = IMAGE_LIST_ROM, .what = "/CMD program", .update = true, .head = CMD_FILE_MAX,
     .check = cmd_image_problem},
    {.list = IMAGE_LIST_FLOPPY, .count = 4, .what = "Colour Genie disk", .update = true, .multiple = 256},
    {.list = IMAGE_LIST_HOST_FLOPPY, .count = 2, .what = "host floppy unit"},
    {},
};
// Checked at compile time like the maps above.
static_assert(image_kinds_valid(cgenie_images));

}  // namespace

// The name is also the key under which tape files and the optional newe000.rom are opened, so
// changing it changes where they are looked for. The four floppy drives match the four drive bits
// cgenie_motor_w decodes.
const SystemDriver driver_cgenie = {
    .source_path = "systems/cgenie/cgenie.cpp",
    .cloneof = nullptr,
    .name = "cgenie",
    .description = "EACA Colour Genie EG 2000",
    .year = "1982",
    .manufacturer = "EACA Computers Ltd. Hong-Kong",
    .setup = &cgenie_machine,
    .roms = cgenie_roms,
    .load_rom = cgenie_rom_load,
    .id_rom = cgenie_rom_id,
    .file_extensions = cgenie_extensions,
    .cartridge_slots = 1,
    .floppy_drives = 4,
    .cassettes = 1,
    .port_rows = cgenie_ports.rows,
    .flags = SYSTEM_IS_COMPUTER,
    .image_kinds = cgenie_images,
};
