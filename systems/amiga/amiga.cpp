// Amiga system driver: its tables (driver, machine, memory map, ROM list),
// the Kickstart's byte order, the machine start and the frame and scan-line
// events. The custom registers are in amiga_custom.cpp, the CIAs in
// amiga_cia.cpp, the blitter, the drives and the display in their own files.
#include "systems/amiga/amiga.h"

#include <cstring>
#include <utility>

#include "core/driver.h"
#include "core/interrupts.h"
#include "core/memory.h"
#include "core/romload.h"
#include "core/timer.h"

namespace {

constexpr MemReadRange amiga_readmem[] = {
    {.start = 0x000000, .end = 0x0fffff, .handler = MAP_RAM},  // chip RAM
    {.start = 0xbfd000, .end = 0xbfefff, .handler = amiga_cia_pair_r},
    {.start = 0xc00000, .end = 0xd7ffff, .handler = MAP_RAM},  // slow RAM
    {.start = 0xdff000, .end = 0xdfffff, .handler = amiga_custom_regs_r},
    {.start = 0xf00000, .end = 0xffffff, .handler = MAP_ROM},  // Kickstart
    {},
};
constexpr MemWriteRange amiga_writemem[] = {
    {.start = 0x000000, .end = 0x0fffff, .handler = MAP_RAM},
    {.start = 0xbfd000, .end = 0xbfefff, .handler = amiga_cia_pair_w},
    {.start = 0xc00000, .end = 0xd7ffff, .handler = MAP_RAM},
    {.start = 0xdff000, .end = 0xdfffff, .handler = amiga_custom_regs_w},
    {.start = 0xf00000, .end = 0xffffff, .handler = MAP_ROM},
    {},
};
static_assert(map_rows_valid(amiga_readmem) && map_rows_valid(amiga_writemem));

constexpr uint32_t KICKSTART = 0xf80000, KICKSTART_SIZE = 0x80000;

constexpr RomModule amiga_roms[] = {
    rom_region(0x1000000, 0),  // the whole 24-bit address space
    rom_load("kick13.rom", KICKSTART, KICKSTART_SIZE, 0xf6290043),
    rom_end(),
};
static_assert(rom_list_valid(amiga_roms));

// Disk images for DF0-DF3 (the Kickstart is a ROM of the ROM path, not an image).
constexpr const char* amiga_extensions[] = {"dsk", nullptr};

constexpr int SCREEN_WIDTH = 456, SCREEN_HEIGHT = 262, FRAME_RATE = 60;

constexpr MachineSetup amiga_machine = {
    .cpus = {{
        .type = CPU_68000,
        .clock = 7159090,
        .region = 0,
        .read_map = amiga_readmem,
        .write_map = amiga_writemem,
        .frame_interrupt = amiga_frame_callback,
        .frame_interrupts = 1,
    }},
    .frame_rate = FRAME_RATE,
    .vblank_duration = 2500,
    .slices_per_frame = 1,
    .init_machine = amiga_init_machine,
    .stop_machine = nullptr,
    .bitmap_width = SCREEN_WIDTH,
    .bitmap_height = SCREEN_HEIGHT,
    .visible_rect = {120, 455, 32, 261},
    .gfx_decode = nullptr,
    .color_count = 4096,
    .color_table_size = 4096,
    .vh_build_palette = amiga_build_palette,
    .video_flags = 0,
    .vh_start = amiga_vh_start,
    .vh_stop = amiga_vh_stop,
    .vh_draw = amiga_vh_draw,
    .sound_flags = 0,
    .sounds = {},
};

ChipTimer scanline_timer;

// 901,120-byte disks in the four drives, read only.
constexpr ImageKind amiga_images[] = {
    {.list = IMAGE_LIST_FLOPPY, .count = AMIGA_DRIVES, .what = "Amiga disk", .update = true,
     .sizes = {AMIGA_IMAGE_BYTES}},
    {},
};
static_assert(image_kinds_valid(amiga_images));

}  // namespace

const SystemDriver driver_amiga = {
    .source_path = "systems/amiga/amiga.cpp",
    .cloneof = nullptr,
    .name = "amiga",
    .description = "Amiga (NTSC)",
    .year = "1984",
    .manufacturer = "Commodore Busines Machines Co.",
    .setup = &amiga_machine,
    .on_init = nullptr,
    .roms = amiga_roms,
    .load_rom = nullptr,
    .id_rom = nullptr,
    .file_extensions = amiga_extensions,
    .floppy_drives = AMIGA_DRIVES,
    .rom_decode = amiga_decode_roms,
    .flags = SYSTEM_IS_COMPUTER | SYSTEM_BROKEN | SYSTEM_NEEDS_16BIT,
    .image_kinds = amiga_images,
};

void amiga_decode_roms() {
  // Runs once when a machine starts (a reset does not come back here): the
  // chips begin the run as at power-on.
  std::memset(&amiga_custom, 0, sizeof amiga_custom);
  uint8_t* rom = Machine->region_base[0] + KICKSTART;
  for (uint32_t i = 0; i < KICKSTART_SIZE; i += 2) std::swap(rom[i], rom[i + 1]);
}

void amiga_init_machine() {
  // The Kickstart's reset program counter goes to vector 1 in RAM; the stack
  // pointer read from RAM at 0 is then 0, as the Kickstart expects.
  uint8_t* mem = Machine->region_base[0];
  std::memcpy(mem + 4, mem + KICKSTART + 4, 4);
  amiga_cia_reset();
  amiga_floppy_reset();
  scanline_timer.discard();
  scanline_timer.take(timer_add_periodic(1.0 / FRAME_RATE / SCREEN_HEIGHT, 0, amiga_scanline_tick));
}

int amiga_frame_callback() {
  amiga_cia_tod_tick(AMIGA_CIA_A);
  amiga_post_interrupt(AMIGA_INT_VBLANK);
  return intgen_none();
}

void amiga_scanline_tick(int) { amiga_cia_tod_tick(AMIGA_CIA_B); }
