// Colour Genie system driver: its tables (driver, machine, memory and port
// maps, ROM list, character sets, keyboard, joysticks and settings). The
// machine is in cgenie_machine.cpp, the picture and the CRTC in
// cgenie_video.cpp.
#include "systems/cgenie/cgenie.h"

#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/memory.h"
#include "core/romload.h"
#include "input/inptport.h"
#include "input/input.h"
#include "sound/ay8910.h"
#include "sound/dac.h"
#include "systems/trs80/trs80.h"
#include "video/generic.h"
#include "video/tiles.h"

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
static_assert(map_rows_valid(cgenie_readmem) && map_rows_valid(cgenie_writemem));

constexpr PortReadRange cgenie_readport[] = {
    {.start = 0xf8, .end = 0xf8, .handler = cgenie_psg_index_r},
    {.start = 0xf9, .end = 0xf9, .handler = cgenie_psg_data_r},
    {.start = 0xfa, .end = 0xfa, .handler = cgenie_crtc_index_r},
    {.start = 0xfb, .end = 0xfb, .handler = cgenie_crtc_data_r},
    {.start = 0xff, .end = 0xff, .handler = cgenie_control_port_r},
    {},
};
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
static_assert(rom_list_valid(cgenie_roms));

constexpr const char* cgenie_extensions[] = {nullptr};

// --- graphics ---

constexpr TileLayout cgenie_charlayout = {
    .width = 8,
    .height = 8,
    .total = 384,
    .planes = 1,
    .plane_offset = {0},
    .x_offset = {0, 1, 2, 3, 4, 5, 6, 7},
    .y_offset = {0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8},
    .char_increment = 8 * 8,
};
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
constexpr TileDecodeEntry cgenie_gfxdecode[] = {
    {1, 0, &cgenie_charlayout, 0, 48},
    {2, 0, &cgenie_gfxlayout, 96, 3},
    {-1, 0, nullptr, 0, 0},
};

// --- keyboard, joysticks and settings ---

constexpr InputPort key(uint16_t mask, const char* name, uint16_t code) {
  return port_bit(mask, 0x00, IPT_TILT_SWITCH, name, code, KEYSEL_NONE);
}
constexpr InputPort pad(uint16_t mask, const char* name, uint16_t code, uint32_t type = IPT_OTHER) {
  return port_bit(mask, mask, type, name, code, type == IPT_OTHER ? KEYSEL_NONE : KEYSEL_DEFAULT);
}
constexpr InputPort stick(uint32_t type, uint16_t less, uint16_t more) { return port_analog(0xff, 0x60, type, less, more); }
constexpr InputPort stick_range() { return port_analog_ext(0, 0xff, 100, 10, 0, KEYSEL_NONE); }

}  // namespace

constexpr InputPort cgenie_input_ports[] = {
    port_start(),  // 0: settings
    port_dip_name(0x80, 0x80, "Floppy Disc Drives"), port_dip_setting(0x80, "On"), port_dip_setting(0x00, "Off"),
    port_dip_name(0x40, 0x40, "CG-DOS ROM C000-DFFF"), port_dip_setting(0x40, "ROM Enabled"),
    port_dip_setting(0x00, "RAM"),
    port_dip_name(0x20, 0x00, "Extension  E000-EFFF"), port_dip_setting(0x20, "ROM Enabled"),
    port_dip_setting(0x00, "RAM"),
    port_bit(0x10, 0x10, IPT_OTHER | IPF_LATCH, "Video Display accuracy", STDKEY_F6, KEYSEL_NONE),
    port_bit(0x0f, 0x0f, IPT_OTHER | IPF_DISABLED),
    port_start(),  // 1: row 0
    key(0x01, "0.0: @   ", KEYSEL_NONE), key(0x02, "0.1: A  a", STDKEY_A), key(0x04, "0.2: B  b", STDKEY_B),
    key(0x08, "0.3: C  c", STDKEY_C), key(0x10, "0.4: D  d", STDKEY_D), key(0x20, "0.5: E  e", STDKEY_E),
    key(0x40, "0.6: F  f", STDKEY_F), key(0x80, "0.7: G  g", STDKEY_G),
    port_start(),  // 2: row 1
    key(0x01, "1.0: H  h", STDKEY_H), key(0x02, "1.1: I  i", STDKEY_I), key(0x04, "1.2: J  j", STDKEY_J),
    key(0x08, "1.3: K  k", STDKEY_K), key(0x10, "1.4: L  l", STDKEY_L), key(0x20, "1.5: M  m", STDKEY_M),
    key(0x40, "1.6: N  n", STDKEY_N), key(0x80, "1.7: O  o", STDKEY_O),
    port_start(),  // 3: row 2
    key(0x01, "2.0: P  p", STDKEY_P), key(0x02, "2.1: Q  q", STDKEY_Q), key(0x04, "2.2: R  r", STDKEY_R),
    key(0x08, "2.3: S  s", STDKEY_S), key(0x10, "2.4: T  t", STDKEY_T), key(0x20, "2.5: U  u", STDKEY_U),
    key(0x40, "2.6: V  v", STDKEY_V), key(0x80, "2.7: W  w", STDKEY_W),
    port_start(),  // 4: row 3
    key(0x01, "3.0: X  x", STDKEY_X), key(0x02, "3.1: Y  y", STDKEY_Y), key(0x04, "3.2: Z  z", STDKEY_Z),
    key(0x08, "3.3: [  {", STDKEY_OPENBRACE), key(0x10, "3.4: \\  |", STDKEY_ASTERISK),
    key(0x20, "3.5: ]  }", STDKEY_CLOSEBRACE), key(0x40, "3.6: ^  ~", STDKEY_TILDE),
    key(0x80, "3.7: _   ", STDKEY_EQUALS), key(0x80, "3.7: F4 F8", STDKEY_F4),
    port_start(),  // 5: row 4
    key(0x01, "4.0: 0   ", STDKEY_0), key(0x02, "4.1: 1  !", STDKEY_1), key(0x04, "4.2: 2  \"", STDKEY_2),
    key(0x08, "4.3: 3  #", STDKEY_3), key(0x10, "4.4: 4  $", STDKEY_4), key(0x20, "4.5: 5  %", STDKEY_5),
    key(0x40, "4.6: 6  &", STDKEY_6), key(0x80, "4.7: 7  '", STDKEY_7),
    port_start(),  // 6: row 5
    key(0x01, "5.0: 8  (", STDKEY_8), key(0x02, "5.1: 9  )", STDKEY_9), key(0x04, "5.2: :  +", STDKEY_COLON),
    key(0x08, "5.3: ;  *", STDKEY_QUOTE), key(0x10, "5.4: ,  <", STDKEY_COMMA), key(0x20, "5.5: -  =", STDKEY_MINUS),
    key(0x40, "5.6: .  >", STDKEY_STOP), key(0x80, "5.7: /  ?", STDKEY_SLASH),
    port_start(),  // 7: row 6
    key(0x01, "6.0: ENTER", STDKEY_ENTER), key(0x02, "6.1: CLEAR", STDKEY_HOME), key(0x04, "6.2: BREAK", STDKEY_END),
    key(0x08, "6.3: UP", STDKEY_UP), key(0x10, "6.4: DOWN", STDKEY_DOWN), key(0x20, "6.5: LEFT", STDKEY_LEFT),
    key(0x20, "6.5: (BSP)", STDKEY_BACKSPACE), key(0x40, "6.6: RIGHT", STDKEY_RIGHT),
    key(0x80, "6.7: SPACE", STDKEY_SPACE),
    port_start(),  // 8: row 7
    key(0x01, "7.0: SHIFT", STDKEY_LSHIFT), key(0x02, "7.1: MODSEL", STDKEY_ALT), key(0x04, "7.2: (PGUP)", STDKEY_PGUP),
    key(0x08, "7.3: (PGDN)", STDKEY_PGDN), key(0x10, "7.4: (INS)", STDKEY_INSERT), key(0x20, "7.5: (DEL)", STDKEY_DEL),
    key(0x40, "7.6: (CTRL)", STDKEY_LCONTROL), key(0x80, "7.7: (ALTGR)", STDKEY_ALTGR),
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
static_assert(ports_valid(cgenie_input_ports));

namespace {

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
constexpr DacConfig cgenie_dac = {.count = 1, .levels = {160}};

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

}  // namespace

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
    .port_rows = cgenie_input_ports,
    .flags = SYSTEM_IS_COMPUTER,
};
