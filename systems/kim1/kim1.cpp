// KIM-1 system driver: its tables (driver, machine, memory map, ROMs, keypad),
// the two 6530 RIOTs (ports, keypad scan, LED digits, cassette bit, interval
// timers and their interrupt), the .kim loader and the machine's start.
#include "systems/kim1/kim1.h"

#include <cstdio>
#include <cstring>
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
#include "core/timer.h"
#include "input/inptport.h"
#include "input/input.h"
#include "sound/dac.h"
#include "video/tiles.h"

namespace {

// --- memory ---

constexpr MemReadRange kim1_reads[] = {
    {.start = 0x0000, .end = 0x03ff, .handler = MAP_RAM},
    {.start = 0x1700, .end = 0x173f, .handler = m6530_0_r},
    {.start = 0x1740, .end = 0x177f, .handler = m6530_1_r},
    {.start = 0x1780, .end = 0x17bf, .handler = MAP_RAM},  // RIOT RAM
    {.start = 0x17c0, .end = 0x17ff, .handler = MAP_RAM},
    {.start = 0x1800, .end = 0x1bff, .handler = MAP_ROM},  // 6530-003
    {.start = 0x1c00, .end = 0x1fff, .handler = MAP_ROM},  // 6530-002
    {.start = 0x2000, .end = 0xffff, .handler = kim1_mirror_r},
    {},
};
constexpr MemWriteRange kim1_writes[] = {
    {.start = 0x0000, .end = 0x03ff, .handler = MAP_RAM},
    {.start = 0x1700, .end = 0x173f, .handler = m6530_0_w},
    {.start = 0x1740, .end = 0x177f, .handler = m6530_1_w},
    {.start = 0x1780, .end = 0x17bf, .handler = MAP_RAM},
    {.start = 0x17c0, .end = 0x17ff, .handler = MAP_RAM},
    {.start = 0x1800, .end = 0x1bff, .handler = MAP_ROM},
    {.start = 0x1c00, .end = 0x1fff, .handler = MAP_ROM},
    {.start = 0x2000, .end = 0xffff, .handler = kim1_mirror_w},
    {},
};
static_assert(map_rows_valid(kim1_reads) && map_rows_valid(kim1_writes));

// --- ROMs ---

constexpr RomModule kim1_roms[] = {
    rom_region(0x10000, 0),
    rom_load("6530-003.bin", 0x1800, 0x0400, 0xa2a56502),
    rom_load("6530-002.bin", 0x1c00, 0x0400, 0x2b08e923),
    rom_region(0x2400, 1),  // LED digit tiles, drawn at start
    rom_region(0x0a20, 2),  // key tiles
    rom_end(),
};
static_assert(rom_list_valid(kim1_roms));

constexpr const char* kim1_extensions[] = {"kim", nullptr};

// --- graphics ---

constexpr TileLayout kim1_led_layout = {
    .width = 18,
    .height = 24,
    .total = 128,
    .planes = 1,
    .plane_offset = {0},
    .x_offset = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17},
    .y_offset = {0 * 24,  1 * 24,  2 * 24,  3 * 24,  4 * 24,  5 * 24,  6 * 24,  7 * 24,
                 8 * 24,  9 * 24,  10 * 24, 11 * 24, 12 * 24, 13 * 24, 14 * 24, 15 * 24,
                 16 * 24, 17 * 24, 18 * 24, 19 * 24, 20 * 24, 21 * 24, 22 * 24, 23 * 24},
    .char_increment = 24 * 24,
};
constexpr TileLayout kim1_key_layout = {
    .width = 24,
    .height = 18,
    .total = 24,
    .planes = 2,
    .plane_offset = {0, 1},
    .x_offset = {0,  2,  4,  6,  8,  10, 12, 14, 16, 18, 20, 22,
                 24, 26, 28, 30, 32, 34, 36, 38, 40, 42, 44, 46},
    .y_offset = {0 * 48,  1 * 48,  2 * 48,  3 * 48,  4 * 48,  5 * 48,  6 * 48,  7 * 48,  8 * 48,
                 9 * 48,  10 * 48, 11 * 48, 12 * 48, 13 * 48, 14 * 48, 15 * 48, 16 * 48, 17 * 48},
    .char_increment = 18 * 48,
};
constexpr TileDecodeEntry kim1_gfxdecode[] = {
    {1, 0, &kim1_led_layout, 0, 16},
    {2, 0, &kim1_key_layout, 32, 2},
    {-1, 0, nullptr, 0, 0},
};

// --- keypad ---

constexpr InputPort key(uint16_t mask, const char* name, uint16_t code) {
  return port_bit(mask, mask, IPT_OTHER, name, code, KEYSEL_DEFAULT);
}
constexpr InputPort no_key(uint16_t mask) { return port_bit(mask, 0x00, IPT_OTHER | IPF_DISABLED); }

}  // namespace

constexpr InputPort kim1_input_ports[] = {
    port_start(),  // 0
    no_key(0x80),
    key(0x40, "0.6: 0", STDKEY_0), key(0x20, "0.5: 1", STDKEY_1), key(0x10, "0.4: 2", STDKEY_2),
    key(0x08, "0.3: 3", STDKEY_3), key(0x04, "0.2: 4", STDKEY_4), key(0x02, "0.1: 5", STDKEY_5),
    key(0x01, "0.0: 6", STDKEY_6),
    port_start(),  // 1
    no_key(0x80),
    key(0x40, "1.6: 7", STDKEY_7), key(0x20, "1.5: 8", STDKEY_8), key(0x10, "1.4: 9", STDKEY_9),
    key(0x08, "1.3: A", STDKEY_A), key(0x04, "1.2: B", STDKEY_B), key(0x02, "1.1: C", STDKEY_C),
    key(0x01, "1.0: D", STDKEY_D),
    port_start(),  // 2
    no_key(0x80),
    key(0x40, "2.6: E", STDKEY_E), key(0x20, "2.5: F", STDKEY_F), key(0x10, "2.4: AD (F1)", STDKEY_F1),
    key(0x08, "2.3: DA (F2)", STDKEY_F2), key(0x04, "2.2: +  (CR)", STDKEY_ENTER),
    key(0x02, "2.1: GO (F5)", STDKEY_F5), key(0x01, "2.0: PC (F6)", STDKEY_F6),
    port_start(),  // 3: shown only
    no_key(0x80),
    key(0x40, "sw1: ST (F7)", STDKEY_F7), key(0x20, "sw2: RS (F3)", STDKEY_F3),
    {.mask = 0x10, .default_value = 0x10, .type = IPT_DIP_NAME | IPF_LATCH, .name = "sw3: SS (NumLock)",
     .key = STDKEY_NUMLOCK, .joy = KEYSEL_NONE},
    port_dip_setting(0x00, "single step"), port_dip_setting(0x10, "run"),
    no_key(0x0f),
    port_end(),
};
static_assert(ports_valid(kim1_input_ports));

namespace {

constexpr DacConfig kim1_dac = {.count = 1, .levels = {100}};

constexpr MachineSetup kim1_machine = {
    .cpus = {{
        .type = CPU_M6502,
        .clock = 1000000,
        .region = 0,
        .read_map = kim1_reads,
        .write_map = kim1_writes,
        .frame_interrupt = kim1_frame_callback,
        .frame_interrupts = 1,
    }},
    .frame_rate = 60,
    .vblank_duration = 0,
    .slices_per_frame = 1,
    .init_machine = kim1_init_machine,
    .bitmap_width = 600,
    .bitmap_height = 768,
    .visible_rect = {0, 599, 0, 767},
    .gfx_decode = kim1_gfxdecode,
    .color_count = 768,
    .color_table_size = 256,
    .vh_build_palette = kim1_build_palette,
    .video_flags = 0,
    .vh_start = kim1_vh_start,
    .vh_stop = kim1_vh_stop,
    .vh_draw = kim1_vh_draw,
    .sounds = {{.kind = SOUND_DAC, .config = &kim1_dac}},
};

// --- state ---

Kim1Riot riots[2];
unsigned riot_generation = 0;  // the timer pool the handles belong to

constexpr char kMagic[] = "KIM1";

// Up to two .kim programs: "KIM1", the 9-byte header, the data.
constexpr ImageKind kim1_images[] = {
    {.list = IMAGE_LIST_ROM, .count = 2, .what = "KIM-1 program", .min_length = KIM_HEADER,
     .marks = {{.length = 4, .bytes = kMagic}}, .head = KIM_HEADER, .check = kim1_program_problem},
    {},
};
static_assert(image_kinds_valid(kim1_images));

}  // namespace

const SystemDriver driver_kim1 = {
    .source_path = "systems/kim1/kim1.cpp",
    .cloneof = nullptr,
    .name = "kim1",
    .description = "KIM-1",
    .year = "1975",
    .manufacturer = "Commodore/MOS",
    .setup = &kim1_machine,
    .roms = kim1_roms,
    .load_rom = kim1_rom_load,
    .id_rom = kim1_rom_id,
    .file_extensions = kim1_extensions,
    .cartridge_slots = 1,
    .floppy_drives = 4,
    .rom_decode = kim1_decode_graphics,
    .port_rows = kim1_input_ports,
    .flags = 0,
    .image_kinds = kim1_images,
};

const Kim1Riot& kim1_riot(int chip) { return riots[chip & 1]; }

// --- RIOTs ---

namespace {

void clear_timer_flag(Kim1Riot& r) {
  r.status &= uint8_t(~RIOT_TIMER_FLAG);
  cpu_drive_irq_line(0, 0, LINE_STATE_CLEAR);
}

uint8_t port_value(uint8_t in, uint8_t out, uint8_t dir) { return uint8_t((in & ~dir) | (out & dir)); }

// RIOT 1's port A sees the keypad row that port B selects.
void scan_keypad(Kim1Riot& r) {
  const int row = ((r.port_b_out & r.port_b_dir) >> 1) & 0x0f;
  if (row <= 2) {
    r.port_a_in = uint8_t(inport_read(row));
    return;
  }
  r.port_a_in = 0xff;
  if (row >= 4) logerror("read DRA(%d) $ff\n", row);
}

int riot_read(int chip, int offset) {
  if (offset >= 16) return 0xff;
  Kim1Riot& r = riots[chip];
  switch (offset & 7) {
    case 0:
      if (chip == 1) scan_keypad(r);
      return port_value(r.port_a_in, r.port_a_out, r.port_a_dir);
    case 1: return r.port_a_dir;
    case 2: return port_value(r.port_b_in, r.port_b_out, r.port_b_dir);
    case 3: return r.port_b_dir;
    case 7: {
      const int data = r.status;
      clear_timer_flag(r);
      r.irq_enable = offset & 8;
      return data;
    }
    default:  // 4-6: the timer
      r.irq_enable = offset & 8;
      return r.timer ? int(timer_remaining(r.timer) * r.tick_rate) & 0xff : 0;
  }
}

void start_timer(int chip, double rate, int ticks) {
  Kim1Riot& r = riots[chip];
  if (r.timer && riot_generation == timer_pool_generation()) timer_discard(r.timer);
  r.tick_rate = rate;
  r.timer = timer_add_periodic(ticks / rate, chip, m6530_timer_expired);
  riot_generation = timer_pool_generation();
}

}  // namespace

int m6530_0_r(int offset) { return riot_read(0, offset); }
int m6530_1_r(int offset) { return riot_read(1, offset); }
void m6530_0_w(int offset, int data) { m6530_w(0, offset, data); }
void m6530_1_w(int offset, int data) { m6530_w(1, offset, data); }

void m6530_w(int chip, int offset, int data) {
  if (offset >= 16) return;
  Kim1Riot& r = riots[chip];
  const uint8_t v = uint8_t(data);
  switch (offset & 7) {
    case 0: {
      r.port_a_out = v;
      const int digit = (r.port_b_out & r.port_b_dir) >> 1;
      uint8_t* state = kim1_state();
      if (chip == 1 && digit >= 4 && digit <= 9 && (v & 0x80) && state) {
        state[2 * (digit - 4)] = v & 0x7f;
        state[2 * (digit - 4) + 1] = 15;
      }
      break;
    }
    case 1: r.port_a_dir = v; break;
    case 2: {
      r.port_b_out = v;
      const int line = r.port_b_out & r.port_b_dir;
      if (chip == 1 && (line & 0x3f) == 0x27) dac_signed_level_write(0, line & 0x80 ? 0xff : 0);
      break;
    }
    case 3: r.port_b_dir = v; break;
    default: {  // 4-7: the timer, at 1 MHz divided by 1, 8, 64 or 1024
      constexpr double rates[4] = {1000000.0, 125000.0, 15625.0, 976.5625};
      r.irq_enable = offset & 8;
      clear_timer_flag(r);
      start_timer(chip, rates[offset & 3], v + 1);
      break;
    }
  }
}

void m6530_timer_expired(int chip) {
  Kim1Riot& r = riots[chip & 1];
  r.status |= RIOT_TIMER_FLAG;
  if (r.irq_enable) cpu_drive_irq_line(0, 0, LINE_STATE_ASSERT);
}

// The address lines above A12 are not decoded: 0x2000-0xFFFF shows 0x0000-0x1FFF.
int kim1_mirror_r(int offset) { return bus16_read_byte(offset & 0x1fff); }
void kim1_mirror_w(int offset, int data) { bus16_write_byte(offset & 0x1fff, data); }

// --- images ---

std::string kim1_program_problem(const ImageStart& image) {
  if (image.count < size_t(KIM_HEADER)) return "not a KIM-1 program (shorter than its 9-byte header)";
  const unsigned count = image.bytes[6] | image.bytes[7] << 8;
  if (image.length < uint64_t(KIM_HEADER) + count) return "not a KIM-1 program (shorter than its header's byte count)";
  return "";
}

namespace {

// A program that cannot be loaded fails the load: the core prints "Image
// load failed." and this reason after it.
int refuse(const std::string& name, const char* reason) {
  logerror("%s: %s\n", name.c_str(), reason);
  image_problem_set(name, reason);
  return 1;
}

}  // namespace

int kim1_rom_load() {
  uint8_t* mem = Machine->region_base[0];
  for (int i = 0; i < 2; ++i) {
    const std::string& name = run_options.rom_names[i];
    if (name.empty()) continue;
    OsdFile* f = osd_fopen(Machine->game->name, name.c_str(), FILEKIND_IMAGE_READ, 0);
    if (!f) return image_refused(Machine->game->name, name, "cannot be opened");
    uint8_t header[KIM_HEADER];
    const int got = osd_fgetbytes(f, header, KIM_HEADER);
    if (got < 4 || std::memcmp(header, kMagic, 4) != 0) {
      osd_frelease(f);
      return refuse(name, "not a KIM-1 program (no \"KIM1\" at its start)");
    }
    if (got < KIM_HEADER) {
      osd_frelease(f);
      return refuse(name, "not a KIM-1 program (shorter than its 9-byte header)");
    }
    const int address = header[4] | header[5] << 8, count = header[6] | header[7] << 8;
    logerror("kim1_rom_load: $%04X $%04X $%02X\n", address, count, header[8]);
    // The whole data first, so that a short file leaves memory as it was.
    std::string data(size_t(count), '\0');
    const int read = count ? osd_fgetbytes(f, data.data(), count) : 0;
    osd_frelease(f);
    if (read < count) {
      return refuse(name, "not a KIM-1 program (shorter than its header's byte count)");
    }
    for (int k = 0; k < count; ++k) mem[(address + k) & 0xffff] = uint8_t(data[size_t(k)]);
  }
  return 0;
}

int kim1_rom_id(const char* file_name, const char* system_name) {
  OsdFile* f = osd_fopen(system_name, file_name, FILEKIND_IMAGE_READ, 0);
  if (!f) return 0;
  uint8_t m[4] = {};
  const int got = osd_fgetbytes(f, m, 4);
  osd_frelease(f);
  if (got != 4 || std::memcmp(m, kMagic, 4) != 0) return 0;
  logerror("kim1_rom_id: magic '%s' found\n", kMagic);
  return 1;
}

// --- machine ---

void kim1_init_machine() {
  uint8_t* mem = Machine->region_base[0];
  for (int v : {0x17fa, 0x17fe})
    if (mem[v] == 0 && mem[v + 1] == 0) mem[v] = 0x00, mem[v + 1] = 0x1c;
  for (int chip = 0; chip < 2; ++chip) {
    TimerRecord* old = riots[chip].timer;
    riots[chip] = Kim1Riot{.port_a_in = 0xff, .port_b_in = 0xff, .timer = old};
    start_timer(chip, 1000000.0, 256);
  }
}

int kim1_frame_callback() {
  if (uint8_t* state = kim1_state())
    for (int k = 0; k < 6; ++k)
      if (state[2 * k + 1] > 0) --state[2 * k + 1];
  return intgen_none();
}
