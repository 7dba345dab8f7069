// Atari 7800 system driver: its tables (driver, machine, memory map, ROM
// list, controllers), the A78 cartridge loader and identifier, the BIOS
// switch of TIA register 1, the TIA button and RIOT port reads and the RAM
// mirrors. MARIA lives in a7800_video.cpp.
//
// The BIOS checks the cartridge, then writes TIA register 1 from RAM: bit 2
// shows the cartridge's top 4 KB at 0xF000 instead of the BIOS, bit 0 locks
// the choice until the next machine init.
#include "systems/atari/a7800.h"

#include <algorithm>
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
#include "input/inptport.h"
#include "input/input.h"
#include "sound/pokey.h"
#include "sound/sndintrf.h"
#include "sound/tia.h"
#include "systems/atari/a7800_video.h"

// Joins the console's driver tables to the handlers that serve its CPU. Region 0 is the whole 64
// KB address space, so handlers and loader index it directly by address. The loader saves the BIOS
// and the cartridge's top 4 KB in a7800_state, and writes to TIA register 1 then copy one or the
// other back to 0xF000. The loader must run before a7800_init_machine, which reads the POKEY flag
// it stored. Button and stick reads come from the input ports declared here, and the RAM mirrors
// redirect to the one real copy at 0x2000.
A7800State a7800_state;

namespace {

constexpr int kRamBlock = 0x2000;  // the 2 KB the mirrors reach
constexpr char kMagic[] = "ATARI7800";
// Leaves out the string's closing zero: sizeof gives 10, the mark is 9 bytes, and a header need
// not hold a zero after it.
constexpr int kMagicLength = sizeof kMagic - 1;

uint8_t* region0() { return Machine->region_base[0]; }

// --- memory map ---
// Read and write rows share their ranges; handler offsets count from each row.

constexpr MemReadRange a7800_readmem[] = {
    {0x0000, 0x001f, a7800_tia_port_r},
    {0x0020, 0x003f, maria_register_r},
    {0x0040, 0x00ff, a7800_zero_page_mirror_r},
    {0x0100, 0x011f, a7800_tia_port_r},
    {0x0120, 0x013f, maria_register_r},
    {0x0140, 0x01ff, a7800_stack_page_mirror_r},
    {0x0200, 0x021f, a7800_tia_port_r},
    {0x0220, 0x023f, maria_register_r},
    {0x0280, 0x02ff, a7800_riot_port_r},
    {0x0300, 0x031f, a7800_tia_port_r},
    {0x0320, 0x033f, maria_register_r},
    {0x0480, 0x04ff, MAP_RAM},  // the RIOT's RAM
    {0x1800, 0x27ff, MAP_RAM},
    {0x2800, 0x2fff, a7800_ram_block_mirror_r},
    {0x3000, 0x37ff, a7800_ram_block_mirror_r},
    {0x3800, 0x3fff, a7800_ram_block_mirror_r},
    {0x4000, 0xffff, MAP_ROM},  // cartridge; the BIOS or the cartridge's top at 0xF000
    {},
};
static_assert(map_rows_valid(a7800_readmem));

constexpr MemWriteRange a7800_writemem[] = {
    {0x0000, 0x001f, a7800_tia_port_w},
    {0x0020, 0x003f, maria_register_w},
    {0x0040, 0x00ff, a7800_zero_page_mirror_w},
    {0x0100, 0x011f, a7800_tia_port_w},
    {0x0120, 0x013f, maria_register_w},
    {0x0140, 0x01ff, a7800_stack_page_mirror_w},
    {0x0200, 0x021f, a7800_tia_port_w},
    {0x0220, 0x023f, maria_register_w},
    {0x0280, 0x02ff, a7800_riot_port_w},
    {0x0300, 0x031f, a7800_tia_port_w},
    {0x0320, 0x033f, maria_register_w},
    {0x0480, 0x04ff, MAP_RAM},
    {0x1800, 0x27ff, MAP_RAM},
    {0x2800, 0x2fff, a7800_ram_block_mirror_w},
    {0x3000, 0x37ff, a7800_ram_block_mirror_w},
    {0x3800, 0x3fff, a7800_ram_block_mirror_w},
    {0x4000, 0xffff, MAP_ROM},
    {},
};
static_assert(map_rows_valid(a7800_writemem));

// --- ROMs ---

constexpr RomModule a7800_roms[] = {
    rom_region(0x10000, 0),
    rom_load("7800.rom", A7800_TOP, A7800_TOP_SIZE, 0x649913e5),
    rom_end(),
};
static_assert(rom_list_valid(a7800_roms));

constexpr const char* a7800_extensions[] = {"a78", nullptr};

// --- controllers ---

constexpr InputPort stick(uint16_t mask, uint32_t type) { return port_bit(mask, mask, type); }
// An idle button rests at 0, the reverse of a stick bit, which rests at its mask value;
// a7800_tia_port_r depends on this polarity.
constexpr InputPort button(uint16_t mask, uint32_t type) { return port_bit(mask, 0, type); }
// Unused bits rest at 1, so port 1 reads 0xF0 with no button pressed. Readers must therefore mask
// single bits and not compare the whole value with 0.
constexpr InputPort unused(uint16_t mask) { return port_bit(mask, mask, IPT_OTHER | IPF_DISABLED); }

}  // namespace

// Port 0 is the RIOT's joystick port (active low), port 1 the buttons as the
// TIA reads them (a pressed button reads 1), port 2 MARIA's vertical-blank
// status, port 3 the console switches (active low, as the RIOT sees them).
constexpr InputPort a7800_input_ports[] = {
    port_start(),  // 0
    stick(0x01, IPT_STICK_UP | IPF_P2),    stick(0x02, IPT_STICK_DOWN | IPF_P2),
    stick(0x04, IPT_STICK_LEFT | IPF_P2),  stick(0x08, IPT_STICK_RIGHT | IPF_P2),
    stick(0x10, IPT_STICK_UP),             stick(0x20, IPT_STICK_DOWN),
    stick(0x40, IPT_STICK_LEFT),           stick(0x80, IPT_STICK_RIGHT),
    port_start(),  // 1
    button(0x01, IPT_FIRE1 | IPF_P2),      button(0x02, IPT_FIRE1),
    button(0x04, IPT_FIRE2 | IPF_P2),      button(0x08, IPT_FIRE2),
    unused(0xf0),
    port_start(),  // 2
    unused(0x7f),
    port_bit(0x80, 0, IPT_VBLANK),
    port_start(),  // 3
    port_bit(0x01, 0x01, IPT_OTHER, "Reset", STDKEY_R),
    port_bit(0x02, 0x02, IPT_OTHER, "Start", STDKEY_S),
    unused(0xfc),
    port_end(),
};
static_assert(ports_valid(a7800_input_ports));

namespace {

// --- machine ---

constexpr TiaConfig a7800_tia = {.clock = 31400, .level = 255, .gain = 16};
constexpr PokeyConfig a7800_pokey = {.count = 1, .clock = 1790000, .levels = {255}, .gain = 3, .clip = 1};

constexpr MachineSetup a7800_machine = {
    .cpus = {{
        .type = CPU_M6502,
        .clock = 1790000,
        .region = 0,
        .read_map = a7800_readmem,
        .write_map = a7800_writemem,
        .frame_interrupt = a7800_scanline_interrupt,
        .frame_interrupts = MARIA_LINES,
    }},
    .frame_rate = 60,
    .vblank_duration = 2500,
    .slices_per_frame = 1,
    .init_machine = a7800_init_machine,
    .stop_machine = a7800_stop_machine,
    .bitmap_width = 640,
    .bitmap_height = 263,
    .visible_rect = {0, 319, 35, 234},
    .gfx_decode = nullptr,
    .color_count = 256,
    .color_table_size = 256,
    .vh_build_palette = a7800_vh_init_palette,
    .video_flags = 0,
    .vh_frame_end = a7800_vh_frame_end,
    .vh_start = a7800_vh_start,
    .vh_stop = a7800_vh_stop,
    .vh_draw = a7800_vh_draw,
    .sound_flags = 0,
    .sounds = {{.kind = SOUND_TIA, .config = &a7800_tia}, {.kind = SOUND_POKEY, .config = &a7800_pokey}},
};

// Needs at least 53 readable header bytes. Bytes 00 00 80 00 give 0x8000. The casts come before
// the shifts because a byte would otherwise promote to signed int, and a first byte of 0x80 or
// more does not fit there once shifted by 24.
uint32_t header_length(const uint8_t* header) {
  const uint8_t* p = header + A78_LENGTH_AT;
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Shared by a7800_cartridge_problem and the loader, so both refuse an oversized cartridge with the
// same words.
std::string length_above(uint32_t length) {
  char reason[96];
  std::snprintf(reason, sizeof reason, "the header's cartridge length 0x%X is above 48 KB (0xC000)", unsigned(length));
  return reason;
}

std::string data_short_of(uint64_t got, uint32_t length) {
  char reason[128];
  std::snprintf(reason, sizeof reason, "%llu bytes of cartridge data, shorter than the header's length 0x%X",
                static_cast<unsigned long long>(got), unsigned(length));
  return reason;
}

}  // namespace

// Applies the loader's size rules without reading the cartridge data. The count test comes first
// because the length field is read from the header bytes, and the later subtraction is only
// meaningful once the header is known to be there.
std::string a7800_cartridge_problem(const ImageStart& image) {
  if (image.count < size_t(A78_HEADER_SIZE)) return "shorter than the 128-byte A78 header";
  const uint32_t length = header_length(image.bytes);
  if (length > uint32_t(A78_MAX_LENGTH)) return length_above(length);
  // A file of 0x4080 bytes has 0x4000 bytes of data, so a header length of 0x8000 is refused. Data
  // beyond the stated length is accepted, and the loader does not read it.
  if (image.length - A78_HEADER_SIZE < length) return data_short_of(image.length - A78_HEADER_SIZE, length);
  return "";
}

namespace {

// One A78 cartridge: "ATARI7800" in its 128-byte header, and as many bytes
// of cartridge after it as the header says.
constexpr ImageKind a7800_images[] = {
    {.list = IMAGE_LIST_ROM, .what = "A78 cartridge",
     .marks = {{.offset = A78_MAGIC_AT, .length = kMagicLength, .bytes = kMagic}}, .head = A78_HEADER_SIZE,
     .check = a7800_cartridge_problem},
    {},
};
static_assert(image_kinds_valid(a7800_images));

}  // namespace

const SystemDriver driver_a7800 = {
    .source_path = "systems/atari/a7800.cpp",
    .cloneof = nullptr,
    .name = "a7800",
    .description = "Atari 7800",
    .year = "1986",
    .manufacturer = "Atari",
    .setup = &a7800_machine,
    .on_init = nullptr,
    .roms = a7800_roms,
    .load_rom = a7800_load_rom,
    .id_rom = a7800_id_rom,
    .file_extensions = a7800_extensions,
    .cartridge_slots = 1,
    .port_rows = a7800_input_ports,
    .flags = 0,
    .image_kinds = a7800_images,
};

// --- cartridges ---

int a7800_id_rom(const char* file_name, const char* system_name) {
  logerror("IDROM\n");
  // No name counts as a match, in step with the loader, which runs the BIOS alone when no
  // cartridge is given.
  if (!file_name || !file_name[0]) return 1;
  OsdFile* f = osd_fopen(system_name, file_name, FILEKIND_IMAGE_READ, 0);
  if (!f) return 0;
  uint8_t header[A78_HEADER_SIZE] = {};
  const int got = osd_fgetbytes(f, header, A78_HEADER_SIZE);
  osd_frelease(f);
  // A file too short for a full header is no match. The sizes are not judged here; that is left to
  // a7800_cartridge_problem and the loader.
  if (got != A78_HEADER_SIZE) return 0;
  return std::memcmp(header + A78_MAGIC_AT, kMagic, kMagicLength) == 0 ? 1 : 0;
}

// Expects the BIOS to be in region 0 at 0xF000 already. Returns 0 when the machine can run, with
// the BIOS showing and both 4 KB copies filled.
int a7800_load_rom() {
  A7800State& s = a7800_state;
  uint8_t* rom = region0();
  const char* system = Machine->game->name;
  const std::string& image = run_options.rom_names[0];
  // Must come before the cartridge is read: cartridge data ends at 0xFFFF and so overwrites the
  // BIOS in the region.
  std::copy_n(rom + A7800_TOP, A7800_TOP_SIZE, s.bios.begin());
  // Cleared first so that a run without a cartridge does not inherit the POKEY flag of an earlier
  // one.
  s.pokey_flag = 0;
  s.locked = 0;

  if (image.empty()) {
    // The BIOS runs alone; its switch then shows the BIOS itself.
    logerror("A7800 - warning: no cartridge specified!\n");
  } else {
    OsdFile* f = osd_fopen(system, image.c_str(), FILEKIND_IMAGE_READ, 0);
    if (!f) {
      logerror("A7800 - Unable to locate cartridge: %s\n", image.c_str());
      return image_refused(system, image, "cannot be opened");
    }
    uint8_t header[A78_HEADER_SIZE] = {};
    if (osd_fgetbytes(f, header, A78_HEADER_SIZE) != A78_HEADER_SIZE) {
      osd_frelease(f);
      return image_refused(system, image, "shorter than the 128-byte A78 header");
    }
    // The whole flag byte is kept; a7800_init_machine tests only bit 0.
    s.pokey_flag = header[A78_FLAGS_AT];
    const uint32_t length = header_length(header);
    logerror("Cart length: %x\n", unsigned(length));
    // The comparison is unsigned, so a length such as 0xFFFFFFFF is refused and not taken as
    // negative. Passing it also guarantees that the casts to int below fit and that the data
    // starts no lower than 0x4000, clear of RAM and registers.
    if (length > uint32_t(A78_MAX_LENGTH)) {
      osd_frelease(f);
      image_problem_set(image, length_above(length));
      return 1;
    }
    // The cartridge ends at 0xFFFF. A file that holds less than its header
    // says is refused rather than run with a hole of stale bytes.
    const int got = osd_fgetbytes(f, rom + 0x10000 - length, int(length));
    osd_frelease(f);
    if (got != int(length)) {
      // A negative read result is reported as 0 bytes; converted directly to an unsigned 64-bit
      // number it would show as a huge count.
      image_problem_set(image, data_short_of(uint64_t(std::max(got, 0)), length));
      return 1;
    }
  }
  // Without a cartridge the region still holds the BIOS here, so both copies are the same and
  // register 1 switches between equals.
  std::copy_n(rom + A7800_TOP, A7800_TOP_SIZE, s.cart_top.begin());
  // The BIOS goes back on top because the 6502 takes its reset vector from 0xFFFC, inside this 4
  // KB, and so starts in the BIOS.
  std::copy(s.bios.begin(), s.bios.end(), rom + A7800_TOP);
  return 0;
}

void a7800_init_machine() {
  a7800_state.locked = 0;
  // Only writes are redirected to the POKEY; reads of 0x4000-0x7FFF still follow the read map to
  // the cartridge.
  if (a7800_state.pokey_flag & 1) mem_install_write_handler(0, 0x4000, 0x7fff, pokey_0_write);
}

// Both copies are zeros after this, so a7800_load_rom has to fill them again before register 1 is
// next used to switch.
void a7800_stop_machine() {
  a7800_state.bios.fill(0);
  a7800_state.cart_top.fill(0);
}

// --- TIA and RIOT ---

void a7800_tia_port_w(int offset, int data) {
  A7800State& s = a7800_state;
  uint8_t* rom = region0();
  if (offset == 1 && !s.locked) {
    // The write that sets the lock still switches. From an unlocked state, 4 shows the cartridge
    // and leaves the choice open, 5 shows it and locks, and 1 locks the BIOS in.
    s.locked = data & 1;
    const auto& top = (data & 4) ? s.cart_top : s.bios;
    // Copies the bytes into the region itself, since the CPU's map reads 0xF000 from there.
    std::copy(top.begin(), top.end(), rom + A7800_TOP);
  }
  // Reached for every offset, including register 1 and when locked. All four mirrors of the port
  // store at 0x00-0x1F, because the offset counts from the start of the row.
  tia_audio_reg_write(offset, data);
  rom[offset] = uint8_t(data);
}

int a7800_tia_port_r(int offset) {
  // Offsets 8 to 11 give each button separately, with bit 7 set while pressed; 12 and 13 work the
  // other way round and drop to 0 when either button of that player is down. With only player 1's
  // first button held, offset 8 reads 0x80, offset 9 reads 0 and offset 12 reads 0.
  const int b = inport_read(1);
  switch (offset) {
    case 0x08: return (b & 0x02) ? 0x80 : 0;
    case 0x09: return (b & 0x08) ? 0x80 : 0;
    case 0x0a: return (b & 0x01) ? 0x80 : 0;
    case 0x0b: return (b & 0x04) ? 0x80 : 0;
    case 0x0c: return (b & 0x0a) ? 0 : 0x80;  // player 1: either button
    case 0x0d: return (b & 0x05) ? 0 : 0x80;  // player 2
    default:
      logerror("undefined TIA read %x\n", unsigned(offset));
      return 0xff;
  }
}

int a7800_riot_port_r(int offset) {
  switch (offset) {
    // Offset 0 is the sticks and offset 2 the console switches, both passed on active low as the
    // ports hold them. Other offsets are logged and read 0xFF.
    case 0: return inport_read(0);
    case 2: return inport_read(3);
    default:
      logerror("undefined RIOT read %x\n", unsigned(offset));
      return 0xff;
  }
}

// Writes to the RIOT's ports are dropped, and a later read still returns the input ports.
void a7800_riot_port_w(int, int) {}

// --- RAM mirrors ---

int a7800_zero_page_mirror_r(int offset) { return region0()[kRamBlock + 0x40 + offset]; }
// Address 0x0040 is offset 0 and lands on 0x2040; 0x00FF is offset 0xBF and lands on 0x20FF. The
// map serves 0x2040 directly from the same bytes, so both views agree.
void a7800_zero_page_mirror_w(int offset, int data) { region0()[kRamBlock + 0x40 + offset] = uint8_t(data); }
int a7800_stack_page_mirror_r(int offset) { return region0()[kRamBlock + 0x140 + offset]; }
// The same scheme one page up: 0x0140 lands on 0x2140 and 0x01FF on 0x21FF, so a stack push is
// also visible there.
void a7800_stack_page_mirror_w(int offset, int data) { region0()[kRamBlock + 0x140 + offset] = uint8_t(data); }
int a7800_ram_block_mirror_r(int offset) { return region0()[kRamBlock + offset]; }
// Serves three map rows of 0x800 bytes each, so 0x2805, 0x3005 and 0x3805 all reach 0x2005. The
// rows must stay separate: in a single row, offsets would run on to 0x17FF and go past the 2 KB
// block.
void a7800_ram_block_mirror_w(int offset, int data) { region0()[kRamBlock + offset] = uint8_t(data); }
