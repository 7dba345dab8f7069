// VIC-20 / VC-20 system driver: their tables (drivers, machines, memory map,
// ROM lists, keyboard and settings), the RAM expansions installed at every
// start, the RAM and colour RAM writes the VIC is told of, the VIC's memory
// fetch, the VIA wiring with the keyboard scan, and the image identifier
// and loader.
#include "systems/commodore/vic20.h"

#include <cctype>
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
#include "input/inptport.h"
#include "input/input.h"
#include "systems/commodore/cbm_image.h"
#include "systems/commodore/vic6560.h"
#include "systems/commodore/vic6560_sound.h"

// Builds both machines from one set of tables, with only the clock, frame size, video standard,
// sound record and KERNAL differing. At a start the init function first hands the VIC its standard
// and fetch function; start_machine then fills RAM, maps the expansion blocks, resets and wires
// the VIAs and copies the images in last. CPU, VIC and loader all share region 0: CPU writes to
// memory the VIC can see mark what must be redrawn, and vc20_dma_read reads the same bytes back
// for the renderer. The keyboard scan runs through vc20_state, where a port B write leaves the
// column byte that the next port A read uses.
Vc20State vc20_state;

namespace {

// The VIC-20's VIAs are the second instance of the 6522 module.
using Via = Via6522<VIA6522_SECOND>;

// The size must stay a power of two: vc20_write_colour uses kColourRamSize - 1 as its index mask.
constexpr int kColourRam = 0x9400, kColourRamSize = 0x400;
constexpr int kVicVisibleFrom = 0x9000;  // CPU addresses from here on read 0xFF for the VIC

// Region 0 is 0x10000 bytes long, so a CPU address is its index without any translation.
uint8_t* region0() { return Machine->region_base[0]; }

// --- memory map ---
// Expansion blocks start absent (the region's bytes, writes dropped); the
// machine start installs the ones the settings ask for.

constexpr MemReadRange vc20_readmem[] = {
    {.start = 0x0000, .end = 0x03ff, .handler = MAP_RAM},
    {.start = 0x0400, .end = 0x0fff, .handler = MAP_ROM},  // expansion
    {.start = 0x1000, .end = 0x1fff, .handler = MAP_RAM},
    {.start = 0x2000, .end = 0x7fff, .handler = MAP_ROM},  // expansion
    {.start = 0x8000, .end = 0x8fff, .handler = MAP_ROM},  // character ROM
    {.start = 0x9000, .end = 0x900f, .handler = vic6560_register_r},
    {.start = 0x9010, .end = 0x910f, .handler = MAP_NOTHING},
    {.start = 0x9110, .end = 0x911f, .handler = Via::handlers[0].reg_read},
    {.start = 0x9120, .end = 0x912f, .handler = Via::handlers[1].reg_read},
    {.start = 0x9130, .end = 0x93ff, .handler = MAP_NOTHING},
    {.start = 0x9400, .end = 0x97ff, .handler = MAP_RAM},  // colour RAM
    {.start = 0x9800, .end = 0x9fff, .handler = MAP_NOTHING},
    {.start = 0xa000, .end = 0xbfff, .handler = MAP_ROM},  // expansion
    {.start = 0xc000, .end = 0xffff, .handler = MAP_ROM},  // BASIC, KERNAL
    {},
};
static_assert(map_rows_valid(vc20_readmem));

// A handler receives the offset from its row's start, not the CPU address. The RAM rows the VIC
// can see have handlers of their own in place of MAP_RAM, because a plain store would change the
// picture without marking anything for redraw. The expansion ranges lie within rows that drop
// writes until start_machine replaces them.
constexpr MemWriteRange vc20_writemem[] = {
    {.start = 0x0000, .end = 0x03ff, .handler = vc20_write_0000},
    {.start = 0x0400, .end = 0x0fff, .handler = MAP_ROM},
    {.start = 0x1000, .end = 0x1fff, .handler = vc20_write_1000},
    {.start = 0x2000, .end = 0x7fff, .handler = MAP_ROM},
    {.start = 0x8000, .end = 0x8fff, .handler = MAP_ROM},
    {.start = 0x9000, .end = 0x900f, .handler = vic6560_register_w},
    {.start = 0x9010, .end = 0x910f, .handler = MAP_NOTHING},
    {.start = 0x9110, .end = 0x911f, .handler = Via::handlers[0].reg_write},
    {.start = 0x9120, .end = 0x912f, .handler = Via::handlers[1].reg_write},
    {.start = 0x9130, .end = 0x93ff, .handler = MAP_NOTHING},
    {.start = 0x9400, .end = 0x97ff, .handler = vc20_write_colour},
    {.start = 0x9800, .end = 0x9fff, .handler = MAP_NOTHING},
    {.start = 0xa000, .end = 0xbfff, .handler = MAP_ROM},
    {.start = 0xc000, .end = 0xffff, .handler = MAP_ROM},
    {},
};
static_assert(map_rows_valid(vc20_writemem));

// The RAM expansion blocks: range, the sizes that fill it (by setting: None,
// 3k, 8k, 16k, 32k), the "Custom" bit, the write handler when present.
struct ExpansionBlock {
  // Both ends are inclusive, as in the memory map rows.
  int start, end;
  // Indexed by the settings 0 to 4. VC20_RAM_CUSTOM is 5 and so is the array's length, never a
  // valid index.
  bool with[VC20_RAM_CUSTOM];
  int custom_bit;
  // Only the block at 0x0400 needs a marking handler: the VIC reaches CPU 0x0000-0x1FFF, and the
  // other blocks lie above that.
  MapHandler<MemWriteFn> write;
};
constexpr bool N = false, Y = true;
// The sizes do not simply add up from the bottom: 3k fills only 0x0400, while 16k fills 0x2000 and
// 0x4000 and leaves 0x0400 absent. 32k takes the three blocks from 0x2000 and the one at 0xA000.
constexpr ExpansionBlock kExpansions[] = {
    {.start = 0x0400, .end = 0x0fff, .with = {N, Y, N, N, N}, .custom_bit = 0x08, .write = vc20_write_0400},
    {.start = 0x2000, .end = 0x3fff, .with = {N, N, Y, Y, Y}, .custom_bit = 0x10, .write = MAP_RAM},
    {.start = 0x4000, .end = 0x5fff, .with = {N, N, N, Y, Y}, .custom_bit = 0x20, .write = MAP_RAM},
    {.start = 0x6000, .end = 0x7fff, .with = {N, N, N, N, Y}, .custom_bit = 0x40, .write = MAP_RAM},
    {.start = 0xa000, .end = 0xbfff, .with = {N, N, N, N, Y}, .custom_bit = 0x80, .write = MAP_RAM},
};

// --- ROMs ---

constexpr RomModule vic20_roms[] = {
    rom_region(0x10000, 0),
    rom_load("basic",   0xc000, 0x2000, 0xdb4c43c1),
    rom_load("kernal",  0xe000, 0x2000, 0xe5e7c174),
    rom_load("chargen", 0x8000, 0x1000, 0x83e032a6),
    rom_end(),
};
static_assert(rom_list_valid(vic20_roms));

// BASIC and the character ROM carry the same checksums as in vic20_roms; only the KERNAL differs,
// in file name and contents.
constexpr RomModule vc20_roms[] = {
    rom_region(0x10000, 0),
    rom_load("basic",      0xc000, 0x2000, 0xdb4c43c1),
    rom_load("kernal.pal", 0xe000, 0x2000, 0x4be07cb4),
    rom_load("chargen",    0x8000, 0x1000, 0x83e032a6),
    rom_end(),
};
static_assert(rom_list_valid(vc20_roms));

// The names vc20_rom_id accepts by extension.
constexpr const char* vc20_extensions[] = {"a0", "20", "40", "60", "bin", "rom", "prg", nullptr};

// An image of one of those names, or one with the signature "A0 CBM" at
// offset 4.
constexpr CbmImages kImages = {
    .extensions = vc20_extensions, .mark = {4, 6, "A0 \xc3\xc2\xcd"}, .prg_at_zero_placed = false,
    .not_an_image = "not a VIC-20 image (.a0 .20 .40 .60 .bin .rom .prg, or the A0CBM signature)"};
// The signature ends at byte 4 + 6 = 10. The header publishes that number and vc20_images passes
// it on as the head length, so moving or lengthening the mark must change both.
static_assert(VC20_IMAGE_HEAD == kImages.mark.offset + kImages.mark.length);

// --- input ports ---

constexpr InputPort key(uint16_t mask, const char* name, uint16_t code) {
  // The mask is passed a second time as the resting value, so an idle key reads 1 and a held key
  // reads 0. The scan code relies on this when it combines columns with AND.
  return port_bit(mask, mask, IPT_OTHER, name, code, KEYSEL_NONE);
}
// Unused bits rest at 1 too, so they never look like a held key or button.
constexpr InputPort unused(uint16_t mask) { return port_bit(mask, mask, IPT_OTHER | IPF_DISABLED); }
constexpr InputPort stick(uint16_t mask, uint32_t type, uint16_t code) {
  return port_bit(mask, mask, type, IP_NAME_DEFAULT, code);
}

}  // namespace

// The position of each port_start is the port's number, and code elsewhere reads by number: the
// VC20_PORT constants, the keyboard scan as VC20_PORT_KEYS + n, and the VIC's registers 8 and 9 as
// ports 2 and 3. A port inserted in the middle would shift all the later ones. Within ports 4 to
// 11 the mask is the key's row bit on VIA 1's port A.
constexpr InputPort vc20_input_ports[] = {
    port_start(),  // 0: joystick
    stick(0x04, IPT_STICK_UP, STDKEY_8_PAD),    stick(0x08, IPT_STICK_DOWN, STDKEY_2_PAD),
    stick(0x10, IPT_STICK_LEFT, STDKEY_4_PAD),  stick(0x20, IPT_FIRE1, STDKEY_0_PAD),
    stick(0x80, IPT_STICK_RIGHT, STDKEY_6_PAD), unused(0x43),
    port_start(),  // 1: paddle buttons
    key(0x10, "Paddle 1 Button", STDKEY_1_PAD), key(0x02, "Paddle 2 Button", STDKEY_3_PAD), unused(0xed),
    port_start(),  // 2: paddle 1
    port_analog(0xff, 0x80, IPT_PADDLE_AXIS, KEYSEL_NONE), port_analog_ext(0, 0xff, 30, 20, 0, KEYSEL_NONE),
    port_start(),  // 3: paddle 2
    port_analog(0xff, 0x80, IPT_PADDLE_AXIS | IPF_P2, KEYSEL_NONE), port_analog_ext(0, 0xff, 30, 20, 0, KEYSEL_NONE),
    port_start(),  // 4: column 0
    key(0x80, "DEL INST", STDKEY_BACKSPACE),   key(0x40, "Pound", STDKEY_END),      key(0x20, "+", STDKEY_MINUS),
    key(0x10, "9 )   RVS-ON", STDKEY_9),      key(0x08, "7 '   BLU", STDKEY_7),   key(0x04, "5 %   PUR", STDKEY_5),
    key(0x02, "3 #   RED", STDKEY_3),         key(0x01, "1 !   BLK", STDKEY_1),
    port_start(),  // 5: column 1
    key(0x80, "RETURN", STDKEY_ENTER),         key(0x40, "*", STDKEY_CLOSEBRACE),   key(0x20, "P", STDKEY_P),
    key(0x10, "I", STDKEY_I),                  key(0x08, "Y", STDKEY_Y),            key(0x04, "R", STDKEY_R),
    key(0x02, "W", STDKEY_W),                  key(0x01, "Arrow-Left", STDKEY_TILDE),
    port_start(),  // 6: column 2
    key(0x80, "CRSR-RIGHT LEFT", STDKEY_RIGHT), key(0x40, "; ]", STDKEY_QUOTE),     key(0x20, "L", STDKEY_L),
    key(0x10, "J", STDKEY_J),                  key(0x08, "G", STDKEY_G),            key(0x04, "D", STDKEY_D),
    key(0x02, "A", STDKEY_A),                  key(0x01, "CTRL", STDKEY_TAB),
    port_start(),  // 7: column 3
    key(0x80, "CRSR-DOWN UP", STDKEY_DOWN),    key(0x40, "/ ?", STDKEY_SLASH),      key(0x20, ", <", STDKEY_COMMA),
    key(0x10, "N", STDKEY_N),                  key(0x08, "V", STDKEY_V),            key(0x04, "X", STDKEY_X),
    key(0x02, "Left-Shift", STDKEY_LSHIFT),    key(0x01, "STOP RUN", STDKEY_ESC),
    port_start(),  // 8: column 4
    key(0x80, "f1 f2", STDKEY_F1),             key(0x40, "Right-Shift", STDKEY_RSHIFT), key(0x20, ". >", STDKEY_STOP),
    key(0x10, "M", STDKEY_M),                  key(0x08, "B", STDKEY_B),            key(0x04, "C", STDKEY_C),
    key(0x02, "Z", STDKEY_Z),                  key(0x01, "Space", STDKEY_SPACE),
    port_start(),  // 9: column 5
    key(0x80, "f3 f4", STDKEY_F3),             key(0x40, "=", STDKEY_BACKSLASH),    key(0x20, ": [", STDKEY_COLON),
    key(0x10, "K", STDKEY_K),                  key(0x08, "H", STDKEY_H),            key(0x04, "F", STDKEY_F),
    key(0x02, "S", STDKEY_S),                  key(0x01, "CBM", STDKEY_ALT),
    port_start(),  // 10: column 6
    key(0x80, "f5 f6", STDKEY_F5),             key(0x40, "Arrow-Up Pi", STDKEY_DEL), key(0x20, "At", STDKEY_OPENBRACE),
    key(0x10, "O", STDKEY_O),                  key(0x08, "U", STDKEY_U),            key(0x04, "T", STDKEY_T),
    key(0x02, "E", STDKEY_E),                  key(0x01, "Q", STDKEY_Q),
    port_start(),  // 11: column 7
    key(0x80, "f7 f8", STDKEY_F7),             key(0x40, "HOME CLR", STDKEY_HOME),  key(0x20, "-", STDKEY_EQUALS),
    key(0x10, "0     RVS-OFF", STDKEY_0),     key(0x08, "8 (   YEL", STDKEY_8),   key(0x04, "6 &   GRN", STDKEY_6),
    key(0x02, "4 $   CYN", STDKEY_4),         key(0x01, "2 \"   WHT", STDKEY_2),
    port_start(),  // 12: special keys
    port_bit(VC20_SHIFT_LOCK, VC20_SHIFT_LOCK, IPT_OTHER | IPF_LATCH, "SHIFT-LOCK (switch)", STDKEY_CAPSLOCK,
             KEYSEL_NONE),
    key(VC20_RESTORE, "RESTORE", STDKEY_PGUP),  // not wired to the machine
    key(VC20_CRSR_UP, "Special CRSR Up", STDKEY_UP), key(VC20_CRSR_LEFT, "Special CRSR Left", STDKEY_LEFT),
    unused(0x0f),
    port_start(),  // 13: RAM expansion
    port_dip_name(0x07, VC20_RAM_NONE, "RAM Cartridge"),
    port_dip_setting(VC20_RAM_NONE, "None"), port_dip_setting(VC20_RAM_3K, "3k"), port_dip_setting(VC20_RAM_8K, "8k"),
    port_dip_setting(VC20_RAM_16K, "16k"), port_dip_setting(VC20_RAM_32K, "32k"),
    port_dip_setting(VC20_RAM_CUSTOM, "Custom"),
    port_dip_name(0x08, 0x00, " Ram at 0x0400 till 0x0fff"),
    port_dip_setting(0x08, "Yes"), port_dip_setting(0x00, "No"),
    port_dip_name(0x10, 0x00, " Ram at 0x2000 till 0x3fff"),
    port_dip_setting(0x10, "Yes"), port_dip_setting(0x00, "No"),
    port_dip_name(0x20, 0x00, " Ram at 0x4000 till 0x5fff"),
    port_dip_setting(0x20, "Yes"), port_dip_setting(0x00, "No"),
    port_dip_name(0x40, 0x00, " Ram at 0x6000 till 0x7fff"),
    port_dip_setting(0x40, "Yes"), port_dip_setting(0x00, "No"),
    port_dip_name(0x80, 0x00, " Ram at 0xa000 till 0xbfff"),
    port_dip_setting(0x80, "Yes"), port_dip_setting(0x00, "No"),
    port_start(),  // 14: devices
    port_dip_name(VC20_JOYSTICK_ON, VC20_JOYSTICK_ON, "Joystick"),
    port_dip_setting(VC20_JOYSTICK_ON, "Yes"), port_dip_setting(0x00, "No"),
    port_dip_name(VC20_PADDLES_ON, VC20_PADDLES_ON, "Paddles"),
    port_dip_setting(VC20_PADDLES_ON, "Yes"), port_dip_setting(0x00, "No"),
    port_dip_name(VC20_LIGHTPEN_ON, 0x00, "Lightpen"),
    port_dip_setting(VC20_LIGHTPEN_ON, "Yes"), port_dip_setting(0x00, "No"),
    unused(0x1f),
    port_end(),
};
static_assert(ports_valid(vc20_input_ports));

namespace {

// --- VIAs ---

constexpr Via6522Config via0_config = {.in_a = via0_read_porta, .in_ca1 = via0_read_ca1, .irq = via0_irq};
// VIA 1 needs an output callback because its port B write chooses the columns that its port A read
// then returns. VIA 0 is only read, apart from its interrupt line.
constexpr Via6522Config via1_config = {
    .in_a = via1_read_porta, .in_b = via1_read_portb, .out_b = via1_write_portb, .irq = via1_irq};

// --- machine ---

constexpr MachineSetup make_setup(int clock, int fps, int width, int height, void (*init)(),
                                  const CustomSoundConfig* sound) {
  // The parameters hold what differs between the two machines; everything written out here is
  // shared. The visible rectangle has inclusive edges, hence the - 1: a width of 210 gives columns
  // 0 to 209.
  return {
      .cpus = {{
          .type = CPU_M6502,
          .clock = clock,
          .region = 0,
          .read_map = vc20_readmem,
          .write_map = vc20_writemem,
          .frame_interrupt = vc20_frame_callback,
          .frame_interrupts = 1,
      }},
      .frame_rate = fps,
      .vblank_duration = 2500,
      .slices_per_frame = 1,
      .init_machine = init,
      .stop_machine = vc20_stop_machine,
      .bitmap_width = width,
      .bitmap_height = height,
      .visible_rect = {0, width - 1, 0, height - 1},
      .gfx_decode = nullptr,
      .color_count = VIC6560_COLOURS,
      .color_table_size = VIC6560_COLOURS,
      .vh_build_palette = vc20_build_palette,
      .video_flags = VIDEO_TRACKS_DIRTY,
      .vh_start = vic6560_vh_start,
      .vh_stop = vic6560_vh_stop,
      .vh_draw = vic6560_vh_draw,
      .sound_flags = 0,
      .sounds = {{.kind = SOUND_CUSTOM, .config = sound}},
  };
}
// The height of 233 equals the 261 NTSC lines less the 28 that the renderer subtracts from the
// window's top. A frame lasts about 1022727 / 60 = 17045 CPU cycles.
constexpr MachineSetup vic20_machine = make_setup(1022727, 60, 210, 233, vic20_init_machine, &vic6560_ntsc_sound);
// Likewise 312 PAL lines less 28 give 284, and a frame lasts about 1108404 / 50 = 22168 cycles.
constexpr MachineSetup vc20_machine = make_setup(1108404, 50, 253, 284, vc20_init_machine, &vic6560_pal_sound);

// Up to three programs or cartridge ROMs (the loader checks their names,
// signatures and places).
constexpr ImageKind vc20_images[] = {
    {.list = IMAGE_LIST_ROM, .count = 3, .what = "VIC-20 program or cartridge", .head = VC20_IMAGE_HEAD,
     .check = vc20_image_problem},
    {},
};
static_assert(image_kinds_valid(vc20_images));

}  // namespace

// The load_rom hook only checks the images. Their bytes reach memory in start_machine, through the
// init_machine hook of the setup.
const SystemDriver driver_vic20 = {
    .source_path = "systems/commodore/vic20.cpp",
    .cloneof = nullptr,
    .name = "vic20",
    .description = "Commodore VIC20 (ntsc)",
    .year = "198?",
    .manufacturer = "CBM",
    .setup = &vic20_machine,
    .roms = vic20_roms,
    .load_rom = vc20_check_images,
    .id_rom = vc20_rom_id,
    .file_extensions = vc20_extensions,
    .cartridge_slots = 2,
    .floppy_drives = 2,
    .cassettes = 1,
    .port_rows = vc20_input_ports,
    .flags = SYSTEM_IS_COMPUTER | SYSTEM_SOUND_IMPERFECT,
    .image_kinds = vc20_images,
};

// Shares the ports, image kinds and hooks of driver_vic20, so a change to any of those tables
// affects both machines. Its own parts are the setup and the ROM list.
const SystemDriver driver_vc20 = {
    .source_path = "systems/commodore/vic20.cpp",
    .cloneof = &driver_vic20,
    .name = "vc20",
    .description = "Commodore VC20 (pal)",
    .year = "198?",
    .manufacturer = "CBM",
    .setup = &vc20_machine,
    .roms = vc20_roms,
    .load_rom = vc20_check_images,
    .id_rom = vc20_rom_id,
    .file_extensions = vc20_extensions,
    .cartridge_slots = 2,
    .floppy_drives = 2,
    .cassettes = 1,
    .port_rows = vc20_input_ports,
    .flags = SYSTEM_IS_COMPUTER | SYSTEM_SOUND_IMPERFECT,
    .image_kinds = vc20_images,
};

// --- machine start ---

namespace {

// Fills [start, start + size) in 64-byte blocks, alternately 0xFF and 0x00.
void fill_blocks(int start, int size) {
  uint8_t* ram = region0();
  // Bytes 0-63 become 0xFF, 64-127 become 0x00, 128-191 become 0xFF again, and so on from the
  // start of the range.
  for (int i = 0; i < size; ++i) ram[start + i] = (i / 64) % 2 ? 0x00 : 0xff;
}

// Expects the video standard to be set already. The fills come before the image load, so a program
// placed below 0x0400 is not overwritten by the pattern.
void start_machine() {
  uint8_t* ram = region0();
  fill_blocks(0x0000, 0x400);
  fill_blocks(kColourRam, kColourRamSize);
  // Establishes the rule that vc20_write_colour keeps: the upper nibble of every colour cell is 1.
  // That handler compares whole bytes, so a cell without those bits would look changed when its
  // colour was not.
  for (int i = 0; i < kColourRamSize; ++i) ram[kColourRam + i] |= 0xf0;

  // The port is read here once per start, so a changed RAM setting takes effect at the next start
  // and not while the machine runs.
  const int setting = inport_read(VC20_PORT_RAM);
  for (const ExpansionBlock& b : kExpansions) {
    // Both branches install handlers, so the map depends only on the present setting and not on
    // what an earlier start put there.
    if (vc20_block_present(b.start, setting)) {
      mem_install_read_handler(0, b.start, b.end, MAP_RAM);
      mem_install_write_handler(0, b.start, b.end, b.write);
    } else {
      // MAP_ROM keeps the region's bytes readable and drops writes. That is how a cartridge image
      // at 0xA000 can run with no RAM block present.
      mem_install_read_handler(0, b.start, b.end, MAP_ROM);
      mem_install_write_handler(0, b.start, b.end, MAP_ROM);
    }
  }

  // The machine's reset line resets both VIAs.
  Via::reset_all();
  Via::attach(0, &via0_config);
  Via::attach(1, &via1_config);
  // Level 0 matches what via0_read_ca1 reports.
  Via::ca1_edge(0, 0);
  // The column byte returns to 0, and a 0 bit selects its column, so a port A read before the
  // first port B write sees all eight columns at once.
  vc20_state = Vc20State{};

  // The images were checked when the machine was built; here they are
  // loaded again at every start.
  if (vc20_load_images(true)) logerror("vc20: the images could not be loaded again\n");
}

}  // namespace

// The standard comes first because it also stores the fetch function, without which the renderer
// draws nothing. NTSC limits the text window to 31 columns.
void vic20_init_machine() {
  vic6560_set_ntsc(vc20_dma_read);
  start_machine();
}

// The same order as for NTSC; PAL allows 32 columns and counts 312 lines at 50 frames a second.
void vc20_init_machine() {
  vic6560_set_pal(vc20_dma_read);
  start_machine();
}

// Nothing to release: the state is static, and the loader closes each file before it returns.
void vc20_stop_machine() {}

// Runs once per frame, as frame_interrupts is 1, and repeats the constant CA1 level. The IRQ and
// NMI lines are driven from via1_irq and via0_irq, not from here.
int vc20_frame_callback() {
  Via::ca1_edge(0, 0);
  return intgen_none();
}

// Works from the block table alone, so start_machine can ask it for each block. With setting 0x15
// the size is 5 (Custom) and bit 0x10 is set, so only the block at 0x2000 is present. An address
// that starts no block gives false.
bool vc20_block_present(int start, int setting) {
  const int size = setting & 7;
  for (const ExpansionBlock& b : kExpansions) {
    if (b.start != start) continue;
    // For a fixed size the Custom bits are ignored: 0x11 means 3k, and its 0x10 bit adds nothing.
    if (size < VC20_RAM_CUSTOM) return b.with[size];
    // The two unnamed values 6 and 7 also end here and give false.
    return size == VC20_RAM_CUSTOM && (setting & b.custom_bit);
  }
  return false;
}

// --- memory the VIC sees ---

namespace {

// A RAM write the VIC is told of, at the address it sees it (CPU + 0x2000).
void ram_write(int a, int data) {
  uint8_t* ram = region0();
  // An unchanged byte leaves the picture as it is, so loops that rewrite the same screen contents
  // cost no redraw.
  if (ram[a] == uint8_t(data)) return;
  ram[a] = uint8_t(data);
  // CPU 0x1E00 is marked as VIC address 0x3E00, the inverse of the mapping in vc20_dma_read. The
  // two must change together.
  vic6560_mark_address(a + 0x2000);
}

}  // namespace

void vc20_write_0000(int offset, int data) { ram_write(offset, data); }
// Reached only while the 0x0400 block is installed; otherwise MAP_ROM takes the writes to this
// range.
void vc20_write_0400(int offset, int data) { ram_write(0x0400 + offset, data); }
void vc20_write_1000(int offset, int data) { ram_write(0x1000 + offset, data); }

// Colour RAM keeps only its low nibble; its upper bits read as 1.
void vc20_write_colour(int offset, int data) {
  // The mask keeps the index inside the 1 KB of colour RAM whatever offset arrives.
  uint8_t& cell = region0()[kColourRam + (offset & (kColourRamSize - 1))];
  // Writing 0x06 stores 0xF6. A later write of 0x16 gives 0xF6 again and so counts as no change.
  const uint8_t value = uint8_t(data | 0xf0);
  if (cell == value) return;
  vic6560_mark_colour(offset & (kColourRamSize - 1));
  cell = value;
}

// VIC addresses 0x0000-0x1FFF are CPU 0x8000-0x9FFF (the character ROM; from
// 0x9000 on nothing answers), 0x2000-0x3FFF are CPU 0x0000-0x1FFF.
int vc20_dma_read(int address) {
  const uint8_t* ram = region0();
  // The VIC has 14 address lines, so higher addresses wrap.
  address &= 0x3fff;
  // VIC 0x0000 becomes CPU 0x8000, and VIC 0x3E05 becomes CPU 0x1E05.
  const int cpu = address < 0x2000 ? 0x8000 + address : address - 0x2000;
  const int byte = cpu >= kVicVisibleFrom ? 0xff : ram[cpu];
  // Colour RAM answers alongside every fetch, chosen by the low 10 address bits, and fills bits
  // 8-11 of the result. A fetch at 0x3E05 brings the nibble at 0x9400 + 0x205 = 0x9605. The
  // renderer takes the cell's colour and multicolour flag from it, and masks it off when reading
  // character rows.
  return byte | (ram[kColourRam + (address & 0x3ff)] & 0x0f) << 8;
}

// --- VIA wiring ---

int via0_read_porta(int) {
  const int devices = inport_read(VC20_PORT_DEVICES);
  // Lines are active low, so with no device connected everything reads 1.
  int value = 0xff;
  // Bit 7 of the joystick port is "right", which via1_read_portb reports, so it is forced to 1
  // here. With right and fire held the port reads 0x5F and this gives 0xDF, only fire.
  if (devices & VC20_JOYSTICK_ON) value = inport_read(VC20_PORT_JOYSTICK) | 0x80;
  // AND lets either device pull a shared line low: paddle 1's button uses bit 4, the same bit as
  // joystick left.
  if (devices & VC20_PADDLES_ON) value &= inport_read(VC20_PORT_PADDLE_BUTTONS);
  return value & 0xff;
}

int via0_read_ca1(int) { return 0; }

// Joystick right is on VIA 1's port B bit 7.
int via1_read_portb(int) {
  if (!(inport_read(VC20_PORT_DEVICES) & VC20_JOYSTICK_ON)) return 0xff;
  // Keeps only "right" and holds the other seven bits at 1: 0x7F while it is held, 0xFF otherwise.
  return (inport_read(VC20_PORT_JOYSTICK) & 0x80) | 0x7f;
}

void via1_write_portb(int, int data) {
  logerror("via1_write_portb: $%02X\n", unsigned(data & 0xff));
  // The whole byte is kept because each of its bits stands for one keyboard column in
  // via1_read_porta.
  vc20_state.column_select = data & 0xff;
}

// The rows of every column whose port B bit is 0. The special keys stand
// for a shifted key: cursor left and up are the cursor keys with the right
// shift, shift lock holds the left shift.
int via1_read_porta(int offset) {
  const int columns = vc20_state.column_select;
  const int special = inport_read(VC20_PORT_SPECIAL);
  int value = 0xff;
  for (int n = 0; n < 8; ++n) {
    // Several columns may be selected at once, and their rows are combined with AND. 0xFE reads
    // column 0 alone, and there a held "1" key gives 0xFE; 0x00 answers whether any key at all is
    // down.
    if (columns & (1 << n)) continue;
    value &= inport_read(VC20_PORT_KEYS + n);
    // Bit 7 of column 2 is the CRSR-RIGHT LEFT key. Pressing it here gives only half of cursor
    // left; the shift is added in column 4.
    if (n == 2 && !(special & VC20_CRSR_LEFT)) value &= ~0x80;
    if (n == 3) {
      // Bit 7 of column 3 is the CRSR-DOWN UP key, and bit 1 below is the left shift.
      if (!(special & VC20_CRSR_UP)) value &= ~0x80;
      if (!(special & VC20_SHIFT_LOCK)) value &= ~0x02;
    }
    // True when at least one of the two special cursor keys is held: with left held the masked
    // value is 0x20, not 0x30. Bit 6 of column 4 is the right shift.
    if (n == 4 && (special & (VC20_CRSR_UP | VC20_CRSR_LEFT)) != (VC20_CRSR_UP | VC20_CRSR_LEFT)) value &= ~0x40;
  }
  logerror("via1_read_porta(%d): portb $%02X -> $%02X\n", offset, unsigned(columns), unsigned(value & 0xff));
  return value & 0xff;
}

void via0_irq(int level) {
  logerror("via0_irq(%d)\n", level);
  // The line follows the VIA's level, so it stays asserted until the VIA calls again with 0.
  cpu_drive_nmi_line(0, level ? LINE_STATE_ASSERT : LINE_STATE_CLEAR);
}

// The 6502 core has one IRQ line, line 0.
void via1_irq(int level) {
  logerror("via1_irq(%d)\n", level);
  cpu_drive_irq_line(0, 0, level ? LINE_STATE_ASSERT : LINE_STATE_CLEAR);
}

// --- images ---

std::string vc20_image_problem(const ImageStart& image) { return cbm_image_problem(kImages, image); }

int vc20_rom_id(const char* file_name, const char* system_name) {
  logerror("vc20_rom_id %s\n", file_name);
  // A zero result means the image is not accepted; vc20_load_images uses it as its first filter.
  return cbm_rom_id(kImages, file_name, system_name);
}

// Only a two-character extension ending in 0 can name an address, so "rom", "bin" and "prg" all
// give 0. The caller reads 0 as "no address in the name" and keeps the one it has.
int vc20_address_from_name(const char* file_name) {
  const std::string e = image_extension(file_name);
  if (e.size() != 2 || e[1] != '0') return 0;
  switch (e[0]) {
    case '2': return 0x2000;
    case '4': return 0x4000;
    case '6': return 0x6000;
    case 'a': return 0xa000;
    default: return 0;
  }
}

// The address carries over from one image to the next unless an image sets
// its own. Each image must end within the 64 KB address space.
int vc20_load_images(bool store) {
  const char* system = Machine->game->name;
  // 0 stands for "no address yet" throughout the loop.
  int address = 0;
  for (const std::string& name : run_options.rom_names) {
    // Empty entries of the image list are skipped and do not count as errors.
    if (name.empty()) continue;
    if (!vc20_rom_id(name.c_str(), system))
      return image_refused(system, name, kImages.not_an_image);
    OsdFile* f = osd_fopen(system, name.c_str(), FILEKIND_IMAGE_READ, 0);
    if (!f) {
      logerror("%s file not found\n", name.c_str());
      return image_refused(system, name, "cannot be opened");
    }
    int size = osd_flength(f);
    // A failed length query is treated as an empty file, which is then refused if it is a .prg.
    if (size < 0) size = 0;
    // Only a non-zero result replaces the carried address: a .bin that follows a .60 image is
    // placed at 0x6000 too.
    if (const int a = vc20_address_from_name(name.c_str())) address = a;
    if (image_extension(name.c_str()) == "prg") {
      uint8_t at[2];
      if (size < 2 || osd_fgetbytes(f, at, 2) != 2) {
        osd_frelease(f);
        return cbm_refuse(name, CBM_SHORT_PRG, unsigned(size < 0 ? 0 : size), 2);
      }
      // The address is stored low byte first: the bytes 01 10 give 0x1001. It overrides any
      // carried address.
      address = at[0] | at[1] << 8;
      logerror("rom prg %.4x\n", unsigned(address));
      // The two address bytes are not part of the program, so neither the range check nor the read
      // may count them.
      size -= 2;
    }
    // Applies only when neither a name, a .prg header nor an earlier image gave an address. A 16
    // KB image goes to 0x4000-0x7FFF, since from 0xA000 it would run on over BASIC; any other size
    // goes to the cartridge block at 0xA000.
    if (address == 0) address = size == 0x4000 ? 0x4000 : 0xa000;
    logerror("loading rom %s at %.4x size:%.4x\n", name.c_str(), unsigned(address), unsigned(size));
    // The sum is taken in 64 bits so that a huge file length cannot overflow int. Ending exactly
    // at the top is allowed: 0xA000 + 0x6000 = 0x10000 passes, one byte more is refused.
    if (int64_t(address) + size > VC20_ADDRESS_SPACE) {
      osd_frelease(f);
      return cbm_refuse(name, CBM_PAST_THE_END, unsigned(size), unsigned(address));
    }
    // A check-only pass has by now tested the name, the opening, the .prg header and the range;
    // just the short-read test is left to the storing pass.
    if (store) {
      // Writes straight into the region, past the memory map, so it also fills ranges where CPU
      // writes are dropped. It marks nothing for redraw.
      const int got = osd_fgetbytes(f, region0() + address, size);
      if (got != size) {
        osd_frelease(f);
        return cbm_refuse(name, "only %u of its 0x%X bytes could be read", unsigned(got < 0 ? 0 : got), unsigned(size));
      }
    }
    // Every return after a successful open releases the file first; a new error path must do the
    // same.
    osd_frelease(f);
  }
  return 0;
}

// Runs before any machine start, so it must not touch region memory; passing false ensures that.
int vc20_check_images() { return vc20_load_images(false); }
