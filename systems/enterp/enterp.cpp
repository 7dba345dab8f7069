// Enterprise 128K system driver: its tables (driver, machine, memory and
// port maps, ROM list and keyboard). The machine and Dave's hooks are in
// enterp_machine.cpp, Dave in dave.cpp, the Nick chip in nick.cpp and the
// EXDOS card in exdos.cpp.
#include "systems/enterp/enterp.h"

#include <iterator>

#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/memory.h"
#include "core/romload.h"
#include "input/inptport.h"
#include "input/input.h"
#include "systems/enterp/dave.h"

namespace {

// --- memory and ports ---

constexpr MemReadRange ep128_readmem[] = {
    {.start = 0x00000, .end = 0x03fff, .handler = MAP_BANK1},
    {.start = 0x04000, .end = 0x07fff, .handler = MAP_BANK2},
    {.start = 0x08000, .end = 0x0bfff, .handler = MAP_BANK3},
    {.start = 0x0c000, .end = 0x0ffff, .handler = MAP_BANK4},
    // The ROM area of the region: the CPU reaches it only through the pages.
    {.start = 0x10000, .end = 0x17fff, .handler = MAP_ROM},
    {.start = 0x18000, .end = 0x1bfff, .handler = MAP_ROM},
    {.start = 0x1c000, .end = 0x23fff, .handler = MAP_ROM},
    {},
};
// Writes use their own four banks because a page's read and write memory can differ: a ROM page is
// read from the ROM region, while its writes land in the scratch page. Bank n + 4 is the write
// side of bank n, a pairing that enterp_dave_reg_write relies on.
constexpr MemWriteRange ep128_writemem[] = {
    {.start = 0x0000, .end = 0x3fff, .handler = MAP_BANK5},
    {.start = 0x4000, .end = 0x7fff, .handler = MAP_BANK6},
    {.start = 0x8000, .end = 0xbfff, .handler = MAP_BANK7},
    {.start = 0xc000, .end = 0xffff, .handler = MAP_BANK8},
    {},
};
static_assert(map_rows_valid(ep128_readmem) && map_rows_valid(ep128_writemem));

// The card decodes only the low two bits of 10h-17h, so its four controller registers appear
// twice. Dave's reads pass through dave_port_r, which refreshes the keyboard and interrupt
// registers on the way.
constexpr PortReadRange ep128_readport[] = {
    {.start = 0x10, .end = 0x17, .handler = exdos_fdc_r},
    {.start = 0x18, .end = 0x18, .handler = exdos_card_r},
    {.start = 0x1c, .end = 0x1c, .handler = exdos_card_r},
    {.start = 0xa0, .end = 0xbf, .handler = dave_port_r},
    {},
};
// Nick's sixteen registers appear only in this map, so the read map sends nothing to the chip.
// Writes to ports B0h-B3h reach Dave's registers 10h-13h and from there change the memory banks.
constexpr PortWriteRange ep128_writeport[] = {
    {.start = 0x10, .end = 0x17, .handler = exdos_fdc_w},
    {.start = 0x18, .end = 0x18, .handler = exdos_card_w},
    {.start = 0x1c, .end = 0x1c, .handler = exdos_card_w},
    {.start = 0x80, .end = 0x8f, .handler = nick_reg_w},
    {.start = 0xa0, .end = 0xbf, .handler = dave_port_w},
    {},
};
static_assert(map_rows_valid(ep128_readport) && map_rows_valid(ep128_writeport));

// --- ROMs ---

constexpr RomModule ep128_roms[] = {
    rom_region(0x24000, 0),
    rom_load("exos.rom", ENTERP_EXOS, 0x8000, 0xd421795f),
    rom_load("exbas.rom", ENTERP_EXBAS, 0x4000, 0x683cf455),
    rom_load("exdos.rom", ENTERP_EXDOS, 0x8000, 0xd1d7e157),  // checked, never paged in
    rom_end(),
};
// The last image ends exactly at the region's end: 0x1C000 + 0x8000 = 0x24000. Moving or enlarging
// an image means changing the region size, the ENTERP_ offsets and the page table in enterp_reset
// together.
static_assert(rom_list_valid(ep128_roms));

constexpr const char* ep128_extensions[] = {nullptr};

// --- keyboard: ten rows, a pressed key reads 0 ---

constexpr uint16_t NC = KEYSEL_NONE;
// The default value 0xffff has the key's own bit set, which makes an idle key read 1 and a pressed
// one 0. The interrupt scan depends only on a change of level, but the program reading register
// 15h sees this polarity.
constexpr InputPort key(uint16_t mask, const char* name, uint16_t code, uint16_t joy = KEYSEL_NONE) {
  return port_bit(mask, 0xffff, IPT_OTHER, name, code, joy);
}
// A key's place in its row is its bit number, so the entry itself holds no mask.
struct KeyName {
  const char* name;
  uint16_t code;
};
using KeyRow = KeyName[8];  // bit 0 first

// The row index is the number written to Dave's register 15h and passed to inport_read. The "n/c"
// entries must stay, since removing one would shift the later keys to lower bits. With "c" held,
// row 0 reads 0xF7, because "c" is entry 3.
constexpr KeyRow ep128_key_rows[ENTERP_KEY_ROWS] = {
    {{"n", STDKEY_N}, {"\\", STDKEY_BACKSLASH}, {"b", STDKEY_B}, {"c", STDKEY_C}, {"v", STDKEY_V}, {"x", STDKEY_X},
     {"z", STDKEY_Z}, {"SHIFT", STDKEY_LSHIFT}},
    {{"h", STDKEY_H}, {"n/c", NC}, {"g", STDKEY_G}, {"d", STDKEY_D}, {"f", STDKEY_F}, {"s", STDKEY_S},
     {"a", STDKEY_A}, {"CTRL", STDKEY_LCONTROL}},
    {{"u", STDKEY_U}, {"q", STDKEY_Q}, {"y", STDKEY_Y}, {"r", STDKEY_R}, {"t", STDKEY_T}, {"e", STDKEY_E},
     {"w", STDKEY_W}, {"TAB", STDKEY_TAB}},
    {{"7", STDKEY_7}, {"1", STDKEY_1}, {"6", STDKEY_6}, {"4", STDKEY_4}, {"5", STDKEY_5}, {"3", STDKEY_3},
     {"2", STDKEY_2}, {"n/c", NC}},
    {{"f4", STDKEY_F4}, {"f8", STDKEY_F8}, {"f3", STDKEY_F3}, {"f6", STDKEY_F6}, {"f5", STDKEY_F5},
     {"f7", STDKEY_F7}, {"f2", STDKEY_F2}, {"f1", STDKEY_F1}},
    {{"8", STDKEY_8}, {"n/c", NC}, {"9", STDKEY_9}, {"-", STDKEY_MINUS}, {"0", STDKEY_0}, {"^", STDKEY_EQUALS},
     {"DEL", STDKEY_BACKSPACE}, {"n/c", NC}},
    {{"j", STDKEY_J}, {"n/c", NC}, {"k", STDKEY_K}, {";", STDKEY_COLON}, {"l", STDKEY_L}, {":", STDKEY_QUOTE},
     {"]", STDKEY_CLOSEBRACE}, {"n/c", NC}},
    {{"STOP", STDKEY_END}, {"DOWN", STDKEY_DOWN}, {"RIGHT", STDKEY_RIGHT}, {"UP", STDKEY_UP}, {"HOLD", STDKEY_HOME},
     {"LEFT", STDKEY_LEFT}, {"RETURN", STDKEY_ENTER}, {"ALT", STDKEY_ALT}},
    {{"m", STDKEY_M}, {"ERASE", STDKEY_DEL}, {",", STDKEY_COMMA}, {"/", STDKEY_SLASH}, {".", STDKEY_STOP},
     {"SHIFT", STDKEY_RSHIFT}, {"SPACE", STDKEY_SPACE}, {"INSERT", STDKEY_INSERT}},
    {{"i", STDKEY_I}, {"n/c", NC}, {"o", STDKEY_O}, {"@", NC}, {"p", STDKEY_P}, {"[", STDKEY_OPENBRACE},
     {"n/c", NC}, {"n/c", NC}},
};
// Row 7's cursor keys also answer the joystick codes 4, 6, 3 and 5.
constexpr uint16_t row7_joystick(int bit) { return bit == 1 ? 4 : bit == 2 ? 6 : bit == 3 ? 3 : bit == 5 ? 5 : NC; }

// Each row takes nine entries, one port_start and eight bits, and one more closes the list: 10 * 9
// + 1 = 91.
struct KeyPorts {
  InputPort rows[ENTERP_KEY_ROWS * 9 + 1] = {};
};
// The list is built at compile time from the key table. Row r starts at entry 9 * r, so row 7
// starts at 63 and its DOWN key, bit 1 with mask 0x02, is entry 65. Ports must be added in row
// order because both the scan and the register 15h read use the row number as the port number.
constexpr KeyPorts ep128_ports = [] {
  KeyPorts t;
  int n = 0;
  for (int row = 0; row < ENTERP_KEY_ROWS; ++row) {
    t.rows[n++] = port_start();
    for (int bit = 0; bit < 8; ++bit) {
      const KeyName& k = ep128_key_rows[row][bit];
      t.rows[n++] = key(uint16_t(1 << bit), k.name, k.code, row == 7 ? row7_joystick(bit) : NC);
    }
  }
  // After ten rows n is 90, the last slot of the array.
  t.rows[n] = port_end();
  return t;
}();
static_assert(ports_valid(ep128_ports.rows));

// The periodic callback does the interrupt work, scanning the keyboard and passing Dave's pending
// flag to the CPU; the frame callback raises nothing. The bitmap has the size nick_draw_frame
// fills, 800 by 280, and the 256 colours cover each value a colour byte can take.
constexpr MachineSetup ep128_machine = {
    .cpus = {{
        .type = CPU_Z80,
        .clock = ENTERP_CLOCK,
        .region = 0,
        .read_map = ep128_readmem,
        .write_map = ep128_writemem,
        .port_read_map = ep128_readport,
        .port_write_map = ep128_writeport,
        .frame_interrupt = enterp_frame_callback,
        .frame_interrupts = 1,
        .periodic_interrupt = enterp_periodic_callback,
        .periodic_rate = 1000,
    }},
    .frame_rate = 50,
    .vblank_duration = 0,
    .slices_per_frame = 1,
    .init_machine = enterp_init_machine,
    .stop_machine = enterp_stop_machine,
    .bitmap_width = ENTERP_SCREEN_WIDTH,
    .bitmap_height = ENTERP_SCREEN_HEIGHT,
    .visible_rect = {0, ENTERP_SCREEN_WIDTH - 1, 0, ENTERP_SCREEN_HEIGHT - 1},
    .color_count = 256,
    .color_table_size = 256,
    .vh_build_palette = enterp_build_palette,
    .video_flags = 0,
    .vh_start = enterp_vh_start,
    .vh_stop = enterp_vh_stop,
    .vh_draw = enterp_vh_draw,
    .sound_flags = 0,
};

// The EXDOS card's drives are the host's floppy unit A; no image file is
// taken.
constexpr ImageKind ep128_images[] = {
    {.list = IMAGE_LIST_HOST_FLOPPY, .what = "host floppy unit A (-hostfloppya)"},
    {},
};
static_assert(image_kinds_valid(ep128_images));

}  // namespace

// The load_rom hook loads no file of its own: it returns the machine, Dave and the card to their
// power-on state. The four drives match the four select bits the card register examines.
const SystemDriver driver_ep128 = {
    .source_path = "systems/enterp/enterp.cpp",
    .cloneof = nullptr,
    .name = "ep128",
    .description = "Enterprise 128K",
    .year = "1985",
    .manufacturer = "Intelligent Software",
    .setup = &ep128_machine,
    .roms = ep128_roms,
    .load_rom = enterp_rom_load,
    .id_rom = enterp_rom_id,
    .file_extensions = ep128_extensions,
    .floppy_drives = 4,
    .port_rows = ep128_ports.rows,
    .flags = SYSTEM_IS_COMPUTER,
    .image_kinds = ep128_images,
};
