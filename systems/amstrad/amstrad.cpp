// Amstrad CPC6128 / KC Compact system drivers: their tables (drivers, the one
// machine, memory and port maps, ROM lists, keyboard, palette), then the
// machine: gate array and bank paging, the port decoder, the CRTC register
// file, the driver's 8255 with the sound chip and keyboard behind it, the
// interrupts and the lifecycle.
#include "systems/amstrad/amstrad.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/errorlog.h"
#include "core/interrupts.h"
#include "core/machine_services.h"
#include "core/memory.h"
#include "core/romload.h"
#include "input/inptport.h"
#include "input/input.h"
#include "sound/ay8910.h"

namespace {

// --- memory and ports ---

// Reads and writes of one quarter go through different banks: writes always
// reach RAM, reads may see a ROM.
constexpr MemReadRange amstrad_readmem[] = {
    {.start = 0x00000, .end = 0x03fff, .handler = MAP_BANK1},
    {.start = 0x04000, .end = 0x07fff, .handler = MAP_BANK2},
    {.start = 0x08000, .end = 0x0bfff, .handler = MAP_BANK3},
    {.start = 0x0c000, .end = 0x0ffff, .handler = MAP_BANK4},
    {},
};
static_assert(map_rows_valid(amstrad_readmem));

constexpr MemWriteRange amstrad_writemem[] = {
    {.start = 0x0000, .end = 0x3fff, .handler = MAP_BANK5},
    {.start = 0x4000, .end = 0x7fff, .handler = MAP_BANK6},
    {.start = 0x8000, .end = 0xbfff, .handler = MAP_BANK7},
    {.start = 0xc000, .end = 0xffff, .handler = MAP_BANK8},
    {},
};
static_assert(map_rows_valid(amstrad_writemem));

constexpr PortReadRange amstrad_readport[] = {
    {.start = 0x0000, .end = 0xffff, .handler = amstrad_port_r},
    {},
};
constexpr PortWriteRange amstrad_writeport[] = {
    {.start = 0x0000, .end = 0xffff, .handler = amstrad_port_w},
    {},
};
static_assert(map_rows_valid(amstrad_readport) && map_rows_valid(amstrad_writeport));

// --- ROMs: region 0 holds the CPU's view nowhere; 0x10000 on are the ROMs ---

constexpr RomModule cpc6128_roms[] = {
    rom_region(0x1c000, 0),
    rom_load("cpc6128.rom", CPC_LOWER_ROM, 0x8000, 0x9e827fe1),  // operating system and BASIC
    rom_load("cpcados.rom", CPC_DISK_ROM,  0x4000, 0x1fe22ecd),
    rom_end(),
};
static_assert(rom_list_valid(cpc6128_roms));

constexpr RomModule kccomp_roms[] = {
    rom_region(0x1c000, 0),
    rom_load("kccos.rom",  CPC_LOWER_ROM, 0x4000, 0x7f9ab3f7),
    rom_load("kccbas.rom", CPC_BASIC_ROM, 0x4000, 0xca6af63d),
    rom_end(),
};
static_assert(rom_list_valid(kccomp_roms));

// Snapshots (any name, .sna the usual one).
constexpr const char* amstrad_extensions[] = {"sna", nullptr};

// --- keyboard: ten rows of eight keys; a pressed key reads 0 ---

constexpr InputPort key(uint16_t mask, const char* name, uint16_t code, uint16_t joy = KEYSEL_NONE) {
  return port_bit(mask, 0xffff, IPT_OTHER, name, code, joy);
}
constexpr InputPort stick(uint16_t mask, uint16_t joy) { return port_bit(mask, 0xffff, IPT_OTHER, nullptr, KEYSEL_NONE, joy); }

}  // namespace

constexpr InputPort amstrad_input_ports[] = {
    port_start(),  // row 0
    key(0x01, "Cursor Up", STDKEY_UP),      key(0x02, "Cursor Right", STDKEY_RIGHT),
    key(0x04, "Cursor Down", STDKEY_DOWN),  key(0x08, "F9", STDKEY_9_PAD),
    key(0x10, "F6", STDKEY_6_PAD),          key(0x20, "F3", STDKEY_3_PAD),
    key(0x40, "Small Enter", STDKEY_ENTER_PAD), key(0x80, "F.", STDKEY_DEL_PAD),
    port_start(),  // row 1
    key(0x01, "Cursor Left", STDKEY_LEFT),  key(0x02, "Copy", STDKEY_ALT),
    key(0x04, "F7", STDKEY_7_PAD),          key(0x08, "F8", STDKEY_8_PAD),
    key(0x10, "F5", STDKEY_5_PAD),          key(0x20, "F1", STDKEY_1_PAD),
    key(0x40, "F2", STDKEY_2_PAD),          key(0x80, "F0", STDKEY_0_PAD),
    port_start(),  // row 2
    key(0x01, "CLR", STDKEY_DEL),           key(0x02, "[", STDKEY_CLOSEBRACE),
    key(0x04, "RETURN", STDKEY_ENTER),      key(0x08, "]", STDKEY_TILDE),
    key(0x10, "F4", STDKEY_4_PAD),          key(0x20, "SHIFT", STDKEY_LSHIFT),
    key(0x40, "SLASH", KEYSEL_NONE),        key(0x80, "CTRL", STDKEY_LCONTROL),
    port_start(),  // row 3
    key(0x01, "^", STDKEY_EQUALS),          key(0x02, "=", STDKEY_MINUS),
    key(0x04, "[", STDKEY_OPENBRACE),       key(0x08, "P", STDKEY_P),
    key(0x10, ";", STDKEY_COLON),           key(0x20, ":", STDKEY_QUOTE),  // the host's ' key sits where : is
    key(0x40, "/", STDKEY_SLASH),           key(0x80, ".", STDKEY_STOP),
    port_start(),  // row 4
    key(0x01, "0", STDKEY_0), key(0x02, "9", STDKEY_9), key(0x04, "O", STDKEY_O), key(0x08, "I", STDKEY_I),
    key(0x10, "L", STDKEY_L), key(0x20, "K", STDKEY_K), key(0x40, "M", STDKEY_M), key(0x80, ",", STDKEY_COMMA),
    port_start(),  // row 5
    key(0x01, "8", STDKEY_8), key(0x02, "7", STDKEY_7), key(0x04, "U", STDKEY_U), key(0x08, "Y", STDKEY_Y),
    key(0x10, "H", STDKEY_H), key(0x20, "J", STDKEY_J), key(0x40, "N", STDKEY_N), key(0x80, "SPACE", STDKEY_SPACE),
    port_start(),  // row 6: also joystick
    key(0x01, "6", STDKEY_6, 3),  key(0x02, "5", STDKEY_5, 4),  key(0x04, "R", STDKEY_R, 5),
    key(0x08, "T", STDKEY_T, 6),  key(0x10, "G", STDKEY_G, 15), key(0x20, "F", STDKEY_F, 16),
    key(0x40, "B", STDKEY_B, 17), key(0x80, "V", STDKEY_V),
    port_start(),  // row 7
    key(0x01, "4", STDKEY_4), key(0x02, "3", STDKEY_3), key(0x04, "E", STDKEY_E), key(0x08, "W", STDKEY_W),
    key(0x10, "S", STDKEY_S), key(0x20, "D", STDKEY_D), key(0x40, "C", STDKEY_C), key(0x80, "X", STDKEY_X),
    port_start(),  // row 8
    key(0x01, "1", STDKEY_1),     key(0x02, "2", STDKEY_2),        key(0x04, "ESC", STDKEY_ESC),
    key(0x08, "Q", STDKEY_Q),     key(0x10, "TAB", STDKEY_TAB),    key(0x20, "A", STDKEY_A),
    key(0x40, "CAPS LOCK", STDKEY_CAPSLOCK), key(0x80, "Z", STDKEY_Z),
    port_start(),  // row 9: joystick only, and DEL
    stick(0x01, 3),  stick(0x02, 4),  stick(0x04, 5),  stick(0x08, 6),
    stick(0x10, 15), stick(0x20, 16), stick(0x40, 17), key(0x80, "DEL", STDKEY_BACKSPACE),
    port_end(),
};
static_assert(ports_valid(amstrad_input_ports));

// Levels 0, 128 and 255.
constexpr uint8_t amstrad_palette[32 * 3] = {
    128, 128, 128,  128, 128, 128,  0, 255, 128,    255, 255, 128,  //  0- 3
    0, 0, 128,      255, 0, 128,    0, 128, 128,    255, 128, 128,  //  4- 7
    255, 0, 128,    255, 255, 128,  255, 255, 0,    255, 255, 255,  //  8-11
    255, 0, 0,      255, 0, 255,    255, 128, 0,    255, 128, 255,  // 12-15
    0, 0, 128,      0, 255, 128,    0, 255, 0,      0, 255, 255,    // 16-19
    0, 0, 0,        0, 0, 255,      0, 128, 0,      0, 128, 255,    // 20-23
    128, 0, 128,    128, 255, 128,  128, 255, 128,  128, 255, 255,  // 24-27
    128, 0, 0,      128, 0, 255,    128, 128, 0,    128, 128, 255,  // 28-31
};

namespace {

constexpr Ay8910Config amstrad_ay = {
    .count = 1,
    .clock = 1000000,
    .levels = {25},
    .port_a_read = {amstrad_psg_port_a_r},
};

constexpr MachineSetup amstrad_machine = {
    .cpus = {{
        .type = CPU_Z80 | CPU_WIDE_PORTS,
        .clock = 3800000,
        .region = 0,
        .read_map = amstrad_readmem,
        .write_map = amstrad_writemem,
        .port_read_map = amstrad_readport,
        .port_write_map = amstrad_writeport,
        .frame_interrupt = amstrad_frame_callback,
        .frame_interrupts = 1,
        .periodic_interrupt = amstrad_periodic_callback,
        .periodic_rate = 300,
        .reset_arg = nullptr,
    }},
    .frame_rate = 50,
    .vblank_duration = 0,
    .slices_per_frame = 1,
    .init_machine = amstrad_init_machine,
    .stop_machine = amstrad_stop_machine,
    .bitmap_width = CPC_SCREEN_WIDTH,
    .bitmap_height = CPC_SCREEN_HEIGHT,
    .visible_rect = {0, CPC_SCREEN_WIDTH - 1, 0, CPC_SCREEN_HEIGHT - 1},
    .gfx_decode = nullptr,
    .color_count = 32,
    .color_table_size = 32,
    .vh_build_palette = amstrad_build_palette,
    .video_flags = 0,
    .vh_start = amstrad_vh_start,
    .vh_stop = amstrad_vh_stop,
    .vh_draw = amstrad_vh_draw,
    .sound_flags = 0,
    .sounds = {{.kind = SOUND_AY8910, .config = &amstrad_ay}},
};

// A snapshot marked "MV - SNA", as long as its header says; no disk or tape
// hardware is built.
constexpr ImageKind amstrad_images[] = {
    {.list = IMAGE_LIST_ROM, .what = "CPC snapshot", .update = true,
     .marks = {{.length = sizeof SNA_MAGIC - 1, .bytes = SNA_MAGIC}}, .head = AMSTRAD_SNA_HEAD,
     .check = amstrad_snapshot_problem},
    {},
};
static_assert(image_kinds_valid(amstrad_images));

}  // namespace

const SystemDriver driver_cpc6128 = {
    .source_path = "systems/amstrad/amstrad.cpp",
    .cloneof = nullptr,
    .name = "cpc6128",
    .description = "Amstrad/Schneider CPC6128",
    .year = "1985",
    .manufacturer = "Amstrad plc",
    .setup = &amstrad_machine,
    .on_init = nullptr,
    .roms = cpc6128_roms,
    .load_rom = amstrad_rom_load,
    .id_rom = amstrad_rom_id,
    .file_extensions = amstrad_extensions,
    .cartridge_slots = 1,
    .floppy_drives = 2,  // declared only: no disk hardware
    .port_rows = amstrad_input_ports,
    .flags = SYSTEM_IS_COMPUTER,
    .image_kinds = amstrad_images,
};

const SystemDriver driver_kccomp = {
    .source_path = "systems/amstrad/amstrad.cpp",
    .cloneof = nullptr,
    .name = "kccomp",
    .description = "KC Compact",
    .year = "19??",
    .manufacturer = "Veb Mikroelektronik ",
    .setup = &amstrad_machine,
    .on_init = nullptr,
    .roms = kccomp_roms,
    .load_rom = amstrad_rom_load,
    .id_rom = amstrad_rom_id,
    .file_extensions = amstrad_extensions,
    .cartridge_slots = 1,
    .floppy_drives = 2,
    .port_rows = amstrad_input_ports,
    .flags = SYSTEM_IS_COMPUTER,
    .image_kinds = amstrad_images,
};

// --- machine state ---

namespace {

// CRTC register masks: writes of 0-15, reads of 0-17 (16 and 17 are never
// written, so they read 0).
constexpr uint8_t cpc_crtc_write_mask[16] = {0xff, 0xff, 0xff, 0xff, 0x7f, 0x1f, 0x7f, 0x7f,
                                             0xf3, 0x1f, 0x7f, 0x1f, 0x3f, 0xff, 0x3f, 0xff};
constexpr uint8_t cpc_crtc_read_mask[18] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x3f, 0xff, 0x3f, 0xff, 0x3f, 0xff};

struct Ppi {
  uint8_t latch[3] = {};  // A, B, C
  uint8_t control = 0;
  const CpcPpiInterface* interface = nullptr;
};

struct Cpc {
  uint8_t* ram = nullptr;        // 128 KB, owned by init and stop
  uint8_t* quarter[4] = {};      // RAM block of each quarter
  int upper_rom = CPC_BASIC_ROM;  // region 0 offset: BASIC or the disk system
  uint8_t pen_select = 0;
  uint8_t inks[17] = {};
  uint8_t mode_rom = 0;
  uint8_t ram_config = 0;
  Ppi ppi;
  uint8_t port_a_out = 0, port_c_out = 0, keyboard_row = 0;
  uint8_t crtc_select = 0;
  uint8_t crtc[18] = {};
  uint8_t psg_select = 0;
};
Cpc cpc;

// Where the banks point while no RAM could be had: the machine is on its
// way out, and nothing may touch freed memory meanwhile.
uint8_t no_ram[CPC_BLOCK];

uint8_t* rom_base(int offset) { return Machine->region_base[0] + offset; }

}  // namespace

// --- gate array and banks ---

void amstrad_update_banks() {
  uint8_t* banks[9] = {};
  banks[1] = (cpc.mode_rom & 0x04) ? cpc.quarter[0] : rom_base(CPC_LOWER_ROM);
  banks[2] = cpc.quarter[1];
  banks[3] = cpc.quarter[2];
  banks[4] = (cpc.mode_rom & 0x08) ? cpc.quarter[3] : rom_base(cpc.upper_rom);
  for (int q = 0; q < 4; ++q) banks[5 + q] = cpc.quarter[q];
  // mem_set_bank_base re-points the opcode base when code runs in the bank.
  for (int b = 1; b <= 8; ++b) mem_set_bank_base(b, banks[b]);
}

namespace {
void set_ram_config(int data) {
  cpc.ram_config = uint8_t(data);
  for (int q = 0; q < 4; ++q)
    cpc.quarter[q] = cpc.ram ? cpc.ram + CPC_BLOCK * amstrad_ram_configs[data & 7][q] : no_ram;
}
}  // namespace

void amstrad_gate_array_w(int data) {
  data &= 0xff;
  switch (data >> 6) {
    case 0: cpc.pen_select = uint8_t(data); break;
    case 1: cpc.inks[(cpc.pen_select & 0x10) ? 16 : (cpc.pen_select & 0x0f)] = uint8_t(data & 0x1f); break;
    case 2:
      cpc.mode_rom = uint8_t(data);
      amstrad_update_banks();
      break;
    default:  // bits 3-5 (the 6128's further RAM pages) are ignored
      set_ram_config(data);
      amstrad_update_banks();
      break;
  }
}

void amstrad_rom_select_w(int data) {
  cpc.upper_rom = (data & 0xff) == 7 ? CPC_DISK_ROM : CPC_BASIC_ROM;
  amstrad_update_banks();
}

// --- CRTC register file ---

void cpc_crtc_select_w(int data) { cpc.crtc_select = uint8_t(data & 0x1f); }

void cpc_crtc_data_w(int data) {
  if (cpc.crtc_select < 16) cpc.crtc[cpc.crtc_select] = uint8_t(data & cpc_crtc_write_mask[cpc.crtc_select]);
}

int cpc_crtc_data_r() { return cpc.crtc_select < 18 ? cpc.crtc[cpc.crtc_select] & cpc_crtc_read_mask[cpc.crtc_select] : 0; }

int cpc_crtc_register(int n) { return n >= 0 && n < 18 ? cpc.crtc[n] : 0; }

// --- the port decoder: every test that matches acts ---

void amstrad_port_w(int port, int data) {
  const int function = (port >> 8) & 3;
  if ((port & 0xc000) == 0x4000) amstrad_gate_array_w(data);
  if ((port & 0x4000) == 0) {
    if (function == 0) cpc_crtc_select_w(data);
    if (function == 1) cpc_crtc_data_w(data);
  }
  if ((port & 0x2000) == 0) amstrad_rom_select_w(data);
  if ((port & 0x0800) == 0) {
    switch (function) {
      case 0: cpc_ppi_port_a_w(data); break;
      case 1: cpc_ppi_port_b_w(data); break;
      case 2: cpc_ppi_port_c_w(data); break;
      default: cpc_ppi_control_w(data); break;
    }
  }
}

int amstrad_port_r(int port) {
  int value = 0xff;
  if ((port & 0x4000) == 0 && (port & 0x0300) == 0x0300) value = cpc_crtc_data_r();
  if ((port & 0x0800) == 0) {
    switch ((port >> 8) & 3) {
      case 0: value = cpc_ppi_port_a_r(); break;
      case 1: value = cpc_ppi_port_b_r(); break;  // bit 0 the flyback as port B reports it
      case 2: value = cpc_ppi_port_c_r(); break;
      default: break;
    }
  }
  return value;
}

// --- the driver's 8255 ---

void cpc_ppi_init(const CpcPpiInterface* interface) {
  cpc.ppi.interface = interface;
  for (uint8_t& l : cpc.ppi.latch) l = 0;
}

namespace {
void ppi_write(int port, int data, void (*CpcPpiInterface::*callback)(int)) {
  cpc.ppi.latch[port] = uint8_t(data);
  if (cpc.ppi.interface && cpc.ppi.interface->*callback) (cpc.ppi.interface->*callback)(data & 0xff);
}
int ppi_read(int port, void (*CpcPpiInterface::*callback)()) {
  if (cpc.ppi.interface && cpc.ppi.interface->*callback) (cpc.ppi.interface->*callback)();
  return cpc.ppi.latch[port];
}
}  // namespace

void cpc_ppi_port_a_w(int data) { ppi_write(0, data, &CpcPpiInterface::port_a_write); }
void cpc_ppi_port_b_w(int data) { ppi_write(1, data, &CpcPpiInterface::port_b_write); }
void cpc_ppi_port_c_w(int data) { ppi_write(2, data, &CpcPpiInterface::port_c_write); }
int cpc_ppi_port_a_r() { return ppi_read(0, &CpcPpiInterface::port_a_read); }
int cpc_ppi_port_b_r() { return ppi_read(1, &CpcPpiInterface::port_b_read); }
int cpc_ppi_port_c_r() { return ppi_read(2, &CpcPpiInterface::port_c_read); }
void cpc_ppi_set_input_a(int value) { cpc.ppi.latch[0] = uint8_t(value); }
void cpc_ppi_set_input_b(int value) { cpc.ppi.latch[1] = uint8_t(value); }
void cpc_ppi_set_input_c(int value) { cpc.ppi.latch[2] = uint8_t(value); }
int cpc_ppi_control() { return cpc.ppi.control; }

void cpc_ppi_control_w(int data) {
  if (data & 0x80) {  // mode set: the latches clear, no callback
    cpc.ppi.control = uint8_t(data);
    for (uint8_t& l : cpc.ppi.latch) l = 0;
    return;
  }
  const int bit = 1 << ((data >> 1) & 7);  // port C bit set/reset
  if (data & 1) cpc.ppi.latch[2] = uint8_t(cpc.ppi.latch[2] | bit);
  else cpc.ppi.latch[2] = uint8_t(cpc.ppi.latch[2] & ~bit);
  if (cpc.ppi.interface && cpc.ppi.interface->port_c_write) cpc.ppi.interface->port_c_write(cpc.ppi.latch[2]);
}

// --- the PPI's wiring: the sound chip's bus on port A, its control on port C ---

void amstrad_psg_select_w(int reg) {
  cpc.psg_select = uint8_t(reg);
  ay8910_0_latch_write(0, reg);
}
void amstrad_psg_data_w(int value) { ay8910_0_data_write(0, value); }
int amstrad_psg_read() { return ay8910_0_read(0); }

int amstrad_psg_port_a_r(int) { return cpc.keyboard_row <= 9 ? inport_read(cpc.keyboard_row) & 0xff : 0xff; }

namespace {

// Port C bits 6-7: 0 none, 1 read, 2 write, 3 register select.
void psg_operation() {
  switch (cpc.port_c_out >> 6) {
    case 1: cpc_ppi_set_input_a(amstrad_psg_read()); break;
    case 2: amstrad_psg_data_w(cpc.port_a_out); break;
    case 3: amstrad_psg_select_w(cpc.port_a_out); break;
    default: break;
  }
}

void amstrad_ppi_port_a_r() { psg_operation(); }
// Bit 0 the frame flyback, bits 1-3 set (Amstrad), bit 4 set (50 Hz). The
// flyback is reported during the frame's last lines only: a program that
// waits for it to end and begin again (to time itself to the frame) would
// otherwise wait forever.
void amstrad_ppi_port_b_r() { cpc_ppi_set_input_b(0x1e | amstrad_frame_flyback()); }
void amstrad_ppi_port_c_r() { cpc_ppi_set_input_c(cpc.port_c_out); }
void amstrad_ppi_port_a_w(int data) {
  cpc.port_a_out = uint8_t(data);
  psg_operation();
}
void amstrad_ppi_port_b_w(int) {}
void amstrad_ppi_port_c_w(int data) {
  cpc.port_c_out = uint8_t(data);
  cpc.keyboard_row = uint8_t(data & 0x0f);
  psg_operation();
}

constexpr CpcPpiInterface amstrad_ppi_interface = {
    .port_a_read = amstrad_ppi_port_a_r,
    .port_b_read = amstrad_ppi_port_b_r,
    .port_c_read = amstrad_ppi_port_c_r,
    .port_a_write = amstrad_ppi_port_a_w,
    .port_b_write = amstrad_ppi_port_b_w,
    .port_c_write = amstrad_ppi_port_c_w,
};

}  // namespace

// --- interrupts: 300 a second, held until the Z80 takes them ---

int amstrad_periodic_callback() {
  cpu_drive_irq_line(0, 0, LINE_STATE_HOLD);
  return intgen_none();
}

int amstrad_frame_callback() { return intgen_none(); }

int amstrad_frame_flyback() { return cpu_current_scanline() >= CPC_SCREEN_HEIGHT - CPC_FLYBACK_LINES ? 1 : 0; }

// --- palette ---

void amstrad_build_palette(uint8_t* palette, uint16_t* colortable, const uint8_t*) {
  std::memcpy(palette, amstrad_palette, sizeof amstrad_palette);
  for (int n = 0; n < 32; ++n) colortable[n] = uint16_t(n);
}

// --- lifecycle ---

void amstrad_init_machine() {
  delete[] cpc.ram;
  cpc.ram = new (std::nothrow) uint8_t[CPC_RAM_SIZE]();
  if (!cpc.ram) {
    // The machine cannot run without its RAM: the run ends at the first frame.
    logerror("Not enough memory for the 128 KB of RAM.\n");
    std::printf("%s: not enough memory for the 128 KB of RAM\n", Machine->game->name);
    std::fflush(stdout);
    machine_note_failure_printed();
    machine_request_quit();
  }
  for (uint8_t& ink : cpc.inks) ink = 20;  // black
  cpc_ppi_init(&amstrad_ppi_interface);
  for (int b = 1; b <= 4; ++b) mem_set_bank_read_handler(b, map_bank(b));
  for (int b = 5; b <= 8; ++b) mem_set_bank_write_handler(b, map_bank(b));
  set_ram_config(cpc.ram_config);
  if (cpc.ram && amstrad_snapshot_valid()) {
    // The snapshot sets the whole machine at the first instruction fetch.
    mem_set_opcode_hook(0, amstrad_opbase_snapshot);
    return;
  }
  mem_set_opcode_hook(0, nullptr);
  amstrad_gate_array_w(0x89);  // mode 1, lower ROM on, upper ROM off
  amstrad_gate_array_w(0xc0);  // RAM configuration 0
}

// The banks are pointed afresh by the next init (or its snapshot) before
// the Z80 fetches again.
void amstrad_stop_machine() {
  for (uint8_t*& q : cpc.quarter) q = no_ram;
  delete[] cpc.ram;
  cpc.ram = nullptr;
  amstrad_snapshot_release();
}

// A new machine: what keeps its value over a reset starts from zero (the
// upper ROM at BASIC).
void amstrad_machine_built() {
  delete[] cpc.ram;
  cpc = Cpc{};
}

const uint8_t* amstrad_ram() { return cpc.ram; }
uint8_t* amstrad_ram_mutable() { return cpc.ram; }
const uint8_t* amstrad_inks() { return cpc.inks; }
int amstrad_mode_rom() { return cpc.mode_rom; }
int amstrad_ram_config() { return cpc.ram_config; }
int amstrad_keyboard_row() { return cpc.keyboard_row; }
