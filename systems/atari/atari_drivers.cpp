// The Atari 800, 800XL and 5200 system drivers: records, machine setups,
// memory maps, ROM lists and controllers. The machines themselves are in
// atari_machine.cpp, the keyboard in atari_keys.cpp, the video in
// atari_video.cpp, the disk drives in atari_sio.cpp.
#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/memory.h"
#include "core/romload.h"
#include "input/inptport.h"
#include "input/input.h"
#include "sound/dac.h"
#include "sound/pokey.h"
#include "sound/sndintrf.h"
#include "systems/atari/antic.h"
#include "systems/atari/atari.h"
#include "systems/atari/atari_sio.h"
#include "systems/atari/atari_video.h"
#include "systems/atari/gtia.h"

namespace {

// --- memory maps ---

// clang-format off
constexpr MemReadRange a800_readmem[] = {
    {0x0000, 0x9fff, MAP_RAM},
    {0xa000, 0xbfff, MAP_BANK2},             // the left cartridge or RAM
    {0xc000, 0xcfff, MAP_ROM},
    {0xd000, 0xd0ff, gtia_register_r},
    {0xd100, 0xd1ff, MAP_NOTHING},
    {0xd200, 0xd2ff, pokey_0_read},
    {0xd300, 0xd3ff, atari_pia_register_r},
    {0xd400, 0xd4ff, antic_register_r},
    {0xd500, 0xd7ff, MAP_NOTHING},
    {0xd800, 0xffff, MAP_ROM},
    {},
};
// A row that map_rows_valid() rejects stops the build here instead of showing up as a bad access
// while the machine runs.
static_assert(map_rows_valid(a800_readmem));

// The ranges match those of the read map. What a write to bank 2 does follows the last
// atari_cart_mapping_select(): show_rom() gives the bank MAP_ROM as its write handler, while
// show_ram() lets the write reach the RAM at 0xa000.
constexpr MemWriteRange a800_writemem[] = {
    {0x0000, 0x9fff, MAP_RAM},
    {0xa000, 0xbfff, MAP_BANK2},
    {0xc000, 0xcfff, MAP_ROM},
    {0xd000, 0xd0ff, gtia_register_w},
    {0xd100, 0xd1ff, MAP_NOTHING},
    {0xd200, 0xd2ff, pokey_0_write},
    {0xd300, 0xd3ff, atari_pia_register_w},
    {0xd400, 0xd4ff, antic_register_w},
    {0xd500, 0xd7ff, MAP_NOTHING},
    {0xd800, 0xffff, MAP_ROM},
    {},
};
static_assert(map_rows_valid(a800_writemem));

// The four banks follow PIA port B through atari_xl_mmu(): bit 0 switches banks 3 and 4 together,
// bit 1 bank 2 and bit 7 bank 1. Only changed bits act: going from 0x00 to 0x81 shows the OS ROM
// in banks 3 and 4 and RAM at 0x5000, and leaves bank 2 alone. The OS needs two banks because the
// chip registers at 0xd000-0xd7ff split its range.
constexpr MemReadRange a800xl_readmem[] = {
    {0x0000, 0x4fff, MAP_RAM},
    {0x5000, 0x57ff, MAP_BANK1},             // self-test ROM or RAM
    {0x5800, 0x9fff, MAP_RAM},
    {0xa000, 0xbfff, MAP_BANK2},             // BASIC, the cartridge or RAM
    {0xc000, 0xcfff, MAP_BANK3},             // OS or RAM
    {0xd000, 0xd0ff, gtia_register_r},
    {0xd100, 0xd1ff, MAP_NOTHING},
    {0xd200, 0xd2ff, pokey_0_read},
    {0xd300, 0xd3ff, atari_pia_register_r},
    {0xd400, 0xd4ff, antic_register_r},
    {0xd500, 0xd7ff, MAP_NOTHING},
    {0xd800, 0xffff, MAP_BANK4},             // OS or RAM
    {},
};
static_assert(map_rows_valid(a800xl_readmem));

// Each bank has a single base for reads and writes, set by mem_set_bank_base(), so its range here
// must equal the one in the read map, or the two would reach different bytes.
constexpr MemWriteRange a800xl_writemem[] = {
    {0x0000, 0x4fff, MAP_RAM},
    {0x5000, 0x57ff, MAP_BANK1},
    {0x5800, 0x9fff, MAP_RAM},
    {0xa000, 0xbfff, MAP_BANK2},
    {0xc000, 0xcfff, MAP_BANK3},
    {0xd000, 0xd0ff, gtia_register_w},
    {0xd100, 0xd1ff, MAP_NOTHING},
    {0xd200, 0xd2ff, pokey_0_write},
    {0xd300, 0xd3ff, atari_pia_register_w},
    {0xd400, 0xd4ff, antic_register_w},
    {0xd500, 0xd7ff, MAP_NOTHING},
    {0xd800, 0xffff, MAP_BANK4},
    {},
};
static_assert(map_rows_valid(a800xl_writemem));

// There are no banks here: a5200_load_rom() itself copies a short cartridge through 0x4000-0xbfff,
// so plain rows are enough. This map has no PIA either, and the chips sit at other addresses than
// in the computers.
constexpr MemReadRange a5200_readmem[] = {
    {0x0000, 0x3fff, MAP_RAM},
    {0x4000, 0xbfff, MAP_ROM},               // the cartridge
    {0xc000, 0xc0ff, gtia_register_r},
    {0xd400, 0xd5ff, antic_register_r},
    {0xe800, 0xe8ff, pokey_0_read},
    {0xf800, 0xffff, MAP_ROM},
    {},
};
static_assert(map_rows_valid(a5200_readmem));

constexpr MemWriteRange a5200_writemem[] = {
    {0x0000, 0x3fff, MAP_RAM},
    {0x4000, 0xbfff, MAP_ROM},
    {0xc000, 0xc0ff, gtia_register_w},
    {0xd400, 0xd5ff, antic_register_w},
    {0xe800, 0xe8ff, pokey_0_write},
    {0xf800, 0xffff, MAP_ROM},
    {},
};
static_assert(map_rows_valid(a5200_writemem));

// --- ROMs ---

constexpr RomModule a800_roms[] = {
    rom_region(0x14000, 0),
    rom_load("atariosb.rom", 0xd800, 0x2800, 0x3e28a1fe),
    rom_end(),
};
// The OS image ends exactly at the top of the CPU's space: 0xd800 + 0x2800 = 0x10000. The 0x4000
// bytes left in the region are the two 8 KB cartridge areas that a800_load_rom() fills.
static_assert(rom_list_valid(a800_roms));

// The OS image is kept above the CPU's 64 KB because RAM lies at the same addresses and the banks
// must be able to show either. a800xl_load_rom() copies it down in three pieces, 0x1000 + 0x0800 +
// 0x2800 = 0x4000 bytes, so that the CPU finds it before port B is first written.
constexpr RomModule a800xl_roms[] = {
    rom_region(0x18000, 0),
    rom_load("atarixl.rom", 0x10000, 0x4000, 0x1f9cd270),
    rom_end(),
};
static_assert(rom_list_valid(a800xl_roms));

// This ROM goes straight into the CPU's space, where its 2 KB run from 0xf800 to 0xffff. Nothing
// is ever banked over it.
constexpr RomModule a5200_roms[] = {
    rom_region(0x14000, 0),
    rom_load("5200.rom", 0xf800, 0x0800, 0x4248d3e3),
    rom_end(),
};
static_assert(rom_list_valid(a5200_roms));
// clang-format on

// The computers: cartridges (any file, .rom the usual name) and SIO disk
// images; the 5200: cartridges.
constexpr const char* atari_extensions[] = {"rom", "atr", "xfd", "dsk", nullptr};
constexpr const char* a5200_extensions[] = {"bin", nullptr};

// --- controllers ---

// A setting that its key flips on each press.
constexpr InputPort toggle(uint16_t mask, uint16_t def, const char* name, uint16_t key) {
  // The rows after a toggle() must be port_dip_setting() rows naming its two values. The default
  // picks the starting one: the artifacts switch starts at 0x00, "Off", on the computers and at
  // 0x40, "On", on the 5200.
  return {.mask = mask, .default_value = def, .type = IPT_DIP_NAME | IPF_LATCH, .name = name, .key = key,
          .joy = KEYSEL_NONE};
}
// The mask is also the default value, so the bit reads 1 while the key is up and 0 while it is
// held.
constexpr InputPort console_key(uint16_t mask, const char* name, uint16_t key) {
  return port_bit(mask, mask, IPT_TILT_SWITCH, name, key, KEYSEL_NONE);
}
constexpr InputPort active_low(uint16_t mask, uint32_t type) { return port_bit(mask, mask, type); }
// Unused bits read as ones, just like a released active-low input, so code that reads the whole
// port sees nothing pressed.
constexpr InputPort unused(uint16_t mask) { return port_bit(mask, mask, IPT_OTHER | IPF_DISABLED); }
// An analog control takes two rows: this one must be followed directly by paddle_ext(). The value
// rests at 0x80, the middle of the 0xff mask.
constexpr InputPort paddle(uint32_t player) {
  return port_analog(0xff, 0x80, IPT_PADDLE_AXIS | IPF_REVERSE | player);
}
constexpr InputPort paddle_ext() { return port_analog_ext(0x10, 0xf0, 40, 8, 63); }
// Unlike paddle(), this sets IPF_CENTER, and its argument carries both the axis and the player, as
// in IPT_ADSTICK_X | IPF_P1. It pairs with stick_ext() in the same way.
constexpr InputPort stick_axis(uint32_t type) { return port_analog(0xff, 0x80, type | IPF_CENTER); }
constexpr InputPort stick_ext() { return port_analog_ext(0x10, 0xf0, 40, 12, 63); }

// Two sticks share one port, the first in the low four bits and the second in the high four. With
// the first stick held up and left and all else at rest, the port reads 0xff - 0x01 - 0x04 = 0xfa.
#define ATARI_JOYSTICK_PAIR(first, second)                                                            \
  active_low(0x01, IPT_STICK_UP | first), active_low(0x02, IPT_STICK_DOWN | first),                   \
      active_low(0x04, IPT_STICK_LEFT | first), active_low(0x08, IPT_STICK_RIGHT | first),            \
      active_low(0x10, IPT_STICK_UP | second), active_low(0x20, IPT_STICK_DOWN | second),            \
      active_low(0x40, IPT_STICK_LEFT | second), active_low(0x80, IPT_STICK_RIGHT | second)
// The rows cover all eight bits of port 0, and at rest they read 0xbf, since only the artifacts
// bit starts at 0. Holding Start gives 0xbe. The macro has no port_start(), so the table must put
// one before it.
#define ATARI_COMPUTER_CONSOLE                                                                        \
  toggle(0x80, 0x80, "Cursor keys act as", STDKEY_F4), port_dip_setting(0x80, "Joystick"),             \
      port_dip_setting(0x00, "Cursor"), toggle(0x40, 0x00, "Television Artifacts", STDKEY_F6),         \
      port_dip_setting(0x40, "On"), port_dip_setting(0x00, "Off"),                                     \
      port_bit(0x20, 0x20, IPT_OTHER, "Turn/Swap floppy images", STDKEY_F7, KEYSEL_NONE), unused(0x10), \
      console_key(0x08, "cons.3: Reset", STDKEY_F4), console_key(0x04, "cons.2: Option", STDKEY_F3),  \
      console_key(0x02, "cons.1: Select", STDKEY_F2), console_key(0x01, "cons.0: Start", STDKEY_F1)
// This fills eight ports but holds only the seven port_start() rows between them; the table
// supplies the first. A port's number is its place in the list, so the four empty ports before
// this macro are needed: atari_pokey reads the pots as ports 8 to 15 by number.
#define ATARI_PADDLES                                                                                 \
  paddle(IPF_P1), paddle_ext(), port_start(), paddle(IPF_P2), paddle_ext(), port_start(), paddle(IPF_P3), \
      paddle_ext(), port_start(), paddle(IPF_P4), paddle_ext(), port_start(), paddle(IPF_P1), paddle_ext(), \
      port_start(), paddle(IPF_P1), paddle_ext(), port_start(), paddle(IPF_P1), paddle_ext(), port_start(), \
      paddle(IPF_P1), paddle_ext()

}  // namespace

// Ports 0: settings and console keys; 1, 2: joysticks (PIA ports A and B);
// 3: the triggers (GTIA); 8-15: POKEY's pot inputs.
constexpr InputPort a800_input_ports[] = {
    port_start(), ATARI_COMPUTER_CONSOLE,               // 0
    port_start(), ATARI_JOYSTICK_PAIR(IPF_P1, IPF_P2),  // 1
    port_start(), ATARI_JOYSTICK_PAIR(IPF_P3, IPF_P4),  // 2
    port_start(),                                       // 3
    active_low(0x01, IPT_FIRE1 | IPF_P1), active_low(0x02, IPT_FIRE1 | IPF_P2),
    active_low(0x04, IPT_FIRE1 | IPF_P3), active_low(0x08, IPT_FIRE1 | IPF_P4),
    active_low(0x10, IPT_FIRE2 | IPF_P1), active_low(0x20, IPT_FIRE2 | IPF_P2),
    active_low(0x40, IPT_FIRE2 | IPF_P3), active_low(0x80, IPT_FIRE2 | IPF_P4),
    port_start(), port_start(), port_start(), port_start(),  // 4-7
    port_start(), ATARI_PADDLES,                             // 8-15
    port_end(),
};
static_assert(ports_valid(a800_input_ports));

// Port B of the PIA controls the memory banks on the XL, so no sticks are wired to port 2, and
// atari_pia_register_r() gets 0xff from it for the bits set as inputs. The unused masks 0x0c and
// 0xc0 keep the missing players' triggers released.
constexpr InputPort a800xl_input_ports[] = {
    port_start(), ATARI_COMPUTER_CONSOLE,               // 0
    port_start(), ATARI_JOYSTICK_PAIR(IPF_P1, IPF_P2),  // 1
    port_start(), unused(0xff),                         // 2
    port_start(),                                       // 3
    active_low(0x01, IPT_FIRE1 | IPF_P1), active_low(0x02, IPT_FIRE1 | IPF_P2), unused(0x0c),
    active_low(0x10, IPT_FIRE2 | IPF_P1), active_low(0x20, IPT_FIRE2 | IPF_P2), unused(0xc0),
    port_start(), port_start(), port_start(), port_start(),  // 4-7
    port_start(), ATARI_PADDLES,                             // 8-15
    port_end(),
};
static_assert(ports_valid(a800xl_input_ports));

// The sticks are analog and are read through POKEY's pots, X on the even port and Y on the next:
// player 1 has ports 8 and 9, player 4 has 14 and 15. Ports 1 and 2 stay empty but must be there
// to keep the later numbers right.
constexpr InputPort a5200_input_ports[] = {
    port_start(),  // 0
    unused(0x80), toggle(0x40, 0x40, "Television Artifacts", STDKEY_F6), port_dip_setting(0x40, "On"),
    port_dip_setting(0x00, "Off"), unused(0x3f),
    port_start(), port_start(),  // 1, 2
    port_start(),                // 3
    active_low(0x01, IPT_FIRE1 | IPF_P1), active_low(0x02, IPT_FIRE1 | IPF_P2),
    active_low(0x04, IPT_FIRE1 | IPF_P3), active_low(0x08, IPT_FIRE1 | IPF_P4),
    active_low(0x10, IPT_FIRE2 | IPF_P1), active_low(0x20, IPT_FIRE2 | IPF_P2),
    active_low(0x40, IPT_FIRE2 | IPF_P3), active_low(0x80, IPT_FIRE2 | IPF_P4),
    port_start(),  // 4
    active_low(0x01, IPT_FIRE3 | IPF_P1), active_low(0x02, IPT_FIRE3 | IPF_P2),
    active_low(0x04, IPT_FIRE3 | IPF_P3), active_low(0x08, IPT_FIRE3 | IPF_P4),
    active_low(0x10, IPT_FIRE4 | IPF_P1), active_low(0x20, IPT_FIRE4 | IPF_P2),
    active_low(0x40, IPT_FIRE4 | IPF_P3), active_low(0x80, IPT_FIRE4 | IPF_P4),
    port_start(), port_start(), port_start(),  // 5-7
    port_start(), stick_axis(IPT_ADSTICK_X | IPF_P1), stick_ext(),  // 8-15
    port_start(), stick_axis(IPT_ADSTICK_Y | IPF_P1), stick_ext(),
    port_start(), stick_axis(IPT_ADSTICK_X | IPF_P2), stick_ext(),
    port_start(), stick_axis(IPT_ADSTICK_Y | IPF_P2), stick_ext(),
    port_start(), stick_axis(IPT_ADSTICK_X | IPF_P3), stick_ext(),
    port_start(), stick_axis(IPT_ADSTICK_Y | IPF_P3), stick_ext(),
    port_start(), stick_axis(IPT_ADSTICK_X | IPF_P4), stick_ext(),
    port_start(), stick_axis(IPT_ADSTICK_Y | IPF_P4), stick_ext(),
    port_end(),
};
static_assert(ports_valid(a5200_input_ports));

#undef ATARI_JOYSTICK_PAIR
#undef ATARI_COMPUTER_CONSOLE
#undef ATARI_PADDLES

namespace {

// --- machines ---

constexpr int kClock = 1778400;

// All three machines share this record. POKEY is the link to the disk drives as well as the sound
// chip: serial bytes pass through the two atari_sio handlers, and interrupt_cb() turns its
// interrupts into the CPU's IRQ. The order of pot_read ties pot 0 to port 8 and pot 7 to port 15.
constexpr PokeyConfig atari_pokey = {
    .count = 1,
    .clock = kClock,
    .levels = {100},
    .gain = 6,
    .clip = 1,
    .pot_read = {{inport8_r}, {inport9_r}, {inport10_r}, {inport11_r},
                 {inport12_r}, {inport13_r}, {inport14_r}, {inport15_r}},
    .allpot_read = {},
    .serial_in_read = {atari_sio_serial_in_r},
    .serial_out_write = {atari_sio_serial_out_w},
    .interrupt = {interrupt_cb},
};
constexpr DacConfig atari_dac = {.count = 1, .levels = {50}};

// Builds the setup the three machines have in common; the arguments are all that differs. It runs
// at compile time, so the maps and sound records it points to must be constants with static
// storage. The stop hook may be null.
constexpr MachineSetup atari_setup(const MemReadRange* reads, const MemWriteRange* writes,
                                   InterruptRoutine scanline, void (*init)(), void (*stop)(), bool dac) {
  // The CPU gets 1778400 / 60 = 29640 cycles a frame, and the frame interrupt runs ATARI_LINES
  // times in it, once for each line. The edges of visible_rect are inclusive, so 0 to 383 are the
  // bitmap's 384 columns.
  MachineSetup s = {
      .cpus = {{
          .type = CPU_M6510,
          .clock = kClock,
          .region = 0,
          .read_map = reads,
          .write_map = writes,
          .frame_interrupt = scanline,
          .frame_interrupts = ATARI_LINES,
      }},
      .frame_rate = 60,
      .vblank_duration = 0,
      .slices_per_frame = 1,
      .init_machine = init,
      .stop_machine = stop,
      .bitmap_width = 384,
      .bitmap_height = ATARI_LINES,
      .visible_rect = {0, 383, 0, ATARI_LAST_DISPLAY_LINE},
      .gfx_decode = nullptr,
      .color_count = 128,
      .color_table_size = 256,
      .vh_build_palette = atari_vh_init_palette,
      .video_flags = 0,
      .vh_frame_end = nullptr,
      .vh_start = atari_vh_start,
      .vh_stop = atari_vh_stop,
      .vh_draw = atari_vh_draw,
      .sound_flags = 0,
      .sounds = {{.kind = SOUND_POKEY, .config = &atari_pokey}},
  };
  // The DAC takes the slot after POKEY; without it that slot stays empty.
  if (dac) s.sounds[1] = {.kind = SOUND_DAC, .config = &atari_dac};
  return s;
}

constexpr MachineSetup a800_machine = atari_setup(a800_readmem, a800_writemem, a800_scanline_interrupt,
                                                  a800_init_machine, a800_stop_machine, true);
// The 800's stop hook serves here too, since it only closes the disks and clears the keyboard
// hook, which both computers set to a800_keyboard_scan.
constexpr MachineSetup a800xl_machine = atari_setup(a800xl_readmem, a800xl_writemem, a800xl_scanline_interrupt,
                                                    a800xl_init_machine, a800_stop_machine, true);
// No stop hook and no DAC. Its init hook, unlike those of the computers, touches neither the PIA
// nor the disks.
constexpr MachineSetup a5200_machine = atari_setup(a5200_readmem, a5200_writemem, a5200_scanline_interrupt,
                                                   a5200_init_machine, nullptr, false);

// The computers: cartridges (the 800's left and right slots) and disks in
// the four SIO drives, each of the geometry its extension gives.
constexpr ImageKind a800_images[] = {
    {.list = IMAGE_LIST_ROM, .count = 2, .what = "Atari cartridge", .head = 2, .check = atari_cartridge_problem},
    {.list = IMAGE_LIST_FLOPPY, .extensions = "atr xfd dsk", .count = ATARI_DRIVES, .what = "Atari disk",
     .update = true, .max_length = ATARI_DISK_MAX, .head = ATARI_DISK_HEADER_MAX, .check = atari_disk_problem},
    {},
};
// Two bytes of head are enough for atari_cartridge_problem(), which looks there for FF FF and
// otherwise judges by length alone: 16384 bytes pass, 12288 are refused.
static_assert(image_kinds_valid(a800_images));
// The disk row is taken from a800_images by its index, so that list must keep its disks in second
// place.
constexpr ImageKind a800xl_images[] = {
    {.list = IMAGE_LIST_ROM, .what = "Atari cartridge", .head = 2, .check = atari_cartridge_problem},
    a800_images[1],
    {},
};
static_assert(image_kinds_valid(a800xl_images));

// The console: one cartridge of up to 32 KB (shorter ones are laid out
// through the area); it has no disk drive.
constexpr ImageKind a5200_images[] = {
    {.list = IMAGE_LIST_ROM, .what = "Atari 5200 cartridge"},
    {},
};
// With no check given, a5200_load_rom() sorts the sizes out. An 8 KB image appears four times from
// 0x4000 to 0xbfff, so its byte 0x1fe8 is also read at 0xbfe8. Anything between 8 and 32 KB gets
// the 16 KB layout.
static_assert(image_kinds_valid(a5200_images));

}  // namespace

// The loader runs before the init hook and leaves cart_loaded for it, which decides whether bank 2
// shows the left cartridge. The two slots are rom_names[0] and rom_names[1]; a right cartridge is
// read into area B, over the second half of a 16 KB left one. Without a left cartridge the loader
// returns before it looks at the right.
const SystemDriver driver_a800 = {
    .source_path     = "systems/atari/atari_drivers.cpp",
    .cloneof         = nullptr,
    .name            = "a800",
    .description     = "Atari 800",
    .year            = "1979",
    .manufacturer    = "Atari",
    .setup           = &a800_machine,
    .roms            = a800_roms,
    .load_rom        = a800_load_rom,
    .id_rom          = a800_id_rom,
    .file_extensions = atari_extensions,
    .cartridge_slots = 2,
    .floppy_drives   = ATARI_DRIVES,
    .port_rows       = a800_input_ports,
    .flags           = SYSTEM_IS_COMPUTER,
    .image_kinds     = a800_images,
};

// BASIC and the cartridge share one area, and a800xl_load_rom() reads the cartridge last, so it
// replaces BASIC. It comes into view when port B's bit 1 falls from 1 to 0. A missing basic.rom is
// accepted, but one shorter than 8 KB makes the load fail.
const SystemDriver driver_a800xl = {
    .source_path     = "systems/atari/atari_drivers.cpp",
    .cloneof         = &driver_a800,
    .name            = "a800xl",
    .description     = "Atari 800-XL",
    .year            = "19??",
    .manufacturer    = "Atari",
    .setup           = &a800xl_machine,
    .roms            = a800xl_roms,
    .load_rom        = a800xl_load_rom,
    .id_rom          = a800xl_id_rom,
    .file_extensions = atari_extensions,
    .cartridge_slots = 1,
    .floppy_drives   = ATARI_DRIVES,
    .port_rows       = a800xl_input_ports,
    .flags           = SYSTEM_IS_COMPUTER | SYSTEM_BROKEN,
    .image_kinds     = a800xl_images,
};

// With no cartridge named, the loader still returns 0 and the machine starts on its own ROM. It is
// the one driver here without SYSTEM_IS_COMPUTER.
const SystemDriver driver_a5200 = {
    .source_path     = "systems/atari/atari_drivers.cpp",
    .cloneof         = nullptr,
    .name            = "a5200",
    .description     = "Atari 5200",
    .year            = "1982",
    .manufacturer    = "Atari",
    .setup           = &a5200_machine,
    .roms            = a5200_roms,
    .load_rom        = a5200_load_rom,
    .id_rom          = a5200_id_rom,
    .file_extensions = a5200_extensions,
    .cartridge_slots = 1,
    .floppy_drives   = ATARI_DRIVES,
    .port_rows       = a5200_input_ports,
    .flags           = SYSTEM_BROKEN,
    .image_kinds     = a5200_images,
};
