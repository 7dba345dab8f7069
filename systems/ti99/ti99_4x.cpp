// TI-99/4A and TI-99/4 system drivers: the word-bus and CRU maps, the ROM
// lists, the keyboard and joysticks, the machine set-up and the two records.
#include "systems/ti99/ti99_4x.h"

#include "chips/tms9928a.h"
#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/memory.h"
#include "core/romload.h"
#include "input/inptport.h"
#include "input/input.h"
#include "sound/dac.h"
#include "sound/sn76496.h"
#include "sound/tms5220.h"
#include "systems/ti99/ti99_disk.h"
#include "systems/ti99/ti99_tms9901.h"

namespace {

// --- memory (word bus) ---

constexpr MemReadRange ti99_readmem[] = {
    {.start = 0x0000, .end = 0x1fff, .handler = MAP_ROM},
    {.start = 0x2000, .end = 0x3fff, .handler = MAP_RAM},  // expansion
    {.start = 0x4000, .end = 0x5fff, .handler = ti99_disk_dsr_r},
    {.start = 0x6000, .end = 0x7fff, .handler = ti99_cartridge_r},
    {.start = 0x8000, .end = 0x82ff, .handler = ti99_scratchpad_r},
    {.start = 0x8300, .end = 0x83ff, .handler = MAP_RAM},  // scratch pad
    {.start = 0x8400, .end = 0x87ff, .handler = ti99_write_area_r},
    {.start = 0x8800, .end = 0x8bff, .handler = ti99_vdp_r},
    {.start = 0x8c00, .end = 0x8fff, .handler = ti99_write_area_r},
    {.start = 0x9000, .end = 0x93ff, .handler = ti99_speech_r},
    {.start = 0x9400, .end = 0x97ff, .handler = ti99_write_area_r},
    {.start = 0x9800, .end = 0x9bff, .handler = ti99_grom_r},
    {.start = 0x9c00, .end = 0x9fff, .handler = ti99_write_area_r},
    {.start = 0xa000, .end = 0xffff, .handler = MAP_RAM},  // expansion
    {},
};
// The rows cover 0x0000-0xffff without a gap. Only 0x8300-0x83ff of the scratch pad is mapped as
// RAM; its other three images go through handlers. Each 8-bit device has separate read and write
// addresses, and a read from a write address ends in ti99_write_area_r.
static_assert(map_rows_valid(ti99_readmem));

// Has the same row bounds as the read map, with the device roles swapped: 0x8800 reads the VDP but
// 0x8c00 writes it, and writes to a read address go to ti99_read_area_w. Handlers work with the
// offset from the row's start, so moving a start changes what they decode: the disk card's command
// register is matched as 0x1ff8, which is address 0x5ff8.
constexpr MemWriteRange ti99_writemem[] = {
    {.start = 0x0000, .end = 0x1fff, .handler = MAP_ROM},
    {.start = 0x2000, .end = 0x3fff, .handler = MAP_RAM},
    {.start = 0x4000, .end = 0x5fff, .handler = ti99_disk_dsr_w},
    {.start = 0x6000, .end = 0x7fff, .handler = ti99_cartridge_w},
    {.start = 0x8000, .end = 0x82ff, .handler = ti99_scratchpad_w},
    {.start = 0x8300, .end = 0x83ff, .handler = MAP_RAM},
    {.start = 0x8400, .end = 0x87ff, .handler = ti99_sound_w},
    {.start = 0x8800, .end = 0x8bff, .handler = ti99_read_area_w},
    {.start = 0x8c00, .end = 0x8fff, .handler = ti99_vdp_w},
    {.start = 0x9000, .end = 0x93ff, .handler = ti99_read_area_w},
    {.start = 0x9400, .end = 0x97ff, .handler = ti99_speech_w},
    {.start = 0x9800, .end = 0x9bff, .handler = ti99_read_area_w},
    {.start = 0x9c00, .end = 0x9fff, .handler = ti99_grom_w},
    {.start = 0xa000, .end = 0xffff, .handler = MAP_RAM},
    {},
};
static_assert(map_rows_valid(ti99_writemem));

// --- CRU (port numbers: bit addresses for writes, bit addresses / 8 for reads) ---

constexpr PortReadRange ti99_readport[] = {
    {.start = 0x000, .end = 0x000, .handler = ti99_cru_0_r},
    {.start = 0x001, .end = 0x001, .handler = ti99_cru_1_r},
    {.start = 0x002, .end = 0x002, .handler = ti99_cru_2_r},
    {.start = 0x003, .end = 0x003, .handler = ti99_cru_3_r},
    {.start = 0x110, .end = 0x110, .handler = ti99_disk_cru_r},
    {},
};
// One read port stands for eight CRU bits, so its number is the bit address divided by 8. The disk
// card's 0x110 is 0x110 * 8 = 0x880, the same place where its write bits begin in the next map.
static_assert(map_rows_valid(ti99_readport));

// Here each port is a single bit. A handler that serves several bits tells them apart by the
// offset in its row: 0x885 reaches ti99_disk_drive_select_w as offset 1, which is drive 1.
// Splitting or moving such a row would select the wrong drive. Bit 0x880 switches the disk card
// on, and until it is set the DSR window reads 0 and ignores writes.
constexpr PortWriteRange ti99_writeport[] = {
    {.start = 0x000, .end = 0x000, .handler = ti99_cru_0_w},
    {.start = 0x001, .end = 0x00e, .handler = ti99_cru_mask_w},
    {.start = 0x00f, .end = 0x00f, .handler = ti99_cru_15_w},
    {.start = 0x012, .end = 0x014, .handler = ti99_cru_bit_w},
    {.start = 0x015, .end = 0x015, .handler = ti99_cru_alpha_w},
    {.start = 0x016, .end = 0x017, .handler = ti99_cru_motor_w},
    {.start = 0x018, .end = 0x018, .handler = ti99_cru_dac1_w},
    {.start = 0x019, .end = 0x019, .handler = ti99_cru_dac0_w},
    {.start = 0x880, .end = 0x880, .handler = ti99_disk_rom_w},
    {.start = 0x882, .end = 0x882, .handler = ti99_disk_hold_w},
    {.start = 0x883, .end = 0x883, .handler = nullptr},
    {.start = 0x884, .end = 0x886, .handler = ti99_disk_drive_select_w},
    {.start = 0x887, .end = 0x887, .handler = ti99_disk_side_w},
    {},
};
static_assert(map_rows_valid(ti99_writeport));

// --- ROMs (region 0 is the CPU's, in host word order; region 1 the GROMs) ---

constexpr RomModule ti994a_roms[] = {
    rom_region(0x10000, 0),
    rom_load("994arom.bin", 0x0000, 0x2000 | ROMLOAD_WIDE, 0xdb8f33e5),
    rom_load("disk.bin",    0x4000, 0x2000 | ROMLOAD_WIDE, 0x8f7df93f),
    rom_region(0x10000, 1),
    rom_load("994agrom.bin", 0x0000, 0x6000, 0xaf5c2449),
    rom_region(0x8000, 2),
    rom_load("spchrom.bin", 0x0000, 0x8000, 0x58b155f7),
    rom_end(),
};
// ROMLOAD_WIDE is ORed into the length of the two files the CPU reads as words. ti99_disk_dsr_r
// depends on it, since it copies a uint16_t straight out of region 0 at 0x4000. The GROM and
// speech files are loaded without it, as bytes. The console GROMs end at 0x6000 in region 1, where
// the cartridge's GROM slot begins.
static_assert(rom_list_valid(ti994a_roms));

// Uses the same region numbers and sizes as the 4A's list, because both records share one machine
// set-up, one set of handlers and one table of cartridge slots. A region changed in one list has
// to change in the other.
constexpr RomModule ti99_roms[] = {
    rom_region(0x10000, 0),
    rom_load("994rom.bin", 0x0000, 0x2000 | ROMLOAD_WIDE, 0),
    rom_load("disk.bin",   0x4000, 0x2000 | ROMLOAD_WIDE, 0),
    rom_region(0x10000, 1),
    rom_load("994grom.bin", 0x0000, 0x8000, 0),
    rom_region(0x8000, 2),
    rom_load("spchrom.bin", 0x0000, 0x8000, 0),
    rom_end(),
};
static_assert(rom_list_valid(ti99_roms));

// Each cartridge file's slot lies inside its region (both are 64 KB).
consteval bool cartridge_slots_fit(const Ti99CartridgeFiles& files) {
  // The end of a slot is exclusive, so one that just reaches the limit passes: the GROM slot is
  // 0x6000 + 0xa000 = 0x10000. The bank slot with region -1 is held to the same limit, although it
  // has a buffer of its own.
  for (const auto& slot : files.slots)
    if (slot.offset < 0 || slot.size <= 0 || slot.offset + slot.size > 0x10000) return false;
  return true;
}
// Evaluated at compile time, so a slot that does not fit stops the build. The limit is a literal
// in the function and has to follow the sizes of regions 0 and 1 in both ROM lists.
static_assert(cartridge_slots_fit(ti99_cartridge_files));

// Cartridge files (GROM, ROM, second bank; any name, .bin the usual one) and
// disk images for the disk card.
constexpr const char* ti99_extensions[] = {"bin", "dsk", nullptr};

// --- keyboard and joysticks: a pressed key or direction reads 0 ---

constexpr uint16_t kReleased = 0xff;

// Describes one key of the matrix with ones as its idle level. Two entries may share a mask, as
// the left and right shift keys do, and then either host key works the same matrix position.
constexpr InputPort key(uint16_t mask, const char* name, uint16_t code) {
  return port_bit(mask, kReleased, IPT_TILT_SWITCH, name, code, KEYSEL_NONE);
}
// Fills positions that have no key, so that they read as released. The mask may cover several
// bits: 0xe0 fills bits 5-7 of a joystick port.
constexpr InputPort none(uint16_t mask) {
  return port_bit(mask, kReleased, IPT_OTHER, IP_NAME_DEFAULT, KEYSEL_NONE, KEYSEL_NONE);
}
// Gives no name and no key code, which leaves those to port_bit's defaults for the input type.
// Player 2 is told apart by IPF_P2 in the type.
constexpr InputPort stick(uint16_t mask, uint32_t type) { return port_bit(mask, kReleased, type); }

}  // namespace

// The position of a port in this table is its number, so ports cannot be reordered without
// changing the code that reads them. In ports 0 to 7 the masks together cover all eight bits, with
// none() closing the holes. Port 8 is the exception in level too: its idle value is 0, not
// kReleased, and IPF_LATCH keeps the state between presses.
constexpr InputPort ti99_input_ports[] = {
    port_start(),  // 0: column 0
    none(0x80),
    key(0x40, "CTRL", STDKEY_LCONTROL),
    key(0x20, "SHIFT", STDKEY_LSHIFT), key(0x20, "SHIFT", STDKEY_RSHIFT),
    key(0x10, "FCTN", STDKEY_ALT),
    none(0x08),
    key(0x04, "ENTER", STDKEY_ENTER),
    key(0x02, "(SPACE)", STDKEY_SPACE),
    key(0x01, "= + QUIT", STDKEY_EQUALS),
    port_start(),  // 1: column 1
    key(0x80, "x X (DOWN)", STDKEY_X), key(0x40, "w W ~", STDKEY_W), key(0x20, "s S (LEFT)", STDKEY_S),
    key(0x10, "2 @ INS", STDKEY_2), key(0x08, "9 ( BACK", STDKEY_9), key(0x04, "o O '", STDKEY_O),
    key(0x02, "l L", STDKEY_L), key(0x01, ". >", STDKEY_STOP),
    port_start(),  // 2: column 2
    key(0x80, "c C `", STDKEY_C), key(0x40, "e E (UP)", STDKEY_E), key(0x20, "d D (RIGHT)", STDKEY_D),
    key(0x10, "3 # ERASE", STDKEY_3), key(0x08, "8 * REDO", STDKEY_8), key(0x04, "i I ?", STDKEY_I),
    key(0x02, "k K", STDKEY_K), key(0x01, ", <", STDKEY_COMMA),
    port_start(),  // 3: column 3
    key(0x80, "v V", STDKEY_V), key(0x40, "r R [", STDKEY_R), key(0x20, "f F {", STDKEY_F),
    key(0x10, "4 $ CLEAR", STDKEY_4), key(0x08, "7 & AID", STDKEY_7), key(0x04, "u U _", STDKEY_U),
    key(0x02, "j J", STDKEY_J), key(0x01, "m M", STDKEY_M),
    port_start(),  // 4: column 4
    key(0x80, "b B", STDKEY_B), key(0x40, "t T ]", STDKEY_T), key(0x20, "g G }", STDKEY_G),
    key(0x10, "5 % BEGIN", STDKEY_5), key(0x08, "6 ^ PROC'D", STDKEY_6), key(0x04, "y Y", STDKEY_Y),
    key(0x02, "h H", STDKEY_H), key(0x01, "n N", STDKEY_N),
    port_start(),  // 5: column 5
    key(0x80, "z Z \\", STDKEY_Z), key(0x40, "q Q", STDKEY_Q),
    key(0x20, "a A (incomplete vertical bar)", STDKEY_A), key(0x10, "1 ! DEL", STDKEY_1),
    key(0x08, "0 )", STDKEY_0), key(0x04, "p P \"", STDKEY_P), key(0x02, "; :", STDKEY_COLON),
    key(0x01, "/ -", STDKEY_SLASH),
    port_start(),  // 6: joystick 1
    none(0xe0),
    stick(0x10, IPT_STICK_UP), stick(0x08, IPT_STICK_DOWN), stick(0x04, IPT_STICK_RIGHT),
    stick(0x02, IPT_STICK_LEFT), stick(0x01, IPT_FIRE1),
    port_start(),  // 7: joystick 2
    none(0xe0),
    stick(0x10, IPT_STICK_UP | IPF_P2), stick(0x08, IPT_STICK_DOWN | IPF_P2),
    stick(0x04, IPT_STICK_RIGHT | IPF_P2), stick(0x02, IPT_STICK_LEFT | IPF_P2), stick(0x01, IPT_FIRE1 | IPF_P2),
    port_start(),  // 8: the alpha-lock key, which stays down until pressed again
    port_bit(TI99_ALPHA_LOCK_BIT, 0, IPT_TILT_SWITCH | IPF_LATCH, "Alpha Lock", STDKEY_CAPSLOCK, KEYSEL_NONE),
    port_end(),
};
static_assert(ports_valid(ti99_input_ports));

namespace {

// --- machine ---

constexpr int kLevel = 0x2710;

// The machine's sound list keeps pointers to these three configurations, so they live at namespace
// scope and last as long as the program. All of them take the same level, 0x2710 or 10,000.
constexpr Sn76496Config ti99_sn76496 = {.count = 1, .clock = {3579545}, .levels = {kLevel}};
constexpr Tms5220Config ti99_tms5220 = {.clock = 640000, .level = kLevel, .interrupt = nullptr};
// Two converters for the two CRU output bits: 0x018 goes to ti99_cru_dac1_w and 0x019 to
// ti99_cru_dac0_w. The count and the number of levels go together.
constexpr DacConfig ti99_dac = {.count = 2, .levels = {kLevel, kLevel}};

// Both driver records point here, so a change affects both consoles. At 3,000,000 cycles and 60
// frames a second, a frame is 50,000 cycles, and ti99_frame_callback is called once in each. In
// the sound list, each kind has to be paired with the configuration struct of its own chip, as the
// pointer alone does not say which it is.
constexpr MachineSetup ti99_machine = {
    .cpus = {{
        .type = CPU_TMS9900,
        .clock = 3000000,
        .region = 0,
        .read_map = ti99_readmem,
        .write_map = ti99_writemem,
        .port_read_map = ti99_readport,
        .port_write_map = ti99_writeport,
        .frame_interrupt = ti99_frame_callback,
        .frame_interrupts = 1,
    }},
    .frame_rate = 60,
    .vblank_duration = 2500,
    .slices_per_frame = 1,
    .init_machine = ti99_init_machine,
    .stop_machine = ti99_stop_machine,
    .bitmap_width = 256,
    .bitmap_height = 192,
    .visible_rect = {0, 255, 0, 191},
    .gfx_decode = nullptr,
    .color_count = 16,
    .color_table_size = 32,
    .vh_build_palette = tms9928a_build_palette,
    .video_flags = VIDEO_MODIFIES_PALETTE,
    .vh_start = ti99_vh_start,
    .vh_stop = ti99_vh_stop,
    .vh_draw = ti99_vh_draw,
    .sound_flags = 0,
    .sounds = {{.kind = SOUND_SN76496, .config = &ti99_sn76496},
               {.kind = SOUND_TMS5520, .config = &ti99_tms5220},
               {.kind = SOUND_DAC, .config = &ti99_dac}},
};

// Up to three cartridge files (GROM, ROM, second ROM bank: any length, cut
// or padded to their slots), disks of 256-byte sectors in the disk card's
// drives, and the host's floppy units. The 4A's driver also finds the
// cartridges in the folder of its parent.
constexpr ImageKind ti99_images[] = {
    {.list = IMAGE_LIST_ROM, .count = 3, .what = "cartridge file", .parent_folder = true},
    {.list = IMAGE_LIST_FLOPPY, .count = TI99_DISK_DRIVES, .what = "TI-99 disk", .update = true, .multiple = 256},
    {.list = IMAGE_LIST_HOST_FLOPPY, .count = 2, .what = "host floppy unit"},
    {},
};
// The three cartridge files correspond by position to the slots of ti99_cartridge_files: the first
// name is GROM data, the second ROM, the third the second bank. The count must therefore stay
// equal to the number of slots and to cartridge_slots in both records. The disk multiple of 256 is
// the sector size that ti99_disk_init gives the controller.
static_assert(image_kinds_valid(ti99_images));

}  // namespace

// The parent record. Its name also matters to the 4A, whose cartridges may be found in the
// parent's folder.
const SystemDriver driver_ti99 = {
    .source_path = "systems/ti99/ti99_4x.cpp",
    .cloneof = nullptr,
    .name = "ti99",
    .description = "TI99/4 Home Computer",
    .year = "1978 (prototypes), oct. 1979-1981",
    .manufacturer = "Texas Instrument",
    .setup = &ti99_machine,
    .on_init = nullptr,
    .roms = ti99_roms,
    .load_rom = ti99_rom_load,
    .id_rom = ti99_rom_id,
    .file_extensions = ti99_extensions,
    .cartridge_slots = 3,
    .floppy_drives = TI99_DISK_DRIVES,
    .port_rows = ti99_input_ports,
    .flags = SYSTEM_IS_COMPUTER,
    .image_kinds = ti99_images,
};

// Differs from its parent only in the descriptive fields, the cloneof link and the ROM list.
// Loading, input ports, images and machine set-up are shared, so code behind them has to work with
// either console's ROMs.
const SystemDriver driver_ti994a = {
    .source_path = "systems/ti99/ti99_4x.cpp",
    .cloneof = &driver_ti99,
    .name = "ti994a",
    .description = "TI99/4A Home Computer",
    .year = "1981-1983",
    .manufacturer = "Texas Instrument",
    .setup = &ti99_machine,
    .on_init = nullptr,
    .roms = ti994a_roms,
    .load_rom = ti99_rom_load,
    .id_rom = ti99_rom_id,
    .file_extensions = ti99_extensions,
    .cartridge_slots = 3,
    .floppy_drives = TI99_DISK_DRIVES,
    .port_rows = ti99_input_ports,
    .flags = SYSTEM_IS_COMPUTER,
    .image_kinds = ti99_images,
};
