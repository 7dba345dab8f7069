// NEC PC-Engine system driver: its tables (driver, machine, 21-bit memory
// map, the VDC's I/O ports, joypad), the HuCard loader and the backup RAM.
//
// Memory (physical, after the HuC6280's bank registers): the HuCard from 0,
// backup RAM at 0x1EE000, work RAM at 0x1F0000, the VDC at 0x1FE000, the VCE
// at 0x1FE400, the joypad at 0x1FF000; the sound, timer and interrupt
// registers read 0 and ignore writes. All of it lies inside one block of
// 0x200200 bytes, region 0, which the HuCard is loaded into (zero beyond the
// image). An image whose size has bit 0x200 set begins with a 512-byte
// header, which is skipped.
//
// Joypad: writing bit 0 sets the select line (a rise steps the pad number,
// bit 1 clears it); reading gives the buttons (II, I, Select, Run) while the
// line is 0 and the directions (up, right, down, left) while it is 1, a
// pressed one as 0. There is one pad: the pad number changes nothing read.
#include "systems/pce/pce.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "core/image_problem.h"
#include "core/machine_services.h"
#include "core/memory.h"
#include "core/romload.h"
#include "input/inptport.h"
#include "systems/pce/pce_video.h"

uint8_t* pce_bram = nullptr;
uint8_t* pce_user_ram = nullptr;
PceJoypad pce_joypad;

namespace {

// --- memory and ports ---

constexpr MemReadRange pce_readmem[] = {
    {.start = 0x000000, .end = 0x1edfff, .handler = MAP_ROM},
    {.start = 0x1ee000, .end = 0x1effff, .handler = MAP_RAM},  // backup RAM
    {.start = 0x1f0000, .end = 0x1f1fff, .handler = MAP_RAM},  // work RAM
    {.start = 0x1fe000, .end = 0x1fe003, .handler = pce_vdc_port_r},
    {.start = 0x1fe400, .end = 0x1fe407, .handler = pce_vce_port_r},
    {.start = 0x1fe800, .end = 0x1fe80f, .handler = pce_null_r},  // sound
    {.start = 0x1fec00, .end = 0x1fec00, .handler = pce_null_r},  // timer
    {.start = 0x1ff000, .end = 0x1ff000, .handler = pce_joypad_r},
    {.start = 0x1ff402, .end = 0x1ff403, .handler = pce_null_r},  // interrupt registers
    {},
};
static_assert(map_rows_valid(pce_readmem));

constexpr MemWriteRange pce_writemem[] = {
    {.start = 0x000000, .end = 0x1edfff, .handler = MAP_ROM},
    {.start = 0x1ee000, .end = 0x1effff, .handler = MAP_RAM, .base_out = &pce_bram},
    {.start = 0x1f0000, .end = 0x1f1fff, .handler = MAP_RAM, .base_out = &pce_user_ram},
    {.start = 0x1fe000, .end = 0x1fe003, .handler = pce_vdc_port_w},
    {.start = 0x1fe400, .end = 0x1fe407, .handler = pce_vce_port_w},
    {.start = 0x1fe800, .end = 0x1fe80f, .handler = pce_null_w},
    {.start = 0x1fec00, .end = 0x1fec01, .handler = pce_null_w},
    {.start = 0x1ff000, .end = 0x1ff000, .handler = pce_joypad_w},
    {.start = 0x1ff402, .end = 0x1ff403, .handler = pce_null_w},
    {},
};
static_assert(map_rows_valid(pce_writemem));

// ST0, ST1 and ST2 store to ports 0, 2 and 3.
constexpr PortReadRange pce_readport[] = {
    {.start = 0, .end = 3, .handler = pce_vdc_port_r},
    {},
};
constexpr PortWriteRange pce_writeport[] = {
    {.start = 0, .end = 3, .handler = pce_vdc_port_w},
    {},
};
static_assert(map_rows_valid(pce_readport) && map_rows_valid(pce_writeport));

// A pressed control reads 0.
constexpr InputPort pce_input_ports[] = {
    port_start(),
    port_bit(0x01, 0xffff, IPT_FIRE2),
    port_bit(0x02, 0xffff, IPT_FIRE1),
    port_bit(0x04, 0xffff, IPT_FIRE4),
    port_bit(0x08, 0xffff, IPT_FIRE3),
    port_bit(0x10, 0xffff, IPT_STICK_UP),
    port_bit(0x20, 0xffff, IPT_STICK_RIGHT),
    port_bit(0x40, 0xffff, IPT_STICK_DOWN),
    port_bit(0x80, 0xffff, IPT_STICK_LEFT),
    port_end(),
};
static_assert(ports_valid(pce_input_ports));

constexpr MachineSetup pce_machine = {
    .cpus = {{
        .type = CPU_H6280,
        .clock = 7195090,
        .region = 0,
        .read_map = pce_readmem,
        .write_map = pce_writemem,
        .port_read_map = pce_readport,
        .port_write_map = pce_writeport,
        .frame_interrupt = pce_scanline_interrupt,
        .frame_interrupts = PCE_LINES,
    }},
    .frame_rate = 60,
    .vblank_duration = 0,
    .slices_per_frame = 1,
    .init_machine = pce_init_machine,
    .stop_machine = pce_stop_machine,
    .bitmap_width = PCE_BITMAP_WIDTH,
    .bitmap_height = PCE_BITMAP_HEIGHT,
    .visible_rect = {0, PCE_BITMAP_WIDTH - 1, 0, PCE_BITMAP_HEIGHT - 1},
    .gfx_decode = nullptr,
    .color_count = PCE_COLOURS,
    .color_table_size = PCE_COLOURS,
    .vh_build_palette = nullptr,
    .video_flags = VIDEO_MODIFIES_PALETTE,
    .vh_start = pce_vh_start,
    .vh_stop = pce_vh_stop,
    .vh_draw = pce_vh_draw,
    .sound_flags = 0,
    .sounds = {},
};

// The RAM areas as the memory set-up pointed them, else in the block.
uint8_t* area(uint8_t* mapped, int start) {
  if (mapped) return mapped;
  uint8_t* block = Machine->region_base[0];
  return block && Machine->region_size[0] >= start + 0x2000 ? block + start : nullptr;
}

// Any file is a HuCard image; .pce is the usual name.
constexpr const char* pce_extensions[] = {"pce", nullptr};

// One HuCard of up to 2 MB and a 512-byte header.
constexpr ImageKind pce_images[] = {
    {.list = IMAGE_LIST_ROM, .what = "HuCard", .max_length = PCE_BLOCK_SIZE},
    {},
};
static_assert(image_kinds_valid(pce_images));

}  // namespace

const SystemDriver driver_pce = {
    .source_path = "systems/pce/pce.cpp",
    .cloneof = nullptr,
    .name = "pce",
    .description = "PC-Engine",
    .year = "1987",
    .manufacturer = "NEC",
    .setup = &pce_machine,
    .on_init = nullptr,
    .roms = nullptr,
    .load_rom = pce_load_rom,
    .id_rom = pce_id_rom,
    .file_extensions = pce_extensions,
    .cartridge_slots = 1,
    .port_rows = pce_input_ports,
    .flags = SYSTEM_BROKEN,
    .image_kinds = pce_images,
};

// --- HuCard ---

int pce_id_rom(const char*, const char*) {
  logerror("*** pce_id_rom\n");
  return 0;
}

int pce_load_rom() {
  const std::string& name = run_options.rom_names[0];
  const char* system = Machine->game->name;
  logerror("*** pce_load_rom : %s\n", name.c_str());
  if (name.empty()) {
    image_problem_set("", image_none_named(system));
    return 1;
  }
  // A zipped image is refused from its declared size before it is inflated.
  osd_set_member_limit(PCE_BLOCK_SIZE);
  OsdFile* f = osd_fopen(system, name.c_str(), FILEKIND_IMAGE_READ, 0);
  osd_set_member_limit(0);
  if (!f) return image_refused(system, name, "cannot be opened");
  region_free_all();
  // Zero-filled, so that the space past the image reads 0. The region records
  // the block's own size: the memory set-up checks it.
  uint8_t* block = region_create(0, PCE_BLOCK_SIZE, 0);
  if (!block) {
    osd_frelease(f);
    image_problem_set(name, "no memory for the HuCard");
    return 1;
  }
  int size = osd_fgetbytes(f, block, PCE_BLOCK_SIZE);
  osd_frelease(f);
  if (size <= 0) {
    region_free(0);
    return image_refused(system, name, "empty");
  }
  if (size & PCE_HEADER) {
    logerror("*** pce_load_rom : Header present\n");
    size -= PCE_HEADER;
    std::memmove(block, block + PCE_HEADER, size_t(size));
    std::memset(block + size, 0, PCE_HEADER);
    if (size == 0) {
      region_free(0);
      return image_refused(system, name, "only a 512-byte header, no HuCard data");
    }
  }
  mem_current_base = block;
  return 0;
}

// --- backup RAM ---

void pce_init_machine() {
  logerror("*** pce_init_machine\n");
  pce_joypad = PceJoypad{};
  uint8_t* ram = area(pce_user_ram, PCE_RAM_START);
  uint8_t* bram = area(pce_bram, PCE_BRAM_START);
  if (ram) std::memset(ram, 0, PCE_RAM_SIZE);
  if (!bram) return;
  // A short file leaves the rest of the backup RAM cleared.
  std::memset(bram, 0, PCE_BRAM_SIZE);
  if (OsdFile* f = osd_fopen(Machine->game->name, nullptr, FILEKIND_HISCORE, 0)) {
    logerror("*** pce_init_machine - BRAM loaded\n");
    osd_fgetbytes(f, bram, PCE_BRAM_SIZE);
    osd_frelease(f);
  }
}

void pce_stop_machine() {
  logerror("*** pce_stop_machine\n");
  uint8_t* bram = area(pce_bram, PCE_BRAM_START);
  if (!bram) return;
  // The file layer writes beside the old file and replaces it only when
  // everything was written, so a failed save keeps the last one.
  if (OsdFile* f = osd_fopen(Machine->game->name, nullptr, FILEKIND_HISCORE, 1)) {
    logerror("*** pce_stop_machine - BRAM saved\n");
    const int written = osd_fputbytes(f, bram, PCE_BRAM_SIZE);
    if (osd_frelease(f) != 0 || written != PCE_BRAM_SIZE)
      machine_report_save_failure("The backup RAM of %s could not be written; any previous file is kept",
                                  Machine->game->name);
  }
}

// --- joypad and stubs ---

int pce_joypad_r(int) {
  const int value = inport_read(0);
  return (pce_joypad.select ? value >> 4 : value) & 0xff;
}

void pce_joypad_w(int, int data) {
  const int select = data & 1;
  if (!pce_joypad.select && select) pce_joypad.pad = (pce_joypad.pad + 1) & 7;
  pce_joypad.select = select;
  if (data & 2) pce_joypad.pad = 0;
}

int pce_null_r(int) { return 0; }
void pce_null_w(int, int) {}
