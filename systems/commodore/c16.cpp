// C16 / Plus/4 system driver: the drivers, machines, memory map and ROM
// lists, the bank table for ROM and RAM with the three memory settings, the
// CPU port, the keyboard latch and matrix, the TED's memory fetch, and the
// image identifier and loader.
#include "systems/commodore/c16.h"

#include <array>
#include <cctype>
#include <string>

#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "core/image_problem.h"
#include "core/interrupts.h"
#include "core/memory.h"
#include "core/romload.h"
#include "input/inptport.h"
#include "input/input.h"
#include "systems/commodore/c1551.h"
#include "systems/commodore/cbm_image.h"
#include "systems/commodore/ted7360.h"
#include "systems/commodore/ted7360_sound.h"

// Builds the machine around one state object and one memory region, with RAM in its first 64 KB
// and the ROMs above. CPU reads from 0x8000 up pass, outside the I/O area, through banks that show
// ROM or RAM, while writes there reach RAM either way. A start clears the state, applies the
// settings to banks and handlers, then copies the images in. Once a frame the input ports become
// key rows and joystick bytes, which keyboard reads combine through a latch. The TED fetches
// memory by its own path, sharing the ROM bank choice but not the ROM/RAM switch.
C16State c16_state;

namespace {

C16State& m = c16_state;

// RAM, ROM and cartridge offsets all count from here; with 64 KB a CPU address and its RAM offset
// are the same number.
uint8_t* region0() { return Machine->region_base[0]; }

// --- memory map ---

constexpr MemReadRange c16_readmem[] = {
    {.start = 0x0000, .end = 0x0001, .handler = c16_cpu_port_r},
    {.start = 0x0002, .end = 0x3fff, .handler = MAP_RAM},
    {.start = 0x4000, .end = 0x7fff, .handler = MAP_BANK1},
    {.start = 0x8000, .end = 0xbfff, .handler = MAP_BANK2},
    {.start = 0xc000, .end = 0xfbff, .handler = MAP_BANK3},
    {.start = 0xfc00, .end = 0xfcff, .handler = MAP_BANK4},
    {.start = 0xfd00, .end = 0xfd0f, .handler = MAP_NOTHING},
    {.start = 0xfd10, .end = 0xfd1f, .handler = c16_port_fd10_r},
    {.start = 0xfd20, .end = 0xfd2f, .handler = MAP_NOTHING},
    {.start = 0xfd30, .end = 0xfd3f, .handler = c16_keyboard_latch_r},
    {.start = 0xfd40, .end = 0xfebf, .handler = MAP_NOTHING},
    {.start = 0xfec0, .end = 0xfedf, .handler = MAP_NOTHING},  // drive 9, when on
    {.start = 0xfee0, .end = 0xfeff, .handler = MAP_NOTHING},  // drive 8, when on
    {.start = 0xff00, .end = 0xff1f, .handler = ted7360_register_r},
    {.start = 0xff20, .end = 0xffff, .handler = MAP_BANK8},
    {},
};
static_assert(map_rows_valid(c16_readmem));

// Writes do not use the banks: these rows also cover the RAM under the ROMs, so a program can fill
// it while ROM is shown. The rows from 0x4000, 0xFF20 and 0xFF40 suit 64 KB; memory_setup puts
// masking handlers there for less.
constexpr MemWriteRange c16_writemem[] = {
    {.start = 0x0000, .end = 0x0001, .handler = c16_cpu_port_w},
    {.start = 0x0002, .end = 0x3fff, .handler = MAP_RAM},
    {.start = 0x4000, .end = 0xfcff, .handler = MAP_RAM},  // the memory setting's
    {.start = 0xfd00, .end = 0xfd0f, .handler = MAP_NOTHING},
    {.start = 0xfd10, .end = 0xfd1f, .handler = c16_port_fd10_w},
    {.start = 0xfd20, .end = 0xfd2f, .handler = MAP_NOTHING},
    {.start = 0xfd30, .end = 0xfd3f, .handler = c16_keyboard_latch_w},
    {.start = 0xfd40, .end = 0xfdcf, .handler = MAP_NOTHING},
    {.start = 0xfdd0, .end = 0xfddf, .handler = c16_rom_bank_select_w},
    {.start = 0xfde0, .end = 0xfebf, .handler = MAP_NOTHING},
    {.start = 0xfec0, .end = 0xfedf, .handler = MAP_NOTHING},
    {.start = 0xfee0, .end = 0xfeff, .handler = MAP_NOTHING},
    {.start = 0xff00, .end = 0xff1f, .handler = ted7360_register_w},
    {.start = 0xff20, .end = 0xff3d, .handler = MAP_RAM},
    {.start = 0xff3e, .end = 0xff3e, .handler = c16_rom_on_w},
    {.start = 0xff3f, .end = 0xff3f, .handler = c16_ram_on_w},
    {.start = 0xff40, .end = 0xffff, .handler = MAP_RAM},
    {},
};
static_assert(map_rows_valid(c16_writemem));

// The bank table: each bank's CPU start and its RAM offset with RAM on, by
// memory setting (16, 32, 64 KB).
struct BankRow {
  int bank, cpu;
  // Each column is the CPU start masked to the memory size: 0xFC00 gives 0x3C00 with 16 KB and
  // 0x7C00 with 32 KB. The columns must agree with ram_mask, or a written byte would be read back
  // from another place.
  int ram16, ram32, ram64;
};
constexpr BankRow kBanks[] = {
    {.bank = 2, .cpu = 0x8000, .ram16 = 0x0000, .ram32 = 0x0000, .ram64 = 0x8000},
    {.bank = 3, .cpu = 0xc000, .ram16 = 0x0000, .ram32 = 0x4000, .ram64 = 0xc000},
    {.bank = 4, .cpu = 0xfc00, .ram16 = 0x3c00, .ram32 = 0x7c00, .ram64 = 0xfc00},
    {.bank = 8, .cpu = 0xff20, .ram16 = 0x3f20, .ram32 = 0x7f20, .ram64 = 0xff20},
};
// Indexed by the bank numbers written at 0xFDD0-0xFDDF: 0 is BASIC and KERNAL, 1 the function
// ROMs, 2 and 3 the cartridges. From 0x20000 on, low and high ROMs alternate in steps of 0x4000.
constexpr int kRomLow[4] = {C16_BASIC, C16_FUNCTION_LO, 0x20000, 0x28000};
constexpr int kRomHigh[4] = {C16_KERNAL, C16_FUNCTION_HI, 0x24000, 0x2c000};

int ram_of(const BankRow& b) {
  return m.memory == C16_MEMORY_64K ? b.ram64 : m.memory == C16_MEMORY_32K ? b.ram32 : b.ram16;
}
// With ROM on: bank 2 the low ROM, 3 the high ROM, 4 the KERNAL's page, 8 the high ROM's top.
int rom_of(const BankRow& b) {
  switch (b.bank) {
    case 2: return kRomLow[m.low_bank];
    case 3: return kRomHigh[m.high_bank];
    // This page ignores high_bank, so code running at 0xFC00-0xFCFF stays in place while it
    // switches the high ROM.
    case 4: return C16_KERNAL + 0x3c00;
    // 0x3F20 is 0xFF20 - 0xC000: bank 8 continues bank 3 beyond the I/O area and has to follow the
    // same high_bank.
    default: return kRomHigh[m.high_bank] + 0x3f20;
  }
}
int ram_mask() { return m.memory == C16_MEMORY_64K ? 0xffff : m.memory == C16_MEMORY_32K ? 0x7fff : 0x3fff; }

// Moves the banks of kBanks only; bank 1 shows RAM in either state and stays as memory_setup left
// it.
void map_ram_banks() {
  for (const BankRow& b : kBanks) mem_set_bank_base(b.bank, region0() + ram_of(b));
}

// Writes above 0x4000 with less than 64 KB: the RAM mirrors as the reads do.
void write_4000(int offset, int data) { region0()[(0x4000 + offset) & ram_mask()] = uint8_t(data); }
// The offset counts from the start of the handler's range, so the base is added back: offset 0x10
// is 0xFF30, which 16 KB folds to 0x3F30.
void write_ff20(int offset, int data) { region0()[(0xff20 + offset) & ram_mask()] = uint8_t(data); }
void write_ff40(int offset, int data) { region0()[(0xff40 + offset) & ram_mask()] = uint8_t(data); }

// --- ROMs ---

constexpr RomModule c16_roms[] = {
    rom_region(C16_REGION_SIZE, 0),
    rom_load("basic.80",   C16_BASIC,  0x4000, 0x74eaae87),
    rom_load("kernel2.c0", C16_KERNAL, 0x4000, 0x77bab934),
    rom_end(),
};
static_assert(rom_list_valid(c16_roms));

// The two function ROMs fill bank choice 1, which the C16's list leaves unloaded.
constexpr RomModule plus4_roms[] = {
    rom_region(C16_REGION_SIZE, 0),
    rom_load("basic.80",     C16_BASIC,       0x4000, 0x74eaae87),
    rom_load("kernelv4.nts", C16_KERNAL,      0x4000, 0x799a633d),
    rom_load("3plus1lo.rom", C16_FUNCTION_LO, 0x4000, 0x4fd1d8cb),
    rom_load("3plus1hi.rom", C16_FUNCTION_HI, 0x4000, 0xaab61387),
    rom_end(),
};
static_assert(rom_list_valid(plus4_roms));

// The names c16_rom_id accepts by extension, and disk images for the drives.
constexpr const char* c16_extensions[] = {"prg", "rom", "bin", "lo", "hi", "d64", nullptr};

// --- input ports ---

constexpr InputPort key(uint16_t mask, const char* name, uint16_t code) {
  // The mask doubles as the idle value, so a key at rest reads 1 and a pressed one 0.
  // c16_keyboard_matrix_read relies on this when it ANDs rows together.
  return port_bit(mask, mask, IPT_OTHER, name, code, KEYSEL_NONE);
}
constexpr InputPort unused(uint16_t mask) { return port_bit(mask, mask, IPT_OTHER | IPF_DISABLED); }
constexpr InputPort stick(uint16_t mask, uint32_t type, const char* name, uint16_t code) {
  return port_bit(mask, mask, type, name, code);
}

// Rows 2k in bits 0-7 and 2k + 1 in bits 8-15 of ports 2-5.
constexpr uint16_t lo(int bit) { return uint16_t(1 << bit); }
// hi(7) is 0x8000, which becomes bit 7 of the odd row when c16_frame_callback shifts the port
// right by 8.
constexpr uint16_t hi(int bit) { return uint16_t(0x100 << bit); }

// The order of the port_start rows fixes the port numbers that c16_frame_callback and settings_now
// use; a port inserted between them would shift all later ones. Port 7 stays open, without
// port_end, so that each model's own rows can be joined to it.
constexpr InputPort kCommonPorts[] = {
    port_start(),  // 0: joystick 1
    stick(C16_JOY_UP, IPT_STICK_UP, IP_NAME_DEFAULT, STDKEY_8_PAD),
    stick(C16_JOY_DOWN, IPT_STICK_DOWN, IP_NAME_DEFAULT, STDKEY_2_PAD),
    stick(C16_JOY_LEFT, IPT_STICK_LEFT, IP_NAME_DEFAULT, STDKEY_4_PAD),
    stick(C16_JOY_RIGHT, IPT_STICK_RIGHT, IP_NAME_DEFAULT, STDKEY_6_PAD),
    stick(C16_JOY_FIRE, IPT_FIRE1, IP_NAME_DEFAULT, STDKEY_0_PAD), unused(0xe0),
    port_start(),  // 1: joystick 2
    stick(C16_JOY_UP, IPT_STICK_UP | IPF_P2, "P2 Up", STDKEY_NONE),
    stick(C16_JOY_DOWN, IPT_STICK_DOWN | IPF_P2, "P2 Down", STDKEY_NONE),
    stick(C16_JOY_LEFT, IPT_STICK_LEFT | IPF_P2, "P2 Left", STDKEY_NONE),
    stick(C16_JOY_RIGHT, IPT_STICK_RIGHT | IPF_P2, "P2 Right", STDKEY_NONE),
    stick(C16_JOY_FIRE, IPT_FIRE1 | IPF_P2, "P2 Button", STDKEY_NONE), unused(0xe0),
    port_start(),  // 2: rows 0 and 1
    key(lo(7), "At", STDKEY_OPENBRACE),        key(lo(6), "f3 f6", STDKEY_F3),       key(lo(5), "f2 f5", STDKEY_F2),
    key(lo(4), "f1 f4", STDKEY_F1),            key(lo(3), "HELP f7", STDKEY_F4),     key(lo(2), "Pound", STDKEY_INSERT),
    key(lo(1), "RETURN", STDKEY_ENTER),        key(lo(0), "DEL INST", STDKEY_BACKSPACE),
    key(hi(7), "Left-Shift", STDKEY_LSHIFT),   key(hi(6), "E", STDKEY_E),            key(hi(5), "S", STDKEY_S),
    key(hi(4), "Z", STDKEY_Z),                 key(hi(3), "4 $   CYN   PINK", STDKEY_4), key(hi(2), "A", STDKEY_A),
    key(hi(1), "W", STDKEY_W),                 key(hi(0), "3 #   RED   YL GRN", STDKEY_3),
    port_start(),  // 3: rows 2 and 3
    key(lo(7), "X", STDKEY_X),                 key(lo(6), "T", STDKEY_T),            key(lo(5), "F", STDKEY_F),
    key(lo(4), "C", STDKEY_C),                 key(lo(3), "6 &   GRN   L BLU", STDKEY_6), key(lo(2), "D", STDKEY_D),
    key(lo(1), "R", STDKEY_R),                 key(lo(0), "5 %   PUR   BL GRN", STDKEY_5),
    key(hi(7), "V", STDKEY_V),                 key(hi(6), "U", STDKEY_U),            key(hi(5), "H", STDKEY_H),
    key(hi(4), "B", STDKEY_B),                 key(hi(3), "8 (   YEL   L GRN", STDKEY_8), key(hi(2), "G", STDKEY_G),
    key(hi(1), "Y", STDKEY_Y),                 key(hi(0), "7 '   BLU   D BLU", STDKEY_7),
    port_start(),  // 4: rows 4 and 5
    key(lo(7), "N", STDKEY_N),                 key(lo(6), "O", STDKEY_O),            key(lo(5), "K", STDKEY_K),
    key(lo(4), "M", STDKEY_M),                 key(lo(3), "0 ^   RVS-OFF", STDKEY_0), key(lo(2), "J", STDKEY_J),
    key(lo(1), "I", STDKEY_I),                 key(lo(0), "9 )   RVS-ON", STDKEY_9),
    key(hi(7), ", <", STDKEY_COMMA),           key(hi(6), "-", STDKEY_MINUS),        key(hi(5), ": [", STDKEY_COLON),
    key(hi(4), ". >", STDKEY_STOP),            key(hi(3), "Cursor Up", STDKEY_UP),   key(hi(2), "L", STDKEY_L),
    key(hi(1), "P", STDKEY_P),                 key(hi(0), "Cursor Down", STDKEY_DOWN),
    port_start(),  // 5: rows 6 and 7
    key(lo(7), "/ ?", STDKEY_SLASH),           key(lo(6), "+", STDKEY_EQUALS),       key(lo(5), "= Pi Arrow-Left", STDKEY_BACKSLASH),
    key(lo(4), "ESC", STDKEY_ESC),             key(lo(3), "Cursor Right", STDKEY_RIGHT), key(lo(2), "; ]", STDKEY_QUOTE),
    key(lo(1), "*", STDKEY_CLOSEBRACE),        key(lo(0), "Cursor Left", STDKEY_LEFT),
    key(hi(7), "STOP RUN", STDKEY_END),        key(hi(6), "Q", STDKEY_Q),            key(hi(5), "CBM", STDKEY_ALT),
    key(hi(4), "Space", STDKEY_SPACE),         key(hi(3), "2 \"   WHT   BRN", STDKEY_2), key(hi(2), "CTRL", STDKEY_LCONTROL),
    key(hi(1), "HOME CLEAR", STDKEY_HOME),     key(hi(0), "1 !   BLK   ORNG", STDKEY_1),
    port_start(),  // 6: the other keys of row 1 bit 7
    key(C16_RIGHT_SHIFT, "Right-Shift", STDKEY_RSHIFT),
    port_bit(C16_SHIFT_LOCK, C16_SHIFT_LOCK, IPT_OTHER | IPF_LATCH, "SHIFT-LOCK (switch)", STDKEY_CAPSLOCK, KEYSEL_NONE),
    unused(0xfc),
    port_start(),  // 7: settings
    port_dip_name(C16_JOY1_ON, C16_JOY1_ON, "Joystick 1"),
    port_dip_setting(0x00, "off"), port_dip_setting(C16_JOY1_ON, "on"),
    port_dip_name(C16_JOY2_ON, C16_JOY2_ON, "Joystick 2"),
    port_dip_setting(0x00, "off"), port_dip_setting(C16_JOY2_ON, "on"),
    port_dip_name(C16_DRIVE8_ON, C16_DRIVE8_ON, "IEC Bus 8/C1551 Floppy Drive"),
    port_dip_setting(0x00, "off"), port_dip_setting(C16_DRIVE8_ON, "on"),
    port_dip_name(C16_DRIVE9_ON, C16_DRIVE9_ON, "IEC Bus 9/C1551 Floppy Drive"),
    port_dip_setting(0x00, "off"), port_dip_setting(C16_DRIVE9_ON, "on"),
};

// Continues port 7. Only the C16 offers this choice, since memory_setup gives the Plus/4 64 KB
// regardless.
constexpr InputPort kC16Memory[] = {
    port_dip_name(C16_MEMORY, C16_MEMORY_16K, "Memory"),
    port_dip_setting(C16_MEMORY_16K, "16 KByte"), port_dip_setting(C16_MEMORY_32K, "32 KByte"),
    port_dip_setting(C16_MEMORY_64K, "64 KByte"),
    unused(0x0c),
    port_end(),
};
constexpr InputPort kPlus4Tail[] = {unused(0x0f), port_end()};

template <size_t N, size_t M>
constexpr std::array<InputPort, N + M> join(const InputPort (&a)[N], const InputPort (&b)[M]) {
  // Worked out at compile time, so the joined lists are constant data that the drivers can point
  // to. The closing port_end has to come from b, because a has none.
  std::array<InputPort, N + M> out{};
  for (size_t i = 0; i < N; ++i) out[i] = a[i];
  for (size_t i = 0; i < M; ++i) out[N + i] = b[i];
  return out;
}
constexpr auto c16_input_ports = join(kCommonPorts, kC16Memory);
constexpr auto plus4_input_ports = join(kCommonPorts, kPlus4Tail);

// --- machine ---

void plus4_init_machine();

// Holds what both models share; clock, frame rate, start routine and sound are passed in. The
// start routine also carries the PAL or NTSC choice into the state.
constexpr MachineSetup make_setup(int clock, int fps, void (*init)(), const CustomSoundConfig* sound) {
  return {
      .cpus = {{
          .type = CPU_M6510,
          .clock = clock,
          .region = 0,
          .read_map = c16_readmem,
          .write_map = c16_writemem,
          .frame_interrupt = c16_frame_callback,
          .frame_interrupts = 1,
      }},
      .frame_rate = fps,
      .vblank_duration = 2500,
      .slices_per_frame = 1,
      .init_machine = init,
      .stop_machine = c16_stop_machine,
      .bitmap_width = TED7360_WIDTH,
      .bitmap_height = TED7360_HEIGHT,
      .visible_rect = {0, TED7360_WIDTH - 1, 0, TED7360_HEIGHT - 1},
      .gfx_decode = nullptr,
      .color_count = TED7360_COLOURS,
      .color_table_size = TED7360_COLOURS,
      .vh_build_palette = c16_build_palette,
      .video_flags = VIDEO_TRACKS_DIRTY,
      .vh_start = ted7360_vh_start,
      .vh_stop = ted7360_vh_stop,
      .vh_draw = ted7360_vh_draw,
      .sound_flags = 0,
      .sounds = {{.kind = SOUND_CUSTOM, .config = sound}},
  };
}
constexpr MachineSetup c16_machine = make_setup(1400000, 50, c16_init_machine, &ted7360_pal_sound);
constexpr MachineSetup plus4_machine = make_setup(1773447, 60, plus4_init_machine, &ted7360_ntsc_sound);

// Disks (.d64) for the two parallel drives, and up to three programs or
// cartridge ROMs (the loader checks their names, headers and places).
constexpr ImageKind c16_images[] = {
    {.list = IMAGE_LIST_ROM, .extensions = "d64", .count = 2, .slots = 3, .what = "C1551 disk",
     .sizes = {D64_SIZE, D64_SIZE_WITH_ERRORS}},
    {.list = IMAGE_LIST_ROM, .count = 3, .what = "C16 program or cartridge", .head = C16_IMAGE_HEAD,
     .check = c16_image_problem},
    {},
};
static_assert(image_kinds_valid(c16_images));

}  // namespace

// load_rom opens the disks and checks the other images; programs and cartridges are copied into
// memory only when init_machine runs.
const SystemDriver driver_c16 = {
    .source_path = "systems/commodore/c16.cpp",
    .cloneof = nullptr,
    .name = "c16",
    .description = "Commodore C16/116 (PAL)",
    .year = "198?",
    .manufacturer = "CBM",
    .setup = &c16_machine,
    .roms = c16_roms,
    .load_rom = c16_check_images,
    .id_rom = c16_rom_id,
    .file_extensions = c16_extensions,
    .cartridge_slots = 2,
    .floppy_drives = 2,
    .cassettes = 1,
    .port_rows = c16_input_ports.data(),
    .flags = SYSTEM_IS_COMPUTER | SYSTEM_COLORS_IMPERFECT | SYSTEM_SOUND_IMPERFECT,
    .image_kinds = c16_images,
};

const SystemDriver driver_plus4 = {
    .source_path = "systems/commodore/c16.cpp",
    .cloneof = &driver_c16,
    .name = "plus4",
    .description = "Commodore +4 (NTSC)",
    .year = "198?",
    .manufacturer = "CBM",
    .setup = &plus4_machine,
    .roms = plus4_roms,
    .load_rom = c16_check_images,
    .id_rom = c16_rom_id,
    .file_extensions = c16_extensions,
    .cartridge_slots = 2,
    .floppy_drives = 2,
    .cassettes = 1,
    .port_rows = plus4_input_ports.data(),
    .flags = SYSTEM_IS_COMPUTER | SYSTEM_COLORS_IMPERFECT | SYSTEM_SOUND_IMPERFECT,
    .image_kinds = c16_images,
};

// --- machine start ---

namespace {

// The settings of port 7 as the DIP rows hold them: the machine starts
// before the first input update fills the port.
int settings_now() {
  const InputPort* row = Machine->ports;
  // Starts at -1 so that the first PORT_START row makes it 0, the numbering inport_read is used
  // with.
  int port = -1, value = 0;
  for (; row && (row->type & IPT_TYPE_MASK) != IPT_ROWS_END; ++row) {
    if ((row->type & IPT_TYPE_MASK) == PORT_START) ++port;
    // A name row carries the value of its whole field under its mask; the setting rows after it
    // only describe the choices and are passed over.
    if (port == C16_PORT_SETTINGS && (row->type & IPT_TYPE_MASK) == IPT_DIP_NAME)
      value |= row->default_value & row->mask;
  }
  return value;
}

void memory_setup() {
  const int settings = settings_now();
  // Needs m.pal, so start_machine sets that before calling here.
  m.memory = m.pal ? settings & C16_MEMORY : C16_MEMORY_64K;
  // Folds a field value of 1 into 16 KB, because the tests that follow compare with the named
  // sizes.
  if (m.memory == 1) m.memory = C16_MEMORY_16K;
  // With 16 KB, reads of 0x4000-0x7FFF show 0x0000-0x3FFF again. ROM switching never touches bank
  // 1, so setting it once is enough.
  mem_set_bank_base(1, region0() + (m.memory == C16_MEMORY_16K ? 0x0000 : 0x4000));
  // Has to precede the mapping calls, since c16_map_rom_banks returns without doing anything while
  // rom_on is false.
  m.rom_on = true;
  c16_map_rom_banks();
  m.low_bank = m.high_bank = 0;
  c16_map_rom_banks();

  if (m.memory == C16_MEMORY_64K) {
    mem_install_write_handler(0, 0x4000, 0xfcff, MAP_RAM);
    mem_install_write_handler(0, 0xff20, 0xff3d, MAP_RAM);
    mem_install_write_handler(0, 0xff40, 0xffff, MAP_RAM);
  } else {
    // These keep writes in step with the mirrored reads: with 16 KB a write to 0x8005 lands at
    // 0x8005 & 0x3FFF = 0x0005, where a read of 0x8005 finds it once RAM is shown.
    mem_install_write_handler(0, 0x4000, 0xfcff, write_4000);
    mem_install_write_handler(0, 0xff20, 0xff3d, write_ff20);
    mem_install_write_handler(0, 0xff40, 0xffff, write_ff40);
  }

  // Both branches install handlers, so the result follows the settings and not what was mapped
  // before. The drive switches therefore count only at a start, unlike the joystick switches,
  // which are read every frame.
  if (settings & C16_DRIVE8_ON) {
    mem_install_read_handler(0, 0xfee0, 0xfeff, c16_drive8_port_r);
    mem_install_write_handler(0, 0xfee0, 0xfeff, c16_drive8_port_w);
  } else {
    mem_install_read_handler(0, 0xfee0, 0xfeff, MAP_NOTHING);
    mem_install_write_handler(0, 0xfee0, 0xfeff, MAP_NOTHING);
  }
  if (settings & C16_DRIVE9_ON) {
    mem_install_read_handler(0, 0xfec0, 0xfedf, c16_drive9_port_r);
    mem_install_write_handler(0, 0xfec0, 0xfedf, c16_drive9_port_w);
  } else {
    mem_install_read_handler(0, 0xfec0, 0xfedf, MAP_NOTHING);
    mem_install_write_handler(0, 0xfec0, 0xfedf, MAP_NOTHING);
  }
}

// The order matters: clearing m would wipe pal if it came later, and memory_setup reads pal to
// choose the memory size.
void start_machine(bool pal) {
  m = C16State{};
  m.pal = pal;
  ted7360_set_dma_read(c16_dma_read, pal);
  ted7360_reset_timers();
  memory_setup();
  // A failure here is only logged, so the machine still starts, with whatever was copied before
  // it.
  if (c16_load_images(true)) logerror("c16: the images could not be loaded again\n");
}

void plus4_init_machine() { start_machine(false); }

}  // namespace

void c16_init_machine() { start_machine(true); }

void c16_stop_machine() { c16_floppy_images_close(); }

int c16_frame_callback() {
  // Two rows share a port, the odd one in the high byte: row 5 is bits 8-15 of port 4.
  for (int r = 0; r < 8; ++r) m.key_rows[r] = uint8_t(inport_read(C16_PORT_KEYS + r / 2) >> (r & 1 ? 8 : 0));
  const int shifts = inport_read(C16_PORT_SHIFTS);
  // Pressed inputs read 0, so this holds when either key is down. Both then clear bit 7 of row 1,
  // the place of Left-Shift, and programs see a single shift key.
  if ((shifts & (C16_RIGHT_SHIFT | C16_SHIFT_LOCK)) != (C16_RIGHT_SHIFT | C16_SHIFT_LOCK)) m.key_rows[1] &= 0x7f;
  const int settings = inport_read(C16_PORT_SETTINGS);
  // The fire buttons use different bits, so a read with both joysticks selected can still tell
  // them apart.
  const int fire_bit[2] = {0x40, 0x80};
  const int on[2] = {C16_JOY1_ON, C16_JOY2_ON};
  for (int j = 0; j < 2; ++j) {
    const int p = inport_read(C16_PORT_JOY1 + j);
    // 0xFF is a joystick at rest; one that is switched off keeps it and cannot pull down a bit of
    // the matrix.
    m.joystick[j] = 0xff;
    if (!(settings & on[j])) continue;
    // Directions pass through and the upper bits idle at 1. For the first joystick, a low nibble
    // of 0xE with fire pressed gives 0xFE & 0xBF = 0xBE.
    m.joystick[j] = uint8_t(0xf0 | (p & 0x0f));
    if (!(p & C16_JOY_FIRE)) m.joystick[j] &= uint8_t(~fire_bit[j]);
  }
  ted7360_frame_tick();
  // The frame itself raises no interrupt; the CPU's IRQ input is driven through c16_irq_line.
  return intgen_none();
}

// --- the CPU port, keyboard and banks ---

int c16_cpu_port_r(int offset) {
  // Bits set to input read 0, except bit 7, which reads 1 in any case: direction 0x0F and data
  // 0x35 give 0x05 | 0x80 = 0x85.
  return offset & 1 ? (m.port_data & m.port_direction) | 0x80 : m.port_direction;
}

void c16_cpu_port_w(int offset, int data) {
  if (offset & 1)
    m.port_data = uint8_t(data);
  else
    m.port_direction = uint8_t(data);
}

int c16_port_fd10_r(int) { return 0; }
// Sets the same latch as a write to 0xFD30, so rows can be selected through either address.
void c16_port_fd10_w(int, int data) { m.keyboard_latch = uint8_t(data); }
int c16_keyboard_latch_r(int) { return c16_keyboard_matrix_read() & m.keyboard_latch; }
void c16_keyboard_latch_w(int, int data) { m.keyboard_latch = uint8_t(data); }

// A 0 bit in the latch selects its row, and the selected rows are ANDed. With 0xFD only row 1 is
// read, and A held down, its bit 2, gives 0xFB. With several rows selected, the result does not
// tell which of them held the key.
int c16_keyboard_matrix_read() {
  int value = 0xff;
  for (int r = 0; r < 8; ++r)
    if (!(m.keyboard_latch & (1 << r))) value &= m.key_rows[r];
  // The joysticks share the keyboard's eight lines. A 0 in bit 2 or bit 1 of TED register 8 adds
  // the first or the second, independently of the latch.
  if (!(ted7360.reg[8] & 0x04)) value &= m.joystick[0];
  if (!(ted7360.reg[8] & 0x02)) value &= m.joystick[1];
  return value;
}

int c16_rom_is_on() { return m.rom_on ? 1 : 0; }

void c16_map_rom_banks() {
  // While RAM is shown a bank choice is only remembered; c16_rom_on_w applies it later by calling
  // here.
  if (!m.rom_on) return;
  for (const BankRow& b : kBanks) mem_set_bank_base(b.bank, region0() + rom_of(b));
}

// The address carries the choice and the data is ignored. A write to 0xFDD6 has offset 6: low bank
// 2, the ROM at 0x20000, and high bank 1, the one at C16_FUNCTION_HI.
void c16_rom_bank_select_w(int offset, int) {
  m.low_bank = offset & 3;
  m.high_bank = (offset >> 2) & 3;
  c16_map_rom_banks();
}

void c16_rom_on_w(int, int) {
  m.rom_on = true;
  c16_map_rom_banks();
}

void c16_ram_on_w(int, int) {
  // Clearing the flag matters as much as moving the banks: if it stayed set, the next bank
  // selection would bring the ROMs back.
  m.rom_on = false;
  map_ram_banks();
}

// The address alone decides between ROM and RAM; m.rom_on is not consulted, so the TED can fetch
// from ROM while the CPU sees RAM. With high bank 0, 0x1D000 reads C16_KERNAL + 0x1000.
int c16_dma_read(int address) {
  const uint8_t* r = region0();
  address &= 0x1ffff;
  if (address >= 0x1c000) return r[kRomHigh[m.high_bank] + (address & 0x3fff)];
  if (address >= 0x18000) return r[kRomLow[m.low_bank] + (address & 0x3fff)];
  // 0x10000-0x17FFF also end here and are folded into the RAM: 0x13000 reads 0x3000 with 16 KB.
  return r[address & ram_mask()];
}

void c16_irq_line(int level) {
  // Passes on changes only, so a caller may repeat the current level without driving the line
  // again.
  if (level == m.irq_level) return;
  m.irq_level = level;
  // The 6510 core has one IRQ input, line 0.
  cpu_drive_irq_line(0, 0, level ? LINE_STATE_ASSERT : LINE_STATE_CLEAR);
}

// --- images ---

namespace {

constexpr const char* kImageExtensions[] = {"rom", "prg", "bin", "lo", "hi", nullptr};
constexpr int kSlot = 0x4000;

// An image of one of the names it takes, or one with "CBM" at offset 7; a
// .prg at address 0 goes to the cartridge slots.
constexpr CbmImages kImages = {.extensions = kImageExtensions, .mark = {7, 3, "CBM"}, .prg_at_zero_placed = true,
                               .not_an_image = "not a C16 image (.prg .rom .bin .lo .hi, or \"CBM\" at offset 7)"};
// The mark ends at 7 + 3 = 10 bytes, so the head kept for the check must be that long for the mark
// to be compared whole.
static_assert(C16_IMAGE_HEAD == kImages.mark.offset + kImages.mark.length);

}  // namespace

std::string c16_image_problem(const ImageStart& image) { return cbm_image_problem(kImages, image); }

int c16_rom_id(const char* file_name, const char* system_name) {
  logerror("c16_rom_id %s\n", file_name);
  return cbm_rom_id(kImages, file_name, system_name);
}

// ROM images fill the cartridge slots from 0x20000 on, each within the
// 16 KB slot it starts in; a .prg goes to its own address and must end by
// 0xFFFF.
int c16_load_images(bool store) {
  const char* system = Machine->game->name;
  // Carried from one image to the next, so ROMs stack up: 0x4000 bytes at 0x20000 put the next ROM
  // at 0x24000.
  int address = 0;
  for (const std::string& name : run_options.rom_names) {
    // Disks are left to c16_floppy_images_open, which goes through the same list.
    if (name.empty() || c1551_is_d64(name)) continue;
    if (!c16_rom_id(name.c_str(), system))
      return image_refused(system, name, kImages.not_an_image);
    OsdFile* f = osd_fopen(system, name.c_str(), FILEKIND_IMAGE_READ, 0);
    if (!f) {
      logerror("%s file not found\n", name.c_str());
      return image_refused(system, name, "cannot be opened");
    }
    int size = osd_flength(f);
    if (size < 0) size = 0;
    bool program = false;
    if (image_extension(name.c_str()) == "prg") {
      uint8_t at[2];
      if (size < 2 || osd_fgetbytes(f, at, 2) != 2) {
        osd_frelease(f);
        return cbm_refuse(name, CBM_SHORT_PRG, unsigned(size), 2);
      }
      address = at[0] | at[1] << 8;
      logerror("rom prg %.4x\n", unsigned(address));
      // Reading the load address has moved the file on by two bytes, so the later read starts at
      // the contents and the size must shrink to match.
      size -= 2;
      // A .prg with address 0 is cartridge contents: it falls under the slot rule below instead of
      // the limit at 0xFFFF.
      program = address != 0;
    }
    if (address == 0) address = C16_CART1;
    logerror("loading rom %s at %.5x size:%.4x\n", name.c_str(), unsigned(address), unsigned(size));
    // The sum is made in 64 bits so that a huge size cannot overflow it. A program at 0x1001 may
    // hold up to 0xEFFF bytes.
    if (program && int64_t(address) + size > 0x10000) {
      osd_frelease(f);
      return cbm_refuse(name, CBM_PAST_THE_END, unsigned(size), unsigned(address));
    }
    // A ROM starting at 0x22000 is already 0x2000 into its slot, which leaves room for 0x2000
    // bytes.
    if (!program && ((address % kSlot) + int64_t(size) > kSlot || int64_t(address) + size > C16_REGION_SIZE)) {
      osd_frelease(f);
      return cbm_refuse(name, "0x%X bytes at 0x%05X pass the end of their 16 KB ROM slot", unsigned(size),
                    unsigned(address));
    }
    // Without store the same names, headers and places are checked but memory stays untouched, so
    // a short read of the contents shows up only in the storing pass.
    if (store) {
      const int got = osd_fgetbytes(f, region0() + address, size);
      if (got != size) {
        osd_frelease(f);
        return cbm_refuse(name, "only %u of its 0x%X bytes could be read", unsigned(got < 0 ? 0 : got), unsigned(size));
      }
    }
    osd_frelease(f);
    address += size;
  }
  return 0;
}

// The disks are opened once, when the machine is built; a disk that cannot
// be used is told on the console and its drive serves host files.
int c16_check_images() {
  // Disk trouble does not change the result, which comes from the check of programs and cartridges
  // alone.
  c16_floppy_images_open(Machine->game->name);
  return c16_load_images(false);
}
