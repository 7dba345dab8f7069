// PDP-1 system driver: its tables (driver, machine, memory map, control boxes
// and sense switches), the program loader, the memory handlers and the
// in-out transfer hook with its device table.
//
// The PDP-1 sees 4,096 words of 18 bits. Region 0 holds one 32-bit host
// word per address of the 16-bit bus (65,536), so that a PC that runs past
// the core memory reads zeros instead of leaving the region; the core's bus
// passes the handlers' whole words through.
#include "systems/pdp1/pdp1.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "core/image_problem.h"
#include "core/memory.h"
#include "core/romload.h"
#include "cpu/pdp1/pdp1.h"
#include "input/inptport.h"
#include "input/input.h"

namespace {

// --- memory ---

constexpr MemReadRange pdp1_readmem[] = {
    {.start = 0x0000, .end = 0xffff, .handler = pdp1_memory_r},
    {},
};
static_assert(map_rows_valid(pdp1_readmem));

constexpr MemWriteRange pdp1_writemem[] = {
    {.start = 0x0000, .end = 0xffff, .handler = pdp1_memory_w},
    {},
};
static_assert(map_rows_valid(pdp1_writemem));

// --- control boxes (port 0) and sense switches (port 1) ---

constexpr InputPort control(uint16_t mask, const char* name, uint16_t key) {
  return port_bit(mask, 0x00, IPT_OTHER, name, key, KEYSEL_NONE);
}
// A sense switch is a setting that its key flips on each press.
constexpr InputPort sense_switch(uint16_t mask, uint16_t def, const char* name, uint16_t key) {
  return {.mask = mask, .default_value = def, .type = IPT_DIP_NAME | IPF_LATCH, .name = name, .key = key,
          .joy = KEYSEL_NONE};
}

}  // namespace

constexpr InputPort pdp1_input_ports[] = {
    port_start(),  // 0: the control boxes
    control(0x01, "Spin Left Player 1", STDKEY_A),
    control(0x02, "Spin Right Player 1", STDKEY_S),
    control(0x04, "Thrust Player 1", STDKEY_D),
    control(0x08, "Fire Player 1", STDKEY_F),
    control(0x10, "Spin Left Player 2", STDKEY_LEFT),
    control(0x20, "Spin Right Player 2", STDKEY_RIGHT),
    control(0x40, "Thrust Player 2", STDKEY_UP),
    control(0x80, "Fire Player 2", STDKEY_DOWN),
    port_start(),  // 1: the sense switches, latched by keys 1-6
    sense_switch(0x80, 0x00, "Sense Switch 1", STDKEY_1), port_dip_setting(0x80, "On"), port_dip_setting(0x00, "Off"),
    sense_switch(0x40, 0x00, "Sense Switch 2", STDKEY_2), port_dip_setting(0x40, "On"), port_dip_setting(0x00, "Off"),
    sense_switch(0x20, 0x00, "Sense Switch 3", STDKEY_3), port_dip_setting(0x20, "On"), port_dip_setting(0x00, "Off"),
    sense_switch(0x10, 0x00, "Sense Switch 4", STDKEY_4), port_dip_setting(0x10, "On"), port_dip_setting(0x00, "Off"),
    sense_switch(0x08, 0x08, "Sense Switch 5", STDKEY_5), port_dip_setting(0x08, "On"), port_dip_setting(0x00, "Off"),
    sense_switch(0x04, 0x00, "Sense Switch 6", STDKEY_6), port_dip_setting(0x04, "On"), port_dip_setting(0x00, "Off"),
    port_end(),
};
static_assert(ports_valid(pdp1_input_ports));

namespace {

constexpr MachineSetup pdp1_machine = {
    .cpus = {{
        .type = CPU_PDP1,
        .clock = 2000000,
        .region = 0,
        .read_map = pdp1_readmem,
        .write_map = pdp1_writemem,
    }},
    .frame_rate = 60,
    .vblank_duration = 2500,
    .slices_per_frame = 1,
    .init_machine = pdp1_init_machine,
    .bitmap_width = 512,
    .bitmap_height = 512,
    .visible_rect = {0, 511, 0, 511},
    .gfx_decode = nullptr,
    .color_count = 4,
    .color_table_size = 4,
    .vh_build_palette = pdp1_build_palette,
    .video_flags = 0,
    .vh_start = pdp1_vh_start,
    .vh_stop = pdp1_vh_stop,
    .vh_draw = pdp1_vh_draw,
    .sound_flags = 0,
    .sounds = {},
};

}  // namespace

const SystemDriver driver_pdp1 = {
    .source_path = "systems/pdp1/pdp1.cpp",
    .cloneof = nullptr,
    .name = "pdp1",
    .description = "pdp1 SPACEWAR!",
    .year = "1962",
    .manufacturer = "Digital Equipment Corporation",
    .setup = &pdp1_machine,
    .on_init = nullptr,
    .roms = nullptr,
    .load_rom = pdp1_rom_load,
    .id_rom = pdp1_rom_id,
    .port_rows = pdp1_input_ports,
    .flags = 0,
};

// --- the program file ---

namespace {

// Says a problem with the program file in the log and on the console.
void tell(const char* text) {
  logerror("%s", text);
  std::printf("%s", text);
  std::fflush(stdout);
}

}  // namespace

int pdp1_rom_id(const char*, const char*) { return 0; }

int pdp1_rom_load() {
  // The PDP-1 always runs its one program file; a name given on the
  // command line is not used, and the user is told so.
  const std::string& given = run_options.rom_names[0];
  if (given.empty()) logerror("PDP1: no file specified (doesn't matter, not used anyway)!\n");
  else logerror("PDP1: file specified, but ignored");
  OsdFile* f = osd_fopen(Machine->game->name, PDP1_PROGRAM_FILE, FILEKIND_IMAGE_READ, 0);
  if (!f) {
    tell("PDP1: can't find SPACEWAR.BIN\n");
    image_problem_set(PDP1_PROGRAM_FILE, "no such file");
    return 1;
  }
  if (!given.empty()) {
    std::printf("PDP1: file specified, but ignored: %s (the PDP-1 runs %s)\n", given.c_str(), PDP1_PROGRAM_FILE);
    std::fflush(stdout);
  }
  uint8_t* memory = region_create(0, PDP1_MEMORY_BYTES, 0);
  if (!memory) {
    osd_frelease(f);
    tell("PDP1: Memory allocation failed!\n");
    return 1;
  }
  mem_current_base = memory;
  const int got = osd_fgetbytes(f, memory, PDP1_PROGRAM_BYTES);
  osd_frelease(f);
  // A short file would leave the program's end as zeros; it is refused.
  if (got < PDP1_PROGRAM_BYTES) {
    char text[128];
    std::snprintf(text, sizeof text, "PDP1: %s has %d bytes, not the %d of a PDP-1 program\n", PDP1_PROGRAM_FILE,
                  got < 0 ? 0 : got, PDP1_PROGRAM_BYTES);
    tell(text);
    image_problem_set(PDP1_PROGRAM_FILE, "shorter than 16,384 bytes");
    return 1;
  }
  // Big-endian words into host order, each kept to the PDP-1's 18 bits (a
  // wider word would be an undefined instruction to the core).
  for (int i = 0; i < PDP1_PROGRAM_WORDS; ++i) {
    uint8_t* p = memory + 4 * i;
    const uint32_t word = (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]) & PDP1_WORD_MASK;
    std::memcpy(p, &word, 4);
  }
  return 0;
}

// --- machine ---

namespace {
// The PDP-1 core reads its instructions through the bus: the opcode base is
// never re-pointed.
int opcode_bases_set(int) { return -1; }
}  // namespace

void pdp1_init_machine() {
  pdp1_iot_hook = pdp1_iot;
  mem_set_opcode_hook(0, opcode_bases_set);
  pdp1_typewriter_reset();
}

int pdp1_memory_r(int offset) {
  const uint8_t* memory = Machine->region_base[0];
  if (!memory || offset < 0 || offset >= PDP1_MEMORY_BYTES / 4) return 0;
  uint32_t word;
  std::memcpy(&word, memory + 4 * offset, 4);
  return int(word);
}

void pdp1_memory_w(int offset, int data) {
  uint8_t* memory = Machine->region_base[0];
  if (!memory || offset < 0 || offset >= PDP1_MEMORY_BYTES / 4) return;
  const uint32_t word = uint32_t(data);
  std::memcpy(memory + 4 * offset, &word, 4);
}

// --- in-out transfers ---

namespace {

// Device numbers (octal) of the IOT instruction's low 6 bits.
enum : unsigned { DEVICE_NONE = 000, DEVICE_RPA = 001, DEVICE_TYI = 004, DEVICE_DPY = 007, DEVICE_CONTROLS = 011,
                  DEVICE_RRB = 030 };

// The control boxes' switches in the IO word the game reads.
struct ControlBit {
  uint8_t port_bit;
  uint32_t io_bit;
};
constexpr ControlBit control_bits[] = {
    {0x08, 0x00001},  // Fire Player 1
    {0x04, 0x00002},  // Thrust Player 1
    {0x01, 0x00004},  // Spin Left Player 1
    {0x02, 0x00008},  // Spin Right Player 1
    {0x80, 0x04000},  // Fire Player 2
    {0x40, 0x08000},  // Thrust Player 2
    {0x10, 0x10000},  // Spin Left Player 2
    {0x20, 0x20000},  // Spin Right Player 2
};

void not_emulated(const char* name, uint32_t io) {
  logerror("\nWarning, %s instruction not fully emulated: io=0%06o, y=0%06o, pc=0%06o", name, io,
           cpu_read_register(PDP1_REG_Y), cpu_read_register(PDP1_REG_PC));
}

}  // namespace

int pdp1_iot(uint32_t* io, uint32_t) {
  switch (cpu_read_register(PDP1_REG_Y) & 077) {
    case DEVICE_NONE:
      return 5;
    case DEVICE_RPA:
      not_emulated("RPA", *io);
      cpu_write_register(PDP1_REG_FLAG1, 0);
      return 10;
    case DEVICE_TYI:
      not_emulated("TYI", *io);
      *io = uint32_t(pdp1_typewriter_code()) & 077;
      pdp1_typewriter_set_code(0);
      return 10;
    case DEVICE_DPY:
      pdp1_plot((cpu_read_register(PDP1_REG_AC) + 0x20000) & PDP1_DISPLAY_FULL, (*io + 0x20000) & PDP1_DISPLAY_FULL);
      return 10;
    case DEVICE_CONTROLS: {
      const int pressed = inport_read(0);
      *io = 0;
      for (const ControlBit& c : control_bits)
        if (pressed & c.port_bit) *io |= c.io_bit;
      return 10;
    }
    case DEVICE_RRB:
      not_emulated("RRB", *io);
      cpu_write_register(PDP1_REG_FLAG1, 0);
      *io = 0;
      return 5;
    default:
      logerror("\nNot supported IOT command: io=0%06o, y=0%06o, pc=0%06o", *io, cpu_read_register(PDP1_REG_Y),
               cpu_read_register(PDP1_REG_PC));
      return 5;
  }
}
