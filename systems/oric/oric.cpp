// Oric 1 / Atmos system driver: its tables (drivers, machine, memory map,
// ROMs, keyboard), the driver's own VIA with the sound-chip bus and the
// keyboard row read, the 100 Hz frame routine (autoload, splash, blink,
// interrupt enable) and the machine's start with its ROM patches.
#include "systems/oric/oric.h"

#include <cstdlib>
#include <cstring>

#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/interrupts.h"
#include "core/memory.h"
#include "core/romload.h"
#include "input/inptport.h"
#include "input/input.h"
#include "sound/ay8910.h"

namespace {

// --- memory ---

constexpr MemReadRange oric_reads[] = {
    {.start = 0x0000, .end = 0x02ff, .handler = MAP_RAM},
    {.start = 0x0300, .end = 0x03ff, .handler = oric_via_r},
    {.start = 0x0400, .end = 0xbfff, .handler = MAP_RAM},
    {.start = 0xc000, .end = 0xffff, .handler = MAP_ROM},
    {},
};
// The VIA handlers receive offsets from 0x0300, and the low four bits select the register, so the
// sixteen registers repeat through the whole page.
constexpr MemWriteRange oric_writes[] = {
    {.start = 0x0000, .end = 0x02ff, .handler = MAP_RAM},
    {.start = 0x0300, .end = 0x03ff, .handler = oric_via_w},
    {.start = 0x0400, .end = 0xbfff, .handler = MAP_RAM},
    {.start = 0xc000, .end = 0xffff, .handler = MAP_ROM},
    {},
};
static_assert(map_rows_valid(oric_reads) && map_rows_valid(oric_writes));

// --- ROMs ---

constexpr RomModule oric1_roms[] = {
    rom_region(0x10000, 0),
    rom_load("oric1.rom", 0xc000, 0x4000, 0xf18710b4),
    rom_end(),
};
static_assert(rom_list_valid(oric1_roms));
// The 16 KB ROM fills the top quarter of a 64 KB region, so an index into the region equals the
// CPU address. The patches in oric_init_machine rely on that.
constexpr RomModule orica_roms[] = {
    rom_region(0x10000, 0),
    rom_load("orica.rom", 0xc000, 0x4000, 0xc3a92bef),
    rom_end(),
};
static_assert(rom_list_valid(orica_roms));

constexpr const char* oric_extensions[] = {"tap", nullptr};

// --- keyboard ---

constexpr InputPort key(uint16_t mask, const char* name, uint16_t code) {
  // The idle level is 0, so a held key reads as 1. The row test in oric_via_w depends on this
  // polarity.
  return port_bit(mask, 0x00, IPT_TILT_SWITCH, name, code, KEYSEL_DEFAULT);
}
// Positions without a key stay at 0 and so never count as held.
constexpr InputPort no_key(uint16_t mask) { return port_bit(mask, 0x00, IPT_TILT_SWITCH | IPF_DISABLED); }

}  // namespace

// Keyboard row r must stay at port r + 1, because oric_via_w computes the port number from the low
// three bits of port B. Labels give row and bit, and the mask is that bit: "0.3" is row 0, mask
// 0x08.
constexpr InputPort oric_input_ports[] = {
    port_start(),  // 0: no keys
    port_bit(0xff, 0xff, IPT_OTHER | IPF_DISABLED),
    port_start(),  // 1: row 0
    key(0x80, "0.7: 3 #", STDKEY_3), key(0x40, "0.6: x X", STDKEY_X), key(0x20, "0.5: 1 !", STDKEY_1),
    no_key(0x10), key(0x08, "0.3: v V", STDKEY_V), key(0x04, "0.2: 5 %", STDKEY_5),
    key(0x02, "0.1: n N", STDKEY_N), key(0x01, "0.0: 7 ^", STDKEY_7),
    port_start(),  // 2: row 1
    key(0x80, "1.7: d D", STDKEY_D), key(0x40, "1.6: q Q", STDKEY_Q), key(0x20, "1.5: ESC", STDKEY_ESC),
    no_key(0x10), key(0x08, "1.3: f F", STDKEY_F), key(0x04, "1.2: r R", STDKEY_R),
    key(0x02, "1.1: t T", STDKEY_T), key(0x01, "1.0: j J", STDKEY_J),
    port_start(),  // 3: row 2
    key(0x80, "2.7: c C", STDKEY_C), key(0x40, "2.6: 2 @", STDKEY_2), key(0x20, "2.5: z Z", STDKEY_Z),
    key(0x10, "2.4: CTL", STDKEY_LCONTROL), key(0x08, "2.3: 4 $", STDKEY_4), key(0x04, "2.2: b B", STDKEY_B),
    key(0x02, "2.1: 6 &", STDKEY_6), key(0x01, "2.0: m M", STDKEY_M),
    port_start(),  // 4: row 3
    key(0x80, "3.7: ' \"", STDKEY_QUOTE), key(0x40, "3.6: \\ |", STDKEY_BACKSLASH), no_key(0x30),
    key(0x08, "3.3: - \x9c", STDKEY_MINUS), key(0x04, "3.2: ; :", STDKEY_COLON),
    key(0x02, "3.1: 9 (", STDKEY_9), key(0x01, "3.0: k K", STDKEY_K),
    port_start(),  // 5: row 4
    key(0x80, "4.7: RIGHT", STDKEY_RIGHT), key(0x40, "4.6: DOWN", STDKEY_DOWN), key(0x20, "4.5: LEFT", STDKEY_LEFT),
    key(0x10, "4.4: LSHIFT", STDKEY_LSHIFT), key(0x08, "4.3: UP", STDKEY_UP), key(0x04, "4.2: . <", STDKEY_STOP),
    key(0x02, "4.1: , >", STDKEY_COMMA), key(0x01, "4.0: SPACE", STDKEY_SPACE),
    port_start(),  // 6: row 5
    key(0x80, "5.7: [ {", STDKEY_OPENBRACE), key(0x40, "5.6: ] }", STDKEY_CLOSEBRACE),
    key(0x20, "5.5: DEL", STDKEY_BACKSPACE), key(0x10, "5.4: FCT", KEYSEL_NONE), key(0x08, "5.3: p P", STDKEY_P),
    key(0x04, "5.2: o O", STDKEY_O), key(0x02, "5.1: i I", STDKEY_I), key(0x01, "5.0: u U", STDKEY_U),
    port_start(),  // 7: row 6
    key(0x80, "6.7: w W", STDKEY_W), key(0x40, "6.6: s S", STDKEY_S), key(0x20, "6.5: a A", STDKEY_A),
    no_key(0x10), key(0x08, "6.3: e E", STDKEY_E), key(0x04, "6.2: g G", STDKEY_G),
    key(0x02, "6.1: h H", STDKEY_H), key(0x01, "6.0: y Y", STDKEY_Y),
    port_start(),  // 8: row 7
    key(0x80, "7.7: = +", STDKEY_EQUALS), no_key(0x40), key(0x20, "7.5: RETURN", STDKEY_ENTER),
    key(0x10, "7.4: RSHIFT", STDKEY_RSHIFT), key(0x08, "7.3: / ?", STDKEY_SLASH), key(0x04, "7.2: 0 )", STDKEY_0),
    key(0x02, "7.1: l L", STDKEY_L), key(0x01, "7.0: 8 *", STDKEY_8),
    port_end(),
};
static_assert(ports_valid(oric_input_ports));

namespace {

constexpr Ay8910Config oric_ay = {.count = 1, .clock = 1000000, .levels = {25}, .port_a_read = {oric_psg_port_a_r}};

// Ten callbacks in each of 60 frames make 600 calls a second, which oric_frame_callback divides by
// six to reach 100 Hz. Changing either number alters the length of the splash, autoload and blink
// periods.
constexpr MachineSetup oric_machine = {
    .cpus = {{
        .type = CPU_M6502,
        .clock = 1000000,
        .region = 0,
        .read_map = oric_reads,
        .write_map = oric_writes,
        .frame_interrupt = oric_frame_callback,
        .frame_interrupts = 10,
    }},
    .frame_rate = 60,
    .vblank_duration = 2500,
    .slices_per_frame = 1,
    .init_machine = oric_init_machine,
    .stop_machine = oric_stop_machine,
    .bitmap_width = 240,
    .bitmap_height = 224,
    .visible_rect = {0, 239, 0, 223},
    .color_count = 16,
    .color_table_size = 256,
    .vh_build_palette = oric_build_palette,
    .video_flags = 0,
    .vh_start = oric_vh_start,
    .vh_stop = oric_vh_stop,
    .vh_draw = oric_vh_draw,
    .sounds = {{.kind = SOUND_AY8910, .config = &oric_ay}},
};

// --- state ---

constexpr int VIA_PORT_B = 0, VIA_PORT_A = 1, VIA_DDR_B = 2, VIA_DDR_A = 3, VIA_IFR = 13, VIA_IER = 14,
              VIA_PORT_A_NH = 15, VIA_PCR = 12;
// Offset 0xfa in the VIA page is address 0x03FA, where the patched ROM stores its value to call
// the tape code.
constexpr int TRAP_OFFSET = 0xfa, TRAP_VALUE = 0x69;
// In the VIA's fixed-level output modes the lowest bit of each control field is the pin's level:
// bit 1 for CA2, bit 5 for CB2. A PCR of 0xff raises both, 0xfd only CB2, 0xdd neither.
constexpr int PCR_BC1 = 0x02, PCR_BDIR = 0x20;

uint8_t* via_regs = nullptr;  // the register copy, from init to stop
// port_b_in is worked out when port B is written, not when it is read.
int port_b_out = 0, port_b_in = 0, port_b_dir = 0, port_a_out = 0, port_a_dir = 0, pcr = 0;
// The sound register selected last, and the last byte sent to its register 14, where a 0 bit
// selects a keyboard column.
int psg_register = 0, column_mask = 0;
// tick divides the callbacks. autoload and splash count down in hundredths of a second and rest at
// 0; blink counts up and wraps at 60.
int tick = 0, autoload = 0, splash = 0, blink = 0;

// A tape: three sync bytes 0x16 and 0x24, the rest of the block header, a
// name ending in 0, the data.
constexpr ImageKind oric_images[] = {
    {.list = IMAGE_LIST_ROM, .what = "Oric tape", .min_length = ORIC_TAPE_HEADER + 1,
     .marks = {{.length = 4, .bytes = "\x16\x16\x16\x24"}}, .head = ORIC_TAPE_HEADER + 2 * ORIC_TAPE_NAME_SIZE,
     .check = oric_tape_problem},
    {},
};
static_assert(image_kinds_valid(oric_images));

}  // namespace

const SystemDriver driver_oric1 = {
    .source_path = "systems/oric/oric.cpp",
    .cloneof = nullptr,
    .name = "oric1",
    .description = "Oric 1",
    .year = "1983",
    .manufacturer = "Tangerine?",
    .setup = &oric_machine,
    .roms = oric1_roms,
    .file_extensions = oric_extensions,
    .port_rows = oric_input_ports,
    .flags = SYSTEM_IS_COMPUTER,
    .image_kinds = oric_images,
};

// Shares the machine setup, keyboard and tape checks with the Oric 1 entry and differs in ROM and
// descriptive fields, so an edit to oric_machine reaches both.
const SystemDriver driver_orica = {
    .source_path = "systems/oric/oric.cpp",
    .cloneof = nullptr,
    .name = "orica",
    .description = "Oric Atmos",
    .year = "1984?",
    .manufacturer = "Tangerine?",
    .setup = &oric_machine,
    .roms = orica_roms,
    .file_extensions = oric_extensions,
    .port_rows = oric_input_ports,
    .flags = SYSTEM_IS_COMPUTER,
    .image_kinds = oric_images,
};

int oric_column_mask() { return column_mask; }
int oric_psg_port_a_r(int) { return 0; }

// --- VIA ---

namespace {

// BC1 and BDIR from the PCR's CA2 and CB2 outputs drive the sound chip's bus.
void psg_bus_step() {
  // Runs after a write to port A or to the PCR, since either can complete a bus cycle. Both lines
  // high latch the register number, BDIR alone writes data, and the other two states do nothing.
  const bool bc1 = pcr & PCR_BC1, bdir = pcr & PCR_BDIR;
  if (bc1 && bdir) {
    psg_register = port_a_out;
  } else if (bdir) {
    // The register is latched again before each data write, so the write goes to the number
    // remembered here.
    ay8910_0_latch_write(0, psg_register);
    ay8910_0_data_write(0, port_a_out);
    if (psg_register == 14) column_mask = port_a_out;
  }
}

}  // namespace

void oric_via_w(int offset, int data) {
  const int reg = offset & 0x0f;
  // Stored before any decoding: the frame routine takes the interrupt registers from this copy,
  // and oric_via_r uses it for registers that have no case of their own.
  if (via_regs) via_regs[reg] = uint8_t(data);
  // The full offset is compared, not the register number, so the same value written to another
  // mirror of register 10 is an ordinary store.
  if (offset == TRAP_OFFSET && data == TRAP_VALUE) {
    oric_tape_trap();
    return;
  }
  switch (reg) {
    case VIA_PORT_B: {
      port_b_out = data;
      // Sampled at this write, so the column must be sent to the sound chip before the row is
      // selected. With V held, row 0 reads 0x08; a column mask of 0xf7 leaves 0x08 after
      // inversion, and bit 3 is set. A mask of 0xff selects no column and clears it.
      const int row = inport_read((data & 7) + 1);
      port_b_in = row & ~column_mask & 0xff ? data | 0x08 : data & ~0x08;
      break;
    }
    case VIA_PORT_A:
    case VIA_PORT_A_NH:
      port_a_out = data;
      psg_bus_step();
      break;
    case VIA_DDR_B: port_b_dir = data; break;
    case VIA_DDR_A: port_a_dir = data; break;
    case VIA_PCR:
      // The stored port A byte takes part in the bus step, so a program can set the data first and
      // pulse the control lines afterwards.
      pcr = data;
      psg_bus_step();
      break;
    default: break;
  }
}

int oric_via_r(int offset) {
  switch (offset & 0x0f) {
    case VIA_PORT_B: return port_b_in;
    case VIA_PORT_A:
    case VIA_PORT_A_NH: return port_a_out & ~port_a_dir & 0xff;
    case VIA_DDR_B: return port_b_dir;
    case VIA_DDR_A: return port_a_dir;
    case VIA_PCR: return pcr;
    // Registers without a case read back the last byte stored, or 0 when there is no copy.
    default: return via_regs ? via_regs[offset & 0x0f] : 0;
  }
}

// --- frame routine ---

int oric_frame_callback() {
  // Five of six calls end here without an interrupt; the sixth does the 100 Hz work.
  if (++tick < 6) return intgen_none();
  tick = 0;
  // The counter stops at 0, so the tape is opened once, 400 steps or four seconds after the start.
  // A start address of 0 or 0x5555 causes no jump; 0x5555 is also what two untouched RAM bytes
  // hold after initialisation.
  if (autoload > 0 && --autoload == 0 && oric_tape_open() == 0) {
    const int start = oric_tape_state().start;
    if (start != 0 && start != 0x5555) cpu_write_pc(unsigned(start));
  }
  if (splash > 0 && --splash == 0) oric_set_splash(0);
  // Phase 0 begins at step 30 and phase 1 at step 60, where the count restarts: 0.3 seconds each.
  if (++blink == 30) oric_set_blink_phase(0);
  if (blink > 59) {
    oric_set_blink_phase(1);
    blink = 0;
  }
  // The enable is taken from the IER copy at each step, so a program's write to that register
  // takes effect at the next step, not at once.
  const int ier = via_regs ? via_regs[VIA_IER] : 0;
  irq_enable_w(0, (ier & 0xf0) != 0);
  // The IFR has no case in oric_via_w, so this only updates the copy: bit 6, the timer 1 flag, is
  // set along with the upper four enable bits.
  if (via_regs) oric_via_w(VIA_IFR, via_regs[VIA_IFR] | 0x40 | (ier & 0xf0));
  return intgen_irq();
}

// --- machine ---

void oric_init_machine() {
  std::free(via_regs);
  // If this allocation fails the machine still runs, because each use of the copy tests for null.
  via_regs = static_cast<uint8_t*>(std::calloc(16, 1));
  uint8_t* mem = Machine->region_base[0];
  // Fills 0x0000-0xbfff and stops just below the ROM.
  std::memset(mem, 0x55, 0xc000);
  autoload = 400;
  // The splash lasts 2.5 seconds and so ends before the autoload at four.
  splash = 250;
  oric_set_splash(1);
  oric_set_blink_phase(1);
  blink = tick = 0;
  port_b_out = port_b_in = port_b_dir = port_a_out = port_a_dir = pcr = psg_register = column_mask = 0;
  // Interrupts stay off until the frame routine finds enable bits in the IER copy.
  irq_enable_w(0, 0);
  // The ROM's tape reads store 0x69 at 0x03FA (the trap) and return.
  constexpr uint8_t load_patch[] = {0xa9, 0x69, 0x8d, 0xfa, 0x03, 0x60};
  constexpr uint8_t block_patch[] = {0xa9, 0x69, 0x8d, 0xfa, 0x03, 0x28, 0x4c, 0xc8, 0xe7};
  // Written through the region pointer, not the memory map, and the ROM must already be loaded or
  // it would overwrite the patches. They cover 0xe4b2-0xe4b7 and 0xe7b6-0xe7be.
  std::memcpy(mem + 0xe4b2, load_patch, sizeof load_patch);
  std::memcpy(mem + 0xe7b6, block_patch, sizeof block_patch);
  oric_tape_reset();
}

void oric_stop_machine() {
  std::free(via_regs);
  // Nulling the pointer lets late VIA accesses fall back to their null tests and a later start
  // free it harmlessly.
  via_regs = nullptr;
  oric_tape_release();
}

void oric_build_palette(uint8_t* palette, uint16_t* colortable, const uint8_t*) {
  // Bits 0, 1 and 2 of the colour number switch red, green and blue; numbers from 8 up use the
  // brighter level. Colour 11 has bits 0 and 1 set and gives 255, 255, 0, while 3 gives 207, 207,
  // 0. Both 0 and 8 are black.
  for (int c = 0; c < 16; ++c) {
    const int on = c < 8 ? 207 : 255;
    palette[3 * c] = uint8_t(c & 1 ? on : 0);
    palette[3 * c + 1] = uint8_t(c & 2 ? on : 0);
    palette[3 * c + 2] = uint8_t(c & 4 ? on : 0);
  }
  for (int i = 0; i < 256; ++i) colortable[i] = uint16_t(i & 15);  // no drawing reads it
}
