// Vectrex and Spectrum I+ system drivers: their tables (drivers, machines,
// memory maps, ROM lists, input ports, VIA configurations), the cartridge
// loader and identifier, the RAM mirror, the VIA's input and interrupt glue
// and the 3D imager's settings and wheel timing.
#include "systems/vectrex/vectrex.h"

#include <cstring>
#include <string>

#include "chips/via6522.h"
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
#include "sound/ay8910.h"
#include "sound/dac.h"
#include "video/vector.h"

using Via = Via6522<VIA6522_FIRST>;

// --- driver state (kept across runs of one program run) ---

uint8_t* vectrex_ram = nullptr;
uint8_t vectrex_port_a = 0;
uint8_t vectrex_port_b = 0;
int vectrex_irq_level = 0;
int vectrex_imager_state = 0;
int vectrex_imager_colors[6] = {7, 7, 7, 7, 7, 7};
int vectrex_beam_color = 7;
double vectrex_wheel_period = 0;
uint8_t vectrex_imager_sync_flag = 0;
VectrexPointFn vectrex_point_fn = vector_point_add;
int vectrex_t2_refresh = 0;

//                                                first  second       third
constexpr ImagerWheel vectrex_wheels[VECTREX_WHEELS] = {
    {0.0, 0.1527777777777778, 0.34444444444444444},   // 0 "narrow.bin"
    {0.0, 0.16111111111111112, 0.18888888888888888},  // 1 "mine3.bin"
    {0.0, 0.1527777777777778, 0.34444444444444444},   // 2 "crazy.bin"
    {0.0, 0.16666666666666666, 0.3333333333333333},   // 3 any other
};
static_assert(vectrex_wheels[VECTREX_DEFAULT_WHEEL].second == 60.0 / 360);

const ImagerWheel* vectrex_imager_wheel = &vectrex_wheels[VECTREX_DEFAULT_WHEEL];

namespace {

constexpr int kCartridgeSpace = 0x8000;

// --- memory ---

constexpr MemReadRange vectrex_readmem[] = {
    {.start = 0x0000, .end = 0x7fff, .handler = MAP_ROM},  // cartridge
    {.start = 0xc800, .end = 0xcbff, .handler = vectrex_ram_mirror_r},
    {.start = 0xcc00, .end = 0xcfff, .handler = vectrex_ram_mirror_r},
    {.start = 0xd000, .end = 0xd7ff, .handler = Via::handlers[0].reg_read},
    {.start = 0xe000, .end = 0xffff, .handler = MAP_ROM},  // BIOS
    {},
};
static_assert(map_rows_valid(vectrex_readmem));

constexpr MemWriteRange vectrex_writemem[] = {
    {.start = 0x0000, .end = 0x7fff, .handler = MAP_ROM},
    {.start = 0xc800, .end = 0xcbff, .handler = vectrex_ram_mirror_w, .base_out = &vectrex_ram},
    {.start = 0xcc00, .end = 0xcfff, .handler = vectrex_ram_mirror_w},
    {.start = 0xd000, .end = 0xd7ff, .handler = Via::handlers[0].reg_write},
    {.start = 0xe000, .end = 0xffff, .handler = MAP_ROM},
    {},
};
static_assert(map_rows_valid(vectrex_writemem));

constexpr MemReadRange raaspec_readmem[] = {
    {.start = 0x0000, .end = 0x7fff, .handler = MAP_ROM},  // spectrum.bin
    {.start = 0x8000, .end = 0x87ff, .handler = MAP_RAM},
    {.start = 0xc800, .end = 0xcbff, .handler = vectrex_ram_mirror_r},
    {.start = 0xcc00, .end = 0xcfff, .handler = vectrex_ram_mirror_r},
    {.start = 0xd000, .end = 0xd7ff, .handler = Via::handlers[0].reg_read},
    {.start = 0xe000, .end = 0xffff, .handler = MAP_ROM},
    {},
};
static_assert(map_rows_valid(raaspec_readmem));

constexpr MemWriteRange raaspec_writemem[] = {
    {.start = 0x0000, .end = 0x7fff, .handler = MAP_ROM},
    {.start = 0x8000, .end = 0x87ff, .handler = MAP_RAM},
    {.start = 0xa000, .end = 0xa000, .handler = raaspec_led_w},
    {.start = 0xc800, .end = 0xcbff, .handler = vectrex_ram_mirror_w, .base_out = &vectrex_ram},
    {.start = 0xcc00, .end = 0xcfff, .handler = vectrex_ram_mirror_w},
    {.start = 0xd000, .end = 0xd7ff, .handler = Via::handlers[0].reg_write},
    {.start = 0xe000, .end = 0xffff, .handler = MAP_ROM},
    {},
};
static_assert(map_rows_valid(raaspec_writemem));

// --- ROMs ---

constexpr RomModule vectrex_roms[] = {
    rom_region(0x10000, 0),
    rom_load("system.img", 0xe000, 0x2000, 0xba13fb57),
    rom_end(),
};
static_assert(rom_list_valid(vectrex_roms));

constexpr RomModule raaspec_roms[] = {
    rom_region(0x10000, 0),
    rom_load("spectrum.bin", 0x0000, 0x8000, 0x20af7f3f),
    rom_load("system.img", 0xe000, 0x2000, 0xba13fb57),
    rom_end(),
};
static_assert(rom_list_valid(raaspec_roms));

constexpr const char* vectrex_extensions[] = {"bin", nullptr};

constexpr InputPort button(uint16_t mask, uint32_t type) { return port_bit(mask, 0xffff, type); }
constexpr InputPort stick(uint16_t mask, uint32_t type) { return port_bit(mask, 0, type); }
constexpr InputPort setting(uint16_t value, const char* name) { return port_dip_setting(value, name); }

}  // namespace

// --- input ports ---

constexpr InputPort vectrex_input_ports[] = {
    port_start(),  // 0: the buttons, read through the sound chip's port A; 0 while pressed
    button(0x01, IPT_FIRE1), button(0x02, IPT_FIRE2), button(0x04, IPT_FIRE3), button(0x08, IPT_FIRE4),
    button(0x10, IPT_FIRE1 | IPF_P2), button(0x20, IPT_FIRE2 | IPF_P2),
    button(0x40, IPT_FIRE3 | IPF_P2), button(0x80, IPT_FIRE4 | IPF_P2),
    port_start(),  // 1: the sticks, for the comparator; 1 while pressed
    stick(0x01, IPT_STICK_RIGHT), stick(0x02, IPT_STICK_LEFT), stick(0x04, IPT_STICK_UP),
    stick(0x08, IPT_STICK_DOWN),
    stick(0x10, IPT_STICK_RIGHT | IPF_P2), stick(0x20, IPT_STICK_LEFT | IPF_P2),
    stick(0x40, IPT_STICK_UP | IPF_P2), stick(0x80, IPT_STICK_DOWN | IPF_P2),
    port_start(),  // 2: the 3D imager
    port_dip_name(0x01, 0x00, "3D Imager"),
    setting(0x01, "On"), setting(0x00, "Off"),
    port_dip_name(0x02, 0x00, "Separate images"),
    setting(0x02, "Yes"), setting(0x00, "No"),
    port_dip_name(0x1c, 0x10, "Left eye"),
    setting(0x00, "Black"), setting(0x04, "Red"), setting(0x08, "Green"), setting(0x0c, "Blue"),
    setting(0x10, "Color"),
    port_dip_name(0xe0, 0x80, "Right eye"),
    setting(0x00, "Black"), setting(0x20, "Red"), setting(0x40, "Green"), setting(0x60, "Blue"),
    setting(0x80, "Color"),
    port_start(),  // 3
    port_dip_name(0x01, 0x01, "Timer 2 refresh"),
    setting(0x01, "Yes"), setting(0x00, "No"),
    port_end(),
};
static_assert(ports_valid(vectrex_input_ports));

constexpr InputPort raaspec_input_ports[] = {
    port_start(),  // 0: eight buttons, 0 while pressed
    button(0x01, IPT_FIRE1), button(0x02, IPT_FIRE2), button(0x04, IPT_FIRE3), button(0x08, IPT_FIRE4),
    button(0x10, IPT_FIRE5), button(0x20, IPT_FIRE6), button(0x40, IPT_FIRE7), button(0x80, IPT_FIRE8),
    port_start(),  // 1: the coin switch, 1 while pressed
    stick(0x01, IPT_COIN_A),
    port_end(),
};
static_assert(ports_valid(raaspec_input_ports));

// --- VIA configurations (attached by the video start) ---

// The two differ in port B's inputs only: the Spectrum I+ has its coin switch
// where the Vectrex has the joystick comparator.
namespace {
constexpr Via6522Config vectrex_via(MemReadFn in_b) {
  return {
      .in_a = vectrex_via_port_a_r,
      .in_b = in_b,
      .out_a = vectrex_via_port_a_w,
      .out_b = vectrex_via_port_b_w,
      .out_ca2 = vectrex_via_ca2_w,
      .irq = vectrex_via_irq,
      .out_shift = vectrex_via_shift_w,
      .t2_hook = vectrex_via_t2_hook,
  };
}
}  // namespace
constexpr Via6522Config vectrex_via_config = vectrex_via(vectrex_via_port_b_r);
constexpr Via6522Config raaspec_via_config = vectrex_via(raaspec_via_port_b_r);

namespace {

// --- machines ---

constexpr Ay8910Config vectrex_ay8910 = {
    .count = 1, .clock = 1500000, .levels = {20}, .gain = {0}, .port_a_read = {inport0_r}};
constexpr DacConfig vectrex_dac_config = {.count = 1, .levels = {50}};

constexpr MachineSetup vectrex_setup(const MemReadRange* read, const MemWriteRange* write,
                                     void (*palette)(uint8_t*, uint16_t*, const uint8_t*), int (*start)(),
                                     void (*draw)(PixelBitmap*, int)) {
  return {
      .cpus = {{
          .type = CPU_M6809,
          .clock = 1500000,
          .region = 0,
          .read_map = read,
          .write_map = write,
          // The IRQ comes from the VIA alone.
          .frame_interrupt = nullptr,
          .frame_interrupts = 0,
      }},
      .frame_rate = 40,
      .vblank_duration = 0,
      .slices_per_frame = 1,
      .bitmap_width = 380,
      .bitmap_height = 480,
      // Larger than the bitmap: the vector display scales it to the bitmap,
      // and the beam's centre comes from it.
      .visible_rect = {0, 500, 0, 600},
      .gfx_decode = nullptr,  // no tiles
      .color_count = 254,
      .color_table_size = 0,
      .vh_build_palette = palette,
      .video_flags = VIDEO_IS_VECTOR,
      .vh_start = start,
      .vh_stop = vectrex_vh_stop,
      .vh_draw = draw,
      .sound_flags = 0,
      .sounds = {{.kind = SOUND_AY8910, .config = &vectrex_ay8910}, {.kind = SOUND_DAC, .config = &vectrex_dac_config}},
  };
}

constexpr MachineSetup vectrex_machine =
    vectrex_setup(vectrex_readmem, vectrex_writemem, vectrex_vh_init_palette, vectrex_vh_start, vectrex_vh_draw);
constexpr MachineSetup raaspec_machine =
    vectrex_setup(raaspec_readmem, raaspec_writemem, raaspec_vh_init_palette, raaspec_vh_start, raaspec_vh_draw);

OsdFile* open_image(const char* system, const char* name) { return osd_fopen(system, name, FILEKIND_IMAGE_READ, 0); }

// The Vectrex takes one cartridge (its first 32 KB are read); the Spectrum
// I+ cabinet runs its own ROMs and takes no image.
constexpr ImageKind vectrex_images[] = {
    {.list = IMAGE_LIST_ROM, .what = "Vectrex cartridge"},
    {},
};
static_assert(image_kinds_valid(vectrex_images));
constexpr ImageKind raaspec_images[] = {
    {},
};
static_assert(image_kinds_valid(raaspec_images));

}  // namespace

const SystemDriver driver_vectrex = {
    .source_path = "systems/vectrex/vectrex.cpp",
    .cloneof = nullptr,
    .name = "vectrex",
    .description = "GCE Vectrex",
    .year = "1982",
    .manufacturer = "General Consumer Electronics",
    .setup = &vectrex_machine,
    .on_init = nullptr,
    .roms = vectrex_roms,
    .load_rom = vectrex_load_rom,
    .id_rom = vectrex_id_rom,
    .file_extensions = vectrex_extensions,
    .cartridge_slots = 1,
    .port_rows = vectrex_input_ports,
    .flags = 0,
    .image_kinds = vectrex_images,
};

const SystemDriver driver_raaspec = {
    .source_path = "systems/vectrex/vectrex.cpp",
    .cloneof = nullptr,
    .name = "raaspec",
    .description = "RA+A Spectrum I+",
    .year = "1984",
    .manufacturer = "Cabinet maker",
    .setup = &raaspec_machine,
    .on_init = nullptr,
    .roms = raaspec_roms,
    .load_rom = nullptr,
    .id_rom = nullptr,
    .file_extensions = nullptr,
    .cartridge_slots = 1,
    .port_rows = raaspec_input_ports,
    .flags = 0,
    .image_kinds = raaspec_images,
};

// --- cartridges ---

int vectrex_wheel_for(const char* name) {
  static constexpr struct {
    const char* name;
    int row;
  } kChoices[] = {{"narrow.bin", 0}, {"crazy.bin", 2}, {"mine3.bin", 1}};
  int row = VECTREX_DEFAULT_WHEEL;
  for (const auto& c : kChoices)
    if (name && std::strcmp(name, c.name) == 0) row = c.row;
  return row;
}

int vectrex_load_rom() {
  const char* system = Machine->game->name;
  const std::string& image = run_options.rom_names[0];
  std::memset(mem_current_base, 0x01, kCartridgeSpace);
  OsdFile* f = nullptr;
  if (image.empty()) {
    logerror("Vectrex: no cartridge specified!\n");
  } else {
    f = open_image(system, image.c_str());
    if (!f) {
      logerror("Vectrex - Unable to locate cartridge: %s\n", image.c_str());
      return image_refused(system, image, "cannot be opened");
    }
  }
  if (f) {
    // A longer image is cut at 32 KB; a shorter one leaves 0x01 behind it.
    osd_fgetbytes(f, mem_current_base, kCartridgeSpace);
    osd_frelease(f);
  }
  vectrex_imager_wheel = &vectrex_wheels[vectrex_wheel_for(image.c_str())];
  return 0;
}

int vectrex_id_rom(const char* file_name, const char* system_name) {
  if (!file_name || !file_name[0]) return 1;
  OsdFile* f = open_image(system_name, file_name);
  if (!f) return 0;
  char magic[5] = {};
  const int got = osd_fgetbytes(f, magic, 5);
  osd_frelease(f);
  return got == 5 && std::memcmp(magic, "g GCE", 5) == 0;
}

// --- RAM, interrupt, ports ---

int vectrex_ram_mirror_r(int offset) { return vectrex_ram ? vectrex_ram[offset & 0x3ff] : 0xff; }
void vectrex_ram_mirror_w(int offset, int data) {
  if (vectrex_ram) vectrex_ram[offset & 0x3ff] = uint8_t(data);
}

void vectrex_via_irq(int level) {
  if (level == vectrex_irq_level) return;
  cpu_drive_irq_line(0, 0, level ? LINE_STATE_ASSERT : LINE_STATE_CLEAR);
  vectrex_irq_level = level;
}

int vectrex_via_port_a_r(int) {
  // Port B bit 3 set, bit 4 clear: the sound chip drives the bus. A wheel
  // index pulse shows there once as bit 7 = 0.
  if ((vectrex_port_b & 0x18) == 0x08) {
    vectrex_port_a = uint8_t(ay8910_0_read(0) & ~(vectrex_imager_sync_flag & 0x80));
    vectrex_imager_sync_flag &= 0x7f;
  }
  return vectrex_port_a;
}

// The joystick comparator: the program puts a level on the DAC and asks
// whether the pot selected by port B bits 1-2 is above it. A digital stick
// answers as a pot at its minimum, centre or maximum would.
int vectrex_via_port_b_r(int) {
  const int k = vectrex_port_b & 6;
  const int sticks = inport_read(1);
  int above;
  if (vectrex_port_a & 0x80)
    above = (sticks >> (k + 1)) & 1 ? 0 : 1;  // negative level: below only when pressed negative
  else
    above = (sticks >> k) & 1;
  vectrex_port_b = uint8_t((vectrex_port_b & ~0x20) | (above << 5));
  return vectrex_port_b;
}

int raaspec_via_port_b_r(int) { return (inport_read(1) & 1) << 6 | (vectrex_port_b & 0xbf); }

// --- 3D imager ---

void vectrex_imager_update() {
  const int settings = inport_read(2);
  vectrex_t2_refresh = inport_read(3) & 1;
  if (!(settings & 1)) {
    // A wheel once started keeps turning, now with white segments.
    vectrex_point_fn = vector_point_add;
    vectrex_beam_color = 7;
    for (int& c : vectrex_imager_colors) c = 7;
    return;
  }
  if (vectrex_imager_state == 0) vectrex_imager_state = 1;
  vectrex_point_fn = (settings & 2) ? vectrex_imager_point_add : vector_point_add;
  const bool mine3 = vectrex_imager_wheel == &vectrex_wheels[1];
  auto eye = [&](int value, int first) {
    //                             Black     Red       Green     Blue
    static constexpr int kPlain[4][3] = {{0, 0, 0}, {8, 8, 8}, {2, 2, 2}, {1, 1, 1}};
    static constexpr int kColor[2][3] = {{2, 4, 1}, {4, 2, 1}};  // other wheels, "mine3.bin"
    const int* row = value < 4 ? kPlain[value] : value == 4 ? kColor[mine3] : nullptr;
    if (row)
      for (int i = 0; i < 3; ++i) vectrex_imager_colors[first + i] = row[i];
  };
  eye((settings >> 2) & 7, 0);
  eye((settings >> 5) & 7, 3);
}

void vectrex_imager_color_step(int index) {
  if (index >= 0 && index < 6) vectrex_beam_color = vectrex_imager_colors[index];
}

void vectrex_imager_sync(double period) {
  const ImagerWheel& w = *vectrex_imager_wheel;
  vectrex_wheel_period = period;
  Via::ca1_edge(0, 1);
  Via::ca1_edge(0, 0);
  vectrex_imager_state = 2;
  vectrex_imager_sync_flag |= 0x80;
  vectrex_beam_color = vectrex_imager_colors[5];
  // Pool exhausted: that step is simply lost.
  timer_add_oneshot(period * w.second, 3, vectrex_imager_color_step);
  timer_add_oneshot(period * w.third, 4, vectrex_imager_color_step);
  timer_add_oneshot(period * 0.5, 0, vectrex_imager_half_turn);
}

void vectrex_imager_half_turn(int) {
  const ImagerWheel& w = *vectrex_imager_wheel;
  vectrex_beam_color = vectrex_imager_colors[2];
  vectrex_imager_state = 1;
  timer_add_oneshot(vectrex_wheel_period * w.second, 0, vectrex_imager_color_step);
  timer_add_oneshot(vectrex_wheel_period * w.third, 1, vectrex_imager_color_step);
}
