// Bally Astrocade system driver: its tables (driver, machine, memory and port
// maps, ROM list, controllers and keypad) and the cartridge loader.
#include "systems/bally/astrocde.h"

#include <string>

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
#include "sound/astrocade.h"
#include "sound/sndintrf.h"
#include "video/generic.h"

namespace {

// Describes the console to the emulator as constant tables and puts the cartridge into its memory.
// driver_astrocde ties the parts together: it points to the machine, whose Z80 entry names the
// memory and port maps, and to the ROM list, the input ports and the loader. During a run the maps
// send screen, palette, interrupt and sound accesses to their handlers. The loader writes into
// region 0, the one the BIOS is loaded to, so that region must exist before it is called. The
// static_asserts stop the build when a table fails its check.
constexpr int kCartridgeStart = 0x2000;
// The region holds 0x10000 bytes and a full read ends at 0x2000 + 0x8000 = 0xa000, so this limit
// keeps the loader inside it.
constexpr int kImageSpace = 0x8000;  // read at most this much from 0x2000

// --- memory and ports ---

constexpr MemReadRange astrocde_readmem[] = {
    {.start = 0x0000, .end = 0x3fff, .handler = MAP_ROM},  // BIOS, cartridge
    {.start = 0x4000, .end = 0x4fff, .handler = MAP_RAM},  // screen RAM
    {},
};
static_assert(map_rows_valid(astrocde_readmem));

// Reads and writes part ways below 0x1000: a read there gives BIOS bytes, while a write goes to
// the magic screen handler. The screen RAM row also names the variables for its base address and
// its size.
constexpr MemWriteRange astrocde_writemem[] = {
    {.start = 0x0000, .end = 0x0fff, .handler = astrocde_magic_screen_w},
    {.start = 0x1000, .end = 0x3fff, .handler = MAP_ROM},
    {.start = 0x4000, .end = 0x4fff, .handler = astrocde_screen_ram_w, .base_out = &astrocde_screen,
     .size_out = &videoram_size},
    {},
};
static_assert(map_rows_valid(astrocde_writemem));

// Ports 0x10-0x17 read input ports 0-7 and 0x1c-0x1f read input ports 8-11, so these rows and the
// order of astrocde_input_ports must change together.
constexpr PortReadRange astrocde_readport[] = {
    {.start = 0x08, .end = 0x08, .handler = astrocde_overlap_flags_r},
    {.start = 0x0e, .end = 0x0e, .handler = astrocde_line_counter_r},
    {.start = 0x10, .end = 0x10, .handler = inport0_r},
    {.start = 0x11, .end = 0x11, .handler = inport1_r},
    {.start = 0x12, .end = 0x12, .handler = inport2_r},
    {.start = 0x13, .end = 0x13, .handler = inport3_r},
    {.start = 0x14, .end = 0x14, .handler = inport4_r},
    {.start = 0x15, .end = 0x15, .handler = inport5_r},
    {.start = 0x16, .end = 0x16, .handler = inport6_r},
    {.start = 0x17, .end = 0x17, .handler = inport7_r},
    {.start = 0x1c, .end = 0x1c, .handler = inport8_r},
    {.start = 0x1d, .end = 0x1d, .handler = inport9_r},
    {.start = 0x1e, .end = 0x1e, .handler = inport10_r},
    {.start = 0x1f, .end = 0x1f, .handler = inport11_r},
    {},
};
static_assert(map_rows_valid(astrocde_readport));

// A port number can mean something else when written: 0x08 reads the overlap flags but sets the
// resolution mode, and 0x10-0x17 read controls but write sound. One sound handler serves the nine
// ports 0x10-0x18.
constexpr PortWriteRange astrocde_writeport[] = {
    {.start = 0x00, .end = 0x07, .handler = astrocde_palette_reg_w},
    {.start = 0x08, .end = 0x08, .handler = astrocde_resolution_mode_w},
    {.start = 0x09, .end = 0x09, .handler = astrocde_boundary_background_w},
    {.start = 0x0a, .end = 0x0a, .handler = astrocde_vblank_line_w},
    {.start = 0x0b, .end = 0x0b, .handler = astrocde_palette_block_w},
    {.start = 0x0c, .end = 0x0c, .handler = astrocde_magic_mode_w},
    {.start = 0x0d, .end = 0x0d, .handler = irq_vector_w},
    {.start = 0x0e, .end = 0x0e, .handler = astrocde_irq_control_w},
    {.start = 0x0f, .end = 0x0f, .handler = astrocde_irq_line_w},
    {.start = 0x10, .end = 0x18, .handler = astrocade_sound_0_reg_write},
    {.start = 0x19, .end = 0x19, .handler = astrocde_expand_register_w},
    {},
};
static_assert(map_rows_valid(astrocde_writeport));

// --- ROMs ---

constexpr RomModule astrocde_roms[] = {
    rom_region(0x10000, 0),
    rom_load("astro.bin", 0x0000, 0x2000, 0xebc77f3a),
    rom_end(),
};
// The BIOS fills 0x0000-0x1fff, so a cartridge at 0x2000 starts right behind it. The region spans
// the Z80's full 64 KB address space.
static_assert(rom_list_valid(astrocde_roms));

// --- controllers and keypad ---
// A pressed control reads 1; the spare bits are disabled rows.

constexpr InputPort control(uint16_t mask, uint32_t type) { return port_bit(mask, 0, type); }
// The default of 0 makes a spare bit look like a control that is not pressed.
constexpr InputPort spare(uint16_t mask) { return port_bit(mask, 0, 0 | IPF_DISABLED); }
// A keypad key has no control type of its own, so each row brings its name and its keyboard key.
constexpr InputPort key(uint16_t mask, const char* name, uint16_t code) {
  return port_bit(mask, 0, IPT_OTHER, name, code, KEYSEL_NONE);
}

}  // namespace

// The position of a port_start() row decides which inport handler reads the rows after it. The
// empty ports 2, 3, 10 and 11 hold their places, and dropping one would shift the later ports onto
// the wrong handlers. The keypad columns run from right to left over ports 4-7, with the top key
// in bit 0 and the bottom one in bit 5. Key "5", for example, is bit 0x08 of port 6, which the Z80
// reads at I/O port 0x16.
constexpr InputPort astrocde_input_ports[] = {
    port_start(),  // 0: hand controller 1
    control(0x01, IPT_STICK_UP), control(0x02, IPT_STICK_DOWN), control(0x04, IPT_STICK_LEFT),
    control(0x08, IPT_STICK_RIGHT), control(0x10, IPT_FIRE1),
    spare(0x20), spare(0x40), spare(0x80),
    port_start(),  // 1: hand controller 2
    control(0x01, IPT_STICK_UP | IPF_P2), control(0x02, IPT_STICK_DOWN | IPF_P2),
    control(0x04, IPT_STICK_LEFT | IPF_P2), control(0x08, IPT_STICK_RIGHT | IPF_P2),
    control(0x10, IPT_FIRE1 | IPF_P2),
    spare(0x20), spare(0x40), spare(0x80),
    port_start(),  // 2
    port_start(),  // 3
    port_start(),  // 4: keypad, right column
    key(0x01, "%", STDKEY_O), key(0x02, "/", STDKEY_SLASH), key(0x04, "x", STDKEY_U),
    key(0x08, "-", STDKEY_PGDN), key(0x10, "+", STDKEY_PGUP), key(0x20, "=", STDKEY_Q),
    spare(0x40), spare(0x80),
    port_start(),  // 5
    key(0x01, "Down", STDKEY_S), key(0x02, "CH", STDKEY_H), key(0x04, "9", STDKEY_9),
    key(0x08, "6", STDKEY_6), key(0x10, "3", STDKEY_3), key(0x20, ".", STDKEY_COMMA),
    spare(0x40), spare(0x80),
    port_start(),  // 6
    key(0x01, "Up", STDKEY_W), key(0x02, "MS", STDKEY_S), key(0x04, "8", STDKEY_8),
    key(0x08, "5", STDKEY_5), key(0x10, "2", STDKEY_2), key(0x20, "0", STDKEY_0),
    spare(0x40), spare(0x80),
    port_start(),  // 7: keypad, left column
    key(0x01, "C", STDKEY_C), key(0x02, "MR", STDKEY_V), key(0x04, "7", STDKEY_7),
    key(0x08, "4", STDKEY_4), key(0x10, "1", STDKEY_1), key(0x20, "CE", STDKEY_E),
    spare(0x40), spare(0x80),
    port_start(),  // 8: knob of player 1
    port_analog(0xff, 0, IPT_PADDLE_AXIS, STDKEY_Z, STDJOY_BASE + 0),
    port_analog_ext(0x00ff, 0xff18, 25, 0, 0, 0, STDJOY_BASE + 4),
    port_start(),  // 9: knob of player 2
    port_analog(0xff, 0, IPT_PADDLE_AXIS | IPF_P2, STDKEY_M, STDJOY_BASE + 0),
    port_analog_ext(0x00ff, 0xff0e, 25, 0, 0, 0, STDJOY_BASE + 4),
    port_start(),  // 10
    port_start(),  // 11
    port_end(),
};
static_assert(ports_valid(astrocde_input_ports));

namespace {

// --- machine ---

constexpr AstrocadeConfig astrocde_sound = {.count = 1, .clock = 1789773, .levels = {255}};

// The machine table has room for one start function, so this joins the reset of the Astrocade
// video state to the generic start, whose result is passed on unchanged.
int astrocde_vh_start() {
  astrocde_video_reset();
  return generic_vh_start();
}

// 256 interrupts at 60 frames a second make 15360 a second, so the Z80 gets about 1789000 / 15360
// = 116 cycles between two of them. Changing the clock, the frame rate or the interrupt count
// shifts that timing. The visible rectangle has inclusive edges, hence the - 1.
constexpr MachineSetup astrocde_machine = {
    .cpus = {{
        .type = CPU_Z80,
        .clock = 1789000,
        .region = 0,
        .read_map = astrocde_readmem,
        .write_map = astrocde_writemem,
        .port_read_map = astrocde_readport,
        .port_write_map = astrocde_writeport,
        .frame_interrupt = astrocde_scanline_interrupt,
        .frame_interrupts = 256,
    }},
    .frame_rate = 60,
    .vblank_duration = 0,
    .slices_per_frame = 1,
    .bitmap_width = ASTROCDE_WIDTH,
    .bitmap_height = ASTROCDE_HEIGHT,
    .visible_rect = {0, ASTROCDE_WIDTH - 1, 0, ASTROCDE_HEIGHT - 1},
    .gfx_decode = nullptr,
    .color_count = 256,
    .color_table_size = 8,
    .vh_build_palette = astrocde_init_palette,
    .video_flags = VIDEO_TRACKS_DIRTY,
    .vh_start = astrocde_vh_start,
    .vh_stop = generic_vh_end,
    .vh_draw = astrocde_vh_draw,
    .sound_flags = 0,
    .sounds = {{.kind = SOUND_ASTROCADE, .config = &astrocde_sound}},
};

// Any file is a cartridge; .bin is the usual name.
constexpr const char* astrocde_extensions[] = {"bin", nullptr};

// Any file is a cartridge: the first 32 KB of it are read.
constexpr ImageKind astrocde_images[] = {
    {.list = IMAGE_LIST_ROM, .what = "Astrocade cartridge"},
    {},
};
static_assert(image_kinds_valid(astrocde_images));

}  // namespace

// The single cartridge slot matches the loader, which looks only at the first image name.
const SystemDriver driver_astrocde = {
    .source_path = "systems/bally/astrocde.cpp",
    .cloneof = nullptr,
    .name = "astrocde",
    .description = "Bally Arcade/Astrocade",
    .year = "1978",
    .manufacturer = "Bally/Astrocade Inc.",
    .setup = &astrocde_machine,
    .on_init = nullptr,
    .roms = astrocde_roms,
    .load_rom = astrocde_load_rom,
    .id_rom = astrocde_id_rom,
    .file_extensions = astrocde_extensions,
    .cartridge_slots = 1,
    .port_rows = astrocde_input_ports,
    .flags = 0,
    .image_kinds = astrocde_images,
};

// --- cartridges ---

int astrocde_load_rom() {
  const std::string& image = run_options.rom_names[0];
  // An empty slot is no error: the machine starts with the BIOS alone.
  if (image.empty()) return 0;
  OsdFile* f = osd_fopen(Machine->game->name, image.c_str(), FILEKIND_IMAGE_READ, 0);
  // A named image that cannot be opened ends here, before any byte of the region is written.
  if (!f) {
    logerror("Astrocade - unable to open cartridge: %s\n", image.c_str());
    return image_refused(Machine->game->name, image, "cannot be opened");
  }
  // A longer image is cut at 32 KB; what lies past 8 KB lands in screen RAM.
  osd_fgetbytes(f, Machine->region_base[0] + kCartridgeStart, kImageSpace);
  // Reached only with an open file, since the failed open has already returned. A short file fills
  // just its own length: 4 KB covers 0x2000-0x2fff, and 8 KB reaches the end of the mapped ROM at
  // 0x3fff.
  osd_frelease(f);
  return 0;
}

// No file is recognised: a cartridge is any file named on the command line.
int astrocde_id_rom(const char*, const char*) { return 0; }
