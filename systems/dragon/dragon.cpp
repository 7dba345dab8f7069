// Dragon 32, Color Computer and CoCo 3: their tables (drivers, machines,
// memory maps, ROM lists, keyboards, PIA wiring), the image loader (.PAK
// cartridges and cassettes in memory), cassette playback and motor, the
// keyboard and joystick comparator, the DAC, the field-sync interrupt, the
// SAM's map type and the CoCo 3 memory mapper.
#include "systems/dragon/dragon.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <new>
#include <string>

#include "chips/pia6821.h"
#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "core/image_problem.h"
#include "core/interrupts.h"
#include "core/memory.h"
#include "core/romload.h"
#include "cpu/m6809/m6809.h"
#include "input/inptport.h"
#include "input/input.h"
#include "sound/dac.h"
#include "systems/dragon/coco_disk.h"
#include "systems/dragon/dragon_video.h"
#include "video/paletteram.h"

// Describes three 6809 machines to the emulator core and supplies the handlers their tables point
// to. A run begins in the image loader, which wipes the shared state and fills RAM, the cartridge
// area or the cassette buffer. The init routine follows at each reset and needs the loader's
// result: it sets the ROM base, the FIRQ line and the banks. From then on CPU accesses reach the
// handlers through the memory maps, and the PIA callbacks exchange keyboard, joystick, cassette
// and sound values through that same state.
DragonState dragon_state;

namespace {

DragonState& s = dragon_state;

// --- the CoCo 3's bank write handlers: one per memory-mapper register ---

// A write to bank n + 1 lands in RAM block coco3_mmu[n]; bytes of the blocks
// from 56 on that the picture window shows are marked for redrawing.
template <int N>
void coco3_bank_w(int offset, int data) {
  // The RAM blocks start at the region's base, so a block number times the block size is a plain
  // offset into the region: block 57 with offset 0x123 gives 0x72123 for blocks of 0x2000 bytes.
  // The dirty mark comes before the store, while RAM still holds the old byte, and is handed the
  // new one.
  uint8_t* ram = Machine->region_base[0];
  const int physical = s.coco3_mmu[N] * COCO3_BLOCK + (offset & (COCO3_BLOCK - 1));
  if (physical >= COCO3_VIDEO_BLOCKS) dragon_mark_dirty(physical - COCO3_VIDEO_BLOCKS, ram + COCO3_VIDEO_BLOCKS, data);
  ram[physical] = uint8_t(data);
}
// A write handler receives an offset but no bank number, so each bank needs its own instance with
// the register index built in. Entry n serves bank n + 1.
constexpr MemWriteFn coco3_bank_writers[8] = {coco3_bank_w<0>, coco3_bank_w<1>, coco3_bank_w<2>, coco3_bank_w<3>,
                                              coco3_bank_w<4>, coco3_bank_w<5>, coco3_bank_w<6>, coco3_bank_w<7>};

// --- memory maps ---

constexpr MemReadRange dragon32_reads[] = {
    {.start = 0x0000, .end = 0x7fff, .handler = MAP_RAM},
    {.start = 0x8000, .end = 0xbfff, .handler = MAP_ROM},  // BASIC
    {.start = 0xc000, .end = 0xfeff, .handler = MAP_ROM},  // cartridge
    {.start = 0xff00, .end = 0xff1f, .handler = pia6821_handlers[0].reg_read},
    {.start = 0xff20, .end = 0xff3f, .handler = pia6821_handlers[1].reg_read},
    {.start = 0xfff0, .end = 0xffff, .handler = dragon_fff0_r},
    {},
};
// RAM writes pass through a handler instead of MAP_RAM, and base_out gives the video state a
// pointer to the same memory. There are no rows for a disk controller or for the map type, which
// this machine's tables do without.
constexpr MemWriteRange dragon32_writes[] = {
    {.start = 0x0000, .end = 0x7fff, .handler = dragon_ram_w, .base_out = &dragon_video.ram},
    {.start = 0x8000, .end = 0xbfff, .handler = MAP_ROM},
    {.start = 0xc000, .end = 0xfeff, .handler = MAP_ROM},
    {.start = 0xff00, .end = 0xff1f, .handler = pia6821_handlers[0].reg_write},
    {.start = 0xff20, .end = 0xff3f, .handler = pia6821_handlers[1].reg_write},
    {.start = 0xffc0, .end = 0xffc5, .handler = dragon_sam_vdg_mode_w},
    {.start = 0xffc6, .end = 0xffd3, .handler = dragon_sam_display_offset_w},
    {},
};
static_assert(map_rows_valid(dragon32_reads) && map_rows_valid(dragon32_writes));

// Everything from 0x8000 to 0xfeff is one bank, so a single change of base swaps ROM for RAM. The
// vectors at 0xfff0 have their own handler and stay with the ROM in either map type.
constexpr MemReadRange coco_reads[] = {
    {.start = 0x0000, .end = 0x7fff, .handler = MAP_RAM},
    {.start = 0x8000, .end = 0xfeff, .handler = MAP_BANK1},  // ROM or RAM by the map type
    {.start = 0xff00, .end = 0xff1f, .handler = pia6821_handlers[0].reg_read},
    {.start = 0xff20, .end = 0xff3f, .handler = pia6821_handlers[1].reg_read},
    {.start = 0xff40, .end = 0xff5f, .handler = coco_disk_r},
    {.start = 0xfff0, .end = 0xffff, .handler = dragon_fff0_r},
    {},
};
// Bank 1's write handler is exchanged at run time together with its base: coco_map_type_w sets
// MAP_ROM while ROM is shown and MAP_BANK1 while RAM is.
constexpr MemWriteRange coco_writes[] = {
    {.start = 0x0000, .end = 0x7fff, .handler = dragon_ram_w, .base_out = &dragon_video.ram},
    {.start = 0x8000, .end = 0xfeff, .handler = MAP_BANK1},
    {.start = 0xff00, .end = 0xff1f, .handler = pia6821_handlers[0].reg_write},
    {.start = 0xff20, .end = 0xff3f, .handler = pia6821_handlers[1].reg_write},
    {.start = 0xff40, .end = 0xff5f, .handler = coco_disk_w},
    {.start = 0xffc0, .end = 0xffc5, .handler = dragon_sam_vdg_mode_w},
    {.start = 0xffc6, .end = 0xffd3, .handler = dragon_sam_display_offset_w},
    {.start = 0xffd6, .end = 0xffd9, .handler = coco_ffd6_w},
    {.start = 0xffde, .end = 0xffdf, .handler = coco_map_type_w},
    {},
};
static_assert(map_rows_valid(coco_reads) && map_rows_valid(coco_writes));

// Eight banks cover the space up to 0xfeff, one for each memory-mapper register. Register n
// belongs to bank n + 1, an offset of one that the bank code below has to keep.
constexpr MemReadRange coco3_reads[] = {
    {.start = 0x0000, .end = 0x1fff, .handler = MAP_BANK1},
    {.start = 0x2000, .end = 0x3fff, .handler = MAP_BANK2},
    {.start = 0x4000, .end = 0x5fff, .handler = MAP_BANK3},
    {.start = 0x6000, .end = 0x7fff, .handler = MAP_BANK4},
    {.start = 0x8000, .end = 0x9fff, .handler = MAP_BANK5},
    {.start = 0xa000, .end = 0xbfff, .handler = MAP_BANK6},
    {.start = 0xc000, .end = 0xdfff, .handler = MAP_BANK7},
    {.start = 0xe000, .end = 0xfeff, .handler = MAP_BANK8},
    {.start = 0xff00, .end = 0xff1f, .handler = pia6821_handlers[0].reg_read},
    {.start = 0xff20, .end = 0xff3f, .handler = pia6821_handlers[1].reg_read},
    {.start = 0xff40, .end = 0xff5f, .handler = coco_disk_r},
    {.start = 0xff90, .end = 0xff9f, .handler = coco3_gime_r},
    {.start = 0xffa0, .end = 0xffa7, .handler = coco3_mmu_r},
    {.start = 0xffb0, .end = 0xffbf, .handler = paletteram_rd},
    {.start = 0xfff0, .end = 0xffff, .handler = dragon_fff0_r},
    {},
};
// The MAP_BANK entries are the starting handlers; start-up replaces them with the coco3_bank_w
// instances, or with MAP_ROM for the upper four while ROM is shown.
constexpr MemWriteRange coco3_writes[] = {
    {.start = 0x0000, .end = 0x1fff, .handler = MAP_BANK1},
    {.start = 0x2000, .end = 0x3fff, .handler = MAP_BANK2},
    {.start = 0x4000, .end = 0x5fff, .handler = MAP_BANK3},
    {.start = 0x6000, .end = 0x7fff, .handler = MAP_BANK4},
    {.start = 0x8000, .end = 0x9fff, .handler = MAP_BANK5},
    {.start = 0xa000, .end = 0xbfff, .handler = MAP_BANK6},
    {.start = 0xc000, .end = 0xdfff, .handler = MAP_BANK7},
    {.start = 0xe000, .end = 0xfeff, .handler = MAP_BANK8},
    {.start = 0xff00, .end = 0xff1f, .handler = pia6821_handlers[0].reg_write},
    {.start = 0xff20, .end = 0xff3f, .handler = pia6821_handlers[1].reg_write},
    {.start = 0xff40, .end = 0xff5f, .handler = coco_disk_w},
    {.start = 0xff90, .end = 0xff9f, .handler = coco3_gime_w},
    {.start = 0xffa0, .end = 0xffa7, .handler = coco3_mmu_w},
    {.start = 0xffb0, .end = 0xffbf, .handler = coco3_palette_w},
    {.start = 0xffc0, .end = 0xffc5, .handler = dragon_sam_vdg_mode_w},
    {.start = 0xffc6, .end = 0xffd3, .handler = dragon_sam_display_offset_w},
    {.start = 0xffd6, .end = 0xffd9, .handler = coco_ffd6_w},
    {.start = 0xffde, .end = 0xffdf, .handler = coco3_map_type_w},
    {},
};
static_assert(map_rows_valid(coco3_reads) && map_rows_valid(coco3_writes));

// --- ROMs ---

constexpr RomModule dragon32_roms[] = {
    rom_region(0x10000, 0),
    rom_load("d32.rom", 0x8000, 0x4000, 0xe3879310),
    rom_end(),
};
// The first 0x10000 bytes are RAM. The 0x7f00 bytes after them are what the CPU sees at
// 0x8000-0xfeff in ROM mode, so region offset 0x10000 stands for address 0x8000 and a cartridge at
// 0xc000 lands at 0x14000.
constexpr RomModule coco_roms[] = {
    rom_region(0x17f00, 0),
    rom_load("coco.rom", 0x10000, 0x4000, 0x2ea0fb7f),
    rom_end(),
};
// 64 RAM blocks of 0x2000 bytes fill the region up to 0x80000, and the 0x8000 bytes of ROM and
// cartridge follow.
constexpr RomModule coco3_roms[] = {
    rom_region(0x88000, 0),
    rom_load("coco.rom", 0x80000, 0x4000, 0x2ea0fb7f),
    rom_end(),
};
static_assert(rom_list_valid(dragon32_roms) && rom_list_valid(coco_roms) && rom_list_valid(coco3_roms));

// A .pak program, any other file as a cassette; the Color Computers also take
// disk images for their four drives.
constexpr const char* dragon_extensions[] = {"pak", "cas", nullptr};
constexpr const char* coco_extensions[] = {"pak", "cas", "dsk", nullptr};

// --- keyboards ---

constexpr InputPort key(uint16_t mask, const char* name, uint16_t code) {
  // The default of 0xff makes a released key read 1, so a pressed one reads 0. The row scan in
  // dragon_keyboard_rows_r depends on this.
  return port_bit(mask, 0xff, IPT_TILT_SWITCH, name, code, KEYSEL_NONE);
}
// Unused columns are given the released level too; left at 0 they would look like keys held down.
constexpr InputPort no_key(uint16_t mask) { return port_bit(mask, 0xff, IPT_TILT_SWITCH | IPF_DISABLED); }

// The key rows both layouts share, in the order of their columns.
constexpr InputPort digits_0_7[] = {
    key(0x01, "0", STDKEY_0), key(0x02, "1\t !", STDKEY_1), key(0x04, "2\t \"", STDKEY_2),
    key(0x08, "3\t #", STDKEY_3), key(0x10, "4\t $", STDKEY_4), key(0x20, "5\t %", STDKEY_5),
    key(0x40, "6\t &", STDKEY_6), key(0x80, "7\t '", STDKEY_7)};
constexpr InputPort digits_8_slash[] = {
    key(0x01, "8\t (", STDKEY_8),   key(0x02, "9\t )", STDKEY_9),     key(0x04, ":\t *", STDKEY_COLON),
    key(0x08, ";\t +", STDKEY_QUOTE), key(0x10, ",\t <", STDKEY_COMMA), key(0x20, "-\t =", STDKEY_MINUS),
    key(0x40, ".\t >", STDKEY_STOP), key(0x80, "/\t ?", STDKEY_SLASH)};
constexpr InputPort at_to_g[] = {
    key(0x01, "@", STDKEY_ASTERISK), key(0x02, "A", STDKEY_A), key(0x04, "B", STDKEY_B), key(0x08, "C", STDKEY_C),
    key(0x10, "D", STDKEY_D),        key(0x20, "E", STDKEY_E), key(0x40, "F", STDKEY_F), key(0x80, "G", STDKEY_G)};
constexpr InputPort h_to_o[] = {
    key(0x01, "H", STDKEY_H), key(0x02, "I", STDKEY_I), key(0x04, "J", STDKEY_J), key(0x08, "K", STDKEY_K),
    key(0x10, "L", STDKEY_L), key(0x20, "M", STDKEY_M), key(0x40, "N", STDKEY_N), key(0x80, "O", STDKEY_O)};
constexpr InputPort p_to_w[] = {
    key(0x01, "P", STDKEY_P), key(0x02, "Q", STDKEY_Q), key(0x04, "R", STDKEY_R), key(0x08, "S", STDKEY_S),
    key(0x10, "T", STDKEY_T), key(0x20, "U", STDKEY_U), key(0x40, "V", STDKEY_V), key(0x80, "W", STDKEY_W)};
constexpr InputPort x_to_space[] = {
    key(0x01, "X", STDKEY_X),          key(0x02, "Y", STDKEY_Y),         key(0x04, "Z", STDKEY_Z),
    key(0x08, "UP", STDKEY_UP),        key(0x10, "DOWN", STDKEY_DOWN),   key(0x20, "LEFT", STDKEY_LEFT),
    key(0x40, "RIGHT", STDKEY_RIGHT), key(0x80, "SPACE", STDKEY_SPACE)};
// One disabled entry covers four columns at once (0x78 is bits 3-6), so this row has five entries
// where the others have eight. layout_rows counts on that five.
constexpr InputPort enter_to_shift[] = {
    key(0x01, "ENTER", STDKEY_ENTER), key(0x02, "CLEAR", STDKEY_HOME), key(0x04, "BREAK", STDKEY_END),
    no_key(0x78), key(0x80, "SHIFT", STDKEY_LSHIFT)};

// A driver's port table put together from rows of keys.
template <size_t N>
struct PortTable {
  InputPort rows[N] = {};
  // Index of the next free row, and after the last add the number of rows filled.
  size_t n = 0;
  template <size_t M>
  constexpr PortTable& add(const InputPort (&part)[M]) {
    // There is no bounds test, but the tables are built in constant evaluation, where a write past
    // rows[N - 1] is a compile error.
    for (const InputPort& p : part) rows[n++] = p;
    return *this;
  }
};

// An array of one, because add takes arrays by reference.
constexpr InputPort port_start_rows[] = {port_start()};

// The joystick and its two buttons (ports 7-9).
constexpr InputPort joystick_rows[] = {
    port_start(),  // 7: X
    port_analog(0xff, 0x80, IPT_ADSTICK_X | IPF_CENTER, STDKEY_LEFT, STDJOY_BASE + 0),
    port_analog_ext(0, 255, 100, 10, 0, STDKEY_RIGHT, STDJOY_BASE + 1),
    port_start(),  // 8: Y
    port_analog(0xff, 0x80, IPT_ADSTICK_Y | IPF_CENTER, STDKEY_UP, STDJOY_BASE + 2),
    port_analog_ext(0, 255, 100, 10, 0, STDKEY_DOWN, STDJOY_BASE + 3),
    port_start(),  // 9: buttons (pressed = 1)
    port_bit(0x01, 0x00, IPT_FIRE1, "right button", STDKEY_ALTGR),
    port_bit(0x02, 0x00, IPT_FIRE2, "left button", STDKEY_ALT),
    port_bit(0xfc, 0x00, IPT_OTHER | IPF_DISABLED),
    port_end(),
};

// Seven port starts for ports 0-6, six rows of eight keys, the five entries of port 6 and the
// joystick's 11 rows: 7 + 48 + 5 + 11 = 71. Adding a key or a row means changing this sum.
constexpr size_t layout_rows = 7 + 8 * 6 + 5 + std::size(joystick_rows);

// Ports 0-5 from `rows` in port order, port 6 and the joystick.
template <size_t... M>
constexpr PortTable<layout_rows> keyboard(const InputPort (&... rows)[M]) {
  // The comma fold below runs from left to right, so an argument's position is its port number,
  // and that is also the bit which the row takes in the PIA's port A.
  PortTable<layout_rows> t;
  (t.add(port_start_rows).add(rows), ...);
  t.add(port_start_rows).add(enter_to_shift).add(joystick_rows);
  return t;
}

constexpr PortTable<layout_rows> dragon_keys =
    keyboard(digits_0_7, digits_8_slash, at_to_g, h_to_o, p_to_w, x_to_space);
// The same rows as the Dragon's in another order: "A" is in port 0 here and in port 2 there, so it
// pulls down bit 0 instead of bit 2.
constexpr PortTable<layout_rows> coco_keys =
    keyboard(at_to_g, h_to_o, p_to_w, x_to_space, digits_0_7, digits_8_slash);
// Too few rows would compile and leave blank entries behind port_end, so the count is checked for
// equality.
static_assert(dragon_keys.n == layout_rows && coco_keys.n == layout_rows);
static_assert(ports_valid(dragon_keys.rows) && ports_valid(coco_keys.rows));

}  // namespace

const InputPort* const dragon_input_ports = dragon_keys.rows;
const InputPort* const coco_input_ports = coco_keys.rows;

// --- PIA wiring ---

const Pia6821Config dragon_pia0_config = {
    .in_a = dragon_keyboard_rows_r,
    .in_ca1 = dragon_pia0_ca1_r,
    .out_b = dragon_keyboard_columns_w,
    .out_ca2 = dragon_joystick_axis_w,
    .out_cb2 = dragon_joystick_select_w,
    .irq_b = dragon_pia_irq,
};
const Pia6821Config dragon32_pia1_config = {
    .in_a = dragon_cassette_bit_r,
    .in_cb1 = dragon_cartridge_line_r,
    .out_a = dragon_dac_w,
    .out_b = dragon_vdg_mode_w,
    .out_ca2 = dragon_cassette_motor_w,
    .out_cb2 = dragon_sound_enable_w,
};
// Differs from the Dragon 32's wiring in the motor callback alone, since the two motor handlers
// patch different RAM addresses.
const Pia6821Config coco_pia1_config = {
    .in_a = dragon_cassette_bit_r,
    .in_cb1 = dragon_cartridge_line_r,
    .out_a = dragon_dac_w,
    .out_b = dragon_vdg_mode_w,
    .out_ca2 = coco_cassette_motor_w,
    .out_cb2 = dragon_sound_enable_w,
};

namespace {

// --- machines ---

constexpr DacConfig dragon_dac = {.count = 1, .levels = {100}};

// The parts in which the three machines differ; make_setup supplies the CPU, timing, screen size
// and DAC they share.
struct SetupParts {
  const MemReadRange* reads;
  const MemWriteRange* writes;
  void (*init)();
  int (*vh_start)();
  void (*vh_stop)();
  void (*vh_draw)(PixelBitmap*, int);
  int colours;
  void (*palette)(uint8_t*, uint16_t*, const uint8_t*);
  int video_flags;
};

constexpr MachineSetup make_setup(const SetupParts& p) {
  return {
      .cpus = {{
          .type = CPU_M6809,
          .clock = 894886,
          .region = 0,
          .read_map = p.reads,
          .write_map = p.writes,
          .frame_interrupt = dragon_frame_callback,
          .frame_interrupts = 1,
      }},
      .frame_rate = 60,
      .vblank_duration = 2500,
      .slices_per_frame = 1,
      .init_machine = p.init,
      .stop_machine = nullptr,
      .bitmap_width = 256,
      .bitmap_height = 192,
      .visible_rect = {0, 255, 0, 191},
      .gfx_decode = nullptr,
      .color_count = p.colours,
      .color_table_size = 0,
      .vh_build_palette = p.palette,
      .video_flags = p.video_flags,
      .vh_start = p.vh_start,
      .vh_stop = p.vh_stop,
      .vh_draw = p.vh_draw,
      .sound_flags = 0,
      .sounds = {{.kind = SOUND_DAC, .config = &dragon_dac}},
  };
}

// clang-format off
constexpr MachineSetup dragon32_machine = make_setup({
    .reads = dragon32_reads, .writes = dragon32_writes, .init = dragon32_init_machine,
    .vh_start = dragon32_vh_start, .vh_stop = dragon_vh_stop, .vh_draw = dragon_vh_draw,
    .colours = 9, .palette = dragon_build_palette, .video_flags = VIDEO_TRACKS_DIRTY});
constexpr MachineSetup coco_machine = make_setup({
    .reads = coco_reads, .writes = coco_writes, .init = coco_init_machine,
    .vh_start = coco_vh_start, .vh_stop = dragon_vh_stop, .vh_draw = dragon_vh_draw,
    .colours = 9, .palette = dragon_build_palette, .video_flags = VIDEO_TRACKS_DIRTY});
// There is no palette builder here: the 16 colours are set by the program through 0xffb0-0xffbf
// while it runs, which is why VIDEO_MODIFIES_PALETTE is added.
constexpr MachineSetup coco3_machine = make_setup({
    .reads = coco3_reads, .writes = coco3_writes, .init = coco3_init_machine,
    .vh_start = coco3_vh_start, .vh_stop = coco3_vh_stop, .vh_draw = coco3_vh_draw,
    .colours = 16, .palette = nullptr, .video_flags = VIDEO_TRACKS_DIRTY | VIDEO_MODIFIES_PALETTE});
// clang-format on

}  // namespace

// --- drivers ---

namespace {

// An image check receives nothing but the image, so each machine needs a small function that
// supplies its own cartridge room.
std::string dragon32_pak(const ImageStart& image) { return dragon_pak_problem(image, DRAGON32_CART_ROOM); }
std::string coco_pak(const ImageStart& image) { return dragon_pak_problem(image, COCO_CART_ROOM); }
std::string coco3_pak(const ImageStart& image) { return dragon_pak_problem(image, COCO3_CART_ROOM); }

// One image: a .PAK (its header and what it describes, within the system's
// cartridge area), or any other file, played as the cassette. The Color
// Computers take disks of 256-byte sectors in their four drives too.
constexpr ImageKind dragon32_images[] = {
    {.list = IMAGE_LIST_ROM, .extensions = "pak", .what = ".PAK cartridge", .head = 4, .check = dragon32_pak},
    {.list = IMAGE_LIST_ROM, .what = "cassette"},
    {},
};
static_assert(image_kinds_valid(dragon32_images));
// Marked for update because the disk controller writes sectors back to the image.
constexpr ImageKind coco_disks = {.list = IMAGE_LIST_FLOPPY, .count = COCO_DRIVES, .what = "Color Computer disk",
                                  .update = true, .multiple = 256};
// .head asks for the four header bytes that dragon_pak_problem reads. The cassette entry is shared
// with the Dragon 32 and names no extension, so it stands for whatever is not one of the named
// kinds.
constexpr ImageKind coco_images[] = {
    {.list = IMAGE_LIST_ROM, .extensions = "pak", .what = ".PAK cartridge", .head = 4, .check = coco_pak},
    dragon32_images[1],
    coco_disks,
    {},
};
static_assert(image_kinds_valid(coco_images));
constexpr ImageKind coco3_images[] = {
    {.list = IMAGE_LIST_ROM, .extensions = "pak", .what = ".PAK cartridge", .head = 4, .check = coco3_pak},
    dragon32_images[1],
    coco_disks,
    {},
};
static_assert(image_kinds_valid(coco3_images));

}  // namespace

const SystemDriver driver_dragon32 = {
    .source_path = "systems/dragon/dragon.cpp",
    .name = "dragon32",
    .description = "Dragon 32",
    .year = "1982",
    .manufacturer = "Dragon Data Ltd",
    .setup = &dragon32_machine,
    .roms = dragon32_roms,
    .load_rom = dragon32_rom_load,
    .file_extensions = dragon_extensions,
    .cartridge_slots = 1,
    .floppy_drives = 0,
    .cassettes = 1,
    .port_rows = dragon_keys.rows,
    .flags = SYSTEM_IS_COMPUTER,
    .image_kinds = dragon32_images,
};

const SystemDriver driver_coco = {
    .source_path = "systems/dragon/dragon.cpp",
    .name = "coco",
    .description = "Color Computer",
    .year = "1982",
    .manufacturer = "Radio Shack",
    .setup = &coco_machine,
    .roms = coco_roms,
    .load_rom = coco_rom_load,
    .file_extensions = coco_extensions,
    .cartridge_slots = 1,
    .floppy_drives = 4,
    .cassettes = 1,
    .port_rows = coco_keys.rows,
    .flags = SYSTEM_IS_COMPUTER,
    .image_kinds = coco_images,
};

const SystemDriver driver_coco3 = {
    .source_path = "systems/dragon/dragon.cpp",
    .name = "coco3",
    .description = "Color Computer 3",
    .year = "1986",
    .manufacturer = "Radio Shack",
    .setup = &coco3_machine,
    .roms = coco3_roms,
    .load_rom = coco3_rom_load,
    .file_extensions = coco_extensions,
    .cartridge_slots = 1,
    .floppy_drives = 4,
    .cassettes = 1,
    .port_rows = coco_keys.rows,
    .flags = SYSTEM_IS_COMPUTER | SYSTEM_BROKEN,
    .image_kinds = coco3_images,
};

// --- image loading ---

bool dragon_is_pak_name(const char* name) { return image_extension(name) == "pak"; }

void dragon_cassette_forget() {
  // clear() alone would keep the buffer's memory, so shrink_to_fit asks for its release. The play
  // position goes back to 0 because it indexes the buffer just emptied.
  s.cassette.clear();
  s.cassette.shrink_to_fit();
  s.has_cassette = false;
  s.play_position = 0;
}

void dragon_cassette_rewind() { s.play_position = 0; }

namespace {

// Returns the loader's failure value, so a caller can log, report and leave in one statement.
int pak_refused(const std::string& name, const char* reason) {
  logerror("Could not fully read PAK.\n");
  image_problem_set(name, reason);
  return 1;
}

// The cartridge part of a .PAK must end inside the ROM area.
std::string pak_area_problem(int address, int length, int cart_room) {
  // An empty string means no problem. The address must be 0x8000 or more here. A part at 0xC000 of
  // 0x2000 bytes needs 0x4000 + 0x2000 = 0x6000 bytes of room; ending exactly at the limit is
  // accepted.
  if (address - 0x8000 + length <= cart_room) return "";
  char reason[112];
  std::snprintf(reason, sizeof reason, "the cartridge part 0x%04X-0x%04X passes the end of the ROM area (0x%04X)",
                address, address + length - 1, 0x8000 + cart_room - 1);
  return reason;
}

constexpr const char* kShortHeader = "shorter than the 4-byte .PAK header";
constexpr const char* kShortData = "shorter than its header's length";

// A .PAK's header split: its bytes below 0x8000 go to RAM, the rest (the
// cartridge part) to the cartridge area.
struct PakParts {
  int ram_address, ram_length, cart_address, cart_length;
};
// Both header words are low byte first: the length, then the load address. The bytes 00 20 00 70
// mean 0x2000 bytes at 0x7000, which split into 0x1000 bytes of RAM at 0x7000 and 0x1000 bytes of
// cartridge at 0x8000.
PakParts pak_parts(const uint8_t* header) {
  const int length = header[0] | header[1] << 8, address = header[2] | header[3] << 8;
  // From 0x8000 up the RAM part is empty and the cartridge part keeps the header's address. The
  // min stops a short program from counting more RAM bytes than it has.
  const int ram = address < 0x8000 ? std::min(length, 0x8000 - address) : 0;
  return {address, ram, address + ram, length - ram};
}

// Returns 0 on success and 1 when refused. The parts are read in file order, so a refusal over the
// cartridge part can come after RAM has been filled.
int load_pak(OsdFile* f, const std::string& name, uint8_t* ram, uint8_t* cart, int cart_room) {
  uint8_t header[4];
  if (osd_fgetbytes(f, header, 4) != 4) return pak_refused(name, kShortHeader);
  const PakParts p = pak_parts(header);
  if (p.ram_length && osd_fgetbytes(f, ram + p.ram_address, p.ram_length) != p.ram_length)
    return pak_refused(name, kShortData);
  // A program that lies wholly in RAM ends here with cart_present still 0, so start-up does not
  // raise the FIRQ line for it.
  if (p.cart_length == 0) return 0;
  // This test has to precede the read below, which writes p.cart_length bytes straight into the
  // cartridge area.
  if (const std::string area = pak_area_problem(p.cart_address, p.cart_length, cart_room); !area.empty())
    return pak_refused(name, area.c_str());
  if (osd_fgetbytes(f, cart + (p.cart_address - 0x8000), p.cart_length) != p.cart_length)
    return pak_refused(name, kShortData);
  s.cart_present = 1;
  return 0;
}

}  // namespace

// Applies the loader's tests to the header bytes and file length alone, without touching the
// machine's memory. An empty result accepts the image.
std::string dragon_pak_problem(const ImageStart& image, int cart_room) {
  if (image.count < 4) return kShortHeader;
  const PakParts p = pak_parts(image.bytes);
  // Bytes beyond the length in the header are allowed; only a file that is too short is refused.
  if (image.length < 4 + uint64_t(p.ram_length + p.cart_length)) return kShortData;
  return p.cart_length ? pak_area_problem(p.cart_address, p.cart_length, cart_room) : "";
}

// ram and cart are the places in the region for CPU addresses 0 and 0x8000. The state is wiped
// before the name is looked at, so a run without an image starts clean as well. Returns 0 on
// success, which includes having no image.
int dragon_image_load(uint8_t* ram, uint8_t* cart, int cart_room) {
  // A run starts here: the lines, the cassette and the mapper from scratch.
  s = DragonState{};
  const std::string& name = run_options.rom_names[0];
  if (name.empty()) {
    logerror("No image specified!\n");
    return 0;
  }
  const char* system = Machine->game->name;
  OsdFile* f = osd_fopen(system, name.c_str(), FILEKIND_IMAGE_READ, 0);
  if (!f) {
    logerror("Unable to locate image: %s\n", name.c_str());
    return image_refused(system, name, "cannot be opened");
  }
  if (dragon_is_pak_name(name.c_str())) {
    const int result = load_pak(f, name, ram, cart, cart_room);
    osd_frelease(f);
    return result;
  }
  // Any other file is a cassette, played from memory.
  const int length = std::max(osd_flength(f), 0);
  try {
    s.cassette.assign(size_t(length), 0);
  } catch (const std::bad_alloc&) {
    osd_frelease(f);
    logerror("Not enough memory.\n");
    image_problem_set(name, "not enough memory for the cassette");
    return 1;
  }
  const int got = osd_fgetbytes(f, s.cassette.data(), length);
  osd_frelease(f);
  // After a short read the buffer shrinks to the bytes received, so playback never runs into the
  // zero filling.
  s.cassette.resize(size_t(std::max(got, 0)));
  s.has_cassette = true;
  return 0;
}

int dragon32_rom_load() {
  uint8_t* region = Machine->region_base[0];
  return dragon_image_load(region, region + 0x8000, DRAGON32_CART_ROOM);
}

int coco_rom_load() {
  uint8_t* region = Machine->region_base[0];
  // The cartridge goes behind the 64 KB of RAM, where rom_base will point, and not to region
  // offset 0x8000, which is RAM on this machine.
  return dragon_image_load(region, region + 0x10000, COCO_CART_ROOM);
}

int coco3_rom_load() {
  uint8_t* region = Machine->region_base[0];
  // The RAM part goes to block 56 because coco3_init_machine maps blocks 56-63 to the CPU's
  // address space, which makes block 56 address 0.
  return dragon_image_load(region + COCO3_VIDEO_BLOCKS, region + 0x80000, COCO3_CART_ROOM);
}

// --- cassette ---

namespace {

// The samples are stored backwards, since dragon_cassette_bit_r counts samples_left down and uses
// it as the index. A 0 bit lasts twice as many reads as a 1 bit.
constexpr uint8_t one_wave[2] = {1, 0};         // a 1 bit reads 0, 1
constexpr uint8_t zero_wave[4] = {1, 1, 0, 0};  // a 0 bit reads 0, 0, 1, 1

// The RAM byte the CPU sees at a low address.
uint8_t* low_ram(int address) {
  uint8_t* region = Machine->region_base[0];
  // Low addresses lie in whichever block register 0 selects, so the address has to be below one
  // block's size.
  if (Machine->game == &driver_coco3) return region + s.coco3_mmu[0] * COCO3_BLOCK + address;
  return region + address;
}

void motor_w(int level, int first, int first_value, int second, int second_value) {
  level = level ? 1 : 0;
  // Only a change of level acts. Repeated writes of the same level must not patch RAM again or
  // step the tape back again.
  if (level == s.motor_on) return;
  *low_ram(first) = uint8_t(first_value);
  *low_ram(second) = uint8_t(second_value);
  // Stopping steps back one byte and puts 0x55 there, in the memory copy and not in the file. A
  // stop at byte 10 leaves the position at 9. At position 0 there is no byte to step back to.
  if (level == 0 && s.play_position > 0) s.cassette[--s.play_position] = 0x55;
  s.motor_on = level;
}

}  // namespace

// The tape advances by one sample per call, so its speed follows the program's reads of the port
// and not the clock. With no tape, an empty one or the motor off, the line rests at 1 and nothing
// moves.
int dragon_cassette_bit_r(int) {
  if (!s.has_cassette || s.cassette.empty() || !s.motor_on) return 1;
  if (s.samples_left == 0) {
    if (s.bit_index < 0) {
      s.bit_index = 7;
      // The position stops at the last byte, which then repeats instead of the read running past
      // the end of the buffer.
      if (s.play_position + 1 < s.cassette.size()) ++s.play_position;
    }
    // bit_index falls from 7 to 0, so the shift rises from 0 to 7 and the lowest bit goes first.
    // 0x55 plays as 1, 0, 1, 0 and so on, which takes 4 x 2 + 4 x 4 = 24 reads.
    const int bit = (s.cassette[s.play_position] >> (7 - s.bit_index)) & 1;
    s.waveform = bit ? one_wave : zero_wave;
    s.samples_left = bit ? 2 : 4;
    --s.bit_index;
  }
  return s.waveform[--s.samples_left];
}

void dragon_cassette_motor_w(int, int data) { motor_w(data, 0x93, 2, 0x92, 3); }
void coco_cassette_motor_w(int, int data) { motor_w(data, 0x8f, 3, 0x91, 2); }

// --- keyboard, joystick, DAC, interrupts ---

int dragon_keyboard_rows_r(int) {
  // Bits 0-6 are the key rows and begin released; bit 7, the joystick comparator, begins at 0.
  int rows = 0x7f;
  // A 0 in the latch selects a column, and a 1 hides its keys. With the Dragon's "A" held, port 2
  // reads 0xfd: latch 0xfd leaves 0xfd and clears row bit 2, while latch 0xfe gives 0xff and the
  // key is not seen.
  for (int n = 0; n < 7; ++n)
    if (((inport_read(n) | s.column_latch) & 0xff) != 0xff) rows &= ~(1 << n);
  const int axis = s.joystick_axis ? inport_read(8) : inport_read(7);
  // The comparator tells whether the stick is at or above the DAC's level, so a program finds the
  // position by trying several levels.
  if (s.dac_value <= axis) rows |= 0x80;
  // Buttons read 1 when pressed and are inverted here, so they pull bits 0 and 1 low just as a key
  // in those rows would.
  return rows & ~inport_read(9) & 0xff;
}

int dragon_pia0_ca1_r(int) { return 0; }
void dragon_keyboard_columns_w(int, int data) { s.column_latch = data & 0xff; }
void dragon_joystick_axis_w(int, int data) { s.joystick_axis = data; }
void dragon_joystick_select_w(int, int data) { s.joystick_select = data; }
int dragon_cartridge_line_r(int) { return s.cart_present; }
void dragon_sound_enable_w(int, int data) { s.sound_enable = data; }

// The level is stored even while sound is disabled, because the joystick comparator uses it too.
void dragon_dac_w(int, int data) {
  s.dac_value = data & 0xfa;
  if (s.sound_enable) dac_level_write(0, s.dac_value);
}

void dragon_pia_irq(int state) {
  cpu_drive_irq_line(0, M6809_IRQ_LINE, state ? LINE_STATE_ASSERT : LINE_STATE_CLEAR);
}

// No CPU interrupt is requested directly. The edge goes to PIA 0, whose port B interrupt output
// reaches the IRQ line through dragon_pia_irq, so the program can mask it in the PIA.
int dragon_frame_callback() {
  pia6821_cb1_edge(0, 1);  // the field sync
  return intgen_none();
}

// --- memory ---

int dragon_fff0_r(int offset) { return s.rom_base ? s.rom_base[0x3ff0 + (offset & 15)] : 0; }
// Accepts the writes at 0xffd6-0xffd9 and does nothing with them.
void coco_ffd6_w(int, int) {}
int coco3_gime_r(int) { return 0; }
void coco3_gime_w(int, int) {}
int coco3_mmu_r(int offset) { return s.coco3_mmu[offset & 7]; }

// The address chooses, not the data: 0xffde shows ROM and 0xffdf the upper RAM. Base and write
// handler must change together, or writes would land in the ROM image. s.rom_base has to be set
// before this is called.
void coco_map_type_w(int offset, int) {
  if (offset & 1) {
    mem_set_bank_base(1, Machine->region_base[0] + 0x8000);
    mem_set_bank_write_handler(1, MAP_BANK1);
  } else {
    mem_set_bank_base(1, s.rom_base);
    mem_set_bank_write_handler(1, MAP_ROM);
  }
}

namespace {

// Bank n + 1 shows memory-mapper register n's block.
void coco3_apply(int n) {
  // The base serves reads, while the write handler looks up the same register itself, so both
  // reach the same block.
  mem_set_bank_base(n + 1, Machine->region_base[0] + s.coco3_mmu[n] * COCO3_BLOCK);
  mem_set_bank_write_handler(n + 1, coco3_bank_writers[n]);
}

}  // namespace

void coco3_mmu_w(int offset, int data) {
  const int n = offset & 7;
  // Six bits give blocks 0-63, which keeps every mapping below the ROM at region offset 0x80000.
  s.coco3_mmu[n] = uint8_t(data & 0x3f);
  // The lower four banks show RAM in both map types. In ROM mode a write for the upper four is
  // stored and takes effect later: a value sent to 0xffa5 appears at 0xa000 once 0xffdf is
  // written.
  if (n <= 3 || s.coco3_map_type == 1) coco3_apply(n);
}

void coco3_map_type_w(int offset, int) {
  s.coco3_map_type = offset & 1;
  // Registers 0-3 are left out because the map type does not affect their banks. Going to RAM
  // applies the stored registers, including those written while ROM was shown.
  for (int n = 4; n < 8; ++n) {
    if (s.coco3_map_type) {
      coco3_apply(n);
    } else {
      // Bank 5 gets the first block of the ROM area, bank 6 the second and so on, so the area
      // appears in order from 0x8000.
      mem_set_bank_base(n + 1, s.rom_base + (n - 4) * COCO3_BLOCK);
      mem_set_bank_write_handler(n + 1, MAP_ROM);
    }
  }
}

// --- start-up, at every reset ---

namespace {

void start(int rom_offset) {
  // This has to come before any map-type call, which takes its bank bases from it. The vector
  // reads use it as well: address 0xfffe returns the byte at rom_base + 0x3ffe.
  s.rom_base = Machine->region_base[0] + rom_offset;
  // A cartridge holds the FIRQ line active for the whole run. Without one the
  // line is let go at once: the 6809's reset leaves its FIRQ input as it
  // was, and a line held by an earlier run would still be active.
  if (s.cart_present)
    cpu_drive_irq_line(0, M6809_FIRQ_LINE, LINE_STATE_ASSERT);
  else
    m6809_drive_irq(M6809_FIRQ_LINE, 0);
}

}  // namespace

void dragon32_init_machine() { start(0x8000); }

void coco_init_machine() {
  start(0x10000);
  // Brings the ROM back at each reset, even if the program had switched to RAM.
  coco_map_type_w(0, 0);
}

void coco3_init_machine() {
  start(0x80000);
  // ROM mode is set first, so the loop below maps registers 0-3 at once and merely stores 4-7 for
  // a later switch to RAM.
  coco3_map_type_w(0, 0);
  for (int n = 0; n < 8; ++n) coco3_mmu_w(n, 56 + n);
}
